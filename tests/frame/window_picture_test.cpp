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
#include "frame_picture.h"

namespace {

// The display's driver ("" without one).
std::string DisplayDriver(void)
{
    if (getenv("DISPLAY") != nullptr && getenv("DISPLAY")[0] != 0)
        return "x11";
    if (getenv("WAYLAND_DISPLAY") != nullptr && getenv("WAYLAND_DISPLAY")[0] != 0)
        return "wayland";
    return "";
}

const char* (*DrawingInUse)(void) = nullptr;

// One frame in a real window on Path; InUse is what the engine said of it.
SDL_Surface* Picture(const std::string& Name, int32_t Path, bool Empty, std::string* InUse)
{
    KE_SetDrawing(Path);
    SDL_Surface* picture = StressWorldPicture(Name, Empty);
    KE_SetDrawing(KE_DRAWING_AUTO);
    *InUse = DrawingInUse();
    return picture;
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
        ASSERT_TRUE(BindForPictures());
        DrawingInUse = (const char* (*)(void))GetProcAddress(EngineLibrary, "KE_DrawingInUse");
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
        std::string gpuInUse, softwareInUse;
        SDL_Surface* gpu = Picture(std::string("window-") + c.Name + "-gpu.png", KE_DRAWING_GPU, c.Empty, &gpuInUse);
        SDL_Surface* software =
            Picture(std::string("window-") + c.Name + "-software.png", KE_DRAWING_SOFTWARE, c.Empty, &softwareInUse);
        ASSERT_NE(gpu, nullptr) << c.Name;
        ASSERT_NE(software, nullptr) << c.Name;
        EXPECT_EQ(softwareInUse.rfind("software", 0), 0u) << softwareInUse;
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
