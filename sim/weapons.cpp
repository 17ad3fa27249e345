#include "weapons.h"

#include <math.h>

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "assets.h"
#include "fpu.h"
#include "grenades.h"
#include "gui.h"
#include "kesta_bind.h"
#include "level.h"
#include "platform.h"
#include "player.h"
#include "world.h"
#include "zombies.h"

enum {
    KeyR = 82,
    FireButton = 1,
    ReloadFrameTicks = 11,      // ticks each reload frame is shown
    BulletSubSteps = 128,
    ChipCount = 16,
    ChipLife = 16,
    BodyHitDrops = 6,
    AlertSoundCount = 6,
    StreakWindow = 4,           // seconds, counted down by the 1 s timer
    StreakLength = 3,
    StreakBonus = 75,
    BossKillBonus = 100,
    SmokyHeat = 100,
};

static constexpr float HeadRadiusPixels = 4;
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
    MX = Round(Player.X * 16.0L + 10.0L * M_Cos(s * Player.Hand1 + base) + 10.0L * M_Cos(s * Player.Palm1 + base)
               - M_Cos(s * a) * kick - M_Cos(s * (a + 90) + base) * grip);
    MY = Round(Player.Y * 16.0L - 4 + 10.0L * M_Sin(s * Player.Hand1 + base) + 10.0L * M_Sin(s * Player.Palm1 + base)
               - M_Sin(s * a) * kick - M_Sin(s * (a + 90) + base) * grip);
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

// The cursor in world pixels, without the view origin.
static int32_t CursorWorldX(void)
{
    return GUI_CursorX - ViewOriginX;
}

static int32_t CursorWorldY(void)
{
    return GUI_CursorY - ViewOriginY;
}

void AimWeapon(void)
{
    const int32_t px = Round(Player.X * 16.0L);
    const int32_t shoulderY = Round((Player.Y - 1.15L) * 16) - 4;
    int32_t a = M_FindAngle(px, shoulderY, CursorWorldX(), CursorWorldY()) + 180;
    if (GUI_CursorX < 16.0L * Player.X + ViewOriginX)
        a = 180 - a;
    Player.HeadAngle = M_FindAngle(px, shoulderY - 6, CursorWorldX(), CursorWorldY()) + 180;

    const int32_t r = 4 * Player.Recoil;
    const TWeaponPose& pose = CurrentPose();
    Player.Hand1 = r + pose.Hand1 + a;
    Player.Palm1 = pose.Palm1 + a - r;
    Player.WeaponAngle = pose.WeaponAngle + a;

    if (Player.Reloading != 0) {
        AnimateReload(a);
        return;
    }
    if (Mouse_WheelUp())
        SwitchWeapon(+1);
    if (Mouse_WheelDown())
        SwitchWeapon(-1);
    const TWeaponPose& held = CurrentPose();
    Player.Hand2 = r + held.Hand2 + a;
    Player.Palm2 = held.Palm2 + a - r;
    if (CanReload() && Key_Down(KeyR))
        StartReload();
}

// ------------------------------------------------------------ firing

static bool TriggerPulled(void)
{
    if (CurrentPose().Automatic)
        return Mouse_Down(FireButton);
    return Mouse_Down(FireButton) && !PrevFireButton;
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
        b->X = (float)(MX / 16.0L);
        b->Y = (float)(MY / 16.0L - 1.15L);
        b->Angle = FacingBase(FacingRight) + FacingSign(FacingRight) * Player.WeaponAngle + spread;
        b->Life = BulletLife;
        b->Weapon = (uint8_t)slot.Weapon;
        b->HitZombie = -1;
    }
    Player.MuzzleFlash = Random(4) + 1;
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
        const int32_t variant = Random(4) + 1;
        if (puff != nullptr) {
            puff->X = mx;
            puff->Y = my - 18;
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
        AddFloatText(4, Z.X, (float)(Z.Y - 4.6L));
        Player.Score += StreakBonus;
    }
}

// An unwounded zombie taken by surprise is worth double, one already
// chasing half as much again; a wounded one the plain rate.
static long double HeadshotBonus(const TZombie& Z)
{
    if (Z.Wounded)
        return 1.0L;
    const bool unaware = Z.Mode == ModeWandering;
    AddFloatText(unaware ? 2 : 1, Z.X, (float)(Z.Y - 2.3L));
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
    SpawnGib(true, true, zc.HeadTex, z.X, (float)(z.Y - 1.15L - 0.75L));
    B.HitZombie = J;
    Player.Score += 4 * Round(Weapons[B.Weapon].Damage * m * zc.ScoreFactor);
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
        AddFloatText(3, z.X, (float)(z.Y - 2.3L));
        Player.Score += BossKillBonus;
    }
    Player.Score += Round((long double)damage * zc.ScoreFactor);
    if (AttackMusicTimer > AttackFadeLength)
        AttackMusicTimer = AttackMusicLength;
    if (!zc.Ordinary && !z.Enraged)
        BossAlarm(J);
    if (z.Mode == ModeWandering) {
        z.Mode = ModeChasing;
        PlayOneOf(SndAlert, AlertSoundCount);
        WakeNeighbours(J);
    }
    z.Enraged = true;
    z.Wounded = true;
    z.LostTicks = 0;
    z.HurtTimer = HurtLength;
    B.HitZombie = J;
}

// Chips fly off in the material's debris colour; the cell loses hit points
// and breaks to floor.
static void WallHit(const TBullet& B)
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

// A point a head's radius or more away along either axis is outside the
// head, whatever the other axis: the engine's distance squares these very
// differences (taken in double, as here), and squares, sums and the root
// round monotonically, so it comes to the radius or more too. Asking it
// only within that square spares a call for nearly every test.
static inline bool NearHead(float PX, float PY, float HX, float HY)
{
    return fabs((double)PX - HX) < HeadRadiusPixels && fabs((double)PY - HY) < HeadRadiusPixels;
}

static inline bool HitsHead(float PX, float PY, float HX, float HY)
{
    return NearHead(PX, PY, HX, HY) && M_Distance(PX, PY, HX, HY) < HeadRadiusPixels;
}

bool InHead(float PX, float PY, float HX, float HY)
{
    return HitsHead(PX, PY, HX, HY);
}

// The head is a circle 12 pixels above the shoulders; a boss's head counts
// as body, and an ordinary one only every other time.
//
// Zombies stand still while the bullets fly (a hit changes health and mood,
// never a position), so what the tests take from a zombie is worked out once
// a tick: the centre of its body box, and its head's centre in pixels.
// Sixteen times a float is exact in float as in long double.
struct TZombieMarks {
    float BodyY;
    float HeadX, HeadY;
};
static TZombieMarks Marks[ZombieCapacity];
// The feet of each zombie, side by side, for the broad phase's first look;
// room for three more, read (and then left out) by a look at four at once.
static float FeetX[ZombieCapacity + 3], FeetY[ZombieCapacity + 3];

static void MarkZombies(void)
{
    for (int32_t j = 0; j < ZombieCount; j++) {
        const TZombie& z = Zombies[j];
        Marks[j] = {ZombieBodyCentreY(z), z.X * 16.0f, (float)((z.Y - 1.15L) * 16 - 12)};
        FeetX[j] = z.X;
        FeetY[j] = z.Y;
    }
}

static inline void TestZombie(TBullet& B, int32_t J, bool& Done)
{
    const TZombie& z = Zombies[J];
    const TZombieMarks& m = Marks[J];
    bool body = InBox(ZombieBodyHalfHeight, ZombieBodyHalfWidth, m.BodyY, z.X, B.Y, B.X);
    if (HitsHead(B.X * 16.0f, B.Y * 16.0f, m.HeadX, m.HeadY)) {
        if (!ZombieClasses[z.Class].Ordinary || Random(2) != 0)
            body = true;
        else {
            Headshot(B, J);
            Done = true;
        }
    }
    if (body) {
        BodyHit(B, J);
        Done = true;
    }
}

static void TestZombies(TBullet& B, bool& Done)
{
    for (int32_t j = 0; j < ZombieCount && B.HitZombie == -1; j++)
        TestZombie(B, j, Done);
}

// A hit ends the bullet at the end of this tick, after its remaining sub-steps.
// The straightforward flight: every sub-step against every zombie.
static bool FlyBulletReference(TBullet& B, long double Step)
{
    bool done = false;
    const float c = M_Cos(B.Angle), s = M_Sin(B.Angle);
    for (int32_t i = 0; i < BulletSubSteps; i++) {
        B.X = (float)(B.X + c * Step);
        B.Y = (float)(B.Y + s * Step);
        TestZombies(B, done);
        if (IsWall(B.X, B.Y)) {
            WallHit(B);
            done = true;
            break;
        }
    }
    return done;
}

// ------------------------------------------------------------ broad phase
//
// Zombies stand still while the bullets fly (a hit changes health and mood,
// never a position), and a sub-step test that misses has no effect at all: no
// random draw, no change. So a bullet need only be tested, at each sub-step,
// against the zombies it can reach there, in the order of the list; the hits,
// their order and every draw stay what the full test gives.

// Where a test can succeed, around a zombie's feet: the body box (1 tile wide,
// 2.3 tall, centred 0.575 above the feet) and the head circle (a quarter tile
// round, 1.9 above the feet), plus a margin for the rounding of those tests.
static constexpr double ReachLeft = 0.5, ReachRight = 0.5;
static constexpr double ReachUp = 2.15, ReachDown = 0.575;
static constexpr double TestRounding = 0.01;
static constexpr double SubSteps = BulletSubSteps;

// A zombie in reach of a bullet from sub-step First to Last (1..BulletSubSteps).
struct TTarget {
    int32_t Zombie;
    int32_t First, Last;
};

// The sub-steps i at which P0 + i * D may lie in [Lo, Hi]; false for none.
// PerD is 1 / D. Worked out in double: its rounding is far inside the margins.
static bool StepRange(double P0, double D, double PerD, double Lo, double Hi, double& First, double& Last)
{
    if (D == 0) {
        First = 1;
        Last = SubSteps;
        return P0 >= Lo && P0 <= Hi;
    }
    double a = (Lo - P0) * PerD, b = (Hi - P0) * PerD;
    if (D < 0) {
        const double t = a;
        a = b;
        b = t;
    }
    First = a > 1 ? a : 1;
    Last = b < SubSteps ? b : SubSteps;
    return First <= Last;
}

// The bullet's path is P0 + i * D in exact arithmetic; each sub-step rounds
// the position to a float, which strays by half a unit in the last place at
// most, so after all sub-steps by less than the slack.
struct TPath {
    double X0, Y0, DX, DY;
    double PerX, PerY;      // 1 / DX and 1 / DY, or 0
    double Slack;
};

// The sub-steps at which zombie J may be in reach of the path; false for none.
static bool InReach(const TPath& P, int32_t J, TTarget& Out)
{
    const TZombie& z = Zombies[J];
    double fx = 0, lx = 0, fy = 0, ly = 0;
    if (!StepRange(P.X0, P.DX, P.PerX, z.X - ReachLeft - P.Slack, z.X + ReachRight + P.Slack, fx, lx) ||
        !StepRange(P.Y0, P.DY, P.PerY, z.Y - ReachUp - P.Slack, z.Y + ReachDown + P.Slack, fy, ly))
        return false;
    const double first = fx > fy ? fx : fy, last = lx < ly ? lx : ly;
    if (first > last)
        return false;
    // A sub-step either side, against the rounding of these sums.
    Out = {J, RoundInRange(floor(first)) - 1, RoundInRange(ceil(last)) + 1};
    return true;
}

// A bit for each of the Count zombies from Base whose feet lie inside the
// box (at most 64). A comparison with a foot that is not a number is false.
static uint64_t NearFeet(int32_t Base, int32_t Count, float Left, float Right, float Top, float Bottom)
{
    uint64_t near = 0;
#if defined(__SSE2__)
    // Four at once; the bits past Count are dropped.
    const __m128 l = _mm_set1_ps(Left), r = _mm_set1_ps(Right), t = _mm_set1_ps(Top), b = _mm_set1_ps(Bottom);
    for (int32_t k = 0; k < Count; k += 4) {
        const __m128 x = _mm_loadu_ps(FeetX + Base + k), y = _mm_loadu_ps(FeetY + Base + k);
        const __m128 inX = _mm_and_ps(_mm_cmpge_ps(x, l), _mm_cmple_ps(x, r));
        const __m128 inY = _mm_and_ps(_mm_cmpge_ps(y, t), _mm_cmple_ps(y, b));
        near |= (uint64_t)_mm_movemask_ps(_mm_and_ps(inX, inY)) << k;
    }
    return Count < 64 ? near & ((1ull << Count) - 1) : near;
#else
    for (int32_t k = 0; k < Count; k++) {
        const float x = FeetX[Base + k], y = FeetY[Base + k];
        near |= (uint64_t)((x >= Left) & (x <= Right) & (y >= Top) & (y <= Bottom)) << k;
    }
    return near;
#endif
}

// A bullet that is not finite meets nobody (every test compares false) and
// ends on its first sub-step, off the map.
static int32_t FindTargets(const TBullet& B, long double DX, long double DY, TTarget* Out)
{
    TPath p;
    p.X0 = B.X;
    p.Y0 = B.Y;
    p.DX = (double)DX;
    p.DY = (double)DY;
    if (!std::isfinite(p.X0) || !std::isfinite(p.Y0))
        return 0;
    const double reach = SubSteps * (fabs(p.DX) + fabs(p.DY));
    p.Slack = TestRounding + SubSteps * (fabs(p.X0) + fabs(p.Y0) + reach) * 0x1p-23;
    p.PerX = p.DX != 0 ? 1 / p.DX : 0;
    p.PerY = p.DY != 0 ? 1 / p.DY : 0;
    // The feet of the zombies that may be in reach anywhere on the flight, in
    // a box widened by a tile more, for a quick first look in floats (their
    // rounding is far below that tile).
    const double endX = p.X0 + SubSteps * p.DX, endY = p.Y0 + SubSteps * p.DY;
    const float left = (float)(fmin(p.X0, endX) - p.Slack - ReachRight - 1);
    const float right = (float)(fmax(p.X0, endX) + p.Slack + ReachLeft + 1);
    const float top = (float)(fmin(p.Y0, endY) - p.Slack - ReachDown - 1);
    const float bottom = (float)(fmax(p.Y0, endY) + p.Slack + ReachUp + 1);
    // A bit for each zombie inside, set without a branch (most are out of
    // reach) and without a chain from one to the next; then the set bits in
    // the order of the list. A zombie whose feet are not numbers is left out:
    // every test of it misses.
    int32_t n = 0;
    for (int32_t base = 0; base < ZombieCount; base += 64) {
        const int32_t count = ZombieCount - base < 64 ? ZombieCount - base : 64;
        uint64_t near = NearFeet(base, count, left, right, top, bottom);
        for (; near != 0; near &= near - 1)
            n += InReach(p, base + __builtin_ctzll(near), Out[n]);
    }
    return n;
}

// Within one bullet's flight the map stands still (a wall hit ends the
// flight), and a point strictly inside a block of cells, columns Left to
// Right - 1 and rows Top to Bottom - 1, lies in one of them whichever way
// CellOf rounds a coordinate on a border between two. So when every cell of
// the block is open, no landing strictly inside it can meet a wall. The
// block is grown from the bullet's cell the way it flies, as far as the rest
// of this tick's flight can take it.
struct TCellMemo {
    float Left, Top, Right, Bottom;    // the block's corners: columns and rows
    bool Wall;
    bool Valid;
};

static constexpr int32_t BlockMost = 8;     // cells a block may reach along either axis

// True when columns C0..C1 of row R are all open.
static bool RowOpen(int32_t C0, int32_t C1, int32_t R)
{
    for (int32_t c = C0; c <= C1; c++)
        if (IsSolidCell(c, R))
            return false;
    return true;
}

// How many cells the rest of the flight, Left sub-steps of D, may cross.
static int32_t CellsAhead(long double D, int32_t Left)
{
    const double cells = fabs((double)D) * Left + 1;
    return cells < BlockMost ? RoundInRange(ceil(cells)) : BlockMost;
}

// The open block from open cell (C, R), Left sub-steps of (DX, DY) still to fly.
static void GrowBlock(TCellMemo& M, int32_t C, int32_t R, long double DX, long double DY, int32_t Left)
{
    int32_t c0 = C, c1 = C, r0 = R, r1 = R;
    const int32_t stepC = DX < 0 ? -1 : 1, stepR = DY < 0 ? -1 : 1;
    for (int32_t k = CellsAhead(DX, Left); k > 0 && !IsSolidCell((stepC > 0 ? c1 : c0) + stepC, R); k--)
        (stepC > 0 ? c1 : c0) += stepC;
    for (int32_t k = CellsAhead(DY, Left); k > 0 && RowOpen(c0, c1, (stepR > 0 ? r1 : r0) + stepR); k--)
        (stepR > 0 ? r1 : r0) += stepR;
    M.Left = (float)c0;
    M.Right = (float)(c1 + 1);
    M.Top = (float)r0;
    M.Bottom = (float)(r1 + 1);
}

static bool WallMemo(TCellMemo& M, float X, float Y, long double DX, long double DY, int32_t Left)
{
    if (M.Valid && X > M.Left && X < M.Right && Y > M.Top && Y < M.Bottom)
        return false;
    const int32_t c = FloatCellOf(X), r = FloatCellOf(Y);
    M.Wall = IsSolidCell(c, r);
    // Off the map the answer is a wall and the flight ends: nothing to keep.
    // On it, the columns and rows are exact as floats.
    M.Valid = !M.Wall;
    if (M.Valid)
        GrowBlock(M, c, r, DX, DY, Left);
    return M.Wall;
}

// A sub-step moves a coordinate V to (float)(V + D), D the long double step.
// While V and the sum stay inside one binade [2^e, 2^(e+1)) of floats, away
// from its ends, that rounding is a translation: the sum is rounded first to
// the long double grid, then to the float grid of spacing u, and V lies on
// both grids, so V + D rounds to V plus the rounding of D, the same for every
// V of the binade; only a rounding that ties at a half u would depend on V
// (ties go to even). So one exact sub-step gives the stride, and the next
// ones are plain float additions, exact, as long as they land at least u
// inside the binade: then V + D lies inside it too. Anywhere else, and for a
// tie, the sub-step is taken the long way and the stride worked out afresh.
struct TStride {
    float Step;
    double PerStep;     // 1 / Step, for the estimate of a run
    float Low, High;    // the landings at least u inside the binade
    bool Valid;
};

// A power of two as a float, from its exponent field (1..254).
static float PowerOfTwo(uint32_t Field)
{
    const uint32_t bits = Field << 23;
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

static void WorkOutStride(TStride& S, float From, long double Sum, float To)
{
    S.Valid = false;
    uint32_t bits;
    memcpy(&bits, &From, sizeof bits);
    const uint32_t field = (bits >> 23) & 0xFF;    // |From| in [2^(field-127), 2^(field-126))
    // Near 0 (and for subnormals, infinities, NaN) every sub-step goes the long way.
    if (field < 24 || field > 253 || !std::isfinite(To))
        return;
    const float bottom = PowerOfTwo(field), u = PowerOfTwo(field - 23), top = PowerOfTwo(field + 1);
    const float low = From > 0 ? bottom + u : -(top - u), high = From > 0 ? top - u : -(bottom + u);
    if (!(To >= low && To <= high))
        return;
    // The step on the long double grid, in halves of u: an odd whole number is a tie.
    const long double halves = 2 * (Sum - From) / u;
    if (!(fabsl(halves) < 0x1p30L))
        return;
    const int32_t h = Round(halves);
    if (h == halves && h % 2 != 0)
        return;
    S.Step = To - From;
    S.PerStep = 1.0 / S.Step;
    S.Low = low;
    S.High = high;
    S.Valid = true;
}

static void SubStep(float& V, long double D, TStride& S)
{
    if (S.Valid) {
        const float next = V + S.Step;
        if (next >= S.Low && next <= S.High) {
            V = next;
            return;
        }
    }
    const float from = V;
    const long double sum = from + D;
    V = (float)sum;
    WorkOutStride(S, from, sum, V);
}

// How many sub-steps V can take by its stride, every landing inside the
// stride's band and strictly inside (Lo, Hi), at most Most. The landings run
// one way, so all are inside when the last is; V + m * Step is exact in
// double (all on one float grid), and so is the check.
static int32_t FreeRun(float V, const TStride& S, float Lo, float Hi, int32_t Most)
{
    if (!S.Valid)
        return 0;
    if (S.Step == 0)
        return Most;
    const double v = V, step = S.Step;
    const double bound = step > 0 ? fmin(S.High, Hi) : fmax(S.Low, Lo);
    const double estimate = (bound - v) * S.PerStep;
    // A hint only: the check below takes back a landing too far.
    int32_t m = estimate >= Most ? Most : estimate <= 0 ? 0 : RoundInRange(estimate);
    auto inside = [&](double w) { return w >= S.Low && w <= S.High && w > Lo && w < Hi; };
    while (m > 0 && !inside(v + m * step))
        m--;
    return m;
}

// Sub-steps from i + 1 on in which nothing can happen but the move: no zombie
// in reach, inside the open block, both strides holding.
static int32_t QuietRun(const TBullet& B, int32_t I, const TTarget* Targets, int32_t N, const TCellMemo& Memo,
                        const TStride& SX, const TStride& SY)
{
    if (!Memo.Valid)
        return 0;
    int32_t most = BulletSubSteps - I;
    if (B.HitZombie == -1)
        for (int32_t k = 0; k < N; k++)
            if (Targets[k].Last >= I + 1 && Targets[k].First - (I + 1) < most)
                most = Targets[k].First - (I + 1);
    if (most <= 0)
        return 0;
    const int32_t mx = FreeRun(B.X, SX, Memo.Left, Memo.Right, most);
    return mx <= 0 ? 0 : FreeRun(B.Y, SY, Memo.Top, Memo.Bottom, mx);
}

static bool FlyBulletQuick(TBullet& B, long double Step)
{
    bool done = false;
    const long double c = M_Cos(B.Angle), s = M_Sin(B.Angle);
    const long double dx = c * Step, dy = s * Step;
    TTarget targets[ZombieCapacity];
    const int32_t n = FindTargets(B, dx, dy, targets);
    TCellMemo memo{};
    TStride strideX{}, strideY{};
    for (int32_t i = 0; i < BulletSubSteps;) {
        const int32_t run = QuietRun(B, i, targets, n, memo, strideX, strideY);
        if (run > 0) {
            B.X = (float)((double)B.X + run * (double)strideX.Step);
            B.Y = (float)((double)B.Y + run * (double)strideY.Step);
            i += run;
            continue;
        }
        i++;
        SubStep(B.X, dx, strideX);
        SubStep(B.Y, dy, strideY);
        for (int32_t k = 0; k < n && B.HitZombie == -1; k++)
            if (i >= targets[k].First && i <= targets[k].Last)
                TestZombie(B, targets[k].Zombie, done);
        if (WallMemo(memo, B.X, B.Y, dx, dy, BulletSubSteps - i)) {
            WallHit(B);
            done = true;
            break;
        }
    }
    return done;
}

static bool FlyBullet(TBullet& B)
{
    B.Life--;
    const long double step = Random(5) / 200.0L + 0.025L;
    const bool done = ReferenceTick ? FlyBulletReference(B, step) : FlyBulletQuick(B, step);
    return done || B.Life <= 0;
}

void FlyBullets(void)
{
    MarkZombies();
    for (int32_t i = BulletCount - 1; i >= 0; i--)
        if (FlyBullet(Bullets[i]))
            RemoveEntry(Bullets, BulletCount, i);
}
