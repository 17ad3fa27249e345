// The software path's present: the frame reaches the window's own surface
// whole where the window is its size, scaled into the letterbox with black
// bars where it is not (the cursor mapped back the same way), and F3's
// overlay lies on the window's picture, never on the logical one.
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kesta_fixture.h"

namespace {

uint32_t* RowOf(SDL_Surface* S, int32_t Y)
{
    return (uint32_t*)((uint8_t*)S->pixels + Y * S->pitch);
}

SDL_Surface* Surface(int32_t W, int32_t H)
{
    return SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
}

// Every texel different, every channel busy.
void Scramble(SDL_Surface* S, uint32_t Seed)
{
    for (int32_t y = 0; y < S->h; y++)
        for (int32_t x = 0; x < S->w; x++) {
            Seed = Seed * 1664525u + 1013904223u;
            RowOf(S, y)[x] = 0xFF000000u | Seed >> 8;
        }
}

// Channel Shift of Frame, filtered as a GPU does with texel centres: what the
// scaled pixel (X, Y) of a W by H picture must be.
double Reference(SDL_Surface* Frame, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t Shift)
{
    auto tap = [](int32_t D, int32_t Src, int32_t Dst, int32_t* First, double* Weight) {
        const double s = std::min(std::max((D + 0.5) * Src / Dst - 0.5, 0.0), (double)(Src - 1));
        *First = std::min((int32_t)s, Src - 2);
        *Weight = s - *First;
    };
    int32_t x0, y0;
    double wx, wy;
    tap(X, Frame->w, W, &x0, &wx);
    tap(Y, Frame->h, H, &y0, &wy);
    auto c = [&](int32_t Tx, int32_t Ty) { return (double)((RowOf(Frame, Ty)[Tx] >> Shift) & 0xFF); };
    return (c(x0, y0) * (1 - wx) + c(x0 + 1, y0) * wx) * (1 - wy) + (c(x0, y0 + 1) * (1 - wx) + c(x0 + 1, y0 + 1) * wx) * wy;
}

// Sizes up, down, odd, one texel short, and a picture too small for the
// filter's fast lanes.
TEST(Bilinear, EveryPixelIsTheFilteredFrameWithinRounding)
{
    const struct {
        int32_t SrcW, SrcH, DstW, DstH;
    } cases[] = {
        {800, 600, 1440, 1080}, {800, 600, 1024, 768}, {800, 600, 400, 300},
        {800, 600, 801, 601},   {800, 600, 1600, 1200}, {7, 5, 23, 11}, {2, 2, 9, 3},
    };
    for (const auto& c : cases) {
        SDL_Surface* frame = Surface(c.SrcW, c.SrcH);
        SDL_Surface* out = Surface(c.DstW + 6, c.DstH + 4);
        Scramble(frame, (uint32_t)c.DstW);
        SDL_FillRect(out, nullptr, 0x123456);
        const SDL_Rect into = {3, 2, c.DstW, c.DstH};
        K_ScaleBilinear(frame, out, into);
        int32_t beyond = 0;
        for (int32_t y = 0; y < out->h; y++)
            for (int32_t x = 0; x < out->w; x++) {
                const uint32_t px = RowOf(out, y)[x] & 0xFFFFFF;
                const bool inside = x >= 3 && x < 3 + c.DstW && y >= 2 && y < 2 + c.DstH;
                if (!inside) {
                    beyond += px != 0x123456;  // nothing written outside the box
                    continue;
                }
                // Weights in 256ths (half a level off at most) and a rounding
                // in each of the two passes: within 2 levels. A texel taken
                // from the wrong place is off by far more in scrambled texels.
                for (int32_t shift = 0; shift < 24; shift += 8)
                    if (fabs((double)((px >> shift) & 0xFF) - Reference(frame, c.DstW, c.DstH, x - 3, y - 2, shift)) > 2 &&
                        ++beyond <= 3)
                        ADD_FAILURE() << c.SrcW << "x" << c.SrcH << " to " << c.DstW << "x" << c.DstH << " at " << x - 3
                                      << "," << y - 2 << " channel " << shift / 8;
            }
        EXPECT_EQ(beyond, 0) << c.SrcW << "x" << c.SrcH << " to " << c.DstW << "x" << c.DstH;
        SDL_FreeSurface(frame);
        SDL_FreeSurface(out);
    }
}

class SoftwarePresent : public KestaTest {
protected:
    SDL_Window* Window = nullptr;

    void SetUp() override
    {
        KestaTest::SetUp();
        ASSERT_TRUE(K_VideoOpen());
        ASSERT_NE(K_Frame, nullptr);
        Window = SDL_GetWindowFromID(K_WindowId);
        ASSERT_NE(Window, nullptr);
    }

    void TearDown() override
    {
        K_VideoClose();
        KestaTest::TearDown();
    }

    // A frame of colour blocks, shown.
    void ShowBlocks(void)
    {
        K_FrameBegin();
        Pr2D_Rect(0, 0, 400, 600, 0x0000FF, 255, 1);    // red left half
        Pr2D_Rect(400, 0, 400, 600, 0xFF0000, 255, 1);  // blue right half
        Pr2D_Rect(100, 100, 50, 50, 0x00FF00, 255, 1);
        K_FrameEnd(true);
    }

    SDL_Surface* Shown(void) { return SDL_GetWindowSurface(Window); }
};

TEST_F(SoftwarePresent, AWindowOfTheFramesSizeShowsTheFrameAsItIs)
{
    ShowBlocks();
    SDL_Surface* out = Shown();
    ASSERT_EQ(out->w, 800);
    ASSERT_EQ(out->h, 600);
    int32_t differ = 0;
    for (int32_t y = 0; y < 600; y++)
        for (int32_t x = 0; x < 800; x++)
            differ += (RowOf(out, y)[x] & 0xFFFFFF) != (RowOf(K_Frame, y)[x] & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(RowOf(out, 120)[120] & 0xFFFFFF, 0x00FF00u);
}

// 1920 by 1080, as fullscreen on such a screen: 1440 by 1080 in the middle.
TEST_F(SoftwarePresent, ALargerWindowShowsTheFrameScaledBetweenBlackBars)
{
    SDL_SetWindowSize(Window, 1920, 1080);
    ShowBlocks();
    SDL_Surface* out = Shown();
    ASSERT_EQ(out->w, 1920);
    ASSERT_EQ(out->h, 1080);
    const struct {
        int32_t X, Y;
        uint32_t Colour;
    } samples[] = {
        {0, 0, 0},           {239, 540, 0},        {1680, 540, 0},        {1919, 1079, 0},   // bars
        {240, 0, 0xFF0000},  {955, 540, 0xFF0000}, {961, 540, 0x0000FF}, {1679, 1079, 0x0000FF},
        {240 + 225, 225, 0x00FF00},  // the green block's middle: (125, 125) at 1.8 times
    };
    for (const auto& s : samples)
        EXPECT_EQ(RowOf(out, s.Y)[s.X] & 0xFFFFFF, s.Colour) << s.X << "," << s.Y;
    // The cursor over a scaled pixel names the logical pixel under it.
    int32_t x, y;
    K_WindowToLogical(K_Letterbox(1920, 1080, 800, 600), 240 + 225, 225, &x, &y);
    EXPECT_EQ(x, 125);
    EXPECT_EQ(y, 125);
    // Back to the frame's size: the frame again, whole.
    SDL_SetWindowSize(Window, 800, 600);
    ShowBlocks();
    EXPECT_EQ(Shown()->w, 800);
    EXPECT_EQ(RowOf(Shown(), 0)[0] & 0xFFFFFF, 0xFF0000u);
}

TEST_F(SoftwarePresent, TheOverlayLiesOnTheWindowNeverOnTheLogicalScreen)
{
    K_OverlayToggle();
    ShowBlocks();
    SDL_Surface* out = Shown();
    // The overlay's dark backdrop over the red in the corner.
    const uint32_t corner = RowOf(out, K_OVERLAY_MARGIN + 1)[K_OVERLAY_MARGIN + 1] & 0xFFFFFF;
    EXPECT_LT((corner >> 16) & 0xFF, 0x80u) << std::hex << corner;
    EXPECT_EQ(RowOf(K_Frame, K_OVERLAY_MARGIN + 1)[K_OVERLAY_MARGIN + 1] & 0xFFFFFF, 0xFF0000u);
    K_FrameBegin();
    const std::string shot = PathOf("shot.png");
    Pr2D_Rect(0, 0, 800, 600, 0x0000FF, 255, 1);
    ASSERT_TRUE(K_SaveScreenshot(shot.c_str()));
    K_FrameEnd(true);
    SDL_Surface* picture = ReadPng(shot);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(PixelOf(picture, K_OVERLAY_MARGIN + 1, K_OVERLAY_MARGIN + 1), 0xFF0000u);
    SDL_FreeSurface(picture);
    // Hidden again: the window is the frame once more.
    K_OverlayToggle();
    ShowBlocks();
    EXPECT_EQ(RowOf(Shown(), K_OVERLAY_MARGIN + 1)[K_OVERLAY_MARGIN + 1] & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
