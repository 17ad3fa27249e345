// A started game under the recording engine: a level drawn as text is written
// as a real bitmap into a temporary folder, GameInit loads it and every asset
// (as fakes with their file names), and the calls it made are forgotten.
//
//   StartGame({"####",
//              "#P.#",
//              "####"});
//   GameState = StatePlay;
//   GameDraw();
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "actions.h"
#include "assets.h"
#include "flow.h"
#include "game_init.h"
#include "game_start.h"
#include "gui.h"
#include "keys.h"
#include "level.h"
#include "map_colours.h"
#include "platform.h"
#include "recorder.h"
#include "scene.h"
#include "settings.h"
#include "u_const.h"
#include "world.h"

// Map characters and the pixel colours the level loader reads them from.
//   '.' floor   '#' wall (material 3, 100 hit points)   'B' wall (material 1)
//   'P' player start   'a' antidote   'w' weapon 1 (Ak47)   'g' weapon 3 (grenade)
//   'm' box of weapon 1   'L' lift at the bottom   'l' lift waiting at the top
//   'T' a lift's upper stop   's' spawn point
inline uint32_t MapColour(char C)
{
    switch (C) {
    case '#': return (uint32_t)MapLegend[3].Colour;
    case 'B': return (uint32_t)MapLegend[1].Colour;
    case 'P': return ColourPlayerStart;
    case 'a': return ColourAntidote;
    case 'w': return ColourWeapon + 1;
    case 'g': return ColourWeapon + 3;
    case 'm': return ColourMagazine + 1;
    case 'L': return ColourLiftAtBottom;
    case 'l': return ColourLiftAtTop;
    case 'T': return ColourLiftStop;
    case 's': return ColourSpawnPoint;
    default: return ColourFloor;
    }
}

// An uncompressed 24-bit bottom-up bitmap of the rows.
inline void WriteMapBitmap(const std::string& Path, const std::vector<std::string>& Rows)
{
    const int32_t h = (int32_t)Rows.size(), w = (int32_t)Rows.at(0).size();
    const int32_t stride = (w * 3 + 3) / 4 * 4;
    const uint32_t fileSize = 54 + stride * h;
    std::vector<uint8_t> f(fileSize, 0);
    auto put32 = [&](size_t At, uint32_t V) {
        for (int i = 0; i < 4; i++)
            f[At + i] = (uint8_t)(V >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)w);
    put32(22, (uint32_t)h);
    f[26] = 1;
    f[28] = 24;
    put32(34, stride * h);
    for (int32_t r = 0; r < h; r++)
        for (int32_t c = 0; c < w; c++) {
            const uint32_t v = MapColour(Rows[r][c]);
            uint8_t* p = &f[54 + (size_t)(h - 1 - r) * stride + c * 3];
            p[0] = (uint8_t)(v >> 16);
            p[1] = (uint8_t)(v >> 8);
            p[2] = (uint8_t)v;
        }
    FILE* out = fopen(Path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    fwrite(f.data(), 1, f.size(), out);
    fclose(out);
}

// A map of Width by Height walls ('#') with the player's start at (C, R).
inline std::vector<std::string> WallMap(int32_t Width, int32_t Height, int32_t C, int32_t R)
{
    std::vector<std::string> rows(Height, std::string(Width, '#'));
    rows[R][C] = 'P';
    return rows;
}

class PlayFixture : public ::testing::Test {
protected:
    std::string HomeDir, GameDir;

    // BeforeInit, when given, runs on the fresh recording engine before the
    // game loads anything (Rec_MeasureTextWithEngine).
    void StartGame(const std::vector<std::string>& Rows, bool (*BeforeInit)(void) = nullptr)
    {
        namespace fs = std::filesystem;
        Rec_Install();
        if (BeforeInit != nullptr) {
            ASSERT_TRUE(BeforeInit());
        }
        ResetGame();
        char tmpl[] = "/tmp/nightshaft-play-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        GameDir = tmpl;
        fs::create_directories(GameDir + "/Data/Maps");
        WriteMapBitmap(GameDir + "/Data/Maps/First.bmp", Rows);
        // A reload file without frames: the arm stays still, as before, and
        // the game has nothing to warn about.
        fs::create_directories(GameDir + "/Data/Weapons");
        std::ofstream(GameDir + "/Data/Weapons/ReloadAnimation.ini") << "; no frames\n";
        HomeDir = fs::current_path();
        ASSERT_EQ(chdir(GameDir.c_str()), 0);
        GameInit();
        ASSERT_FALSE(GameInitFailed);
        // A player who has had the first game's reminder of the keys: the
        // frames show play alone.
        Settings.ControlsShown = true;
        Rec_Clear();
    }

    // The pointer to (X, Y) and the left button pressed there and let go, as
    // the engine's tick and frames see it.
    static void ClickAt(int32_t X, int32_t Y)
    {
        Rec_SetCursor(X, Y);
        ProgramTick();
        GameDraw();
        Rec_HoldButton(MouseLeft);
        ProgramTick();
        GameDraw();
        Rec_HoldButton(MouseLeft, false);
        ProgramTick();
        GameDraw();
    }

    void TearDown() override
    {
        if (!HomeDir.empty()) {
            EXPECT_EQ(chdir(HomeDir.c_str()), 0);
            std::filesystem::remove_all(GameDir);
        }
        ResetGame();
    }
};

// A started game whose random draws repeat: the generator is seeded with
// Seed before StartGame, and goes back to the clock afterwards. Zombies can be
// placed by hand as the spawner would leave them.
class SeededPlayFixture : public PlayFixture {
protected:
    explicit SeededPlayFixture(uint32_t Seed) { TheSeed = Seed; }
    // Seeded again for every game a test starts, also after a TearDown.
    void StartGame(const std::vector<std::string>& Rows)
    {
        Plat_RandomizeSeed = [] { return TheSeed; };
        PlayFixture::StartGame(Rows);
    }
    void TearDown() override
    {
        Plat_RandomizeSeed = Plat_ClockSeed;
        PlayFixture::TearDown();
    }

    TZombie& PlaceZombie(int32_t Class, float X, float Y, int32_t Health = 100)
    {
        TZombie* z = AppendEntry(Zombies, ZombieCount);
        EXPECT_NE(z, nullptr);
        z->Class = Class;
        z->X = z->TargetX = X;
        z->Y = Y;
        z->WalkPhase = 360;
        z->HasPalm = true;
        z->MaxHealth = z->Health = Health;
        if (!ZombieClasses[Class].Ordinary)
            BossCount++;
        return *z;
    }

    void Ticks(int32_t N)
    {
        for (int32_t i = 0; i < N; i++)
            GameTick();
    }

private:
    static inline uint32_t TheSeed = 0;
};

// A bullet of weapon row W flying along Angle from (X, Y), as a shot leaves it.
inline TBullet& AddBullet(int32_t W, float X, float Y, int32_t Angle = 0)
{
    TBullet* b = AppendEntry(Bullets, BulletCount);
    EXPECT_NE(b, nullptr);
    b->X = X;
    b->Y = Y;
    b->Angle = Angle;
    b->Weapon = (uint8_t)W;
    b->HitZombie = -1;
    b->Life = BulletLife;
    return *b;
}

// The first argument as recorded (a handle's file), "" for a call without arguments.
inline std::string FirstArg(const TRecCall& C)
{
    return C.Args.empty() ? std::string() : C.Text(0);
}

// The calls named Name whose first argument (a handle) is the file Path.
inline std::vector<TRecCall> CallsOn(const std::string& Name, const std::string& Path)
{
    std::vector<TRecCall> out;
    for (const TRecCall& c : Rec_Named(Name))
        if (c.Text(0) == Path)
            out.push_back(c);
    return out;
}

// Index of the first recorded call for which Match answers true, or -1.
template <typename F>
int32_t FirstCall(F Match)
{
    const std::vector<TRecCall>& calls = Rec_Calls();
    for (size_t i = 0; i < calls.size(); i++)
        if (Match(calls[i]))
            return (int32_t)i;
    return -1;
}

// The pointer as ticks read it, without running them: read twice, so that
// the rules aim there (they aim where the tick before read it) and the frame
// draws the figure facing it and the mark on it. (The toolkit's cursor
// follows, as the program's tick moves both.)
inline void ReadPointer(void)
{
    ReadTickInput(0);
    ReadTickInput(0);
    GUI_Input();
}

// The drawing calls only: what reaches the screen.
inline Lines DrawCalls(void)
{
    static const char* const drawing[] = {"SSprite_Draw", "ASprite_Draw", "CSprite_Draw", "STile_Draw", "Pr2D_Pixel",
                                          "Pr2D_Line", "Pr2D_Rect", "Pr2D_Circle", "Text_Draw"};
    Lines out;
    for (const TRecCall& c : Rec_Calls())
        for (const char* d : drawing)
            if (c.Name == d)
                out.push_back(c.Str());
    return out;
}
