// Keys the player chose, in the real game: an English player's game on keys
// of their own (arrows to walk, Space to jump, the buttons swapped), recorded
// and replayed exactly on a machine whose keys are the game's own; and the
// controls page, where a key is bound anew, shown and kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game_process.h"
#include "picture.h"
#include "screens.h"

namespace fs = std::filesystem;

namespace {

void WriteSettings(const std::string& Dir, const std::string& Lines)
{
    fs::create_directories(Dir + "/config/nightshaft");
    std::ofstream(Dir + "/config/nightshaft/settings.ini")
        << "nightshaft-settings 2\nmusic_volume = 80\neffects_volume = 100\nfullscreen = 0\nname = Tester\n"
           "language = en\ncontrols_shown = 1\n"
        << Lines;
}

// Arrows to walk (the USB tables' 80 and 79), Space to jump (44), F to
// reload (9), the right button fires and the left calls the lift.
const char* const OwnKeys = "bind.walk_left = key:80\nbind.walk_right = key:79\nbind.jump = key:44\n"
                            "bind.reload = key:9\nbind.fire = mouse:right\nbind.call_lift = mouse:left\n";

// The same moves as a player with those keys makes them: right, a jump, a
// burst, a reload, left, and out (Escape holds play, Escape quits).
const char* const GameOnOwnKeys =
    "1000 tap 32\n"            // Space: on from the intro
    "1500 tap 52\n"            // difficulty 4
    "2000 mousemove 700 300\n"
    "2100 keydown 39\n3000 tap 32\n4500 keyup 39\n"
    "4600 buttondown 0\n5400 buttonup 0\n"
    "5500 tap 70\n"
    "6000 mousemove 100 300\n"
    "6100 keydown 37\n7000 keyup 37\n"
    "7200 screenshot SHOT\n"
    "8000 tap 27\n8500 tap 27\n";

std::string WithShot(std::string Script, const std::string& Path)
{
    Script.replace(Script.find("SHOT"), 4, Path);
    return Script;
}

TEST(OwnKeys, AnEnglishGameOnKeysOfItsOwnReplaysExactlyOnTheGamesOwnKeys)
{
    const std::string dir = PlayFolder("own-keys");
    WriteSettings(dir, OwnKeys);
    const std::string script = WithShot(GameOnOwnKeys, Shot("own-keys-play"));
    TGameRun run = RunGame(GAME_BINARY, dir, script, 120, {"NIGHTSHAFT_HASH_LOG=" + dir + "/played.txt"},
                           {"--record", dir + "/game.demo"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(run.Err.empty()) << run.Err;
    const std::vector<std::string> played = ReadFileLines(dir + "/played.txt");
    ASSERT_GT(played.size(), 700u);

    // The same moves on the game's own keys make another game: the keys
    // chosen did the walking, jumping and firing.
    const std::string other = PlayFolder("own-keys-default");
    WriteSettings(other, "");
    run = RunGame(GAME_BINARY, other, WithShot(GameOnOwnKeys, Shot("own-keys-default")), 120,
                  {"NIGHTSHAFT_HASH_LOG=" + other + "/played.txt"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string> onDefaults = ReadFileLines(other + "/played.txt");
    EXPECT_NE(onDefaults, played);

    // Watched where the keys are the game's own: the same world after every tick.
    const std::string viewer = PlayFolder("own-keys-viewer");
    WriteSettings(viewer, "");
    run = RunGame(GAME_BINARY, viewer, "100000000 quit\n", 120, {"NIGHTSHAFT_HASH_LOG=" + viewer + "/watched.txt"},
                  {"--play", dir + "/game.demo"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadFileLines(viewer + "/watched.txt"), played);
    // Watching changed nothing of the viewer's settings.
    EXPECT_EQ(ReadFileBytes(viewer + "/config/nightshaft/settings.ini").find("bind."), std::string::npos);
    for (const std::string& d : {dir, other, viewer})
        fs::remove_all(d);
}

// The page in the real game: F1 on the difficulty choice, Jump's keyboard
// cell clicked, Space pressed; the page shows it, the settings keep it, and
// the next start plays with it.
TEST(OwnKeys, TheControlsPageBindsAKeyShowsItAndKeepsIt)
{
    const std::string dir = PlayFolder("controls-page");
    WriteSettings(dir, "");
    const std::string script = "1000 tap 13\n"
                               "1500 tap 112\n"
                               "1800 screenshot " + Shot("controls-page") + "\n"
                               "2000 mousemove 300 170\n2100 buttondown 1\n2200 buttonup 1\n"
                               "2400 screenshot " + Shot("controls-page-choosing") + "\n"
                               "2600 tap 32\n"
                               "2900 screenshot " + Shot("controls-page-bound") + "\n"
                               "3200 tap 27\n3600 tap 27\n";
    TGameRun run = RunGame(GAME_BINARY, dir, script, 60);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(run.Err.empty()) << run.Err;
    const std::string settings = ReadFileBytes(dir + "/config/nightshaft/settings.ini");
    EXPECT_NE(settings.find("bind.jump = key:44 pad:a pad:lt\n"), std::string::npos) << settings;
    // The page is drawn over the dimmed choice, and differs once bound.
    const TPicture page(Shot("controls-page")), bound(Shot("controls-page-bound"));
    ASSERT_TRUE(page.Loaded());
    ASSERT_TRUE(bound.Loaded());
    // Jump's keyboard cell changed, and no other row of the table.
    EXPECT_GT(bound.Unlike(page, 250, 162, 200, 16), 20);
    EXPECT_EQ(bound.Unlike(page, 250, 118, 200, 40), 0);
    EXPECT_EQ(bound.Unlike(page, 250, 184, 200, 150), 0);
    fs::remove_all(dir);
}

}  // namespace
