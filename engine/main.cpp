// The program entry: bind the engine, hand it the game's procedures and
// timers, and let it run the game until it quits.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "ambient.h"
#include "assets.h"
#include "flow.h"
#include "fpu.h"
#include "kesta_bind.h"
#include "level.h"
#include "scene.h"

static void GameQuit(void)
{
}

// Every path of the game is relative to the folder that holds Data/. A player
// who starts the binary from elsewhere still gets the game.
static void EnterGameFolder(void)
{
    if (access("Data", F_OK) == 0)
        return;
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    exe[n] = 0;
    char* slash = strrchr(exe, '/');
    if (slash == nullptr)
        return;
    *slash = 0;
    if (chdir(exe) != 0)
        return;
}

int main(void)
{
    SetFloatEnvironment();
    EnterGameFolder();
    if (!BindEngine("Data\\Engine\\KESTA.dll"))
        return 1;

    Timer_Create(GameTick, 10, 4);
    Timer_Create(GameTimer64, 64, 4);
    Timer_Create(GameTimer1s, 1000, 4);
    KE_RegProcedure(KE_PROC_INIT, GameInit);
    KE_RegProcedure(KE_PROC_DRAW, GameDraw);
    KE_RegProcedure(KE_PROC_QUIT, GameQuit);
    KE_ChangeScreenOptions(800, 600, 32, 0, 1, 0);
    KE_ShowCursor(false);
    KE_Init(16, 0);

    FreeLevel();
    return GameInitFailed ? 1 : 0;
}
