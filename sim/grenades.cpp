#include "grenades.h"

#include <stdint.h>

#include "kesta_bind.h"
#include "player.h"
#include "weapons.h"
#include "world.h"

// Grenades fly in an arc and explode on the first solid cell.
void FlyGrenades(void)
{
}

void GrenadeStart(bool FacingRight, float& X, float& Y, float& VX, float& VY)
{
    const int32_t base = FacingBase(FacingRight);
    const int32_t s = FacingSign(FacingRight);
    int32_t mx = 0, my = 0;
    MuzzlePoint(FacingRight, mx, my);
    X = (float)(mx / 16.0L);
    Y = (float)(my / 16.0L - 1.15L);
    VX = (float)(0.2L * M_Cos(s * Player.WeaponAngle + base));
    VY = (float)(0.2L * M_Sin(s * Player.WeaponAngle + base));
}

void GrenadeFlightStep(float& X, float& Y, float VX, float& VY)
{
    X = (float)((long double)X + VX);
    Y = (float)((long double)Y + VY);
    VY = (float)(VY + 0.00125L);
}
