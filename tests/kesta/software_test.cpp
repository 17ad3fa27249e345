// The engine's own software drawing (software.cpp) against SDL's renderer:
// without a GPU, discs and turned sprites go straight into the logical
// screen's pixels, and must give the picture SDL's software renderer gives.
// Both ways draw the same shapes over the same coloured background, and the
// pictures are compared pixel by pixel.
//
// Tolerance: 2 levels per colour channel. The own paths follow SDL's integer
// rules (which pixels a shape covers, which texel each takes, the blend), so
// here they match exactly; the margin is for SDL's rounding of its divisions
// by 255, which differs by one between SDL releases. A pixel covered by one
// way and not the other, or a texel off by one, is far beyond it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "kesta_fixture.h"

namespace {

enum { Tolerance = 2 };

// Colours are given to the engine with red in the low byte.
const int32_t RED = 0x0000FF, ORANGE = 0x3080FF, TEAL = 0x998000, WHITE = 0xFFFFFF;

struct TDisc {
    float X, Y, Radius;
    int32_t Color, Alpha;
};

// Every size a drop takes (halves and wholes), a big one that SDL keeps,
// fractional and off-screen positions, faint and opaque.
// (A disc of a sheet size, 4, 8 or 16 pixels across, is copied unscaled.)
const TDisc Discs[] = {
    {100.3f, 100.7f, 0.5f, RED, 255},  {120.5f, 100.5f, 1, RED, 200},     {140.9f, 100.1f, 1.5f, ORANGE, 255},
    {160.2f, 100.6f, 2, RED, 128},     {180.7f, 100.3f, 3, TEAL, 255},    {200.1f, 100.9f, 4.5f, WHITE, 90},
    {230.6f, 100.4f, 8, ORANGE, 255},  {300.0f, 100.0f, 20, RED, 160},    {-1.3f, 300.2f, 3, WHITE, 255},    {250.5f, 150.25f, 4, TEAL, 255},   {270.0f, 150.0f, 2, ORANGE, 230},
    {799.6f, 10.4f, 2.5f, ORANGE, 255}, {400.4f, 599.8f, 3, TEAL, 255},   {-2.5f, -2.5f, 1, RED, 255},
};

struct TTurned {
    float X, Y, W, H, Angle;
    int32_t Alpha, FX;
};

// Angles all round (upright ones stay with SDL), mirrored, tinted, faint,
// scaled, and cut by the screen's edges.
const TTurned Turned[] = {
    {100, 200, 30, 12, 1, 255, 1},    {150, 200, 30, 12, 30, 255, 1},    {200, 200, 30, 12, 45, 255, 1 | 2},
    {250, 200, 30, 12, 90, 255, 1},   {300, 200, 30, 12, 135, 128, 1},   {350, 200, 30, 12, 180, 255, 1 | 2},
    {400, 200, 30, 12, 200, 255, 1 | 8}, {450, 200, 30, 12, 271, 40, 1}, {500, 200, 30, 12, -15, 255, 1 | 2 | 8},
    {550, 200, 45, 20, 60, 255, 1},   {600, 200, 17, 7, 333, 255, 1},    {-12, 400, 30, 12, 20, 255, 1},
    {785, 590, 30, 12, 70, 200, 1},   {100, 250, 30, 12, 0, 255, 1},
};

class SoftwareDrawing : public KestaTest {
protected:
    PTexture Sprite = nullptr, Sheet = nullptr, Framed = nullptr;

    void SetUp() override
    {
        KestaTest::SetUp();
        ASSERT_TRUE(K_VideoOpen());
        ASSERT_NE(K_Frame, nullptr) << "the dummy driver has only the software renderer";
        // A picture with every texel different, its alpha from clear to opaque.
        std::vector<uint32_t> texels(30 * 12);
        for (size_t i = 0; i < texels.size(); i++) {
            const uint32_t x = (uint32_t)(i % 30), y = (uint32_t)(i / 30);
            const uint32_t alpha = x < 3 ? 0 : x > 20 ? 255 : 40 + 10 * x;
            texels[i] = alpha << 24 | (x * 8) << 16 | (y * 20) << 8 | (255 - x * 8);
        }
        Sprite = Tex_LoadFromFile(WritePng("sprite.png", 30, 12, texels).c_str(), -1, 0x10A);
        Sheet = Tex_LoadFromFile(WritePng("sheet.png", 30, 12, texels).c_str(), -1, 0);
        // Clear all round, by a different margin on each side (as a body
        // part with its pivot at the centre): only the texels inside count,
        // and the first and last of each row and column are visible.
        std::vector<uint32_t> framed(24 * 16);
        for (size_t i = 0; i < framed.size(); i++) {
            const uint32_t x = (uint32_t)(i % 24), y = (uint32_t)(i / 24);
            const bool inside = x >= 5 && x <= 21 && y >= 2 && y <= 12;
            const uint32_t alpha = !inside ? 0 : (x + y) % 3 == 0 ? 255 : 90 + 7 * x;
            framed[i] = alpha << 24 | (x * 10) << 16 | (y * 15) << 8 | (200 - x * 5);
        }
        Framed = Tex_LoadFromFile(WritePng("framed.png", 24, 16, framed).c_str(), -1, 0x10A);
        Tex_SetFramesSize(Sheet, 10, 6);
    }

    void TearDown() override
    {
        K_VideoClose();
        K_OwnSoftwarePaths = true;
        KestaTest::TearDown();
    }

    // Bands of colour under everything, so the blend is seen.
    static void Background(void)
    {
        for (int32_t i = 0; i < 8; i++)
            Pr2D_Rect(0, (float)(75 * i), 800, 75, (int32_t)(0x203040u * (uint32_t)i) & 0xFFFFFF, 255, 1);
    }

    // A cloud of drops over each other, as a fight leaves them: every
    // radius a particle and its trail take, untinted white (SDL blends that
    // one by another rule), tinted, faded.
    static void DropCloud(void)
    {
        uint32_t seed = 7;
        auto next = [&seed](uint32_t N) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % N;
        };
        const int32_t colours[] = {RED, WHITE, 0x808080, ORANGE};
        const int32_t alphas[] = {255, 255, 180, 60};
        for (int32_t i = 0; i < 3000; i++) {
            const float x = 100 + (float)next(20000) / 100, y = 400 + (float)next(10000) / 100;
            const float radius = (float)(1 + next(10)) / 2;
            Pr2D_Circle(x, y, radius, colours[next(4)], alphas[next(4)], 6, 1);
        }
    }

    void Shapes(void)
    {
        DropCloud();
        for (const TDisc& d : Discs)
            Pr2D_Circle(d.X, d.Y, d.Radius, d.Color, d.Alpha, 6, 1);
        FX_SetColorMix(ORANGE);
        for (const TTurned& t : Turned)
            SSprite_Draw(Sprite, t.X, t.Y, t.W, t.H, t.Alpha, t.Angle, t.FX);
        ASprite_Draw(Sheet, 650, 300, 20, 12, 5, 255, 37, 1);
        for (int32_t i = 0; i < 12; i++)
            SSprite_Draw(Framed, 60 + 55 * (float)i, 320 + 3 * (float)(i % 4), 24 + 2 * (float)(i % 3), 16, 255 - 9 * i,
                         17 + 31 * (float)i, (i % 2 == 0 ? 1 : 1 | 2) | (i % 5 == 0 ? 8 : 0));
        CSprite_Draw(Sheet, 700, 300, 16, 8, TKERect{4, 2, 16, 8}, 220, 300, 1 | 2);
    }

    // The logical screen after the shapes, drawn with or without the own paths.
    std::vector<uint32_t> Picture(bool OwnPaths)
    {
        K_OwnSoftwarePaths = OwnPaths;
        K_FrameBegin();
        Background();
        Shapes();
        K_BatchFlush();
        SDL_RenderFlush(K_Renderer);
        std::vector<uint32_t> pixels((size_t)(K_Frame->w * K_Frame->h));
        for (int32_t y = 0; y < K_Frame->h; y++) {
            const uint32_t* row = (const uint32_t*)((const uint8_t*)K_Frame->pixels + y * K_Frame->pitch);
            std::copy(row, row + K_Frame->w, pixels.begin() + (size_t)(y * K_Frame->w));
        }
        K_FrameEnd(false);
        return pixels;
    }
};

int32_t ChannelGap(uint32_t A, uint32_t B)
{
    int32_t gap = 0;
    for (int32_t shift = 0; shift < 32; shift += 8)
        gap = std::max(gap, abs((int32_t)((A >> shift) & 0xFF) - (int32_t)((B >> shift) & 0xFF)));
    return gap;
}

TEST_F(SoftwareDrawing, GivesThePictureOfSdlsRenderer)
{
    const std::vector<uint32_t> sdl = Picture(false), own = Picture(true);
    int32_t worst = 0, beyond = 0, changed = 0;
    for (size_t i = 0; i < sdl.size(); i++) {
        const int32_t gap = ChannelGap(sdl[i], own[i]);
        worst = std::max(worst, gap);
        beyond += gap > Tolerance;
        changed += gap > 0;
        if (gap > Tolerance && beyond <= 5)
            ADD_FAILURE() << "pixel " << i % 800 << "," << i / 800 << ": SDL " << std::hex << sdl[i] << ", own " << own[i];
    }
    EXPECT_EQ(beyond, 0) << "worst channel gap " << worst << ", pixels changed at all " << changed;
}

// The own paths put a shape on the screen at once; the engine's batch hands
// it to SDL only when flushed. So the switch really chooses the road.
TEST_F(SoftwareDrawing, OwnPathsDrawAtOnceAndTheSwitchTurnsThemOff)
{
    for (bool own : {true, false})
        for (bool disc : {true, false}) {
            K_OwnSoftwarePaths = own;
            SDL_FillRect(K_Frame, nullptr, 0xFF000000);
            K_FrameBegin();
            if (disc)
                Pr2D_Circle(400, 300, 3, RED, 255, 6, 1);
            else
                SSprite_Draw(Sprite, 385, 294, 30, 12, 255, 30, 1);
            const uint32_t centre = ((const uint32_t*)((const uint8_t*)K_Frame->pixels + 300 * K_Frame->pitch))[400];
            EXPECT_EQ(centre != 0xFF000000u, own) << "own paths " << own << ", disc " << disc;
            K_FrameEnd(false);
        }
}

// The disc sheet goes with the other textures between two runs of the
// engine; a disc drawn after that draws it anew (it once kept pointing at
// the freed one).
TEST_F(SoftwareDrawing, DiscsStillDrawAfterTheTexturesWereFreed)
{
    for (bool own : {true, false}) {
        K_OwnSoftwarePaths = own;
        K_VideoClose();
        K_ReleaseLoaded();
        ASSERT_TRUE(K_VideoOpen());
        K_OwnSoftwarePaths = own;
        K_FrameBegin();
        Pr2D_Circle(400, 300, 8, RED, 255, 6, 1);
        K_BatchFlush();
        SDL_RenderFlush(K_Renderer);
        const uint32_t* centre = (const uint32_t*)((const uint8_t*)K_Frame->pixels + 300 * K_Frame->pitch) + 400;
        EXPECT_EQ(*centre, 0xFFFF0000u) << "own paths " << own;
        K_FrameEnd(false);
    }
}

TEST_F(SoftwareDrawing, EnvironmentSwitchLeavesEverythingToSdl)
{
    K_VideoClose();
    setenv("KESTA_SDL_DRAWING", "1", 1);
    ASSERT_TRUE(K_VideoOpen());
    unsetenv("KESTA_SDL_DRAWING");
    EXPECT_FALSE(K_OwnSoftwarePaths);
    K_VideoClose();
    ASSERT_TRUE(K_VideoOpen());
    EXPECT_TRUE(K_OwnSoftwarePaths);
}

}  // namespace
