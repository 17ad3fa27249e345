// Every lift of the shipped level ridden both ways through the real tick:
// the player ends at the other stop standing on its floor, not inside a wall
// and not falling, and can walk off.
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


class ShippedLifts : public ShippedGameTest {
protected:
    void SetUp() override
    {
        ShippedGameTest::SetUp();
        ASSERT_TRUE(StartLevel("First")) << LevelError;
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

TEST_F(ShippedLifts, EveryRideEndsStandingOnTheOtherFloor)
{
    ASSERT_GE(LiftCount, 1);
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
            EXPECT_EQ(Player.Y, (float)to);
            EXPECT_EQ(Player.VY, 0.0f);
            EXPECT_TRUE(FloorAt(Player.X, Player.Y + 1));
            EXPECT_FALSE(WallAt(Player.X, Player.Y));
            // And he can walk off a little.
            Rec_HoldKey(KeyD);
            Ticks(15);
            Rec_HoldKey(KeyD, false);
            EXPECT_GT(std::fabs(Player.X - l.X), 0.5f);
            EXPECT_EQ(Player.Y, (float)to);
        }
    }
}

}  // namespace
