// What the frame tests share: the real engine library bound as the game binds
// it, the stress world's frame drawn through it and read back as a picture,
// and the gap between two pixels.
#pragma once
#include <gtest/gtest.h>
#include <SDL.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game_init.h"
#include "game_start.h"
#include "kesta_bind.h"
#include "picture_file.h"
#include "platform.h"
#include "scene.h"
#include "screen.h"
#include "stress_world.h"

// The pictures are kept under <build>/tests/e2e-screens/.
inline const std::string ScreensDir = std::string(GAME_DIR) + "/../tests/e2e-screens";

namespace frame_picture {
enum { Seed = 20261216 };
inline void (*DrawOneFrame)(const char* ScreenshotPath) = nullptr;
inline std::string ShotPath;
inline bool EmptyFight = false;

inline void DrawStressWorld(void)
{
    ResetGame();
    GameInit();
    if (!GameInitFailed && StressWorldBuild(Seed)) {
        if (EmptyFight)
            StressWorldEmptyTheFight();
        DrawOneFrame(ShotPath.c_str());
    }
    KE_Quit();
}

inline void NoProcedure(void)
{
}
}  // namespace frame_picture

// The game folder as working directory, the engine bound and its one-frame
// entry found (the caller asserts it).
inline bool BindForPictures(void)
{
    std::filesystem::create_directories(ScreensDir);
    if (chdir(GAME_DIR) != 0 || !BindEngine("Data\\Engine\\KESTA.dll"))
        return false;
    frame_picture::DrawOneFrame = (void (*)(const char*))GetProcAddress(EngineLibrary, "KE_DrawOneFrame");
    return frame_picture::DrawOneFrame != nullptr;
}

// One frame of the stress world (or of its level with the fight emptied)
// through the real engine, as the environment and the engine's options stand;
// answers the screenshot read back (ARGB, the caller frees it), or nullptr.
inline SDL_Surface* StressWorldPicture(const std::string& Name, bool Empty)
{
    using namespace frame_picture;
    ShotPath = ScreensDir + "/" + Name;
    std::filesystem::remove(ShotPath);
    EmptyFight = Empty;
    KE_RegProcedure(KE_PROC_INIT, DrawStressWorld);
    KE_RegProcedure(KE_PROC_DRAW, GameDraw);
    KE_RegProcedure(KE_PROC_QUIT, NoProcedure);
    AskForGameScreen();
    KE_Init(EngineInitFlags, EngineInitReserved);
    ResetGame();
    return ReadPictureFile(ShotPath, SDL_PIXELFORMAT_ARGB8888);
}

inline uint32_t PixelAt(SDL_Surface* S, int32_t X, int32_t Y)
{
    return ((const uint32_t*)((const uint8_t*)S->pixels + Y * S->pitch))[X];
}

// The largest difference of the two colours in any channel.
inline int32_t ChannelGap(uint32_t A, uint32_t B)
{
    int32_t gap = 0;
    for (int32_t shift = 0; shift < 24; shift += 8)
        gap = std::max(gap, abs((int32_t)((A >> shift) & 0xFF) - (int32_t)((B >> shift) & 0xFF)));
    return gap;
}
