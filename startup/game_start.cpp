#include "game_start.h"

#include "actions.h"
#include "flow.h"
#include "game_init.h"
#include "gui.h"
#include "platform.h"

void GameInit(void)
{
    Randomize();
    GUI_Init("Data/Gui");
    InputStart();
    StartWorld();
}

void ProgramTick(void)
{
    GameTick();
    GUI_Input();
}

void ResetGame(void)
{
    ResetSim();
    GUI_Reset();
    ResetInput();
}
