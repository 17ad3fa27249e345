// The statistics screen and what follows it: the run put among the best the
// moment the game ends, its name asked when it made the table (the last name
// offered in the empty field), the table with the run marked, Enter after the first second for
// a new game, and that new game as a fresh program's after the same choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "best_runs.h"
#include "game_init.h"
#include "keys.h"
#include "game_start.h"
#include "play_fixture.h"
#include "scene.h"
#include "scores.h"
#include "scoring.h"
#include "settings.h"
#include "world_hash.h"

namespace {

// Two halls with a lift between them, spawn points, pickups and soft walls:
// everything a game changes and a new game must bring back.
const std::vector<std::string> Halls = {
    "####################",
    "#..................#",
    "#..s............s..#",
    "#...T...B..........#",
    "####################",
    "#..................#",
    "#..................#",
    "#.P.L.a.w.m.g..B...#",
    "####################",
};

const uint32_t Seed = 4242;

class PlayAgain : public SeededPlayFixture {
protected:
    PlayAgain() : SeededPlayFixture(Seed) {}

    void SetUp() override
    {
        StartGame(Halls);
        GameState = StateChoice;
    }

    // The digit held for one frame, as the player chooses.
    static void Choose(int32_t Difficulty)
    {
        Rec_HoldKey(KeyDigit0 + Difficulty);
        GameDraw();
        Rec_HoldKey(KeyDigit0 + Difficulty, false);
    }

    // Ticks with a frame after each, as the engine runs them.
    static void Run(int32_t N)
    {
        for (int32_t i = 0; i < N; i++) {
            ProgramTick();
            GameDraw();
        }
    }

    // Play until eaten: walking, firing, the wheel, a lift ride, walls shot
    // away and pickups taken, zombies about, a boss and its music, a level up.
    void PlayAGameToItsEnd()
    {
        Choose(3);
        Rec_SetCursor(600, 250);
        Rec_HoldKey(KeyD);
        Rec_HoldButton(MouseLeft);
        Run(300);
        Rec_HoldKey(KeyD, false);
        Rec_HoldButton(MouseLeft, false);
        Rec_WheelUp();
        Rec_HoldButton(MouseRight);
        Run(50);
        Rec_HoldButton(MouseRight, false);
        PlaceZombie(2, 12, 7, 500);
        PlaceZombie(0, 6, 7);
        MapCell(15, 7).Value = 3;
        MapCell(6, 7).Kind = TileFloor;
        AddScore(5000);
        Run(400);
        ASSERT_EQ(GameState, StatePlay);
        ASSERT_GT(Stats.ShotsFired, 0);
        Player.Health = -1;
        Run(1);
        ASSERT_EQ(GameState, StateGameOver);
    }

    // What the player does on the statistics screen: the pointer away, the
    // buttons up, a second's wait, then Enter.
    static void PressEnterAfterTheWait()
    {
        Rec_SetCursor(0, 0);
        Run(GameOverWait);
        Rec_PressKey(KeyEnter);
        GameDraw();
    }
};

TEST_F(PlayAgain, ANewGameIsAFreshProgramsAfterTheSameChoice)
{
    Choose(2);
    const uint64_t fresh = WorldHash(false), freshWithGenerator = WorldHash();

    StartGame(Halls);
    GameState = StateChoice;
    PlayAGameToItsEnd();
    ASSERT_TRUE(NamingRun);
    PressEnterAfterTheWait();   // the name, as offered
    ASSERT_FALSE(NamingRun);
    // The level comes back as it was loaded, not from its file, which may
    // have changed since (and a frame is no place for the disk).
    WriteMapBitmap(GameDir + "/Data/Maps/First.bmp", WallMap(8, 6, 3, 3));
    // The draws a new game makes (the rain, the first lightning) come out as
    // the fresh program's did.
    RandSeed(Seed);
    Rec_Clear();
    PressEnterAfterTheWait();
    ASSERT_EQ(GameState, StateChoice);
    // The attack music and the rain stop, the game's music starts again.
    EXPECT_EQ(CallsOn("Snd_Stop", "Data/Sound/attack.wav").size(), 1u);
    EXPECT_EQ(CallsOn("Snd_Stop", "Data/Sound/rain.wav").size(), 1u);
    EXPECT_EQ(Rec_Named("Media_Replay").size(), 1u);
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
    Choose(2);
    EXPECT_EQ(WorldHash(false), fresh);
    EXPECT_EQ(WorldHash(), freshWithGenerator);
}

TEST_F(PlayAgain, EnterCountsOnlyWhenPressedAfterTheScreensFirstSecond)
{
    PlayAGameToItsEnd();
    NamingRun = false;     // a run that did not make the table
    const struct {
        const char* Name;
        int32_t TicksBefore;    // on the screen before the press
        bool Held;              // held down from before, not pressed
        bool NewGame;
    } cases[] = {
        {"pressed at once", 0, false, false},
        {"pressed just before the second is up", GameOverWait - 1, false, false},
        {"held from play", GameOverWait + 50, true, false},
        {"pressed after the second", GameOverWait, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        GameOverTicks = 0;
        Run(c.TicksBefore);
        c.Held ? Rec_HoldKey(KeyEnter) : Rec_PressKey(KeyEnter);
        GameDraw();
        // A press taken in the first second is gone: nothing later acts on it.
        Run(c.NewGame ? 0 : GameOverWait);
        Rec_HoldKey(KeyEnter, false);
        EXPECT_EQ(GameState, c.NewGame ? StateChoice : StateGameOver);
    }
}

TEST_F(PlayAgain, ARunThatMakesTheTableIsKeptAtOnceUnderTheLastNameThenNamed)
{
    snprintf(Settings.Name, sizeof Settings.Name, "Ann");
    PlayAGameToItsEnd();
    // The first frame of the screen put the run in, as the recording keeps it.
    EXPECT_TRUE(RunFiled);
    EXPECT_EQ(Rec_Strings("KE_Recorded"), (Lines{"KE_Recorded(1)"}));
    ASSERT_EQ(RunRank(), 0);
    const TScoreRow& row = LevelRuns(3).Rows[0];
    EXPECT_STREQ(row.Name, "Ann");
    EXPECT_EQ(row.Points, Stats.RunScore);
    EXPECT_GE(row.Points, 5000);
    EXPECT_EQ(row.Level, Player.Level);
    EXPECT_EQ(row.Kills, Stats.ZombiesKilled);
    EXPECT_EQ(row.Accuracy, RunAccuracy());
    // The field has the keyboard, empty, the last name dimmed in it.
    ASSERT_TRUE(NamingRun);
    ASSERT_EQ(GUI_Mode, GUI_ModeEdit);
    ASSERT_NE(GUI_ActiveEdit, nullptr);
    EXPECT_STREQ(GUI_ActiveEdit->Text, "");
    Rec_Clear();
    GameDraw();
    const std::vector<TRecText> shown = Rec_GuiTexts();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().Text, "Ann");
    EXPECT_EQ(shown.back().Alpha, 100);
    EXPECT_EQ((int)shown.back().X, 301);

    // Letters typed in the screen's first second were meant for play (a
    // jump is W): they never reach the field.
    Rec_TypeText("w");
    Run(GameOverWait - 1);
    EXPECT_STREQ(GUI_ActiveEdit->Text, "");

    // Then typing starts a new name in its place.
    Run(1);
    Rec_TypeText(Cp("Зед"));
    Run(1);
    EXPECT_EQ(Utf8(GUI_ActiveEdit->Text), "Зед");
    EXPECT_EQ(Rec_GuiTexts().back().Alpha, 255);
    Rec_TypeText("1234567890123456789");
    Run(1);
    EXPECT_EQ(Utf8(GUI_ActiveEdit->Text), "Зед1234567890123") << "cut to the longest name";
    PressEnterAfterTheWait();
    EXPECT_FALSE(NamingRun);
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
    EXPECT_EQ(Utf8(LevelRuns(3).Rows[0].Name), "Зед1234567890123");
    EXPECT_EQ(Utf8(Settings.Name), "Зед1234567890123");

    // Then the table, the run marked, and Enter plays again.
    Rec_Clear();
    GameDraw();
    const Lines texts = Rec_GuiTextStrings();
    ASSERT_GE(texts.size(), 9u);
    EXPECT_EQ(texts[6], "Лучшие игры на сложности 3");
    EXPECT_EQ(texts[7], "    Имя                 Очки Ур. Убито Точн. Дата");
    EXPECT_EQ(texts[8].substr(0, 24), " 1. Зед1234567890123 ");
    EXPECT_EQ(Rec_Strings("Pr2D_Rect").size(), 1u) << "the mark";
    EXPECT_EQ(Rec_Named("Text_Draw").back().Text(3), "\"Enter — играть снова, Esc — выход\"");
    Rec_PressKey(KeyEnter);
    GameDraw();
    EXPECT_EQ(GameState, StateChoice);
}

// One key never throws a run away: Escape holds running play; on held play
// it quits, and a run that earned points (or one the game has just ended)
// is put among the best runs first, by the next frame.
TEST_F(PlayAgain, QuittingFilesARunWithPointsFirst)
{
    const struct {
        const char* Name;
        int32_t Points;
        bool EndsInTheTick;     // the run ends in the very tick of the key
        bool Filed;
    } cases[] = {
        {"held play, points", 1234, false, true},
        {"held play, no points", 0, false, false},
        {"the tick the game ends", 1234, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        StartGame(Halls);
        GameState = StateChoice;
        Choose(2);
        ASSERT_EQ(GameState, StatePlay);
        Stats.RunScore = c.Points;
        if (c.EndsInTheTick) {
            Player.Health = -1;
        } else {
            Rec_PressKey(KeyEscape);
            ProgramTick();
            ASSERT_TRUE(Paused) << "Escape holds play";
            EXPECT_FALSE(Rec_QuitCalled());
            GameDraw();
            EXPECT_FALSE(Rec_QuitCalled());
        }
        Rec_PressKey(KeyEscape);
        ProgramTick();
        EXPECT_EQ(Rec_QuitCalled(), !c.Filed) << "quits at once only with nothing to file";
        EXPECT_FALSE(RunFiled);
        GameDraw();
        EXPECT_TRUE(Rec_QuitCalled());
        EXPECT_EQ(RunFiled, c.Filed);
        EXPECT_EQ(LevelRuns(2).Count, c.Filed ? 1 : 0);
        if (c.Filed) {
            EXPECT_EQ(LevelRuns(2).Rows[0].Points, c.Points);
        }
    }
}

TEST_F(PlayAgain, NothingTypedOrOnlySpacesKeepsTheLastName)
{
    for (const char* typed : {"", "   ", "Bo"}) {
        SCOPED_TRACE(typed);
        StartGame(Halls);
        GameState = StateChoice;
        snprintf(Settings.Name, sizeof Settings.Name, "Ann");
        PlayAGameToItsEnd();
        Run(GameOverWait);
        Rec_TypeText(typed);
        Run(1);
        // A name typed and taken back again.
        if (typed[0] == 'B') {
            Rec_Backspace();
            Rec_Backspace();
            Run(1);
            EXPECT_STREQ(GUI_ActiveEdit->Text, "");
        }
        PressEnterAfterTheWait();
        EXPECT_STREQ(LevelRuns(3).Rows[0].Name, "Ann");
        EXPECT_STREQ(Settings.Name, "Ann");
    }
}

TEST_F(PlayAgain, ARunBelowTheTenBestAsksNoNameAndShowsTheTableUnmarked)
{
    for (int32_t i = 0; i < ScoreRows; i++) {
        TScoreRow best = {};
        snprintf(best.Name, sizeof best.Name, "Pro%d", (int)i);
        best.Points = 1000000 - i;
        snprintf(best.Date, sizeof best.Date, "2024-01-01");
        FileScore(Scores, ShippedLevel, 3, best);
    }
    PlayAGameToItsEnd();
    EXPECT_EQ(Rec_Strings("KE_Recorded"), (Lines{"KE_Recorded(0)"}));
    EXPECT_FALSE(NamingRun);
    EXPECT_EQ(RunRank(), -1);
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
    Rec_Clear();
    GameDraw();
    const Lines texts = Rec_GuiTextStrings();
    ASSERT_EQ(texts.size(), 6u + 2u + ScoreRows);
    EXPECT_EQ(texts.back().substr(0, 9), "10. Pro9 ");
    EXPECT_TRUE(Rec_Named("Pr2D_Rect").empty());
}

TEST_F(PlayAgain, TheChoiceShowsTheBestRunOfEachDifficultyBesideItsRow)
{
    TScoreRow best = {};
    snprintf(best.Name, sizeof best.Name, "%s", Cp("Иван").c_str());
    best.Points = 777;
    FileScore(Scores, ShippedLevel, 2, best);
    best.Points = 9;
    FileScore(Scores, ShippedLevel, 2, best);
    Rec_Clear();
    GameDraw();
    std::vector<std::string> beside;
    for (const TRecText& t : Rec_GuiTexts())
        if (t.X == 570)
            beside.push_back(t.Text + " @" + std::to_string((int)t.Y));
    EXPECT_EQ(beside, (std::vector<std::string>{"Рекорд: Иван @290", "очки: 777 @300"}));
}

TEST_F(PlayAgain, EveryPointCountsToTheRunAcrossLevelUps)
{
    Choose(1);
    AddScore(Levels[0].ScoreToNext + 1);
    ProgramTick();
    ASSERT_EQ(Player.Level, 1);
    EXPECT_EQ(Player.Score, 0);
    AddScore(30);
    EXPECT_EQ(Player.Score, 30);
    EXPECT_EQ(Stats.RunScore, Levels[0].ScoreToNext + 31);
}

}  // namespace
