// Screenshots of the real game for end-to-end tests: where they are kept,
// how a run is started in its own folder, and how a picture is read.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "game_process.h"
#include "picture.h"

inline const std::string ScreensDir = std::string(GAME_DIR) + "/../tests/e2e-screens";

// A working folder that sees the game's Data/ tree; each run gets its own, so
// runs side by side never share the script or the output files.
inline std::string PlayFolder(const std::string& Tag)
{
    const std::string dir = MakeTempDir(Tag);
    std::filesystem::create_directory_symlink(std::filesystem::path(GAME_DIR) / "Data", std::filesystem::path(dir) / "Data");
    std::filesystem::create_directories(ScreensDir);
    return dir;
}

// Where the screenshot Name goes; the folder is made here, as a run that
// needs no play folder (an installed game's) may be the first of the build.
inline std::string Shot(const std::string& Name)
{
    std::filesystem::create_directories(ScreensDir);
    return ScreensDir + "/" + Name + ".png";
}


// Runs the game on Script in a fresh folder; the run must end by itself.
inline TGameRun Play(const std::string& Tag, const std::string& Script)
{
    const std::string dir = PlayFolder(Tag);
    const TGameRun run = RunGame(GAME_BINARY, dir, Script, 120);
    std::filesystem::remove_all(dir);
    return run;
}

// White on the clip gauge's row, from its left end: the gauge's fill.
inline int32_t GaugeFill(const TPicture& P)
{
    int32_t n = 0;
    while (n < 64 && (P.Rgb(720 + n, 587) & 0xFF) > 120)
        n++;
    return n;
}
