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
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "assets.h"
#include "game_init.h"
#include "kesta_bind.h"
#include "level.h"
#include "platform.h"
#include "scene.h"
#include "stress_world.h"
#include "world.h"

namespace {

enum { Tolerance = 2, Seed = 20261216 };

const std::string ScreensDir = std::string(GAME_DIR) + "/../tests/e2e-screens";

void (*DrawOneFrame)(const char* ScreenshotPath) = nullptr;
std::string ShotPath;
bool EmptyFight = false;

void DrawStressWorld(void)
{
    ResetGame();
    GameInit();
    if (!GameInitFailed && StressWorldBuild(Seed)) {
        if (EmptyFight)
            ZombieCount = BulletCount = GrenadeCount = ParticleCount = GibCount = SmokePuffCount = 0;
        DrawOneFrame(ShotPath.c_str());
    }
    KE_Quit();
}

void NoProcedure(void)
{
}

// One frame of the stress world (or of its level with the fight emptied)
// through the real engine; answers the screenshot read back, or nullptr.
SDL_Surface* Picture(const std::string& Name, bool SdlDrawing, bool Empty = false)
{
    ShotPath = ScreensDir + "/" + Name;
    std::filesystem::remove(ShotPath);
    EmptyFight = Empty;
    if (SdlDrawing)
        setenv("KESTA_SDL_DRAWING", "1", 1);
    else
        unsetenv("KESTA_SDL_DRAWING");
    KE_RegProcedure(KE_PROC_INIT, DrawStressWorld);
    KE_RegProcedure(KE_PROC_DRAW, GameDraw);
    KE_RegProcedure(KE_PROC_QUIT, NoProcedure);
    KE_ChangeScreenOptions(800, 600, 32, 0, 1, 0);
    KE_Init(16, 0);
    unsetenv("KESTA_SDL_DRAWING");
    ResetGame();
    SDL_Surface* raw = IMG_Load(ShotPath.c_str());
    if (raw == nullptr)
        return nullptr;
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return picture;
}

uint32_t PixelAt(SDL_Surface* S, int32_t X, int32_t Y)
{
    return ((const uint32_t*)((const uint8_t*)S->pixels + Y * S->pitch))[X];
}

int32_t ChannelGap(uint32_t A, uint32_t B)
{
    int32_t gap = 0;
    for (int32_t shift = 0; shift < 24; shift += 8)
        gap = std::max(gap, abs((int32_t)((A >> shift) & 0xFF) - (int32_t)((B >> shift) & 0xFF)));
    return gap;
}

class StressPicture : public ::testing::Test {
protected:
    std::filesystem::path Previous;

    void SetUp() override
    {
        Previous = std::filesystem::current_path();
        std::filesystem::create_directories(ScreensDir);
        ASSERT_EQ(chdir(GAME_DIR), 0);
        ASSERT_TRUE(BindEngine("Data\\Engine\\KESTA.dll"));
        DrawOneFrame = (void (*)(const char*))GetProcAddress(EngineLibrary, "KE_DrawOneFrame");
        ASSERT_NE(DrawOneFrame, nullptr);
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
