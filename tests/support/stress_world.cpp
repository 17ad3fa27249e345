/*
 * Builds and maintains the stress fight around the player, working on the game's global lists and
 * lift table directly. StressWorldBuild loads the level, seeds the random generator, picks the
 * lift and floor row kept in Lift, FloorRow and RideFromTop, starts the ride and fills every list.
 * StressWorldRefill then runs between ticks, restarting the ride and topping each list up with
 * entries drawn from the same generator. Because every fill draws from that generator in a fixed
 * order, one seed gives one sequence of worlds.
 */
#include "stress_world.h"

#include <math.h>
#include <stdio.h>

#include "ambient.h"
#include "assets.h"
#include "fpu.h"
#include "kesta_bind.h"
#include "game_init.h"
#include "level.h"
#include "platform.h"
#include "player.h"
#include "u_const.h"
#include "world.h"
#include "zombies.h"

namespace {

constexpr int32_t Reach = 20;            // tiles left and right of the player that the fight fills
constexpr int32_t RoomHeight = 6;        // rows above his floor that things fly in
constexpr int32_t PlaceTries = 100;
constexpr long double GrenadeSpeed = 0.2L;  // tiles a tick, as thrown

int32_t Lift = -1;
int32_t FloorRow = 0;
bool RideFromTop = false;

// The Travel value a ride starts from: 1 when the player's floor is the lift's top stop, 0 when it
// is the Y stop.
long double RideStart(void)
{
    return RideFromTop ? 1 : 0;
}

// The lift with a stop on the start row nearest to the player's start.
int32_t NearestLiftOnRow(int32_t Row)
{
    // A lift qualifies when either of its stops, Y or Y - Height, is Row; ties keep the lower
    // index, and -1 means no lift stops there.
    int32_t best = -1;
    long double bestDistance = 0;
    for (int32_t i = 0; i < LiftCount; i++) {
        const TLift& l = Lifts[i];
        if (l.Y != Row && l.Y - l.Height != Row)
            continue;
        const long double d = fabsl(l.X - (long double)Player.X);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void StartRide(void)
{
    TLift& l = Lifts[Lift];
    l.AtTop = RideFromTop;
    l.State = LiftTravelling;
    l.Travel = (float)RideStart();
    l.Doors = 0;
}

// A row's ride is over: start it again from the stop on the player's floor.
void KeepRiding(void)
{
    const TLift& l = Lifts[Lift];
    // Restarts when the lift has stopped, turned, or moved a full row: with Height 4, Travel 0.25
    // from a start of 0 gives 0.25 * 4 = 1, so the ride starts over.
    if (l.State != LiftTravelling || l.AtTop != RideFromTop || fabsl(l.Travel - RideStart()) * l.Height >= 1)
        StartRide();
}

long double Spread(int32_t Tiles)
{
    // Random(200 * Tiles + 1) gives 0..200 * Tiles, so the result runs from -Tiles to +Tiles in
    // hundredths; for Tiles 20, a draw of 4000 gives 20.
    return (Random(200 * Tiles + 1) - 100 * Tiles) / 100.0L;
}

// A free point of the room around the player, up to Reach tiles sideways.
void RoomPoint(float& X, float& Y)
{
    // Y lies from 0.25 to about 6.24 rows above FloorRow; when all 100 tries hit a wall, the last
    // point tried is kept.
    for (int32_t i = 0; i < PlaceTries; i++) {
        X = (float)(Player.X + Spread(Reach));
        Y = (float)(FloorRow - 0.25L - Random(100 * RoomHeight) / 100.0L);
        if (!IsWall(X, Y))
            return;
    }
}

// A spot on the player's floor, 2 to Reach tiles from him, with ground under
// it and room for the body.
float FloorSpot(void)
{
    float x = Player.X;
    for (int32_t i = 0; i < PlaceTries; i++) {
        const int32_t side = Random(2) == 0 ? -1 : 1;
        // The spot is measured from the lift, where StressWorldBuild put the player; Random(1800)
        // / 100 + 2 gives 2 to 19.99 tiles, and when no try fits, the last one stands.
        x = (float)(Lifts[Lift].X + side * (2 + Random(100 * (Reach - 2)) / 100.0L));
        if (!WallAt(x, (float)FloorRow) && FloorAt(x, (float)FloorRow + 1))
            break;
    }
    return x;
}

int32_t BossClass(void)
{
    // The first class that is not Ordinary, or class 0 when every class is.
    for (int32_t c = 0; c < ZombieClassCount; c++)
        if (!ZombieClasses[c].Ordinary)
            return c;
    return 0;
}

int32_t LivingBosses(void)
{
    int32_t n = 0;
    for (int32_t i = 0; i < ZombieCount; i++)
        if (!ZombieClasses[Zombies[i].Class].Ordinary)
            n++;
    return n;
}

int32_t OrdinaryClass(void)
{
    int32_t c = Random(ZombieClassCount);
    while (!ZombieClasses[c].Ordinary)
        c = Random(ZombieClassCount);
    return c;
}

void AddZombie(int32_t Class)
{
    // AppendEntry may answer nullptr, and then no zombie is added.
    TZombie* z = AppendEntry(Zombies, ZombieCount);
    if (z == nullptr)
        return;
    z->Class = Class;
    if (!ZombieClasses[Class].Ordinary)
        BossCount++;
    z->X = z->TargetX = FloorSpot();
    z->Y = (float)FloorRow;
    z->FacingRight = z->X < Player.X;
    z->Mode = ModeChasing;
    z->Enraged = Random(2) == 0;
    z->WalkPhase = 360;
    z->HasPalm = true;
    z->MaxHealth = z->Health = ZombieStartHealth(Class);
}

void FillZombies(void)
{
    // Bosses already alive count towards StressBosses, so a refill adds a boss only after one has
    // died.
    int32_t bosses = LivingBosses();
    while (ZombieCount < StressZombies) {
        const bool boss = bosses < StressBosses;
        AddZombie(boss ? BossClass() : OrdinaryClass());
        bosses += boss ? 1 : 0;
    }
}

int32_t GunWeapon(void)
{
    // Draws again until the weapon's Kind is not PoseThrown, so bullets come only from guns.
    int32_t w = Random(WeaponCount);
    while (Weapons[w].Kind == PoseThrown)
        w = Random(WeaponCount);
    return w;
}

void FillBullets(void)
{
    while (BulletCount < StressBullets) {
        TBullet* b = AppendEntry(Bullets, BulletCount);
        RoomPoint(b->X, b->Y);
        b->Angle = Random(360);
        b->Weapon = (uint8_t)GunWeapon();
        b->HitZombie = -1;
        b->Life = BulletLife;
    }
}

void FillGrenades(void)
{
    while (GrenadeCount < StressGrenades) {
        TGrenade* g = AppendEntry(Grenades, GrenadeCount);
        RoomPoint(g->X, g->Y);
        const int32_t a = Random(360);
        // Each grenade flies at 0.2 tiles a tick in a random whole-degree direction.
        g->VX = (float)(GrenadeSpeed * M_Cos(a));
        g->VY = (float)(GrenadeSpeed * M_Sin(a));
        g->Spin = Random(360);
    }
}

// Blood, sparks and chips in every state: flying, and resting on walls.
void FillParticles(void)
{
    static const int32_t colours[] = {BloodColour, 0xFFFFFF, 0x808080};
    while (ParticleCount < StressParticles) {
        float x = 0, y = 0;
        RoomPoint(x, y);
        const int32_t colour = colours[Random(3)];
        const int32_t radius = Random(4) + 2;
        const int32_t angle = Random(360);
        const float speed = (float)(Random(10) / 10.0L);
        SpawnParticle(radius, angle, colour, x, y, speed, (float)(Random(64) + 1));
    }
}

PTexture BodyPart(void)
{
    const TZombieClass& c = ZombieClasses[Random(ZombieClassCount)];
    const PTexture parts[6] = {c.HeadTex, c.BodyTex, c.FootTex, c.HandTex, c.LegTex, c.PalmTex};
    return parts[Random(6)];
}

void FillGibs(void)
{
    while (GibCount < StressGibs) {
        float x = 0, y = 0;
        RoomPoint(x, y);
        const bool fast = Random(2) == 0;
        const bool smoking = Random(4) == 0;
        SpawnGib(fast, smoking, BodyPart(), x, y);
    }
}

void FillSmokePuffs(void)
{
    while (SmokePuffCount < StressSmokePuffs) {
        TSmokePuff* p = AppendEntry(SmokePuffs, SmokePuffCount);
        float x = 0, y = 0;
        RoomPoint(x, y);
        // Puffs keep their position at 16 times the tile coordinate, rounded.
        p->X = Round(16.0L * x);
        p->Y = Round(16.0L * y);
        p->Life = Random(SmokePuffLife) + 1;
        p->Variant = Random(4) + 1;
    }
}

}  // namespace

int32_t StressLift(void)
{
    return Lift;
}

int32_t StressFloorRow(void)
{
    return FloorRow;
}

bool StressWorldBuild(uint32_t Seed)
{
    ResetWorld();
    FreeLevel();
    // Seeding after StartLevel leaves the seeded sequence unchanged by whatever the level load
    // draws.
    if (!StartLevel("First"))
        return false;
    RandSeed(Seed);
    FloorRow = Round(Player.Y);
    Lift = NearestLiftOnRow(FloorRow);
    if (Lift < 0) {
        snprintf(LevelError, sizeof LevelError, "no lift stops on the start row %d", (int)FloorRow);
        return false;
    }
    // When the lift's Y stop is not the floor row, the floor is its top stop, Y - Height.
    RideFromTop = Lifts[Lift].Y != FloorRow;
    Player.X = (float)Lifts[Lift].X;
    Player.Level = LevelCount - 1;
    Player.Difficulty = DifficultyCount;
    Player.Inventory[0] = {Weapons[0].ClipSize, 0, 0};
    Player.InventoryCount = 1;
    Player.Slot = 0;
    GameState = StatePlay;
    PlaceRain();
    LightningTimer = Random(500) + 500;
    StartRide();
    StressWorldRefill();
    return true;
}

void StressWorldRefill(void)
{
    // A tick may have left play, so the state is set again, and the health is refilled so that no
    // bite ends the run.
    GameState = StatePlay;
    Player.Health = Levels[Player.Level].MaxHealth;
    KeepRiding();
    FillZombies();
    FillBullets();
    FillGrenades();
    FillParticles();
    FillGibs();
    FillSmokePuffs();
}

void StressWorldEmptyTheFight(void)
{
    // Empties the float texts too, which the fill never adds; the rain and the lift stay.
    ZombieCount = BulletCount = GrenadeCount = ParticleCount = GibCount = SmokePuffCount = FloatTextCount = 0;
}
