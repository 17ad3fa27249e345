// Scripted mode, for automated runs: the environment variable KESTA_SCRIPT
// names a script, and time becomes virtual. Timers fire at exact periods and
// a frame is drawn every 1000/60 ms of virtual time, as fast as the machine
// goes, so a run repeats exactly. Real input is ignored; the script's
// commands are the only input. One command per line; '#' comments and blank
// lines are ignored; times are virtual milliseconds since the init procedure
// returned, never decreasing:
//
//   <ms> keydown <vk>          <ms> keyup <vk>        <ms> tap <vk>   (down, up 50 ms later)
//   <ms> mousemove <x> <y>     (logical pixels)
//   <ms> buttondown <b>        <ms> buttonup <b>      (0 right, 1 left, 2 middle)
//   <ms> wheelup               <ms> wheeldown
//   <ms> text <UTF-8 text to the end of the line>
//   <ms> screenshot <path.png> (the logical picture of the first frame drawn
//                               at or after that time; path from the working folder)
//   <ms> focuslost             (the window loses the keyboard, as when the
//                               player switches windows)
//   <ms> quit                  (as KE_Quit)
//   <ms> close                 (the window is closed, as by its close button)
//   <ms> padattach             (a virtual gamepad is plugged in; one at a time)
//   <ms> paddetach             (and out again)
//   <ms> padbutton <name> down|up   <ms> padtap <name>   (down, up 50 ms later)
//                              (SDL's button names: a b x y back guide start leftstick
//                               rightstick leftshoulder rightshoulder dpup dpdown dpleft dpright)
//   <ms> padaxis <name> <value>  (leftx lefty rightx righty lefttrigger righttrigger;
//                               -32768..32767, the triggers 0..32767)
//
// A script without quit quits 1000 ms after its last line. A bad line is
// named in one warning and skipped. Commands come before the timers and the
// frame of their moment.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core.h"

enum KCommandKind {
    KEYDOWN, KEYUP, MOUSEMOVE, BUTTONDOWN, BUTTONUP, WHEELUP, WHEELDOWN, TEXT, SCREENSHOT, QUIT, FOCUSLOST, CLOSE,
    PADATTACH, PADDETACH, PADBUTTON, PADAXIS,
};

struct KCommand {
    int64_t TimeUs;
    int32_t Order;   // keeps commands of one moment in the order written
    KCommandKind Kind;
    int32_t A, B;
    std::string Text;
};

enum { TAP_MS = 50, TAIL_MS = 1000, MAX_MS = 1000000000, MAX_COORD = 1000000 };

static std::vector<KCommand> Commands;
static size_t NextCommand = 0;
static bool Active = false;
static bool ScriptKeyDown[256];
static std::vector<std::string> PendingShots;

// ---------------------------------------------------------------- reading

struct KLineReader {
    const char* P;
};

static bool ReadInt(KLineReader* R, int64_t Min, int64_t Max, int64_t* Out)
{
    while (*R->P == ' ' || *R->P == '\t')
        R->P++;
    char* end = nullptr;
    const long long v = strtoll(R->P, &end, 10);
    if (end == R->P || (*end != 0 && *end != ' ' && *end != '\t') || v < Min || v > Max)
        return false;
    R->P = end;
    *Out = v;
    return true;
}

static std::string ReadWord(KLineReader* R)
{
    while (*R->P == ' ' || *R->P == '\t')
        R->P++;
    const char* start = R->P;
    while (*R->P != 0 && *R->P != ' ' && *R->P != '\t')
        R->P++;
    return std::string(start, R->P);
}

static bool AtEnd(KLineReader* R)
{
    while (*R->P == ' ' || *R->P == '\t')
        R->P++;
    return *R->P == 0;
}

// The rest of the line after one blank.
static std::string Rest(KLineReader* R)
{
    if (*R->P == ' ' || *R->P == '\t')
        R->P++;
    return std::string(R->P);
}

static void Add(int64_t Ms, KCommandKind Kind, int32_t A = 0, int32_t B = 0, const std::string& Text = "")
{
    Commands.push_back(KCommand{Ms * 1000, (int32_t)Commands.size(), Kind, A, B, Text});
}

// Reads one command line; false when it is bad.
static bool ParseCommand(const char* Line, int64_t MinMs, int64_t* Ms)
{
    KLineReader r = {Line};
    int64_t a = 0, b = 0;
    if (!ReadInt(&r, MinMs, MAX_MS, Ms))
        return false;
    const std::string word = ReadWord(&r);
    if (word == "keydown" || word == "keyup" || word == "tap") {
        if (!ReadInt(&r, 1, 255, &a) || !AtEnd(&r))
            return false;
        Add(*Ms, word == "keyup" ? KEYUP : KEYDOWN, (int32_t)a);
        if (word == "tap")
            Add(*Ms + TAP_MS, KEYUP, (int32_t)a);
    } else if (word == "mousemove") {
        if (!ReadInt(&r, -MAX_COORD, MAX_COORD, &a) || !ReadInt(&r, -MAX_COORD, MAX_COORD, &b) || !AtEnd(&r))
            return false;
        Add(*Ms, MOUSEMOVE, (int32_t)a, (int32_t)b);
    } else if (word == "buttondown" || word == "buttonup") {
        if (!ReadInt(&r, 0, 2, &a) || !AtEnd(&r))
            return false;
        Add(*Ms, word == "buttondown" ? BUTTONDOWN : BUTTONUP, (int32_t)a);
    } else if (word == "wheelup" || word == "wheeldown" || word == "quit" || word == "focuslost" || word == "close") {
        if (!AtEnd(&r))
            return false;
        Add(*Ms, word == "wheelup"     ? WHEELUP
                 : word == "wheeldown" ? WHEELDOWN
                 : word == "quit"      ? QUIT
                 : word == "close"     ? CLOSE
                                       : FOCUSLOST);
    } else if (word == "padattach" || word == "paddetach") {
        if (!AtEnd(&r))
            return false;
        Add(*Ms, word == "padattach" ? PADATTACH : PADDETACH);
    } else if (word == "padbutton" || word == "padtap") {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(ReadWord(&r).c_str());
        const std::string state = word == "padtap" ? "down" : ReadWord(&r);
        if (button == SDL_CONTROLLER_BUTTON_INVALID || (state != "down" && state != "up") || !AtEnd(&r))
            return false;
        Add(*Ms, PADBUTTON, button, state == "down");
        if (word == "padtap")
            Add(*Ms + TAP_MS, PADBUTTON, button, 0);
    } else if (word == "padaxis") {
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(ReadWord(&r).c_str());
        const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        if (axis == SDL_CONTROLLER_AXIS_INVALID || !ReadInt(&r, trigger ? 0 : -32768, 32767, &a) || !AtEnd(&r))
            return false;
        Add(*Ms, PADAXIS, axis, (int32_t)a);
    } else if (word == "text") {
        Add(*Ms, TEXT, 0, 0, Rest(&r));
    } else if (word == "screenshot") {
        std::string path = Rest(&r);
        while (!path.empty() && (path.back() == ' ' || path.back() == '\t'))
            path.pop_back();
        if (path.empty())
            return false;
        Add(*Ms, SCREENSHOT, 0, 0, path);
    } else {
        return false;
    }
    return true;
}

static void Parse(const std::string& Path, std::istream& In)
{
    std::string line;
    int64_t lastMs = 0;
    bool quits = false;
    for (int32_t number = 1; std::getline(In, line); number++) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        const size_t lead = line.find_first_not_of(" \t");
        if (lead == std::string::npos || line[lead] == '#')
            continue;
        const size_t before = Commands.size();
        int64_t ms = 0;
        if (!ParseCommand(line.c_str() + lead, lastMs, &ms)) {
            Commands.resize(before);
            K_Warn("script '%s' line %d skipped: %s", Path.c_str(), (int)number, line.c_str());
            continue;
        }
        lastMs = ms;
        quits = quits || Commands.back().Kind == QUIT;
    }
    if (!quits)
        Add(lastMs + TAIL_MS, QUIT);
    // A tap's release may fall after later lines.
    std::stable_sort(Commands.begin(), Commands.end(), [](const KCommand& x, const KCommand& y) {
        return x.TimeUs != y.TimeUs ? x.TimeUs < y.TimeUs : x.Order < y.Order;
    });
}

bool K_ScriptLoad(void)
{
    K_ScriptReset();
    const char* path = getenv("KESTA_SCRIPT");
    if (path == nullptr || path[0] == 0)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        K_Warn("cannot read the script '%s'; quitting after a second", path);
    std::stringstream text;
    if (file)
        text << file.rdbuf();
    Parse(path, text);
    Active = true;
    return true;
}

void K_ScriptReset(void)
{
    Commands.clear();
    NextCommand = 0;
    Active = false;
    memset(ScriptKeyDown, 0, sizeof ScriptKeyDown);
    PendingShots.clear();
}

// ---------------------------------------------------------------- running

int64_t K_ScriptNextDue(void)
{
    return Active && NextCommand < Commands.size() ? Commands[NextCommand].TimeUs : INT64_MAX;
}

void K_ScriptRunNext(bool Input)
{
    if (K_ScriptNextDue() == INT64_MAX)
        return;
    const KCommand& c = Commands[NextCommand++];
    if (!Input && c.Kind != SCREENSHOT && c.Kind != QUIT)
        return;
    switch (c.Kind) {
    case KEYDOWN:
        // A second keydown without a keyup is the key repeating.
        K_KeyEvent(c.A, true, ScriptKeyDown[c.A]);
        ScriptKeyDown[c.A] = true;
        break;
    case KEYUP:
        if (ScriptKeyDown[c.A])
            K_KeyEvent(c.A, false, false);
        ScriptKeyDown[c.A] = false;
        break;
    case MOUSEMOVE: K_SetCursor(c.A, c.B); break;
    case BUTTONDOWN: K_ButtonEvent(c.A, true); break;
    case BUTTONUP: K_ButtonEvent(c.A, false); break;
    case WHEELUP: K_WheelEvent(1); break;
    case WHEELDOWN: K_WheelEvent(-1); break;
    case TEXT: K_TextEvent(c.Text.c_str()); break;
    case SCREENSHOT: PendingShots.push_back(c.Text); break;
    case QUIT: KE_Quit(); break;
    case CLOSE: K_CloseWindow(); break;
    case FOCUSLOST:
        // The keys held go with the focus: the next keydown is a new press.
        memset(ScriptKeyDown, 0, sizeof ScriptKeyDown);
        K_FocusLost();
        break;
    case PADATTACH: K_PadAttach(); break;
    case PADDETACH: K_PadDetach(); break;
    case PADBUTTON: K_PadButton(c.A, c.B != 0); break;
    case PADAXIS: K_PadAxis(c.A, c.B); break;
    }
}

void K_ScriptFrameDrawn(void)
{
    for (const std::string& path : PendingShots)
        K_SaveScreenshot(path.c_str());
    PendingShots.clear();
}
