// The world hash: every field of the world counts, padding bytes and the
// dead entries past a list's count do not, and a record that gains a field
// is caught here until the hash takes it in.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "gui.h"
#include "items.h"
#include "level.h"
#include "platform.h"
#include "play_fixture.h"
#include "world_hash.h"

namespace {

class WorldHashTest : public PlayFixture {
protected:
    TTexture Head = {8, 8, 0, 0}, Arm = {4, 12, 0, 0};

    void SetUp() override
    {
        StartGame({"#######",
                   "#P..s.#",
                   "#.T...#",
                   "#.L...#",
                   "#######"});
        RandSeed(9);
        ZombieCount = BulletCount = GrenadeCount = ParticleCount = GibCount = FloatTextCount = SmokePuffCount = 1;
        Player.InventoryCount = 2;
        Gibs[0].Texture = &Head;
        ASSERT_GE(LiftCount, 1);
        ASSERT_GE(SpawnPointCount, 1);
    }
};

TEST_F(WorldHashTest, EveryPartOfTheWorldCounts)
{
    const struct {
        const char* Field;
        std::function<void()> Change;
    } cases[] = {
        {"Player.X", [] { Player.X += 0.5f; }},
        {"Player.Inventory[1].Weapon", [] { Player.Inventory[1].Weapon++; }},
        {"Player.InventoryCount", [] { Player.InventoryCount++; }},
        {"Player.Score", [] { Player.Score++; }},
        {"Player.Medkits", [] { Player.Medkits++; }},
        {"Zombies[0].Class", [] { Zombies[0].Class++; }},
        {"Zombies[0].LostTicks", [] { Zombies[0].LostTicks++; }},
        {"Zombies[0].HasPalm", [] { Zombies[0].HasPalm = !Zombies[0].HasPalm; }},
        {"ZombieCount", [] { ZombieCount++; }},
        {"Bullets[0].Weapon", [] { Bullets[0].Weapon++; }},
        {"Bullets[0].Life", [] { Bullets[0].Life++; }},
        {"Grenades[0].Spin", [] { Grenades[0].Spin++; }},
        {"Particles[0].Radius", [] { Particles[0].Radius++; }},
        {"Gibs[0].Texture", [this] { Gibs[0].Texture = &Arm; }},
        {"Gibs[0].Life", [] { Gibs[0].Life++; }},
        {"FloatTexts[0].Y", [] { FloatTexts[0].Y -= 1; }},
        {"SmokePuffs[0].Variant", [] { SmokePuffs[0].Variant++; }},
        {"RainDrops[99].Y", [] { RainDrops[99].Y++; }},
        {"Lifts[0].AtTop", [] { Lifts[0].AtTop = !Lifts[0].AtTop; }},
        {"Lifts[0].Doors", [] { Lifts[0].Doors += 0.25f; }},
        {"SpawnPoints[0].Kind", [] { SpawnPoints[0].Kind++; }},
        {"Stats.Hits", [] { Stats.Hits++; }},
        {"Stats.ShotsFired", [] { Stats.ShotsFired++; }},
        {"GameState", [] { GameState = StateGameOver; }},
        {"IntroTicks", [] { IntroTicks++; }},
        {"BossCount", [] { BossCount++; }},
        {"SpawnDelay", [] { SpawnDelay++; }},
        {"LightningTimer", [] { LightningTimer++; }},
        {"AttackMusicTimer", [] { AttackMusicTimer++; }},
        {"WalkPhase", [] { WalkPhase++; }},
        {"PrevFireButton", [] { PrevFireButton = !PrevFireButton; }},
        {"ViewOriginY", [] { ViewOriginY++; }},
        {"PlayerRiding", [] { PlayerRiding = !PlayerRiding; }},
        {"GUI_CursorX", [] { GUI_CursorX++; }},
        {"GUI_ButtonWasDown", [] { GUI_ButtonWasDown = !GUI_ButtonWasDown; }},
        {"the random generator", [] { Random(10); }},
        {"a map cell's Value", [] { MapCell(3, 2).Value++; }},
        {"a map cell's Variant", [] { MapCell(0, 0).Variant++; }},
        {"a float's sign (-0)", [] { Player.VY = -0.0f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        const uint64_t before = WorldHash();
        EXPECT_EQ(WorldHash(), before) << "the hash reads the world and changes nothing";
        c.Change();
        EXPECT_NE(WorldHash(), before);
    }
}

TEST_F(WorldHashTest, DeadEntriesPaddingAndWhereATextureLiesDoNotCount)
{
    const uint64_t before = WorldHash();

    // Past the count: what a removed entry left behind.
    Zombies[1].Health = 77;
    Bullets[5].X = 3;
    Particles[9999].Life = 4;
    Player.Inventory[2].Clips = 9;
    EXPECT_EQ(WorldHash(), before);

    // The three bytes after a bullet's weapon byte hold whatever was there.
    const TBullet clean = Bullets[0];
    std::memset(&Bullets[0], 0xAB, sizeof Bullets[0]);
    Bullets[0].X = clean.X;
    Bullets[0].Y = clean.Y;
    Bullets[0].Angle = clean.Angle;
    Bullets[0].Weapon = clean.Weapon;
    Bullets[0].HitZombie = clean.HitZombie;
    Bullets[0].Life = clean.Life;
    EXPECT_EQ(WorldHash(), before);

    // The same picture at another address: another run's handle.
    TTexture again = Head;
    Gibs[0].Texture = &again;
    EXPECT_EQ(WorldHash(), before);
}

TEST_F(WorldHashTest, FoldingKeepsEveryBitInPlay)
{
    EXPECT_NE(FoldHash(1), FoldHash(1ull << 32 | 1));
    EXPECT_NE(FoldHash(1ull << 40), 0u);
    EXPECT_EQ(FoldHash(0x0000000100000001ull), 0u);
}

// A record that gains a field must join the hash: when one of these sizes
// changes, add the new field to sim/world_hash.cpp, then the size here.
TEST(WorldHashRecords, EveryRecordIsHashedFieldByField)
{
    EXPECT_EQ(sizeof(TPlayer), 3200u) << "TPlayer changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TInvSlot), 12u) << "TInvSlot changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TZombie), 92u) << "TZombie changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TBullet), 24u) << "TBullet changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TGrenade), 20u) << "TGrenade changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TParticle), 32u) << "TParticle changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TGib), 40u) << "TGib changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TFloatText), 16u) << "TFloatText changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TSmokePuff), 16u) << "TSmokePuff changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TRainDrop), 8u) << "TRainDrop changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TLift), 28u) << "TLift changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TSpawnPoint), 12u) << "TSpawnPoint changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TStats), 24u) << "TStats changed: hash the new field in WorldHash";
    EXPECT_EQ(sizeof(TMapCell), 12u) << "TMapCell changed: hash the new field in WorldHash";
}

}  // namespace
