// The intro, the difficulty choice with its digit keys, and the game-over
// statistics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls.h"
#include "flow.h"
#include "keys.h"
#include "play_fixture.h"
#include "scene.h"

namespace {

class Screens : public PlayFixture {
protected:
    // Every screen test starts from an 8 by 6 map; each test then sets the state it checks.
    void SetUp() override { StartGame(WallMap(8, 6, 3, 3)); }
};

TEST_F(Screens, TheIntroIsTheLogoCentredOnTheScreenAndHowToGoOn)
{
    GameState = StateIntro;
    // Enter is both held and pressed, yet the draw alone must not leave the intro.
    Rec_HoldKey(KeyEnter);
    Rec_PressKey(KeyEnter);
    GameDraw();
    const Lines draws = DrawCalls();
    // The logo and the hint line only.
    ASSERT_EQ(draws.size(), 2u);
    // The 256 by 256 logo is centred: (800 - 256) / 2 = 272 and (600 - 256) / 2 = 172.
    EXPECT_EQ(draws[0], "SSprite_Draw(Data/Textures/logos.tga, 272, 172, 256, 256, 255, 0, 1)");
    const std::vector<TRecCall> hint = Rec_Named("Text_Draw");
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0].Text(3), "\"Enter, Пробел или щелчок — дальше, F1 — управление\"");
    EXPECT_EQ(hint[0].Num(2), 540);
    // The frame takes no press on the intro but the controls page's: only
    // the tick leaves it.
    EXPECT_EQ(GameState, StateIntro);
    EXPECT_EQ(Rec_Strings("Key_Press"), (Lines{"Key_Press(112)"}));
}

// Space, a click and a pad's A go on from the intro as Enter does; F1
// shows the controls over it, and the intro waits under them.
TEST_F(Screens, SpaceAClickOrAPadsAGoOnFromTheIntroAndF1ShowsTheControls)
{
    const struct {
        bool Button;
        int32_t Code;
    } ways[] = {{false, KeyEnter}, {false, KeySpace}, {true, MouseLeft}, {false, KeyPadA}, {false, KeyPadStart}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.Code);
        GameState = StateIntro;
        // IntroTicks is zeroed so the change to the choice comes from the input, not from the
        // intro running out.
        IntroTicks = 0;
        if (w.Button)
            Rec_HoldButton(w.Code);
        else
            Rec_HoldKey(w.Code);
        ProgramTick();
        EXPECT_EQ(GameState, StateChoice);
        // Each input is released so the next case starts with nothing held.
        if (w.Button)
            Rec_HoldButton(w.Code, false);
        else
            Rec_HoldKey(w.Code, false);
    }
    GameState = StateIntro;
    IntroTicks = 0;
    Rec_PressKey(KeyF1);
    GameDraw();
    ASSERT_TRUE(ControlsPage.Open);
    // The intro's time is up, yet ten ticks keep the intro while the page is open.
    IntroTicks = IntroLength;
    for (int32_t i = 0; i < 10; i++)
        ProgramTick();
    EXPECT_EQ(GameState, StateIntro) << "the intro waits under the page";
    Rec_PressKey(KeyEscape);
    ProgramTick();
    EXPECT_FALSE(Rec_QuitCalled()) << "Escape closes the page, and quits nothing";
    GameDraw();
    EXPECT_FALSE(ControlsPage.Open);
    // With the page closed, the first tick acts on the time that ran out.
    ProgramTick();
    EXPECT_EQ(GameState, StateChoice) << "its time ran out while the page was up";
}

TEST_F(Screens, TheChoiceShowsTheTitleAndFourRows)
{
    GameState = StateChoice;
    GameDraw();

    std::vector<TRecCall> texts = Rec_Named("Text_Draw");
    // The title, the options key, four rows and the controls key.
    ASSERT_EQ(texts.size(), 7u);
    // At the foot, small, the key of the controls page.
    EXPECT_EQ(texts[6].Text(3), "\"F1 — управление\"");
    EXPECT_EQ(texts[6].Num(2), 515);
    texts.pop_back();
    EXPECT_EQ(texts[0].Text(3), "\"Choose Your Destiny\"");
    // The title's 19 bytes at 10 px each and scale 0.8 make 152 px, so it starts at 400 - 76 =
    // 324.
    EXPECT_FLOAT_EQ(texts[0].Num(1), 400 - 19 * 10 * 0.8f / 2);  // the recorder's width: 10 px a byte at scale 1
    EXPECT_EQ(texts[0].Num(2), 150);
    EXPECT_EQ(texts[0].Num(7), 0xFFFFFF);
    // Under the title, small, the key of the options.
    EXPECT_EQ(texts[1].Text(3), "\"O — настройки\"");
    EXPECT_FLOAT_EQ(texts[1].Num(1), 400 - 13 * 10 * 0.5f / 2);
    EXPECT_EQ(texts[1].Num(2), 187);
    // Drops the options key so texts[1..4] line up with the four pictures.
    texts.erase(texts.begin() + 1);

    const std::vector<TRecCall> pictures = CallsOn("ASprite_Draw", "Data/Textures/imgdiff.tga");
    ASSERT_EQ(pictures.size(), 4u);
    for (int32_t i = 1; i <= 4; i++) {
        SCOPED_TRACE(i);
        // Row i's picture is frame i at y 150 + 70·i, from 220 to 430; its prompt starts 4 px
        // right of the 64 px picture, at 334, halfway down it.
        const float y = 150 + 70 * i;
        EXPECT_EQ(pictures[i - 1].Str(), "ASprite_Draw(Data/Textures/imgdiff.tga, 266, " + std::to_string((int)y) +
                                             ", 64, 64, " + std::to_string(i) + ", 255, 0, 1)");
        EXPECT_EQ(texts[i].Text(3), "\"Нажмите " + std::to_string(i) + "\"");
        EXPECT_EQ(texts[i].Num(1), 334);
        EXPECT_EQ(texts[i].Num(2), y + 32);
        EXPECT_EQ(texts[i].Num(7), 0x51F0FF);
    }

    std::vector<std::string> rows;
    for (const TRecText& t : Rec_GuiTexts())
        rows.push_back(t.Text + " @" + std::to_string((int)t.X) + "," + std::to_string((int)t.Y));
    // Description lines sit at y and y + 10 beside the pictures at 220, 290, 360 and 430.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Легко. Играть очень легко, @334,220",
                        "зомби охотно кушают свинец. @334,230",
                        "Средне. Желательно носить с @334,290",
                        "собой патроны. @334,300",
                        "Тяжело. Без гранат не обойтись. @334,360",
                        "Мне ни за что не пройти! @334,430",
                        "Я самоубийца. @334,440",
                    }));
    EXPECT_EQ(GameState, StateChoice);
    // Drawing the choice starts no sound.
    EXPECT_TRUE(Rec_Named("Snd_Play").empty());
}

TEST_F(Screens, ADigitKeyStartsPlayWithTheRainLoop)
{
    struct TCase {
        std::vector<int32_t> Held;
        int32_t State, Difficulty, RainLoops;
    };
    // Codes 49 to 52 pick difficulties 1 to 4 in these rows; with two held the higher is kept and
    // each one starts its own rain loop.
    const TCase cases[] = {
        {{49}, StatePlay, 1, 1},
        {{51}, StatePlay, 3, 1},
        {{50, 52}, StatePlay, 4, 2},        // the highest wins, a loop per key
        {{98, 13, 48, 53}, StateChoice, 0, 0},  // keypad 2, Enter, 0 and 5 choose nothing
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Difficulty);
        Rec_Clear();
        // All 256 codes are released first, so keys held in earlier cases do not count.
        for (int32_t k = 0; k < 256; k++)
            Rec_HoldKey(k, false);
        for (int32_t k : c.Held)
            Rec_HoldKey(k);
        GameState = StateChoice;
        Player.Difficulty = 0;
        // GameDraw itself takes the key here; no tick runs.
        GameDraw();
        EXPECT_EQ(GameState, c.State);
        EXPECT_EQ(Player.Difficulty, c.Difficulty);
        const Lines plays = Rec_Strings("Snd_Play");
        EXPECT_EQ(plays, Lines(c.RainLoops, "Snd_Play(Data/Sound/rain.wav, 0, -500, 0, 1)"));
        // The frame that takes the key still draws every row.
        EXPECT_EQ(CallsOn("ASprite_Draw", "Data/Textures/imgdiff.tga").size(), 4u);
    }
}

TEST_F(Screens, GameOverShowsTheStatisticsAndTheAccuracy)
{
    struct TCase {
        int32_t Hits, Shots;
        std::string Accuracy;
    };
    // Accuracy is 100·hits/shots rounded half to even: 3/8 gives 37.5, which rounds to 38, and 2/3
    // gives 66.7, which rounds to 67.
    const TCase cases[] = {
        {1, 8, "12"},   // 12.5 to the even neighbour
        {3, 8, "38"},
        {2, 3, "67"},
        {0, 0, "0"},    // no shot fired: 0, not a number from 0/0
        {9, 8, "112"},   // 112.5, not clamped to 100
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shots);
        Rec_Clear();
        GameState = StateGameOver;
        // A run filed that did not make the table: the table follows, empty.
        RunFiled = true;
        Player.Difficulty = 2;
        // Stats holds, in order, shots, grenades, kills, bosses, headshots, hits and a final 0.
        Stats = {c.Shots, 2, 7, 1, 3, c.Hits, 0};
        GameDraw();

        const std::vector<TRecCall> titles = Rec_Named("Text_Draw");
        ASSERT_EQ(titles.size(), 2u);
        EXPECT_EQ(titles[0].Text(3), "\"Вы были сьедены! GAME OVER\"");
        EXPECT_EQ(titles[0].Num(2), 150);
        EXPECT_EQ(titles[1].Text(3), "\"Enter — играть снова, Esc — выход\"");

        const std::vector<TRecText> lines = Rec_GuiTexts();
        // Six statistic lines plus two more from the empty table.
        ASSERT_EQ(lines.size(), 6u + 2u);
        const std::vector<std::string> expected = {
            "Патронов выстрелели: " + std::to_string(c.Shots),
            "Гранат кинуто: 2",
            "Зомби убито: 7",
            "В том числе боссов: 1",
            "Из них хэдшотом: 3",
            "Точность попаданий(%): " + c.Accuracy,
        };
        for (size_t i = 0; i < expected.size(); i++) {
            EXPECT_EQ(lines[i].Text, expected[i]);
            EXPECT_EQ(lines[i].X, 320);
            // The lines stack 10 px apart from y 200, all at x 320.
            EXPECT_EQ(lines[i].Y, 200 + 10 * (int32_t)i);
        }
    }
}

TEST_F(Screens, AStateOutsideTheFourDrawsNothing)
{
    // 7 matches none of the four states.
    GameState = 7;
    GameDraw();
    EXPECT_TRUE(DrawCalls().empty());
}

}  // namespace
