// The bindings: the game's own table, the one the first recordings were
// played with, what a player may change and how, and the bindings as the
// settings and the recordings keep them.
#include <stdio.h>
#include <string.h>

#include "actions.h"
#include "kesta_bind.h"
#include "keys.h"
#include "lang.h"

// Built constexpr so the binding tables below are filled at compile time; the code is narrowed to
// int16_t, the type of TBinding::Code.
static constexpr TBinding Key(int32_t Code)
{
    return {BindKey, (int16_t)Code};
}

static constexpr TBinding Button(int32_t Code)
{
    return {BindButton, (int16_t)Code};
}

// The keyboard and mouse first, then the pad (its buttons named as on an
// Xbox pad): the table README's controls list.
constexpr TBindings GameBindings = {{
    /* WalkLeft */ {Key(KeyA), Key(KeyPadStickLeft), Key(KeyPadLeft)},
    /* WalkRight */ {Key(KeyD), Key(KeyPadStickRight), Key(KeyPadRight)},
    /* Jump */ {Key(KeyW), Key(KeyPadA), Key(KeyPadLeftTrigger)},
    /* Fire */ {Button(MouseLeft), Key(KeyPadRightTrigger)},
    /* Reload */ {Key(KeyR), Key(KeyPadX)},
    /* NextWeapon */ {{BindWheel, +1}, Key(KeyPadRightShoulder)},
    /* PrevWeapon */ {{BindWheel, -1}, Key(KeyPadLeftShoulder)},
    /* CallLift */ {Button(MouseRight), Key(KeyPadY), Key(KeyPadUp)},
    /* Medkit */ {Key(KeyM), Key(KeyPadB), Key(KeyPadDown)},
    /* Pause */ {Key(KeyP), Key(KeyPause), Key(KeyPadStart)},
    // Back on a pad quits only when held: a tap opens the options.
    /* Quit */ {Key(KeyEscape), {BindLongHold, KeyPadBack}},
    /* Confirm */ {Key(KeyEnter), Key(KeyPadStart)},
    /* Options */ {Key(KeyO), {BindShortTap, KeyPadBack}},
    /* Difficulty1 */ {Key(KeyDigit0 + 1), Key(KeyPadA)},
    /* Difficulty2 */ {Key(KeyDigit0 + 2), Key(KeyPadB)},
    /* Difficulty3 */ {Key(KeyDigit0 + 3), Key(KeyPadX)},
    /* Difficulty4 */ {Key(KeyDigit0 + 4), Key(KeyPadY)},
    /* Controls */ {Key(KeyF1)},
    /* GoOn */ {Key(KeySpace), Button(MouseLeft), Key(KeyPadA)},
    // Start is the pad's menu button.
    /* Editor */ {Key(KeyE), Key(KeyPadStart)},
}};

// Takes the table by value, so the caller's copy is untouched; it clears every binding of the
// actions First through Last inclusive and answers the changed copy.
static constexpr TBindings Without(TBindings Table, int32_t First, int32_t Last)
{
    for (int32_t a = First; a <= Last; a++)
        for (TBinding& b : Table.Of[a])
            b = TBinding{};
    return Table;
}

const TBindings DefaultBindings = GameBindings;
// Controls, GoOn and Editor are the last three actions in the enum, so clearing that inclusive
// range leaves every earlier row as in the game's table.
const TBindings FirstBindings = Without(GameBindings, ActionControls, ActionEditor);
// The only table changed at run time; the two above stay fixed references for reset and for older
// recordings.
TBindings Bindings = GameBindings;

// Indexed by action, so the rows must follow the enum's order; Name is the word kept in files and
// looked up by ActionOfName.
static const struct {
    const char* Name;
    const char* Title;
} Actions[ActionCount] = {
    {"walk_left", N_("Walk left")},
    {"walk_right", N_("Walk right")},
    {"jump", N_("Jump")},
    {"fire", N_("Fire, throw a grenade")},
    {"reload", N_("Reload")},
    {"next_weapon", N_("Next weapon")},
    {"prev_weapon", N_("Previous weapon")},
    {"call_lift", N_("Call the lift")},
    {"medkit", N_("Use a medkit")},
    {"pause", N_("Hold play")},
    {"quit", N_("Quit, or back")},
    {"confirm", N_("Go on")},
    {"options", N_("Options")},
    {"difficulty_1", N_("Difficulty 1")},
    {"difficulty_2", N_("Difficulty 2")},
    {"difficulty_3", N_("Difficulty 3")},
    {"difficulty_4", N_("Difficulty 4")},
    {"controls", N_("Controls")},
    {"go_on", N_("Skip the intro")},
    {"editor", N_("Level editor")},
};

const char* ActionName(int32_t Action)
{
    // An action out of range gets an empty string, never a null pointer, so callers may print the
    // answer as it is.
    return Action >= 0 && Action < ActionCount ? Actions[Action].Name : "";
}

const char* ActionTitle(int32_t Action)
{
    return Action >= 0 && Action < ActionCount ? Actions[Action].Title : "";
}

int32_t ActionOfName(const char* Name)
{
    // A linear, case-sensitive exact match over every action's name; -1 for a name no action has.
    for (int32_t a = 0; a < ActionCount; a++)
        if (strcmp(Actions[a].Name, Name) == 0)
            return a;
    return -1;
}

bool SameBinding(const TBinding& A, const TBinding& B)
{
    // Two empty bindings are alike whatever their codes hold; any other pair needs both kind and
    // code equal.
    return A.Kind == B.Kind && (A.Kind == BindNone || A.Code == B.Code);
}

bool SameBindingRow(const TBinding* A, const TBinding* B)
{
    for (int32_t i = 0; i < BindingsPerAction; i++)
        if (!SameBinding(A[i], B[i]))
            return false;
    return true;
}

int32_t BindingPlace(const TBinding& B)
{
    // Only the key kinds can sit on a pad. A button or a wheel is always counted with the
    // keyboard, so {BindWheel, +1} is PlaceKeyboard while {BindLongHold, KeyPadBack} is PlacePad.
    const bool key = B.Kind == BindKey || B.Kind == BindLongHold || B.Kind == BindShortTap;
    return key && IsPadKey(B.Code) ? PlacePad : PlaceKeyboard;
}

bool BindableAction(int32_t Action)
{
    // Relies on the enum's order: WalkLeft through Pause are the ten play actions, and an action
    // added between them becomes bindable.
    return Action >= ActionWalkLeft && Action <= ActionPause;
}

bool ReservedBinding(const TBinding& B)
{
    // Empty bindings, holds and taps all count as reserved, so a player can only bind plain keys,
    // mouse buttons and wheel turns.
    if (B.Kind == BindNone || B.Kind == BindLongHold || B.Kind == BindShortTap)
        return true;
    return B.Kind == BindKey && (B.Code == KeyEscape || B.Code == KeyF1 || B.Code == KeyF3 || B.Code == KeyPadBack);
}

// The row without its bindings in Place, the others kept in their order;
// answers the first one taken (none when there was none).
static TBinding TakePlace(TBinding* Row, int32_t Place)
{
    // Compacts the row in place. For example, {A, StickLeft, PadLeft, none} with PlacePad becomes
    // {A, none, none, none}, and the answer is StickLeft.
    TBinding first = {};
    int32_t kept = 0;
    for (int32_t i = 0; i < BindingsPerAction; i++) {
        const TBinding b = Row[i];
        if (b.Kind != BindNone && BindingPlace(b) == Place) {
            if (first.Kind == BindNone)
                first = b;
            continue;
        }
        if (b.Kind != BindNone)
            Row[kept++] = b;
    }
    for (int32_t i = kept; i < BindingsPerAction; i++)
        Row[i] = TBinding{};
    return first;
}

// The keyboard's bindings come before the pad's, as in the game's table; a
// row that is full loses its last.
static void Put(TBinding* Row, const TBinding& New)
{
    // A binding the row already has is not added a second time.
    for (int32_t i = 0; i < BindingsPerAction; i++)
        if (SameBinding(Row[i], New))
            return;
    // One slot more than a row, so the new binding always fits; the last entry falls off when only
    // four are copied back.
    TBinding row[BindingsPerAction + 1] = {};
    int32_t n = 0;
    // The new binding goes after those of a lower place and before the rest. Adding a pad key to
    // {W, PadA, PadLT, PadX} gives {W, New, PadA, PadLT}, and PadX is dropped.
    for (int32_t i = 0; i < BindingsPerAction; i++)
        if (Row[i].Kind != BindNone && BindingPlace(Row[i]) < BindingPlace(New))
            row[n++] = Row[i];
    row[n++] = New;
    for (int32_t i = 0; i < BindingsPerAction; i++)
        if (Row[i].Kind != BindNone && BindingPlace(Row[i]) >= BindingPlace(New))
            row[n++] = Row[i];
    memcpy(Row, row, sizeof(TBinding) * BindingsPerAction);
}

bool BindAction(TBindings& Table, int32_t Action, const TBinding& New)
{
    if (!BindableAction(Action) || ReservedBinding(New))
        return false;
    // Mouse codes are checked here because Put and the text writer index tables with them.
    if (New.Kind == BindButton && (New.Code < 0 || New.Code >= MouseButtons))
        return false;
    const int32_t place = BindingPlace(New);
    // Every one of the action's bindings in New's place is removed; only the first is kept to hand
    // on.
    const TBinding old = TakePlace(Table.Of[Action], place);
    // Actions that cannot be bound keep their bindings even when they share New, so binding Jump
    // to Enter leaves Confirm on Enter. For example, binding Jump to A on the default table takes
    // W from Jump; WalkLeft loses A and gets W.
    for (int32_t a = 0; a < ActionCount; a++) {
        if (a == Action || !BindableAction(a))
            continue;
        bool had = false;
        for (TBinding& b : Table.Of[a])
            if (SameBinding(b, New)) {
                b = TBinding{};
                had = true;
            }
        // When the action had nothing in that place, an action that had New simply loses it.
        if (had && old.Kind != BindNone)
            Put(Table.Of[a], old);
    }
    Put(Table.Of[Action], New);
    return true;
}

void ResetBindings(TBindings& Table)
{
    Table = DefaultBindings;
}

// ---------------------------------------------------------------- as text

// A pad's parts by name, in the engine's order from KeyPadA.
static const char* const PadParts[KeyPadLast - KeyPadFirst + 1] = {
    "a",  "b",    "x",    "y",     "rb",    "lb",   "lt", "rt",       "up",         "down",
    "left", "right", "start", "back", "ls", "rs", "stick_up", "stick_down", "stick_right", "stick_left",
};
// Indexed by a button's Code, so the names follow the order of the button codes.
static const char* const MouseButtonNames[MouseButtons] = {"right", "left", "middle"};

static size_t Append(char* Out, size_t Size, size_t At, const char* Text)
{
    const size_t n = strlen(Text);
    // The value (size_t)-1 marks a failure that carries through later calls. Room includes the
    // terminator: with Size 8 and At 5, appending "abc" needs 9 bytes and fails.
    if (At == (size_t)-1 || At + n + 1 > Size)
        return (size_t)-1;
    memcpy(Out + At, Text, n + 1);
    return At + n;
}

// One binding's word; false for one that cannot be written (a key with no
// place on a keyboard).
static bool Word(const TBinding& B, char* Out, size_t Size)
{
    // Only holds and taps get a prefix. A plain key gets none, which keeps "pad:a" distinct from
    // "hold:pad:a".
    const char* prefix = B.Kind == BindLongHold ? "hold:" : B.Kind == BindShortTap ? "tap:" : "";
    switch (B.Kind) {
    case BindKey:
    case BindLongHold:
    case BindShortTap:
        if (IsPadKey(B.Code)) {
            snprintf(Out, Size, "%spad:%s", prefix, PadParts[B.Code - KeyPadFirst]);
            return true;
        }
        // A hold or tap on a keyboard key, or a key with no scancode, has no word and is left out
        // of the text.
        if (B.Kind != BindKey || KE_KeyScancode(B.Code) == 0)
            return false;
        snprintf(Out, Size, "key:%d", (int)KE_KeyScancode(B.Code));
        return true;
    case BindButton:
        if (B.Code < 0 || B.Code >= MouseButtons)
            return false;
        snprintf(Out, Size, "mouse:%s", MouseButtonNames[B.Code]);
        return true;
    // Any positive code is written as up and anything else as down, matching how the reader takes
    // the wheel's sign.
    case BindWheel: snprintf(Out, Size, "wheel:%s", B.Code > 0 ? "up" : "down"); return true;
    default: return false;
    }
}

// Empty and unwritable bindings are skipped without a gap. Once an append fails, later ones fail
// too, and the whole text is cleared. For example, {PadA, wheel +1} gives "pad:a wheel:up" with
// length 14.
size_t FormatBindings(const TBinding* Row, char* Out, size_t Size)
{
    if (Size == 0)
        return 0;
    Out[0] = 0;
    size_t at = 0;
    for (int32_t i = 0; i < BindingsPerAction; i++) {
        char word[32];
        if (!Word(Row[i], word, sizeof word))
            continue;
        if (at > 0)
            at = Append(Out, Size, at, " ");
        at = Append(Out, Size, at, word);
    }
    if (at == (size_t)-1) {
        Out[0] = 0;
        return 0;
    }
    return at;
}

// The word is not terminated at Length, so the name's length is compared before its bytes.
static bool Named(const char* Word, size_t Length, const char* const* Names, int32_t Count, int32_t* Index)
{
    for (int32_t i = 0; i < Count; i++)
        if (strlen(Names[i]) == Length && memcmp(Names[i], Word, Length) == 0) {
            *Index = i;
            return true;
        }
    return false;
}

// Word and Length move past the prefix only when it matches; otherwise both are left as they were.
static bool Starts(const char*& Word, size_t& Length, const char* Prefix)
{
    const size_t n = strlen(Prefix);
    if (Length < n || memcmp(Word, Prefix, n) != 0)
        return false;
    Word += n;
    Length -= n;
    return true;
}

static bool ParseWord(const char* Word, size_t Length, TBinding* Out)
{
    uint8_t kind = BindKey;
    if (Starts(Word, Length, "hold:"))
        kind = BindLongHold;
    else if (Starts(Word, Length, "tap:"))
        kind = BindShortTap;
    int32_t index = 0;
    // The hold and tap prefixes are accepted only before "pad:", as Word writes them.
    if (Starts(Word, Length, "pad:") && Named(Word, Length, PadParts, KeyPadLast - KeyPadFirst + 1, &index)) {
        *Out = {kind, (int16_t)(KeyPadFirst + index)};
        return true;
    }
    if (kind != BindKey)
        return false;
    if (Starts(Word, Length, "mouse:") && Named(Word, Length, MouseButtonNames, MouseButtons, &index)) {
        *Out = {BindButton, (int16_t)index};
        return true;
    }
    static const char* const Wheel[] = {"down", "up"};
    if (Starts(Word, Length, "wheel:") && Named(Word, Length, Wheel, 2, &index)) {
        *Out = {BindWheel, (int16_t)(index == 1 ? +1 : -1)};
        return true;
    }
    // At most three digits and no sign, so codes run from 0 to 999.
    if (Starts(Word, Length, "key:") && Length > 0 && Length <= 3) {
        int32_t scancode = 0;
        for (size_t i = 0; i < Length; i++) {
            if (Word[i] < '0' || Word[i] > '9')
                return false;
            scancode = scancode * 10 + (Word[i] - '0');
        }
        const int32_t key = KE_ScancodeKey(scancode);
        // A scancode the engine maps to no key, or to a pad part, is rejected, so "key:" words
        // always name a keyboard key.
        if (key == 0 || IsPadKey(key))
            return false;
        *Out = Key(key);
        return true;
    }
    return false;
}

bool ParseBindings(const char* Text, TBinding* Row)
{
    TBinding row[BindingsPerAction] = {};
    int32_t n = 0;
    const char* p = Text;
    // Runs of spaces, including leading and trailing ones, are skipped. An empty text gives an
    // all-empty row and true.
    while (*p != 0) {
        if (*p == ' ') {
            p++;
            continue;
        }
        const char* end = p;
        while (*end != 0 && *end != ' ')
            end++;
        // A fifth word, an unknown word, or a repeat of an earlier word fails with Row untouched.
        if (n == BindingsPerAction || !ParseWord(p, (size_t)(end - p), &row[n]))
            return false;
        for (int32_t i = 0; i < n; i++)
            if (SameBinding(row[i], row[n]))
                return false;
        n++;
        p = end;
    }
    // All four slots are copied, so a text with fewer words clears the row's remaining bindings.
    memcpy(Row, row, sizeof row);
    return true;
}
