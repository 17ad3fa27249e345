/*
 * Throws grenades and makes them fly and explode. LaunchGrenade appends one to Grenades at the
 * muzzle with its starting speed, and GrenadeStart gives the same start without throwing. Each
 * tick FlyGrenades moves every grenade by GrenadeFlightStep and turns its spin. A grenade whose
 * position lies in a wall explodes there and is removed.
 */
#include "grenades.h"

#include <stdint.h>

#include "assets.h"
#include "fpu.h"
#include "kesta_bind.h"
#include "level.h"
#include "platform.h"
#include "player.h"
#include "scoring.h"
#include "weapons.h"
#include "world.h"

enum {
    SpinStep = 4,           // degrees a tick
    BlastGibs = 4,
    SparkCount = 100,
    SparkColour = 0xFFFFFF,
};

static constexpr float BlastRadius = 16;   // tiles

static void StartFrom(bool FacingRight, int32_t MX, int32_t MY, float& X, float& Y, float& VX, float& VY)
{
    const int32_t base = FacingBase(FacingRight);
    const int32_t s = FacingSign(FacingRight);
    MuzzleInTiles(MX, MY, X, Y);
    // The speed is 0.2 tiles a tick along the barrel. The sign and the base mirror the angle when
    // the player faces left.
    VX = (float)(0.2L * M_Cos(s * Player.WeaponAngle + base));
    VY = (float)(0.2L * M_Sin(s * Player.WeaponAngle + base));
}

void GrenadeStart(bool FacingRight, float& X, float& Y, float& VX, float& VY)
{
    int32_t mx = 0, my = 0;
    MuzzlePoint(FacingRight, mx, my);
    StartFrom(FacingRight, mx, my, X, Y, VX, VY);
}

bool GrenadeRoom(void)
{
    return GrenadeCount < GrenadeCapacity;
}

void LaunchGrenade(bool FacingRight, int32_t MX, int32_t MY)
{
    Stats.GrenadesThrown++;
    TGrenade* g = AppendEntry(Grenades, GrenadeCount);
    if (g == nullptr)
        return;
    StartFrom(FacingRight, MX, MY, g->X, g->Y, g->VX, g->VY);
    g->Spin = Random(360);
}

void GrenadeFlightStep(float& X, float& Y, float VX, float& VY)
{
    X = (float)((long double)X + VX);
    Y = (float)((long double)Y + VY);
    // Gravity is added after the move, so it first acts on the next tick. From VY 0, the fall
    // speed reaches 0.125 after 100 ticks.
    VY = (float)(VY + 0.00125L);
}

// Every zombie in reach is worth what health it had left, and falls apart;
// the zombie step removes it next tick. A body already shot below zero
// costs the player nothing.
static void BlastZombie(TZombie& Z)
{
    const TZombieClass& zc = ZombieClasses[Z.Class];
    // The score is the health left times the class's factor, rounded: health 30 with a factor of 2
    // earns 60.
    if (Z.Health > 0)
        AddScore(Round((long double)Z.Health * zc.ScoreFactor));
    Z.Health = 0;
    const PTexture parts[4] = {zc.HeadTex, zc.BodyTex, zc.FootTex, zc.HandTex};
    for (int32_t i = 0; i < BlastGibs; i++)
        SpawnGib(false, true, parts[Random(4)], Z.X, Z.Y);
}

static void Explode(const TGrenade& G)
{
    PlaySound(SndExplosion);
    // Reach is the distance between centres, in tiles, compared with BlastRadius (16 tiles).
    for (int32_t i = 0; i < ZombieCount; i++)
        if (M_Distance(G.X, G.Y, Zombies[i].X, Zombies[i].Y) < BlastRadius)
            BlastZombie(Zombies[i]);
    for (int32_t i = 0; i < SparkCount; i++) {
        const int32_t angle = Random(360);
        // If Random(100) gives 0 to 99, each spark lands between -1 and +0.98 tiles from the
        // blast.
        const long double dx = (Random(100) - 50) / 50.0L;
        const long double dy = (Random(100) - 50) / 50.0L;
        SpawnParticle(4, angle, SparkColour, (float)(G.X + dx), (float)(G.Y + dy), 8, 2);
    }
}

void FlyGrenades(void)
{
    // Walking from the end means that removing entry i leaves every entry still to be visited, all
    // below i, where it was.
    for (int32_t i = GrenadeCount - 1; i >= 0; i--) {
        TGrenade& g = Grenades[i];
        GrenadeFlightStep(g.X, g.Y, g.VX, g.VY);
        g.Spin += SpinStep;
        // There is no fuse: a grenade explodes only when it reaches a wall.
        if (!IsWall(g.X, g.Y))
            continue;
        Explode(g);
        RemoveEntry(Grenades, GrenadeCount, i);
    }
}
