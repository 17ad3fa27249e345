#include "actions.h"

#include <string.h>

#include "kesta_bind.h"
#include "keys.h"
#include "platform.h"

TPlayerInput Input;


static HWND Window = 0;
// Ticks each long-hold or short-tap binding's key has been down.
static int32_t HoldCount[ActionCount][BindingsPerAction];
// Presses made by holds and taps that no read has taken yet: a tick's are
// left for the next frame's read, which forgets what it does not take.
static bool Made[ActionCount];
// The mouse buttons at the last look of each kind of read, for actions
// pressed by a button.
static bool TickButtonWas[MouseButtons], FrameButtonWas[MouseButtons];

static bool BindingHeld(const TBinding& B)
{
    switch (B.Kind) {
    case BindKey: return Key_Down(B.Code);
    case BindButton: return Mouse_Down(B.Code);
    default: return false;
    }
}

static void ReadHeld(void)
{
    for (int32_t a = 0; a < ActionCount; a++) {
        bool held = false;
        for (const TBinding& b : Bindings.Of[a])
            if (BindingHeld(b))
                held = true;
        Input.Held[a] = held;
    }
}

// Every latch an action is bound to is taken, in the table's order, so that
// a second binding's press never waits to be acted on later.
static bool BindingPressed(const TBinding& B, const bool* ButtonWas)
{
    switch (B.Kind) {
    case BindKey: return Key_Press(B.Code);
    case BindButton: return B.Code >= 0 && B.Code < MouseButtons && Mouse_Down(B.Code) && !ButtonWas[B.Code];
    case BindWheel: return B.Code > 0 ? Mouse_WheelUp() : Mouse_WheelDown();
    default: return false;
    }
}

static void ReadPresses(TActionSet Listened, bool* ButtonWas)
{
    for (int32_t a = 0; a < ActionCount; a++) {
        if ((Listened & ActionBit(a)) == 0)
            continue;
        bool pressed = Made[a];
        Made[a] = false;
        for (const TBinding& b : Bindings.Of[a])
            if (BindingPressed(b, ButtonWas))
                pressed = true;
        Input.Pressed[a] = pressed;
    }
    for (int32_t b = 0; b < MouseButtons; b++)
        ButtonWas[b] = Mouse_Down(b);
}

// Holds are counted in ticks, so they last as long live and in a replay: the
// count is 1 at the tick that first sees the key down, and a hold is long a
// full HoldTicks later. A hold that the lost focus cut short is neither a
// hold nor a tap.
static void CountHolds(void)
{
    for (int32_t a = 0; a < ActionCount; a++)
        for (int32_t i = 0; i < BindingsPerAction; i++) {
            const TBinding& b = Bindings.Of[a][i];
            if (b.Kind != BindLongHold && b.Kind != BindShortTap)
                continue;
            int32_t& n = HoldCount[a][i];
            if (Input.FocusLost) {
                n = 0;
            } else if (Key_Down(b.Code)) {
                n++;
                if (b.Kind == BindLongHold && n == HoldTicks + 1)
                    Made[a] = true;
            } else {
                if (b.Kind == BindShortTap && n > 0 && n <= HoldTicks)
                    Made[a] = true;
                n = 0;
            }
        }
}

void InputStart(void)
{
    // The engine's parameter block starts with the window handle.
    const void* params = P_GetParams(0);
    if (params != nullptr)
        memcpy(&Window, params, sizeof Window);
}

void ReadTickInput(TActionSet Listened)
{
    ReadHeld();
    Input.AimX = Input.PointerX;
    Input.AimY = Input.PointerY;
    Plat_PointerOnWindow(Window, &Input.PointerX, &Input.PointerY);
    Input.FocusLost = KE_FocusLost();
    CountHolds();
    ReadPresses(Listened, TickButtonWas);
}

void ReadFrameInput(TActionSet Listened)
{
    ReadHeld();
    Input.FrameLeft = Mouse_Down(MouseLeft);
    Input.FrameRight = Mouse_Down(MouseRight);
    ReadPresses(Listened, FrameButtonWas);
    memset(Made, 0, sizeof Made);
}

bool ReadAnyPress(TBinding* Pressed)
{
    ReadHeld();
    Input.FrameLeft = Mouse_Down(MouseLeft);
    Input.FrameRight = Mouse_Down(MouseRight);
    memset(Input.Pressed, 0, sizeof Input.Pressed);
    memset(Made, 0, sizeof Made);
    TBinding first = {};
    // Every latch is taken, so that nothing pressed now acts later.
    for (int32_t k = 1; k < 256; k++)
        if (Key_Press(k) && first.Kind == BindNone)
            first = {BindKey, (int16_t)k};
    for (int32_t b = 0; b < MouseButtons; b++) {
        const bool down = Mouse_Down(b);
        if (down && !FrameButtonWas[b] && first.Kind == BindNone)
            first = {BindButton, (int16_t)b};
        FrameButtonWas[b] = down;
    }
    const bool up = Mouse_WheelUp(), down = Mouse_WheelDown();
    if (first.Kind == BindNone && (up || down))
        first = {BindWheel, (int16_t)(up ? +1 : -1)};
    *Pressed = first;
    return first.Kind != BindNone;
}

void ResetInput(void)
{
    Input = TPlayerInput{};
    Bindings = DefaultBindings;
    Window = 0;
    memset(HoldCount, 0, sizeof HoldCount);
    memset(Made, 0, sizeof Made);
    memset(TickButtonWas, 0, sizeof TickButtonWas);
    memset(FrameButtonWas, 0, sizeof FrameButtonWas);
}
