// Keyboard and mouse: virtual-key codes, press latches, held keys, the wheel,
// and text input in code page 1251 with the Russian layout.
#include <gtest/gtest.h>

#include <string>

#include "cp1251.h"
#include "kesta_fixture.h"

namespace {

class Input : public KestaTest {};

TEST_F(Input, KeyPressIsLatchedUntilChecked)
{
    // Pressed once: true once.
    K_KeyEvent(65, true, false);
    EXPECT_TRUE(Key_Press(65));
    EXPECT_FALSE(Key_Press(65));

    // Held across checks: no new press, and the key reads as held.
    EXPECT_TRUE(Key_Down(65));
    K_KeyEvent(65, true, true);  // the system's key repeat
    EXPECT_FALSE(Key_Press(65));
    EXPECT_TRUE(Key_Down(65));
    K_KeyEvent(65, false, false);
    EXPECT_FALSE(Key_Down(65));
    EXPECT_FALSE(Key_Press(65));

    // Pressed and released between two checks: still one press.
    K_KeyEvent(66, true, false);
    K_KeyEvent(66, false, false);
    EXPECT_FALSE(Key_Down(66));
    EXPECT_TRUE(Key_Press(66));
    EXPECT_FALSE(Key_Press(66));

    // Each key has its own latch.
    K_KeyEvent(27, true, false);
    EXPECT_FALSE(Key_Press(13));
    EXPECT_TRUE(Key_Press(27));
}

TEST_F(Input, LosingTheFocusDropsWhatIsHeldAndIsToldOnceHoweverLate)
{
    K_KeyEvent(65, true, false);
    K_ButtonEvent(1, true);
    EXPECT_FALSE(KE_FocusLost());
    K_FocusLost();
    EXPECT_FALSE(Key_Down(65));
    EXPECT_FALSE(Key_Press(65));
    EXPECT_FALSE(Mouse_Down(1));
    // Frames and time pass unread: unlike a key's press, it never goes stale.
    for (int i = 0; i < 10; i++)
        K_InputFrameDrawn(K_NowUs() + 1000000 * (i + 1));
    EXPECT_TRUE(KE_FocusLost());
    EXPECT_FALSE(KE_FocusLost());
    // Dropping what is held for another reason is no lost focus.
    K_ReleaseAll();
    EXPECT_FALSE(KE_FocusLost());
}

TEST_F(Input, OutOfRangeKeysAndButtonsAnswerFalse)
{
    EXPECT_FALSE(Key_Down(-1));
    EXPECT_FALSE(Key_Press(256));
    EXPECT_FALSE(Mouse_Down(3));
    EXPECT_FALSE(Mouse_Down(-1));
}

TEST_F(Input, ScancodesBecomeWindowsVirtualKeys)
{
    const struct {
        SDL_Scancode Code;
        int32_t Key;
    } cases[] = {
        {SDL_SCANCODE_A, 65},     {SDL_SCANCODE_Z, 90},        {SDL_SCANCODE_1, 49},      {SDL_SCANCODE_0, 48},
        {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_ESCAPE, 27},  {SDL_SCANCODE_SPACE, 32},  {SDL_SCANCODE_LEFT, 37},
        {SDL_SCANCODE_UP, 38},    {SDL_SCANCODE_RIGHT, 39},    {SDL_SCANCODE_DOWN, 40},   {SDL_SCANCODE_DELETE, 46},
        {SDL_SCANCODE_LCTRL, 17}, {SDL_SCANCODE_RCTRL, 17},    {SDL_SCANCODE_LSHIFT, 16}, {SDL_SCANCODE_KP_0, 96},
        {SDL_SCANCODE_KP_9, 105}, {SDL_SCANCODE_F1, 112},      {SDL_SCANCODE_F12, 123},   {SDL_SCANCODE_BACKSPACE, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(K_VirtualKey(c.Code), c.Key) << SDL_GetScancodeName(c.Code);
}

SDL_Event KeyEvent(SDL_Scancode Code, bool Down, bool Repeat = false)
{
    SDL_Event e = {};
    e.type = Down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = Code;
    e.key.repeat = Repeat;
    return e;
}

TEST_F(Input, KeyWithTwoPhysicalKeysIsHeldWhileEitherIs)
{
    const KLetterbox box = K_Letterbox(800, 600, 800, 600);
    K_InputEvent(KeyEvent(SDL_SCANCODE_LCTRL, true), box);
    K_InputEvent(KeyEvent(SDL_SCANCODE_RCTRL, true), box);
    K_InputEvent(KeyEvent(SDL_SCANCODE_LCTRL, false), box);
    EXPECT_TRUE(Key_Down(17));
    K_InputEvent(KeyEvent(SDL_SCANCODE_RCTRL, false), box);
    EXPECT_FALSE(Key_Down(17));
    // A stray release (its press went to another window) changes nothing.
    K_InputEvent(KeyEvent(SDL_SCANCODE_RCTRL, false), box);
    K_InputEvent(KeyEvent(SDL_SCANCODE_LCTRL, true), box);
    EXPECT_TRUE(Key_Down(17));
    K_ReleaseAll();
    EXPECT_FALSE(Key_Down(17));
}

TEST_F(Input, MouseButtonsAndWheel)
{
    const KLetterbox box = K_Letterbox(800, 600, 800, 600);
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    K_InputEvent(e, box);
    EXPECT_TRUE(Mouse_Down(1));
    EXPECT_FALSE(Mouse_Down(0));
    e.button.button = SDL_BUTTON_RIGHT;
    K_InputEvent(e, box);
    EXPECT_TRUE(Mouse_Down(0));
    e.type = SDL_MOUSEBUTTONUP;
    K_InputEvent(e, box);
    EXPECT_FALSE(Mouse_Down(0));
    EXPECT_TRUE(Mouse_Down(1));

    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    K_InputEvent(wheel, box);
    EXPECT_FALSE(Mouse_WheelDown());
    EXPECT_TRUE(Mouse_WheelUp());
    EXPECT_FALSE(Mouse_WheelUp());
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    K_InputEvent(wheel, box);
    EXPECT_TRUE(Mouse_WheelDown());
}

std::string Typed(const char* Layout, const char* Utf8)
{
    Key_LoadLayout(Layout);
    Key_BeginReadText("");
    K_TextEvent(Utf8);
    return Key_EndReadText();
}

TEST_F(Input, TypedTextIsCodePage1251)
{
    const struct {
        const char* Layout;
        const char* Typed;
        std::string Expected;
    } cases[] = {
        {"00000409", "Hi 5", "Hi 5"},
        {"00000409", "Привет, мир", CP1251("Привет, мир")},
        {"00000409", "q", "q"},
        {"00000419", "q", CP1251("й")},
        {"00000419", "Qwerty", CP1251("Йцукен")},
        {"00000419", "[];',.`", CP1251("хъжэбюё")},
        {"00000419", "123 ", "123 "},
        {"00000419", "уже", CP1251("уже")},   // a Russian system layout types Cyrillic itself
        {"00000409", "a\xF0\x9F\x98\x80" "b", "ab"},  // what the code page lacks is dropped
        {"00000409", "a\tb", "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Typed(c.Layout, c.Typed), c.Expected) << c.Layout << " " << c.Typed;
}

TEST_F(Input, ReadTextStartsWithItsContentAndBackspaceTakesTheLastByte)
{
    Key_LoadLayout("00000409");
    K_TextEvent("lost");  // not reading yet
    Key_BeginReadText(CP1251("Имя"));
    K_TextEvent("!");
    EXPECT_EQ(std::string(Key_EndReadText()), CP1251("Имя!"));
    K_KeyEvent(8, true, false);
    K_KeyEvent(8, true, true);  // held: the repeat deletes too
    K_KeyEvent(8, false, false);
    EXPECT_EQ(std::string(Key_EndReadText()), CP1251("Им"));
    // Restarting replaces the content.
    Key_BeginReadText("ab");
    EXPECT_EQ(std::string(Key_EndReadText()), "ab");
    for (int i = 0; i < 5; i++)
        K_KeyEvent(8, true, i > 0);
    EXPECT_EQ(std::string(Key_EndReadText()), "");
}

TEST_F(Input, ReadTextStopsAtItsCapacity)
{
    Key_BeginReadText(std::string(5000, 'x').c_str());
    K_TextEvent("yz");
    const std::string text = Key_EndReadText();
    EXPECT_EQ(text.size(), 1023u);
    EXPECT_EQ(text.find('y'), std::string::npos);
}

}  // namespace

namespace {

class Latches : public KestaTest {};

// A press nobody reads goes stale: it lasts until a frame has been drawn
// after it and the latch life has passed, never less.
TEST_F(Latches, AnUnreadPressOrWheelTurnExpires)
{
    struct TCase {
        int32_t Frames;      // frames drawn after the press
        int64_t LastFrameUs; // when the last of them ends, after the press
        bool Kept;
    };
    const TCase cases[] = {
        {0, 0, true},
        {1, K_LATCH_LIFE_US / 2, true},       // a frame, but too soon
        {3, K_LATCH_LIFE_US / 2, true},
        {1, K_LATCH_LIFE_US * 2, false},      // a frame and the life gone by
        {2, K_LATCH_LIFE_US * 2, false},
    };
    for (const TCase& c : cases) {
        K_InputReset();
        const int64_t pressed = K_NowUs();
        K_KeyEvent(77, true, false);
        K_KeyEvent(77, false, false);
        K_WheelEvent(1);
        K_WheelEvent(-1);
        for (int32_t f = 1; f <= c.Frames; f++)
            K_InputFrameDrawn(pressed + c.LastFrameUs * f / c.Frames);
        EXPECT_EQ(Key_Press(77), c.Kept) << c.Frames << " frames, " << c.LastFrameUs << " us";
        EXPECT_EQ(Mouse_WheelUp(), c.Kept);
        EXPECT_EQ(Mouse_WheelDown(), c.Kept);
    }
}

TEST_F(Latches, AHeldKeyStaysHeldAndANewPressLatchesAgain)
{
    const int64_t pressed = K_NowUs();
    K_KeyEvent(65, true, false);
    K_InputFrameDrawn(pressed + K_LATCH_LIFE_US * 2);
    EXPECT_FALSE(Key_Press(65));
    EXPECT_TRUE(Key_Down(65)) << "only the latch expires";
    K_KeyEvent(65, false, false);
    K_KeyEvent(65, true, false);
    EXPECT_TRUE(Key_Press(65));
}

TEST_F(Latches, LosingTheFocusDropsHeldKeysButtonsAndLatches)
{
    K_KeyEvent(27, true, false);
    K_KeyEvent(68, true, false);
    K_ButtonEvent(1, true);
    K_WheelEvent(1);
    K_ReleaseAll();
    EXPECT_FALSE(Key_Press(27));
    EXPECT_FALSE(Key_Down(68));
    EXPECT_FALSE(Key_Press(68));
    EXPECT_FALSE(Mouse_Down(1));
    EXPECT_FALSE(Mouse_WheelUp());
}

}  // namespace
