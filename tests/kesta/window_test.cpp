// The logical screen in a window of any size: where the picture lands, where
// the cursor points, and what the window-system exports answer.
#include <gtest/gtest.h>

#include "cp1251.h"
#include "kesta_fixture.h"

namespace {

TEST(Letterbox, KeepsTheAspectAndCentres)
{
    const struct {
        int32_t W, H;
        float X, Y, BoxW, BoxH, Scale;
    } cases[] = {
        {800, 600, 0, 0, 800, 600, 1},
        {1600, 900, 200, 0, 1200, 900, 1.5f},    // bars at the sides
        {1024, 1000, 0, 116, 1024, 768, 1.28f},  // bars above and below
        {400, 300, 0, 0, 400, 300, 0.5f},
    };
    for (const auto& c : cases) {
        const KLetterbox b = K_Letterbox(c.W, c.H, 800, 600);
        EXPECT_FLOAT_EQ(b.X, c.X) << c.W << "x" << c.H;
        EXPECT_FLOAT_EQ(b.Y, c.Y) << c.W << "x" << c.H;
        EXPECT_FLOAT_EQ(b.W, c.BoxW) << c.W << "x" << c.H;
        EXPECT_FLOAT_EQ(b.H, c.BoxH) << c.W << "x" << c.H;
        EXPECT_FLOAT_EQ(b.Scale, c.Scale) << c.W << "x" << c.H;
    }
}

TEST(Letterbox, CursorMapsBackToLogicalPixels)
{
    const KLetterbox b = K_Letterbox(1600, 900, 800, 600);
    const struct {
        float Wx, Wy;
        int32_t X, Y;
    } cases[] = {
        {200, 0, 0, 0},
        {1399, 899, 799, 599},
        {1000, 450, 533, 300},
        {100, 450, -67, 300},   // over the left bar: left of the picture
        {1500, 10, 866, 6},
    };
    for (const auto& c : cases) {
        int32_t x, y;
        K_WindowToLogical(b, c.Wx, c.Wy, &x, &y);
        EXPECT_EQ(x, c.X) << c.Wx << "," << c.Wy;
        EXPECT_EQ(y, c.Y) << c.Wx << "," << c.Wy;
    }
}

class WindowSystem : public KestaTest {};

std::vector<std::string> Seen;

std::string Mode(void)
{
    return KE_GetFullscreen() ? "full" : "window";
}

// The player's Alt+Enter, as the window system delivers it.
void PressAltEnter(void)
{
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    e.key.windowID = K_WindowId;
    SDL_PushEvent(&e);
}

void FullscreenInit(void)
{
    Seen.push_back("init " + Mode());
    KE_SetFullscreen(false);
    Seen.push_back("set " + Mode());
    PressAltEnter();
}

void FullscreenFrame(void)
{
    if (Seen.size() < 3)
        Seen.push_back("frame " + Mode());
}

TEST_F(WindowSystem, FullscreenAsSetBeforeTheWindowOpensThenAsTheWindowIs)
{
    Seen.clear();
    EXPECT_EQ(Mode(), "window");
    KE_SetFullscreen(true);
    EXPECT_EQ(Mode(), "full");
    KE_RegProcedure(KE_PROC_INIT, FullscreenInit);
    KE_RegProcedure(KE_PROC_DRAW, FullscreenFrame);
    RunScript("100 quit\n");
    // Opened full screen, set back to a window, and Alt+Enter's change answered too.
    EXPECT_EQ(Seen, (std::vector<std::string>{"init full", "set window", "frame full"}));
}

TEST_F(WindowSystem, CursorAndRectangleAreInLogicalPixels)
{
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 1000;
    motion.motion.y = 450;
    K_InputEvent(motion, K_Letterbox(1600, 900, 800, 600));
    int32_t x = -1, y = -1, left = -1, top = -1, right = -1, bottom = -1;
    EXPECT_EQ(WS_GetCursorPos(&x, &y), 1);
    EXPECT_EQ(WS_GetWindowRect(K_WindowId, &left, &top, &right, &bottom), 1);
    EXPECT_EQ(x - left, 533);
    EXPECT_EQ(y - top, 300);
    EXPECT_EQ(right, 800);
    EXPECT_EQ(bottom, 600);
    EXPECT_EQ(WS_GetCursorPos(nullptr, &y), 0);
}

TEST_F(WindowSystem, ClipboardKeepsCodePage1251Text)
{
    char buffer[16] = {};
    ASSERT_EQ(WS_SetClipboardText(CP1251("Вставить")), 1);
    EXPECT_EQ(WS_GetClipboardText(nullptr, 0), 8);
    // A short buffer gets what fits and a terminating zero.
    EXPECT_EQ(WS_GetClipboardText(buffer, 4), 8);
    EXPECT_EQ(std::string(buffer), std::string(CP1251("Вставить")).substr(0, 3));
    EXPECT_EQ(WS_GetClipboardText(buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, CP1251("Вставить"));
}

// Inside the running loop the clipboard is the system's (SDL's), in UTF-8.
void CopyInsideTheLoop()
{
    WS_SetClipboardText(CP1251("Да"));
}

TEST_F(WindowSystem, ClipboardInsideTheLoopIsTheSystemsInUtf8)
{
    static std::string system;
    KE_RegProcedure(KE_PROC_INIT, CopyInsideTheLoop);
    KE_RegProcedure(KE_PROC_QUIT, [] {
        char* text = SDL_GetClipboardText();
        system = text;
        SDL_free(text);
    });
    RunScript("0 quit\n");
    EXPECT_EQ(system, "Да");
}

}  // namespace
