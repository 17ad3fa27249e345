// The player's files with the real binary: two copies of the game playing
// and saving at once into the same folders, again and again, with no run,
// name or recording of either lost; a pipe in the place of a file, which
// must not hold the start; and the recordings as the player finds them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "screens.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& Path, const std::string& Text)
{
    fs::create_directories(Path.parent_path());
    std::ofstream(Path, std::ios::binary) << Text;
}

size_t CountLines(const std::string& Text)
{
    return (size_t)std::count(Text.begin(), Text.end(), '\n');
}

// A closed room with the player three cells from the one place zombies come
// from: at the hardest difficulty he is eaten within some seconds.
std::string TrapLevel()
{
    const uint32_t wall = Rgb(64, 0, 0);
    TPixels map(16, 8, RgbWhite);
    for (int32_t c = 0; c < 16; c++)
        map.Set(c, 0, wall), map.Set(c, 6, wall), map.Set(c, 7, wall);
    for (int32_t r = 0; r < 8; r++)
        map.Set(0, r, wall), map.Set(15, r, wall);
    map.Set(3, 5, Rgb(255, 0, 0));
    map.Set(7, 5, Rgb(0, 170, 127));
    return BmpBytes(map);
}

const char* const PastTheIntro = "1000 keydown 13\n1100 keyup 13\n";

// One of the player's runs in scores.txt, split at its tabs.
struct TRow {
    std::string Level;      // the level line above it
    std::vector<std::string> Fields;
};

std::vector<TRow> RowsOf(const std::string& Scores)
{
    std::vector<TRow> rows;
    std::string level;
    size_t at = Scores.find('\n');
    while (at != std::string::npos && at + 1 < Scores.size()) {
        const size_t end = Scores.find('\n', at + 1);
        const std::string line = Scores.substr(at + 1, end - at - 1);
        at = end;
        if (line.rfind("level\t", 0) == 0) {
            level = line;
            continue;
        }
        TRow row{level, {}};
        for (size_t from = 0;;) {
            const size_t tab = line.find('\t', from);
            row.Fields.push_back(line.substr(from, tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

class PlayersFiles : public ::testing::Test {
protected:
    std::string Shared;     // the player's folders, both copies'
    std::vector<std::string> Dirs;

    void SetUp() override { Shared = MakeTempDir("players-files"); }
    void TearDown() override
    {
        fs::remove_all(Shared);
        for (const std::string& d : Dirs)
            fs::remove_all(d);
    }
    std::vector<std::string> SharedFolders() const
    {
        return {"XDG_DATA_HOME=" + Shared + "/data", "XDG_CONFIG_HOME=" + Shared + "/config"};
    }
    fs::path DataDir() const { return fs::path(Shared) / "data/nightshaft"; }
};

// Both copies start together, each is eaten, names its run and quits; the
// rounds go through every difficulty twice, the runs kept in one file.
TEST_F(PlayersFiles, TwoCopiesPlayingAndSavingAtOnceLoseNoRunNameOrRecording)
{
    const std::string level = Shared + "/trap.bmp";
    WriteText(level, TrapLevel());
    const int32_t rounds = 8;
    const char* const copies[2] = {"Аня", "Боря"};
    std::set<std::string> named;
    for (int32_t round = 0; round < rounds; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int32_t difficulty = round % 4 + 1;
        TGameRun runs[2];
        std::thread players[2];
        for (int32_t c = 0; c < 2; c++) {
            const std::string dir = PlayFolder("two-copies");
            Dirs.push_back(dir);
            const std::string name = copies[c] + std::to_string(round);
            named.insert(name);
            const std::string script = std::string(PastTheIntro) + "1500 tap " + std::to_string(48 + difficulty) +
                                       "\n25000 text " + name + "\n25400 tap 13\n26000 quit\n";
            players[c] = std::thread([&runs, c, dir, script, level, this] {
                runs[c] = RunGame(GAME_BINARY, dir, script, 120, SharedFolders(), {"--level", level});
            });
        }
        for (std::thread& p : players)
            p.join();
        // The trap's spawn place beside the start is meant: the level's
        // warning about it is all either copy says.
        for (const TGameRun& run : runs) {
            ASSERT_EQ(run.ExitCode, 0) << run.Err;
            EXPECT_EQ(CountLines(run.Err), 1u) << run.Err;
            EXPECT_NE(run.Err.find("zombies appear this near"), std::string::npos) << run.Err;
        }
    }

    // Every copy's run, under the name it was given, on the trap level.
    const std::vector<TRow> rows = RowsOf(ReadFileBytes((DataDir() / "scores.txt").string()));
    std::set<std::string> kept, recordings;
    for (const TRow& row : rows) {
        ASSERT_EQ(row.Fields.size(), 8u);
        EXPECT_EQ(row.Level.substr(row.Level.size() - 9), "\ttrap.bmp") << row.Level;
        kept.insert(row.Fields[1]);
        recordings.insert(row.Fields[7]);
    }
    EXPECT_EQ(kept, named);
    EXPECT_EQ(rows.size(), named.size());

    // Each game recorded under a name of its own, which its run names;
    // last.demo is another name of one of them.
    struct stat last = {};
    ASSERT_EQ(stat((DataDir() / "last.demo").c_str(), &last), 0);
    std::set<std::string> files;
    bool lastIsOne = false;
    for (const auto& e : fs::directory_iterator(DataDir())) {
        const std::string name = e.path().filename().string();
        if (name.size() < 5 || name.substr(name.size() - 5) != ".demo" || name == "last.demo")
            continue;
        files.insert(name);
        struct stat st = {};
        stat(e.path().c_str(), &st);
        lastIsOne = lastIsOne || st.st_ino == last.st_ino;
    }
    EXPECT_EQ(files.size(), (size_t)(2 * rounds));
    EXPECT_EQ(recordings, files);
    EXPECT_TRUE(lastIsOne);
}

// A pipe where a file should be would hold the game's start for ever: it is
// set aside as a damaged file is, and the choice says so.
TEST_F(PlayersFiles, APipeInTheFilesPlaceIsSetAsideAndTheGameStarts)
{
    const std::string dir = PlayFolder("pipe");
    Dirs.push_back(dir);
    fs::create_directories(DataDir());
    fs::create_directories(fs::path(Shared) / "config/nightshaft");
    const fs::path scores = DataDir() / "scores.txt", settings = fs::path(Shared) / "config/nightshaft/settings.ini";
    for (const fs::path& p : {scores, settings})
        ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
    fs::remove(Shot("pipe-choice"));
    const TGameRun run = RunGame(GAME_BINARY, dir, std::string(PastTheIntro) + "1500 screenshot " + Shot("pipe-choice") +
                                                       "\n1600 quit\n",
                                 30, SharedFolders());
    ASSERT_FALSE(run.TimedOut) << "the start waited on the pipe";
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(CountLines(run.Err), 2u) << run.Err;
    for (const fs::path& p : {scores, settings}) {
        SCOPED_TRACE(p.string());
        EXPECT_NE(run.Err.find("in '" + p.string() + "' were damaged (it is no ordinary file, but a pipe, a device or a folder)"),
                  std::string::npos) << run.Err;
        EXPECT_TRUE(fs::is_fifo(p.string() + ".bad"));
    }
    const TPicture choice(Shot("pipe-choice"));
    ASSERT_TRUE(choice.Loaded());
    EXPECT_GT(choice.Lit(0, 568, 800, 10), 0.02) << "the notice under the difficulties";
}

// --record FILE records there only; the data folder keeps no game of it.
TEST_F(PlayersFiles, AGameRecordedToAFileOfThePlayersLeavesTheDataFolderAlone)
{
    const std::string dir = PlayFolder("record-file");
    Dirs.push_back(dir);
    const TGameRun run = RunGame(GAME_BINARY, dir, "1000 quit\n", 30, SharedFolders(), {"--record", Shared + "/mine.demo"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(fs::file_size(Shared + "/mine.demo") > 0);
    EXPECT_FALSE(fs::exists(DataDir()) && !fs::is_empty(DataDir()));
}

}  // namespace

namespace {

// Pixels unlike between two pictures in a box.
int32_t Unlike(const TPicture& A, const TPicture& B, int32_t X, int32_t Y, int32_t W, int32_t H)
{
    int32_t n = 0;
    for (int32_t y = Y; y < Y + H; y++)
        for (int32_t x = X; x < X + W; x++)
            n += A.Rgb(x, y) != B.Rgb(x, y);
    return n;
}

// A replay shows the best runs as they stood when its game was played, with
// that game's run in its place once: never the table as the files hold it
// now (later runs, and this very run a second time).
TEST_F(PlayersFiles, AReplayShowsTheBestRunsAsTheGameShowedThem)
{
    const std::string level = Shared + "/trap.bmp";
    WriteText(level, TrapLevel());
    const auto play = [&](const std::string& Name, const std::string& Shot) {
        const std::string dir = PlayFolder("as-played");
        Dirs.push_back(dir);
        const std::string script = std::string(PastTheIntro) + "1500 tap 52\n25000 text " + Name +
                                   "\n25400 tap 13\n26000 screenshot " + Shot + "\n26500 quit\n";
        const TGameRun run = RunGame(GAME_BINARY, dir, script, 120, SharedFolders(), {"--level", level});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
    };
    for (const char* shot : {"as-played-first", "as-played-second", "as-played-third", "as-played-replay"})
        fs::remove(Shot(shot));
    play("Anna", Shot("as-played-first"));
    play("Boris", Shot("as-played-second"));
    fs::copy_file(DataDir() / "last.demo", Shared + "/second.demo");
    play("Cleo", Shot("as-played-third"));

    const std::string dir = PlayFolder("as-played-replay");
    Dirs.push_back(dir);
    const TGameRun run = RunGame(GAME_BINARY, dir, "26000 screenshot " + Shot("as-played-replay") + "\n100000000 quit\n",
                                 120, SharedFolders(), {"--play", Shared + "/second.demo"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TPicture second(Shot("as-played-second")), third(Shot("as-played-third")), replay(Shot("as-played-replay"));
    ASSERT_TRUE(second.Loaded() && third.Loaded() && replay.Loaded());
    // The table: its caption, header and ten rows.
    EXPECT_GT(second.Lit(200, 290, 400, 30), 0.01) << "the table with two runs";
    EXPECT_NE(Unlike(second, third, 180, 270, 440, 140), 0) << "the third game changed the table";
    EXPECT_EQ(Unlike(second, replay, 180, 270, 440, 140), 0) << "the replay shows the table as the game did";
}

}  // namespace
