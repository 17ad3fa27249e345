// Player movement on small maps: the probes, gravity and its restart, the
// head bump, the jump, walking speeds and the wall gap, the leg poses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow.h"
#include "keys.h"
#include "play_fixture.h"
#include "player.h"
#include "scene.h"

namespace {


class Movement : public PlayFixture {
protected:
    void Play(const std::vector<std::string>& Rows)
    {
        StartGame(Rows);
        GameState = StatePlay;
        Face(true);
    }
    // The cursor well to one side of the player, so he faces it.
    void Face(bool Right)
    {
        GameDraw();
        Rec_SetCursor(Right ? 700 : 100, 300);
        GameTick();
        GameDraw();
    }
    void Ticks(int32_t N)
    {
        for (int32_t i = 0; i < N; i++) {
            GameTick();
            GameDraw();
        }
    }
};

// A room 20 wide with the floor under row 6 ('P' stands at row 5, odd, so the
// ground probe at Y + 1 reads row 6 exactly).
const std::vector<std::string> Room = {
    "####################",
    "#..................#",
    "#..................#",
    "#..................#",
    "#..................#",
    "#........P.........#",
    "####################",
};

TEST_F(Movement, ProbesReadThreeCellsAndTreatOutsideAsSolid)
{
    Play(Room);
    struct TCase {
        float X, Y;
        bool Floor, Wall;
    };
    const TCase cases[] = {
        {9.0f, 6.0f, true, true},      // row 6 is the floor; a body standing in it meets it too
        {9.0f, 5.0f, false, false},    // inside the room
        {2.0f, 3.0f, false, false},    // columns 2, 1 and 2 of row 2: all open
        {1.2f, 3.0f, true, false},     // FloorAt reaches column Round(-0.1) = 0, the wall; WallAt only column 1
        {0.4f, 3.0f, true, true},      // column 0: the side wall
        {-5.0f, 3.0f, true, true},     // left of the map
        {9.0f, 40.0f, true, true},     // below the map
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FloorAt(c.X, c.Y), c.Floor) << c.X << "," << c.Y;
        EXPECT_EQ(WallAt(c.X, c.Y), c.Wall) << c.X << "," << c.Y;
    }
}

TEST_F(Movement, StepTowardLeavesABandAroundTheTarget)
{
    struct TCase {
        int32_t Value, Target, Step, Result;
    };
    const TCase cases[] = {
        {100, 115, 2, 102},  // at or below T - S/2: rises
        {114, 115, 2, 116},  // 114 = T - 1: rises
        {115, 115, 2, 115},  // inside the band: unchanged
        {116, 115, 2, 116},  // strictly below T + 3S/2 = 118
        {118, 115, 2, 116},  // at T + 3S/2: falls
        {180, 90, 4, 176},
        {92, 90, 4, 92},
        {88, 90, 4, 92},     // T - S/2 = 88 rises by S
    };
    for (const TCase& c : cases) {
        int32_t v = c.Value;
        StepToward(v, c.Target, c.Step);
        EXPECT_EQ(v, c.Result) << c.Value << " towards " << c.Target;
    }
}

TEST_F(Movement, LegPoseSwingsTheLegsInOpposition)
{
    Rec_Install();
    int32_t l1 = 0, f1 = 0, l2 = 0, f2 = 0;
    LegPose(0, 45, 45, l1, f1, l2, f2);
    EXPECT_EQ(l1, 90);
    EXPECT_EQ(f1, -45 + 90 + 45);
    EXPECT_EQ(l2, 90);
    EXPECT_EQ(f2, 45 + 90 + 45);
    LegPose(90, 45, 45, l1, f1, l2, f2);
    EXPECT_EQ(l1, 135);
    EXPECT_EQ(l2, 45);
    LegPose(-90, 22.5f, 30, l1, f1, l2, f2);   // sin(-90) * 22.5 = -22.5 rounds to -22
    EXPECT_EQ(l1, 68);
    EXPECT_EQ(l2, 112);
}

TEST_F(Movement, StandingOnTheFloorStaysThere)
{
    Play(Room);
    Ticks(200);
    EXPECT_FLOAT_EQ(Player.Y, 5.0f);
    EXPECT_LE(std::fabs(Player.VY), 0.01f);
    // The standing pose has been reached.
    EXPECT_NEAR(Player.Leg1, 115, 1);
    EXPECT_NEAR(Player.Leg2, 60, 1);
    EXPECT_NEAR(Player.Foot1, 90, 2);
    EXPECT_NEAR(Player.Foot2, 90, 2);
}

TEST_F(Movement, ALongFallRestartsFromRestAtAWholeRow)
{
    std::vector<std::string> shaft(120, "#.....#");
    shaft[1][3] = 'P';
    shaft.back() = "#######";
    Play(shaft);
    float fastest = 0;
    int32_t restarts = 0;
    float prevVY = 0;
    for (int32_t i = 0; i < 150; i++) {
        GameTick();
        fastest = std::max(fastest, Player.VY);
        if (prevVY > 0.5f && Player.VY < 0.1f) {
            restarts++;
            EXPECT_FLOAT_EQ(Player.Y, std::round(Player.Y - Player.VY)) << "snapped to a whole row before moving on";
        }
        prevVY = Player.VY;
    }
    EXPECT_GE(restarts, 1);
    EXPECT_LE(fastest, 0.61f + 1e-4f) << "the speed is checked before gravity adds to it";
}

TEST_F(Movement, ALandingAtAFractionSnapsToTheNearestRowTiesToEven)
{
    Play(Room);
    struct TCase {
        float Y, Snapped;
    };
    // Falling onto the floor of row 6 from just above it; 5.5 is a tie and
    // goes to the even row, which here is in the floor.
    const TCase cases[] = {{5.2f, 5.0f}, {5.4f, 5.0f}, {5.5f, 6.0f}};
    for (const TCase& c : cases) {
        Player.Y = c.Y;
        Player.VY = 0.05f;
        ASSERT_TRUE(FloorAt(Player.X, Player.Y + 1)) << c.Y;
        PlayerGravity();
        EXPECT_FLOAT_EQ(Player.Y, c.Snapped) << c.Y;
        EXPECT_EQ(Player.VY, 0.0f);
    }
}

// Tall enough that a jump never meets the ceiling.
const std::vector<std::string> Hall = {
    "####################",
    "#..................#",
    "#..................#",
    "#..................#",
    "#..................#",
    "#..................#",
    "#..................#",
    "#..................#",
    "#..................#",
    "#........P.........#",
    "####################",
};

TEST_F(Movement, JumpNeedsGroundAndThePauseToRunOut)
{
    Play(Hall);
    Rec_HoldKey(KeyW);
    std::vector<int32_t> jumps;
    float top = Player.Y;
    for (int32_t i = 0; i < 300; i++) {
        GameTick();
        top = std::min(top, Player.Y);
        // The speed holds for the tick after the jump too: gravity waits until the feet leave.
        if (Player.VY == JumpSpeed && (jumps.empty() || jumps.back() != i - 1))
            jumps.push_back(i);
    }
    ASSERT_GE(jumps.size(), 3u);
    EXPECT_EQ(jumps[0], 0) << "W on the ground jumps at once";
    for (size_t i = 1; i < jumps.size(); i++)
        EXPECT_GE(jumps[i] - jumps[i - 1], JumpPause) << "no new jump before the pause has run out";
    EXPECT_LT(top, 9.0f - 3.0f) << "a jump rises about three rows";
}

TEST_F(Movement, PressingWInTheAirDoesNothing)
{
    std::vector<std::string> shaft(40, "#.....#");
    shaft[1][3] = 'P';
    shaft.back() = "#######";
    Play(shaft);
    Ticks(5);
    Rec_HoldKey(KeyW);
    GameTick();
    EXPECT_GT(Player.VY, 0.0f);
    EXPECT_EQ(Player.JumpDelay, 0);
}

TEST_F(Movement, ALowCeilingStopsTheRise)
{
    // The same jump from row 7, once under the ceiling of row 2 and once under its gap.
    const std::vector<std::string> rows = {
        "##########",
        "#........#",
        "###...####",
        "#........#",
        "#........#",
        "#........#",
        "#........#",
        "#......P.#",
        "##########",
    };
    struct TCase {
        float X;
        float TopAtLeast, TopBelow;
    };
    const TCase cases[] = {
        {7.0f, 4.5f, 5.0f},   // the head stops once FloorAt(X, Y - 2) reads row 2
        {4.5f, 3.0f, 4.5f},   // under the gap, three cells wide, the jump rises its full height
    };
    for (const TCase& c : cases) {
        Play(rows);
        Player.X = c.X;
        Rec_HoldKey(KeyW);
        float top = Player.Y;
        for (int32_t i = 0; i < 40; i++) {
            GameTick();
            top = std::min(top, Player.Y);
        }
        EXPECT_GE(top, c.TopAtLeast) << c.X;
        EXPECT_LT(top, c.TopBelow) << c.X;
        Rec_HoldKey(KeyW, false);
        TearDown();
    }
}

TEST_F(Movement, WalkSpeedsAndTheWallGap)
{
    struct TCase {
        bool CursorRight;
        int32_t Key;
        bool AlsoOther;
        float PerTick;   // + right
    };
    const TCase cases[] = {
        {true, KeyD, false, 0.1f},     // forward right
        {true, KeyA, false, -0.05f},   // backing left, away from the cursor
        {false, KeyA, false, -0.1f},   // forward left
        {false, KeyD, false, 0.05f},   // backing right
        {true, KeyD, true, -0.05f},    // A and D together walk left
    };
    for (const TCase& c : cases) {
        Play(Room);
        Face(c.CursorRight);
        const float start = Player.X;
        Rec_HoldKey(c.Key);
        if (c.AlsoOther)
            Rec_HoldKey(c.Key == KeyD ? KeyA : KeyD);
        Ticks(10);
        EXPECT_NEAR(Player.X - start, 10 * c.PerTick, 1e-4) << c.CursorRight << " " << c.Key;
        Rec_HoldKey(KeyA, false);
        Rec_HoldKey(KeyD, false);
        TearDown();
    }
}

TEST_F(Movement, WalkingIntoAWallStopsAboutEightTenthsOff)
{
    Play(Room);
    Rec_HoldKey(KeyD);
    Ticks(300);
    // Cell c spans [c, c + 1]: the right wall, column 19, begins at 19; the
    // probe 0.9 ahead of the body stops it 0.8 to 1 tile short.
    EXPECT_LE(Player.X, 19.0f - 0.8f);
    EXPECT_GE(Player.X, 19.0f - 1.0f - 0.0001f);
    Face(false);
    Rec_HoldKey(KeyD, false);
    Rec_HoldKey(KeyA);
    Ticks(300);
    EXPECT_GE(Player.X, 1.0f + 0.8f);
    EXPECT_LE(Player.X, 1.0f + 1.0f + 0.0001f);
}

TEST_F(Movement, WalkingPosesFollowThePhaseAndTheAirPoseTucksTheLegs)
{
    Play(Room);
    Rec_HoldKey(KeyD);
    GameTick();   // phase 6, forward: LegPose(6, 45, 45)
    int32_t l1 = 0, f1 = 0, l2 = 0, f2 = 0;
    LegPose(6, 45, 45, l1, f1, l2, f2);
    EXPECT_EQ(Player.Leg1, l1);
    EXPECT_EQ(Player.Foot2, f2);
    Face(false);  // now backing away: LegPose(-phase, 22.5, 30)
    const int32_t phase = WalkPhase + 6;
    GameTick();
    LegPose(-phase, 22.5f, 30, l1, f1, l2, f2);
    EXPECT_EQ(Player.Leg1, l1);
    EXPECT_EQ(Player.Foot1, f1);

    Rec_HoldKey(KeyD, false);
    Rec_HoldKey(KeyW);
    GameTick();
    for (int32_t i = 0; i < 30; i++)
        GameTick();
    // In the air the legs have been relaxing towards the tucked pose.
    EXPECT_GT(Player.Foot1, 120);
    EXPECT_GT(Player.Leg1, 100);
}

}  // namespace
