// The program's start-up: the command line, the engine's binding, and the
// sequence that hands the engine the game's procedures and timers and lets it
// run the game until it quits. Every game is recorded (seed and input) so it
// can be watched again with --play.
#include "startup.h"

#include <errno.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "actions.h"
#include "ambient.h"
#include "best_runs.h"
#include "controls.h"
#include "flow.h"
#include "fpu.h"
#include "game_folder.h"
#include "game_init.h"
#include "game_start.h"
#include "kesta_bind.h"
#include "lang.h"
#include "level.h"
#include "level_check.h"
#include "options.h"
#include "platform.h"
#include "profile.h"
#include "recording_note.h"
#include "recordings.h"
#include "scene.h"
#include "scores.h"
#include "settings.h"
#include "screen.h"
#include "level_choice.h"
#include "levels.h"
#include "studio.h"
#include "world_hash.h"

enum {
    CheckpointTicks = 100,   // a world hash into the recording every second of play
};

static const char* const Usage = N_(
    "usage: nightshaft [--edit [FILE] | --level FILE] [--record FILE | --play FILE]\n"
    "  --edit [FILE]  start in the level editor, on FILE (a picture that is not there yet\n"
    "                 is a new level saved there); without FILE on a new level\n"
    "  --level FILE   play your own level: a picture (PNG, BMP or TGA) painted in the\n"
    "                 shipped level's colours (docs/levels.md, installed with the game's\n"
    "                 documentation)\n"
    "  --record FILE  record this game to FILE only (by default every game is recorded\n"
    "                 into $XDG_DATA_HOME/nightshaft/ under its date and time, and\n"
    "                 as last.demo)\n"
    "  --play FILE    watch a recorded game: Space pauses, the right arrow plays 4x faster\n"
    "                 and back, Escape ends the replay (a game on your own level finds the\n"
    "                 level where it was, or the copy the game kept of it; --level names\n"
    "                 it when it has moved)\n"
    "  --help         show this and quit\n"
    "  --version      show the version and quit\n");

// The game's own keys, after the usage on --help (the player's own are on
// the controls page).
static const char* const KeysHelp = N_(
    "\n"
    "keys: A and D walk, W jumps, the mouse aims and its left button fires, R reloads,\n"
    "the wheel switches weapons, the right button calls a lift at its door, M uses a\n"
    "medkit, P holds play, Escape holds it too and quits when play is held; F1 on\n"
    "every screen shows every key, mouse and pad button, and binds them anew\n");

// The level editor, after the keys on --help.
static const char* const EditorHelp = N_(
    "\n"
    "levels: E on the difficulty choice opens the level editor (F1 there lists its\n"
    "keys, F5 tries the level); your levels are kept in\n"
    "$XDG_DATA_HOME/nightshaft/levels/ and listed on the difficulty choice\n");

// What the command line asks for.
enum TCommand { CommandPlay, CommandHelp, CommandVersion, CommandBad };

static char RecordPath[PATH_MAX];
static char PlayPath[PATH_MAX];
static char LevelPath[PATH_MAX];
static bool EditAsked = false;
static char EditPath[PATH_MAX];
static uint32_t LevelCrc = 0;
static uint32_t GameSeed = 0;
static FILE* HashLog = nullptr;   // NIGHTSHAFT_HASH_LOG: the world hash after every tick, for tests
static int32_t TickCount = 0;

void GameQuit(void)
{
    StudioQuit();
}

static uint32_t ChosenSeed(void)
{
    return GameSeed;
}

// The tick as the engine sees it: the game's tick, then the world's hash
// where a test asked for it, and a checkpoint for the recording.
void TickAndCheck(void)
{
    ProgramTick();
    TickCount++;
    if (HashLog != nullptr)
        fprintf(HashLog, "%016llx\n", (unsigned long long)WorldHash());
    if (TickCount % CheckpointTicks == 0)
        KE_Checkpoint(FoldHash(WorldHash()));
}

// Path as the player meant it: relative to the folder the game was started
// from, which the game leaves for its own.
static bool Absolute(const char* Path, char* Out)
{
    if (Path[0] == '/')
        return (size_t)snprintf(Out, PATH_MAX, "%s", Path) < PATH_MAX;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr)
        return false;
    return (size_t)snprintf(Out, PATH_MAX, "%s/%s", cwd, Path) < PATH_MAX;
}

// The options that take a file, and where each keeps it.
static char* FileOption(const char* Name)
{
    if (strcmp(Name, "--record") == 0)
        return RecordPath;
    if (strcmp(Name, "--play") == 0)
        return PlayPath;
    if (strcmp(Name, "--level") == 0)
        return LevelPath;
    return nullptr;
}

// --help and --version answer at once, whatever else is there. --edit's
// file may be left out: the next word is its file unless it is an option.
static TCommand ParseCommandLine(int Argc, char** Argv)
{
    for (int i = 1; i < Argc; i++) {
        if (strcmp(Argv[i], "--help") == 0 || strcmp(Argv[i], "-h") == 0)
            return CommandHelp;
        if (strcmp(Argv[i], "--version") == 0)
            return CommandVersion;
    }
    for (int i = 1; i < Argc; i++) {
        if (strcmp(Argv[i], "--edit") == 0) {
            if (EditAsked)
                return CommandBad;
            EditAsked = true;
            if (i + 1 < Argc && strncmp(Argv[i + 1], "--", 2) != 0 && (Argv[i + 1][0] == 0 || !Absolute(Argv[++i], EditPath)))
                return CommandBad;
            continue;
        }
        char* out = FileOption(Argv[i]);
        if (out == nullptr || i + 1 >= Argc || Argv[i + 1][0] == 0)
            return CommandBad;
        if (out[0] != 0 || !Absolute(Argv[++i], out))
            return CommandBad;
    }
    if (EditAsked && (PlayPath[0] != 0 || LevelPath[0] != 0))
        return CommandBad;
    return RecordPath[0] == 0 || PlayPath[0] == 0 ? CommandPlay : CommandBad;
}

// A text of the catalogs in the player's language, with its arguments (UTF-8).
static std::string Said(const char* Format, ...) __attribute__((format(printf, 1, 2)));
static std::string Said(const char* Format, ...)
{
    char text[LevelErrorSize + 2 * PATH_MAX];
    va_list args;
    va_start(args, Format);
    vsnprintf(text, sizeof text, TrUtf8(Format), args);
    va_end(args);
    return text;
}

// The player's level at Path, read from its file once: the picture read is
// the one checked, the one its CRC (LevelCrc) names in the recording, and the
// one GameInit plays (ChosenLevelImage). The checker's errors refuse it, all
// in LevelError; its warnings go to standard error, and the game goes on.
static bool CheckLevel(const char* Path)
{
    FreeLevelImage(ChosenLevelImage);
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!ReadLevelFileKeeping(Path, ChosenLevelImage, &LevelCrc, &bytes, &size))
        return false;
    // Kept under its CRC, so that this game's recording finds it whatever
    // becomes of the file (a replay keeps nothing).
    KeepLevelCopy(LevelCrc, Path, bytes, size);
    free(bytes);
    static TLevelProblems problems;
    CheckLevelImage(ChosenLevelImage, problems);
    std::string errors;
    for (int32_t i = 0; i < problems.Count; i++) {
        const TLevelProblem& p = problems.List[i];
        if (p.Severity == ProblemError)
            errors += (errors.empty() ? "" : "; ") + std::string(p.Text);
        else if (problems.Errors == 0)
            fprintf(stderr, "nightshaft: %s\n", Said(N_("warning: the level %s: %s"), Path, p.Text).c_str());
    }
    if (problems.Errors > 0) {
        FreeLevelImage(ChosenLevelImage);
        return RefuseLevel(Path, errors.c_str());
    }
    if (problems.Warnings > problems.Count)
        fprintf(stderr, "nightshaft: %s\n",
                Said(N_("warning: the level %s: %d more warnings"), Path, problems.Warnings - problems.Count).c_str());
    return true;
}

// The level a replay names, when its file is gone or changed: the copy kept
// of its bytes, in the picture CheckLevel reads (the level keeps its name).
static bool TakeKeptLevel(uint32_t Crc)
{
    char kept[PATH_MAX];
    if (CheckLevel(LevelPath) && LevelCrc == Crc)
        return true;
    if (FindKeptLevel(Crc, kept, sizeof kept) && CheckLevel(kept) && LevelCrc == Crc)
        return true;
    // The file's own answer, for the message.
    return CheckLevel(LevelPath);
}

// A recording keeps the bindings its game was played with, so that it
// replays the same wherever the keys are bound otherwise.
static void NoteBindings(TRecordingNote& Note)
{
    for (int32_t a = 0; a < ActionCount; a++) {
        char value[BindingValueLength + 1];
        FormatBindings(Bindings.Of[a], value, sizeof value);
        Note.Bindings.push_back(std::string(ActionName(a)) + " " + value);
    }
}

// The recorded bindings in force (the first table for a recording that
// keeps none); false for one this game cannot read.
static bool TakeRecordedBindings(const TRecordingNote& Note)
{
    if (Note.Bindings.empty()) {
        Bindings = FirstBindings;
        return true;
    }
    TBindings recorded = {};
    for (const std::string& line : Note.Bindings) {
        const size_t space = line.find(' ');
        const int32_t action = ActionOfName(line.substr(0, space).c_str());
        if (space == std::string::npos || action < 0 || !ParseBindings(line.c_str() + space + 1, recorded.Of[action]))
            return false;
    }
    Bindings = recorded;
    return true;
}

// A replay plays the level its recording was played on: the shipped one, or
// a player's, found where it was, where --level says, or as its copy kept
// for replays, and only when its bytes are the recorded ones. Otherwise the
// box says why.
static bool TakeRecordedLevel(const char* Text, TRecordingNote& Note)
{
    std::string why;
    if (!ParseRecordingNote(Text, Note) || !TakeRecordedBindings(Note)) {
        why = Said(N_("The recording '%s' was made by another version of the game (it says '%s')"), PlayPath, Text);
    } else if (!Note.PlayerLevel) {
        if (LevelPath[0] == 0)
            return true;
        why = Said(N_("The recording '%s' was played on the game's own level.\nLeave out --level to watch it."),
                   PlayPath);
    } else {
        const char* recorded = Note.LevelPath.c_str();
        const bool named = LevelPath[0] != 0;
        if (!named && (size_t)snprintf(LevelPath, sizeof LevelPath, "%s", recorded) >= sizeof LevelPath)
            LevelPath[0] = 0;
        if (named ? !CheckLevel(LevelPath) : !TakeKeptLevel(Note.LevelCrc))
            why = Said(N_("The recording '%s' was played on the level '%s', which cannot be played here (%s).\n"
                          "Name where it is now with --level FILE."),
                       PlayPath, recorded, LevelError);
        else if (LevelCrc != Note.LevelCrc)
            why = Said(N_("The recording '%s' was played on another level than '%s' (the file has changed since, or "
                          "is another one)"),
                       PlayPath, LevelPath);
    }
    if (why.empty())
        return true;
    FreeLevelImage(ChosenLevelImage);
    ShowError(why.c_str());
    return false;
}

// What the recording holds of the player's files: the best runs of the level
// as the player saw them, and the name runs went in under. A replay shows
// those, whatever the files say now.
static void TakeRecordedRuns(const TRecordingNote& Note)
{
    if (Note.HasName) {
        TName name = "";
        if (Note.Name.empty() || NameFromUtf8(Note.Name.c_str(), Note.Name.size(), name))
            memcpy(Settings.Name, name, sizeof name);
    }
    SetRunDay(Note.Day.c_str());
    if (!Note.HasRuns)
        return;
    static TScoreTable recorded;
    char why[160];
    if (ParseScores(Note.Runs.c_str(), Note.Runs.size(), recorded, why, sizeof why)) {
        Scores = recorded;
        SetRecordedTable(true);
    }
}

// The note of this game's recording: its level, the name its runs go in
// under, the bindings, and the level's best runs as they stand now.
static std::string NoteOfThisGame(TStudioStart& Start)
{
    TRecordingNote note;
    note.PlayerLevel = LevelPath[0] != 0;
    note.LevelCrc = LevelCrc;
    note.LevelPath = LevelPath;
    char name[3 * NameLength + 1];
    NameToUtf8(Settings.Name, name, sizeof name);
    note.HasName = true;
    note.Name = name;
    char day[DateLength + 1];
    Today(day);
    note.Day = day;
    NoteBindings(note);
    static TScoreTable level;
    static char runs[ScoresTextCapacity];
    TLevelKey key;
    if (LevelPath[0] == 0)
        key = ShippedLevel;
    else
        LevelKeyOf(LevelPath, LevelCrc, key);
    OnlyLevel(Scores, key, level);
    const size_t length = FormatScores(level, runs, sizeof runs);
    note.HasRuns = length > 0;
    note.Runs.assign(runs, length);
    note.Edit = Start.Edit;
    note.EditPath = Start.EditPath;
    note.Autosave = Start.Autosave;
    note.AutosaveSavedAs = Start.AutosaveSavedAs;
    note.Listed = Start.Listed;
    // A note has room for so much: the levels listed last go, from the
    // session too, which knows what its recording knows.
    std::string text = FormatRecordingNote(note);
    while (text.size() > KE_NOTE_CAPACITY && !note.Listed.empty()) {
        const size_t last = note.Listed.rfind('\n', note.Listed.size() - 2);
        note.Listed.resize(last == std::string::npos ? 0 : last + 1);
        text = FormatRecordingNote(note);
    }
    Start.Listed = note.Listed;
    return text;
}

// The game goes beside the best runs under a name of its own, which its runs
// there name; a folder that cannot be written is the engine's to name, as a
// recording it cannot write.
static bool DefaultRecordPath(char* Out)
{
    char name[RecordingNameLength + 1];
    if (StartRecording(Out, name))
        SetRunRecording(name);
    return Out[0] != 0;
}

static void OpenHashLog(void)
{
    const char* path = getenv("NIGHTSHAFT_HASH_LOG");
    if (path == nullptr || path[0] == 0)
        return;
    HashLog = fopen(path, "w");
    if (HashLog == nullptr)
        fprintf(stderr, "nightshaft: cannot write the hash log '%s': %s\n", path, strerror(errno));
}

// Replay: the seed comes from the recording. Otherwise the clock's seed, and
// the game is recorded; a recording that cannot be made never stops the game
// (the engine says so in one line).
static bool ChooseSeed(void)
{
    if (PlayPath[0] != 0) {
        const char* error = KE_ReplayOpen(PlayPath, &GameSeed);
        if (error != nullptr) {
            ShowError(error);
            return false;
        }
        TRecordingNote note;
        if (!TakeRecordedLevel(KE_ReplayNote(), note))
            return false;
        TakeRecordedRuns(note);
        TStudioStart start;
        start.Edit = note.Edit;
        start.EditPath = note.EditPath;
        start.Autosave = note.Autosave;
        start.AutosaveSavedAs = note.AutosaveSavedAs;
        start.Listed = note.Listed;
        UseStudioStart(start, true);
    } else {
        GameSeed = Plat_ClockSeed();
        TStudioStart start;
        ReadStudioStart(EditPath, EditAsked, start);
        if ((RecordPath[0] != 0 || DefaultRecordPath(RecordPath)) && KE_RecordStart(RecordPath, GameSeed))
            KE_RecordNote(NoteOfThisGame(start).c_str());
        UseStudioStart(start, false);
    }
    snprintf(ChosenLevel, sizeof ChosenLevel, "%s", LevelPath);
    SetRunLevel(LevelPath, LevelCrc);
    SetStartLevel(LevelPath);
    Plat_RandomizeSeed = ChosenSeed;
    return true;
}

// The player's settings and best runs, read before the window opens (it
// opens full screen when the player chose so). Watching a replay reads them
// and changes nothing of the player's.
static void OpenProfile(void)
{
    ProfileReadOnly = PlayPath[0] != 0;
    LoadSettings();
    TakeSettingsBindings();
    LoadScores();
    ApplySettings();
}

// The player may force the drawing path: NIGHTSHAFT_DRAWING=gpu or software
// (auto, or unset: the machine decides).
static void ChooseDrawing(void)
{
    const char* asked = getenv("NIGHTSHAFT_DRAWING");
    if (asked == nullptr || asked[0] == 0 || strcasecmp(asked, "auto") == 0)
        return;
    if (strcasecmp(asked, "gpu") == 0)
        KE_SetDrawing(KE_DRAWING_GPU);
    else if (strcasecmp(asked, "software") == 0)
        KE_SetDrawing(KE_DRAWING_SOFTWARE);
    else
        fprintf(stderr, "nightshaft: NIGHTSHAFT_DRAWING=%s is not gpu, software or auto: ignored\n", asked);
}

int RunGame(void)
{
    Timer_Create(TickAndCheck, 10, 4);
    Timer_Create(GameTimer64, 64, 4);
    Timer_Create(GameTimer1s, 1000, 4);
    KE_RegProcedure(KE_PROC_INIT, GameInit);
    KE_RegProcedure(KE_PROC_DRAW, StudioDraw);
    KE_RegProcedure(KE_PROC_QUIT, GameQuit);
    AskForGameScreen();
    KE_SetWndName(GameName);
    ChooseDrawing();
    KE_ShowCursor(false);
    // The recording keeps the player's best runs as they stand, and a replay
    // shows its own: the files are read first.
    OpenProfile();
    if (!ChooseSeed())
        return 1;
    KE_Init(EngineInitFlags, EngineInitReserved);

    FreeLevel();
    FreeLevelImage(ChosenLevelImage);
    if (HashLog != nullptr) {
        fclose(HashLog);
        HashLog = nullptr;
    }
    // No window, no display: the engine says why and never ran the game.
    const char* startError = KE_StartError();
    if (startError != nullptr) {
        ShowError(startError);
        return 1;
    }
    const char* replayError = KE_ReplayError();
    if (replayError == nullptr)
        replayError = StudioReplayTrouble();
    if (replayError != nullptr) {
        ShowError(replayError);
        return 1;
    }
    return GameInitFailed ? 1 : 0;
}

void ChooseLanguage(void)
{
    Language = Settings.Language >= 0 && Settings.Language < LanguageCount ? Settings.Language
                                                                           : LanguageFromEnvironment();
}

// Every language's texts, and the one the player chose (in the settings,
// which only a game may change) or the system's, before anything is said.
static void StartLanguage(bool MayWrite)
{
    LoadCatalogs(LocaleFolder);
    ProfileReadOnly = !MayWrite;
    LoadSettings();
    ChooseLanguage();
}

int GameMain(int Argc, char** Argv)
{
    SetFloatEnvironment();
    const TCommand command = ParseCommandLine(Argc, Argv);
    // Its path is the starting folder's, which the game leaves next.
    if (command == CommandPlay)
        OpenHashLog();
    EnterGameFolder();
    StartLanguage(command == CommandPlay && PlayPath[0] == 0);
    switch (command) {
    case CommandHelp:
        fputs(TrUtf8(Usage), stdout);
        fputs(TrUtf8(KeysHelp), stdout);
        fputs(TrUtf8(EditorHelp), stdout);
        return 0;
    case CommandVersion:
        printf("nightshaft %s\n", NIGHTSHAFT_VERSION);
        return 0;
    case CommandBad:
        fputs(TrUtf8(Usage), stderr);
        return 2;
    case CommandPlay:
        break;
    }
    // A replay learns its level from the recording.
    if (LevelPath[0] != 0 && PlayPath[0] == 0 && !CheckLevel(LevelPath)) {
        ShowError(Said(N_("Cannot play the level %s"), LevelError).c_str());
        return 1;
    }
    if (!BindEngine(GameEngineLibrary()))
        return 1;
    return RunGame();
}
