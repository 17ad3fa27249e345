// The real game with its level image missing: it says which file and ends
// with a failure code instead of playing without a map.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

TEST(LevelError, MissingLevelImageIsNamedAndEndsTheGame)
{
    // The engine library is checked first, so an unbuilt game fails here with its own message, not
    // later as a wrong exit code.
    ASSERT_TRUE(fs::exists(fs::path(GAME_DIR) / "Data/Engine/KESTA.so")) << "the engine library is not built";
    const std::string dir = MakeTempDir("nolevel");
    ASSERT_FALSE(dir.empty());
    // The whole data folder is copied to a temporary folder, so the removal below touches only the
    // copy and never the built game's data.
    fs::copy(fs::path(GAME_DIR) / "Data", fs::path(dir) / "Data", fs::copy_options::recursive);
    fs::remove(fs::path(dir) / "Data/Maps/First.bmp");
    ASSERT_TRUE(fs::exists(fs::path(dir) / "Data/Engine/KESTA.so"));

    // The script quits at 5000, so a game that wrongly starts playing still ends. It would then
    // end through that quit, not through the refusal checked below.
    const TGameRun run = RunGame(GAME_BINARY, dir, "5000 quit\n", 20);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("Data/Maps/First.bmp: file not found"), std::string::npos) << run.Err;
    fs::remove_all(dir);
}

TEST(LevelError, DamagedLevelImageIsNamedWithTheReason)
{
    ASSERT_TRUE(fs::exists(fs::path(GAME_DIR) / "Data/Engine/KESTA.so")) << "the engine library is not built";
    const std::string dir = MakeTempDir("badlevel");
    ASSERT_FALSE(dir.empty());
    fs::copy(fs::path(GAME_DIR) / "Data", fs::path(dir) / "Data", fs::copy_options::recursive);
    const fs::path level = fs::path(dir) / "Data/Maps/First.bmp";
    ASSERT_TRUE(fs::exists(level)) << "the game's data is not built";
    // Halving the file cuts off the back part of its pixel data. The reason expected is therefore
    // a truncated picture, not a missing file.
    fs::resize_file(level, fs::file_size(level) / 2);

    const TGameRun run = RunGame(GAME_BINARY, dir, "5000 quit\n", 20);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("Data/Maps/First.bmp: truncated pixel data"), std::string::npos) << run.Err;
    fs::remove_all(dir);
}

}  // namespace
