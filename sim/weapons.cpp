#include "weapons.h"

#include "assets.h"
#include "fpu.h"
#include "grenades.h"
#include "actions.h"
#include "kesta_bind.h"
#include "level.h"
#include "platform.h"
#include "player.h"
#include "scoring.h"
#include "world.h"
#include "zombies.h"

enum {
    ReloadFrameTicks = 11,      // ticks each reload frame is shown
    ChipCount = 16,
    ChipLife = 16,
    BodyHitDrops = 6,
    StreakWindow = 4,           // seconds, counted down by the 1 s timer
    StreakLength = 3,
    StreakBonus = 75,
    BossKillBonus = 100,
    SmokyHeat = 100,
    SmokeLift = 18,             // pixels from MuzzlePoint's point up to the muzzle drawn
};
static_assert(SmokeLift == (int32_t)(FigureAnchor * TilePixels), "smoke rises from the muzzle drawn, to the whole pixel");

static constexpr float AlertRadius = 8;    // tiles around a shot zombie that wake up with it

TInvSlot& CurrentSlot(void)
{
    return Player.Inventory[Player.Slot];
}

const TWeapon& CurrentWeapon(void)
{
    return Weapons[CurrentSlot().Weapon];
}

static const TWeaponPose& CurrentPose(void)
{
    return WeaponPoses[CurrentWeapon().Kind];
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
    MX = Round(TilesToPixels(Player.X) + LimbPixels * M_Cos(s * Player.Hand1 + base)
               + LimbPixels * M_Cos(s * Player.Palm1 + base) - M_Cos(s * a) * kick - M_Cos(s * (a + 90) + base) * grip);
    MY = Round(TilesToPixels(Player.Y) - ShoulderPixels + LimbPixels * M_Sin(s * Player.Hand1 + base)
               + LimbPixels * M_Sin(s * Player.Palm1 + base) - M_Sin(s * a) * kick - M_Sin(s * (a + 90) + base) * grip);
}

void MuzzleInTiles(int32_t MX, int32_t MY, float& X, float& Y)
{
    X = (float)PixelsToTiles(MX);
    Y = (float)(PixelsToTiles(MY) - FigureAnchor);
}

// ------------------------------------------------------------ reloading

static void FinishReload(void)
{
    Player.Reloading = 0;
    PlaySound(CurrentWeapon().ClipInSnd);
    CurrentSlot().Rounds = CurrentWeapon().ClipSize;
}

// A weapon with a spare-clip limit spends a clip; one without reloads for
// free. A weapon whose animation has no frames has nothing to show and is
// loaded at once.
static void StartReload(void)
{
    const TWeapon& w = CurrentWeapon();
    TInvSlot& slot = CurrentSlot();
    if (w.MaxClips > 0) {
        if (slot.Clips <= 0)
            return;
        slot.Clips--;
    }
    Player.Reloading = 1;
    PlaySound(w.ClipOutSnd);
    Player.ReloadFrame = 0;
    Player.ReloadTick = 0;
    if (w.ReloadFrameCount <= 0)
        FinishReload();
}

static bool CanReload(void)
{
    const TWeapon& w = CurrentWeapon();
    const TInvSlot& slot = CurrentSlot();
    return (slot.Clips > 0 || w.MaxClips == 0) && slot.Rounds < w.ClipSize;
}

// The support arm follows the animation; each frame shows ReloadFrameTicks
// ticks and the last listed frame is where the reload ends.
static void AnimateReload(int32_t Aim)
{
    const TWeapon& w = CurrentWeapon();
    const TReloadFrame& f = w.ReloadFrames[Player.ReloadFrame];
    Player.Hand2 = f.h + Aim;
    Player.Palm2 = f.p + Aim;
    Player.ReloadTick++;
    if (Player.ReloadTick < ReloadFrameTicks)
        return;
    Player.ReloadTick = 0;
    Player.ReloadFrame++;
    if (Player.ReloadFrame >= w.ReloadFrameCount - 1)
        FinishReload();
}

// ------------------------------------------------------------ aiming

static void SwitchWeapon(int32_t Step)
{
    const int32_t n = Player.InventoryCount;
    Player.Slot = ((Player.Slot + Step) % n + n) % n;
    PlaySound(CurrentWeapon().GetSnd);
    Player.Heat = 0;
}

// Where the player aims, in world pixels: the aim less the view origin.
static int32_t AimWorldX(void)
{
    return Input.AimX - ViewOriginX;
}

static int32_t AimWorldY(void)
{
    return Input.AimY - ViewOriginY;
}

void AimWeapon(void)
{
    const int32_t px = Round(TilesToPixels(Player.X));
    const int32_t anchorY = Round(TilesToPixels(Player.Y - FigureAnchor));
    int32_t a = M_FindAngle(px, anchorY - ShoulderPixels, AimWorldX(), AimWorldY()) + 180;
    if (Input.AimX < ScreenX(Player.X))
        a = 180 - a;
    Player.HeadAngle = M_FindAngle(px, anchorY - HeadPixels, AimWorldX(), AimWorldY()) + 180;

    const int32_t r = 4 * Player.Recoil;
    const TWeaponPose& pose = CurrentPose();
    Player.Hand1 = r + pose.Hand1 + a;
    Player.Palm1 = pose.Palm1 + a - r;
    Player.WeaponAngle = pose.WeaponAngle + a;

    if (Player.Reloading != 0) {
        AnimateReload(a);
        return;
    }
    if (Input.Pressed[ActionNextWeapon])
        SwitchWeapon(+1);
    if (Input.Pressed[ActionPrevWeapon])
        SwitchWeapon(-1);
    const TWeaponPose& held = CurrentPose();
    Player.Hand2 = r + held.Hand2 + a;
    Player.Palm2 = held.Palm2 + a - r;
    if (CanReload() && Input.Held[ActionReload])
        StartReload();
}

// ------------------------------------------------------------ firing

static bool TriggerPulled(void)
{
    if (CurrentPose().Automatic)
        return Input.Held[ActionFire];
    return Input.Held[ActionFire] && !PrevFireButton;
}

// The grenade leaves the hand and its slot goes with it.
static void ThrowGrenade(bool FacingRight, int32_t MX, int32_t MY)
{
    RemoveEntry(Player.Inventory, Player.InventoryCount, Player.Slot);
    Player.Slot = 0;
    LaunchGrenade(FacingRight, MX, MY);
}

static void ShootBullet(bool FacingRight, int32_t MX, int32_t MY)
{
    const TWeapon& w = CurrentWeapon();
    TInvSlot& slot = CurrentSlot();
    Stats.ShotsFired++;
    Player.FireDelay = w.FireDelay;
    Player.Recoil = w.Recoil;
    Player.Heat += w.FireDelay;
    TBullet* b = AppendEntry(Bullets, BulletCount);
    const int32_t spread = Random(3) - 1;
    if (b != nullptr) {
        MuzzleInTiles(MX, MY, b->X, b->Y);
        b->Angle = FacingBase(FacingRight) + FacingSign(FacingRight) * Player.WeaponAngle + spread;
        b->Life = BulletLife;
        b->Weapon = (uint8_t)slot.Weapon;
        b->HitZombie = -1;
    }
    Player.MuzzleFlash = Random(FireFrameCount) + 1;
    slot.Rounds--;
    if (slot.Rounds <= 0)
        StartReload();
}

void FireWeapon(void)
{
    const bool trigger = TriggerPulled();
    const bool right = PlayerFacesRight();
    int32_t mx = 0, my = 0;
    MuzzlePoint(right, mx, my);
    if (Player.Reloading != 0 || Player.FireDelay > 0 || !trigger)
        return;
    if (CurrentSlot().Rounds <= 0) {
        StartReload();
        PlaySound(SndNoBullets);
        return;
    }
    // No room in the air: the grenade stays in hand rather than be lost.
    const bool thrown = CurrentWeapon().Kind == PoseThrown;
    if (thrown && !GrenadeRoom())
        return;
    PlaySound(CurrentWeapon().FireSnd);
    if (thrown)
        ThrowGrenade(right, mx, my);
    else
        ShootBullet(right, mx, my);
}

// A hot barrel smokes every fourth degree of heat once the gun rests.
void CountWeaponTimers(void)
{
    if (Player.FireDelay > 0)
        Player.FireDelay--;
    if (Player.Heat > SmokyHeat && Player.FireDelay <= 0 && Player.Heat % 4 == 0) {
        int32_t mx = 0, my = 0;
        MuzzlePoint(PlayerFacesRight(), mx, my);
        TSmokePuff* puff = AppendEntry(SmokePuffs, SmokePuffCount);
        const int32_t variant = Random(SmokeFrameCount) + 1;
        if (puff != nullptr) {
            puff->X = mx;
            puff->Y = my - SmokeLift;
            puff->Life = SmokePuffLife;
            puff->Variant = variant;
        }
    }
    if (Player.Heat > 0 && Player.FireDelay <= 0)
        Player.Heat--;
    if (Player.Recoil > 0)
        Player.Recoil--;
}

// ------------------------------------------------------------ hits

static void CountHeadshotStreak(const TZombie& Z)
{
    if (Player.ComboTimer == 0) {
        Player.ComboTimer = StreakWindow;
        Player.ComboCount = 1;
        return;
    }
    Player.ComboCount++;
    if (Player.ComboCount >= StreakLength) {
        Player.ComboCount = 0;
        AddFloatText(MessageStreak, Z.X, (float)(Z.Y - FloatTextOverHead));
        AddScore(StreakBonus);
    }
}

// An unwounded zombie taken by surprise is worth double, one already
// chasing half as much again; a wounded one the plain rate.
static long double HeadshotBonus(const TZombie& Z)
{
    if (Z.Wounded)
        return 1.0L;
    const bool unaware = Z.Mode == ModeWandering;
    AddFloatText(unaware ? MessageStealthHeadshot : MessageHeadshot, Z.X, (float)(Z.Y - FloatTextAtHead));
    return unaware ? 2.0L : 1.5L;
}

static void Headshot(TBullet& B, int32_t J)
{
    TZombie& z = Zombies[J];
    const TZombieClass& zc = ZombieClasses[z.Class];
    PlaySound(SndHeadshot);
    z.Health = 0;
    CountHeadshotStreak(z);
    const long double m = HeadshotBonus(z);
    SpawnGib(true, true, zc.HeadTex, z.X, (float)(z.Y - FigureAnchor - (long double)ZombieHeadPixels / TilePixels));
    B.HitZombie = J;
    AddScore(4 * Round(Weapons[B.Weapon].Damage * m * zc.ScoreFactor));
    Stats.Hits++;
    Stats.Headshots++;
}

static void SprayBlood(const TBullet& B)
{
    for (int32_t i = 0; i < BodyHitDrops; i++) {
        const int32_t radius = Random(4) + 2;
        const int32_t angle = B.Angle + 180 + Random(40) - 20;
        const long double speed = Random(10) / 10.0L;
        SpawnParticle(radius, angle, BloodColour, (float)(B.X - 0.2L * M_Cos(B.Angle)),
                      (float)(B.Y - 0.2L * M_Sin(B.Angle)), (float)speed, 64);
    }
}

// A shot boss calls in the attack music and sets every unaware zombie running.
static void BossAlarm(int32_t J)
{
    if (AttackMusicTimer == 0) {
        Media_Stop();
        Snd_Play(SndAttack, 0, PercentToVolume(100), 0, true);
    }
    AttackMusicTimer = AttackMusicLength;
    for (int32_t i = 0; i < ZombieCount; i++) {
        TZombie& other = Zombies[i];
        if (i == J || other.Mode != ModeWandering)
            continue;
        other.Mode = ModeChasing;
        other.Enraged = true;
        other.LostTicks = 0;
    }
}

// A shot wakes the zombie and those standing near it, who come calm.
static void WakeNeighbours(int32_t J)
{
    const TZombie& z = Zombies[J];
    for (int32_t i = 0; i < ZombieCount; i++) {
        TZombie& other = Zombies[i];
        if (i == J || other.Mode != ModeWandering || M_Distance(z.X, z.Y, other.X, other.Y) >= AlertRadius)
            continue;
        other.Mode = ModeChasing;
        other.Enraged = false;
    }
}

static void BodyHit(TBullet& B, int32_t J)
{
    TZombie& z = Zombies[J];
    const TZombieClass& zc = ZombieClasses[z.Class];
    const int32_t damage = Weapons[B.Weapon].Damage;
    Stats.Hits++;
    SprayBlood(B);
    if (Random(4) == 0 && z.HasPalm) {
        SpawnGib(false, false, zc.PalmTex, B.X, B.Y);
        z.HasPalm = false;
    }
    // Only the hit that takes a boss from alive to dead earns the kill bonus:
    // a second bullet into the standing body in the same tick earns none.
    const bool wasAlive = z.Health > 0;
    z.Health -= damage;
    if (wasAlive && z.Health <= 0 && !zc.Ordinary) {
        AddFloatText(MessageBossKill, z.X, (float)(z.Y - FloatTextAtHead));
        AddScore(BossKillBonus);
    }
    AddScore(Round((long double)damage * zc.ScoreFactor));
    if (AttackMusicTimer > AttackFadeLength)
        AttackMusicTimer = AttackMusicLength;
    if (!zc.Ordinary && !z.Enraged)
        BossAlarm(J);
    if (z.Mode == ModeWandering) {
        z.Mode = ModeChasing;
        PlayOneOf(SndAlert);
        WakeNeighbours(J);
    }
    z.Enraged = true;
    z.Wounded = true;
    z.LostTicks = 0;
    z.HurtTimer = HurtLength;
    B.HitZombie = J;
}

// A head hit on an ordinary zombie is a headshot every other time; any other
// head hit, a boss's among them, counts as one in the body. A headshot that
// also lies in the body box is a body hit as well.
void BulletHitsZombie(TBullet& B, int32_t J, bool Head, bool Body)
{
    bool body = Body;
    if (Head) {
        if (!ZombieClasses[Zombies[J].Class].Ordinary || Random(2) != 0)
            body = true;
        else
            Headshot(B, J);
    }
    if (body)
        BodyHit(B, J);
}

// Chips fly off in the material's debris colour; the cell loses hit points
// and breaks to floor.
void BulletHitsWall(const TBullet& B)
{
    const int32_t c = CellOf(B.X), r = CellOf(B.Y);
    // Off the map there is no cell to chip: the bullet just ends.
    if (c < 0 || r < 0 || c >= MapWidth || r >= MapHeight)
        return;
    TMapCell& cell = MapCell(c, r);
    const int32_t material = cell.Variant <= MaterialCount ? cell.Variant : 0;
    const int32_t colour = DebrisColours[MapLegend[material].DebrisClass];
    for (int32_t i = 0; i < ChipCount; i++) {
        const int32_t a = Random(360);
        TParticle* p = AppendEntry(Particles, ParticleCount);
        if (p == nullptr)
            continue;
        p->X = (float)(B.X - M_Cos(a) / 6.0L);
        p->Y = (float)(B.Y - M_Sin(a) / 6.0L);
        p->VX = (float)(-M_Cos(a) / 12.0L);
        p->VY = (float)(-M_Sin(a) / 12.0L);
        p->Life = p->MaxLife = ChipLife;
        p->Radius = 2;
        p->Color = colour;
    }
    cell.Value -= Weapons[B.Weapon].Damage;
    if (cell.Value <= 0)
        cell.Kind = TileFloor;
}
