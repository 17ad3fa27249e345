// The bullets' flight: each tick every bullet flies its sub-steps, tested at
// each against the zombies and the walls; what a hit does is the weapons'
// business (weapons.h).
#pragma once

void FlyBullets(void);          // play step 6

// The head test of a bullet at (PX, PY) against a head centred at (HX, HY),
// all in world pixels: within the head's radius by the engine's distance.
bool InHead(float PX, float PY, float HX, float HY);
