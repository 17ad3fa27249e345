// Weapons: aiming, firing, reloading, switching, and what a bullet's hit does
// (the bullets' flight, bullets.h, finds the hits).
#pragma once
#include <stdint.h>

#include "u_const.h"
#include "world.h"

void AimWeapon(void);           // play step 11
void FireWeapon(void);          // play step 19
void CountWeaponTimers(void);   // play step 20

// The inventory slot in hand, and its row of Weapons.
TInvSlot& CurrentSlot(void);
const TWeapon& CurrentWeapon(void);

// The muzzle of the weapon in hand, in world pixels, for a player facing the
// given way, worked out as if the figure's anchor stood on his feet: it lies
// FigureAnchor tiles lower than the muzzle drawn.
void MuzzlePoint(bool FacingRight, int32_t& MX, int32_t& MY);
// MuzzlePoint's point in tiles, raised to the drawn muzzle: where bullets and
// grenades leave from.
void MuzzleInTiles(int32_t MX, int32_t MY, float& X, float& Y);

// Bullet B has reached zombie J: its head circle (Head), its body box
// (Body), or both. The hit draws the head roll where it needs one, scores,
// and sets B.HitZombie: the bullet is spent at the end of the tick.
void BulletHitsZombie(TBullet& B, int32_t J, bool Head, bool Body);
// Bullet B has flown into a wall cell, or off the map: the cell chips and
// wears, and may break. The bullet is spent at once.
void BulletHitsWall(const TBullet& B);
