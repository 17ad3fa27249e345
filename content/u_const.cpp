/*
 * Holds the game's tuning tables, each sized by a count from u_const.h, so a table given more rows
 * than its count fails to compile. Weapons and ZombieClasses are not const because the loader
 * later fills their texture, sound and reload-frame fields, and ResetTableHandles empties those
 * fields again. MapLegend and Messages keep an unused row 0 so that a material number or a message
 * code is its own index. Texts in N_ are English, for the translation catalogs.
 */
#include "u_const.h"

#include <cstdlib>

#include "lang.h"
#include "map_colours.h"

// In the order of the rows WeaponPistol .. WeaponKnock.
// Name, Folder, Kind, FireDelay, Recoil, BarrelLength, ClipSize, MaxClips, Damage
TWeapon Weapons[WeaponCount] = {
    {N_("PM"), "Pistol", PosePistol, 1, 4, 12, 30, 0, 15},
    {N_("Ak47"), "Ak47", PoseRifle, 13, 4, 24, 30, 4, 55},
    {N_("M4a1"), "M4a1", PoseRifle, 13, 4, 24, 30, 4, 45},
    {N_("Grenade"), "HE", PoseThrown, 13, 4, 24, 1, 0, 45},
    {N_("Knock"), "Knock", PoseRifle, 8, 5, 24, 50, 4, 35},
};

// Hand1, Hand2, Palm1, Palm2, WeaponAngle, Grip, Automatic
const TWeaponPose WeaponPoses[WeaponPoseCount] = {
    {15, 30, -15, -30, 0, 4, false},
    {45, 0, -45, 0, 0, 4, true},
    {-130, 45, -100, -45, 0, 4, false},
};

// Name, Health, ScoreFactor, Speed, Ordinary
TZombieClass ZombieClasses[ZombieClassCount] = {
    {"Ossmarch", 80, 0.1f, 0.06f, true},
    {"Vorkanth", 180, 0.2f, 0.05f, true},
    {"Stone", 1000, 0.4f, 0.04f, false},
};

const TDiff Difficulties[DifficultyCount] = {
    {0.5f, N_("Easy. Very easy to play:\nzombies love to eat lead.")},
    {0.8f, N_("Medium. Best carry some\nrounds with you.")},
    {1.0f, N_("Hard. No way without grenades.")},
    {1.5f, N_("I'll never make it!\nI'm a suicide.")},
};

// MaxZombies, ZombieHealthFactor, MaxHealth, ScoreToNext
const TLevel Levels[LevelCount] = {
    {15, 0.5f, 500, 600},
    {20, 1.0f, 550, 1000},
    {25, 1.2f, 600, 2000},
    {30, 1.4f, 800, 4000},
    {35, 1.6f, 900, 8000},
    {40, 1.8f, 1000, 999999},
};

// Colour, HitPoints, DebrisClass
const TLegendEntry MapLegend[MaterialCount + 1] = {
    {0, 0, 0},
    {PackColour(64, 0, 0), 90000, 0},
    {PackColour(96, 0, 0), 90000, 0},
    {PackColour(128, 0, 0), 100, 1},
    {PackColour(170, 0, 0), 100, 2},
    {PackColour(204, 0, 0), 90000, 2},
    {PackColour(238, 0, 0), 90000, 2},
    {PackColour(127, 51, 0), 90000, 2},
    {PackColour(255, 233, 127), 90000, 2},
    {PackColour(82, 127, 63), 90000, 2},
    {PackColour(127, 63, 63), 90000, 2},
    {PackColour(255, 127, 127), 90000, 2},
    {PackColour(0, 0, 0), 1, 0},
    {PackColour(197, 112, 255), 90000, 2},
};

// Indexed by a MapLegend entry's DebrisClass; every class used there is 0, 1 or 2, so it falls
// inside these three rows.
const int32_t DebrisColours[DebrisColourCount] = {
    PackColour(255, 255, 255),
    PackColour(128, 128, 128),
    PackColour(127, 51, 0),
};

// Row 0 is empty so that each message code, 1 to 5, reads its text at its own row.
const char* const Messages[MessageCount + 1] = {
    "",
    N_("Clean headshot, x1.5"),                 // MessageHeadshot
    N_("Stealth headshot, x2"),                 // MessageStealthHeadshot
    N_("Boss kill, +100"),                      // MessageBossKill
    N_("Headhunter (3 heads in 3 s), +75"),     // MessageStreak
    N_("New level!"),                           // MessageLevelUp
};

// Texture and sound handles are only set to null here, not released. ReloadFrames is given back
// with free, so it must be null or a malloc block; since free accepts null, a second call finds
// nothing more to free.
void ResetTableHandles(void)
{
    for (TWeapon& w : Weapons) {
        w.Tex = w.ThumbTex = nullptr;
        w.FireSnd = w.ClipOutSnd = w.ClipInSnd = w.GetSnd = nullptr;
        free(w.ReloadFrames);
        w.ReloadFrames = nullptr;
        w.ReloadFrameCount = 0;
    }
    for (TZombieClass& z : ZombieClasses)
        z.HeadTex = z.BodyTex = z.FootTex = z.HandTex = z.LegTex = z.PalmTex = nullptr;
}
