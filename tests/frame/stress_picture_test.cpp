// The stress world's frame, drawn by the game's GameDraw through the real
// engine library under the dummy video driver (SDL's software renderer), once
// with the engine's own software paths and once with everything left to
// SDL's renderer (KESTA_SDL_DRAWING=1, the road a GPU takes too): the two
// pictures must be the same. Both are kept under <build>/tests/e2e-screens/.
//
// Tolerance: 2 levels per colour channel, for SDL's rounding of its divisions
// by 255, which differs by one between SDL releases; the own paths follow
// SDL's integer rules and match it exactly here. A drop or a body part moved
// by a pixel, or a texel taken from beside the right one, is far beyond it.
#include "frame_picture.h"

namespace {

enum { Tolerance = 2 };

// Drawn with the engine's own software paths, or with everything left to SDL's renderer.
SDL_Surface* Picture(const std::string& Name, bool SdlDrawing, bool Empty = false)
{
    if (SdlDrawing)
        setenv("KESTA_SDL_DRAWING", "1", 1);
    SDL_Surface* picture = StressWorldPicture(Name, Empty);
    unsetenv("KESTA_SDL_DRAWING");
    return picture;
}

class StressPicture : public ::testing::Test {
protected:
    std::filesystem::path Previous;

    void SetUp() override
    {
        Previous = std::filesystem::current_path();
        ASSERT_TRUE(BindForPictures());
    }
    void TearDown() override { std::filesystem::current_path(Previous); }
};

TEST_F(StressPicture, OwnSoftwarePathsDrawWhatSdlDraws)
{
    SDL_Surface* sdl = Picture("stress-sdl-drawing.png", true);
    SDL_Surface* own = Picture("stress-own-paths.png", false);
    SDL_Surface* empty = Picture("stress-level-empty.png", false, true);
    ASSERT_NE(sdl, nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(sdl->w, 800);
    ASSERT_EQ(sdl->h, 600);

    int32_t beyond = 0, worst = 0, fight = 0;
    for (int32_t y = 0; y < 600; y++)
        for (int32_t x = 0; x < 800; x++) {
            const int32_t gap = ChannelGap(PixelAt(sdl, x, y), PixelAt(own, x, y));
            worst = std::max(worst, gap);
            if (gap > Tolerance && ++beyond <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": SDL " << std::hex << PixelAt(sdl, x, y) << ", own "
                              << PixelAt(own, x, y);
            fight += PixelAt(own, x, y) != PixelAt(empty, x, y);
        }
    EXPECT_EQ(beyond, 0) << "worst channel gap " << worst;
    // The fight itself is on the picture: drops, bodies and parts cover a
    // good part of the room around the player.
    EXPECT_GT(fight, 40000);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(own);
    SDL_FreeSurface(empty);
}

}  // namespace
