// The real game recorded and replayed: a scripted game and its replay agree
// on the whole world after every tick, at full speed and in real time; every
// game is recorded to the player's data folder; a recording that cannot be
// written never stops the game; a bad recording ends with a message, never a
// crash or a replay shown as right.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "screens.h"

namespace fs = std::filesystem;

namespace {

// Intro, the hardest difficulty, then a little of everything a player does,
// in the hall where the zombies come: walking, a jump, a burst, the wheel, a
// reload, the medkit key, and being bitten.
const char* const AGame =
    "1000 keydown 13\n1100 keyup 13\n"
    "2000 tap 52\n"
    "2050 mousemove 700 300\n"
    "2100 keydown 68\n4000 tap 87\n7100 keyup 68\n"
    "7200 buttondown 1\n7900 buttonup 1\n"
    "8000 wheelup\n8100 wheeldown\n8200 tap 82\n"
    "9000 mousemove 200 300\n"
    "9100 keydown 65\n9600 keyup 65\n"
    "9700 tap 77\n"
    "9800 buttondown 1\n10100 buttonup 1\n"
    "11500 tap 27\n";

const char* const OnlyTime = "100000000 quit\n";

void WriteBytes(const std::string& Path, const std::string& Bytes)
{
    std::ofstream(Path, std::ios::binary) << Bytes;
}

class Replay : public ::testing::Test {
protected:
    std::string Dir;

    void SetUp() override { Dir = PlayFolder("replay"); }
    void TearDown() override { fs::remove_all(Dir); }

    TGameRun Run(const std::string& Script, const std::vector<std::string>& Args, const std::string& HashLog = "",
                 std::vector<std::string> Env = {})
    {
        if (!HashLog.empty())
            Env.push_back("NIGHTSHAFT_HASH_LOG=" + Dir + "/" + HashLog);
        return RunGame(GAME_BINARY, Dir, Script, 120, Env, Args);
    }

    // The recorded game, with the world's hash after every tick in a.txt.
    void RecordAGame()
    {
        const TGameRun run = Run(AGame, {"--record", Dir + "/game.demo"}, "a.txt");
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        ASSERT_TRUE(run.Err.empty()) << run.Err;
    }
};

TEST_F(Replay, AScriptedGameReplaysToTheSameWorldAfterEveryTick)
{
    RecordAGame();
    const std::vector<std::string> played = ReadFileLines(Dir + "/a.txt");
    ASSERT_GT(played.size(), 1100u);
    // The world moved: rain, the intro, play, the player walking and firing.
    EXPECT_GT(std::set<std::string>(played.begin(), played.end()).size(), 800u);
    const size_t bytes = ReadFileBytes(Dir + "/game.demo").size();
    std::printf("11.5 seconds of play recorded in %zu bytes\n", bytes);
    EXPECT_LT(bytes, 12000u);

    // As fast as the machine goes, under a script that only takes time.
    TGameRun run = Run(OnlyTime, {"--play", Dir + "/game.demo"}, "b.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadFileLines(Dir + "/b.txt"), played);

    // In real time, as a player watches it.
    run = Run("", {"--play", Dir + "/game.demo"}, "c.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(run.Err.empty()) << run.Err;
    EXPECT_EQ(ReadFileLines(Dir + "/c.txt"), played);
}

TEST_F(Replay, EveryGameIsRecordedToThePlayersDataFolder)
{
    // A data folder that does not exist yet is made.
    TGameRun run = Run("1000 tap 27\n", {}, "", {"XDG_DATA_HOME=" + Dir + "/deep/data"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string xdg = Dir + "/deep/data/nightshaft/last.demo";
    ASSERT_TRUE(fs::exists(xdg));

    // Without XDG_DATA_HOME (or with a relative one): ~/.local/share.
    for (const char* data : {"XDG_DATA_HOME=", "XDG_DATA_HOME=relative/data"}) {
        SCOPED_TRACE(data);
        fs::remove_all(Dir + "/home");
        fs::create_directories(Dir + "/home");
        run = Run("1000 tap 27\n", {}, "", {data, "HOME=" + Dir + "/home"});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_TRUE(fs::exists(Dir + "/home/.local/share/nightshaft/last.demo"));
        EXPECT_FALSE(fs::exists(Dir + "/relative"));
    }

    // The last game replays, and watching it records nothing over it.
    const std::string last = ReadFileBytes(xdg);
    run = Run(OnlyTime, {"--play", xdg}, "", {"XDG_DATA_HOME=" + Dir + "/deep/data"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(run.Err.empty()) << run.Err;
    EXPECT_EQ(ReadFileBytes(xdg), last);
}

TEST_F(Replay, ARelativePathIsTheFolderTheGameWasStartedFrom)
{
    // Started from a folder without Data/, the game moves to its own folder;
    // the recording still lands where the player said.
    const std::string elsewhere = MakeTempDir("replay-elsewhere");
    const TGameRun run = RunGame(GAME_BINARY, elsewhere, "600 tap 27\n", 60, {}, {"--record", "mine.demo"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(fs::exists(elsewhere + "/mine.demo"));
    EXPECT_FALSE(fs::exists(std::string(GAME_DIR) + "/mine.demo"));
    const TGameRun again = RunGame(GAME_BINARY, elsewhere, OnlyTime, 60, {}, {"--play", "mine.demo"});
    EXPECT_EQ(again.ExitCode, 0) << again.Err;
    fs::remove_all(elsewhere);
}

TEST_F(Replay, ARecordingThatCannotBeWrittenNeverStopsTheGame)
{
    WriteBytes(Dir + "/a-file", "x");
    const struct {
        const char* Name;
        std::vector<std::string> Args, Env;
    } cases[] = {
        {"no such folder", {"--record", Dir + "/no/such/folder/game.demo"}, {}},
        {"data folder under a file", {}, {"XDG_DATA_HOME=" + Dir + "/a-file/data"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TGameRun run = RunGame(GAME_BINARY, Dir, "500 tap 50\n1500 tap 27\n", 60, c.Env, c.Args);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_NE(run.Err.find("cannot write the recording"), std::string::npos) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
}

uint32_t Crc32(const std::string& Bytes)
{
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : Bytes) {
        c ^= b;
        for (int k = 0; k < 8; k++)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// The recording with another seed in its header, its CRC made right: a file
// that looks whole, of a game that did not happen.
std::string WithSeed(std::string File, uint32_t Seed)
{
    const size_t size = (uint8_t)File[10] | (size_t)(uint8_t)File[11] << 8;
    for (int i = 0; i < 4; i++)
        File[12 + i] = (char)(Seed >> (8 * i));
    const uint32_t crc = Crc32(File.substr(0, size - 4));
    for (int i = 0; i < 4; i++)
        File[size - 4 + i] = (char)(crc >> (8 * i));
    return File;
}

TEST_F(Replay, ABadRecordingEndsWithAMessageNeverACrashOrAWrongReplay)
{
    RecordAGame();
    const std::string good = ReadFileBytes(Dir + "/game.demo");
    const std::vector<std::string> played = ReadFileLines(Dir + "/a.txt");
    std::string version = good;
    version[8] = 7;
    const uint32_t seed = (uint8_t)good[12] | (uint32_t)(uint8_t)good[13] << 8 | (uint32_t)(uint8_t)good[14] << 16 |
                          (uint32_t)(uint8_t)good[15] << 24;
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Says;
        bool PlaysAPrefix;
    } cases[] = {
        {"not a recording", "Night Shaft? no.", "is not a recording of this game", false},
        {"another version", version, "has format version 7", false},
        {"cut in half", good.substr(0, good.size() / 2), "is cut short after 0:0", true},
        {"another seed", WithSeed(good, seed + 1), "went a different way from the recording at 0:01", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(Dir + "/bad.demo", c.Bytes);
        fs::remove(Dir + "/b.txt");
        const TGameRun run = Run(OnlyTime, {"--play", Dir + "/bad.demo"}, "b.txt");
        EXPECT_EQ(run.ExitCode, 1) << run.Err;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("bad.demo"), std::string::npos) << run.Err;
        const std::vector<std::string> shown = ReadFileLines(Dir + "/b.txt");
        if (!c.PlaysAPrefix) {
            EXPECT_TRUE(shown.empty()) << "refused before the game starts";
            continue;
        }
        // A cut recording shows what it holds, the same as it was played.
        if (std::string(c.Name) == "cut in half") {
            ASSERT_GT(shown.size(), 100u);
            ASSERT_LT(shown.size(), played.size());
            EXPECT_EQ(shown, std::vector<std::string>(played.begin(), played.begin() + (long)shown.size()));
        } else {
            // Another seed: stopped at the first checkpoint, a second in.
            EXPECT_EQ(shown.size(), 100u);
        }
    }
}

TEST_F(Replay, AnUnknownOrIncompleteCommandLineShowsHowToStart)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--play"}, {"--record"}, {"--fly"}, {"--play", "a.demo", "--record", "b.demo"}, {"--play", ""}}) {
        const TGameRun run = Run("", args);
        EXPECT_EQ(run.ExitCode, 2) << run.Err;
        EXPECT_NE(run.Err.find("usage: nightshaft [--edit [FILE] | --level FILE] [--record FILE | --play FILE]"), std::string::npos) << run.Err;
    }
}

}  // namespace
