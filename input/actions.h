// What the player asks of the game, by action rather than by key: one
// record the rules read, filled from the engine's keys, mouse buttons, wheel
// and pads through one table of bindings. The rules never ask the engine
// for a key; the drawing never changes what is asked.
#pragma once
#include <stddef.h>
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
    ActionControls,     // the controls page, from every screen
    ActionGoOn,         // the intro's other ways on: Space, a click, a pad's A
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
// The table the game had before players could bind keys (no F1, no intro's
// other keys, no level editor): recordings that keep no bindings of their own
// were played with it.
extern const TBindings FirstBindings;

enum { MouseButtons = 3 };

// Where a binding is made: the keyboard and the mouse, or a pad. A binding
// changed by the player takes the place of the action's others there.
enum TBindingPlace { PlaceKeyboard = 0, PlacePad = 1, PlaceCount };
int32_t BindingPlace(const TBinding& Binding);
bool SameBinding(const TBinding& A, const TBinding& B);
// Two actions' rows of bindings alike, binding by binding (never by their
// bytes: a binding's padding is not its own).
bool SameBindingRow(const TBinding* A, const TBinding* B);

// The actions a player may bind: those of play. The screens' own keys
// (Enter, the difficulties' digits, O, F1, Escape) stay as they are.
bool BindableAction(int32_t Action);
// What no action of play may take: Escape, F1, the engine's F3 and a pad's
// Back always do their own work.
bool ReservedBinding(const TBinding& Binding);
// Binds Action to New in New's place: its other bindings there go; an action
// that had New gets Action's first old one there instead (a swap, never the
// same key twice). False, with nothing changed, for an action or a binding
// that may not be bound.
bool BindAction(TBindings& Table, int32_t Action, const TBinding& New);
// Every action's bindings the game's own again.
void ResetBindings(TBindings& Table);

// An action's name in files ("walk_left"), and its own for the player
// (English; the catalogs translate).
const char* ActionName(int32_t Action);
const char* ActionTitle(int32_t Action);
int32_t ActionOfName(const char* Name);
// An action's bindings as a files' text: "key:26 pad:a mouse:left
// wheel:up hold:pad:back", keys by their place on the keyboard (the USB
// scancode), so a layout switch moves none. Answers the text's length (0
// for none, or no room).
size_t FormatBindings(const TBinding* Row, char* Out, size_t Size);
// The text back to a row of BindingsPerAction: false for a text this game
// did not write (the row untouched).
bool ParseBindings(const char* Text, TBinding* Row);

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
// Every binding of Action in Place, named and joined with ", " ("" for none).
void PlaceBindingNames(int32_t Action, int32_t Place, char* Out, size_t Size);

// Once the engine's window exists: where the pointer is read from.
void InputStart(void);
// At the start of each tick: what is held, the pointer, the lost focus, and
// the presses of the actions in Listened (read from the engine's latches in
// one fixed order; the others' presses are left for whoever listens).
void ReadTickInput(TActionSet Listened);
// At the start of each frame: what is held, the buttons, and the presses of
// the actions in Listened (the keys the screens have always read per frame).
void ReadFrameInput(TActionSet Listened);
// In place of ReadFrameInput while the player chooses a binding: the first
// key, mouse button, wheel turn or pad part pressed since the last frame, as
// a binding (false: none). Every press is taken, so none acts afterwards.
bool ReadAnyPress(TBinding* Pressed);
// As at program start: nothing held or pressed, the pointer at 0, 0, the
// bindings the game's own.
void ResetInput(void);
