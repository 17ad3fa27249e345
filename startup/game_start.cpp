/*
 * Seeds the random generator, then starts the GUI, input, world and editor in order, ticks the
 * editor and GUI, and resets them all.
 */
#include "game_start.h"

#include "actions.h"
#include "flow.h"
#include "game_init.h"
#include "gui.h"
#include "platform.h"
#include "studio.h"

void GameInit(void)
{
    Randomize();
    GUI_Init("Data/Gui");
    InputStart();
    StartWorld();
    StudioStart();
}

void ProgramTick(void)
{
    StudioTick();
    GUI_Input();
}

void ResetGame(void)
{
    ResetStudio();
    ResetSim();
    GUI_Reset();
    ResetInput();
}
