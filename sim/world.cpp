/*
 * Holds the world's storage: the player, fixed-capacity lists each paired with a live count, the
 * rain, the statistics and the WORLD_VARS scalars, defined at their start values. Spawners claim a
 * zeroed slot through AppendEntry and return early when a list is full, so the new entry is
 * dropped. ResetWorld puts every list, count and scalar back. ReferenceTick lies outside
 * WORLD_VARS, so ResetWorld and the world hash leave it alone.
 */
#include "world.h"

#include "fpu.h"
#include "kesta_bind.h"
#include "platform.h"

TPlayer Player;

TZombie Zombies[ZombieCapacity];
int32_t ZombieCount = 0;
TBullet Bullets[BulletCapacity];
int32_t BulletCount = 0;
TGrenade Grenades[GrenadeCapacity];
int32_t GrenadeCount = 0;
TParticle Particles[ParticleCapacity];
int32_t ParticleCount = 0;
TGib Gibs[GibCapacity];
int32_t GibCount = 0;
TFloatText FloatTexts[FloatTextCapacity];
int32_t FloatTextCount = 0;
TSmokePuff SmokePuffs[SmokePuffCapacity];
int32_t SmokePuffCount = 0;
TRainDrop RainDrops[RainDropCount];
TStats Stats;

#define WORLD_VAR_DEFINE(Type, Name, Start) Type Name = Start;
WORLD_VARS(WORLD_VAR_DEFINE)
#undef WORLD_VAR_DEFINE
bool ReferenceTick = false;

void PlaySound(PSound Sound)
{
    Snd_Play(Sound, 0, PercentToVolume(100), 0, false);
}

void PlayOneOf(PSound const* Sounds, int32_t Count)
{
    PlaySound(Sounds[Random(Count)]);
}

void AddFloatText(int32_t Kind, float X, float Y)
{
    TFloatText* t = AppendEntry(FloatTexts, FloatTextCount);
    if (t == nullptr)
        return;
    t->Kind = Kind;
    t->Life = FloatTextLife;
    t->X = X;
    t->Y = Y;
}

// A particle lives LifeScale times this many ticks.
static constexpr long double ParticleLifeTicks = 16;

void SpawnParticle(int32_t Radius, int32_t Angle, int32_t Color, float X, float Y, float Speed, float LifeScale)
{
    TParticle* p = AppendEntry(Particles, ParticleCount);
    if (p == nullptr)
        return;
    p->X = X;
    p->Y = Y;
    // Thrown against the given angle: a hit sprays back towards the shooter.
    p->VX = (float)(-(long double)M_Cos(Angle) * Speed / 12);
    p->VY = (float)(-(long double)M_Sin(Angle) * Speed / 12);
    // LifeScale 64, which a dying zombie's blood uses, gives 16 * 64 = 1024 ticks.
    p->Life = Round(ParticleLifeTicks * LifeScale);
    p->MaxLife = p->Life;
    p->Color = Color;
    p->Radius = Radius;
}

void SpawnGib(bool Fast, bool Smoking, PTexture Texture, float X, float Y)
{
    TGib* g = AppendEntry(Gibs, GibCount);
    if (g == nullptr)
        return;
    g->Texture = Texture;
    g->X = X;
    g->Y = Y;
    // Sideways drift from a draw of Random(100): a draw of 0 gives -50 / 5000 = -0.01, and 50
    // gives 0.
    g->VX = (float)((long double)(Random(100) - 50) / 5000);
    // Fast starts with 2.5 times the slow vertical speed.
    g->VY = Fast ? -0.05f : -0.02f;
    g->Angle = Random(360);
    g->Smoking = Smoking;
    g->Life = GibLife;
}

template <typename T, int N>
static void Clear(T (&List)[N])
{
    // Every slot goes back to its zeroed value, not only the live ones, so no stale entry is left
    // past a count.
    for (T& entry : List)
        entry = T{};
}

void ResetWorld(void)
{
    Player = TPlayer{};
    Clear(Zombies);
    Clear(Bullets);
    Clear(Grenades);
    Clear(Particles);
    Clear(Gibs);
    Clear(FloatTexts);
    Clear(SmokePuffs);
    Clear(RainDrops);
    ZombieCount = BulletCount = GrenadeCount = ParticleCount = GibCount = 0;
    FloatTextCount = SmokePuffCount = 0;
    Stats = TStats{};
#define WORLD_VAR_RESET(Type, Name, Start) Name = Start;
    // Expands the same list and start values as the definitions above.
    WORLD_VARS(WORLD_VAR_RESET)
#undef WORLD_VAR_RESET
}
