// The stress world's frame in a real window, once on each drawing path: the
// GPU path (SDL's renderer) and the software path (the engine's own) must
// draw the same picture. It needs a display (DISPLAY or WAYLAND_DISPLAY; under
// Xvfb the GPU path runs on Mesa's llvmpipe) and is skipped without one:
//
//   xvfb-run -s '-screen 0 1920x1080x24' build/tests/frame_tests --gtest_filter='WindowPicture*'
//
// The two paths are two rasterizers: OpenGL and SDL's software renderer
// each put an edge on the pixels their own rules give (a line or a border
// may fall a pixel over), and OpenGL filters the texels of a smoothed sprite
// turned or scaled where SDL takes the nearest one. So the pictures are
// compared where those cannot matter: each pixel against the other
// picture's pixels around it, and the mean colour of every 8 by 8 block. A
// missing layer, a sprite out of place, a colour mixed up or a picture
// shifted by two pixels is far beyond that. (Under the dummy driver,
// stress_picture_test holds the engine's own paths to SDL's renderer pixel
// for pixel.)
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game_init.h"
#include "kesta_bind.h"
#include "platform.h"
#include "scene.h"
#include "stress_world.h"
#include "world.h"

namespace {

enum { Seed = 20261216 };

const std::string ScreensDir = std::string(GAME_DIR) + "/../tests/e2e-screens";

void (*DrawOneFrame)(const char* ScreenshotPath) = nullptr;
const char* (*DrawingInUse)(void) = nullptr;
std::string ShotPath, InUse;
bool EmptyFight = false;

void DrawStressWorld(void)
{
    ResetGame();
    GameInit();
    if (!GameInitFailed && StressWorldBuild(Seed)) {
        if (EmptyFight)
            ZombieCount = BulletCount = GrenadeCount = ParticleCount = GibCount = SmokePuffCount = FloatTextCount = 0;
        DrawOneFrame(ShotPath.c_str());
        InUse = DrawingInUse();
    }
    KE_Quit();
}

void NoProcedure(void)
{
}

// The display's driver ("" without one).
std::string DisplayDriver(void)
{
    if (getenv("DISPLAY") != nullptr && getenv("DISPLAY")[0] != 0)
        return "x11";
    if (getenv("WAYLAND_DISPLAY") != nullptr && getenv("WAYLAND_DISPLAY")[0] != 0)
        return "wayland";
    return "";
}

// One frame of the stress world in a real window on Path; the screenshot
// read back, or nullptr.
SDL_Surface* Picture(const std::string& Name, int32_t Path)
{
    ShotPath = ScreensDir + "/" + Name;
    InUse.clear();
    std::filesystem::remove(ShotPath);
    KE_SetDrawing(Path);
    KE_RegProcedure(KE_PROC_INIT, DrawStressWorld);
    KE_RegProcedure(KE_PROC_DRAW, GameDraw);
    KE_RegProcedure(KE_PROC_QUIT, NoProcedure);
    KE_ChangeScreenOptions(800, 600, 32, 0, 1, 0);
    KE_Init(16, 0);
    KE_SetDrawing(KE_DRAWING_AUTO);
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

// How far the two pictures are apart.
struct TGaps {
    double NearShare;  // pixels within the near bound of a pixel around them in the other picture, both ways
    int32_t WorstBlock;  // the largest gap of an 8 by 8 block's mean, in any channel
};

int32_t NearestGap(SDL_Surface* A, SDL_Surface* B, int32_t X, int32_t Y)
{
    int32_t best = 255;
    for (int32_t y = std::max(Y - 1, 0); y <= std::min(Y + 1, 599); y++)
        for (int32_t x = std::max(X - 1, 0); x <= std::min(X + 1, 799); x++)
            best = std::min(best, ChannelGap(PixelAt(A, X, Y), PixelAt(B, x, y)));
    return best;
}

int32_t BlockGap(SDL_Surface* A, SDL_Surface* B, int32_t X0, int32_t Y0)
{
    int32_t worst = 0;
    for (int32_t shift = 0; shift < 24; shift += 8) {
        int32_t a = 0, b = 0;
        for (int32_t y = Y0; y < Y0 + 8; y++)
            for (int32_t x = X0; x < X0 + 8; x++) {
                a += (int32_t)((PixelAt(A, x, y) >> shift) & 0xFF);
                b += (int32_t)((PixelAt(B, x, y) >> shift) & 0xFF);
            }
        worst = std::max(worst, abs(a - b) / 64);
    }
    return worst;
}

TGaps Compare(SDL_Surface* A, SDL_Surface* B, int32_t NearBound)
{
    int32_t near = 0, worst = 0;
    for (int32_t y = 0; y < 600; y++)
        for (int32_t x = 0; x < 800; x++)
            near += std::max(NearestGap(A, B, x, y), NearestGap(B, A, x, y)) <= NearBound;
    for (int32_t y = 0; y < 600; y += 8)
        for (int32_t x = 0; x < 800; x += 8)
            worst = std::max(worst, BlockGap(A, B, x, y));
    return TGaps{(double)near / (800 * 600), worst};
}

class WindowPicture : public ::testing::Test {
protected:
    std::filesystem::path Previous;
    std::string Driver;

    void SetUp() override
    {
        Driver = DisplayDriver();
        if (Driver.empty())
            GTEST_SKIP() << "no display: run under xvfb-run -s '-screen 0 1920x1080x24' to compare the paths in a real window";
        Previous = std::filesystem::current_path();
        std::filesystem::create_directories(ScreensDir);
        ASSERT_EQ(chdir(GAME_DIR), 0);
        ASSERT_TRUE(BindEngine("Data\\Engine\\KESTA.dll"));
        DrawOneFrame = (void (*)(const char*))GetProcAddress(EngineLibrary, "KE_DrawOneFrame");
        DrawingInUse = (const char* (*)(void))GetProcAddress(EngineLibrary, "KE_DrawingInUse");
        ASSERT_NE(DrawOneFrame, nullptr);
        ASSERT_NE(DrawingInUse, nullptr);
        // The test process runs under the dummy drivers; this test alone has the display.
        setenv("SDL_VIDEODRIVER", Driver.c_str(), 1);
    }
    void TearDown() override
    {
        if (Driver.empty())
            return;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::filesystem::current_path(Previous);
    }
};

TEST_F(WindowPicture, TheGpuAndTheSoftwarePathDrawTheSamePicture)
{
    // Measured under Xvfb (llvmpipe): the level 99.98 % near within 24
    // levels, its blocks within 11; the fight 99.8 % within 64, blocks within 32.
    const struct {
        bool Empty;
        const char* Name;
        int32_t NearBound;
        double NearShare;
        int32_t BlockBound;
    } cases[] = {
        {true, "level", 24, 0.999, 16},
        {false, "fight", 64, 0.995, 48},
    };
    SDL_Surface* level = nullptr;
    for (const auto& c : cases) {
        EmptyFight = c.Empty;
        SDL_Surface* gpu = Picture(std::string("window-") + c.Name + "-gpu.png", KE_DRAWING_GPU);
        const std::string gpuInUse = InUse;
        SDL_Surface* software = Picture(std::string("window-") + c.Name + "-software.png", KE_DRAWING_SOFTWARE);
        ASSERT_NE(gpu, nullptr) << c.Name;
        ASSERT_NE(software, nullptr) << c.Name;
        EXPECT_EQ(InUse.rfind("software", 0), 0u) << InUse;
        if (gpuInUse.rfind("GPU", 0) != 0)
            GTEST_SKIP() << "this display has no GPU path to compare: " << gpuInUse;
        const TGaps gaps = Compare(gpu, software, c.NearBound);
        EXPECT_GE(gaps.NearShare, c.NearShare) << c.Name;
        EXPECT_LE(gaps.WorstBlock, c.BlockBound) << c.Name;
        // The fight is on both pictures: drops, bodies and parts.
        if (level == nullptr) {
            level = software;
        } else {
            EXPECT_LT(Compare(level, software, 64).NearShare, 0.95) << "the fight is missing";
            EXPECT_LT(Compare(level, gpu, 64).NearShare, 0.95) << "the fight is missing on the GPU path";
            SDL_FreeSurface(software);
        }
        SDL_FreeSurface(gpu);
    }
    SDL_FreeSurface(level);
}

}  // namespace
