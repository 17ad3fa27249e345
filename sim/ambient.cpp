#include "ambient.h"

#include "assets.h"
#include "items.h"
#include "level.h"
#include "platform.h"
#include "screen.h"
#include "scoring.h"
#include "world.h"
#include "zombies.h"

enum {
    RainStepX = 10,             // screen pixels a tick
    RainStepY = 20,
    RainRespawnY = -100,
    GibSpin = 4,                // degrees a tick while flying
    GibDropEvery = 4,           // ticks between two drops of a smoking gib
};

static constexpr int32_t RainLead = 600;    // screen pixels left of the screen a drop may start
static constexpr long double GibGravity = 0.0025L;

// A drop starts as far as RainLead left of the screen so that it drifts in
// diagonally over the whole width.
static int32_t RainStartX(void)
{
    return Random(ScreenWidth + RainLead) - RainLead;
}

void PlaceRain(void)
{
    for (TRainDrop& drop : RainDrops) {
        drop.X = RainStartX();
        drop.Y = Random(ScreenHeight);
    }
}

// Right and below the screen a drop starts again above it.
void MoveRain(void)
{
    for (TRainDrop& d : RainDrops) {
        d.X += RainStepX;
        d.Y += RainStepY;
        if (d.X > ScreenWidth || d.Y > ScreenHeight) {
            d.X = RainStartX();
            d.Y = RainRespawnY;
        }
    }
}

void ScheduleLightning(void)
{
    LightningTimer = Random(500) + 500;
}

// 5 to 10 seconds between flashes; the thunder comes as the flash starts to
// be drawn, once a cycle.
void RunLightning(void)
{
    if (LightningTimer > 0) {
        LightningTimer--;
        if (LightningTimer == FlashLength)
            PlayOneOf(SndLightning);
    }
    if (LightningTimer <= 0)
        ScheduleLightning();
}

static void FlyGib(TGib& G)
{
    G.X += G.VX;
    G.Y += G.VY;
    G.VY = (float)(G.VY + GibGravity);
    if (G.Smoking && G.Life % GibDropEvery == 0)
        SpawnParticle(2, Random(360), BloodColour, G.X, G.Y, 0.2f, 64);
    G.Angle += GibSpin;
}

// A gib that has landed stays where it lies until it fades.
void FlyGibs(void)
{
    for (int32_t i = GibCount - 1; i >= 0; i--) {
        TGib& g = Gibs[i];
        if (!IsWall(g.X, g.Y))
            FlyGib(g);
        g.Life--;
        if (g.Life < 0)
            RemoveEntry(Gibs, GibCount, i);
    }
}

// A drop that meets a wall sticks there and fades out in place.
void MoveParticles(void)
{
    for (int32_t i = ParticleCount - 1; i >= 0; i--) {
        TParticle& p = Particles[i];
        p.Life--;
        if (!IsWall(p.X, p.Y)) {
            p.X += p.VX;
            p.Y += p.VY;
            p.VY = FallParticle(p.VY);
        } else {
            p.VX = 0;
            p.VY = 0;
        }
        if (p.Life <= 0)
            RemoveEntry(Particles, ParticleCount, i);
    }
}

// A puff rises a world pixel a step until it thins out.
void AgeSmokePuffs(void)
{
    for (int32_t i = SmokePuffCount - 1; i >= 0; i--) {
        TSmokePuff& p = SmokePuffs[i];
        p.Life--;
        p.Y--;
        if (p.Life <= 0)
            RemoveEntry(SmokePuffs, SmokePuffCount, i);
    }
}

// Smoke, healing and spawning belong to play: they stop on every other screen.
void GameTimer64(void)
{
    if (GameState != StatePlay || Paused)
        return;
    AgeSmokePuffs();
    HealFromMedkit();
    SpawnZombies();
}

// The streak window keeps closing on every screen, but not while play is held.
void GameTimer1s(void)
{
    if (Paused)
        return;
    CountComboTimer();
}
