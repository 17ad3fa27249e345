// The drawing path: a software OpenGL is no GPU, the player's word comes
// before the program's and both before the machine's, and a GPU asked for
// where there is none leaves the software path, saying why.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "kesta_fixture.h"

namespace {

TEST(DrawingPath, SoftwareRasterizersAreNoGpu)
{
    const struct {
        const char* Gl;
        bool Software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"GDI Generic", true},
        {"Apple Software Renderer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"virgl (LLVMPIPE (LLVM 15.0.6, 256 bits))", true},  // a guest's GPU that is itself llvmpipe
        {"virgl (Mesa Intel(R) Xe Graphics)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(K_SoftwareRendererName(c.Gl), c.Software) << c.Gl;
}

KGpuProbe Probe(bool Ran, const char* Renderer, bool Flag, const char* Gl, const char* Failure = "")
{
    KGpuProbe p = {};
    p.Ran = Ran;
    p.SoftwareFlag = Flag;
    snprintf(p.Renderer, sizeof p.Renderer, "%s", Renderer);
    snprintf(p.Gl, sizeof p.Gl, "%s", Gl);
    snprintf(p.Failure, sizeof p.Failure, "%s", Failure);
    return p;
}

TEST(DrawingPath, TheVerdictFollowsWhatTheProbeFound)
{
    const struct {
        KGpuProbe Found;
        bool Software;
        const char* Why;
    } cases[] = {
        {Probe(true, "opengl", false, "llvmpipe (LLVM 15.0.6, 256 bits)"), true,
         "OpenGL here is llvmpipe (LLVM 15.0.6, 256 bits), a software rasterizer: no GPU"},
        {Probe(true, "opengl", false, "Mesa Intel(R) UHD Graphics 620"), false, "opengl, Mesa Intel(R) UHD Graphics 620"},
        {Probe(true, "opengles2", false, ""), false, "opengles2"},
        {Probe(true, "software", true, ""), true, "SDL's renderer 'software' draws in software"},
        {Probe(true, "", false, "", "Couldn't find matching render driver"), true,
         "SDL has no GPU renderer here (Couldn't find matching render driver)"},
        {Probe(false, "", false, "", "the driver did not answer in time"), true,
         "the GPU could not be examined (the driver did not answer in time)"},
    };
    for (const auto& c : cases) {
        const KDrawingVerdict v = K_VerdictOf(c.Found);
        EXPECT_EQ(v.Software, c.Software) << c.Why;
        EXPECT_STREQ(v.Why, c.Why);
    }
}

class DrawingChoice : public KestaTest {
protected:
    void TearDown() override
    {
        unsetenv("NIGHTSHAFT_DRAWING");
        KE_SetDrawing(KE_DRAWING_AUTO);
        KestaTest::TearDown();
    }
};

TEST_F(DrawingChoice, TheProgramsWordComesBeforeTheMachines)
{
    const struct {
        int32_t Setting;
        int32_t Path;
        const char* By;    // null: nobody asked
    } cases[] = {
        {KE_DRAWING_AUTO, KE_DRAWING_AUTO, nullptr},
        {KE_DRAWING_GPU, KE_DRAWING_GPU, "the program's setting"},
        {KE_DRAWING_SOFTWARE, KE_DRAWING_SOFTWARE, "the program's setting"},
        {7, KE_DRAWING_AUTO, nullptr},  // no such path
    };
    for (const auto& c : cases) {
        KE_SetDrawing(c.Setting);
        const KDrawingAsked asked = K_DrawingAsked();
        EXPECT_EQ(asked.Path, c.Path) << c.Setting;
        EXPECT_STREQ(asked.By, c.By) << c.Setting;
    }
}

// The engine knows no game: a game's own variable is the game's to read.
TEST_F(DrawingChoice, TheEngineReadsNoGamesVariable)
{
    setenv("NIGHTSHAFT_DRAWING", "gpu", 1);
    KE_SetDrawing(KE_DRAWING_AUTO);
    testing::internal::CaptureStderr();
    const KDrawingAsked asked = K_DrawingAsked();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(asked.Path, KE_DRAWING_AUTO);
}

// Under the dummy driver the machine has nothing but SDL's software renderer.
TEST_F(DrawingChoice, AGpuAskedForWhereThereIsNoneLeavesTheSoftwarePathAndSaysWhy)
{
    const struct {
        const char* RenderDriver;  // SDL_RENDER_DRIVER, null: unset
        const char* Says;
    } cases[] = {
        {nullptr, "the GPU (as the program's setting asks) cannot be had: "},
        // SDL would hand over its software renderer: refused, the engine's own paths do better.
        {"software", "the GPU (as the program's setting asks) cannot be had: its renderer draws in software"},
    };
    KE_SetDrawing(KE_DRAWING_GPU);
    for (const auto& c : cases) {
        if (c.RenderDriver != nullptr)
            setenv("SDL_RENDER_DRIVER", c.RenderDriver, 1);
        ASSERT_TRUE(K_VideoOpen());
        unsetenv("SDL_RENDER_DRIVER");
        EXPECT_NE(K_Frame, nullptr);
        EXPECT_TRUE(K_DrawingSoftware());
        const std::string inUse = KE_DrawingInUse();
        EXPECT_EQ(inUse.rfind(std::string("software (the engine's own paths): ") + c.Says, 0), 0u) << inUse;
        K_VideoClose();
    }
}

TEST_F(DrawingChoice, SoftwareAskedForIsTheSoftwarePath)
{
    KE_SetDrawing(KE_DRAWING_SOFTWARE);
    ASSERT_TRUE(K_VideoOpen());
    EXPECT_NE(K_Frame, nullptr);
    EXPECT_STREQ(KE_DrawingInUse(), "software (the engine's own paths): as the program's setting asks");
    K_VideoClose();
    // A new start of the engine forgets the program's choice.
    K_Reset();
    ASSERT_TRUE(K_VideoOpen());
    EXPECT_STREQ(KE_DrawingInUse(), "software (the engine's own paths): SDL's dummy video driver draws in software only");
    K_VideoClose();
}

// The probe runs in a child process: its answer comes back whole, and
// whatever the driver loads stays in the child.
TEST_F(DrawingChoice, TheProbeAnswersFromAChildProcess)
{
    const KGpuProbe p = K_ProbeGpu();
    EXPECT_TRUE(p.Ran);
    EXPECT_STREQ(p.Renderer, "");
    EXPECT_STRNE(p.Failure, "");
    EXPECT_TRUE(K_VerdictOf(p).Software);
}

}  // namespace
