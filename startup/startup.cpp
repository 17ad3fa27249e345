// The program's start-up: the command line, the engine's binding, and the
// sequence that hands the engine the game's procedures and timers and lets it
// run the game until it quits. Every game is recorded (seed and input) so it
// can be watched again with --play.
#include "startup.h"

#include <errno.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ambient.h"
#include "flow.h"
#include "fpu.h"
#include "game_folder.h"
#include "game_init.h"
#include "kesta_bind.h"
#include "level.h"
#include "options.h"
#include "platform.h"
#include "profile.h"
#include "scene.h"
#include "scores.h"
#include "settings.h"
#include "screen.h"
#include "world_hash.h"

enum {
    CheckpointTicks = 100,   // a world hash into the recording every second of play
};

static const char* const Usage =
    "usage: nightshaft [--record FILE | --play FILE]\n"
    "  --record FILE  record this game to FILE (by default every game is recorded to\n"
    "                 $XDG_DATA_HOME/nightshaft/last.demo)\n"
    "  --play FILE    watch a recorded game: Space pauses, the right arrow plays 4x faster,\n"
    "                 Escape ends the replay\n";

static char RecordPath[PATH_MAX];
static char PlayPath[PATH_MAX];
static uint32_t GameSeed = 0;
static FILE* HashLog = nullptr;   // NIGHTSHAFT_HASH_LOG: the world hash after every tick, for tests
static int32_t TickCount = 0;

void GameQuit(void)
{
}

static uint32_t ChosenSeed(void)
{
    return GameSeed;
}

// The tick as the engine sees it: the game's tick, then the world's hash
// where a test asked for it, and a checkpoint for the recording.
void TickAndCheck(void)
{
    GameTick();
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

static bool ParseCommandLine(int Argc, char** Argv)
{
    for (int i = 1; i < Argc; i++) {
        const bool record = strcmp(Argv[i], "--record") == 0, play = strcmp(Argv[i], "--play") == 0;
        if ((!record && !play) || i + 1 >= Argc || Argv[i + 1][0] == 0)
            return false;
        char* out = record ? RecordPath : PlayPath;
        if (out[0] != 0 || !Absolute(Argv[++i], out))
            return false;
    }
    return RecordPath[0] == 0 || PlayPath[0] == 0;
}

// The last game goes beside the best runs, its folder made when missing; a
// folder that cannot be made is the engine's to name, as a recording it
// cannot write.
static bool DefaultRecordPath(char* Out)
{
    MakeProfileFolder(FolderData);
    return ProfilePath(FolderData, "last.demo", Out, PATH_MAX);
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
    } else {
        GameSeed = Plat_ClockSeed();
        if (RecordPath[0] != 0 || DefaultRecordPath(RecordPath))
            KE_RecordStart(RecordPath, GameSeed);
    }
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
    LoadScores();
    ApplySettings();
}

int RunGame(void)
{
    Timer_Create(TickAndCheck, 10, 4);
    Timer_Create(GameTimer64, 64, 4);
    Timer_Create(GameTimer1s, 1000, 4);
    KE_RegProcedure(KE_PROC_INIT, GameInit);
    KE_RegProcedure(KE_PROC_DRAW, GameDraw);
    KE_RegProcedure(KE_PROC_QUIT, GameQuit);
    KE_ChangeScreenOptions(ScreenWidth, ScreenHeight, ScreenBitDepth, ScreenFullscreen, ScreenResizable,
                           ScreenRefreshRate);
    KE_ShowCursor(false);
    if (!ChooseSeed())
        return 1;
    OpenProfile();
    KE_Init(EngineInitFlags, EngineInitReserved);

    FreeLevel();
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
    if (replayError != nullptr) {
        ShowError(replayError);
        return 1;
    }
    return GameInitFailed ? 1 : 0;
}

int GameMain(int Argc, char** Argv)
{
    SetFloatEnvironment();
    if (!ParseCommandLine(Argc, Argv)) {
        fputs(Usage, stderr);
        return 2;
    }
    OpenHashLog();
    EnterGameFolder();
    if (!BindEngine("Data\\Engine\\KESTA.dll"))
        return 1;
    return RunGame();
}
