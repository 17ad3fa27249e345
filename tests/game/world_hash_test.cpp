// The world hash: every field of the world counts, padding bytes and the
// dead entries past a list's count do not.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "actions.h"
#include "gui.h"
#include "items.h"
#include "level.h"
#include "platform.h"
#include "play_fixture.h"
#include "world_hash.h"

namespace {

class WorldHashTest : public PlayFixture {
protected:
    // Two textures that differ in size. Gibs[0] starts on Head and one case swaps it to Arm, so
    // what a texture holds must reach the hash; its address alone must not, as the test of dead
    // entries checks.
    TTexture Head = {8, 8, 0, 0}, Arm = {4, 12, 0, 0};

    void SetUp() override
    {
        // The map must hold at least one lift and one spawn point, which the two assertions below
        // confirm before Lifts[0] and SpawnPoints[0] are read.
        StartGame({"#######",
                   "#P..s.#",
                   "#.T...#",
                   "#.L...#",
                   "#######"});
        // Seeding after StartGame fixes the generator's state before any hash is taken.
        RandSeed(9);
        // A count of one makes entry 0 of each list live without filling it. Entries from 1 up
        // stay dead, and the dead-entry test relies on that. With InventoryCount at 2,
        // Inventory[1] counts and Inventory[2] does not.
        ZombieCount = BulletCount = GrenadeCount = ParticleCount = GibCount = FloatTextCount = SmokePuffCount = 1;
        Player.InventoryCount = 2;
        // Gibs[0] needs a texture, because the record test dereferences it to bind a TTexture.
        Gibs[0].Texture = &Head;
        ASSERT_GE(LiftCount, 1);
        ASSERT_GE(SpawnPointCount, 1);
    }
};

TEST_F(WorldHashTest, EveryPartOfTheWorldCounts)
{
    // A std::function is used because the Gibs case captures this; the other cases could be plain
    // function pointers.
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
        // (Each loose scalar: EveryLooseScalarIsHashedAndReset.)
        {"Input.PointerX", [] { Input.PointerX++; }},
        {"Input.PointerY", [] { Input.PointerY++; }},
        {"Input.FrameLeft", [] { Input.FrameLeft = !Input.FrameLeft; }},
        {"Input.FrameRight", [] { Input.FrameRight = !Input.FrameRight; }},
        {"the random generator", [] { Random(10); }},
        {"a map cell's Value", [] { MapCell(3, 2).Value++; }},
        {"a map cell's Variant", [] { MapCell(0, 0).Variant++; }},
        {"a float's sign (-0)", [] { Player.VY = -0.0f; }},
    };
    // The changes pile up from case to case, so before is read fresh each time. Reading it twice
    // first checks that hashing leaves the world as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        const uint64_t before = WorldHash();
        EXPECT_EQ(WorldHash(), before) << "the hash reads the world and changes nothing";
        c.Change();
        EXPECT_NE(WorldHash(), before);
    }
}

// The Flip overloads cover bool and int32_t. WORLD_VARS picks one by each variable's type, so a
// loose scalar of any other type stops this test from building.
static void Flip(bool& V)
{
    V = !V;
}

static void Flip(int32_t& V)
{
    V++;
}

// Walks the same list that declares them, so a scalar added to the world is
// in this test too: changed, it changes the hash; the reset puts it back.
TEST_F(WorldHashTest, EveryLooseScalarIsHashedAndReset)
{
    // Both lambdas in each case capture nothing, so they convert to these function pointers; each
    // names its global through the macro.
    const struct {
        const char* Name;
        void (*Change)(void);
        bool (*AtStart)(void);
    } cases[] = {
#define WORLD_VAR_CASE(Type, Name, Start) {#Name, [] { Flip(Name); }, [] { return Name == (Type)(Start); }},
        WORLD_VARS(WORLD_VAR_CASE)
#undef WORLD_VAR_CASE
    };
    // At least 16 cases, so a shortened or empty WORLD_VARS cannot pass with nothing checked.
    ASSERT_GE(std::size(cases), 16u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Resetting first gives each case the declared Start value, whatever SetUp or the case
        // before left behind.
        ResetWorld();
        ASSERT_TRUE(c.AtStart());
        const uint64_t before = WorldHash();
        c.Change();
        EXPECT_FALSE(c.AtStart());
        EXPECT_NE(WorldHash(), before);
        // A second reset must restore both the value and the exact hash, which shows the reset and
        // the hash agree on every loose scalar.
        ResetWorld();
        EXPECT_TRUE(c.AtStart());
        EXPECT_EQ(WorldHash(), before);
    }
}

TEST_F(WorldHashTest, TheRandomGeneratorsStateCanBeLeftOut)
{
    // WorldHash(false) leaves out the generator's state. Advancing the generator moves only the
    // full hash, while a world change such as Player.X moves both.
    const uint64_t with = WorldHash(), without = WorldHash(false);
    EXPECT_NE(with, without);
    Random(10);
    EXPECT_NE(WorldHash(), with);
    EXPECT_EQ(WorldHash(false), without);
    Player.X += 1;
    EXPECT_NE(WorldHash(false), without);
}

TEST_F(WorldHashTest, DeadEntriesPaddingAndWhereATextureLiesDoNotCount)
{
    const uint64_t before = WorldHash();

    // Past the count: what a removed entry left behind.
    Zombies[1].Health = 77;
    // Each of these lies past its list's count: one for the zombie, bullet and particle lists, two
    // for the inventory.
    Bullets[5].X = 3;
    Particles[9999].Life = 4;
    Player.Inventory[2].Clips = 9;
    EXPECT_EQ(WorldHash(), before);

    // The three bytes after a bullet's weapon byte hold whatever was there.
    const TBullet clean = Bullets[0];
    // Every byte becomes 0xAB, and then each named field is copied back, so only the padding
    // differs. A hash over the raw struct bytes would change here.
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
    // The same width, height and frame sizes at a new address leave the hash alone, so the
    // texture's fields are read, not the pointer.
    Gibs[0].Texture = &again;
    EXPECT_EQ(WorldHash(), before);
}

TEST_F(WorldHashTest, FoldingKeepsEveryBitInPlay)
{
    // A bit in the high half must still show after folding: 1 and 2^32+1 fold apart, and 2^40
    // folds to non-zero. The value whose two halves are both 1 must fold to exactly 0.
    EXPECT_NE(FoldHash(1), FoldHash(1ull << 32 | 1));
    EXPECT_NE(FoldHash(1ull << 40), 0u);
    EXPECT_EQ(FoldHash(0x0000000100000001ull), 0u);
}

// Each field of a record, nudged in turn, changes the hash: a field the hash
// takes apart (sim/world_hash.cpp binds every field of every record, so a new
// one fails the build there) but forgets to mix is caught here. The fields
// are taken apart the same way, so a new one fails this build too.
void Nudge(int32_t& V) { V++; }
// One Nudge per field type. A field of any other type has no overload, and the build fails.
void Nudge(uint8_t& V) { V++; }
void Nudge(bool& V) { V = !V; }
void Nudge(float& V) { V += 0.5f; }
void Nudge(TInvSlot (&Slots)[InventoryCapacity]) { Slots[0].Clips++; }
// The static texture's sizes 3, 5, 7 and 9 differ from Head's 8, 8, 0 and 0, so the swap changes
// the hashed contents.
void Nudge(PTexture& T)
{
    static TTexture other = {3, 5, 7, 9};
    T = &other;
}

template <typename... F>
void ExpectEachFieldCounts(const char* Record, F&... Fields)
{
    int32_t index = 0;
    // The fold expression calls this for each field in order, and index names the failing
    // position. Nudges stay in place, so before is re-read each call.
    auto expectCounts = [&](auto& Field) {
        const uint64_t before = WorldHash();
        Nudge(Field);
        EXPECT_NE(WorldHash(), before) << Record << ", field " << index;
        index++;
    };
    (expectCounts(Fields), ...);
}

TEST_F(WorldHashTest, EveryFieldOfEveryRecordCounts)
{
    // The binding must list exactly as many names as TPlayer has fields, so adding or removing a
    // field breaks this build. Binding by reference makes each nudge change the live Player.
    auto& [px, py, pvy, headAngle, hand1, palm1, hand2, palm2, leg1, foot1, leg2, foot2, weaponAngle, slot, inventory,
           inventoryCount, reloading, fireDelay, recoil, heat, muzzleFlash, reloadFrame, reloadTick, jumpDelay,
           pickupSoundDelay, health, level, difficulty, comboTimer, comboCount, healTimer, medkits, score] = Player;
    ExpectEachFieldCounts("TPlayer", px, py, pvy, headAngle, hand1, palm1, hand2, palm2, leg1, foot1, leg2, foot2,
                          weaponAngle, slot, inventory, inventoryCount, reloading, fireDelay, recoil, heat, muzzleFlash,
                          reloadFrame, reloadTick, jumpDelay, pickupSoundDelay, health, level, difficulty, comboTimer,
                          comboCount, healTimer, medkits, score);
    // Inventory[1] is live because InventoryCount is 2; the inventory field above nudged slot 0.
    auto& [rounds, clips, weapon] = Player.Inventory[1];
    ExpectEachFieldCounts("TInvSlot", rounds, clips, weapon);
    auto& [zc, zx, zy, targetX, zvy, mode, facingRight, wounded, enraged, zh1, zp1, zh2, zp2, zl1, zf1, zl2, zf2,
           maxHealth, zhealth, hurtTimer, farTicks, hasPalm, walkPhase, zjump, lostTicks] = Zombies[0];
    ExpectEachFieldCounts("TZombie", zc, zx, zy, targetX, zvy, mode, facingRight, wounded, enraged, zh1, zp1, zh2, zp2,
                          zl1, zf1, zl2, zf2, maxHealth, zhealth, hurtTimer, farTicks, hasPalm, walkPhase, zjump,
                          lostTicks);
    auto& [bx, by, bangle, bweapon, hitZombie, blife] = Bullets[0];
    ExpectEachFieldCounts("TBullet", bx, by, bangle, bweapon, hitZombie, blife);
    auto& [gx, gy, gvx, gvy, spin] = Grenades[0];
    ExpectEachFieldCounts("TGrenade", gx, gy, gvx, gvy, spin);
    auto& [qx, qy, qvx, qvy, qlife, qmaxLife, colour, radius] = Particles[0];
    ExpectEachFieldCounts("TParticle", qx, qy, qvx, qvy, qlife, qmaxLife, colour, radius);
    auto& [texture, ix, iy, ivx, ivy, iangle, smoking, ilife] = Gibs[0];
    ExpectEachFieldCounts("TGib", texture, ix, iy, ivx, ivy, iangle, smoking, ilife);
    // After the TGib nudge above, Gibs[0].Texture points at Nudge's static texture, so this binds
    // and nudges that texture, not Head.
    auto& [width, height, frameWidth, frameHeight] = *Gibs[0].Texture;
    ExpectEachFieldCounts("TTexture", width, height, frameWidth, frameHeight);
    auto& [tkind, tlife, tx, ty] = FloatTexts[0];
    ExpectEachFieldCounts("TFloatText", tkind, tlife, tx, ty);
    auto& [sx, sy, slife, variant] = SmokePuffs[0];
    ExpectEachFieldCounts("TSmokePuff", sx, sy, slife, variant);
    // SetUp sets no count for rain drops; entry 99 in the first test and entry 50 here both have
    // to reach the hash.
    auto& [rx, ry] = RainDrops[50];
    ExpectEachFieldCounts("TRainDrop", rx, ry);
    auto& [lx, ly, lheight, doors, travel, state, atTop] = Lifts[0];
    ExpectEachFieldCounts("TLift", lx, ly, lheight, doors, travel, state, atTop);
    auto& [ox, oy, okind] = SpawnPoints[0];
    ExpectEachFieldCounts("TSpawnPoint", ox, oy, okind);
    auto& [shotsFired, grenadesThrown, zombiesKilled, bossesKilled, headshots, hits, runScore] = Stats;
    ExpectEachFieldCounts("TStats", shotsFired, grenadesThrown, zombiesKilled, bossesKilled, headshots, hits, runScore);
    // Binding with auto& needs MapCell to return a reference, so the nudges change the real cell.
    auto& [ckind, cvariant, cvalue] = MapCell(3, 2);
    ExpectEachFieldCounts("TMapCell", ckind, cvariant, cvalue);
}

}  // namespace
