// A whole game played with a gamepad alone (SDL's virtual joystick in the
// engine's scripted mode): Start skips the intro, a face button chooses the
// difficulty, the sticks, triggers and buttons play until the player is
// eaten, and Back held on the statistics screen quits. The recording of
// that game replays to the same world after every tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screens.h"

namespace fs = std::filesystem;

namespace {

TEST(GamepadGame, APadPlaysFromTheIntroToTheStatisticsAndQuits)
{
    const std::string dir = PlayFolder("pad");
    for (const char* name : {"pad-intro", "pad-choice", "pad-play", "pad-game-over"})
        fs::remove(Shot(name));
    const std::string script =
        "0 padattach\n"
        "500 screenshot " + Shot("pad-intro") + "\n"
        "600 padtap start\n"                  // Enter: the intro gives way
        "1000 screenshot " + Shot("pad-choice") + "\n"
        "1200 padtap y\n"                     // difficulty 4
        "1300 padaxis rightx 20000\n"         // aim
        "1700 padaxis rightx 0\n"
        "1700 padaxis leftx 32767\n"          // walk right
        "2000 padaxis righttrigger 32767\n"   // fire
        "2500 padaxis righttrigger 0\n"
        "2600 padtap x\n"                     // reload
        "2800 padtap rightshoulder\n"         // switch weapons
        "3000 padaxis leftx 0\n"
        "3000 padtap dpup\n"                  // call a lift
        "3200 padtap b\n"                     // a medkit
        "3300 padtap a\n"                     // jump
        "3400 screenshot " + Shot("pad-play") + "\n"
        "3500 padaxis leftx -32767\n"
        "4500 padaxis leftx 0\n"
        // At the hardest difficulty the zombies eat a player who stands
        // still within a minute or two (the seed is the clock's).
        "240000 screenshot " + Shot("pad-game-over") + "\n"
        "240500 padtap back\n"                // a tap does not quit
        "241000 padbutton back down\n"        // held a second, it does
        "243000 padbutton back up\n"
        "300000 quit\n";
    TGameRun run = RunGame(GAME_BINARY, dir, script, 200, {"NIGHTSHAFT_HASH_LOG=" + dir + "/hash.txt"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> played = ReadFileLines(dir + "/hash.txt");
    EXPECT_EQ(played.size(), 24200u) << "quit by Back held from 241 s, not by the script at 300 s";

    const TPicture intro(Shot("pad-intro")), choice(Shot("pad-choice")), play(Shot("pad-play")),
        over(Shot("pad-game-over"));
    ASSERT_TRUE(intro.Loaded() && choice.Loaded() && play.Loaded() && over.Loaded());
    EXPECT_GT(intro.Lit(272, 172, 256, 256), 0.5) << "the logo";
    EXPECT_GT(choice.Lit(250, 140, 300, 30), 0.05) << "the choice's title";
    EXPECT_GT(play.Lit(0, 480, 800, 120), 0.01) << "the HUD";
    EXPECT_GT(over.Lit(200, 150, 400, 30), 0.05) << "the game-over title";
    EXPECT_EQ(over.Lit(0, 480, 800, 120), 0) << "play has ended";

    // The pad's game, watched again: the same world after every tick.
    fs::remove(dir + "/hash.txt");
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 200, {"NIGHTSHAFT_HASH_LOG=" + dir + "/hash.txt"},
                  {"--play", dir + "/data/nightshaft/last.demo"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadFileLines(dir + "/hash.txt"), played);
    fs::remove_all(dir);
}

}  // namespace
