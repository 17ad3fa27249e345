// Gamepads, through SDL's game-controller API. Each part of a pad presses a
// key of its own (Windows' virtual keys for gamepads, below), so a program
// maps them to what they do as it maps any key, and the right stick moves
// the cursor as the mouse does. Everything a pad does goes through the input
// state the engine records, so a game played with a pad is recorded and
// replayed exactly, with no new kind of op. Pads may come and go at any
// time; in scripted mode only the script's virtual pad counts.
#include <math.h>
#include <string.h>

#include "core.h"

enum {
    MAX_PADS = 4,
    MAX_STEP_US = 100000,     // the longest stretch the cursor moves in one step
};

// A stick or trigger counts as pressed past PRESS and released below
// RELEASE, so a value near the edge does not chatter.
static const float PRESS = 0.5f, RELEASE = 0.3f;
// The right stick: no movement inside the dead zone; past it the speed grows
// with the square of the deflection, for fine aim near the centre and a
// quick sweep at the edge (full speed crosses the 800-pixel screen in less
// than a second). The last few per cent count as full deflection.
static const float AIM_DEAD_ZONE = 0.18f, AIM_FULL = 0.95f, AIM_PIXELS_PER_SECOND = 1000.0f;

// What a pad has to give, buttons first in SDL's order.
enum KPadInput {
    PAD_A, PAD_B, PAD_X, PAD_Y, PAD_BACK, PAD_GUIDE, PAD_START, PAD_LEFTSTICK, PAD_RIGHTSTICK,
    PAD_LEFTSHOULDER, PAD_RIGHTSHOULDER, PAD_DPAD_UP, PAD_DPAD_DOWN, PAD_DPAD_LEFT, PAD_DPAD_RIGHT,
    PAD_LEFT_TRIGGER = SDL_CONTROLLER_BUTTON_MAX, PAD_RIGHT_TRIGGER, PAD_STICK_LEFT, PAD_STICK_RIGHT,
    PAD_STICK_UP, PAD_STICK_DOWN,
    PAD_INPUTS,
};
static_assert((int)PAD_DPAD_RIGHT == (int)SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "the buttons in SDL's order");

// The key each part presses (0: none; the Guide button belongs to the system).
static int32_t KeyOf(int32_t Input)
{
    switch (Input) {
    case PAD_A: return 0xC3;               // VK_GAMEPAD_A
    case PAD_B: return 0xC4;
    case PAD_X: return 0xC5;
    case PAD_Y: return 0xC6;
    case PAD_RIGHTSHOULDER: return 0xC7;
    case PAD_LEFTSHOULDER: return 0xC8;
    case PAD_LEFT_TRIGGER: return 0xC9;
    case PAD_RIGHT_TRIGGER: return 0xCA;
    case PAD_DPAD_UP: return 0xCB;
    case PAD_DPAD_DOWN: return 0xCC;
    case PAD_DPAD_LEFT: return 0xCD;
    case PAD_DPAD_RIGHT: return 0xCE;
    case PAD_START: return 0xCF;           // VK_GAMEPAD_MENU
    case PAD_BACK: return 0xD0;            // VK_GAMEPAD_VIEW
    case PAD_LEFTSTICK: return 0xD1;
    case PAD_RIGHTSTICK: return 0xD2;
    case PAD_STICK_UP: return 0xD3;        // the left stick's directions
    case PAD_STICK_DOWN: return 0xD4;
    case PAD_STICK_RIGHT: return 0xD5;
    case PAD_STICK_LEFT: return 0xD6;
    default: return 0;
    }
}

struct KPad {
    SDL_GameController* Controller;
    SDL_JoystickID Id;
    bool Held[PAD_INPUTS];      // what this pad presses now
    bool Blocked[PAD_INPUTS];   // held when the window lost the keyboard: ignored until let go
};

static KPad Pads[MAX_PADS];
static int32_t KeyCount[256], ClickCount = 0;   // how many pressed parts hold each
static int32_t ClickKey = 0;                     // the pad key that clicks (KE_SetPadClick), 0: none
static bool Started = false, Scripted = false;
static int64_t LastUs = 0;
static float AimX = 0, AimY = 0;                 // the cursor the stick moved it to, with its fractions
static int32_t AimSetX = INT32_MIN, AimSetY = INT32_MIN;
static int32_t VirtualIndex = -1;                // the script's pad, as SDL numbers devices
static SDL_JoystickID VirtualId = -1;

// ---------------------------------------------------------------- what the pad presses

static void Count(int32_t& N, bool Down, void (*Change)(int32_t, bool), int32_t Code)
{
    if (Down ? N++ == 0 : N > 0 && --N == 0)
        Change(Code, Down);
}

static void KeyChange(int32_t Key, bool Down)
{
    K_KeyEvent(Key, Down, false);
}

static void ClickChange(int32_t, bool Down)
{
    K_ButtonEvent(1, Down);
}

static void SetInput(KPad& P, int32_t Input, bool Down)
{
    if (P.Held[Input] == Down)
        return;
    P.Held[Input] = Down;
    const int32_t key = KeyOf(Input);
    if (key == 0)
        return;
    Count(KeyCount[key], Down, KeyChange, key);
    if (key == ClickKey)
        Count(ClickCount, Down, ClickChange, 1);
}

// While set, the part whose key is Key also holds the mouse's left button,
// so that a pad clicks on screens that are worked with a pointer. A part
// held when it changes keeps what it pressed until it is let go.
void KE_SetPadClick(int32_t Key)
{
    if (Key < 0 || Key > 255 || Key == ClickKey)
        return;
    if (ClickCount > 0) {
        ClickCount = 0;
        K_ButtonEvent(1, false);
    }
    ClickKey = Key;
}

static float Axis(SDL_GameController* C, SDL_GameControllerAxis A)
{
    const float v = (float)SDL_GameControllerGetAxis(C, A) / 32767.0f;
    return v < -1 ? -1 : v;
}

// Past PRESS it goes down, below RELEASE up, between it stays as it was.
static bool Beyond(float Value, bool Was)
{
    return Was ? Value > RELEASE : Value > PRESS;
}

// The pad's parts as pressed or not now.
static void ReadInputs(const KPad& P, bool* Now)
{
    SDL_GameController* c = P.Controller;
    for (int32_t b = 0; b < SDL_CONTROLLER_BUTTON_MAX; b++)
        Now[b] = SDL_GameControllerGetButton(c, (SDL_GameControllerButton)b) != 0;
    Now[PAD_LEFT_TRIGGER] = Beyond(Axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT), P.Held[PAD_LEFT_TRIGGER]);
    Now[PAD_RIGHT_TRIGGER] = Beyond(Axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), P.Held[PAD_RIGHT_TRIGGER]);
    const float x = Axis(c, SDL_CONTROLLER_AXIS_LEFTX), y = Axis(c, SDL_CONTROLLER_AXIS_LEFTY);
    Now[PAD_STICK_LEFT] = Beyond(-x, P.Held[PAD_STICK_LEFT]);
    Now[PAD_STICK_RIGHT] = Beyond(x, P.Held[PAD_STICK_RIGHT]);
    Now[PAD_STICK_UP] = Beyond(-y, P.Held[PAD_STICK_UP]);
    Now[PAD_STICK_DOWN] = Beyond(y, P.Held[PAD_STICK_DOWN]);
}

// ---------------------------------------------------------------- aiming

// The stick's push, 0 inside the dead zone to 1 at the edge, squared.
static float AimSpeed(float Deflection)
{
    float t = (Deflection - AIM_DEAD_ZONE) / (AIM_FULL - AIM_DEAD_ZONE);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return AIM_PIXELS_PER_SECOND * t * t;
}

static void Aim(const KPad& P, int64_t StepUs)
{
    const float x = Axis(P.Controller, SDL_CONTROLLER_AXIS_RIGHTX), y = Axis(P.Controller, SDL_CONTROLLER_AXIS_RIGHTY);
    const float deflection = sqrtf(x * x + y * y);
    if (deflection <= AIM_DEAD_ZONE || StepUs <= 0)
        return;
    int32_t cx = 0, cy = 0;
    K_CursorPos(&cx, &cy);
    // The mouse moved it since: the stick goes on from there.
    if (cx != AimSetX || cy != AimSetY) {
        AimX = (float)cx;
        AimY = (float)cy;
    }
    const float step = AimSpeed(deflection > 1 ? 1 : deflection) * (float)StepUs / 1e6f / deflection;
    AimX = fminf(fmaxf(AimX + x * step, 0.0f), (float)(K_LogicalW - 1));
    AimY = fminf(fmaxf(AimY + y * step, 0.0f), (float)(K_LogicalH - 1));
    const int32_t x0 = AimSetX, y0 = AimSetY;
    AimSetX = (int32_t)lrintf(AimX);
    AimSetY = (int32_t)lrintf(AimY);
    K_SetCursor(AimSetX, AimSetY);
    if (AimSetX != x0 || AimSetY != y0)
        K_PointerFollowsCursor(AimSetX, AimSetY);
}

// ---------------------------------------------------------------- the loop's hooks

void K_GamepadUpdate(int64_t NowUs)
{
    if (!Started)
        return;
    int64_t step = NowUs - LastUs;
    step = step < 0 ? 0 : step > (int64_t)MAX_STEP_US ? (int64_t)MAX_STEP_US : step;
    LastUs = NowUs;
    for (KPad& p : Pads) {
        if (p.Controller == nullptr)
            continue;
        bool now[PAD_INPUTS];
        ReadInputs(p, now);
        for (int32_t i = 0; i < PAD_INPUTS; i++) {
            if (p.Blocked[i] && !now[i])
                p.Blocked[i] = false;
            SetInput(p, i, now[i] && !p.Blocked[i]);
        }
        Aim(p, step);
    }
}

static void Open(int32_t DeviceIndex)
{
    if (!SDL_IsGameController(DeviceIndex))
        return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(DeviceIndex);
    for (KPad& p : Pads)
        if (p.Controller != nullptr && p.Id == id)
            return;
    for (KPad& p : Pads)
        if (p.Controller == nullptr) {
            p = KPad{};
            p.Controller = SDL_GameControllerOpen(DeviceIndex);
            p.Id = id;
            if (p.Controller == nullptr)
                K_Warn("cannot open the gamepad '%s': %s", SDL_GameControllerNameForIndex(DeviceIndex), SDL_GetError());
            return;
        }
}

// A pad unplugged lets go of everything it held.
static void Close(SDL_JoystickID Id)
{
    for (KPad& p : Pads)
        if (p.Controller != nullptr && p.Id == Id) {
            for (int32_t i = 0; i < PAD_INPUTS; i++)
                SetInput(p, i, false);
            SDL_GameControllerClose(p.Controller);
            p = KPad{};
        }
}

static bool InitSubsystem(void)
{
    if (Started)
        return true;
    // A scripted run has no window with the keyboard to give it the pad.
    if (Scripted)
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        K_Warn("no gamepads: %s", SDL_GetError());
        return false;
    }
    Started = true;
    LastUs = K_NowUs();
    return true;
}

// Real runs hear every pad from the start (SDL announces those plugged in
// already); a scripted run only its script's, and a replay none.
void K_GamepadStart(bool IsScripted, bool IsReplay)
{
    Scripted = IsScripted;
    if (!IsScripted && !IsReplay)
        InitSubsystem();
}

void K_GamepadEvent(const SDL_Event& Event)
{
    if (!Started || Scripted)
        return;
    if (Event.type == SDL_CONTROLLERDEVICEADDED)
        Open(Event.cdevice.which);
    else if (Event.type == SDL_CONTROLLERDEVICEREMOVED)
        Close(Event.cdevice.which);
}

void K_GamepadForget(void)
{
    memset(KeyCount, 0, sizeof KeyCount);
    ClickCount = 0;
    for (KPad& p : Pads)
        for (int32_t i = 0; i < PAD_INPUTS; i++) {
            p.Blocked[i] = p.Blocked[i] || p.Held[i];
            p.Held[i] = false;
        }
}

void K_GamepadReset(void)
{
    for (KPad& p : Pads)
        if (p.Controller != nullptr)
            SDL_GameControllerClose(p.Controller);
    memset(Pads, 0, sizeof Pads);
    memset(KeyCount, 0, sizeof KeyCount);
    ClickCount = 0;
    ClickKey = 0;
    if (VirtualIndex >= 0)
        SDL_JoystickDetachVirtual(VirtualIndex);
    VirtualIndex = VirtualId = -1;
    if (Started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Started = Scripted = false;
    AimSetX = AimSetY = INT32_MIN;
}

// ---------------------------------------------------------------- the script's virtual pad

bool K_PadAttach(void)
{
    if (VirtualIndex >= 0 || !InitSubsystem())
        return false;
    VirtualIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                             SDL_CONTROLLER_BUTTON_MAX, 0);
    if (VirtualIndex < 0) {
        K_Warn("cannot attach a virtual gamepad: %s", SDL_GetError());
        return false;
    }
    VirtualId = SDL_JoystickGetDeviceInstanceID(VirtualIndex);
    Open(VirtualIndex);
    // A plugged-in pad's triggers rest at the bottom of their travel.
    K_PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    K_PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    K_GamepadUpdate(K_NowUs());
    return true;
}

void K_PadDetach(void)
{
    if (VirtualIndex < 0)
        return;
    Close(VirtualId);
    SDL_JoystickDetachVirtual(VirtualIndex);
    VirtualIndex = VirtualId = -1;
}

static SDL_Joystick* VirtualJoystick(void)
{
    return VirtualIndex >= 0 ? SDL_JoystickFromInstanceID(VirtualId) : nullptr;
}

void K_PadButton(int32_t Button, bool Down)
{
    SDL_Joystick* j = VirtualJoystick();
    if (j == nullptr)
        return;
    SDL_JoystickSetVirtualButton(j, Button, Down ? SDL_PRESSED : SDL_RELEASED);
    SDL_GameControllerUpdate();
    K_GamepadUpdate(K_NowUs());
}

void K_PadAxis(int32_t Axis, int32_t Value)
{
    SDL_Joystick* j = VirtualJoystick();
    if (j == nullptr)
        return;
    // The controller reads a trigger's raw axis over its whole range as 0 to
    // 32767, so 0 (let go) is the raw axis's bottom.
    const bool trigger = Axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || Axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    SDL_JoystickSetVirtualAxis(j, Axis, (Sint16)(trigger ? 2 * Value - 32767 : Value));
    SDL_GameControllerUpdate();
    K_GamepadUpdate(K_NowUs());
}
