// The command line as a player uses it, and a player's own level: played from
// its BMP end to end, recorded and replayed on it, and every kind of level
// that cannot be played refused with one message naming the file and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files.h"
#include "screens.h"

namespace fs = std::filesystem;

namespace {

const std::string Example = std::string(GAME_DOC_DIR) + "/example.bmp";

TEST(CommandLine, HelpVersionAndUnknownOptionsAnswerAsPeopleExpect)
{
    const std::string dir = PlayFolder("cmdline");
    const struct {
        std::vector<std::string> Args;
        int Exit;
        bool UsageOnOut, UsageOnErr;
        std::string Out;
    } cases[] = {
        {{"--help"}, 0, true, false, ""},
        {{"-h"}, 0, true, false, ""},
        {{"--play", "x.demo", "--help"}, 0, true, false, ""},
        {{"--version"}, 0, false, false, std::string("nightshaft ") + NIGHTSHAFT_VERSION + "\n"},
        {{"--frobnicate"}, 2, false, true, ""},
        {{"--level"}, 2, false, true, ""},
        {{"--record", "a.demo", "--play", "b.demo"}, 2, false, true, ""},
        {{"--level", "a.bmp", "--level", "b.bmp"}, 2, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0] + (c.Args.size() > 1 ? " " + c.Args[1] : ""));
        const TGameRun run = RunGame(GAME_BINARY, dir, "", 20, {}, c.Args);
        EXPECT_EQ(run.ExitCode, c.Exit);
        const bool out = run.Out.rfind("usage: nightshaft", 0) == 0, err = run.Err.rfind("usage: nightshaft", 0) == 0;
        EXPECT_EQ(out, c.UsageOnOut) << run.Out;
        EXPECT_EQ(err, c.UsageOnErr) << run.Err;
        if (!c.Out.empty()) {
            EXPECT_EQ(run.Out, c.Out);
        }
        if (c.UsageOnErr) {
            EXPECT_EQ(run.Out, "");
        } else {
            EXPECT_EQ(run.Err, "");
        }
    }
    EXPECT_FALSE(fs::exists(dir + "/data/nightshaft")) << "a command line that plays nothing records nothing";
    fs::remove_all(dir);
}

// A small level that could be played but for one thing.
std::string LevelWithout(const std::string& What)
{
    TPixels map(12, 8, RgbWhite);
    for (int32_t c = 0; c < 12; c++)
        map.Set(c, 7, Rgb(64, 0, 0));
    if (What != "start")
        map.Set(3, What == "floor" ? 7 : 6, Rgb(255, 0, 0));
    return BmpBytes(map);
}

TEST(OwnLevel, ALevelThatCannotBePlayedEndsWithOneMessageNamingTheFileAndWhy)
{
    const std::string dir = PlayFolder("badlevels");
    std::string tooLarge = BmpBytes(TPixels(4, 4, RgbWhite));
    PutLE(tooLarge, 18, 20000, 4);
    const struct {
        const char* Name;
        std::string Bytes;      // empty: the file is not there
        std::string Reason;
    } cases[] = {
        {"missing", "", "file not found"},
        {"not a picture", "just some text, not a picture", "not a bitmap"},
        {"cut short", BmpBytes(TPixels(40, 30, RgbWhite)).substr(0, 200), "truncated pixel data"},
        {"too large", tooLarge, "image too large (at most 16384 pixels a side and 16777216 in all)"},
        {"no start", LevelWithout("start"), "no start (paint one pixel red, 255 0 0, where the player begins)"},
        {"start on the bottom row", LevelWithout("floor"), "no floor under the start (column 3, row 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir + "/my level.bmp";
        fs::remove(path);
        if (!c.Bytes.empty())
            std::ofstream(path, std::ios::binary) << c.Bytes;
        const TGameRun run = RunGame(GAME_BINARY, dir, "5000 quit\n", 20, {}, {"--level", "my level.bmp"});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err.rfind("Night Shaft: Cannot play the level " + path + ": " + c.Reason, 0), 0u) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << "one message\n" << run.Err;
        EXPECT_FALSE(fs::exists(dir + "/data/nightshaft/last.demo")) << "refused before anything was recorded";
    }
    fs::remove_all(dir);
}

// The example level, played by a script that skips the intro, chooses, walks,
// fires and calls the lift; recorded, then replayed to the same world.
const char* const PlayExample =
    "500 tap 13\n"
    "1200 tap 49\n"
    "1300 mousemove 700 300\n"
    "1400 keydown 68\n"
    "2400 buttondown 1\n"
    "2600 buttonup 1\n"
    "3600 keyup 68\n"
    "3700 screenshot %SHOT%\n"
    "3800 buttondown 0\n"
    "3900 buttonup 0\n"
    "6000 quit\n";

std::string ScriptWithShot(const std::string& Shot)
{
    std::string s = PlayExample;
    s.replace(s.find("%SHOT%"), 6, Shot);
    return s;
}

TEST(OwnLevel, TheExampleIsPlayedRecordedAndReplayedOnItself)
{
    ASSERT_TRUE(fs::exists(Example)) << "the generator's example is not built";
    const std::string dir = PlayFolder("ownlevel");
    fs::copy_file(Example, dir + "/mine.bmp");
    const std::string hashes = "NIGHTSHAFT_HASH_LOG=" + dir + "/hash.txt";

    // The shipped level under the same script, to tell the two apart.
    fs::remove(Shot("own-level-shipped"));
    TGameRun run = RunGame(GAME_BINARY, dir, ScriptWithShot(Shot("own-level-shipped")), 60);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    fs::remove(Shot("own-level"));
    run = RunGame(GAME_BINARY, dir, ScriptWithShot(Shot("own-level")), 60, {hashes},
                  {"--level", "mine.bmp", "--record", "mine.demo"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> played = ReadFileLines(dir + "/hash.txt");
    ASSERT_GT(played.size(), 400u);
    const TPicture own(Shot("own-level")), shipped(Shot("own-level-shipped"));
    ASSERT_TRUE(own.Loaded() && shipped.Loaded());
    int32_t differ = 0;
    for (int32_t y = 0; y < 480; y += 4)
        for (int32_t x = 0; x < 800; x += 4)
            differ += own.Rgb(x, y) != shipped.Rgb(x, y);
    EXPECT_GT(differ, 200 * 120 / 4) << "the play screen shows another level than the shipped one";
    EXPECT_GT(own.Lit(0, 480, 800, 120), 0) << "the HUD: this is play";

    // Replayed: the same world after every tick, on the level the recording names.
    fs::remove(dir + "/hash.txt");
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {hashes}, {"--play", "mine.demo"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadFileLines(dir + "/hash.txt"), played);

    // Moved: refused by name until --level says where it is now.
    fs::rename(dir + "/mine.bmp", dir + "/moved.bmp");
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {}, {"--play", "mine.demo"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("was played on the level '" + dir + "/mine.bmp', which cannot be played here (" + dir +
                           "/mine.bmp: file not found).\nName where it is now with --level FILE."),
              std::string::npos)
        << run.Err;
    fs::remove(dir + "/hash.txt");
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {hashes}, {"--play", "mine.demo", "--level", "moved.bmp"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadFileLines(dir + "/hash.txt"), played);

    // Changed by one pixel: another level, refused rather than replayed wrong.
    std::fstream level(dir + "/moved.bmp", std::ios::binary | std::ios::in | std::ios::out);
    level.seekp(54 + 3 * 100);
    level.put('\x40');
    level.close();
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {}, {"--play", "mine.demo", "--level", "moved.bmp"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("was played on another level than '" + dir + "/moved.bmp'"), std::string::npos) << run.Err;

    // A game on the shipped level is not watched on another.
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {},
                  {"--play", std::string(TEST_SOURCE_DIR) + "/e2e/golden/golden.demo", "--level", "moved.bmp"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("was played on the game's own level"), std::string::npos) << run.Err;
    fs::remove_all(dir);
}

}  // namespace
