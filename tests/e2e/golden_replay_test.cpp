// A short game of real play, kept as a recording: made by driving the real
// binary under Xvfb with xdotool (tests/e2e/golden/record_golden.sh), on the
// real loop with real X11 input, at the hardest difficulty: the player walks
// into the hall, shoots, and is eaten. Its replay must reach the same world,
// tick for tick, and end on the same game-over screen. This test fails the
// day the simulation plays differently: if that was meant, record the game
// anew with the script and put the new numbers here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screens.h"

#include <cstdint>

namespace fs = std::filesystem;

namespace {

const std::string Golden = std::string(TEST_SOURCE_DIR) + "/e2e/golden/golden.demo";
// Its game-over screen, as the replay drew it when the recording was made
// (in Russian, the game's first language), and in English.
const std::string GoldenPicture = std::string(TEST_SOURCE_DIR) + "/e2e/golden/golden_game_over.png";
const std::string GoldenPictureEnglish = std::string(TEST_SOURCE_DIR) + "/e2e/golden/golden_game_over_en.png";

// What the recorded game came to.
const size_t GoldenTicks = 2124;
const char* const GoldenFinalHash = "2bc79ca12b7ab890";
// A moment on the game-over screen, before the player pressed Escape.
const int32_t GameOverShownMs = 20440;

// In either language: the world does not depend on it, and the Russian
// screen is what it always was.
TEST(GoldenReplay, ARecordedRealGameReplaysToItsKnownEndAndGameOverScreen)
{
    const struct {
        const char* Language;
        std::string Known;
    } languages[] = {{"ru", GoldenPicture}, {"en", GoldenPictureEnglish}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.Language);
        const std::string dir = PlayFolder("golden");
        const std::string shot = Shot(std::string("golden-game-over-") + l.Language);
        fs::remove(shot);
        const std::string script = std::to_string(GameOverShownMs) + " screenshot " + shot + "\n100000000 quit\n";
        const TGameRun run =
            RunGame(GAME_BINARY, dir, script, 120,
                    {"NIGHTSHAFT_HASH_LOG=" + dir + "/hash.txt", std::string("LANGUAGE=") + l.Language}, {"--play", Golden});
        const std::vector<std::string> hashes = ReadFileLines(dir + "/hash.txt");
        fs::remove_all(dir);

        // A replay that went another way stops with a message naming the moment.
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_TRUE(run.Err.empty()) << run.Err;
        ASSERT_EQ(hashes.size(), GoldenTicks);
        EXPECT_EQ(hashes.back(), GoldenFinalHash);

        const TPicture over(shot);
        ASSERT_TRUE(over.Loaded());
        EXPECT_GT(over.Lit(200, 150, 400, 30), 0.05) << "the game-over title";
        EXPECT_GT(over.Lit(320, 200, 200, 60), 0.02) << "the statistics";
        EXPECT_EQ(over.Lit(0, 480, 800, 120), 0) << "no HUD: play has ended";
        EXPECT_EQ(over.Lit(0, 0, 800, 140), 0) << "nothing of the level is left";

        // The statistics of that game, figure for figure.
        const TPicture known(l.Known);
        ASSERT_TRUE(known.Loaded());
        EXPECT_EQ(over.Unlike(known, 180, 140, 440, 130), 0)
            << "pixels of the title and statistics unlike the recorded game's";
    }
}

}  // namespace
