// Asset handles and the loading that fills them.
#pragma once
#include <stdint.h>

#include "kesta_types.h"

extern PFont GameFont;
extern PTexture TexMark, TexLogos;
extern PTexture TexPlayerBody, TexPlayerFoot, TexPlayerHand, TexPlayerHead, TexPlayerLeg, TexPlayerPalm;
extern PTexture TexAntidote, TexGrenade, TexLiftTunnel, TexLiftDoor, TexLift, TexUnlim, TexMedkit;
extern PTexture TexMagazine, TexWorld, TexDifficulty, TexFire, TexSmoke;
// Their frames, in pixels: the loader cuts them so, the drawing draws them so.
constexpr int32_t MagazineFramePixels = 16;
constexpr int32_t WallFramePixels = 32;
constexpr int32_t DifficultyFramePixels = 64;
constexpr int32_t FireFrameWidth = 64, FireFrameHeight = 16;
constexpr int32_t SmokeFramePixels = 8;
// Frames of the muzzle flash and of a smoke puff: the tick picks one of
// them (1..count), the drawing shows it.
constexpr int32_t FireFrameCount = 4;
constexpr int32_t SmokeFrameCount = 4;

extern PSound SndNoBullets, SndHeadshot, SndAttack, SndItemPickup, SndAntidote, SndExplosion;
extern PSound SndLift, SndLiftClose, SndRain;
extern PSound SndTakeAmmo[2];
extern PSound SndLightning[3];
extern PSound SndAlert[6];
extern PSound SndReaction[4];
extern PSound SndDeath[4];
extern PSound SndTakeWeapon, SndInfected;

// Loads every texture, the font and every sound, and fills the tables'
// handle fields and reload frames; a file that cannot be read leaves the
// engine's stand-in in its place.
void LoadAssets(void);

// Empties every handle, as at program start.
void ResetAssets(void);
