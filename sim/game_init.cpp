#include "game_init.h"

#include "ambient.h"
#include "assets.h"
#include "gui.h"
#include "kesta_bind.h"
#include "level.h"
#include "platform.h"
#include "u_const.h"
#include "world.h"

bool GameInitFailed = false;
char ChosenLevel[ChosenLevelSize] = "";

static const char* const FirstLevel = "First";

static void EnterLevel(void)
{
    if (LevelHasStart) {
        Player.X = (float)LevelStartX;
        Player.Y = (float)LevelStartY;
    }
    Player.Level = 0;
    Player.Health = Levels[0].MaxHealth;
}

bool StartLevel(const char* Name)
{
    if (!LoadLevel(Name))
        return false;
    EnterLevel();
    return true;
}

bool StartLevelFile(const char* Path)
{
    if (!LoadLevelFile(Path))
        return false;
    EnterLevel();
    return true;
}

void GameInit(void)
{
    Randomize();
    GUI_Init("Data/Gui");
    PlaceRain();
    ScheduleLightning();
    LoadAssets();

    Player.Inventory[0] = {Weapons[WeaponPistol].ClipSize, 0, WeaponPistol};
    Player.InventoryCount = 1;
    Media_Play("Data/Sound/game.ogg", true);
    Player.Slot = 0;

    // Without its map there is no game: say which file is at fault and end
    // the program with a failure code instead of playing in a void.
    const bool started = ChosenLevel[0] != 0 ? StartLevelFile(ChosenLevel) : StartLevel(FirstLevel);
    if (!started) {
        MessageBoxA(0, LevelError, "Error", MB_OK | MB_ICONERROR);
        GameInitFailed = true;
        KE_Quit();
    }
}

void ResetGame(void)
{
    ResetWorld();
    FreeLevel();
    ResetTableHandles();
    ResetAssets();
    GUI_Reset();
    GameInitFailed = false;
    ChosenLevel[0] = 0;
}
