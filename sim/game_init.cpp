#include "game_init.h"

#include "ambient.h"
#include "assets.h"
#include "best_runs.h"
#include "controls.h"
#include "kesta_bind.h"
#include "level.h"
#include "platform.h"
#include "profile.h"
#include "test_play.h"
#include "u_const.h"
#include "world.h"

bool GameInitFailed = false;
char ChosenLevel[ChosenLevelSize] = "";
TLevelImage ChosenLevelImage = {};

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

bool StartLevelImage(TLevelImage& Image, const char* Name)
{
    if (!LoadLevelImage(Image, Name))
        return false;
    EnterLevel();
    return true;
}

// The pistol in hand, a full clip in it, and nothing else.
static void GivePistol(void)
{
    Player.Inventory[0] = {Weapons[WeaponPistol].ClipSize, 0, WeaponPistol};
    Player.InventoryCount = 1;
    Player.Slot = 0;
}

// Without its map there is no game: say which file is at fault and end the
// program with a failure code instead of playing in a void.
static void StartFirstLevel(void)
{
    const bool started = ChosenLevel[0] != 0 ? StartLevelImage(ChosenLevelImage, ChosenLevel) : StartLevel(ShippedLevelName);
    if (started)
        return;
    MessageBoxA(0, LevelError, "Error", MB_OK | MB_ICONERROR);
    GameInitFailed = true;
    KE_Quit();
}

void StartWorld(void)
{
    PlaceRain();
    ScheduleLightning();
    LoadAssets();
    GivePistol();
    Media_Play("Data/Sound/game.ogg", true);
    StartFirstLevel();
}

void NewGame(void)
{
    Snd_Stop(SndAttack);
    Snd_Stop(SndRain);
    ResetWorld();
    ForgetRun();
    PlaceRain();
    ScheduleLightning();
    GivePistol();
    Media_Replay();
    RestoreLevel();
    EnterLevel();
    GameState = StateChoice;
}

void ResetSim(void)
{
    ResetWorld();
    FreeLevel();
    ResetTableHandles();
    ResetAssets();
    ResetRuns();
    ResetControlsPage();
    ResetProfile();
    ResetTestPlay();
    GameInitFailed = false;
    ChosenLevel[0] = 0;
    FreeLevelImage(ChosenLevelImage);
}
