// Gamepads, through SDL's game-controller API. A pad plays the program with
// the input it already reads: its buttons, triggers and left stick press
// keys, mouse buttons and the wheel (the table below), and its right stick
// moves the cursor as the mouse does. Everything it does goes through the
// input state the engine records, so a game played with a pad is recorded
// and replayed exactly, with no new kind of op. Pads may come and go at any
// time; in scripted mode only the script's virtual pad counts.
#include <math.h>
#include <string.h>

#include "core.h"

enum {
    MAX_PADS = 4,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    QUIT_HOLD_US = 1000000,   // Back held this long quits: a press alone never does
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
    PAD_INPUTS,
};
static_assert((int)PAD_DPAD_RIGHT == (int)SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "the buttons in SDL's order");

enum KPadTarget { TO_KEY, TO_BUTTON, TO_WHEEL };

struct KPadBinding {
    KPadInput Input;
    KPadTarget Target;
    int32_t Code;   // a virtual key; a mouse button (0 right, 1 left); the wheel's direction
};

// What each part of the pad does, a row each; one part may do several
// things (Start skips the intro and pauses; a face button also chooses a
// difficulty, as the digit keys do on that screen). Back, held, quits, and
// tapped opens the options (below).
static const KPadBinding Bindings[] = {
    {PAD_STICK_LEFT, TO_KEY, 'A'},       {PAD_DPAD_LEFT, TO_KEY, 'A'},       // walk left
    {PAD_STICK_RIGHT, TO_KEY, 'D'},      {PAD_DPAD_RIGHT, TO_KEY, 'D'},      // walk right
    {PAD_A, TO_KEY, 'W'},                {PAD_LEFT_TRIGGER, TO_KEY, 'W'},    // jump
    {PAD_RIGHT_TRIGGER, TO_BUTTON, 1},                                       // fire, throw
    {PAD_X, TO_KEY, 'R'},                                                    // reload
    {PAD_RIGHTSHOULDER, TO_WHEEL, +1},   {PAD_LEFTSHOULDER, TO_WHEEL, -1},   // next, previous weapon
    {PAD_Y, TO_BUTTON, 0},               {PAD_DPAD_UP, TO_BUTTON, 0},        // call a lift
    {PAD_B, TO_KEY, 'M'},                {PAD_DPAD_DOWN, TO_KEY, 'M'},       // use a medkit
    {PAD_START, TO_KEY, VK_RETURN},      {PAD_START, TO_KEY, 'P'},           // skip the intro; pause
    {PAD_A, TO_KEY, '1'}, {PAD_B, TO_KEY, '2'}, {PAD_X, TO_KEY, '3'}, {PAD_Y, TO_KEY, '4'},  // the difficulty
};

struct KPad {
    SDL_GameController* Controller;
    SDL_JoystickID Id;
    bool Held[PAD_INPUTS];      // what this pad presses now
    bool Blocked[PAD_INPUTS];   // held when the window lost the keyboard: ignored until let go
    int64_t BackSinceUs;        // when Back went down, -1 when it is up
    bool BackUsed;              // this hold of Back has quit already
};

static KPad Pads[MAX_PADS];
static int32_t KeyCount[256], ButtonCount[3];   // how many pressed parts hold each
static bool Started = false, Scripted = false;
static int64_t LastUs = 0;
static float AimX = 0, AimY = 0;                 // the cursor the stick moved it to, with its fractions
static int32_t AimSetX = INT32_MIN, AimSetY = INT32_MIN;
static int32_t VirtualIndex = -1;                // the script's pad, as SDL numbers devices
static SDL_JoystickID VirtualId = -1;

// ---------------------------------------------------------------- what the pad presses

static void Press(const KPadBinding& B, bool Down)
{
    switch (B.Target) {
    case TO_KEY: {
        int32_t& n = KeyCount[B.Code];
        if (Down ? n++ == 0 : n > 0 && --n == 0)
            K_KeyEvent(B.Code, Down, false);
        break;
    }
    case TO_BUTTON: {
        int32_t& n = ButtonCount[B.Code];
        if (Down ? n++ == 0 : n > 0 && --n == 0)
            K_ButtonEvent(B.Code, Down);
        break;
    }
    case TO_WHEEL:
        if (Down)
            K_WheelEvent(B.Code);
        break;
    }
}

static void SetInput(KPad& P, int32_t Input, bool Down)
{
    if (P.Held[Input] == Down)
        return;
    P.Held[Input] = Down;
    for (const KPadBinding& b : Bindings)
        if (b.Input == Input)
            Press(b, Down);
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
    const float x = Axis(c, SDL_CONTROLLER_AXIS_LEFTX);
    Now[PAD_STICK_LEFT] = Beyond(-x, P.Held[PAD_STICK_LEFT]);
    Now[PAD_STICK_RIGHT] = Beyond(x, P.Held[PAD_STICK_RIGHT]);
}

// Back held long enough is Escape, once a hold; Back tapped (let go before
// that) is O, the options on the difficulty choice, as Select or Back opens
// the options in most games played with a pad.
static void WatchBack(KPad& P, bool Down, int64_t NowUs)
{
    if (!Down) {
        if (P.BackSinceUs >= 0 && !P.BackUsed) {
            K_KeyEvent('O', true, false);
            K_KeyEvent('O', false, false);
        }
        P.BackSinceUs = -1;
        P.BackUsed = false;
        return;
    }
    if (P.BackSinceUs < 0)
        P.BackSinceUs = NowUs;
    if (!P.BackUsed && NowUs - P.BackSinceUs >= QUIT_HOLD_US) {
        P.BackUsed = true;
        K_KeyEvent(VK_ESCAPE, true, false);
        K_KeyEvent(VK_ESCAPE, false, false);
    }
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
        WatchBack(p, now[PAD_BACK] && !p.Blocked[PAD_BACK], NowUs);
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
            p.BackSinceUs = -1;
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
    memset(ButtonCount, 0, sizeof ButtonCount);
    for (KPad& p : Pads) {
        for (int32_t i = 0; i < PAD_INPUTS; i++) {
            p.Blocked[i] = p.Blocked[i] || p.Held[i];
            p.Held[i] = false;
        }
        // A hold of Back cut short by the loss is neither a quit nor a tap.
        p.BackSinceUs = -1;
        p.BackUsed = false;
    }
}

void K_GamepadReset(void)
{
    for (KPad& p : Pads)
        if (p.Controller != nullptr)
            SDL_GameControllerClose(p.Controller);
    memset(Pads, 0, sizeof Pads);
    memset(KeyCount, 0, sizeof KeyCount);
    memset(ButtonCount, 0, sizeof ButtonCount);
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
