// What the drawing calls put on the logical screen, read back from a
// screenshot of a scripted run: primitives, alpha, sprites turned, mirrored,
// tinted, cut into frames and tiled, and the stand-in for a missing picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesta_fixture.h"

namespace {

const uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF;

PTexture Bar, Sheet, White, Missing;

// Colours are given to the engine with red in the low byte.
const int32_t RED = 0x0000FF, GREEN = 0x00FF00, BLUE = 0xFF0000, WHITE = 0xFFFFFF;

void DrawScene()
{
    Pr2D_Rect(100, 100, 50, 50, RED, 255, 1);
    Pr2D_Rect(300, 100, 20, 20, WHITE, 128, 1);
    Pr2D_Rect(300, 150, 20, 20, WHITE, 0, 1);
    Pr2D_Circle(400, 300, 10, GREEN, 255, 6, 1);
    Pr2D_Line(500, 50, 600, 50, BLUE, 255, 0);
    Pr2D_Pixel(700, 10, WHITE, 255);

    // A bar red on its left half, blue on its right: turned 90 degrees it
    // must point down (clockwise), mirrored its halves swap.
    SSprite_Draw(Bar, 200, 200, 40, 4, 255, 90, 1);
    SSprite_Draw(Bar, 200, 300, 40, 4, 255, 0, 1 | 2);

    ASprite_Draw(Sheet, 600, 300, 20, 10, 3, 255, 0, 1);
    ASprite_Draw(Sheet, 640, 300, 20, 10, 5, 255, 0, 1);  // no such frame
    CSprite_Draw(Sheet, 600, 350, 20, 10, TKERect{2, 1, 2, 1}, 255, 0, 1);
    CSprite_Draw(Sheet, 600, 400, 20, 10, TKERect{2, 0, 0, 1}, 255, 0, 1);  // a zero-width strip

    FX_SetColorMix(RED);
    SSprite_Draw(White, 50, 500, 10, 10, 255, 0, 1 | 8);
    SSprite_Draw(White, 70, 500, 10, 10, 255, 0, 1);
    STile_Draw(White, 50, 400, 10, 10, 3, 2, 255, 1);
    SSprite_Draw(nullptr, 0, 0, 800, 600, 255, 0, 1);

    SSprite_Draw(Missing, 700, 500, 32, 32, 255, 0, 1);
}

class Render : public KestaTest {};

TEST_F(Render, ScreenshotShowsWhatWasDrawn)
{
    std::vector<uint32_t> bar(40 * 4);
    for (size_t i = 0; i < bar.size(); i++)
        bar[i] = i % 40 < 20 ? R : B;
    Bar = Tex_LoadFromFile(WritePng("bar.png", 40, 4, bar).c_str(), -1, 0);
    // Frames of 2 by 1: red, green, blue, white.
    Sheet = Tex_LoadFromFile(WritePng("sheet.png", 4, 2, {R, R, G, G, B, B, W, W}).c_str(), -1, 0);
    Tex_SetFramesSize(Sheet, 2, 1);
    White = Tex_LoadFromFile(WritePng("white.png", 1, 1, {W}).c_str(), -1, 0);
    testing::internal::CaptureStderr();
    Missing = Tex_LoadFromFile(PathOf("missing.tga").c_str(), -1, 0);
    testing::internal::GetCapturedStderr();

    KE_RegProcedure(KE_PROC_DRAW, DrawScene);
    const std::string shot = PathOf("shot.png");
    RunScript("0 screenshot " + shot + "\n10 quit\n");

    SDL_Surface* image = ReadPng(shot);
    ASSERT_NE(image, nullptr) << shot;
    EXPECT_EQ(image->w, 800);
    EXPECT_EQ(image->h, 600);
    const struct {
        int X, Y;
        uint32_t Rgb;
        const char* What;
    } cases[] = {
        {120, 120, 0xFF0000, "filled rectangle"},
        {100, 100, 0xFF0000, "its top-left pixel"},
        {149, 149, 0xFF0000, "its bottom-right pixel"},
        {150, 150, 0x000000, "just past it"},
        {10, 10, 0x000000, "the cleared screen"},
        {400, 300, 0x00FF00, "circle centre"},
        {407, 300, 0x00FF00, "inside the circle"},
        {412, 300, 0x000000, "outside the circle"},
        {550, 50, 0x0000FF, "line"},
        {550, 52, 0x000000, "beside the line"},
        {700, 10, 0xFFFFFF, "pixel"},
        {701, 10, 0x000000, "beside the pixel"},
        {310, 160, 0x000000, "alpha 0 draws nothing"},
        {220, 190, 0xFF0000, "turned bar: left half now on top"},
        {220, 215, 0x0000FF, "turned bar: right half now below"},
        {205, 202, 0x000000, "turned bar: nothing left where it lay"},
        {205, 301, 0x0000FF, "mirrored bar: blue on the left"},
        {235, 301, 0xFF0000, "mirrored bar: red on the right"},
        {610, 305, 0x0000FF, "frame 3"},
        {650, 305, 0x000000, "a frame that does not exist"},
        {610, 355, 0xFFFFFF, "source rectangle"},
        {610, 405, 0x00FF00, "zero-width strip"},
        {55, 505, 0xFF0000, "white tinted red"},
        {75, 505, 0xFFFFFF, "untinted"},
        {55, 405, 0xFFFFFF, "tile 1,1"},
        {75, 415, 0xFFFFFF, "tile 3,2"},
        {85, 405, 0x000000, "right of the tiles"},
        {55, 425, 0x000000, "below the tiles"},
        {702, 502, 0xFF00FF, "stand-in checker, magenta cell"},
        {710, 502, 0x000000, "stand-in checker, black cell"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelOf(image, c.X, c.Y), c.Rgb) << c.What << " at " << c.X << "," << c.Y;
    // Half-transparent white over black.
    const uint32_t grey = PixelOf(image, 310, 110);
    EXPECT_NEAR((int)(grey >> 16), 128, 3);
    EXPECT_EQ(grey >> 16, grey & 0xFF);
    SDL_FreeSurface(image);
}

int Frames = 0;
void CountFrame()
{
    Frames++;
    Pr2D_Rect(0, 0, 10, 10, Frames == 3 ? 0x00FF00 : 0x0000FF, 255, 1);
}

TEST_F(Render, ScreenshotIsOfTheFirstFrameAtOrAfterItsTime)
{
    Frames = 0;
    KE_RegProcedure(KE_PROC_DRAW, CountFrame);
    const std::string shot = PathOf("third.png");
    // Frames at 0, 16.7 and 33.3 ms: the third is the first at or after 20.
    RunScript("20 screenshot " + shot + "\n40 quit\n");
    SDL_Surface* image = ReadPng(shot);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelOf(image, 5, 5), 0x00FF00u);
    SDL_FreeSurface(image);
}

}  // namespace
