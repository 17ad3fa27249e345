#include "weapons.h"

#include "fpu.h"
#include "kesta_bind.h"
#include "player.h"
#include "world.h"

// Bullets fly in sub-steps and hit zombies' heads and bodies and the walls.
void FlyBullets(void)
{
}

// The arms turn towards the cursor; the wheel switches weapons, R reloads.
void AimWeapon(void)
{
}

// The trigger fires the weapon in hand.
void FireWeapon(void)
{
}

// Fire delay, barrel heat and smoke, recoil.
void CountWeaponTimers(void)
{
}

TInvSlot& CurrentSlot(void)
{
    return Player.Inventory[Player.Slot];
}

const TWeapon& CurrentWeapon(void)
{
    return Weapons[CurrentSlot().Weapon];
}

// Shoulder, elbow and grip from the arm angles, then the barrel ahead of the
// grip; the recoil term leaves the facing's base angle out, as the weapon
// sprite's kick does.
void MuzzlePoint(bool FacingRight, int32_t& MX, int32_t& MY)
{
    const int32_t base = FacingBase(FacingRight);
    const int32_t s = FacingSign(FacingRight);
    const TWeapon& w = CurrentWeapon();
    const long double kick = Player.Recoil - s * w.BarrelLength;
    const long double grip = WeaponPoses[w.Kind].Grip;
    const int32_t a = Player.WeaponAngle;
    MX = Round(Player.X * 16.0L + 10.0L * M_Cos(s * Player.Hand1 + base) + 10.0L * M_Cos(s * Player.Palm1 + base)
               - M_Cos(s * a) * kick - M_Cos(s * (a + 90) + base) * grip);
    MY = Round(Player.Y * 16.0L - 4 + 10.0L * M_Sin(s * Player.Hand1 + base) + 10.0L * M_Sin(s * Player.Palm1 + base)
               - M_Sin(s * a) * kick - M_Sin(s * (a + 90) + base) * grip);
}
