#include "assets.h"

#include <cstdio>

#include "gui.h"
#include "kesta_bind.h"
#include "level.h"
#include "platform.h"
#include "reload.h"
#include "u_const.h"
#include "world.h"

PFont GameFont = nullptr;
PTexture TexMark, TexLogos;
PTexture TexPlayerBody, TexPlayerFoot, TexPlayerHand, TexPlayerHead, TexPlayerLeg, TexPlayerPalm;
PTexture TexAntidote, TexGrenade, TexLiftTunnel, TexLiftDoor, TexLift, TexUnlim, TexMedkit;
PTexture TexMagazine, TexWorld, TexDifficulty, TexFire, TexSmoke;

PSound SndNoBullets, SndHeadshot, SndAttack, SndItemPickup, SndAntidote, SndExplosion;
PSound SndLift, SndLiftClose, SndRain;
PSound SndTakeAmmo[2];
PSound SndLightning[3];
PSound SndAlert[6];
PSound SndReaction[4];
PSound SndDeath[4];
PSound SndTakeWeapon, SndInfected;

bool GameInitFailed = false;

void GameInit(void)
{
}

// Every single handle, for the reset.
static PTexture* const TextureHandles[] = {
    &TexMark, &TexLogos, &TexPlayerBody, &TexPlayerFoot, &TexPlayerHand, &TexPlayerHead, &TexPlayerLeg,
    &TexPlayerPalm, &TexAntidote, &TexGrenade, &TexLiftTunnel, &TexLiftDoor, &TexLift, &TexUnlim, &TexMedkit,
    &TexMagazine, &TexWorld, &TexDifficulty, &TexFire, &TexSmoke,
};
static PSound* const SoundHandles[] = {
    &SndNoBullets, &SndHeadshot, &SndAttack, &SndItemPickup, &SndAntidote, &SndExplosion,
    &SndLift, &SndLiftClose, &SndRain, &SndTakeWeapon, &SndInfected,
};

template <int N>
static void ClearSounds(PSound (&Sounds)[N])
{
    for (PSound& s : Sounds)
        s = nullptr;
}

void ResetAssets(void)
{
    GameFont = nullptr;
    for (PTexture* t : TextureHandles)
        *t = nullptr;
    for (PSound* s : SoundHandles)
        *s = nullptr;
    ClearSounds(SndTakeAmmo);
    ClearSounds(SndLightning);
    ClearSounds(SndAlert);
    ClearSounds(SndReaction);
    ClearSounds(SndDeath);
    GameInitFailed = false;
}

void ResetGame(void)
{
    ResetWorld();
    FreeLevel();
    ResetTableHandles();
    ResetAssets();
    GUI_Reset();
}
