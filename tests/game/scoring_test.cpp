// Level progression, floating texts and the headshot streak window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ambient.h"
#include "flow.h"
#include "play_fixture.h"
#include "scene.h"
#include "scoring.h"

namespace {

// A walled 10 by 7 room with the player on row 5, column 4.
const std::vector<std::string> Room = {
    "##########",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "#...P....#",
    "##########",
};

class Scoring : public PlayFixture {
protected:
    // Starts from Room in play at difficulty 1 and draws one frame before the test ticks.
    void Play()
    {
        StartGame(Room);
        GameState = StatePlay;
        Player.Difficulty = 1;
        GameDraw();
    }
};

TEST_F(Scoring, TheLevelRisesOnlyWhenTheScorePassesTheThreshold)
{
    struct TCase {
        int32_t Level, Score;
        int32_t NewLevel, NewScore;
    };
    // The threshold is 600 at level 0, then 1000, doubling to 8000 at level 4; the score must
    // exceed it, and a level-up sets the score to 0 rather than to the surplus; level 5 never
    // rises.
    const TCase cases[] = {
        {0, 600, 0, 600},       // equal: not yet
        {0, 601, 1, 0},
        {1, 1000, 1, 1000},
        {1, 1001, 2, 0},
        {2, 2001, 3, 0},
        {3, 4001, 4, 0},
        {4, 8000, 4, 8000},
        {4, 8001, 5, 0},
        {5, 999999, 5, 999999},
        {5, 5000000, 5, 5000000},   // the last row is the end of the road
    };
    Play();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Level * 10000000 + c.Score);
        // Cleared for each case, so only this tick's level-up text is counted.
        FloatTextCount = 0;
        Player.Level = c.Level;
        Player.Score = c.Score;
        GameTick();
        EXPECT_EQ(Player.Level, c.NewLevel);
        EXPECT_EQ(Player.Score, c.NewScore);
        if (c.NewLevel != c.Level) {
            ASSERT_EQ(FloatTextCount, 1);
            EXPECT_EQ(FloatTexts[0].Kind, 5);
            EXPECT_FLOAT_EQ(FloatTexts[0].X, Player.X);
            // Added at 4.6 tiles over the feet, then risen once in the same tick.
            EXPECT_NEAR(FloatTexts[0].Y, Player.Y - 4.61f, 1e-4);
        } else {
            EXPECT_EQ(FloatTextCount, 0);
        }
    }
}

TEST_F(Scoring, AHugeScoreRaisesOneLevelATickAtMost)
{
    Play();
    Player.Score = 1000000;
    // One call turns 1000000 into level 1 with a score of 0, so the second call has nothing left
    // to pass.
    CheckLevelUp();
    EXPECT_EQ(Player.Level, 1);
    EXPECT_EQ(Player.Score, 0);
    CheckLevelUp();
    EXPECT_EQ(Player.Level, 1) << "the score starts again from nothing";
}

TEST_F(Scoring, ALevelUpLeavesTheCurrentHealthAlone)
{
    Play();
    Player.Health = 123;
    Player.Score = 601;
    GameTick();
    ASSERT_EQ(Player.Level, 1);
    EXPECT_EQ(Player.Health, 123);
}

TEST_F(Scoring, AFloatingTextRisesATileASecondAndLives401Ticks)
{
    Play();
    AddFloatText(1, 3, 2);
    AddFloatText(2, 5, 2);
    // The second text is cut to 10 life, so it is removed on the 11th ageing, once its life has
    // passed 0.
    FloatTexts[1].Life = 10;
    for (int32_t i = 0; i < 11; i++)
        AgeFloatTexts();
    ASSERT_EQ(FloatTextCount, 1) << "the shorter one is gone after Life + 1 ticks";
    EXPECT_EQ(FloatTexts[0].Kind, 1);
    // After 400 ageings the first text has 0 life and has risen 4 tiles, 0.01 a tick; the 401st
    // ageing removes it.
    for (int32_t i = 11; i < 400; i++)
        AgeFloatTexts();
    ASSERT_EQ(FloatTextCount, 1);
    EXPECT_EQ(FloatTexts[0].Life, 0);
    EXPECT_NEAR(FloatTexts[0].Y, 2 - 4.0f, 1e-3);
    EXPECT_FLOAT_EQ(FloatTexts[0].X, 3.0f);
    AgeFloatTexts();
    EXPECT_EQ(FloatTextCount, 0);
}

TEST_F(Scoring, FloatingTextsAgeInPlayOnly)
{
    Play();
    AddFloatText(4, 3, 2);
    GameState = StateGameOver;
    // Ticks in the game-over state leave the text's age untouched.
    for (int32_t i = 0; i < 500; i++)
        GameTick();
    EXPECT_EQ(FloatTextCount, 1);
}

// The streak window counts down in whole seconds on every screen; when it
// closes the headshots so far are forgotten.
TEST_F(Scoring, TheStreakWindowClosesAfterItsSecondsOnEveryScreen)
{
    // Each state starts from a fresh Play; the one-second timer counts down the same way in all
    // four.
    for (int32_t state : {StatePlay, StateGameOver, StateChoice, StateIntro}) {
        SCOPED_TRACE(state);
        Play();
        GameState = state;
        Player.ComboTimer = 4;
        Player.ComboCount = 2;
        for (int32_t s = 3; s >= 1; s--) {
            GameTimer1s();
            EXPECT_EQ(Player.ComboTimer, s);
            EXPECT_EQ(Player.ComboCount, 2);
        }
        GameTimer1s();
        EXPECT_EQ(Player.ComboTimer, 0);
        EXPECT_EQ(Player.ComboCount, 0);
        GameTimer1s();
        EXPECT_EQ(Player.ComboTimer, 0) << "never below 0";
        // Teardown by hand, so the next state's Play follows a teardown as a separate test would.
        TearDown();
    }
}

}  // namespace
