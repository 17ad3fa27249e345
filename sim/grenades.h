// Grenades in flight and their explosions.
#pragma once

void FlyGrenades(void);         // play step 10

// Where a grenade thrown now starts and how fast it leaves, in tiles and
// tiles per tick, for a player facing the given way.
void GrenadeStart(bool FacingRight, float& X, float& Y, float& VX, float& VY);

// One tick of flight: the grenade moves by its speed, then gravity adds to its fall.
void GrenadeFlightStep(float& X, float& Y, float VX, float& VY);
