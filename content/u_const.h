// The game's content: every table that tunes play, and the record types that
// index them. Texts are code page 1251 bytes.
#pragma once
#include <stdint.h>

#include "kesta_types.h"

enum {
    WeaponCount = 5,
    WeaponPoseCount = 3,
    ZombieClassCount = 3,
    DifficultyCount = 4,
    LevelCount = 6,
    MaterialCount = 13,
    DebrisColourCount = 3,
    MessageCount = 5,
};

// Rows of Weapons (TInvSlot.Weapon, a pickup's TMapCell.Variant).
enum {
    WeaponPistol = 0,
    WeaponAk47 = 1,
    WeaponM4a1 = 2,
    WeaponGrenade = 3,
    WeaponKnock = 4,
};

// Message codes: TFloatText.Kind, the row of Messages.
enum {
    MessageHeadshot = 1,            // a headshot on a zombie already chasing
    MessageStealthHeadshot = 2,     // a headshot on one taken by surprise
    MessageBossKill = 3,
    MessageStreak = 4,              // headshots in a row within the streak window
    MessageLevelUp = 5,
};

// TWeapon.Kind: the row of WeaponPoses, which is also how the weapon is used.
enum {
    PosePistol = 0,
    PoseRifle = 1,
    PoseThrown = 2,         // grenades: thrown, not fired
};

// One frame of a reload animation: the support arm's upper (h) and lower (p)
// angles, relative to the aim.
struct TReloadFrame {
    int32_t h;
    int32_t p;
};

struct TWeapon {
    const char* Name;
    const char* Folder;
    int32_t Kind;           // row of WeaponPoses: PosePistol, PoseRifle, PoseThrown
    int32_t FireDelay;      // ticks between shots
    int32_t Recoil;         // pixels
    int32_t BarrelLength;   // pixels from the grip to the muzzle
    int32_t ClipSize;
    int32_t MaxClips;       // 0: a reload costs no clip
    int32_t Damage;
    // Filled at start (handles by the loader, frames from the reload file).
    PTexture Tex = nullptr;
    PTexture ThumbTex = nullptr;
    TReloadFrame* ReloadFrames = nullptr;   // as many as the reload file counts
    int32_t ReloadFrameCount = 0;
    PSound FireSnd = nullptr;
    PSound ClipOutSnd = nullptr;
    PSound ClipInSnd = nullptr;
    PSound GetSnd = nullptr;
};

struct TWeaponPose {
    int32_t Hand1;
    int32_t Hand2;
    int32_t Palm1;
    int32_t Palm2;
    int32_t WeaponAngle;
    int32_t Grip;
    bool Automatic;
};

struct TZombieClass {
    const char* Name;
    int32_t Health;
    float ScoreFactor;
    float Speed;            // cells per tick
    bool Ordinary;          // false: the boss class
    // Filled at start by the loader.
    PTexture HeadTex = nullptr;
    PTexture BodyTex = nullptr;
    PTexture FootTex = nullptr;
    PTexture HandTex = nullptr;
    PTexture LegTex = nullptr;
    PTexture PalmTex = nullptr;
};

struct TDiff {
    float HealthFactor;
    const char* Description;  // English, for the catalogs (Tr); lines separated by "\n"
};

struct TLevel {
    int32_t MaxZombies;
    float ZombieHealthFactor;
    int32_t MaxHealth;
    int32_t ScoreToNext;
};

struct TLegendEntry {
    int32_t Colour;         // red + 256 * green + 65536 * blue
    int32_t HitPoints;
    int32_t DebrisClass;    // index into DebrisColours
};

extern TWeapon Weapons[WeaponCount];
extern const TWeaponPose WeaponPoses[WeaponPoseCount];
extern TZombieClass ZombieClasses[ZombieClassCount];
extern const TDiff Difficulties[DifficultyCount];
extern const TLevel Levels[LevelCount];
// Materials 1..13 at indices 1..13; index 0 is unused.
extern const TLegendEntry MapLegend[MaterialCount + 1];
extern const int32_t DebrisColours[DebrisColourCount];
// The message codes' texts at their codes; index 0 is empty.
extern const char* const Messages[MessageCount + 1];

// Empties the handle fields and reload frames the loader fills, as at program start.
void ResetTableHandles(void);
