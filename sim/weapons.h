// Weapons and bullets: aiming, firing, reloading, switching, and the bullets' flight.
#pragma once
#include <stdint.h>

#include "u_const.h"
#include "world.h"

void FlyBullets(void);          // play step 6
void AimWeapon(void);           // play step 11
void FireWeapon(void);          // play step 19
void CountWeaponTimers(void);   // play step 20

// The inventory slot in hand, and its row of Weapons.
TInvSlot& CurrentSlot(void);
const TWeapon& CurrentWeapon(void);

// The muzzle of the weapon in hand, in world pixels, for a player facing the
// given way: the point bullets and grenades leave from.
void MuzzlePoint(bool FacingRight, int32_t& MX, int32_t& MY);

// The head test of a bullet at (PX, PY) against a head centred at (HX, HY),
// all in world pixels: within the head's radius by the engine's distance.
bool InHead(float PX, float PY, float HX, float HY);
