// The world's lists, their helpers and the reset.
#include <gtest/gtest.h>

#include <vector>

#include "assets.h"
#include "game_init.h"
#include "game_start.h"
#include "items.h"
#include "level.h"
#include "platform.h"
#include "recorder.h"
#include "world.h"

namespace {

// Each test starts from the state ResetGame leaves, with Rec_Install run before it, and ResetGame
// runs again afterwards so no test leaves list entries or changed globals for the next one.
class World : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rec_Install();
        ResetGame();
    }
    void TearDown() override { ResetGame(); }
};

// ---------------------------------------------------------------- capacities

TEST_F(World, FullListsKeepTheirEntriesAndDropTheNewOne)
{
    // The loop makes one call more than the capacity, so the last call meets a full list. Colour
    // carries the call index, so a last slot holding Capacity - 1 shows that the extra entry was
    // dropped and no stored entry was overwritten.
    for (int32_t i = 0; i <= ParticleCapacity; i++)
        SpawnParticle(1, 0, i, 0, 0, 1, 1);
    EXPECT_EQ(ParticleCount, ParticleCapacity);
    EXPECT_EQ(Particles[ParticleCapacity - 1].Color, ParticleCapacity - 1);
    EXPECT_EQ(Particles[0].Color, 0);

    // Same check for float texts: X carries the call index, and the call past capacity must leave
    // the count and the last slot alone.
    for (int32_t i = 0; i <= FloatTextCapacity; i++)
        AddFloatText(1, (float)i, 0);
    EXPECT_EQ(FloatTextCount, FloatTextCapacity);
    EXPECT_EQ(FloatTexts[FloatTextCapacity - 1].X, (float)(FloatTextCapacity - 1));

    // A null texture is accepted here because only positions and the count are checked.
    for (int32_t i = 0; i <= GibCapacity; i++)
        SpawnGib(false, false, nullptr, (float)i, 0);
    EXPECT_EQ(GibCount, GibCapacity);
    EXPECT_EQ(Gibs[GibCapacity - 1].X, (float)(GibCapacity - 1));
}

TEST_F(World, AppendGivesAZeroedEntryAndRefusesBrokenCounts)
{
    // The slot is dirtied first, so a Health of 0 afterwards shows that AppendEntry clears the
    // slot it hands out and does not return stale data.
    Zombies[0].Health = 99;
    TZombie* z = AppendEntry(Zombies, ZombieCount);
    ASSERT_EQ(z, &Zombies[0]);
    EXPECT_EQ(z->Health, 0);
    EXPECT_EQ(ZombieCount, 1);

    // With a negative count AppendEntry returns nullptr and leaves the count unchanged.
    int32_t broken = -1;
    EXPECT_EQ(AppendEntry(Bullets, broken), nullptr);
    EXPECT_EQ(broken, -1);
}

// ---------------------------------------------------------------- removal

TEST_F(World, RemovalCopiesTheLastEntryIntoTheHole)
{
    // X runs 0, 1, 2, 3. Removing index 1 copies the last entry (X 3) into the hole and shrinks
    // the count, so the order becomes 0, 3, 2 and is not kept.
    for (int32_t i = 0; i < 4; i++)
        AddFloatText(1, (float)i, 0);
    RemoveEntry(FloatTexts, FloatTextCount, 1);
    ASSERT_EQ(FloatTextCount, 3);
    EXPECT_EQ(FloatTexts[0].X, 0.0f);
    EXPECT_EQ(FloatTexts[1].X, 3.0f);
    EXPECT_EQ(FloatTexts[2].X, 2.0f);

    RemoveEntry(FloatTexts, FloatTextCount, 2);  // the last one
    EXPECT_EQ(FloatTextCount, 2);
    EXPECT_EQ(FloatTexts[1].X, 3.0f);
    RemoveEntry(FloatTexts, FloatTextCount, 5);  // no such entry
    EXPECT_EQ(FloatTextCount, 2);
    RemoveEntry(FloatTexts, FloatTextCount, 0);
    RemoveEntry(FloatTexts, FloatTextCount, 0);  // the only one
    EXPECT_EQ(FloatTextCount, 0);
}

// Walking backwards is safe with swap-removal. After removing index i, the entry moved into i
// comes from a higher index that was already visited. Trace: i 6 (even) is the last entry and is
// simply dropped; at i 4 the entry X 5 moves into slot 4; the loop then goes on to 3, so each
// entry is seen exactly once.
TEST_F(World, WalkingFromTheLastEntryVisitsEachOnceWhileRemoving)
{
    for (int32_t i = 0; i < 7; i++)
        AddFloatText(1, (float)i, 0);
    std::vector<float> visited;
    for (int32_t i = FloatTextCount - 1; i >= 0; i--) {
        visited.push_back(FloatTexts[i].X);
        if ((int32_t)FloatTexts[i].X % 2 == 0)
            RemoveEntry(FloatTexts, FloatTextCount, i);
    }
    EXPECT_EQ(visited, (std::vector<float>{6, 5, 4, 3, 2, 1, 0}));
    ASSERT_EQ(FloatTextCount, 3);
    for (int32_t i = 0; i < FloatTextCount; i++)
        EXPECT_EQ((int32_t)FloatTexts[i].X % 2, 1);
}

// ---------------------------------------------------------------- the spawn helpers

TEST_F(World, FloatTextLivesFourHundredTicks)
{
    // Kind and position come from the arguments, and Life is always set to 400 whatever they are.
    AddFloatText(4, 2.5f, -1.0f);
    ASSERT_EQ(FloatTextCount, 1);
    EXPECT_EQ(FloatTexts[0].Kind, 4);
    EXPECT_EQ(FloatTexts[0].Life, 400);
    EXPECT_EQ(FloatTexts[0].X, 2.5f);
    EXPECT_EQ(FloatTexts[0].Y, -1.0f);
}

TEST_F(World, ParticleFliesAgainstItsAngle)
{
    // The rows show velocity as minus (Speed / 12) along the angle: angle 0 at speed 12 gives VX
    // -1, and angle 180 at speed 24 gives VX 2. Life is 16 × LifeScale with halves rounded to
    // even, and Speed does not affect it: 16 × 0.5 is 8 even at speed 24.
    struct {
        int32_t Angle;
        float Speed, LifeScale;
        float VX, VY;
        int32_t Life;
    } cases[] = {
        {0, 12, 1, -1, 0, 16},
        {90, 6, 1, 0, -0.5f, 16},
        {180, 24, 0.5f, 2, 0, 8},
        {270, 12, 0.15625f, 0, 1, 2},    // 2.5 ties to 2
        {45, 12, 0.21875f, -0.70710678f, -0.70710678f, 4},  // 3.5 ties to 4
        {0, 12, 0.0f, -1, 0, 0},
    };
    for (const auto& c : cases) {
        ParticleCount = 0;
        // The first argument becomes Radius, the second is the angle in degrees, and the colour is
        // stored exactly as passed.
        SpawnParticle(3, c.Angle, 0x123456, 1.5f, 2.5f, c.Speed, c.LifeScale);
        const TParticle& p = Particles[0];
        EXPECT_NEAR(p.VX, c.VX, 1e-5) << c.Angle;
        EXPECT_NEAR(p.VY, c.VY, 1e-5) << c.Angle;
        EXPECT_EQ(p.Life, c.Life) << c.Angle;
        EXPECT_EQ(p.MaxLife, c.Life) << c.Angle;
        EXPECT_EQ(p.X, 1.5f);
        EXPECT_EQ(p.Y, 2.5f);
        EXPECT_EQ(p.Color, 0x123456);
        EXPECT_EQ(p.Radius, 3);
    }
}

TEST_F(World, GibDrawsItsDriftThenItsAngle)
{
    // The marker's address is used only as a pointer value to compare. The test never dereferences
    // it.
    int marker = 0;
    const PTexture texture = reinterpret_cast<PTexture>(&marker);
    RandSeed(42);
    SpawnGib(true, true, texture, 3, 4);
    SpawnGib(false, false, texture, 3, 4);
    // Reseeding with the same value replays the draws the two SpawnGib calls made. Each gib takes
    // Random(100) for its drift and then Random(360) for its angle, so VX is (drift - 50) / 5000,
    // between -0.01 and 0.0098.
    RandSeed(42);
    for (int32_t i = 0; i < 2; i++) {
        const int32_t drift = Random(100);
        const int32_t angle = Random(360);
        const TGib& g = Gibs[i];
        EXPECT_FLOAT_EQ(g.VX, (float)(drift - 50) / 5000) << i;
        EXPECT_EQ(g.Angle, angle) << i;
        EXPECT_EQ(g.Life, 1000);
        EXPECT_EQ(g.Texture, texture);
        EXPECT_EQ(g.X, 3.0f);
        EXPECT_EQ(g.Y, 4.0f);
    }
    // Only the gib spawned with both flags true rises faster (-0.05 against -0.02) and smokes.
    EXPECT_FLOAT_EQ(Gibs[0].VY, -0.05f);
    EXPECT_TRUE(Gibs[0].Smoking);
    EXPECT_FLOAT_EQ(Gibs[1].VY, -0.02f);
    EXPECT_FALSE(Gibs[1].Smoking);
}

TEST_F(World, InBoxIsStrictOnEverySide)
{
    // Centre (10, 4.5), half sizes 0.5 across and 1.25 down: every bound exact.
    struct {
        float PX, PY;
        bool Inside;
    } cases[] = {
        {10, 4.5f, true},
        {9.51f, 4.5f, true},
        {10.49f, 4.5f, true},
        {10, 3.26f, true},
        {10, 5.74f, true},
        {9.5f, 4.5f, false},
        {10.5f, 4.5f, false},
        {10, 3.25f, false},
        {10, 5.75f, false},
        {12, 4.5f, false},
    };
    // InBox takes half height, half width, centre Y, centre X, then the point as Y before X. The
    // box here is X 9.5 to 10.5 and Y 3.25 to 5.75, and points exactly on a bound must count as
    // outside.
    for (const auto& c : cases)
        EXPECT_EQ(InBox(1.25f, 0.5f, 4.5f, 10, c.PY, c.PX), c.Inside) << c.PX << ", " << c.PY;
}

// ---------------------------------------------------------------- reset

TEST_F(World, ResetPutsEveryGlobalBackToItsStart)
{
    // Every global is set away from its start value first, so each expectation below can only pass
    // if ResetWorld clears that value.
    Player.Health = 5;
    Player.InventoryCount = 2;
    AppendEntry(Zombies, ZombieCount)->Health = 3;
    AddFloatText(1, 0, 0);
    RainDrops[99].X = 12;
    Stats.Hits = 9;
    GameState = StatePlay;
    IntroTicks = LightningTimer = AttackMusicTimer = BossCount = SpawnDelay = WalkPhase = 3;
    PrevFireButton = true;
    PlayerRiding = true;
    ViewOriginX = ViewOriginY = 17;

    // ResetWorld also zeroes entries past the counts (Zombies[0], RainDrops[99]), not only the
    // counts themselves, and puts GameState back to StateIntro.
    ResetWorld();
    EXPECT_EQ(Player.Health, 0);
    EXPECT_EQ(Player.InventoryCount, 0);
    EXPECT_EQ(ZombieCount + FloatTextCount, 0);
    EXPECT_EQ(Zombies[0].Health, 0);
    EXPECT_EQ(RainDrops[99].X, 0);
    EXPECT_EQ(Stats.Hits, 0);
    EXPECT_EQ(GameState, StateIntro);
    EXPECT_EQ(IntroTicks + LightningTimer + AttackMusicTimer + BossCount + SpawnDelay + WalkPhase, 0);
    EXPECT_FALSE(PrevFireButton);
    EXPECT_FALSE(PlayerRiding);
    EXPECT_EQ(ViewOriginX + ViewOriginY, 0);
}

}  // namespace
