// Levels a paint program or a damaged file can make: no start, no floor, no
// walls, a single cell. The zombies, the bullets, a grenade and the drawing
// run on them for a long fight and keep the world in order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ambient.h"
#include "flow.h"
#include "level.h"
#include "play_fixture.h"
#include "scene.h"

namespace {

class DamagedLevel : public SeededPlayFixture {
protected:
    DamagedLevel() : SeededPlayFixture(4242) {}
};

bool Finite(float V)
{
    return std::isfinite(V) && std::fabs(V) < 1e6f;
}

// Every position the tick keeps is a number, and every list within its room.
void ExpectWorldInOrder(const std::string& What, int32_t Tick)
{
    ASSERT_TRUE(Finite(Player.X) && Finite(Player.Y)) << What << " tick " << Tick << ": player at " << Player.X << ", " << Player.Y;
    ASSERT_TRUE(ZombieCount >= 0 && ZombieCount <= ZombieCapacity) << What;
    ASSERT_TRUE(BulletCount >= 0 && BulletCount <= BulletCapacity) << What;
    ASSERT_TRUE(ParticleCount >= 0 && ParticleCount <= ParticleCapacity) << What;
    for (int32_t i = 0; i < ZombieCount; i++)
        ASSERT_TRUE(Finite(Zombies[i].X) && Finite(Zombies[i].Y)) << What << " tick " << Tick << ": zombie " << i;
    for (int32_t i = 0; i < BulletCount; i++)
        ASSERT_TRUE(Finite(Bullets[i].X) && Finite(Bullets[i].Y)) << What << " tick " << Tick << ": bullet " << i;
}

TEST_F(DamagedLevel, AFightOnAStrangeMapKeepsTheWorldInOrder)
{
    const struct {
        const char* What;
        std::vector<std::string> Rows;
        bool Spawns;   // zombies must come
    } maps[] = {
        {"no start", {"########", "#s....s#", "#......#", "########"}, true},
        {"no floor: walls and spawn points only", {"s######s", "########", "###P####", "s######s"}, true},
        {"no walls: the player and zombies stand on the map's edge", {"s......s", "........", "...P....", "s......s"}, true},
        {"a single cell", {"s"}, true},
        {"the start on the edge of a map without walls", {"P.s", "..."}, true},
        {"nothing but the start", {"P"}, false},
    };
    for (const auto& m : maps) {
        SCOPED_TRACE(m.What);
        StartGame(m.Rows);
        GameState = StatePlay;
        Player.Difficulty = 4;
        // A grenade in the hand first, then the pistol, firing all the while
        // (it fires once per pull).
        Player.Inventory[Player.InventoryCount++] = {1, 0, 3};
        Player.Slot = Player.InventoryCount - 1;
        Rec_SetCursor(700, 100);
        int32_t bulletsSeen = 0, zombiesSeen = 0;
        for (int32_t t = 0; t < 3000; t++) {
            if (t == 20)
                Player.Slot = 0;
            Rec_HoldKey(t / 300 % 2 ? 65 : 68);         // walk one way, then the other
            Rec_HoldKey(t / 300 % 2 ? 68 : 65, false);
            Rec_HoldKey(87, t % 200 == 0);                // a jump now and then
            Rec_HoldButton(1, t % 15 < 5);                // the trigger pulled again and again
            if ((t + 1) * 10 / 64 != t * 10 / 64)   // the 64 ms timer: spawning
                GameTimer64();
            GameTick();
            if (t % 10 == 0)
                GameDraw();
            bulletsSeen += BulletCount;
            zombiesSeen += ZombieCount;
            ExpectWorldInOrder(m.What, t);
            if (HasFatalFailure())
                return;
            if (GameState != StatePlay)
                break;
        }
        Rec_HoldButton(1, false);
        EXPECT_GT(Stats.ShotsFired, 0);
        EXPECT_GT(bulletsSeen, 0) << "the bullets flew";
        if (m.Spawns) {
            EXPECT_GT(zombiesSeen, 0) << "zombies came";
        }
        TearDown();
    }
}

}  // namespace
