// Grenades in flight and their explosions.
#pragma once
#include <stdint.h>

void FlyGrenades(void);         // play step 10

// True while a grenade may still be thrown: the air holds GrenadeCapacity.
bool GrenadeRoom(void);

// Throws a grenade from the muzzle point (MX, MY) in world pixels, along the
// arm's barrel angle, for a player facing the given way.
void LaunchGrenade(bool FacingRight, int32_t MX, int32_t MY);

// Where a grenade thrown now starts and how fast it leaves, in tiles and
// tiles per tick, for a player facing the given way.
void GrenadeStart(bool FacingRight, float& X, float& Y, float& VX, float& VY);

// One tick of flight: the grenade moves by its speed, then gravity adds to its fall.
void GrenadeFlightStep(float& X, float& Y, float VX, float& VY);
