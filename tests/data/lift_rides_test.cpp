// Every lift of the shipped level and of the players' example ridden both
// ways through the real tick: the player ends at the other stop standing on
// its floor, not inside a wall and not falling, and can walk off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "assets.h"
#include "data_support.h"
#include "flow.h"
#include "game_init.h"
#include "keys.h"
#include "level.h"
#include "player.h"
#include "world.h"

namespace {


// The shipped level by its name, the example by its path.
class ShippedLifts : public ShippedGameTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        ShippedGameTest::SetUp();
        if (GetParam() == "First") {
            ASSERT_TRUE(StartLevel("First")) << LevelError;
        } else {
            TLevelImage image{};
            uint32_t crc = 0;
            ASSERT_TRUE(ReadLevelFile(GetParam().c_str(), image, &crc)) << LevelError;
            ASSERT_TRUE(StartLevelImage(image, GetParam().c_str())) << LevelError;
        }
        GameState = StatePlay;
    }
    static void Ticks(int32_t N)
    {
        for (int32_t i = 0; i < N; i++)
            GameTick();
    }
    // Called from where the cab waits; answers the row it was called from.
    static int32_t RideFromStop(TLift& L)
    {
        const int32_t from = L.AtTop ? L.Y - L.Height : L.Y;
        Player.X = (float)L.X;
        Player.Y = (float)from;
        Player.VY = 0;
        Rec_HoldButton(MouseRight);
        GameTick();
        Rec_HoldButton(MouseRight, false);
        Ticks(700);
        return from;
    }
};

TEST_P(ShippedLifts, EveryRideEndsStandingOnTheOtherFloor)
{
    ASSERT_GE(LiftCount, 1);
    // On an even row the floor probe rounds (ties to even) to the row itself:
    // a figure standing there sinks a hundredth of a row and is snapped back
    // every other tick. The shipped level's floors are all under odd rows, the
    // example's under even ones.
    const float sink = GetParam() == "First" ? 0.0f : 0.0101f;
    for (int32_t i = 0; i < LiftCount; i++) {
        TLift& l = Lifts[i];
        for (int32_t way = 0; way < 2; way++) {
            SCOPED_TRACE("lift at column " + std::to_string(l.X) + ", row " + std::to_string(l.Y) +
                         (l.AtTop ? ", down" : ", up"));
            const int32_t from = RideFromStop(l);
            const int32_t to = from == l.Y ? l.Y - l.Height : l.Y;
            ASSERT_EQ(l.State, LiftWaiting);
            EXPECT_EQ(l.AtTop, to != l.Y);
            EXPECT_EQ(Player.X, (float)l.X);
            EXPECT_EQ(Player.Y, (float)to);
            // Let go, he stays on the floor of the stop: ground under him, no wall in his body.
            Ticks(200);
            EXPECT_NEAR(Player.Y, (float)to, sink);
            EXPECT_NEAR(Player.VY, 0.0f, sink);
            EXPECT_TRUE(FloorAt(Player.X, (float)to + 1 + sink));
            EXPECT_FALSE(WallAt(Player.X, Player.Y));
            // And he can walk off a little.
            Rec_HoldKey(KeyD);
            Ticks(15);
            Rec_HoldKey(KeyD, false);
            EXPECT_GT(std::fabs(Player.X - l.X), 0.5f);
            EXPECT_NEAR(Player.Y, (float)to, sink);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLifts, ::testing::Values("First", GAME_DOC_DIR "/example.bmp"),
                         [](const ::testing::TestParamInfo<std::string>& Info) {
                             return Info.param == "First" ? std::string("First") : std::string("Example");
                         });

}  // namespace
