#include "ambient.h"

#include "items.h"
#include "scoring.h"
#include "world.h"
#include "zombies.h"

// The drops fall diagonally and come back above the screen.
void MoveRain(void)
{
}

// The lightning timer runs down to a thunder clap and starts again.
void RunLightning(void)
{
}

// Body parts fly until they land, some leaving a blood trail.
void FlyGibs(void)
{
}

// Blood drops and chips fly, stick to walls and fade.
void MoveParticles(void)
{
}

// Barrel smoke rises and thins out.
void AgeSmokePuffs(void)
{
}

// Smoke, healing and spawning belong to play: they stop on every other screen.
void GameTimer64(void)
{
    if (GameState != StatePlay)
        return;
    AgeSmokePuffs();
    HealFromMedkit();
    SpawnZombies();
}

// The streak window keeps closing on every screen.
void GameTimer1s(void)
{
    CountComboTimer();
}
