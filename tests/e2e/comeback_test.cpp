// Coming back to the game, with the real binary in scripted mode: two games
// in one run with a name typed and Enter to play again, both runs kept on
// disk in order and shown by the next start; pause and a lost focus holding
// the world still; settings kept across a restart; the player's files
// damaged or in folders that cannot be written; and a whole session replayed
// exactly on a machine whose files would have taken another way. The
// screenshots stay under <build>/tests/e2e-screens/ for a look by eye.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screens.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& Path)
{
    return ReadFileBytes(Path.string());
}

void WriteText(const fs::path& Path, const std::string& Text)
{
    fs::create_directories(Path.parent_path());
    std::ofstream(Path, std::ios::binary) << Text;
}

size_t CountLines(const std::string& Text)
{
    return (size_t)std::count(Text.begin(), Text.end(), '\n');
}

// From StartMs on the difficulty choice: the hardest one, a walk of five
// seconds into the hall where the zombies come, and standing there. At this
// difficulty they eat him within half a minute (the game's draws come from
// the clock, so only very likely: the tests that need it play again).
std::string HardestGame(int32_t StartMs)
{
    const auto at = [StartMs](int32_t Ms) { return std::to_string(StartMs + Ms) + " "; };
    return at(0) + "tap 52\n" + at(50) + "mousemove 700 300\n" + at(100) + "keydown 68\n" + at(5100) + "keyup 68\n";
}

const char* const PastTheIntro = "1000 keydown 13\n1100 keyup 13\n";
const int32_t GameLengthMs = 40000;     // a game of HardestGame, with room to spare

// The runs kept for a difficulty, in the file's order.
std::vector<std::string> RunsOf(const std::string& Scores, char Difficulty)
{
    std::vector<std::string> runs;
    size_t at = Scores.find('\n');
    while (at != std::string::npos && at + 1 < Scores.size()) {
        const size_t end = Scores.find('\n', at + 1);
        const std::string line = Scores.substr(at + 1, end - at - 1);
        if (!line.empty() && line[0] == Difficulty)
            runs.push_back(line);
        at = end;
    }
    return runs;
}

// A run's points, the third field.
int32_t PointsOf(const std::string& Run)
{
    const size_t a = Run.find('\t', Run.find('\t') + 1);
    return std::stoi(Run.substr(a + 1));
}

class Comeback : public ::testing::Test {
protected:
    std::string Dir;
    fs::path Data, Config;

    void SetUp() override
    {
        Dir = PlayFolder("comeback");
        Data = fs::path(Dir) / "data/nightshaft";
        Config = fs::path(Dir) / "config/nightshaft";
    }
    void TearDown() override
    {
        for (const fs::path& p : {Data, Config})
            if (fs::exists(p))
                fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(Dir);
    }

    TGameRun Run(const std::string& Script, const std::vector<std::string>& Args = {},
                 const std::vector<std::string>& Env = {})
    {
        return RunGame(GAME_BINARY, Dir, Script, 180, Env, Args);
    }
};

TEST_F(Comeback, TwoGamesInOneRunANameTypedAndBothRunsKeptInOrder)
{
    const int32_t firstOver = 2000 + GameLengthMs, secondStart = firstOver + 2000, secondOver = secondStart + GameLengthMs;
    const std::string script =
        std::string(PastTheIntro) + HardestGame(2000) +
        std::to_string(firstOver) + " screenshot " + Shot("comeback-name") + "\n" +
        // Cyrillic typed with the Russian layout stays as it is.
        std::to_string(firstOver + 100) + " text Зед\n" +
        std::to_string(firstOver + 300) + " screenshot " + Shot("comeback-typed") + "\n" +
        std::to_string(firstOver + 400) + " tap 13\n" +
        std::to_string(firstOver + 700) + " screenshot " + Shot("comeback-table") + "\n" +
        std::to_string(firstOver + 1000) + " tap 13\n" +
        std::to_string(firstOver + 1300) + " screenshot " + Shot("comeback-choice") + "\n" +
        HardestGame(secondStart) +
        // The second run is kept under the name the first was given.
        std::to_string(secondOver) + " tap 13\n" +
        std::to_string(secondOver + 300) + " screenshot " + Shot("comeback-table-2") + "\n" +
        std::to_string(secondOver + 400) + " quit\n";
    std::vector<std::string> runs;
    for (int32_t attempt = 0; attempt < 3 && runs.size() < 2; attempt++) {
        fs::remove_all(fs::path(Dir) / "data");
        fs::remove_all(fs::path(Dir) / "config");
        const TGameRun run = Run(script);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_TRUE(run.Err.empty()) << run.Err;
        runs = RunsOf(ReadText(Data / "scores.txt"), '4');
        if (runs.size() < 2)
            printf("a game outlived its %d s: played again\n", GameLengthMs / 1000);
    }
    ASSERT_EQ(runs.size(), 2u) << ReadText(Data / "scores.txt");
    for (const std::string& r : runs)
        EXPECT_EQ(r.substr(0, 9), "4\tЗед\t") << r;
    EXPECT_GE(PointsOf(runs[0]), PointsOf(runs[1]));
    EXPECT_NE(ReadText(Config / "settings.ini").find("name = Зед\n"), std::string::npos);

    const TPicture name(Shot("comeback-name")), table(Shot("comeback-table-2")), choice(Shot("comeback-choice"));
    ASSERT_TRUE(name.Loaded() && table.Loaded() && choice.Loaded());
    EXPECT_GT(name.Lit(300, 304, 200, 18), 0.5) << "the name field";
    // The rows' glyphs from y 304, ten pixels a row; the second run marked.
    EXPECT_GT(table.Lit(200, 304, 400, 20), 0.05) << "two rows";
    EXPECT_EQ(table.Lit(200, 326, 400, 80), 0) << "and no more";
    const auto marked = [](int R, int, int B) { return B > 80 && B > R + 40; };
    EXPECT_GT(table.Share(220, 303, 360, 10, marked) + table.Share(220, 313, 360, 10, marked), 0.5) << "one of them marked";
    EXPECT_LT(table.Share(220, 303, 360, 20, marked), 0.6) << "only one";
    EXPECT_GT(choice.Lit(570, 430, 120, 20), 0.02) << "the best run beside the hardest difficulty";
    EXPECT_EQ(choice.Lit(570, 220, 120, 160), 0) << "none beside the others";

    // A new start reads the table back and shows it on the choice.
    const std::string kept = ReadText(Data / "scores.txt");
    fs::remove(Shot("comeback-next-start"));
    const TGameRun next = Run(std::string(PastTheIntro) + "1500 screenshot " + Shot("comeback-next-start") + "\n1600 quit\n");
    ASSERT_EQ(next.ExitCode, 0) << next.Err;
    EXPECT_TRUE(next.Err.empty()) << next.Err;
    const TPicture again(Shot("comeback-next-start"));
    ASSERT_TRUE(again.Loaded());
    EXPECT_EQ(again.Unlike(choice, 570, 430, 130, 20), 0) << "the same best run";
    EXPECT_EQ(ReadText(Data / "scores.txt"), kept);
}

// The hash log's line for the tick at Ms of virtual time (ticks every 10 ms).
size_t TickAt(int32_t Ms)
{
    return (size_t)(Ms / 10 - 1);
}

TEST_F(Comeback, PauseAndALostFocusHoldTheWorldStillUntilThePlayerGoesOn)
{
    fs::remove(Shot("pause-held"));
    fs::remove(Shot("pause-focus"));
    const std::string script = std::string(PastTheIntro) +
                               "2000 tap 50\n2050 mousemove 600 250\n2100 keydown 68\n"
                               "3000 tap 80\n"
                               "13000 screenshot " + Shot("pause-held") + "\n"
                               "13100 tap 80\n"
                               "15000 focuslost\n"
                               "16000 screenshot " + Shot("pause-focus") + "\n"
                               "20000 tap 19\n"
                               "21000 quit\n";
    const TGameRun run = Run(script, {}, {"NIGHTSHAFT_HASH_LOG=" + Dir + "/hash.txt"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string> hashes = ReadFileLines(Dir + "/hash.txt");
    ASSERT_GE(hashes.size(), TickAt(21000));
    const struct {
        const char* What;
        int32_t From, Until;    // held from the tick at From to the one before Until
        size_t AtLeast;         // ticks held still
    } holds[] = {{"P", 3000, 13100, 1000}, {"a lost focus", 15000, 20000, 450}};
    for (const auto& h : holds) {
        SCOPED_TRACE(h.What);
        // The frame drawn right after the tick that held play still sets
        // the view on the player's last step; from the next tick on, nothing
        // moves.
        const size_t from = TickAt(h.From + 20);
        const std::string held = hashes[from];
        EXPECT_NE(hashes[TickAt(h.From) - 1], held);
        EXPECT_GE(TickAt(h.Until) - from, h.AtLeast);
        for (size_t t = from; t < TickAt(h.Until); t++)
            ASSERT_EQ(hashes[t], held) << "tick " << t + 1;
        EXPECT_NE(hashes[TickAt(h.Until)], held) << "play goes on";
    }
    // The frozen frame dimmed, the word over it.
    const TPicture held(Shot("pause-held")), focus(Shot("pause-focus"));
    ASSERT_TRUE(held.Loaded() && focus.Loaded());
    for (const TPicture* p : {&held, &focus}) {
        EXPECT_GT(p->White(330, 235, 140, 40), 0.1) << "the word";
        EXPECT_GT(p->Lit(0, 480, 150, 120), 0.01) << "the HUD under the dim";
        EXPECT_EQ(p->White(0, 480, 150, 120), 0) << "dimmed: nothing white";
    }
}

TEST_F(Comeback, SettingsSurviveARestart)
{
    fs::remove(Shot("options-set"));
    fs::remove(Shot("options-restarted"));
    // The music at 40 per cent (80 of the slider's 200 pixels), full screen on.
    const TGameRun first = Run(std::string(PastTheIntro) +
                               "1500 tap 79\n"
                               "1600 mousemove 454 236\n1700 buttondown 1\n1800 buttonup 1\n"
                               "2000 mousemove 216 338\n2100 buttondown 1\n2200 buttonup 1\n"
                               "2300 mousemove 100 100\n"
                               "2500 screenshot " + Shot("options-set") + "\n"
                               "2600 tap 13\n3000 quit\n");
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    EXPECT_TRUE(first.Err.empty()) << first.Err;
    const std::string settings = ReadText(Config / "settings.ini");
    EXPECT_EQ(settings, "nightshaft-settings 2\nmusic_volume = 40\neffects_volume = 100\nfullscreen = 1\nname = \n"
                        "language = \nkeyboard = \ncontrols_shown = 0\n");

    const TGameRun second = Run(std::string(PastTheIntro) + "1500 tap 79\n1800 screenshot " + Shot("options-restarted") +
                                "\n1900 quit\n");
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    EXPECT_TRUE(second.Err.empty()) << second.Err;
    EXPECT_EQ(ReadText(Config / "settings.ini"), settings);
    const TPicture set(Shot("options-set")), restarted(Shot("options-restarted"));
    ASSERT_TRUE(set.Loaded() && restarted.Loaded());
    EXPECT_EQ(set.Unlike(restarted, 240, 220, 400, 140), 0) << "the sliders, their values and the button as they were set";
}

TEST_F(Comeback, DamagedFilesGiveTheDefaultsOneLineEachAndAreKeptAside)
{
    WriteText(Config / "settings.ini", "[Graphics]\nfullscreen=yes\n");
    WriteText(Data / "scores.txt", "nightshaft-scores 1\n4\tAnn\t900\t2\t9\t40\t2024-0");
    fs::remove(Shot("damaged-choice"));
    const TGameRun run = Run(std::string(PastTheIntro) + "1500 screenshot " + Shot("damaged-choice") + "\n1600 quit\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(CountLines(run.Err), 2u) << run.Err;
    for (const fs::path& p : {Config / "settings.ini", Data / "scores.txt"}) {
        SCOPED_TRACE(p.string());
        EXPECT_NE(run.Err.find("in '" + p.string() + "' were damaged ("), std::string::npos) << run.Err;
        EXPECT_FALSE(fs::exists(p));
        EXPECT_TRUE(fs::exists(p.string() + ".bad"));
    }
    EXPECT_EQ(ReadText(Config / "settings.ini.bad"), "[Graphics]\nfullscreen=yes\n");
    const TPicture choice(Shot("damaged-choice"));
    ASSERT_TRUE(choice.Loaded());
    EXPECT_EQ(choice.Lit(570, 220, 120, 240), 0) << "no best run: the table starts empty";
    EXPECT_GT(choice.Lit(0, 568, 800, 10), 0.02) << "the notice: the best runs were damaged, kept aside";
}

// The game as a player without root's power over file permissions runs it:
// as root, through setpriv with that power taken away.
TGameRun RunWithoutOverride(const std::string& Dir, const std::string& Script, const std::vector<std::string>& Args)
{
    if (geteuid() != 0)
        return RunGame(GAME_BINARY, Dir, Script, 180, {}, Args);
    std::vector<std::string> args = {"--bounding-set=-dac_override,-dac_read_search", GAME_BINARY};
    args.insert(args.end(), Args.begin(), Args.end());
    return RunGame("/usr/bin/setpriv", Dir, Script, 180, {}, args);
}

TEST_F(Comeback, FoldersThatCannotBeWrittenWarnOnceAndTheGamePlaysOn)
{
    if (geteuid() == 0 && !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "root without setpriv: no folder refuses it";
    const std::string scores = "nightshaft-scores 1\n4\tAnn\t1\t0\t0\t0\t2024-05-01\n";
    const std::string settings = "nightshaft-settings 1\nmusic_volume = 70\neffects_volume = 60\nfullscreen = 0\nname = Ann\n";
    WriteText(Data / "scores.txt", scores);
    WriteText(Config / "settings.ini", settings);
    fs::permissions(Data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    fs::permissions(Config, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    // A whole game, its run put among the best, a name typed, the music
    // changed: nothing can be kept, and one line says so for each folder.
    const int32_t over = 2000 + GameLengthMs;
    const std::string script = std::string(PastTheIntro) + "1500 tap 79\n1600 mousemove 454 236\n1700 buttondown 1\n"
                               "1800 buttonup 1\n1900 tap 13\n" + HardestGame(2000) +
                               std::to_string(over) + " text Зед\n" + std::to_string(over + 400) + " tap 13\n" +
                               std::to_string(over + 600) + " screenshot " + Shot("read-only-table") + "\n" +
                               std::to_string(over + 700) + " quit\n";
    fs::remove(Shot("read-only-table"));
    const TGameRun run = RunWithoutOverride(Dir, script, {"--record", Dir + "/game.demo"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(CountLines(run.Err), 2u) << run.Err;
    EXPECT_NE(run.Err.find("the settings are not saved: the folder '" + Config.string() + "' cannot be written"),
              std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("the best runs are not saved: the folder '" + Data.string() + "' cannot be written"),
              std::string::npos) << run.Err;
    EXPECT_EQ(ReadText(Data / "scores.txt"), scores);
    EXPECT_EQ(ReadText(Config / "settings.ini"), settings);
    EXPECT_EQ(std::distance(fs::directory_iterator(Data), fs::directory_iterator{}), 1);
    // The run is shown, and the notice under the table says it was not kept.
    const TPicture table(Shot("read-only-table"));
    ASSERT_TRUE(table.Loaded());
    EXPECT_GT(table.Lit(0, 410, 800, 10), 0.02) << "the notice under the table";

    // A damaged file there cannot be kept aside: it is left as it is.
    fs::permissions(Data, fs::perms::owner_write, fs::perm_options::add);
    WriteText(Data / "scores.txt", "not ours\n");
    fs::permissions(Data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    const TGameRun damaged = RunWithoutOverride(Dir, std::string(PastTheIntro) + "1600 quit\n", {"--record", Dir + "/b.demo"});
    ASSERT_EQ(damaged.ExitCode, 0) << damaged.Err;
    EXPECT_EQ(CountLines(damaged.Err), 1u) << damaged.Err;
    EXPECT_NE(damaged.Err.find("since it cannot be kept aside (Permission denied)"), std::string::npos) << damaged.Err;
    EXPECT_EQ(ReadText(Data / "scores.txt"), "not ours\n");
}

TEST_F(Comeback, ASessionWithPausesANameAndASecondGameReplaysExactlyWhateverTheFilesSay)
{
    const int32_t over = 2000 + GameLengthMs + 6000, secondStart = over + 2000;
    const std::string script =
        std::string(PastTheIntro) + HardestGame(2000) +
        "7500 tap 80\n9500 tap 80\n"            // held two seconds, in the hall
        "11000 focuslost\n14000 tap 19\n" +      // the window left for three
        std::to_string(over) + " text Ян\n" + std::to_string(over + 400) + " tap 13\n" +
        std::to_string(over + 1000) + " tap 13\n" + HardestGame(secondStart) +
        std::to_string(secondStart + 3000) + " tap 80\n" + std::to_string(secondStart + 4000) + " quit\n";
    bool ended = false;
    for (int32_t attempt = 0; attempt < 3 && !ended; attempt++) {
        fs::remove_all(fs::path(Dir) / "data");
        const TGameRun run = Run(script, {"--record", Dir + "/session.demo"}, {"NIGHTSHAFT_HASH_LOG=" + Dir + "/a.txt"});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        ended = RunsOf(ReadText(Data / "scores.txt"), '4').size() == 1;
    }
    ASSERT_TRUE(ended) << "the first game never ended";

    // Replayed where the best runs are far beyond it: the recording keeps
    // that the run made the table, so the name is asked as it was.
    std::string beyond = "nightshaft-scores 1\n";
    for (int32_t i = 0; i < 10; i++)
        beyond += "4\tPro\t" + std::to_string(900000 - i) + "\t5\t999\t90\t2024-01-01\n";
    const fs::path elsewhere = fs::path(Dir) / "elsewhere";
    WriteText(elsewhere / "data/nightshaft/scores.txt", beyond);
    const TGameRun replay = Run("100000000 quit\n", {"--play", Dir + "/session.demo"},
                                {"NIGHTSHAFT_HASH_LOG=" + Dir + "/b.txt", "XDG_DATA_HOME=" + (elsewhere / "data").string(),
                                 "XDG_CONFIG_HOME=" + (elsewhere / "config").string()});
    ASSERT_EQ(replay.ExitCode, 0) << replay.Err;
    EXPECT_TRUE(replay.Err.empty()) << replay.Err;
    const std::vector<std::string> played = ReadFileLines(Dir + "/a.txt");
    ASSERT_GT(played.size(), (size_t)secondStart / 10);
    EXPECT_EQ(ReadFileLines(Dir + "/b.txt"), played);
    // A replay writes nothing of the player's.
    EXPECT_EQ(ReadText(elsewhere / "data/nightshaft/scores.txt"), beyond);
    EXPECT_FALSE(fs::exists(elsewhere / "config"));
}

}  // namespace
