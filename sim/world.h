// The world: the player and every list the simulation and the drawing share
// (the map grid, the lifts and the spawn points come with the level, level.h).
// Positions are tiles (map cells) unless a field says otherwise.
#pragma once
#include <stdint.h>

#include "kesta_types.h"
#include "level.h"

enum {
    ZombieCapacity = 401,
    BulletCapacity = 100,
    GrenadeCapacity = 11,
    ParticleCapacity = 10000,
    GibCapacity = 1000,
    FloatTextCapacity = 32,
    SmokePuffCapacity = 100,
    RainDropCount = 100,
    InventoryCapacity = 256,    // slots the player may carry
};

// Lengths that the tick sets and the drawing reads.
constexpr int32_t HurtLength = 300;     // ticks a hit zombie shows its health bar
constexpr int32_t HealLength = 600;     // 64 ms steps of one medkit's healing
constexpr int32_t FlashLength = 10;     // ticks of the lightning flash; the thunder comes at this count
constexpr int32_t GibLife = 1000;       // ticks a body part lies about
constexpr int32_t BulletLife = 1000;    // ticks a bullet may fly; the tracer shows from the first tick on
constexpr int32_t FloatTextLife = 400;  // ticks a floating text rises
constexpr int32_t SmokePuffLife = 25;   // 64 ms steps a puff of barrel smoke rises

// Blood drops, red (engine colours keep red in the low byte).
constexpr int32_t BloodColour = 0x0000FF;

// TZombie.Mode.
enum {
    ModeWandering = 0,
    ModeChasing = 1,
};

struct TInvSlot {
    int32_t Rounds;
    int32_t Clips;
    int32_t Weapon;         // row of Weapons
};

struct TPlayer {
    float X, Y;             // tiles, feet
    float VY;
    int32_t HeadAngle;
    int32_t Hand1, Palm1, Hand2, Palm2;
    int32_t Leg1, Foot1, Leg2, Foot2;
    int32_t WeaponAngle;
    int32_t Slot;
    TInvSlot Inventory[InventoryCapacity];
    int32_t InventoryCount;
    int32_t Reloading;
    int32_t FireDelay;
    int32_t Recoil;
    int32_t Heat;
    int32_t MuzzleFlash;    // the last shot's flash frame, 1..FireFrameCount (0 before any)
    int32_t ReloadFrame;
    int32_t ReloadTick;
    int32_t JumpDelay;
    int32_t PickupSoundDelay;
    int32_t Health;
    int32_t Level;
    int32_t Difficulty;     // 1..4
    int32_t ComboTimer;     // seconds
    int32_t ComboCount;
    int32_t HealTimer;      // 64 ms steps
    int32_t Medkits;
    int32_t Score;
};

struct TZombie {
    int32_t Class;
    float X, Y;
    float TargetX;
    float VY;
    int32_t Mode;           // ModeWandering, ModeChasing
    bool FacingRight;
    bool Wounded;
    bool Enraged;
    int32_t Hand1, Palm1, Hand2, Palm2;
    int32_t Leg1, Foot1, Leg2, Foot2;
    int32_t MaxHealth, Health;
    int32_t HurtTimer;
    int32_t FarTicks;
    bool HasPalm;
    int32_t WalkPhase;
    int32_t JumpDelay;
    int32_t LostTicks;
};

struct TBullet {
    float X, Y;
    int32_t Angle;
    uint8_t Weapon;
    int32_t HitZombie;      // -1: none this tick
    int32_t Life;
};

struct TGrenade {
    float X, Y, VX, VY;
    int32_t Spin;
};

struct TParticle {
    float X, Y, VX, VY;
    int32_t Life;
    int32_t MaxLife;
    int32_t Color;
    int32_t Radius;         // pixels
};

struct TGib {
    PTexture Texture;
    float X, Y, VX, VY;
    int32_t Angle;
    bool Smoking;
    int32_t Life;
};

struct TFloatText {
    int32_t Kind;           // message code: MessageHeadshot .. MessageLevelUp
    int32_t Life;
    float X, Y;
};

struct TSmokePuff {
    int32_t X, Y;           // world pixels
    int32_t Life;           // 64 ms steps
    int32_t Variant;        // sprite frame 1..SmokeFrameCount
};

struct TRainDrop {
    int32_t X, Y;           // screen pixels
};

struct TStats {
    int32_t ShotsFired;
    int32_t GrenadesThrown;
    int32_t ZombiesKilled;
    int32_t BossesKilled;
    int32_t Headshots;
    int32_t Hits;
    int32_t RunScore;       // every point of the run, across its levels
};

extern WORLD_CONST TPlayer Player;

extern WORLD_CONST TZombie Zombies[ZombieCapacity];
extern WORLD_CONST int32_t ZombieCount;
extern WORLD_CONST TBullet Bullets[BulletCapacity];
extern WORLD_CONST int32_t BulletCount;
extern WORLD_CONST TGrenade Grenades[GrenadeCapacity];
extern WORLD_CONST int32_t GrenadeCount;
extern WORLD_CONST TParticle Particles[ParticleCapacity];
extern WORLD_CONST int32_t ParticleCount;
extern WORLD_CONST TGib Gibs[GibCapacity];
extern WORLD_CONST int32_t GibCount;
extern WORLD_CONST TFloatText FloatTexts[FloatTextCapacity];
extern WORLD_CONST int32_t FloatTextCount;
extern WORLD_CONST TSmokePuff SmokePuffs[SmokePuffCapacity];
extern WORLD_CONST int32_t SmokePuffCount;
extern WORLD_CONST TRainDrop RainDrops[RainDropCount];
extern WORLD_CONST TStats Stats;

// The world's loose scalars, each once: its type, its name and its value at
// program start. ResetWorld puts each back, the world hash mixes each in
// this order, and the tests flip each, all by walking this list, so a scalar
// added here is reset and hashed with no second edit.
#define WORLD_VARS(X)                                                                                              \
    X(int32_t, GameState, StateIntro)   /* StateIntro .. StateOptions */                                          \
    X(int32_t, IntroTicks, 0)                                                                                      \
    X(int32_t, BossCount, 0)                                                                                       \
    X(int32_t, SpawnDelay, 0)                                                                                      \
    X(int32_t, LightningTimer, 0)       /* drawn at start-up */                                                   \
    X(int32_t, AttackMusicTimer, 0)                                                                                \
    X(int32_t, WalkPhase, 0)                                                                                       \
    X(bool, PrevFireButton, false)      /* the fire action held at the end of the last tick */                    \
    X(bool, PrevLiftButton, false)      /* the lift's call held at the end of the last tick */                    \
    X(int32_t, ViewOriginX, 0)          /* screen pixels of world pixel 0, 0: the frame sets them */              \
    X(int32_t, ViewOriginY, 0)                                                                                     \
    X(bool, PlayerRiding, false)        /* a lift holds the player: set by the lifts, cleared each play tick */   \
    X(bool, Paused, false)              /* play held still (P, Pause, a lost focus): nothing moves */             \
    X(int32_t, GameOverTicks, 0)        /* ticks the statistics screen has been up */                             \
    X(bool, RunFiled, false)            /* the statistics screen has put the run into the best runs */            \
    X(bool, NamingRun, false)           /* the run made the table, as the recording keeps it: its name is asked */

#define WORLD_VAR_DECLARE(Type, Name, Start) extern WORLD_CONST Type Name;
WORLD_VARS(WORLD_VAR_DECLARE)
#undef WORLD_VAR_DECLARE

// Enter counts on the statistics screen after this many ticks.
constexpr int32_t GameOverWait = 100;

// A world point (tiles) on the screen: its pixels from the view origin, which
// the drawing sets each frame so that the player stands at the screen's centre.
inline long double ScreenX(long double X)
{
    return TilesToPixels(X) + ViewOriginX;
}

inline long double ScreenY(long double Y)
{
    return TilesToPixels(Y) + ViewOriginY;
}

// StateOptions: the player's settings, reached from the difficulty choice.
enum { StatePlay = 1, StateIntro = 0, StateGameOver = 2, StateChoice = 3, StateOptions = 4 };

// A full list keeps what it has and drops the new entry: the lists that can
// fill up are effects (particles, gibs, texts, smoke), where a missing new one
// is invisible and an overwritten old one would pop.
// Answers the new entry, zeroed, or nullptr when the list is full.
template <typename T, int N>
T* AppendEntry(T (&List)[N], int32_t& Count)
{
    if (Count < 0 || Count >= N)
        return nullptr;
    T* entry = &List[Count++];
    *entry = T{};
    return entry;
}

// Removes entry Index by copying the last entry over it. Loops that remove
// walk from the last entry to the first.
template <typename T, int N>
void RemoveEntry(T (&List)[N], int32_t& Count, int32_t Index)
{
    if (Index < 0 || Index >= Count)
        return;
    List[Index] = List[Count - 1];
    Count--;
}

// Plays a sound once at full volume.
void PlaySound(PSound Sound);
// Plays one of Count sounds, drawn at random; or one of a list's.
void PlayOneOf(PSound const* Sounds, int32_t Count);
template <int N>
void PlayOneOf(PSound const (&Sounds)[N])
{
    PlayOneOf(Sounds, N);
}

// A floating text of message code Kind rising from (X, Y).
void AddFloatText(int32_t Kind, float X, float Y);
// Where floating texts start, in tiles above the feet: a zombie's bonus at
// its head; a streak or a new level clear above it.
constexpr long double FloatTextAtHead = 2.3L;
constexpr long double FloatTextOverHead = 4.6L;
void SpawnParticle(int32_t Radius, int32_t Angle, int32_t Color, float X, float Y, float Speed, float LifeScale);
void SpawnGib(bool Fast, bool Smoking, PTexture Texture, float X, float Y);
inline bool InBox(float HalfH, float HalfW, float CentreY, float CentreX, float PY, float PX)
{
    return CentreX - HalfW < PX && PX < CentreX + HalfW && CentreY - HalfH < PY && PY < CentreY + HalfH;
}
// A figure's build, the player's and the zombies' alike, which the tick (aim,
// muzzle, hits) and the drawing (the rig) share. The rig hangs from its
// anchor, FigureAnchor tiles above the feet; the shoulders and the drawn head
// lie the given pixels above the anchor, and every limb is LimbPixels long.
constexpr long double FigureAnchor = 1.15L;
constexpr int32_t ShoulderPixels = 4;
constexpr int32_t HeadPixels = 10;
constexpr long double LimbPixels = 10;

// The body box of a zombie: 1 tile wide, 2.3 tall (its half height is the
// anchor's height), centred ZombieBodyCentreAbove tiles above its feet.
// Inline: every bullet sub-step near a zombie asks it.
constexpr float ZombieBodyHalfHeight = (float)FigureAnchor, ZombieBodyHalfWidth = 0.5f;
constexpr long double ZombieBodyCentreAbove = 0.575L;
// The head a bullet can take: a circle of ZombieHeadRadiusPixels, its centre
// ZombieHeadPixels above the anchor (a little above the drawn head).
constexpr int32_t ZombieHeadPixels = 12;
constexpr float ZombieHeadRadiusPixels = 4;
inline float ZombieBodyCentreY(const TZombie& Z)
{
    return (float)(Z.Y - ZombieBodyCentreAbove);
}
inline bool InZombieBody(const TZombie& Z, float PY, float PX)
{
    return InBox(ZombieBodyHalfHeight, ZombieBodyHalfWidth, ZombieBodyCentreY(Z), Z.X, PY, PX);
}

// Puts every world global back to its program-start value.
void ResetWorld(void);

// The tick's quick paths (the bullets' broad phase, ...) give the very world
// that the straightforward ones give. The straightforward ones stay, as the
// reference the tests run against them: true selects them. Off in the game.
extern bool ReferenceTick;
