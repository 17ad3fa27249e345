// The notices of the player's files on screen: the best runs damaged, kept
// aside or left alone, on the difficulty choice; a run shown in the table
// but not kept, under the table, saying why; none where all is well, and
// none in a replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "best_runs.h"
#include "files.h"
#include "game_init.h"
#include "keys.h"
#include "play_fixture.h"
#include "profile.h"
#include "read_only.h"
#include "scene.h"
#include "scores.h"

namespace fs = std::filesystem;

namespace {

class Notices : public PlayFixture {
protected:
    std::string Base;
    fs::path DataDir;

    void SetUp() override
    {
        char folder[] = "/tmp/nightshaft-notices-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        Base = folder;
        UseDataFolder(Base + "/data");
        setenv("XDG_CONFIG_HOME", (Base + "/config").c_str(), 1);
        StartGame(WallMap(8, 6, 3, 3));
    }
    void TearDown() override
    {
        PlayFixture::TearDown();
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(Base);
    }
    void UseDataFolder(const std::string& Xdg)
    {
        setenv("XDG_DATA_HOME", Xdg.c_str(), 1);
        DataDir = fs::path(Xdg) / "nightshaft";
    }

    // The GUI texts of the next frame of the difficulty choice.
    static Lines ChoiceTexts()
    {
        GameState = StateChoice;
        Rec_Clear();
        GameDraw();
        return Rec_GuiTextStrings();
    }

    // A game of difficulty 1 ended at once, its run named with Enter after
    // the screen's first second: the texts of the table's frame.
    static Lines TableTexts()
    {
        GameState = StateChoice;
        Rec_HoldKey(KeyDigit0 + 1);
        GameDraw();
        Rec_HoldKey(KeyDigit0 + 1, false);
        Player.Health = -1;
        for (int32_t i = 0; i <= GameOverWait; i++) {
            GameTick();
            GameDraw();
        }
        EXPECT_EQ(GameState, StateGameOver);
        Rec_PressKey(KeyEnter);
        GameDraw();
        EXPECT_FALSE(NamingRun);
        Rec_Clear();
        GameDraw();
        return Rec_GuiTextStrings();
    }

    static std::string Loaded()
    {
        testing::internal::CaptureStderr();
        LoadScores();
        return testing::internal::GetCapturedStderr();
    }
};

std::string ReadText(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The notice lines among Texts: those that start as one does.
Lines NoticesIn(const Lines& Texts)
{
    Lines out;
    for (const std::string& t : Texts)
        if (t.rfind("Не сохранено", 0) == 0 || t.rfind("Лучшие игры был", 0) == 0 ||
            t.rfind("Лучшие игры повр", 0) == 0 || t.rfind("Лучшие игры нельзя", 0) == 0)
            out.push_back(t);
    return out;
}

TEST_F(Notices, NoneWhereTheFilesAreWell)
{
    WriteFile((DataDir / "scores.txt").string(), "nightshaft-scores 2\nlevel\tshipped\n");
    EXPECT_EQ(Loaded(), "");
    EXPECT_EQ(NoticesIn(ChoiceTexts()), Lines{});
    const Lines table = TableTexts();
    EXPECT_EQ(NoticesIn(table), Lines{});
    EXPECT_NE(std::find(table.begin(), table.end(), "Лучшие игры на сложности 1"), table.end()) << "the table shown";
}

TEST_F(Notices, DamagedBestRunsAreNamedOnTheChoiceAsStandardErrorNamesThem)
{
    const std::string file = (DataDir / "scores.txt").string();
    WriteFile(file, "nightshaft-scores 2\n\x01");
    const std::string said = Loaded();
    EXPECT_NE(said.find("the file is kept as '" + file + ".bad'"), std::string::npos) << said;
    EXPECT_EQ(NoticesIn(ChoiceTexts()), Lines{"Лучшие игры были повреждены, файл сохранён как " + file + ".bad"});
    // Still there after a game, whose run is kept in a new file.
    EXPECT_EQ(NoticesIn(TableTexts()), Lines{});
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(NoticesIn(ChoiceTexts()).size(), 1u);
}

TEST_F(Notices, ARunInTheTableThatWasNotKeptSaysWhy)
{
    const std::string file = (DataDir / "scores.txt").string();
    const struct {
        const char* Name;
        std::string Scores;     // the file at start
        std::string Choice;     // the notice on the choice, "" none
        std::string Table;      // the notice under the table
    } cases[] = {
        {"a folder that cannot be written", "nightshaft-scores 2\nlevel\tshipped\n", "",
         "Не сохранено: в папку " + DataDir.string() + " нельзя записать"},
        {"a damaged file that cannot be kept aside", "rubbish\n",
         "Лучшие игры повреждены, файл " + file + " оставлен как есть",
         "Не сохранено: файл " + file + " оставлен как есть"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetProfile();
        ForgetRun();
        WriteFile(file, c.Scores);
        TReadOnlyFolder data(DataDir.string());
        ASSERT_TRUE(data.Refuses());
        Loaded();
        EXPECT_EQ(NoticesIn(ChoiceTexts()), c.Choice.empty() ? Lines{} : Lines{c.Choice});
        testing::internal::CaptureStderr();
        const Lines table = TableTexts();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(RunRank(), 0) << "shown in the table";
        EXPECT_EQ(NoticesIn(table), Lines{c.Table});
        NewGame();
    }
}

TEST_F(Notices, ALongPathIsCutAtItsStartToFitTheScreen)
{
    const std::string deep = Base + "/" + std::string(60, 'd') + "/" + std::string(60, 'e') + "/data";
    UseDataFolder(deep);
    WriteFile((DataDir / "scores.txt").string(), "rubbish\n");
    Loaded();
    const Lines shown = NoticesIn(ChoiceTexts());
    ASSERT_EQ(shown.size(), 1u);
    const std::string cp = Cp(shown[0]);
    EXPECT_LE(cp.size(), (size_t)((800 - 20) / 7)) << shown[0];
    EXPECT_NE(shown[0].find("как ...e"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].substr(shown[0].size() - 26), "/nightshaft/scores.txt.bad");
}

TEST_F(Notices, AReplayShowsNone)
{
    const std::string file = (DataDir / "scores.txt").string();
    WriteFile(file, "rubbish\n");
    ProfileReadOnly = true;
    Loaded();
    EXPECT_EQ(NoticesIn(ChoiceTexts()), Lines{});
    TReadOnlyFolder data(DataDir.string());
    EXPECT_EQ(NoticesIn(TableTexts()), Lines{});
    EXPECT_EQ(ReadText(file), "rubbish\n");
}

}  // namespace
