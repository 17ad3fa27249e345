#include "flow.h"

#include "actions.h"
#include "ambient.h"
#include "assets.h"
#include "best_runs.h"
#include "bullets.h"
#include "controls.h"
#include "grenades.h"
#include "items.h"
#include "kesta_bind.h"
#include "player.h"
#include "scoring.h"
#include "test_play.h"
#include "weapons.h"
#include "world.h"
#include "zombies.h"

enum { RainVolume = 90 };   // per cent, the rain under play

// The order matters: lifts place the player before gravity would move him,
// bullets hit zombies before they move, the trigger fires from this tick's aim.
TPlayStep PlaySteps[] = {
    {"MoveRain", MoveRain, false},
    {"RunLightning", RunLightning, false},
    {"RunLifts", RunLifts, false},
    {"CheckLevelUp", CheckLevelUp, false},
    {"AgeFloatTexts", AgeFloatTexts, false},
    {"FlyBullets", FlyBullets, false},
    {"FlyGibs", FlyGibs, false},
    {"RunZombies", RunZombies, false},
    {"MoveParticles", MoveParticles, false},
    {"FlyGrenades", FlyGrenades, false},
    {"AimWeapon", AimWeapon, false},
    {"PlayerGravity", PlayerGravity, true},
    {"MoveZombiesVertically", MoveZombiesVertically, false},
    {"CountPickupSoundDelay", CountPickupSoundDelay, false},
    {"PlayerHeadAndMove", PlayerHeadAndMove, false},
    {"TakePickups", TakePickups, false},
    {"PlayerJump", PlayerJump, false},
    {"PlayerWalk", PlayerWalk, false},
    {"FireWeapon", FireWeapon, false},
    {"CountWeaponTimers", CountWeaponTimers, false},
    {"CheckGameOver", CheckGameOver, false},
    {"FadeAttackMusic", FadeAttackMusic, false},
};
static_assert(sizeof PlaySteps / sizeof PlaySteps[0] == PlayStepCount, "a play step added or lost: PlayStepCount");

// The presses each state's tick listens for: the others are left for the
// frame, which reads the screens' keys.
static TActionSet TickListens(int32_t State)
{
    // The controls page reads its own keys per frame, Escape among them.
    if (ControlsPage.Open)
        return 0;
    const TActionSet always = ActionBit(ActionQuit);
    if (State == StatePlay)
        return always | ActionBit(ActionPause) | ActionBit(ActionNextWeapon) | ActionBit(ActionPrevWeapon);
    return always;
}

void HoldPlay(bool Hold)
{
    if (Hold == Paused)
        return;
    Paused = Hold;
    Snd_PauseAll(Hold);
}

// The pause action holds play still or lets it go on; losing the window's
// focus holds it too, until the player lets it go on.
static void HoldOrGoOn(void)
{
    bool hold = Paused;
    if (Input.Pressed[ActionPause])
        hold = !hold;
    if (Input.FocusLost)
        hold = true;
    HoldPlay(hold);
}

// Health 0 is still alive; the restored health is what the statistics screen
// leaves behind, so nothing shows a negative number.
void CheckGameOver(void)
{
    if (Player.Health >= 0)
        return;
    Player.Health = Levels[Player.Level].MaxHealth;
    GameState = StateGameOver;
}

void StartPlay(int32_t Difficulty)
{
    GameState = StatePlay;
    Snd_Play(SndRain, 0, PercentToVolume(RainVolume), 0, true);
    Player.Difficulty = Difficulty;
}

static void CountIntro(void)
{
    IntroTicks++;
    if (IntroTicks > IntroLength || Input.Held[ActionConfirm] || Input.Held[ActionGoOn])
        GameState = StateChoice;
}

static void RunPlaySteps(void)
{
    PlayerRiding = false;
    for (const TPlayStep& step : PlaySteps) {
        if (step.SkippedWhileRiding && PlayerRiding)
            continue;
        step.Run();
    }
}

// Quitting: a run that earned points, or one that has just ended, goes among
// the best runs before the program ends. Filing writes the table, which the
// tick must not: the next frame files it and quits.
static void QuitOrFileFirst(void)
{
    const bool unfiled = (GameState == StatePlay && Stats.RunScore > 0) || (GameState == StateGameOver && !RunFiled);
    if (unfiled)
        QuitAfterFiling();
    else
        KE_Quit();
}

// Escape: a test game goes back to the editor; running play is held first,
// so one key never throws a run away; otherwise the program ends, a run that
// ended in this very tick filed first.
static void QuitAsked(void)
{
    if (TestPlaying())
        LeaveTestPlay();
    else if (GameState == StatePlay && !Paused)
        HoldPlay(true);
    else
        QuitOrFileFirst();
}

// What the tick does on each screen.
static void RunScreen(void)
{
    switch (GameState) {
    case StateIntro:
        CountIntro();
        break;
    case StatePlay:
        HoldOrGoOn();
        if (!Paused)
            RunPlaySteps();
        break;
    case StateGameOver:
        if (GameOverTicks < GameOverWait)
            GameOverTicks++;
        break;
    default:
        break;
    }
}

// The statistics screen counts its first second, so that a key pressed in
// play's last moments does not leave it; the keys of the choice, options and
// statistics screens are read once a frame, by the screens' rules
// (screen_rules.cpp). Neither moves the world.
void GameTick(void)
{
    // The focus is asked in every state, so that a loss on another screen
    // never holds a game started later.
    ReadTickInput(TickListens(GameState));
    // The controls page holds every screen where it is (play is held already).
    if (!ControlsPage.Open)
        RunScreen();
    PrevFireButton = Input.Held[ActionFire];
    PrevLiftButton = Input.Held[ActionCallLift];
    if (Input.Pressed[ActionQuit])
        QuitAsked();
}
