// Grenades: the throw from its slot, the arc, the blast on the first solid
// cell, its score and its reach; the player and the walls come to no harm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow.h"
#include "grenades.h"
#include "level.h"
#include "platform.h"
#include "play_fixture.h"
#include "scene.h"
#include "weapons.h"

namespace {

enum { Ossmarch = 0, Vorkanth = 1, Boss = 2 };

const std::vector<std::string> Yard = {
    "########################################",
    "#......................................#",
    "#......................................#",
    "#......................................#",
    "#......................................#",
    "#......................................#",
    "#..P...................................#",
    "########################################",
};

class Grenades_ : public SeededPlayFixture {
protected:
    Grenades_() : SeededPlayFixture(424242) {}
    void Play(const std::vector<std::string>& Rows = Yard)
    {
        StartGame(Rows);
        GameState = StatePlay;
        GameDraw();
        Rec_SetCursor(ViewOriginX + 16 * 10, ViewOriginY + 16 * 2);   // up and to the right
        ReadPointer();
        Rec_Clear();
    }
    void Throw(void)
    {
        Rec_HoldButton(1);
        GameTick();
        Rec_HoldButton(1, false);
    }
};

TEST_F(Grenades_, ThrowingTakesTheSlotAwayAndReturnsToTheFirst)
{
    Play();
    Player.Inventory[1] = {1, 0, WeaponGrenade};
    Player.Inventory[2] = {30, 2, WeaponAk47};
    Player.InventoryCount = 3;
    Player.Slot = 1;
    Throw();
    EXPECT_EQ(GrenadeCount, 1);
    EXPECT_EQ(Stats.GrenadesThrown, 1);
    EXPECT_EQ(Stats.ShotsFired, 0);
    EXPECT_EQ(Player.InventoryCount, 2);
    EXPECT_EQ(Player.Inventory[1].Weapon, WeaponAk47) << "the last slot fills the hole";
    EXPECT_EQ(Player.Slot, 0);
    EXPECT_EQ(Player.FireDelay, 0) << "a throw sets no fire delay";
    EXPECT_EQ(CallsOn("Snd_Play", "Data/Weapons/HEFire.wav").size(), 1u);
}

// With every grenade place in the air the throw is refused, not lost: the
// grenade stays in hand, nothing is counted and nothing sounds.
TEST_F(Grenades_, AThrowWithNoRoomInTheAirKeepsTheGrenade)
{
    Play();
    Player.Inventory[1] = {1, 0, WeaponGrenade};
    Player.InventoryCount = 2;
    Player.Slot = 1;
    // Eleven hanging in the open air of the yard, far from any wall.
    for (int32_t i = 0; i < GrenadeCapacity; i++)
        *AppendEntry(Grenades, GrenadeCount) = {20.0f + i, 2.0f, 0, -0.01f, 0};
    Throw();
    EXPECT_EQ(GrenadeCount, GrenadeCapacity);
    EXPECT_EQ(Player.InventoryCount, 2);
    EXPECT_EQ(Player.Slot, 1);
    EXPECT_EQ(Stats.GrenadesThrown, 0);
    EXPECT_TRUE(CallsOn("Snd_Play", "Data/Weapons/HEFire.wav").empty());

    // One place free: thrown.
    GameTick();
    RemoveEntry(Grenades, GrenadeCount, 0);
    Throw();
    EXPECT_EQ(GrenadeCount, GrenadeCapacity);
    EXPECT_EQ(Player.InventoryCount, 1);
    EXPECT_EQ(Stats.GrenadesThrown, 1);
}

TEST_F(Grenades_, TheGrenadeFollowsThePreviewArcAndExplodesOnTheFirstSolidCell)
{
    Play();
    Player.Inventory[0] = {1, 0, WeaponGrenade};
    AimWeapon();
    float x = 0, y = 0, vx = 0, vy = 0;
    GrenadeStart(true, x, y, vx, vy);
    int32_t flight = 0;
    do {
        GrenadeFlightStep(x, y, vx, vy);
        flight++;
    } while (!IsWall(x, y));
    Throw();
    ASSERT_EQ(GrenadeCount, 1);
    const int32_t spin = Grenades[0].Spin;
    GameTick();
    EXPECT_EQ(Grenades[0].Spin, spin + 4) << "it spins as it flies";
    int32_t ticks = 1;
    while (GrenadeCount > 0 && ticks < 1000) {
        GameTick();
        ticks++;
    }
    EXPECT_EQ(ticks, flight) << "the throw's own tick does not move it; then it flies the previewed path";
    EXPECT_EQ(CallsOn("Snd_Play", "Data/Sound/explosion.wav").size(), 1u);
    EXPECT_EQ(ParticleCount, 100);
    EXPECT_EQ(Particles[0].Color, 0xFFFFFF);
    EXPECT_EQ(Particles[0].Life, 32);
}

TEST_F(Grenades_, AGrenadeIntoAWallPointBlankExplodesOnItsFirstTick)
{
    Play();
    Player.Inventory[0] = {1, 0, WeaponGrenade};
    Throw();
    ASSERT_EQ(GrenadeCount, 1);
    // A wall right where its first move takes it.
    const TGrenade& g = Grenades[0];
    TMapCell& cell = MapCell(CellOf(g.X + g.VX), CellOf(g.Y + g.VY));
    cell.Kind = TileWall;
    cell.Variant = 3;
    cell.Value = 100;
    GameTick();
    EXPECT_EQ(GrenadeCount, 0);
    EXPECT_EQ(cell.Kind, TileWall) << "walls take no harm";
    EXPECT_EQ(cell.Value, 100);
}

TEST_F(Grenades_, TheBlastPaysForHealthLeftAndReachesSixteenTiles)
{
    Play();
    struct TCase {
        int32_t Class;
        float X;
        int32_t Health;
        bool Caught;
        int32_t Points;
    };
    // The blast at (20.5, 7.2), in the floor: every zombie stands on row 6.
    const TCase cases[] = {
        {Ossmarch, 25.0f, 80, true, 8},      // Round(80 * 0.1)
        {Vorkanth, 10.0f, 35, true, 7},      // Round(35 * 0.2)
        {Boss, 30.0f, 1000, true, 400},      // bosses die like the rest
        {Ossmarch, 20.0f, 0, true, 0},       // already dead: nothing
        {Ossmarch, 21.0f, -40, true, 0},     // shot below zero: costs nothing
        {Ossmarch, 36.6f, 80, false, 0},     // just past 16 tiles
    };
    for (const TCase& c : cases)
        PlaceZombie(c.Class, c.X, 6.0f, c.Health);
    TGrenade& g = Grenades[GrenadeCount++];
    g = TGrenade{};
    g.X = 20.5f;
    g.Y = 7.2f;   // in the floor (row 7 spans 7 to 8): it goes off on its next move
    const int32_t health = Player.Health;
    FlyGrenades();
    ASSERT_EQ(GrenadeCount, 0);
    int32_t total = 0;
    for (size_t i = 0; i < std::size(cases); i++) {
        EXPECT_EQ(Zombies[i].Health, cases[i].Caught ? 0 : cases[i].Health) << i;
        total += cases[i].Points;
    }
    EXPECT_EQ(Player.Score, total);
    EXPECT_EQ(GibCount, 5 * 4) << "four smoking parts for each zombie caught";
    for (int32_t i = 0; i < GibCount; i++)
        EXPECT_TRUE(Gibs[i].Smoking);
    EXPECT_EQ(ZombieCount, 6) << "the zombie step removes them, not the blast";
    EXPECT_EQ(Player.Health, health);
}

}  // namespace
