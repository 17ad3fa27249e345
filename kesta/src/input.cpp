// Keyboard, mouse and text input, in Windows virtual-key codes and code page
// 1251 text. Presses and wheel turns are latched until the program asks, or
// until they have gone stale unread.
#include <string.h>

#include "core.h"
#include "cp1251.h"

enum { KEYS = 256, BUTTONS = 3, MAX_TEXT = 1024, VK_BACK = 8 };

// A press or wheel turn nobody has read. A program that reads a key only in
// some states (a medkit key while it has medkits, the wheel while it is not
// reloading) must not act on a press from long ago, so an unread latch
// expires once at least one frame has been drawn after it and
// K_LATCH_LIFE_US have passed: the frame and the 10 ms timer both get their
// chance to read it first.
struct KLatch {
    bool Set;
    int64_t AtUs;
    uint64_t AtFrame;
};

static int32_t KeyHeld[KEYS];          // physical keys down with this code
static KLatch KeyLatch[KEYS];
// A press not yet seen by each kind of call: bit i for timer i, the top bit
// for the frame. A key or button pressed and let go between two calls still
// counts as held, once, for the next call of each kind (a touchpad's tap,
// a quick click).
static uint64_t KeyUnseen[KEYS];
static uint64_t ButtonUnseen[BUTTONS];
static uint64_t CallBit = 0;           // the kind of the call running; 0 between calls
static bool ScanDown[SDL_NUM_SCANCODES];
static bool ButtonHeld[BUTTONS];
static KLatch WheelUpLatch, WheelDownLatch;
static uint64_t FramesDrawn = 0;
static int32_t CursorX = 0, CursorY = 0;

static bool FocusWasLost = false;   // since the program last asked

static char ReadText[MAX_TEXT];
static size_t ReadLength = 0;
static bool Reading = false;
static bool Russian = false;

int32_t K_VirtualKey(SDL_Scancode Code)
{
    if (Code >= SDL_SCANCODE_A && Code <= SDL_SCANCODE_Z)
        return 'A' + (Code - SDL_SCANCODE_A);
    if (Code >= SDL_SCANCODE_1 && Code <= SDL_SCANCODE_9)
        return '1' + (Code - SDL_SCANCODE_1);
    if (Code >= SDL_SCANCODE_F1 && Code <= SDL_SCANCODE_F12)
        return 112 + (Code - SDL_SCANCODE_F1);
    if (Code >= SDL_SCANCODE_KP_1 && Code <= SDL_SCANCODE_KP_9)
        return 97 + (Code - SDL_SCANCODE_KP_1);
    switch (Code) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return 96;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_RETURN: return 13;
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_LSHIFT: return 16;
    case SDL_SCANCODE_RSHIFT: return 16;
    case SDL_SCANCODE_LCTRL: return 17;
    case SDL_SCANCODE_RCTRL: return 17;
    case SDL_SCANCODE_LALT: return 18;
    case SDL_SCANCODE_RALT: return 18;
    case SDL_SCANCODE_PAUSE: return 19;
    case SDL_SCANCODE_CAPSLOCK: return 20;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_PRINTSCREEN: return 44;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    case SDL_SCANCODE_APPLICATION: return 93;
    case SDL_SCANCODE_KP_MULTIPLY: return 106;
    case SDL_SCANCODE_KP_PLUS: return 107;
    case SDL_SCANCODE_KP_MINUS: return 109;
    case SDL_SCANCODE_KP_PERIOD: return 110;
    case SDL_SCANCODE_KP_DIVIDE: return 111;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
    case SDL_SCANCODE_SCROLLLOCK: return 145;
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    default: return 0;
    }
}

// ---------------------------------------------------------------- latches

static void Latch(KLatch& L)
{
    L.Set = true;
    L.AtUs = K_NowUs();
    L.AtFrame = FramesDrawn;
}

static bool TakeLatch(KLatch& L)
{
    const bool set = L.Set;
    L.Set = false;
    return set;
}

static void Expire(KLatch& L, int64_t NowUs)
{
    if (L.Set && FramesDrawn > L.AtFrame && NowUs - L.AtUs >= K_LATCH_LIFE_US)
        L.Set = false;
}

void K_InputFrameDrawn(int64_t NowUs)
{
    FramesDrawn++;
    for (KLatch& l : KeyLatch)
        Expire(l, NowUs);
    Expire(WheelUpLatch, NowUs);
    Expire(WheelDownLatch, NowUs);
}

static void DropLatches(void)
{
    memset(KeyLatch, 0, sizeof KeyLatch);
    WheelUpLatch = WheelDownLatch = KLatch{};
}

// ---------------------------------------------------------------- taps

static uint64_t BitOfCall(int32_t What)
{
    if (What == K_DEMO_FRAME)
        return (uint64_t)1 << 63;
    return What >= 0 && What < 63 ? (uint64_t)1 << What : 0;
}

static void Unseen(uint64_t& Mask)
{
    if (K_DemoTapsCount())
        Mask = ~(uint64_t)0;
}

void K_InputCallBegins(int32_t What)
{
    CallBit = BitOfCall(What);
}

void K_InputCallEnds(void)
{
    for (uint64_t& m : KeyUnseen)
        m &= ~CallBit;
    for (uint64_t& m : ButtonUnseen)
        m &= ~CallBit;
    CallBit = 0;
}

// ---------------------------------------------------------------- events

void K_KeyEvent(int32_t Key, bool Down, bool Repeat)
{
    if (Key <= 0 || Key >= KEYS)
        return;
    // Of the repeats only Backspace's do anything.
    if (!Repeat || Key == VK_BACK)
        K_DemoKey(Key, Down, Repeat);
    if (Down && Key == VK_BACK && Reading && ReadLength > 0)
        ReadText[--ReadLength] = 0;
    if (Repeat)
        return;
    if (Down) {
        KeyHeld[Key]++;
        Latch(KeyLatch[Key]);
        Unseen(KeyUnseen[Key]);
    } else if (KeyHeld[Key] > 0) {
        KeyHeld[Key]--;
    }
}

void K_ButtonEvent(int32_t Button, bool Down)
{
    if (Button < 0 || Button >= BUTTONS)
        return;
    K_DemoButton(Button, Down);
    if (Down && !ButtonHeld[Button])
        Unseen(ButtonUnseen[Button]);
    ButtonHeld[Button] = Down;
}

void K_WheelEvent(int32_t Direction)
{
    if (Direction != 0)
        K_DemoWheel(Direction);
    if (Direction > 0)
        Latch(WheelUpLatch);
    else if (Direction < 0)
        Latch(WheelDownLatch);
}

void K_SetCursor(int32_t X, int32_t Y)
{
    CursorX = X;
    CursorY = Y;
}

void K_CursorPos(int32_t* X, int32_t* Y)
{
    *X = CursorX;
    *Y = CursorY;
}

// What was held or pressed while the window had the keyboard is forgotten:
// the releases go to another window, and the presses were meant for it.
void K_ReleaseAll(void)
{
    memset(KeyHeld, 0, sizeof KeyHeld);
    memset(ScanDown, 0, sizeof ScanDown);
    memset(ButtonHeld, 0, sizeof ButtonHeld);
    memset(KeyUnseen, 0, sizeof KeyUnseen);
    memset(ButtonUnseen, 0, sizeof ButtonUnseen);
    DropLatches();
    K_GamepadForget();
}

// The window lost the keyboard (live, from a script or from a replay, which
// applies it before the same call as it came then): recorded, everything
// held dropped, and the program told at its next ask.
void K_FocusLost(void)
{
    K_DemoFocusLost();
    K_ReleaseAll();
    FocusWasLost = true;
}

void K_InputReset(void)
{
    K_ReleaseAll();
    FocusWasLost = false;
    CallBit = 0;
    FramesDrawn = 0;
    CursorX = CursorY = 0;
    ReadText[0] = 0;
    ReadLength = 0;
    Reading = false;
    Russian = false;
}

// The standard Russian keyboard: the Cyrillic letter on each Latin key.
static const char LatinKeys[] = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>~";
static const char16_t CyrillicKeys[] = u"йцукенгшщзхъфывапролджэячсмитьбюёЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ";
static_assert(sizeof LatinKeys == sizeof CyrillicKeys / sizeof CyrillicKeys[0], "one letter per key");

static uint32_t OnRussianKeys(uint32_t CodePoint)
{
    for (size_t i = 0; LatinKeys[i] != 0; i++)
        if ((uint32_t)(uint8_t)LatinKeys[i] == CodePoint)
            return CyrillicKeys[i];
    return CodePoint;
}

void K_TextEvent(const char* Utf8)
{
    if (!Reading || Utf8 == nullptr)
        return;
    K_DemoText(Utf8);
    size_t pos = 0;
    while (Utf8[pos] != 0) {
        uint32_t cp = Utf8Next(Utf8, &pos);
        if (Russian)
            cp = OnRussianKeys(cp);
        const int32_t byte = UnicodeToCp1251(cp);
        // Characters the code page lacks, and control characters, are not text.
        if (byte >= 32 && ReadLength + 1 < MAX_TEXT) {
            ReadText[ReadLength++] = (char)byte;
            ReadText[ReadLength] = 0;
        }
    }
}

void K_InputEvent(const SDL_Event& Event, const KLetterbox& Box)
{
    switch (Event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Scancode sc = Event.key.keysym.scancode;
        const bool down = Event.type == SDL_KEYDOWN;
        if (sc < 0 || sc >= SDL_NUM_SCANCODES)
            break;
        if (down && ScanDown[sc]) {
            K_KeyEvent(K_VirtualKey(sc), true, true);
        } else if (down != ScanDown[sc]) {
            ScanDown[sc] = down;
            K_KeyEvent(K_VirtualKey(sc), down, false);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int32_t b = Event.button.button == SDL_BUTTON_LEFT    ? 1
                          : Event.button.button == SDL_BUTTON_RIGHT ? 0
                          : Event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                     : -1;
        K_ButtonEvent(b, Event.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL: {
        const int32_t y = Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -Event.wheel.y : Event.wheel.y;
        K_WheelEvent(y);
        break;
    }
    case SDL_MOUSEMOTION:
        K_WindowToLogical(Box, (float)Event.motion.x, (float)Event.motion.y, &CursorX, &CursorY);
        break;
    case SDL_TEXTINPUT:
        K_TextEvent(Event.text.text);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        K_GamepadEvent(Event);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- entry points

bool Key_Down(int32_t Key)
{
    return Key >= 0 && Key < KEYS && (KeyHeld[Key] > 0 || (KeyUnseen[Key] & CallBit) != 0);
}

bool Key_Press(int32_t Key)
{
    if (Key < 0 || Key >= KEYS)
        return false;
    return K_DemoLatch(Key, TakeLatch(KeyLatch[Key]));
}

// A key's place on the keyboard as the USB tables number it (SDL's scancode):
// a program keeps the keys its player chose by it, so that switching the
// layout moves none of them. 0 for no key of the keyboard.
int32_t KE_KeyScancode(int32_t Key)
{
    if (Key <= 0 || Key >= KEYS)
        return 0;
    for (int32_t s = 1; s < SDL_NUM_SCANCODES; s++)
        if (K_VirtualKey((SDL_Scancode)s) == Key)
            return s;
    return 0;
}

// The key a scancode is, 0 for none.
int32_t KE_ScancodeKey(int32_t Scancode)
{
    return Scancode > 0 && Scancode < SDL_NUM_SCANCODES ? K_VirtualKey((SDL_Scancode)Scancode) : 0;
}

// What the keyboard layout in use writes with a key, in UTF-8, for naming it
// on screen: a French player's key beside Tab is "A". Answers the name's
// length; 0 (and an empty name) for a key that writes no character or
// before the window opens.
int32_t KE_KeyName(int32_t Key, char* Name, int32_t Size)
{
    if (Name == nullptr || Size <= 0)
        return 0;
    Name[0] = 0;
    const int32_t scancode = KE_KeyScancode(Key);
    if (scancode == 0)
        return 0;
    const SDL_Keycode code = SDL_GetKeyFromScancode((SDL_Scancode)scancode);
    if (code <= ' ' || code == SDLK_DELETE || (code & SDLK_SCANCODE_MASK) != 0)
        return 0;
    const char* name = SDL_GetKeyName(code);
    const size_t length = strlen(name);
    if (length == 0 || length >= (size_t)Size)
        return 0;
    memcpy(Name, name, length + 1);
    return (int32_t)length;
}

bool Mouse_Down(int32_t Button)
{
    return Button >= 0 && Button < BUTTONS && (ButtonHeld[Button] || (ButtonUnseen[Button] & CallBit) != 0);
}

bool Mouse_WheelUp(void)
{
    return K_DemoLatch(K_LATCH_WHEEL_UP, TakeLatch(WheelUpLatch));
}

bool Mouse_WheelDown(void)
{
    return K_DemoLatch(K_LATCH_WHEEL_DOWN, TakeLatch(WheelDownLatch));
}

// A latch that never goes stale: a loss the program has not asked about yet
// still counts when it asks.
bool KE_FocusLost(void)
{
    const bool lost = FocusWasLost;
    FocusWasLost = false;
    return lost;
}

void Key_BeginReadText(const char* Text)
{
    ReadLength = 0;
    if (Text != nullptr)
        while (Text[ReadLength] != 0 && ReadLength + 1 < MAX_TEXT) {
            ReadText[ReadLength] = Text[ReadLength];
            ReadLength++;
        }
    ReadText[ReadLength] = 0;
    Reading = true;
}

const char* Key_EndReadText(void)
{
    return ReadText;
}

void Key_LoadLayout(const char* Layout)
{
    if (Layout == nullptr)
        return;
    if (strcmp(Layout, "00000419") == 0)
        Russian = true;
    else if (strcmp(Layout, "00000409") == 0)
        Russian = false;
    else
        K_Warn("unknown keyboard layout '%s'", Layout);
}
