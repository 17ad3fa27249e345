// The stress world that the benchmarks time: built on the shipped level as
// described, the same from the same seed, and still full after any number of
// ticks with the refill between them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "assets.h"
#include "data_support.h"
#include "flow.h"
#include "level.h"
#include "player.h"
#include "stress_world.h"
#include "u_const.h"
#include "world.h"
#include "world_hash.h"

namespace {

class StressWorld : public ShippedGameTest {
protected:
    void SetUp() override
    {
        ShippedGameTest::SetUp();
        ASSERT_TRUE(StressWorldBuild(11)) << LevelError;
    }
    static void Run(int32_t Ticks)
    {
        for (int32_t i = 0; i < Ticks; i++) {
            GameTick();
            StressWorldRefill();
            Rec_Clear();
        }
    }
};

int32_t Bosses(void)
{
    int32_t n = 0;
    for (int32_t i = 0; i < ZombieCount; i++)
        n += ZombieClasses[Zombies[i].Class].Ordinary ? 0 : 1;
    return n;
}

// Every list at its stress count, the zombies chasing on the player's floor
// around him, the flying things in free cells of his room.
void ExpectFull(void)
{
    EXPECT_EQ(GameState, StatePlay);
    EXPECT_EQ(ZombieCount, StressZombies);
    EXPECT_EQ(Bosses(), StressBosses);
    EXPECT_EQ(BossCount, StressBosses);
    EXPECT_EQ(BulletCount, StressBullets);
    EXPECT_EQ(GrenadeCount, StressGrenades);
    EXPECT_EQ(ParticleCount, StressParticles);
    EXPECT_EQ(GibCount, StressGibs);
    EXPECT_EQ(SmokePuffCount, StressSmokePuffs);
    const TLift& l = Lifts[StressLift()];
    EXPECT_EQ(l.State, LiftTravelling);
    EXPECT_EQ(Player.Health, Levels[Player.Level].MaxHealth);
}

TEST_F(StressWorld, IsBuiltAsDescribed)
{
    ExpectFull();
    // The player in the lift's cab at its stop on his start floor, the middle one of the level.
    const TLift& l = Lifts[StressLift()];
    EXPECT_EQ(Player.X, (float)l.X);
    EXPECT_EQ(Player.Y, (float)StressFloorRow());
    EXPECT_TRUE(l.Y == StressFloorRow() || l.Y - l.Height == StressFloorRow());
    EXPECT_GT(StressFloorRow(), 10);
    EXPECT_LT(StressFloorRow(), MapHeight - 10);
    for (int32_t i = 0; i < ZombieCount; i++) {
        const TZombie& z = Zombies[i];
        SCOPED_TRACE("zombie " + std::to_string(i));
        EXPECT_EQ(z.Mode, ModeChasing);
        EXPECT_EQ(z.Y, (float)StressFloorRow());
        EXPECT_TRUE(FloorAt(z.X, z.Y + 1));
        EXPECT_FALSE(WallAt(z.X, z.Y));
        EXPECT_GE(std::fabs(z.X - Player.X), 2.0f);
        EXPECT_LE(std::fabs(z.X - Player.X), 20.0f);
        EXPECT_GT(z.Health, 0);
    }
    int32_t left = 0, right = 0;
    for (int32_t i = 0; i < ZombieCount; i++)
        (Zombies[i].X < Player.X ? left : right)++;
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
    // Bullets every way: some of each quarter.
    int32_t quarters[4] = {};
    for (int32_t i = 0; i < BulletCount; i++) {
        EXPECT_FALSE(IsWall(Bullets[i].X, Bullets[i].Y));
        EXPECT_EQ(Bullets[i].HitZombie, -1);
        quarters[((Bullets[i].Angle % 360 + 360) % 360) / 90]++;
    }
    for (int32_t q : quarters)
        EXPECT_GT(q, 5);
    for (int32_t i = 0; i < GrenadeCount; i++)
        EXPECT_FALSE(IsWall(Grenades[i].X, Grenades[i].Y));
    // The rain is placed, not left in one corner.
    EXPECT_NE(RainDrops[0].X, RainDrops[1].X);
}

TEST_F(StressWorld, OneSeedOneWorld)
{
    const uint64_t first = WorldHash();
    Run(20);
    const uint64_t later = WorldHash();
    ASSERT_TRUE(StressWorldBuild(11));
    EXPECT_EQ(WorldHash(), first);
    Run(20);
    EXPECT_EQ(WorldHash(), later);
    ASSERT_TRUE(StressWorldBuild(12));
    EXPECT_NE(WorldHash(), first);
}

// A fight goes on: zombies die and come again, bullets hit, grenades burst,
// and after every tick the refill has the world full again with the player
// never more than a row off his floor.
TEST_F(StressWorld, StaysFullThroughTheFight)
{
    for (int32_t t = 0; t < 300; t++) {
        Run(1);
        ASSERT_NO_FATAL_FAILURE(ExpectFull());
        ASSERT_LE(std::fabs(Player.Y - StressFloorRow()), 1.0f) << "tick " << t;
        ASSERT_EQ(Player.X, (float)Lifts[StressLift()].X) << "tick " << t;
    }
    EXPECT_GT(Stats.ZombiesKilled, StressZombies);
    EXPECT_GT(Stats.Hits, 100);
    EXPECT_GT(Stats.Headshots, 0);
}

}  // namespace
