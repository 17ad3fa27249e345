#include "world_hash.h"

#include <cstring>

#include "gui.h"
#include "items.h"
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

// A texture by what it is, not where it lies in memory (which differs run to run).
static void Mix(PTexture T)
{
    if (T == nullptr) {
        Mix((int32_t)-1);
        return;
    }
    Mix(T->Width);
    Mix(T->Height);
    Mix(T->FrameWidth);
    Mix(T->FrameHeight);
}

static void MixPlayer(const TPlayer& P)
{
    Mix(P.X), Mix(P.Y), Mix(P.VY);
    Mix(P.HeadAngle);
    Mix(P.Hand1), Mix(P.Palm1), Mix(P.Hand2), Mix(P.Palm2);
    Mix(P.Leg1), Mix(P.Foot1), Mix(P.Leg2), Mix(P.Foot2);
    Mix(P.WeaponAngle), Mix(P.Slot);
    Mix(P.InventoryCount);
    for (int32_t i = 0; i < P.InventoryCount && i < InventoryCapacity; i++) {
        const TInvSlot& s = P.Inventory[i];
        Mix(s.Rounds), Mix(s.Clips), Mix(s.Weapon);
    }
    Mix(P.Reloading), Mix(P.FireDelay), Mix(P.Recoil), Mix(P.Heat), Mix(P.MuzzleFlash);
    Mix(P.ReloadFrame), Mix(P.ReloadTick), Mix(P.JumpDelay), Mix(P.PickupSoundDelay);
    Mix(P.Health), Mix(P.Level), Mix(P.Difficulty), Mix(P.ComboTimer), Mix(P.ComboCount);
    Mix(P.HealTimer), Mix(P.Medkits), Mix(P.Score);
}

static void MixZombie(const TZombie& Z)
{
    Mix(Z.Class);
    Mix(Z.X), Mix(Z.Y), Mix(Z.TargetX), Mix(Z.VY);
    Mix(Z.Mode), Mix(Z.FacingRight), Mix(Z.Wounded), Mix(Z.Enraged);
    Mix(Z.Hand1), Mix(Z.Palm1), Mix(Z.Hand2), Mix(Z.Palm2);
    Mix(Z.Leg1), Mix(Z.Foot1), Mix(Z.Leg2), Mix(Z.Foot2);
    Mix(Z.MaxHealth), Mix(Z.Health), Mix(Z.HurtTimer), Mix(Z.FarTicks);
    Mix(Z.HasPalm), Mix(Z.WalkPhase), Mix(Z.JumpDelay), Mix(Z.LostTicks);
}

static void MixBullet(const TBullet& B)
{
    Mix(B.X), Mix(B.Y), Mix(B.Angle), Mix(B.Weapon), Mix(B.HitZombie), Mix(B.Life);
}

static void MixGrenade(const TGrenade& G)
{
    Mix(G.X), Mix(G.Y), Mix(G.VX), Mix(G.VY), Mix(G.Spin);
}

static void MixParticle(const TParticle& P)
{
    Mix(P.X), Mix(P.Y), Mix(P.VX), Mix(P.VY), Mix(P.Life), Mix(P.MaxLife), Mix(P.Color), Mix(P.Radius);
}

static void MixGib(const TGib& G)
{
    Mix(G.Texture);
    Mix(G.X), Mix(G.Y), Mix(G.VX), Mix(G.VY), Mix(G.Angle), Mix(G.Smoking), Mix(G.Life);
}

static void MixFloatText(const TFloatText& T)
{
    Mix(T.Kind), Mix(T.Life), Mix(T.X), Mix(T.Y);
}

static void MixSmokePuff(const TSmokePuff& S)
{
    Mix(S.X), Mix(S.Y), Mix(S.Life), Mix(S.Variant);
}

static void MixLift(const TLift& L)
{
    Mix(L.X), Mix(L.Y), Mix(L.Height), Mix(L.Doors), Mix(L.Travel), Mix(L.State), Mix(L.AtTop);
}

static void MixSpawnPoint(const TSpawnPoint& S)
{
    Mix(S.X), Mix(S.Y), Mix(S.Kind);
}

static void MixStats(const TStats& S)
{
    Mix(S.ShotsFired), Mix(S.GrenadesThrown), Mix(S.ZombiesKilled), Mix(S.BossesKilled), Mix(S.Headshots), Mix(S.Hits);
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
    for (int64_t i = 0; i < cells; i++) {
        const TMapCell& c = MapGrid[i];
        Mix(c.Kind), Mix(c.Variant), Mix(c.Value);
    }
}

uint64_t WorldHash(void)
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
        Mix(d.X), Mix(d.Y);
    MixList(Lifts, LiftCount, MixLift);
    MixList(SpawnPoints, SpawnPointCount, MixSpawnPoint);
    MixStats(Stats);
    Mix(GameState), Mix(IntroTicks), Mix(BossCount), Mix(SpawnDelay), Mix(LightningTimer);
    Mix(AttackMusicTimer), Mix(WalkPhase), Mix(PrevFireButton), Mix(PrevLiftButton), Mix(ViewOriginX), Mix(ViewOriginY);
    Mix(PlayerRiding);
    Mix(GUI_CursorX), Mix(GUI_CursorY), Mix(GUI_ButtonWasDown), Mix(GUI_OtherWasDown);
    Mix(Plat_RandomState());
    MixMap();
    return H;
}

uint32_t FoldHash(uint64_t Hash)
{
    return (uint32_t)Hash ^ (uint32_t)(Hash >> 32);
}
