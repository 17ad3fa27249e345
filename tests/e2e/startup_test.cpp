// Start-up of the real binary when the engine library is missing or lacking.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

// A folder holding a copy of the game binary and, if given, an engine library.
std::string GameFolderWith(const std::string& Tag, const std::string& Library)
{
    const std::string dir = MakeTempDir(Tag);
    fs::copy_file(GAME_BINARY, dir + "/nightshaft");
    if (!Library.empty()) {
        fs::create_directories(dir + "/Data/Engine");
        fs::copy_file(Library, dir + "/Data/Engine/KESTA.so");
    }
    return dir;
}

TEST(Startup, MissingEngineLibraryShowsTheErrorAndEndsWithoutAWindow)
{
    const std::string dir = GameFolderWith("nolib", "");
    const TGameRun run = RunGame(dir + "/nightshaft", dir, "", 30);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1);
    // (The folder holds nothing of the game's data: the languages' catalogs
    // are said to be missing first.)
    const std::string error = "Error: Error while loading KESTA Engine\n";
    ASSERT_GE(run.Err.size(), error.size());
    EXPECT_EQ(run.Err.substr(run.Err.size() - error.size()), error) << run.Err;
    fs::remove_all(dir);
}

TEST(Startup, EngineLibraryLackingEntryPointsIsRefusedByName)
{
    const std::string dir = GameFolderWith("partial", PARTIAL_ENGINE);
    const TGameRun run = RunGame(dir + "/nightshaft", dir, "", 30);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("Error while loading KESTA Engine"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("Missing entry points: KE_RegProcedure, Timer_Create"), std::string::npos) << run.Err;
    // What the library has is not reported missing.
    EXPECT_EQ(run.Err.find("KE_Quit"), std::string::npos) << run.Err;
    fs::remove_all(dir);
}

// Without a display SDL falls back on a driver that shows nothing: outside
// the scripted mode that is a game nobody can see, so it must not start.
TEST(Startup, NoDisplayEndsWithAClearMessageInsteadOfAnInvisibleGame)
{
    const std::string dir = MakeTempDir("nodisplay");
    fs::create_directory_symlink(std::string(GAME_DIR) + "/Data", dir + "/Data");
    const TGameRun run = RunGame(GAME_BINARY, dir, "", 30, {"-SDL_VIDEODRIVER", "-DISPLAY", "-WAYLAND_DISPLAY"});
    EXPECT_FALSE(run.TimedOut) << "ran an invisible game";
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("Night Shaft: cannot open the game's window: there is no display"), std::string::npos) << run.Err;
    fs::remove_all(dir);
}

TEST(Startup, AWindowThatCannotBeOpenedEndsWithItsReason)
{
    const std::string dir = MakeTempDir("nowindow");
    fs::create_directory_symlink(std::string(GAME_DIR) + "/Data", dir + "/Data");
    // Without a display: with one, the game rightly shows its error box too,
    // and that waits for a click.
    const TGameRun run = RunGame(GAME_BINARY, dir, "", 30, {"SDL_VIDEODRIVER=no-such-driver", "-DISPLAY", "-WAYLAND_DISPLAY"});
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("Night Shaft: cannot open the game's window: no video"), std::string::npos) << run.Err;
    fs::remove_all(dir);
}

}  // namespace
