// The options screen: O from the difficulty choice, the two volume sliders
// and the fullscreen button taking effect at once, Alt+Enter followed, Enter
// or "Назад" back, and the world left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls.h"
#include "keys.h"
#include "lang.h"
#include "options.h"
#include "game_start.h"
#include "play_fixture.h"
#include "profile.h"
#include "scene.h"
#include "settings.h"
#include "world_hash.h"

namespace {

// The buttons' middles: fullscreen, the language and the controls in a row,
// "back" under the language.
enum { FullscreenX = 216, LanguageX = 400, ControlsX = 584, ButtonsY = 338, BackY = 388 };

class Options : public PlayFixture {
protected:
    const int32_t LanguageWas = Language;
    void TearDown() override
    {
        Language = LanguageWas;
        PlayFixture::TearDown();
    }
    void SetUp() override
    {
        StartGame(WallMap(8, 6, 3, 3));
        GameState = StateChoice;
        Rec_PressKey(KeyO);
        GameDraw();
        ASSERT_EQ(GameState, StateOptions);
    }

};

TEST_F(Options, TheSlidersSetTheVolumesAtOnce)
{
    Rec_Clear();
    ClickAt(370 + 4 + 80, 236);     // 80 of the 200 pixels the thumb travels: 40 %
    EXPECT_EQ(Settings.MusicVolume, 40);
    EXPECT_EQ(Rec_Strings("Media_SetMasterVolume"), (Lines{"Media_SetMasterVolume(40)"}));
    ClickAt(370 + 4 + 200, 276);
    EXPECT_EQ(Settings.EffectsVolume, 100);
    EXPECT_TRUE(Rec_Named("Snd_SetMasterVolume").empty()) << "unchanged: already 100";
    // Taken on the track and dragged past its left end: the least.
    Rec_SetCursor(370 + 20, 276);
    ProgramTick();
    Rec_HoldButton(MouseLeft);
    GameDraw();
    Rec_SetCursor(300, 276);
    ProgramTick();
    GameDraw();
    Rec_HoldButton(MouseLeft, false);
    GameDraw();
    EXPECT_EQ(Settings.EffectsVolume, 0);
    EXPECT_EQ(Rec_Strings("Snd_SetMasterVolume"), (Lines{"Snd_SetMasterVolume(8)", "Snd_SetMasterVolume(0)"}));
    EXPECT_EQ(GUI_Mode, GUI_ModeNone) << "let go";
    EXPECT_EQ(GameState, StateOptions);
}

TEST_F(Options, TheButtonSwitchesFullscreenAndAltEnterIsFollowed)
{
    Rec_Clear();
    ClickAt(FullscreenX, ButtonsY);
    EXPECT_EQ(Rec_Strings("KE_SetFullscreen"), (Lines{"KE_SetFullscreen(1)"}));
    EXPECT_TRUE(Settings.Fullscreen);
    // Alt+Enter, which the engine handles, back to a window.
    Rec_SetFullscreen(false);
    GameDraw();
    EXPECT_FALSE(Settings.Fullscreen);
    // A replay shows the click and leaves the viewer's window alone.
    ProfileReadOnly = true;
    Rec_Clear();
    ClickAt(FullscreenX, ButtonsY);
    EXPECT_TRUE(Settings.Fullscreen);
    EXPECT_TRUE(Rec_Named("KE_SetFullscreen").empty());
}

TEST_F(Options, EnterOrTheBackButtonReturnsToTheChoiceWithTheWorldAsItWas)
{
    Rec_PressKey(KeyEnter);
    GameDraw();
    EXPECT_EQ(GameState, StateChoice);
    const uint64_t before = WorldHash();
    Rec_PressKey(KeyO);
    GameDraw();
    ASSERT_EQ(GameState, StateOptions);
    ClickAt(200, 500);
    EXPECT_EQ(GameState, StateOptions) << "a click off the buttons";
    ClickAt(370 + 4 + 80, 236);
    ClickAt(FullscreenX, ButtonsY);
    ClickAt(400, BackY);
    EXPECT_EQ(GameState, StateChoice);
    // Only the pointer moved (the tick follows it).
    Rec_SetCursor(0, 0);
    ProgramTick();
    EXPECT_EQ(WorldHash(), before);
}

TEST_F(Options, TheScreenShowsItsRowsAndThePointer)
{
    Rec_Clear();
    GameDraw();
    const Lines texts = Rec_GuiTextStrings();
    EXPECT_EQ(texts, (Lines{"Музыка", "100%", "Звуки", "100%", "Во весь экран: нет", "Язык: русский", "Управление",
                            "Назад"}));
    const std::vector<TRecCall> titles = Rec_Named("Text_Draw");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].Text(3), "\"Настройки\"");
    EXPECT_EQ(titles[1].Text(3), "\"Enter — назад, Esc — выход\"");
}

// The language button: the next language at once (the same frame's texts
// are drawn in it from the next), kept in the settings.
TEST_F(Options, TheLanguageButtonSwitchesEveryTextAtOnceAndIsKept)
{
    ASSERT_EQ(Language, LanguageRussian);
    ClickAt(LanguageX, ButtonsY);
    EXPECT_EQ(Language, LanguageEnglish);
    EXPECT_EQ(Settings.Language, LanguageEnglish);
    Rec_Clear();
    GameDraw();
    EXPECT_EQ(Rec_GuiTextStrings(), (Lines{"Music", "100%", "Sounds", "100%", "Fullscreen: no", "Language: English",
                                           "Controls", "Back"}));
    EXPECT_EQ(Rec_Named("Text_Draw")[0].Text(3), "\"Options\"");
    ClickAt(LanguageX, ButtonsY);
    EXPECT_EQ(Language, LanguageRussian);
    EXPECT_EQ(Settings.Language, LanguageRussian);
}

TEST_F(Options, TheControlsButtonOpensTheControlsPageOverTheOptions)
{
    ClickAt(ControlsX, ButtonsY);
    EXPECT_TRUE(ControlsPage.Open);
    EXPECT_EQ(GameState, StateOptions);
    Rec_PressKey(KeyEnter);
    GameDraw();
    EXPECT_FALSE(ControlsPage.Open);
    EXPECT_EQ(GameState, StateOptions) << "back where it was opened";
}

}  // namespace
