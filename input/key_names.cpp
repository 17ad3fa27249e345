// What keys, mouse buttons and a pad's parts are called on screen, in the
// language in use: the texts that say which key does what name the one the
// player has bound.
#include <stdio.h>
#include <string.h>

#include "actions.h"
#include "kesta_bind.h"
#include "keys.h"
#include "lang.h"
#include "platform.h"

// Keys whose name is a word (translated); the others are named by the
// letter or digit they carry.
struct TKeyWord {
    int32_t Key;
    const char* Name;
};

static const TKeyWord KeyWords[] = {
    {KeyEnter, N_("Enter")},       {KeyEscape, N_("Esc")},         {KeySpace, N_("Space")},
    {KeyPause, N_("Pause")},       {8, N_("Backspace")},           {9, N_("Tab")},
    {16, N_("Shift")},             {KeyCtrl, N_("Ctrl")},          {KeyAlt, N_("Alt")},
    {20, N_("Caps Lock")},         {33, N_("Page Up")},            {34, N_("Page Down")},
    {35, N_("End")},               {36, N_("Home")},               {KeyLeft, N_("Left")},
    {38, N_("Up")},                {KeyRight, N_("Right")},        {40, N_("Down")},
    {45, N_("Insert")},            {KeyDelete, N_("Delete")},
    // A pad's parts, named as on an Xbox pad.
    {KeyPadA, N_("pad A")},        {KeyPadB, N_("pad B")},         {KeyPadX, N_("pad X")},
    {KeyPadY, N_("pad Y")},        {KeyPadRightShoulder, N_("RB")}, {KeyPadLeftShoulder, N_("LB")},
    {KeyPadLeftTrigger, N_("LT")}, {KeyPadRightTrigger, N_("RT")}, {KeyPadUp, N_("D-pad up")},
    {KeyPadDown, N_("D-pad down")}, {KeyPadLeft, N_("D-pad left")}, {KeyPadRight, N_("D-pad right")},
    {KeyPadStart, N_("pad Start")}, {KeyPadBack, N_("pad Back")},       {KeyPadLeftStickButton, N_("left stick press")},
    {KeyPadRightStickButton, N_("right stick press")},             {KeyPadStickUp, N_("left stick up")},
    {KeyPadStickDown, N_("left stick down")},                       {KeyPadStickRight, N_("left stick right")},
    {KeyPadStickLeft, N_("left stick left")},
};

static const char* const ButtonNames[] = {
    N_("RMB"),   // MouseRight: the right mouse button
    N_("LMB"),   // MouseLeft
    N_("MMB"),   // MouseMiddle
};

bool IsPadKey(int32_t Key)
{
    return Key >= KeyPadFirst && Key <= KeyPadLast;
}

// The keys that write a character, named by what the keyboard's layout
// writes with them; these are their names on a US keyboard, for when the
// engine cannot say (no window yet) or the layout's character is one the
// game's code page lacks.
static const struct {
    int32_t Key;
    const char* Name;
} UsCharacters[] = {{186, ";"}, {187, "="}, {188, ","}, {189, "-"}, {190, "."}, {191, "/"},
                    {192, "`"}, {219, "["}, {220, "\\"}, {221, "]"}, {222, "'"}};

static bool WritesCharacter(int32_t Key)
{
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
        return true;
    for (const auto& c : UsCharacters)
        if (c.Key == Key)
            return true;
    return false;
}

// The layout's name in code page 1251, letters in upper case; false when it
// has none or a character the code page lacks.
static bool LayoutName(int32_t Key, char* Out, size_t Size)
{
    char utf8[32];
    if (KE_KeyName(Key, utf8, sizeof utf8) <= 0)
        return false;
    Plat_Utf8ToCp1251(utf8, Out, Size);
    if (Out[0] == 0 || (strchr(Out, '?') != nullptr && strchr(utf8, '?') == nullptr))
        return false;
    for (char* c = Out; *c != 0; c++) {
        const unsigned char u = (unsigned char)*c;
        if (u >= 0xE0)
            *c = (char)(u - 0x20);      // Cyrillic а-я to А-Я
        else if (u == 0xB8)
            *c = (char)0xA8;            // ё to Ё
        else if (u >= 'a' && u <= 'z')
            *c = (char)(u - 'a' + 'A');
    }
    return true;
}

const char* KeyName(int32_t Key)
{
    for (const TKeyWord& w : KeyWords)
        if (w.Key == Key)
            return Tr(w.Name);
    static char names[256][16];
    if (Key <= 0 || Key > 255)
        return "?";
    char* name = names[Key];
    if (WritesCharacter(Key) && LayoutName(Key, name, sizeof names[0]))
        return name;
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
        snprintf(name, sizeof names[0], "%c", (char)Key);
    else if (Key >= 112 && Key <= 123)
        snprintf(name, sizeof names[0], "F%d", Key - 111);
    else if (Key >= 96 && Key <= 105)
        snprintf(name, sizeof names[0], "Num %d", Key - 96);
    else
        snprintf(name, sizeof names[0], "#%d", Key);
    for (const auto& c : UsCharacters)
        if (c.Key == Key)
            snprintf(name, sizeof names[0], "%s", c.Name);
    return name;
}

const char* BindingName(const TBinding& B)
{
    switch (B.Kind) {
    case BindKey: return KeyName(B.Code);
    case BindButton: return B.Code >= 0 && B.Code < 3 ? Tr(ButtonNames[B.Code]) : "?";
    case BindWheel: return B.Code > 0 ? Tr("wheel up") : Tr("wheel down");
    case BindLongHold: {
        static char held[64];
        snprintf(held, sizeof held, Tr("%s held"), KeyName(B.Code));
        return held;
    }
    case BindShortTap: return KeyName(B.Code);
    default: return "";
    }
}

// The first binding of the keyboard and the mouse; a pad's when there is none.
const char* ActionKeyName(int32_t Action)
{
    if (Action < 0 || Action >= ActionCount)
        return "";
    const TBinding* pad = nullptr;
    for (const TBinding& b : Bindings.Of[Action]) {
        if (b.Kind == BindNone)
            continue;
        const bool onPad = (b.Kind == BindKey || b.Kind == BindLongHold || b.Kind == BindShortTap) && IsPadKey(b.Code);
        if (!onPad)
            return BindingName(b);
        if (pad == nullptr)
            pad = &b;
    }
    return pad != nullptr ? BindingName(*pad) : Tr("(none)");
}

void PlaceBindingNames(int32_t Action, int32_t Place, char* Out, size_t Size)
{
    if (Size == 0)
        return;
    Out[0] = 0;
    if (Action < 0 || Action >= ActionCount)
        return;
    size_t at = 0;
    for (const TBinding& b : Bindings.Of[Action]) {
        if (b.Kind == BindNone || BindingPlace(b) != Place)
            continue;
        const int n = snprintf(Out + at, Size - at, "%s%s", at > 0 ? ", " : "", BindingName(b));
        if (n < 0 || (size_t)n >= Size - at) {
            Out[at] = 0;
            return;
        }
        at += (size_t)n;
    }
}
