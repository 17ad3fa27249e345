// The program entry: bind the engine, hand it the game's procedures and
// timers, and let it run the game until it quits.
#include "ambient.h"
#include "assets.h"
#include "flow.h"
#include "fpu.h"
#include "game_folder.h"
#include "kesta_bind.h"
#include "level.h"
#include "scene.h"

static void GameQuit(void)
{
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
