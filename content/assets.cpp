/*
 * Loads the font, every texture and every sound the game uses into the global handles declared in
 * assets.h, and empties those handles again. LoadAssets is the one entry point that fills them. It
 * loads the font and two interface textures, then each zombie class's six body parts, then the
 * player and pickup textures, the sounds, and last each weapon's textures, sounds and reload
 * frames. The small loaders build file paths with snprintf in stack buffers and pass them to the
 * engine's Tex_, Snd_ and Text_ loaders. ResetAssets walks the handle tables near the end and sets
 * each handle back to nullptr.
 */
#include "assets.h"

#include <cstdio>

#include "kesta_bind.h"
#include "reload.h"
#include "u_const.h"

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

// Every texture load and the font load pass this same value, so all of them share one set of
// engine flags.
enum { TextureFlags = 0x10A };

static PTexture LoadTexture(const char* Path)
{
    return Tex_LoadFromFile(Path, -1, TextureFlags);
}

// The frame size is set on the texture just returned. The frame constants in assets.h decide the
// cut, for example world.tga in 32 by 32 frames.
static PTexture LoadFrames(const char* Path, int32_t FrameW, int32_t FrameH)
{
    PTexture texture = LoadTexture(Path);
    Tex_SetFramesSize(texture, FrameW, FrameH);
    return texture;
}

// Stem + Number + ".wav".
static PSound LoadNumberedSound(const char* Stem, int32_t Number, int32_t Overlap)
{
    char path[256];
    snprintf(path, sizeof path, "%s%d.wav", Stem, (int)Number);
    return Snd_LoadFromFile(path, Overlap);
}

static void LoadZombieClass(TZombieClass& Class)
{
    char path[256];
    // parts and files are matched by index, so both lists must keep the same order; for a class
    // named N, HeadTex comes from Data/Zombie/N/ghead.tga.
    PTexture* const parts[] = {&Class.BodyTex, &Class.FootTex, &Class.HandTex,
                               &Class.HeadTex, &Class.LegTex, &Class.PalmTex};
    const char* const files[] = {"gbody", "gfoot", "ghand", "ghead", "gleg", "gpalm"};
    for (int32_t i = 0; i < 6; i++) {
        snprintf(path, sizeof path, "Data/Zombie/%s/%s.tga", Class.Name, files[i]);
        *parts[i] = LoadTexture(path);
    }
}

static void LoadTextures(void)
{
    TexPlayerBody = LoadTexture("Data/Textures/gbody.tga");
    TexPlayerFoot = LoadTexture("Data/Textures/gfoot.tga");
    TexPlayerHand = LoadTexture("Data/Textures/ghand.tga");
    TexPlayerHead = LoadTexture("Data/Textures/ghead.tga");
    TexPlayerLeg = LoadTexture("Data/Textures/gleg.tga");
    TexPlayerPalm = LoadTexture("Data/Textures/gpalm.tga");

    TexAntidote = LoadTexture("Data/Textures/antidot.tga");
    TexGrenade = LoadTexture("Data/Textures/granade.tga");
    TexLiftTunnel = LoadTexture("Data/Textures/lifttunnel.tga");
    TexLiftDoor = LoadTexture("Data/Textures/liftdoor.tga");
    TexLift = LoadTexture("Data/Textures/lift.tga");
    TexUnlim = LoadTexture("Data/Textures/unlim.tga");
    TexMedkit = LoadTexture("Data/Textures/medkit.tga");

    TexMagazine = LoadFrames("Data/Textures/mgz.tga", MagazineFramePixels, MagazineFramePixels);
    TexWorld = LoadFrames("Data/Textures/world.tga", WallFramePixels, WallFramePixels);
    TexDifficulty = LoadFrames("Data/Textures/imgdiff.tga", DifficultyFramePixels, DifficultyFramePixels);
    TexFire = LoadFrames("Data/Textures/fire.tga", FireFrameWidth, FireFrameHeight);
    TexSmoke = LoadFrames("Data/Textures/smoke.tga", SmokeFramePixels, SmokeFramePixels);
}

static void LoadSounds(void)
{
    SndNoBullets = Snd_LoadFromFile("Data/Weapons/nobullets.wav", 2);
    SndHeadshot = Snd_LoadFromFile("Data/Sound/headshot.wav", 2);
    SndAttack = Snd_LoadFromFile("Data/Sound/attack.wav", 5);
    SndItemPickup = Snd_LoadFromFile("Data/Sound/itempickup.wav", 2);
    SndAntidote = Snd_LoadFromFile("Data/Sound/antidot.wav", 2);
    SndExplosion = Snd_LoadFromFile("Data/Sound/explosion.wav", 2);
    SndLift = Snd_LoadFromFile("Data/Sound/lift.wav", 2);
    SndLiftClose = Snd_LoadFromFile("Data/Sound/liftclose.wav", 2);
    SndRain = Snd_LoadFromFile("Data/Sound/rain.wav", 2);
    // The numbered sets count from 1 on disk but from 0 in their arrays: SndAlert[0] holds
    // alert1.wav and SndAlert[5] holds alert6.wav. Each loop bound repeats the array size declared
    // in assets.h.
    for (int32_t i = 0; i < 2; i++)
        SndTakeAmmo[i] = LoadNumberedSound("Data/Sound/takeammo", i + 1, 1);
    for (int32_t i = 0; i < 3; i++)
        SndLightning[i] = LoadNumberedSound("Data/Sound/lighting", i + 1, 2);
    for (int32_t i = 0; i < 6; i++)
        SndAlert[i] = LoadNumberedSound("Data/Sound/alert", i + 1, 6);
    // Reaction and death share one loop because both sets have four files, so changing either
    // count means splitting this loop.
    for (int32_t i = 0; i < 4; i++) {
        SndReaction[i] = LoadNumberedSound("Data/Sound/reaction", i + 1, 6);
        SndDeath[i] = LoadNumberedSound("Data/Sound/death", i + 1, 6);
    }
    SndTakeWeapon = Snd_LoadFromFile("Data/Sound/takeweapon.wav", 1);
    SndInfected = Snd_LoadFromFile("Data/Sound/infected.wav", 1);
}

// "Data/Weapons/" + the weapon's folder + Suffix.
static const char* WeaponPath(const TWeapon& Weapon, const char* Suffix, char* Path, size_t Size)
{
    snprintf(Path, Size, "Data/Weapons/%s%s", Weapon.Folder, Suffix);
    return Path;
}

static void LoadWeapon(TWeapon& Weapon)
{
    char path[256];
    // Each call rewrites path, which works because every loader call takes the path before the
    // next WeaponPath call. A Folder of W gives Data/Weapons/W.tga, then WThumb.tga, WFire.wav and
    // so on.
    Weapon.Tex = LoadTexture(WeaponPath(Weapon, ".tga", path, sizeof path));
    Weapon.ThumbTex = LoadTexture(WeaponPath(Weapon, "Thumb.tga", path, sizeof path));
    Weapon.FireSnd = Snd_LoadFromFile(WeaponPath(Weapon, "Fire.wav", path, sizeof path), 32);
    Weapon.GetSnd = Snd_LoadFromFile(WeaponPath(Weapon, "Get.wav", path, sizeof path), 16);
    Weapon.ClipOutSnd = Snd_LoadFromFile(WeaponPath(Weapon, "Clipout.wav", path, sizeof path), 16);
    Weapon.ClipInSnd = Snd_LoadFromFile(WeaponPath(Weapon, "Clipin.wav", path, sizeof path), 16);
    LoadReloadFrames(Weapon);
}

// Each entry of ZombieClasses and Weapons has its handle fields filled in place, in table order.
void LoadAssets(void)
{
    GameFont = Text_LoadFontFromFile("Data/Fonts/Font.tga", "Data/Fonts/FontInfo.ofi", 0, TextureFlags);
    TexMark = LoadTexture("Data/Textures/mark.tga");
    TexLogos = LoadTexture("Data/Textures/logos.tga");
    for (TZombieClass& zombieClass : ZombieClasses)
        LoadZombieClass(zombieClass);
    LoadTextures();
    LoadSounds();
    for (TWeapon& weapon : Weapons)
        LoadWeapon(weapon);
}

// Every single handle, for the reset.
static PTexture* const TextureHandles[] = {
    &TexMark, &TexLogos, &TexPlayerBody, &TexPlayerFoot, &TexPlayerHand, &TexPlayerHead, &TexPlayerLeg,
    &TexPlayerPalm, &TexAntidote, &TexGrenade, &TexLiftTunnel, &TexLiftDoor, &TexLift, &TexUnlim, &TexMedkit,
    &TexMagazine, &TexWorld, &TexDifficulty, &TexFire, &TexSmoke,
};
// Together with TextureHandles, this table must list each single handle declared at the top of the
// file, or ResetAssets leaves that handle set. The sound arrays are left out because ClearSounds
// empties them.
static PSound* const SoundHandles[] = {
    &SndNoBullets, &SndHeadshot, &SndAttack, &SndItemPickup, &SndAntidote, &SndExplosion,
    &SndLift, &SndLiftClose, &SndRain, &SndTakeWeapon, &SndInfected,
};

// N is deduced from the array's declared size, so ClearSounds(SndAlert) empties all 6 entries, and
// resizing an array needs no change here.
template <int N>
static void ClearSounds(PSound (&Sounds)[N])
{
    for (PSound& s : Sounds)
        s = nullptr;
}

// This only sets handles to nullptr; no engine release call is made here.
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
}
