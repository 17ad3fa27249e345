// What the player asks of the game, by action rather than by key: one
// record the rules read, filled from the engine's keys, mouse buttons, wheel
// and pads through one table of bindings. The rules never ask the engine
// for a key; the drawing never changes what is asked.
#pragma once
#include <stdint.h>

enum TAction {
    ActionWalkLeft,
    ActionWalkRight,
    ActionJump,
    ActionFire,         // a grenade in hand is thrown
    ActionReload,
    ActionNextWeapon,
    ActionPrevWeapon,
    ActionCallLift,     // standing at a lift's door
    ActionMedkit,
    ActionPause,        // holds play, and lets it go on
    ActionQuit,
    ActionConfirm,      // goes on: skips the intro, keeps the name typed, plays again, leaves the options
    ActionOptions,      // on the difficulty choice
    ActionDifficulty1,  // the difficulty choice's four rows, in order
    ActionDifficulty2,
    ActionDifficulty3,
    ActionDifficulty4,
    ActionEditor,       // on the difficulty choice: the level editor
    ActionCount
};

// A set of actions, one bit each.
typedef uint32_t TActionSet;
static_assert(ActionCount <= 32, "a set holds every action");
constexpr TActionSet ActionBit(int32_t Action)
{
    return (TActionSet)1 << Action;
}

// What makes an action happen.
enum TBindingKind : uint8_t {
    BindNone = 0,
    BindKey,        // an engine key (keys.h): a keyboard key or a pad's part
    BindButton,     // a mouse button (MouseLeft, MouseRight, MouseMiddle)
    BindWheel,      // the mouse wheel: Code +1 up, -1 down (presses only)
    BindLongHold,   // a key held HoldTicks ticks: one press (held does not count)
    BindShortTap,   // a key let go before HoldTicks ticks: one press
};

struct TBinding {
    uint8_t Kind;   // TBindingKind
    int16_t Code;
};

enum {
    BindingsPerAction = 4,
    HoldTicks = 100,    // a second: Back held this long on a pad quits
};

// Each action's bindings. Every binding of an action counts: the action is
// held while any is held, pressed when any is pressed.
struct TBindings {
    TBinding Of[ActionCount][BindingsPerAction];
};
// The bindings in force, and the game's own.
extern TBindings Bindings;
extern const TBindings DefaultBindings;

// Room for the text the player typed into a screen's field.
enum { InputTextCapacity = 256 };

struct TPlayerInput {
    // Down now (a press that came and went since the last look counts once).
    bool Held[ActionCount];
    // Pressed since the last look: only for the actions the last read
    // listened for; a screen's button may press its action too.
    bool Pressed[ActionCount];
    // The pointer on the screen (pixels), as read at the last tick.
    int32_t PointerX, PointerY;
    // Where the play rules aim: the pointer as the tick before saw it, one
    // tick behind, as the rules have always aimed.
    int32_t AimX, AimY;
    // The window lost the keyboard since the last tick.
    bool FocusLost;
    // The mouse's left and right buttons as the last frame saw them.
    bool FrameLeft, FrameRight;
    // The text of the field a screen asks with (the run's name), in code page 1251.
    char Text[InputTextCapacity];
};

extern TPlayerInput Input;

// The names the screens give keys, buttons and bindings, in the language in
// use (code page 1251; each stays valid until the next call with the same key).
bool IsPadKey(int32_t Key);
const char* KeyName(int32_t Key);
const char* BindingName(const TBinding& Binding);
// The key that does Action, to name it on screen: its first binding on the
// keyboard or the mouse (a pad's when it has none).
const char* ActionKeyName(int32_t Action);

// Once the engine's window exists: where the pointer is read from.
void InputStart(void);
// At the start of each tick: what is held, the pointer, the lost focus, and
// the presses of the actions in Listened (read from the engine's latches in
// one fixed order; the others' presses are left for whoever listens).
void ReadTickInput(TActionSet Listened);
// At the start of each frame: what is held, the buttons, and the presses of
// the actions in Listened (the keys the screens have always read per frame).
void ReadFrameInput(TActionSet Listened);
// As at program start: nothing held or pressed, the pointer at 0, 0, the
// bindings the game's own.
void ResetInput(void);
