#include "world_hash.h"

#include <cstring>

#include "actions.h"
#include "level.h"
#include "platform.h"
#include "world.h"

// Each field's value is mixed in whole: a multiply spreads it upwards, the
// shift brings the high bits back down.
static uint64_t H;

static void Word(uint64_t V)
{
    H ^= V;
    H *= 0x9E3779B97F4A7C15ull;
    H ^= H >> 29;
}

static void Mix(int32_t V) { Word((uint32_t)V); }
static void Mix(uint32_t V) { Word(V); }
static void Mix(uint64_t V) { Word(V); }
static void Mix(uint8_t V) { Word(V); }
static void Mix(bool V) { Word(V ? 1 : 0); }
// The bit pattern: -0 and +0, or two NaNs, are different worlds' traces.
static void Mix(float V)
{
    uint32_t bits;
    memcpy(&bits, &V, sizeof bits);
    Mix(bits);
}

// Every record is taken apart by a structured binding of all its fields, so
// a record that gains a field no longer compiles here until the hash takes
// the field in: mix every name the binding gives.

// A texture by what it is, not where it lies in memory (which differs run to run).
static void Mix(PTexture T)
{
    if (T == nullptr) {
        Mix((int32_t)-1);
        return;
    }
    const auto& [width, height, frameWidth, frameHeight] = *T;
    Mix(width), Mix(height), Mix(frameWidth), Mix(frameHeight);
}

static void MixInvSlot(const TInvSlot& S)
{
    const auto& [rounds, clips, weapon] = S;
    Mix(rounds), Mix(clips), Mix(weapon);
}

// The inventory's live slots, counted first.
static void MixPlayer(const TPlayer& P)
{
    const auto& [x, y, vy, headAngle, hand1, palm1, hand2, palm2, leg1, foot1, leg2, foot2, weaponAngle, slot,
                 inventory, inventoryCount, reloading, fireDelay, recoil, heat, muzzleFlash, reloadFrame, reloadTick,
                 jumpDelay, pickupSoundDelay, health, level, difficulty, comboTimer, comboCount, healTimer, medkits,
                 score] = P;
    Mix(x), Mix(y), Mix(vy);
    Mix(headAngle);
    Mix(hand1), Mix(palm1), Mix(hand2), Mix(palm2);
    Mix(leg1), Mix(foot1), Mix(leg2), Mix(foot2);
    Mix(weaponAngle), Mix(slot);
    Mix(inventoryCount);
    for (int32_t i = 0; i < inventoryCount && i < InventoryCapacity; i++)
        MixInvSlot(inventory[i]);
    Mix(reloading), Mix(fireDelay), Mix(recoil), Mix(heat), Mix(muzzleFlash);
    Mix(reloadFrame), Mix(reloadTick), Mix(jumpDelay), Mix(pickupSoundDelay);
    Mix(health), Mix(level), Mix(difficulty), Mix(comboTimer), Mix(comboCount);
    Mix(healTimer), Mix(medkits), Mix(score);
}

static void MixZombie(const TZombie& Z)
{
    const auto& [kind, x, y, targetX, vy, mode, facingRight, wounded, enraged, hand1, palm1, hand2, palm2, leg1, foot1,
                 leg2, foot2, maxHealth, health, hurtTimer, farTicks, hasPalm, walkPhase, jumpDelay, lostTicks] = Z;
    Mix(kind);
    Mix(x), Mix(y), Mix(targetX), Mix(vy);
    Mix(mode), Mix(facingRight), Mix(wounded), Mix(enraged);
    Mix(hand1), Mix(palm1), Mix(hand2), Mix(palm2);
    Mix(leg1), Mix(foot1), Mix(leg2), Mix(foot2);
    Mix(maxHealth), Mix(health), Mix(hurtTimer), Mix(farTicks);
    Mix(hasPalm), Mix(walkPhase), Mix(jumpDelay), Mix(lostTicks);
}

static void MixBullet(const TBullet& B)
{
    const auto& [x, y, angle, weapon, hitZombie, life] = B;
    Mix(x), Mix(y), Mix(angle), Mix(weapon), Mix(hitZombie), Mix(life);
}

static void MixGrenade(const TGrenade& G)
{
    const auto& [x, y, vx, vy, spin] = G;
    Mix(x), Mix(y), Mix(vx), Mix(vy), Mix(spin);
}

static void MixParticle(const TParticle& P)
{
    const auto& [x, y, vx, vy, life, maxLife, color, radius] = P;
    Mix(x), Mix(y), Mix(vx), Mix(vy), Mix(life), Mix(maxLife), Mix(color), Mix(radius);
}

static void MixGib(const TGib& G)
{
    const auto& [texture, x, y, vx, vy, angle, smoking, life] = G;
    Mix(texture);
    Mix(x), Mix(y), Mix(vx), Mix(vy), Mix(angle), Mix(smoking), Mix(life);
}

static void MixFloatText(const TFloatText& T)
{
    const auto& [kind, life, x, y] = T;
    Mix(kind), Mix(life), Mix(x), Mix(y);
}

static void MixSmokePuff(const TSmokePuff& S)
{
    const auto& [x, y, life, variant] = S;
    Mix(x), Mix(y), Mix(life), Mix(variant);
}

static void MixRainDrop(const TRainDrop& D)
{
    const auto& [x, y] = D;
    Mix(x), Mix(y);
}

static void MixLift(const TLift& L)
{
    const auto& [x, y, height, doors, travel, state, atTop] = L;
    Mix(x), Mix(y), Mix(height), Mix(doors), Mix(travel), Mix(state), Mix(atTop);
}

static void MixSpawnPoint(const TSpawnPoint& S)
{
    const auto& [x, y, kind] = S;
    Mix(x), Mix(y), Mix(kind);
}

static void MixStats(const TStats& S)
{
    const auto& [shotsFired, grenadesThrown, zombiesKilled, bossesKilled, headshots, hits, runScore] = S;
    Mix(shotsFired), Mix(grenadesThrown), Mix(zombiesKilled), Mix(bossesKilled), Mix(headshots), Mix(hits);
    Mix(runScore);
}

static void MixCell(const TMapCell& C)
{
    const auto& [kind, variant, value] = C;
    Mix(kind), Mix(variant), Mix(value);
}

// The live entries of a list: its count, then each entry.
template <typename T>
static void MixEntries(const T* List, int32_t Count, int32_t Capacity, void (*MixEntry)(const T&))
{
    Mix(Count);
    for (int32_t i = 0; i < Count && i < Capacity; i++)
        MixEntry(List[i]);
}

template <typename T, int N>
static void MixList(const T (&List)[N], int32_t Count, void (*MixEntry)(const T&))
{
    MixEntries(List, Count, N, MixEntry);
}

// The level's lists hold exactly Count entries.
template <typename T>
static void MixList(const T* List, int32_t Count, void (*MixEntry)(const T&))
{
    MixEntries(List, Count, Count, MixEntry);
}

static void MixMap(void)
{
    Mix(MapWidth), Mix(MapHeight);
    if (MapGrid == nullptr)
        return;
    const int64_t cells = (int64_t)MapWidth * MapHeight;
    for (int64_t i = 0; i < cells; i++)
        MixCell(MapGrid[i]);
}

uint64_t WorldHash(bool WithRandomState)
{
    H = 0xCBF29CE484222325ull;   // any start other than 0
    MixPlayer(Player);
    MixList(Zombies, ZombieCount, MixZombie);
    MixList(Bullets, BulletCount, MixBullet);
    MixList(Grenades, GrenadeCount, MixGrenade);
    MixList(Particles, ParticleCount, MixParticle);
    MixList(Gibs, GibCount, MixGib);
    MixList(FloatTexts, FloatTextCount, MixFloatText);
    MixList(SmokePuffs, SmokePuffCount, MixSmokePuff);
    for (const TRainDrop& d : RainDrops)
        MixRainDrop(d);
    MixList(Lifts, LiftCount, MixLift);
    MixList(SpawnPoints, SpawnPointCount, MixSpawnPoint);
    MixStats(Stats);
#define WORLD_VAR_MIX(Type, Name, Start) Mix(Name);
    WORLD_VARS(WORLD_VAR_MIX)
#undef WORLD_VAR_MIX
    // The pointer and the mouse's buttons as the last frame saw them: the
    // rules aim from the one, and every recording's checkpoints have always
    // held both.
    Mix(Input.PointerX), Mix(Input.PointerY), Mix(Input.FrameLeft), Mix(Input.FrameRight);
    if (WithRandomState)
        Mix(Plat_RandomState());
    MixMap();
    return H;
}

uint32_t FoldHash(uint64_t Hash)
{
    return (uint32_t)Hash ^ (uint32_t)(Hash >> 32);
}
