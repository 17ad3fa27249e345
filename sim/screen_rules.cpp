#include "screen_rules.h"

#include "actions.h"
#include "best_runs.h"
#include "controls.h"
#include "flow.h"
#include "fpu.h"
#include "game_init.h"
#include "items.h"
#include "kesta_bind.h"
#include "screen.h"
#include "test_play.h"
#include "u_const.h"
#include "world.h"

// The presses each screen reads per frame; the tick reads the others.
static TActionSet ScreenListens(int32_t State)
{
    switch (State) {
    case StateChoice: return ActionBit(ActionOptions) | ActionBit(ActionEditor);
    case StatePlay: return ActionBit(ActionMedkit);
    case StateGameOver:
    case StateOptions: return ActionBit(ActionConfirm);
    default: return 0;
    }
}

// F1 on every screen; the controls page reads its own keys in place of its
// screen's.
static TActionSet FrameListens(int32_t State)
{
    if (ControlsPage.Open)
        return ControlsListens();
    return ActionBit(ActionControls) | ScreenListens(State);
}

// The player sits at the screen's centre; the tick reads this origin too, to
// put the aim into world terms.
static void SetViewOrigin(void)
{
    ViewOriginX = Round(ScreenWidth / 2 - TilesToPixels(Player.X));
    ViewOriginY = Round(ScreenHeight / 2 - TilesToPixels(Player.Y));
}

// The press a binding being chosen on the controls page takes.
static TBinding ChosenPress;

void ScreenFrameBegin(void)
{
    ChosenPress = TBinding{};
    if (ControlsPage.Open && ControlsPage.Choosing >= 0)
        ReadAnyPress(&ChosenPress);
    else
        ReadFrameInput(FrameListens(GameState));
    if (QuitAfterFilingAsked()) {
        if (!RunFiled)
            FileRun();
        KE_Quit();
    }
    if (GameState == StatePlay) {
        SetViewOrigin();
        CountFirstKeys();
    }
    // The statistics screen's first frame files the run, since that writes
    // the table and the tick must not. A test game's run is filed nowhere.
    if (GameState == StateGameOver && !RunFiled && !TestPlaying())
        FileRun();
}

static_assert(ActionDifficulty4 - ActionDifficulty1 + 1 == DifficultyCount, "an action for each difficulty");

// Every row is read, so with several keys held the highest wins; play shows
// from the next frame.
static void ChooseDifficulty(void)
{
    for (int32_t i = 1; i <= DifficultyCount; i++)
        if (Input.Held[ActionDifficulty1 + i - 1])
            StartPlay(i);
    if (GameState == StateChoice && Input.Pressed[ActionOptions])
        GameState = StateOptions;
}

// The frame has shown the medkit the key uses; held play takes none.
static void TakeMedkit(void)
{
    if (!Paused && Player.Medkits > 0 && Input.Pressed[ActionMedkit])
        UseMedkit();
}

// A press in the screen's first second (a key meant for play) never counts:
// after it, confirming gives the run its name, or starts a new game.
static void LeaveGameOver(void)
{
    if (!Input.Pressed[ActionConfirm] || GameOverTicks < GameOverWait)
        return;
    if (TestPlaying())
        LeaveTestPlay();
    else if (NamingRun)
        NameRun(Input.Text);
    else
        NewGame();
}

void ScreenFrameEnd(void)
{
    if (ControlsPage.Open) {
        ControlsFrameEnd(ChosenPress);
        return;
    }
    if (Input.Pressed[ActionControls]) {
        OpenControls();
        return;
    }
    switch (GameState) {
    case StateChoice: ChooseDifficulty(); break;
    case StatePlay: TakeMedkit(); break;
    case StateGameOver: LeaveGameOver(); break;
    case StateOptions:
        if (Input.Pressed[ActionConfirm])
            GameState = StateChoice;
        break;
    default: break;
    }
}
