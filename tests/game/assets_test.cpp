// GameInit through the recording engine, with a real level and reload file
// in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "in_english.h"
#include "assets.h"
#include "files.h"
#include "game_init.h"
#include "game_start.h"
#include "gui.h"
#include "kesta_bind.h"
#include "level.h"
#include "platform.h"
#include "recorder.h"
#include "u_const.h"
#include "world.h"

namespace {

// A fixed seed makes every random draw in GameInit repeatable; DrawsRainThenLightningFromTheSeed
// reseeds with the same value and replays the draws to predict them.
const uint32_t Seed = 20240607;
uint32_t FixedSeed(void) { return Seed; }

// Collects every message box as "Caption|Text", so a test can check both the count of boxes and
// their exact wording; SetUp clears it before each test.
std::vector<std::string> Boxes;
void RecordBox(const char* Text, const char* Caption) { Boxes.push_back(std::string(Caption) + "|" + Text); }

// Each test starts from a reset game with the recorder installed, a fixed seed and boxes caught in
// Boxes. TearDown puts back the clock seed and the real loader, then installs the recorder and
// resets again, so no handle, map or hook leaks into the next test.
class Init : public ::testing::Test {
protected:
    // Its Path is used to build the absolute path of a file that WriteFile wrote under a relative
    // name.
    TTempFolder Folder;

    void SetUp() override
    {
        Rec_Install();
        ResetGame();
        Plat_RandomizeSeed = FixedSeed;
        Boxes.clear();
        Plat_Loader.Message = RecordBox;
    }
    void TearDown() override
    {
        Plat_RandomizeSeed = Plat_ClockSeed;
        Plat_RestoreLoader();
        Rec_Install();
        ResetGame();
    }

    // Writes a 6 by 5 white picture with four coloured pixels. The load test expects the red one
    // at (2, 3) as the player's start, the one at (0, 4) as a wall, and one lift and one spawn
    // point from the others.
    static void WriteLevel()
    {
        TPixels map(6, 5, RgbWhite);
        map.Set(2, 3, Rgb(255, 0, 0));
        map.Set(0, 4, Rgb(128, 0, 0));
        map.Set(4, 4, Rgb(178, 0, 255));
        map.Set(5, 1, Rgb(1, 170, 127));
        WriteFile("Data/Maps/First.bmp", BmpBytes(map));
    }
};

// The whole call sequence is 113 calls: 50 texture loads, 6 frame sizes and 51 sound loads make
// 107, and the six other calls in the head and marks (Snd_Init, Key_LoadLayout, two P_GetParams,
// the font and Media_Play) make up the rest.
TEST_F(Init, CallsTheEngineInItsOrder)
{
    WriteLevel();
    GameInit();
    const Lines calls = Rec_Strings();
    ASSERT_EQ(calls.size(), 113u);
    // The first 14 calls are compared exactly, as they cover the GUI, the keyboard layout, input
    // and the first zombie textures.
    const Lines head(calls.begin(), calls.begin() + 14);
    EXPECT_EQ(head, (Lines{
                        "Snd_Init()",
                        "Tex_LoadFromFile(\"Data/Gui/Gui.tga\", 0, 0)",
                        "Tex_LoadFromFile(\"Data/Gui/Thefont.tga\", 0, 0)",
                        "Tex_SetFramesSize(Data/Gui/Thefont.tga, 7, 10)",
                        "Snd_LoadFromFile(\"Data/Gui/buttonclick.wav\", 1)",
                        "Key_LoadLayout(\"00000419\")",
                        "P_GetParams(0)",
                        "P_GetParams(0)",   // the player's input: where the pointer is read
                        "Text_LoadFontFromFile(\"Data/Fonts/Font.tga\", \"Data/Fonts/FontInfo.ofi\", 0, 266)",
                        "Tex_LoadFromFile(\"Data/Textures/mark.tga\", -1, 266)",
                        "Tex_LoadFromFile(\"Data/Textures/logos.tga\", -1, 266)",
                        "Tex_LoadFromFile(\"Data/Zombie/Ossmarch/gbody.tga\", -1, 266)",
                        "Tex_LoadFromFile(\"Data/Zombie/Ossmarch/gfoot.tga\", -1, 266)",
                        "Tex_LoadFromFile(\"Data/Zombie/Ossmarch/ghand.tga\", -1, 266)",
                    }));
    // Where the groups meet.
    const struct {
        size_t Index;
        const char* Call;
    } marks[] = {
        {28, "Tex_LoadFromFile(\"Data/Zombie/Stone/gpalm.tga\", -1, 266)"},
        {29, "Tex_LoadFromFile(\"Data/Textures/gbody.tga\", -1, 266)"},
        {34, "Tex_LoadFromFile(\"Data/Textures/gpalm.tga\", -1, 266)"},
        {35, "Tex_LoadFromFile(\"Data/Textures/antidot.tga\", -1, 266)"},
        {41, "Tex_LoadFromFile(\"Data/Textures/medkit.tga\", -1, 266)"},
        {42, "Tex_LoadFromFile(\"Data/Textures/mgz.tga\", -1, 266)"},
        {43, "Tex_SetFramesSize(Data/Textures/mgz.tga, 16, 16)"},
        {50, "Tex_LoadFromFile(\"Data/Textures/smoke.tga\", -1, 266)"},
        {51, "Tex_SetFramesSize(Data/Textures/smoke.tga, 8, 8)"},
        {52, "Snd_LoadFromFile(\"Data/Weapons/nobullets.wav\", 2)"},
        {54, "Snd_LoadFromFile(\"Data/Sound/attack.wav\", 5)"},
        {60, "Snd_LoadFromFile(\"Data/Sound/rain.wav\", 2)"},
        {61, "Snd_LoadFromFile(\"Data/Sound/takeammo1.wav\", 1)"},
        {63, "Snd_LoadFromFile(\"Data/Sound/lighting1.wav\", 2)"},
        {66, "Snd_LoadFromFile(\"Data/Sound/alert1.wav\", 6)"},
        {71, "Snd_LoadFromFile(\"Data/Sound/alert6.wav\", 6)"},
        {72, "Snd_LoadFromFile(\"Data/Sound/reaction1.wav\", 6)"},
        {73, "Snd_LoadFromFile(\"Data/Sound/death1.wav\", 6)"},
        {79, "Snd_LoadFromFile(\"Data/Sound/death4.wav\", 6)"},
        {80, "Snd_LoadFromFile(\"Data/Sound/takeweapon.wav\", 1)"},
        {81, "Snd_LoadFromFile(\"Data/Sound/infected.wav\", 1)"},
        {82, "Tex_LoadFromFile(\"Data/Weapons/Pistol.tga\", -1, 266)"},
        {83, "Tex_LoadFromFile(\"Data/Weapons/PistolThumb.tga\", -1, 266)"},
        {84, "Snd_LoadFromFile(\"Data/Weapons/PistolFire.wav\", 32)"},
        {85, "Snd_LoadFromFile(\"Data/Weapons/PistolGet.wav\", 16)"},
        {86, "Snd_LoadFromFile(\"Data/Weapons/PistolClipout.wav\", 16)"},
        {87, "Snd_LoadFromFile(\"Data/Weapons/PistolClipin.wav\", 16)"},
        {100, "Tex_LoadFromFile(\"Data/Weapons/HE.tga\", -1, 266)"},
        {102, "Snd_LoadFromFile(\"Data/Weapons/HEFire.wav\", 32)"},
        {111, "Snd_LoadFromFile(\"Data/Weapons/KnockClipin.wav\", 16)"},
        {112, "Media_Play(\"Data/Sound/game.ogg\", 1)"},
    };
    // Each mark is checked at its own index, and that index goes into the failure message, so a
    // call added or dropped shows where the order shifted.
    for (const auto& m : marks)
        EXPECT_EQ(calls[m.Index], m.Call) << m.Index;
    EXPECT_EQ(Rec_Named("Tex_LoadFromFile").size(), 50u);
    EXPECT_EQ(Rec_Named("Tex_SetFramesSize").size(), 6u);
    EXPECT_EQ(Rec_Named("Snd_LoadFromFile").size(), 51u);
    // A level that loads cleanly must neither quit the engine nor set the failure flag.
    EXPECT_FALSE(Rec_QuitCalled());
    EXPECT_FALSE(GameInitFailed);
}

// Rec_HandleName gives back the file that the recorder loaded a handle from, so each global handle
// is matched to its file rather than just checked for non-null.
TEST_F(Init, FillsEveryHandle)
{
    WriteLevel();
    GameInit();
    const struct {
        const void* Handle;
        const char* File;
    } handles[] = {
        {GameFont, "Data/Fonts/Font.tga"},
        {TexMark, "Data/Textures/mark.tga"},
        {TexPlayerHead, "Data/Textures/ghead.tga"},
        {TexLift, "Data/Textures/lift.tga"},
        {TexWorld, "Data/Textures/world.tga"},
        {TexFire, "Data/Textures/fire.tga"},
        {SndNoBullets, "Data/Weapons/nobullets.wav"},
        {SndTakeAmmo[1], "Data/Sound/takeammo2.wav"},
        {SndLightning[2], "Data/Sound/lighting3.wav"},
        {SndAlert[5], "Data/Sound/alert6.wav"},
        {SndReaction[3], "Data/Sound/reaction4.wav"},
        {SndDeath[0], "Data/Sound/death1.wav"},
        {SndInfected, "Data/Sound/infected.wav"},
        {ZombieClasses[0].BodyTex, "Data/Zombie/Ossmarch/gbody.tga"},
        {ZombieClasses[1].HeadTex, "Data/Zombie/Vorkanth/ghead.tga"},
        {ZombieClasses[2].PalmTex, "Data/Zombie/Stone/gpalm.tga"},
        {Weapons[0].Tex, "Data/Weapons/Pistol.tga"},
        {Weapons[1].ThumbTex, "Data/Weapons/Ak47Thumb.tga"},
        {Weapons[3].FireSnd, "Data/Weapons/HEFire.wav"},
        {Weapons[2].GetSnd, "Data/Weapons/M4a1Get.wav"},
        {Weapons[4].ClipOutSnd, "Data/Weapons/KnockClipout.wav"},
        {Weapons[4].ClipInSnd, "Data/Weapons/KnockClipin.wav"},
    };
    for (const auto& h : handles)
        EXPECT_EQ(Rec_HandleName(h.Handle), h.File);
    // Frame sizes set after loading must reach the handles themselves; the fire texture's 64 by 16
    // frames are checked on both axes.
    EXPECT_EQ(TexDifficulty->FrameWidth, 64);
    EXPECT_EQ(TexFire->FrameWidth, 64);
    EXPECT_EQ(TexFire->FrameHeight, 16);

    // Every handle the game keeps is filled.
    for (const TZombieClass& z : ZombieClasses)
        for (const void* t : {z.HeadTex, z.BodyTex, z.FootTex, z.HandTex, z.LegTex, z.PalmTex})
            EXPECT_NE(t, nullptr) << z.Name;
    // Every weapon must have all six handles, texture and sounds alike, and a failure names the
    // weapon's folder.
    for (const TWeapon& w : Weapons)
        for (const void* h : {(const void*)w.Tex, (const void*)w.ThumbTex, (const void*)w.FireSnd,
                              (const void*)w.ClipOutSnd, (const void*)w.ClipInSnd, (const void*)w.GetSnd})
            EXPECT_NE(h, nullptr) << w.Folder;
}

// After GameInit the generator is reseeded with the same seed and the draws are replayed in order:
// an X and a Y for each drop, then one draw for the lightning timer. Any extra or missing draw
// before them would shift every later value.
TEST_F(Init, DrawsRainThenLightningFromTheSeed)
{
    WriteLevel();
    GameInit();
    RandSeed(Seed);
    for (int32_t i = 0; i < RainDropCount; i++) {
        const int32_t x = Random(1400) - 600;
        const int32_t y = Random(600);
        EXPECT_EQ(RainDrops[i].X, x) << i;
        EXPECT_EQ(RainDrops[i].Y, y) << i;
    }
    // The timer is 500 plus the draw; the next two lines hold it to 500 through 999.
    EXPECT_EQ(LightningTimer, Random(500) + 500);
    EXPECT_GE(LightningTimer, 500);
    EXPECT_LE(LightningTimer, 999);
}

TEST_F(Init, GivesThePistolAndLoadsTheLevelAndTheReloadFrames)
{
    WriteLevel();
    // The Pistol gets two frames, the Knock one with a negative value, and the weapon in
    // Weapons[1] gets no section and so keeps zero frames.
    WriteFile("Data/Weapons/ReloadAnimation.ini", "[Pistol]\nCount=2\n1h=10\n1p=20\n2h=30\n[Knock]\nCount=1\n1p=-5\n");
    // Set to a non-zero slot first, so the test sees GameInit choose slot 0 rather than a default
    // that was already there.
    Player.Slot = 3;
    GameInit();
    ASSERT_EQ(Player.InventoryCount, 1);
    EXPECT_EQ(Player.Inventory[0].Weapon, 0);
    // The starting pistol has 30 rounds in it and no spare clips.
    EXPECT_EQ(Player.Inventory[0].Rounds, 30);
    EXPECT_EQ(Player.Inventory[0].Clips, 0);
    EXPECT_EQ(Player.Slot, 0);

    EXPECT_EQ(MapWidth, 6);
    EXPECT_EQ(MapHeight, 5);
    EXPECT_EQ(Player.X, 2.0f);
    EXPECT_EQ(Player.Y, 3.0f);
    EXPECT_EQ(Player.Level, 0);
    EXPECT_EQ(Player.Health, 500);
    EXPECT_TRUE(IsWall(0.5f, 4.5f));
    EXPECT_EQ(LiftCount, 1);
    EXPECT_EQ(SpawnPointCount, 1);
    EXPECT_EQ(GameState, StateIntro);

    EXPECT_EQ(Weapons[0].ReloadFrameCount, 2);
    // Frame keys in the file count from 1 and are stored from index 0, so "2h=30" lands in
    // ReloadFrames[1].h.
    EXPECT_EQ(Weapons[0].ReloadFrames[1].h, 30);
    EXPECT_EQ(Weapons[1].ReloadFrameCount, 0);
    EXPECT_EQ(Weapons[4].ReloadFrameCount, 1);
    EXPECT_EQ(Weapons[4].ReloadFrames[0].p, -5);
}

// No level file is written, so the load fails. The test expects one English error box naming the
// path, KE_Quit as the last engine call, the failure flag set, and no map, where any point counts
// as a wall.
TEST_F(Init, AMissingLevelIsShownAndEndsTheProgram)
{
    const TInEnglish english;
    GameInit();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Error|Data/Maps/First.bmp: file not found");
    EXPECT_TRUE(Rec_QuitCalled());
    EXPECT_EQ(Rec_Names().back(), "KE_Quit");
    EXPECT_TRUE(GameInitFailed);
    EXPECT_EQ(MapWidth, 0);
    EXPECT_TRUE(IsWall(0.5f, 0.5f));
}

TEST_F(Init, ADamagedLevelNamesWhatIsWrong)
{
    const TInEnglish english;
    // A valid 4 by 4 picture cut to its first 70 bytes keeps a readable header but too few pixel
    // bytes, and the box must say so.
    WriteFile("Data/Maps/First.bmp", BmpBytes(TPixels(4, 4, RgbWhite)).substr(0, 70));
    GameInit();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Error|Data/Maps/First.bmp: truncated pixel data");
    EXPECT_TRUE(GameInitFailed);
}

// --level: GameInit plays the picture read and checked before the window
// opened, instead of the shipped level, and not the file again: the bytes
// played are the bytes checked, even when the file changes or goes between.
TEST_F(Init, TheChosenLevelIsPlayedAsItWasReadInsteadOfTheShippedOne)
{
    // Two rounds: after the chosen file is read and checked it is either overwritten with a 3 by 3
    // picture or deleted, and in both cases the game must play the 9 by 4 picture that was read.
    WriteLevel();
    TPixels own(9, 4, RgbWhite);
    own.Set(7, 2, Rgb(255, 0, 0));
    const std::string path = (Folder.Path / "elsewhere/own.bmp").string();
    for (const std::string afterwards : {"changed", "removed"}) {
        // Each round starts from a reset game so that the second round does not reuse the map or
        // boxes from the first.
        ResetGame();
        Boxes.clear();
        WriteFile("elsewhere/own.bmp", BmpBytes(own));
        snprintf(ChosenLevel, sizeof ChosenLevel, "%s", path.c_str());
        uint32_t crc = 0;
        // The CRC is not checked here, and on failure LevelError names the cause.
        ASSERT_TRUE(ReadLevelFile(ChosenLevel, ChosenLevelImage, &crc)) << LevelError;
        if (afterwards == "changed")
            WriteFile("elsewhere/own.bmp", BmpBytes(TPixels(3, 3, Rgb(255, 0, 0))));
        else
            std::filesystem::remove(path);
        GameInit();
        EXPECT_FALSE(GameInitFailed) << afterwards;
        EXPECT_TRUE(Boxes.empty()) << afterwards;
        EXPECT_EQ(MapWidth, 9) << afterwards;
        EXPECT_EQ(Player.X, 7.0f) << afterwards;
        EXPECT_EQ(Player.Y, 2.0f) << afterwards;
        // GameInit takes over the pixel buffer and leaves the chosen image empty.
        EXPECT_EQ(ChosenLevelImage.Colours, nullptr) << "the game took the picture";
    }
}

TEST_F(Init, ResetGameForgetsEverythingInitFilled)
{
    WriteLevel();
    GameInit();
    ChosenLevel[0] = 'x';
    // A one-pixel buffer is put in place so the test can see ResetGame empty the chosen image as
    // well as the path.
    ChosenLevelImage.Colours = (int32_t*)malloc(4);
    ChosenLevelImage.Width = ChosenLevelImage.Height = 1;
    // A sample from each group GameInit fills (fonts, textures, sound arrays, weapons, zombie
    // classes, GUI, map, player, lifts, rain) must come back empty.
    ResetGame();
    EXPECT_EQ(GameFont, nullptr);
    EXPECT_EQ(TexSmoke, nullptr);
    EXPECT_EQ(SndDeath[3], nullptr);
    EXPECT_EQ(Weapons[2].FireSnd, nullptr);
    EXPECT_EQ(ZombieClasses[1].LegTex, nullptr);
    EXPECT_EQ(GUI_Tex, nullptr);
    EXPECT_EQ(GUI_EditPopup.ActionCount, 0);
    EXPECT_EQ(MapGrid, nullptr);
    EXPECT_EQ(Player.InventoryCount, 0);
    EXPECT_EQ(LiftCount, 0);
    EXPECT_EQ(RainDrops[0].X, 0);
    EXPECT_FALSE(GameInitFailed);
    EXPECT_EQ(ChosenLevel[0], 0);
    EXPECT_EQ(ChosenLevelImage.Colours, nullptr);
    EXPECT_EQ(ChosenLevelImage.Width, 0);
}

}  // namespace
