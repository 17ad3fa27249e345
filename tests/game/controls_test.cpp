// Keys the player chooses: the rules of binding anew (a swap, never a key
// twice; the keys that do their own work refused; defaults), the bindings as
// the settings keep them and read back, the controls page that shows and
// changes them in either language, keys named by the keyboard's layout, and
// the first game's reminder of the main keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions.h"
#include "controls.h"
#include "files.h"
#include "flow.h"
#include "game_start.h"
#include "in_english.h"
#include "keys.h"
#include "lang.h"
#include "play_fixture.h"
#include "profile.h"
#include "scene.h"
#include "settings.h"

namespace {

constexpr TBinding Key(int32_t Code)
{
    return {BindKey, (int16_t)Code};
}

// An action's bindings in a place as the page names them, in English.
std::string Named(int32_t Action, int32_t Place)
{
    const TInEnglish english;
    char names[128];
    PlaceBindingNames(Action, Place, names, sizeof names);
    return names;
}

bool SameTables(const TBindings& A, const TBindings& B)
{
    for (int32_t a = 0; a < ActionCount; a++)
        if (!SameBindingRow(A.Of[a], B.Of[a]))
            return false;
    return true;
}

class Rebinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rec_Install();
        ResetInput();
    }
    void TearDown() override { ResetInput(); }
};

// Each step binds one action anew from where the last left the table, and
// names what the actions it touches are bound to afterwards.
TEST_F(Rebinding, ANewKeyTakesThePlaceOfTheOldOnesAndASecondUserSwaps)
{
    const struct {
        const char* What;
        int32_t Action;
        TBinding New;
        bool Taken;
        std::vector<std::pair<int32_t, std::string>> Keyboard, Pad;
    } steps[] = {
        {"a free key", ActionJump, Key(KeySpace), true, {{ActionJump, "Space"}}, {{ActionJump, "pad A, LT"}}},
        {"a key of walking right: swapped", ActionJump, Key(KeyD), true,
         {{ActionJump, "D"}, {ActionWalkRight, "Space"}}, {}},
        {"both keys of pausing go for one", ActionPause, Key('K'), true, {{ActionPause, "K"}},
         {{ActionPause, "pad Start"}}},
        {"a mouse button of the lift's call: swapped", ActionFire, {BindButton, MouseRight}, true,
         {{ActionFire, "RMB"}, {ActionCallLift, "LMB"}}, {}},
        {"the wheel", ActionWalkLeft, {BindWheel, +1}, true, {{ActionWalkLeft, "wheel up"}, {ActionNextWeapon, "A"}},
         {{ActionWalkLeft, "left stick left, D-pad left"}}},
        {"a pad's button of jumping: swapped on the pad alone", ActionNextWeapon, Key(KeyPadA), true,
         {{ActionNextWeapon, "A"}}, {{ActionNextWeapon, "pad A"}, {ActionJump, "RB, LT"}}},
        {"Escape", ActionReload, Key(KeyEscape), false, {{ActionReload, "R"}}, {}},
        {"F1", ActionReload, Key(KeyF1), false, {{ActionReload, "R"}}, {}},
        {"F3", ActionReload, Key(KeyF3), false, {{ActionReload, "R"}}, {}},
        {"a pad's Back", ActionReload, Key(KeyPadBack), false, {}, {{ActionReload, "pad X"}}},
        {"a screen's own key", ActionDifficulty1, Key('K'), false, {{ActionDifficulty1, "1"}, {ActionPause, "K"}}, {}},
        {"a mouse button there is none of", ActionReload, {BindButton, 7}, false, {{ActionReload, "R"}}, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.What);
        const TBindings before = Bindings;
        EXPECT_EQ(BindAction(Bindings, s.Action, s.New), s.Taken);
        if (!s.Taken) {
            EXPECT_TRUE(SameTables(before, Bindings)) << "nothing changes";
        }
        for (const auto& k : s.Keyboard)
            EXPECT_EQ(Named(k.first, PlaceKeyboard), k.second) << ActionName(k.first);
        for (const auto& p : s.Pad)
            EXPECT_EQ(Named(p.first, PlacePad), p.second) << ActionName(p.first);
        // Never one key for two actions of play.
        for (int32_t a = 0; a < ActionCount; a++)
            for (int32_t b = a + 1; b < ActionCount; b++)
                for (const TBinding& x : Bindings.Of[a])
                    for (const TBinding& y : Bindings.Of[b])
                        if (BindableAction(a) && BindableAction(b) && x.Kind != BindNone) {
                            EXPECT_FALSE(SameBinding(x, y)) << ActionName(a) << " and " << ActionName(b);
                        }
    }
    ResetBindings(Bindings);
    EXPECT_TRUE(SameTables(Bindings, DefaultBindings));
}

// The settings' words for bindings: written as read, and what this game
// never writes refused whole.
TEST_F(Rebinding, BindingsAsTheSettingsWriteThemReadBackAndNothingElseDoes)
{
    for (int32_t a = 0; a < ActionCount; a++) {
        SCOPED_TRACE(ActionName(a));
        char text[128];
        FormatBindings(DefaultBindings.Of[a], text, sizeof text);
        TBinding row[BindingsPerAction];
        ASSERT_TRUE(ParseBindings(text, row)) << text;
        EXPECT_TRUE(SameBindingRow(row, DefaultBindings.Of[a])) << text;
    }
    char text[128];
    FormatBindings(DefaultBindings.Of[ActionJump], text, sizeof text);
    EXPECT_STREQ(text, "key:26 pad:a pad:lt") << "keys by their place: W is the USB tables' 26";
    FormatBindings(DefaultBindings.Of[ActionQuit], text, sizeof text);
    EXPECT_STREQ(text, "key:41 hold:pad:back");

    const struct {
        const char* Text;
        bool Read;
    } cases[] = {
        {"", true},
        {"  mouse:middle   wheel:down ", true},
        {"tap:pad:back", true},
        {"key:999", false},
        {"key:", false},
        {"key:2a", false},
        {"key:-4", false},
        {"pad:zz", false},
        {"mouse:left mouse:left", false},
        {"key:4 key:7 key:26 key:21 key:40", false},
        {"hold:key:26", false},
        {"hold:mouse:left", false},
        {"wheel:sideways", false},
        {"Key:26", false},
        {"key:26,pad:a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TBinding row[BindingsPerAction] = {Key('Q')};
        EXPECT_EQ(ParseBindings(c.Text, row), c.Read);
        if (!c.Read) {
            EXPECT_TRUE(SameBinding(row[0], Key('Q'))) << "the row untouched";
        }
    }
}

// Keys are named as the player's keyboard layout writes them: a French
// player's A is the key a US keyboard calls Q; letters in upper case, in the
// code page the game draws; a character it cannot draw keeps the key's own name.
TEST_F(Rebinding, KeysAreNamedByTheKeyboardsLayout)
{
    EXPECT_EQ(std::string(KeyName('A')), "A") << "no window yet: the key's own name";
    EXPECT_EQ(std::string(KeyName(186)), ";");
    Rec_SetKeyName('Q', "a");
    Rec_SetKeyName('W', "z");
    Rec_SetKeyName('E', "ц");
    Rec_SetKeyName('2', "é");
    Rec_SetKeyName(186, "m");
    EXPECT_EQ(std::string(KeyName('Q')), "A");
    EXPECT_EQ(std::string(KeyName('W')), "Z");
    EXPECT_EQ(Utf8(KeyName('E')), "Ц");
    EXPECT_EQ(std::string(KeyName('2')), "2");
    EXPECT_EQ(std::string(KeyName(186)), "M");
    // Keys with a word for a name keep it.
    Rec_SetKeyName(KeySpace, " ");
    EXPECT_EQ(Utf8(KeyName(KeySpace)), "Пробел");
    // The prompts name the key as the layout does.
    Bindings.Of[ActionJump][0] = Key('W');
    EXPECT_EQ(std::string(ActionKeyName(ActionJump)), "Z");
}

class ControlsPageTest : public PlayFixture {
protected:
    TSavedVariable Config{"XDG_CONFIG_HOME"};
    TTempFolder Folder;
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (Folder.Path / "config").c_str(), 1);
        StartGame(WallMap(12, 6, 3, 3));
        ResetProfile();
        LoadSettings();
        Settings.ControlsShown = true;
        GameState = StateChoice;
    }
    void TearDown() override
    {
        PlayFixture::TearDown();
        ResetProfile();
    }


    // The page's texts in the toolkit's writer, drawn once more.
    static Lines PageTexts()
    {
        Rec_Clear();
        GameDraw();
        return Rec_GuiTextStrings();
    }

    static bool Shows(const Lines& Texts, const std::string& Text)
    {
        for (const std::string& t : Texts)
            if (t == Text)
                return true;
        return false;
    }
};

// The page's rows are the binding table as it is, in the language in use:
// each action of play with its keyboard's keys and its pad's.
TEST_F(ControlsPageTest, ShowsEveryActionOfPlayWithItsBindingsInEitherLanguage)
{
    Rec_PressKey(KeyF1);
    GameDraw();
    ASSERT_TRUE(ControlsPage.Open);
    for (int32_t language : {LanguageRussian, LanguageEnglish}) {
        SCOPED_TRACE(LanguageCode(language));
        Language = language;
        const Lines texts = PageTexts();
        for (int32_t a = 0; a < ActionCount; a++) {
            if (!BindableAction(a))
                continue;
            SCOPED_TRACE(ActionName(a));
            EXPECT_TRUE(Shows(texts, Utf8(Tr(ActionTitle(a)))));
            for (int32_t place : {PlaceKeyboard, PlacePad}) {
                char names[128];
                PlaceBindingNames(a, place, names, sizeof names);
                EXPECT_TRUE(Shows(texts, Utf8(names))) << Utf8(names);
            }
        }
    }
    Language = LanguageRussian;
    EXPECT_TRUE(Shows(PageTexts(), "Прыжок"));
    EXPECT_TRUE(Shows(PageTexts(), "Esc — выход или назад"));
}

enum { FirstRowY = 118, RowHeight = 22, KeyCellX = 300, PadCellX = 520 };

int32_t RowY(int32_t Action)
{
    return FirstRowY + RowHeight * Action + 8;
}

// A cell clicked waits for a key; the key pressed is the action's at once,
// on the page, in the prompts and in the settings; Escape keeps the old
// one; a key that does its own work is refused and the page waits on.
TEST_F(ControlsPageTest, ACellClickedAndAKeyPressedBindsItAtOnceAndKeepsIt)
{
    Rec_PressKey(KeyF1);
    GameDraw();
    ClickAt(KeyCellX, RowY(ActionJump));
    ASSERT_EQ(ControlsPage.Choosing, ActionJump);
    EXPECT_TRUE(Shows(PageTexts(), "нажмите клавишу..."));
    Rec_PressKey(KeyF1);
    GameDraw();
    EXPECT_TRUE(ControlsPage.Refused) << "F1 opens this page";
    EXPECT_EQ(ControlsPage.Choosing, ActionJump);
    Rec_PressKey(KeySpace);
    GameDraw();
    EXPECT_EQ(ControlsPage.Choosing, -1);
    EXPECT_EQ(Named(ActionJump, PlaceKeyboard), "Space");
    EXPECT_TRUE(Shows(PageTexts(), "Пробел"));
    ASSERT_EQ(Settings.BindingCount, 1);
    EXPECT_STREQ(Settings.Bindings[0].Action, "jump");
    EXPECT_STREQ(Settings.Bindings[0].Value, "key:44 pad:a pad:lt");
    // The settings file has it, read back as the next start reads it.
    const TSettings kept = Settings;
    LoadSettings();
    EXPECT_EQ(Settings.BindingCount, 1);
    EXPECT_EQ(Settings.Language, kept.Language);
    EXPECT_EQ(Settings.ControlsShown, kept.ControlsShown);
    TakeSettingsBindings();
    EXPECT_TRUE(SameSettings(kept, Settings));
    EXPECT_EQ(Named(ActionJump, PlaceKeyboard), "Space");

    // Escape while choosing keeps the old binding and the page.
    ClickAt(PadCellX, RowY(ActionReload));
    ASSERT_EQ(ControlsPage.Choosing, ActionReload);
    Rec_PressKey(KeyEscape);
    ProgramTick();
    GameDraw();
    EXPECT_EQ(ControlsPage.Choosing, -1);
    EXPECT_TRUE(ControlsPage.Open);
    EXPECT_FALSE(Rec_QuitCalled());
    EXPECT_EQ(Named(ActionReload, PlacePad), "pad X");

    // A pad's button on the pad's column.
    ClickAt(PadCellX, RowY(ActionReload));
    Rec_PressKey(KeyPadY);
    GameDraw();
    EXPECT_EQ(Named(ActionReload, PlacePad), "pad Y");
    EXPECT_EQ(Named(ActionCallLift, PlacePad), "pad X, D-pad up") << "swapped";

    // A mouse button.
    ClickAt(KeyCellX, RowY(ActionMedkit));
    ASSERT_EQ(ControlsPage.Choosing, ActionMedkit);
    Rec_HoldButton(MouseMiddle);
    GameDraw();
    Rec_HoldButton(MouseMiddle, false);
    GameDraw();
    EXPECT_EQ(Named(ActionMedkit, PlaceKeyboard), "MMB");
    // The click that binds the left button chooses no cell as it is let go
    // over one.
    ClickAt(KeyCellX, RowY(ActionCallLift));
    ASSERT_EQ(ControlsPage.Choosing, ActionCallLift);
    ClickAt(KeyCellX, RowY(ActionReload));
    EXPECT_EQ(ControlsPage.Choosing, -1);
    EXPECT_EQ(Named(ActionCallLift, PlaceKeyboard), "LMB");
    EXPECT_EQ(Named(ActionFire, PlaceKeyboard), "RMB") << "swapped";

    // "Defaults": every binding the game's own, and the settings keep none.
    ClickAt(222 + 86, 470 + 18);
    EXPECT_TRUE(SameTables(Bindings, DefaultBindings));
    EXPECT_EQ(Settings.BindingCount, 0);
    // "Back" to the choice, where the page was opened.
    ClickAt(406 + 86, 470 + 18);
    EXPECT_FALSE(ControlsPage.Open);
    EXPECT_EQ(GameState, StateChoice);
}

// The settings' bindings as a start reads them: each action's line on its
// own; a line this game cannot read costs only its action, which keeps the
// game's own, and is said.
TEST_F(ControlsPageTest, BindingLinesReadOneByOneADamagedOneGivesItsActionsOwn)
{
    WriteFile((Folder.Path / "config/nightshaft/settings.ini").string(),
              "nightshaft-settings 2\nmusic_volume = 80\neffects_volume = 100\nfullscreen = 0\nname = A\n"
              "bind.jump = key:44 pad:b\nbind.fire = mouse:middle\nbind.reload = rubbish\n"
              "bind.walk_left = key:41\nbind.difficulty_1 = key:4\nbind.nonsense = key:4\n");
    LoadSettings();
    ASSERT_EQ(Settings.BindingCount, 6);
    testing::internal::CaptureStderr();
    TakeSettingsBindings();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Named(ActionJump, PlaceKeyboard), "Space");
    EXPECT_EQ(Named(ActionJump, PlacePad), "pad B");
    EXPECT_EQ(Named(ActionFire, PlaceKeyboard), "MMB");
    EXPECT_EQ(Named(ActionReload, PlaceKeyboard), "R");
    EXPECT_EQ(Named(ActionWalkLeft, PlaceKeyboard), "A") << "Escape does its own work";
    EXPECT_EQ(Named(ActionDifficulty1, PlaceKeyboard), "1") << "a screen's own key";
    for (const char* named : {"reload", "walk_left", "difficulty_1", "nonsense"})
        EXPECT_NE(said.find(named), std::string::npos) << named << " in: " << said;
    EXPECT_EQ(said.find("jump"), std::string::npos);
    // Kept again, the damaged lines are gone and the good ones stay.
    KeepBindings();
    ASSERT_EQ(Settings.BindingCount, 2);
    EXPECT_STREQ(Settings.Bindings[0].Action, "jump");
    EXPECT_STREQ(Settings.Bindings[1].Action, "fire");
}

// F1 in play holds it and shows the page; Escape there closes the page and
// quits nothing; play stays held until the player goes on.
TEST_F(ControlsPageTest, F1InPlayHoldsItAndEscapeOnlyClosesThePage)
{
    StartPlay(1);
    ProgramTick();
    ASSERT_FALSE(Paused);
    Rec_PressKey(KeyF1);
    GameDraw();
    EXPECT_TRUE(ControlsPage.Open);
    EXPECT_TRUE(Paused);
    Rec_PressKey(KeyEscape);
    ProgramTick();
    GameDraw();
    EXPECT_FALSE(ControlsPage.Open);
    EXPECT_FALSE(Rec_QuitCalled());
    EXPECT_TRUE(Paused);
    Rec_PressKey(KeyP);
    ProgramTick();
    EXPECT_FALSE(Paused);
}

// The main keys show over the first seconds of a player's first game, once;
// a replay shows nothing of the viewer's settings.
TEST_F(ControlsPageTest, TheFirstGameShowsTheMainKeysOnce)
{
    auto reminder = [] {
        Rec_Clear();
        GameDraw();
        for (const std::string& t : Rec_GuiTextStrings())
            if (t.find("прыжок") != std::string::npos)
                return t;
        return std::string();
    };
    ProfileReadOnly = true;
    Settings.ControlsShown = false;
    StartPlay(1);
    EXPECT_EQ(reminder(), "") << "a replay";
    ProfileReadOnly = false;
    EXPECT_EQ(reminder(), "A, D — идти   W — прыжок   ЛКМ — огонь   R — перезарядка   колесо вверх — оружие");
    EXPECT_TRUE(Settings.ControlsShown);
    int32_t frames = 1;
    while (!reminder().empty() && frames < 10000)
        frames++;
    EXPECT_GT(frames, 300) << "several seconds";
    EXPECT_LT(frames, 10000);
    EXPECT_EQ(reminder(), "");
}

}  // namespace
