// The 10 ms tick: the intro count, the steps every state runs, the order of
// the play steps, the lift's hold on gravity and the end of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "assets.h"
#include "flow.h"
#include "game_init.h"
#include "game_start.h"
#include "actions.h"
#include "gui.h"
#include "items.h"
#include "recorder.h"
#include "world.h"

namespace {

// Tests overwrite Run pointers in the shared PlaySteps table, so SetUp copies every entry and
// TearDown puts them back; otherwise probes would linger into later tests.
class Flow : public ::testing::Test {
protected:
    TPlayStep Saved[PlayStepCount];

    void SetUp() override
    {
        Rec_Install();
        ResetGame();
        for (int32_t i = 0; i < PlayStepCount; i++)
            Saved[i] = PlaySteps[i];
        Ran.clear();
    }
    void TearDown() override
    {
        for (int32_t i = 0; i < PlayStepCount; i++)
            PlaySteps[i] = Saved[i];
        ResetGame();
    }

    // Every play step replaced by a probe that notes its number (1-based).
    static inline std::vector<int32_t> Ran;
    template <int32_t N>
    static void Probe(void)
    {
        Ran.push_back(N);
    }
    // The fold expression gives step N the probe Probe<N + 1>, so Ran logs 1-based step numbers.
    template <int32_t... N>
    void ProbeAll(std::integer_sequence<int32_t, N...>)
    {
        ((PlaySteps[N].Run = Probe<N + 1>), ...);
    }
    void ProbeSteps(void) { ProbeAll(std::make_integer_sequence<int32_t, PlayStepCount>{}); }
};

// The names pin the table order, and one play tick must log 1 through PlayStepCount exactly once
// each, in order.
TEST_F(Flow, PlayStepsRunOnceEachInTheirFixedOrder)
{
    const std::vector<std::string> names = {
        "MoveRain", "RunLightning", "RunLifts", "CheckLevelUp", "AgeFloatTexts", "FlyBullets",
        "FlyGibs", "RunZombies", "MoveParticles", "FlyGrenades", "AimWeapon", "PlayerGravity",
        "MoveZombiesVertically", "CountPickupSoundDelay", "PlayerHeadAndMove", "TakePickups", "PlayerJump",
        "PlayerWalk", "FireWeapon", "CountWeaponTimers", "CheckGameOver", "FadeAttackMusic"};
    std::vector<std::string> table;
    for (int32_t i = 0; i < PlayStepCount; i++)
        table.push_back(PlaySteps[i].Name);
    EXPECT_EQ(table, names);

    ProbeSteps();
    GameState = StatePlay;
    GameTick();
    std::vector<int32_t> expected;
    for (int32_t i = 1; i <= PlayStepCount; i++)
        expected.push_back(i);
    EXPECT_EQ(Ran, expected);
}

TEST_F(Flow, ALiftHoldingThePlayerReplacesGravityForThatTickOnly)
{
    ProbeSteps();
    // Step 3 sits at index 2. Setting PlayerRiding there must skip step 12, the gravity step,
    // while step 13 still runs in the same tick.
    PlaySteps[2].Run = [] { PlayerRiding = true; Ran.push_back(3); };
    GameState = StatePlay;
    GameTick();
    EXPECT_EQ(std::count(Ran.begin(), Ran.end(), 12), 0);
    EXPECT_EQ(std::count(Ran.begin(), Ran.end(), 13), 1);

    // The next tick starts free again: only a lift that still holds him skips gravity.
    PlaySteps[2].Run = Probe<3>;
    Ran.clear();
    GameTick();
    // The tick clears PlayerRiding, so with the plain probe back in step 3, gravity runs again.
    EXPECT_FALSE(PlayerRiding);
    EXPECT_EQ(std::count(Ran.begin(), Ran.end(), 12), 1);
}

TEST_F(Flow, OutsidePlayNothingMovesButTheButtonLatchAndPointerFollowInput)
{
    // Each screen state gets a different cursor x, so a stale pointer from the previous case would
    // fail.
    for (int32_t state : {StateIntro, StateGameOver, StateChoice}) {
        SCOPED_TRACE(state);
        ProbeSteps();
        Ran.clear();
        GameState = state;
        Rec_HoldButton(1, true);
        Rec_SetCursor(123 + state, 45);
        GameTick();
        EXPECT_TRUE(Ran.empty());
        EXPECT_TRUE(PrevFireButton);
        EXPECT_EQ(Input.PointerX, 123 + state);
        EXPECT_EQ(Input.PointerY, 45);
        Rec_HoldButton(1, false);
        GameTick();
        EXPECT_FALSE(PrevFireButton);
    }
}

TEST_F(Flow, EnterHeldLeavesTheIntroOnTheFirstTick)
{
    Rec_HoldKey(13);
    GameTick();
    EXPECT_EQ(GameState, StateChoice);
    EXPECT_EQ(IntroTicks, 1);
}

TEST_F(Flow, TheIntroEndsOnTheFirstTickAfter8000)
{
    for (int32_t i = 0; i < 8000; i++)
        GameTick();
    EXPECT_EQ(GameState, StateIntro);
    GameTick();
    EXPECT_EQ(GameState, StateChoice);
    EXPECT_EQ(IntroTicks, 8001);
}

// Play is held first (Pause.EscapeHoldsRunningPlayAndQuitsHeldPlay); a
// run is filed first (PlayAgain.QuittingFilesARunWithPointsFirst).
TEST_F(Flow, EscapeQuitsAtOnceFromEveryOtherScreen)
{
    for (int32_t state : {StateIntro, StateGameOver, StateChoice, StateOptions}) {
        SCOPED_TRACE(state);
        Rec_Install();
        ProbeSteps();
        GameState = state;
        // RunFiled is set so the Escape press reaches the quit, which must come in that same tick
        // and only once.
        RunFiled = true;
        GameTick();
        EXPECT_FALSE(Rec_QuitCalled());
        Rec_PressKey(27);
        GameTick();
        EXPECT_TRUE(Rec_QuitCalled());
        EXPECT_EQ(Rec_Named("KE_Quit").size(), 1u);
    }
}

TEST_F(Flow, TheRunEndsWhenHealthDropsBelowZeroWithHealthRestored)
{
    struct TCase {
        int32_t Health, Level;
        int32_t State, HealthAfter;
    };
    // A health of 0 is not below zero. The ending tick sets health to 500 at level 0 and 600 at
    // level 2.
    const TCase cases[] = {
        {0, 0, StatePlay, 0},
        {1, 0, StatePlay, 1},
        {-1, 0, StateGameOver, 500},
        {-37, 2, StateGameOver, 600},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Health);
        GameState = StatePlay;
        Player.Health = c.Health;
        Player.Level = c.Level;
        GameTick();
        EXPECT_EQ(GameState, c.State);
        EXPECT_EQ(Player.Health, c.HealthAfter);
    }
}

TEST_F(Flow, TheStepsAfterTheGameOverCheckStillRunInThatTick)
{
    ProbeSteps();
    // Only index 20, step 21, runs the real check. The final logged 22 shows the last step still
    // runs in the ending tick, and the next tick runs none.
    PlaySteps[20].Run = CheckGameOver;
    GameState = StatePlay;
    Player.Health = -1;
    GameTick();
    EXPECT_EQ(GameState, StateGameOver);
    ASSERT_FALSE(Ran.empty());
    EXPECT_EQ(Ran.back(), 22);
    Ran.clear();
    GameTick();
    EXPECT_TRUE(Ran.empty());
}

}  // namespace
