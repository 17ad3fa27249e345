#include "zombies.h"

#include <math.h>

#include "assets.h"
#include "fpu.h"
#include "kesta_bind.h"
#include "level.h"
#include "platform.h"
#include "player.h"
#include "u_const.h"
#include "world.h"

enum {
    SpawnTries = 101,       // the last try is used even when it is too near
    BloodDrops = 20,
    DeathGibs = 3,
    NoticeChance = 100,     // 1 in this many ticks, when facing the player in sight
    JumpChance = 20,        // 1 in this many ticks, when walking into a wall
    FarLimit = 512,         // ticks a far zombie lasts before it is gone
    LostLimit = 400,        // ticks a chaser keeps after the player without seeing him
};

static constexpr long double BossShare = 0.05L;     // of the level's maximum, rounded
static constexpr long double NoticeRange = 32;      // tiles
static constexpr long double BiteRange = 2;         // tiles
static constexpr long double WanderSlowdown = 4;    // a wandering zombie shambles at a quarter of its speed
static constexpr long double RageSpeedup = 1.5L;
static constexpr long double WallGap = 0.8L;        // a chasing zombie keeps this far off a wall
static constexpr long double PushReach = 4;         // steps ahead a zombie feels the one in front
static constexpr long double GiveUpSideways = 2;    // the player straight above or below: within this many tiles,
static constexpr long double GiveUpRows = 3;        // and this many rows away or more
static constexpr long double FarRows = 9;           // a zombie this many rows above or below the player is far

static const TLevel& LevelRow(void)
{
    return Levels[Player.Level];
}

// Difficulty 1..4 picks its row; a game started without a choice plays the easiest.
static const TDiff& DifficultyRow(void)
{
    const int32_t d = Player.Difficulty;
    return Difficulties[d >= 1 && d <= DifficultyCount ? d - 1 : 0];
}

static long double DistanceToPlayer(const TZombie& Z)
{
    return M_Distance(Player.X, Player.Y, Z.X, Z.Y);
}

// ------------------------------------------------------------ sight

bool CanSee(int32_t Index)
{
    const TZombie& z = Zombies[Index];
    const int32_t d = Round(DistanceToPlayer(z));
    // The direction from the player to the zombie; the samples walk against it.
    const int32_t a = M_FindAngle(Round(z.X * 100.0L), Round(z.Y * 100.0L), Round(Player.X * 100.0L),
                                  Round(Player.Y * 100.0L));
    const long double c = M_Cos(a), s = M_Sin(a);
    for (int32_t t = 0; t <= 2 * d; t++) {
        const int32_t col = Round(z.X - c * t / 2);
        const int32_t row = Round(z.Y - FigureAnchor - s * t / 2);
        if (IsSolidCell(col, row))
            return false;
    }
    return true;
}

// ------------------------------------------------------------ spawning

int32_t BossLimit(void)
{
    return Round(LevelRow().MaxZombies * BossShare);
}

static bool GoodSpawnPoint(const TSpawnPoint& P)
{
    return fabsl(P.X - (long double)Player.X) > SpawnFarX && fabsl(P.Y - (long double)Player.Y) < SpawnNearY;
}

int32_t ZombieStartHealth(int32_t Class)
{
    return Round((long double)ZombieClasses[Class].Health * DifficultyRow().HealthFactor *
                 LevelRow().ZombieHealthFactor);
}

// Far to the side and at about the player's height, out of his sight.
static const TSpawnPoint& ChooseSpawnPoint(void)
{
    const TSpawnPoint* point = nullptr;
    for (int32_t i = 0; i < SpawnTries; i++) {
        point = &SpawnPoints[Random(SpawnPointCount)];
        if (GoodSpawnPoint(*point))
            break;
    }
    return *point;
}

// With the bosses at their limit, draw again until an ordinary class comes up.
static int32_t ChooseClass(void)
{
    int32_t c = Random(ZombieClassCount);
    if (BossCount >= BossLimit())
        while (!ZombieClasses[c].Ordinary)
            c = Random(ZombieClassCount);
    return c;
}

void SpawnZombies(void)
{
    if (ZombieCount >= LevelRow().MaxZombies)
        return;
    if (SpawnDelay > 0) {
        SpawnDelay--;
        return;
    }
    if (SpawnPointCount <= 0)
        return;
    const TSpawnPoint& point = ChooseSpawnPoint();
    TZombie* z = AppendEntry(Zombies, ZombieCount);
    if (z == nullptr)
        return;
    z->Class = ChooseClass();
    if (!ZombieClasses[z->Class].Ordinary)
        BossCount++;
    z->X = z->TargetX = (float)point.X;
    z->Y = (float)point.Y;
    z->FacingRight = Random(2) == 0;
    z->Mode = ModeWandering;
    z->WalkPhase = 360;
    z->HasPalm = true;
    z->MaxHealth = z->Health = ZombieStartHealth(z->Class);
    SpawnDelay = Random(2) + 2;
}

// ------------------------------------------------------------ thinking

// Arms stretched towards (TX, TY): the angle from the target back to the
// zombie, turned round for a zombie facing right, mirrored for one facing left.
static void ReachToward(TZombie& Z, long double TX, long double TY)
{
    const int32_t back = M_FindAngle(Round(Z.X * 100.0L), Round(Z.Y * 100.0L), Round(TX * 100), Round(TY * 100));
    const int32_t base = Z.FacingRight ? 180 : 0, g = Z.FacingRight ? -1 : 1;
    const int32_t angle = base - g * back;
    Z.Hand1 = Z.Hand2 = angle;
    Z.Palm1 = angle + 15;
    Z.Palm2 = angle - 15;
}

static void SetLegs(TZombie& Z, int32_t Phase, float Swing, int32_t Knee)
{
    LegPose(Phase, Swing, Knee, Z.Leg1, Z.Foot1, Z.Leg2, Z.Foot2);
}

// A zombie that walks into a wall now and then tries to jump it.
static void MaybeJump(TZombie& Z)
{
    if (Random(JumpChance) == 0 && Z.JumpDelay <= 0) {
        Z.VY = JumpSpeed;
        Z.JumpDelay = JumpPause;
    }
}

static void Notice(TZombie& Z)
{
    Z.Mode = ModeChasing;
    PlayOneOf(SndReaction);
}

static bool FacesPlayer(const TZombie& Z)
{
    return (Z.X < Player.X) == Z.FacingRight;
}

// Shambles towards a target that drifts about, and may notice the player.
static void Wander(int32_t Index)
{
    TZombie& z = Zombies[Index];
    z.FacingRight = z.X < z.TargetX;
    ReachToward(z, z.TargetX, z.Y);
    SetLegs(z, z.WalkPhase, 22.5f, 30);
    long double v = ZombieClasses[z.Class].Speed / WanderSlowdown;
    if (!z.FacingRight)
        v = -v;
    if (!WallAt((float)(z.X + v), z.Y))
        z.X = (float)(z.X + v);
    else
        MaybeJump(z);
    if (fabsl((long double)z.X - z.TargetX) <= 1)
        z.TargetX = (float)(z.TargetX + (long double)(Random(11) - 5));
    if (FacesPlayer(z) && DistanceToPlayer(z) < NoticeRange && Random(NoticeChance) == 0 && CanSee(Index))
        Notice(z);
}

static void GiveUp(TZombie& Z)
{
    Z.Mode = ModeWandering;
    Z.Enraged = false;
    Z.LostTicks = 0;
    Z.TargetX = Z.X;
}

// Out of sight straight above or below: following him is hopeless.
static bool PlayerOutOfReach(int32_t Index)
{
    const TZombie& z = Zombies[Index];
    return fabsl((long double)z.X - Player.X) < GiveUpSideways && fabsl((long double)z.Y - Player.Y) >= GiveUpRows &&
           !CanSee(Index);
}

// The first other chaser whose body holds the point Reach ahead, or -1.
static int32_t ChaserAhead(int32_t Index, long double Reach)
{
    const TZombie& z = Zombies[Index];
    for (int32_t m = 0; m < ZombieCount; m++) {
        const TZombie& o = Zombies[m];
        if (m != Index && o.Mode == ModeChasing && InZombieBody(o, z.Y, (float)(z.X + Reach)))
            return m;
    }
    return -1;
}

// Walks at the player; a chaser in the way is pushed on instead, unless it is
// up against a wall itself: nobody is shoved into the masonry.
static void Advance(int32_t Index)
{
    TZombie& z = Zombies[Index];
    long double v = ZombieClasses[z.Class].Speed;
    if (z.Enraged)
        v *= RageSpeedup;
    const int32_t e = FacingSign(z.FacingRight);
    if (WallAt((float)(z.X + e * (WallGap + v)), z.Y)) {
        MaybeJump(z);
        return;
    }
    const int32_t m = ChaserAhead(Index, e * PushReach * v);
    if (m < 0) {
        z.X = (float)(z.X + e * v);
        return;
    }
    TZombie& front = Zombies[m];
    if (!WallAt((float)(front.X + e * (WallGap + v)), front.Y))
        front.X = (float)(front.X + e * v);
}

// One health point a tick for each zombie close enough; the first bite from
// full health is the infection.
static void Bite(void)
{
    if (Player.Health == LevelRow().MaxHealth)
        PlaySound(SndInfected);
    Player.Health--;
}

static void Chase(int32_t Index)
{
    TZombie& z = Zombies[Index];
    z.FacingRight = z.X < Player.X;
    if (PlayerOutOfReach(Index))
        GiveUp(z);
    ReachToward(z, Player.X, Player.Y);
    if (z.Enraged)
        SetLegs(z, 4 * z.WalkPhase, 45, 45);
    else
        SetLegs(z, 4 * z.WalkPhase, 22.5f, 30);
    if (DistanceToPlayer(z) <= BiteRange)
        Bite();
    else
        Advance(Index);
    if (CanSee(Index)) {
        z.LostTicks = 0;
    } else if (++z.LostTicks > LostLimit) {
        z.Mode = ModeWandering;
        z.TargetX = z.X;
    }
}

// ------------------------------------------------------------ death

static void CountGone(const TZombie& Z)
{
    Stats.ZombiesKilled++;
    if (!ZombieClasses[Z.Class].Ordinary) {
        Stats.BossesKilled++;
        BossCount--;
    }
}

// Blood, three parts of the body and a last cry.
static void Die(const TZombie& Z)
{
    for (int32_t i = 0; i < BloodDrops; i++) {
        const int32_t radius = Random(4) + 2;
        const int32_t angle = Random(360);
        const long double x = Z.X + Random(100) / 100.0L - 0.5L;
        const long double y = Z.Y + Random(200) / 100.0L - 1;
        SpawnParticle(radius, angle, BloodColour, (float)x, (float)y, 0.6f, 64);
    }
    const TZombieClass& c = ZombieClasses[Z.Class];
    const PTexture parts[5] = {c.BodyTex, c.FootTex, c.HandTex, c.LegTex, c.PalmTex};
    for (int32_t i = 0; i < DeathGibs; i++) {
        const PTexture part = parts[Random(5)];
        const long double y = Z.Y + Random(200) / 100.0L - 1;
        SpawnGib(false, false, part, Z.X, (float)y);
    }
    PlayOneOf(SndDeath);
}

// The dead think no more: a zombie killed by a bullet or a grenade goes down
// in this tick without another bite, step or cry.
static void RunZombie(int32_t Index)
{
    TZombie& z = Zombies[Index];
    if (z.HurtTimer > 0)
        z.HurtTimer--;
    z.WalkPhase++;
    if (z.Health > 0) {
        if (z.Mode == ModeWandering)
            Wander(Index);
        else
            Chase(Index);
    }
    if (fabsl((long double)z.Y - Player.Y) < FarRows)
        z.FarTicks = 0;
    else
        z.FarTicks++;
    if (z.Health <= 0) {
        Die(z);
        CountGone(z);
        RemoveEntry(Zombies, ZombieCount, Index);
    } else if (z.FarTicks > FarLimit) {
        CountGone(z);
        RemoveEntry(Zombies, ZombieCount, Index);
    }
}

void RunZombies(void)
{
    for (int32_t i = ZombieCount - 1; i >= 0; i--)
        RunZombie(i);
}

void MoveZombiesVertically(void)
{
    for (int32_t i = 0; i < ZombieCount; i++) {
        TZombie& z = Zombies[i];
        FallStep(z.X, z.Y, z.VY);
        RiseOrFall(z.X, z.Y, z.VY);
        if (z.JumpDelay > 0)
            z.JumpDelay--;
    }
}

// ------------------------------------------------------------ attack music

void FadeAttackMusic(void)
{
    if (AttackMusicTimer <= 0)
        return;
    AttackMusicTimer--;
    const int32_t percent =
        AttackMusicTimer > AttackFadeLength ? 100 : Round(AttackMusicTimer * 100.0L / AttackFadeLength);
    Snd_ChangeParam(SndAttack, 0, 0, PercentToVolume((uint8_t)percent), 0);
    if (AttackMusicTimer == 0) {
        Snd_Stop(SndAttack);
        Media_Replay();
    }
}
