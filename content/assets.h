// Asset handles and the initialise procedure that fills them.
#pragma once
#include "kesta_types.h"

extern PFont GameFont;
extern PTexture TexMark, TexLogos;
extern PTexture TexPlayerBody, TexPlayerFoot, TexPlayerHand, TexPlayerHead, TexPlayerLeg, TexPlayerPalm;
extern PTexture TexAntidote, TexGrenade, TexLiftTunnel, TexLiftDoor, TexLift, TexUnlim, TexMedkit;
extern PTexture TexMagazine, TexWorld, TexDifficulty, TexFire, TexSmoke;

extern PSound SndNoBullets, SndHeadshot, SndAttack, SndItemPickup, SndAntidote, SndExplosion;
extern PSound SndLift, SndLiftClose, SndRain;
extern PSound SndTakeAmmo[2];
extern PSound SndLightning[3];
extern PSound SndAlert[6];
extern PSound SndReaction[4];
extern PSound SndDeath[4];
extern PSound SndTakeWeapon, SndInfected;

// Registered with the engine as the initialise procedure.
void GameInit(void);

// Scatters the rain drops over the screen and above it, as at start.
void PlaceRain(void);

// Set by GameInit when the level could not be loaded: it has shown why and
// asked the engine to quit, and the program ends with a failure code.
extern bool GameInitFailed;

// Empties every handle, as at program start.
void ResetAssets(void);

// Everything GameInit fills and every world global back to its program-start
// value: the world, the map, the tables' handles and frames, the handles here
// and the GUI toolkit.
void ResetGame(void);
