// Popup menus and the buttons beside the active text field, through the
// recording engine: choosing, the closing rule, drawing, the action menu's
// enabled entries and effects, and the keyboard layout switch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "assets.h"
#include "game_init.h"
#include "game_start.h"
#include "gui.h"
#include "recorder.h"

namespace {

// Chosen and ChosenCalls are shared by every test, so SetUp resets them. A count of zero then
// means the menu closed without calling Choose.
int32_t Chosen = -1;
int32_t ChosenCalls = 0;
// Choose is the callback given to GUI_PopupBuild. It keeps the index it receives and counts its
// calls, so one test can check both which entry was picked and that it was picked only once.
void Choose(int32_t Index)
{
    Chosen = Index;
    ChosenCalls++;
}

class Popup : public ::testing::Test {
protected:
    TMyEdit Field = {};
    TMyPopup Menu = {};

    // Rec_Clear comes last so that the calls recorded while resetting and loading the GUI do not
    // count in any test's expectations.
    void SetUp() override
    {
        Rec_Install();
        ResetGame();
        GUI_Init("Data/Gui");
        Chosen = -1;
        ChosenCalls = 0;
        Field.X = 200;
        Field.Y = 100;
        Field.Width = 140;  // right edge 340: buttons at 327 (language) and 309 (actions), y 90
        Rec_Clear();
    }
    // Reinstalling and resetting here keeps GUI_Mode, the active popup and the layout flag from
    // carrying over into the next test.
    void TearDown() override
    {
        Rec_Install();
        ResetGame();
    }

    // Setting the recorder's cursor is not enough on its own; the GUI sees the new position only
    // after GUI_UpdateCursor.
    static void MoveTo(int32_t X, int32_t Y)
    {
        Rec_SetCursor(X, Y);
        GUI_UpdateCursor();
    }
    // A whole press and release of button 1 at (X, Y), one frame each.
    static void ClickAt(int32_t X, int32_t Y)
    {
        MoveTo(X, Y);
        Rec_HoldButton(1);
        GUI_Update();
        GUI_Draw();
        Rec_HoldButton(1, false);
        GUI_Update();
        GUI_Draw();
    }
    // The text is copied before GUI_EditActivate, and tests set Sel1 and Sel2 only after
    // activation.
    void StartField(const char* Text)
    {
        strcpy(Field.Text, Text);
        GUI_EditActivate(Field);
    }
};

TEST_F(Popup, AnEnabledEntryIsChosenAndTheMenuCloses)
{
    GUI_PopupBuild(Menu, "One|Two|Three", Choose);
    GUI_PopupShow(50, 60, Menu);
    EXPECT_EQ(GUI_Mode, GUI_ModePopup);
    EXPECT_EQ(GUI_ActivePopup, &Menu);
    EXPECT_EQ(Menu.X, 50);
    EXPECT_EQ(Menu.Y, 60);
    Rec_Clear();
    // Rows are 16 high and start 2 below the menu's top. Entry 2 spans 60+2+32 = 94 to 110, so y
    // 101 falls inside it.
    ClickAt(52 + 10, 60 + 16 * 2 + 2 + 7);  // the row of entry 2
    EXPECT_EQ(Chosen, 2);
    EXPECT_EQ(ChosenCalls, 1);
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
    // Exactly one sound is played for the whole click.
    EXPECT_EQ(Rec_Named("Snd_Play").size(), 1u);
}

TEST_F(Popup, ADisabledEntryOrAClickElsewhereOnlyCloses)
{
    // Entry 1 spans 78 to 94, so y 81 lands on the disabled row. y 300 is below all three rows.
    for (int32_t y : {60 + 16 + 2 + 3, 300}) {  // the disabled entry 1, then far below
        // Menu is cleared each round so the build and the disabling start from empty.
        Menu = {};
        GUI_PopupBuild(Menu, "One|Two|Three", Choose);
        Menu.Actions[1].Enabled = false;
        GUI_PopupShow(50, 60, Menu);
        Rec_Clear();
        ClickAt(60, y);
        EXPECT_EQ(ChosenCalls, 0) << y;
        EXPECT_EQ(GUI_Mode, GUI_ModeNone) << y;
        EXPECT_EQ(Rec_Named("Snd_Play").size(), 1u) << y;
    }
}

TEST_F(Popup, DrawingHoverAndFaintDisabledEntries)
{
    GUI_PopupBuild(Menu, "Alpha|Beta|Gamma", Choose);
    Menu.Actions[2].Enabled = false;
    GUI_PopupShow(10, 20, Menu);
    MoveTo(30, 20 + 2 + 5);  // over entry 0
    Rec_Clear();
    GUI_Draw();
    const auto sprites = Rec_Named("CSprite_Draw");
    ASSERT_EQ(sprites.size(), 9u + 3u);  // the panel, then one hover bar
    // Width 5: inner size 21 by 20, rows 49 wide.
    EXPECT_EQ(sprites[8].Str(), "CSprite_Draw(Data/Gui/Gui.tga, 26, 36, 21, 20, 128, 16, 1, 1, 255, 0, 1)");
    EXPECT_EQ(sprites[9].Str(), "CSprite_Draw(Data/Gui/Gui.tga, 12, 22, 16, 16, 112, 32, 16, 16, 255, 0, 1)");
    // The hover bar's third piece starts 16 before the row's right edge: 12 + 49 - 16 = 45.
    EXPECT_EQ(sprites[10].Num(1), 12 + 49 - 16);
    const auto texts = Rec_GuiTexts();
    ASSERT_EQ(texts.size(), 3u);
    // The disabled entry 2 is drawn faint, at alpha 96. The enabled entries are opaque.
    const int32_t alphas[] = {255, 255, 96};
    for (int32_t i = 0; i < 3; i++) {
        EXPECT_EQ(texts[i].X, 14);
        EXPECT_EQ(texts[i].Y, 22 + 16 * i);
        EXPECT_EQ(texts[i].Alpha, alphas[i]);
    }

    // A disabled entry under the cursor gets no bar.
    MoveTo(30, 20 + 32 + 2 + 5);
    Rec_Clear();
    GUI_Draw();
    // Only the nine panel sprites are drawn: no hover pieces.
    EXPECT_EQ(Rec_Named("CSprite_Draw").size(), 9u);
}

TEST_F(Popup, TheEditMenuMeasuresNinetyFiveByEightyFour)
{
    GUI_PopupShow(0, 0, GUI_EditPopup);
    GUI_Update();
    const auto sprites = Rec_Named("CSprite_Draw");
    ASSERT_EQ(sprites.size(), 9u);
    // The corner piece is 16 wide and high, so its position plus 16 gives the menu's outer size.
    EXPECT_EQ(sprites[2].Num(1) + 16, 95);  // the bottom-right corner's far edge
    EXPECT_EQ(sprites[2].Num(2) + 16, 84);
}

// ---------------------------------------------------------------- the buttons beside the field

TEST_F(Popup, TheActionMenuEnablesWhatTheFieldAllows)
{
    // Enabled lists cut, copy, paste, delete and delete all, in that order. Paste is on even with
    // no text. Any text enables delete all. Sel1 2 with Sel2 0 counts as a selection, so a
    // reversed range enables everything.
    struct {
        const char* Text;
        int32_t Sel1, Sel2;
        bool Enabled[5];
    } cases[] = {
        {"", 0, 0, {false, false, true, false, false}},
        {"abc", 0, 0, {false, false, true, false, true}},
        {"abc", 2, 0, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        StartField(c.Text);
        Field.Sel1 = c.Sel1;
        Field.Sel2 = c.Sel2;
        Rec_Clear();
        // (317, 95) is inside the 16 by 10 action button drawn at (309, 90).
        ClickAt(309 + 8, 90 + 5);
        ASSERT_EQ(GUI_Mode, GUI_ModePopup) << c.Text;
        EXPECT_EQ(GUI_ActivePopup, &GUI_EditPopup);
        EXPECT_EQ(GUI_EditPopup.X, 309);
        EXPECT_EQ(GUI_EditPopup.Y, 90);
        // Opened again and again, it holds its five actions, no more.
        EXPECT_EQ(GUI_EditPopup.ActionCount, 5) << c.Text;
        for (int32_t i = 0; i < 5; i++)
            EXPECT_EQ(GUI_EditPopup.Actions[i].Enabled, c.Enabled[i]) << c.Text << " entry " << i;
        EXPECT_EQ(Rec_Named("Snd_Play").size(), 1u);
        // The mode is set back by hand so the next case opens the menu from a field, not from an
        // open popup.
        GUI_Mode = GUI_ModeNone;
    }
}

TEST_F(Popup, ChoosingAnActionEditsTheFieldAndReturnsToIt)
{
    struct {
        int32_t Entry;
        std::string Text, Clipboard;
    } cases[] = {
        {0, "ad", "bc"},    // cut
        {1, "abcd", "bc"},  // copy
        {2, "aQd", "Q"},    // paste over the selection
        {3, "ad", "Q"},     // delete
        {4, "", "Q"},       // delete all
    };
    for (const auto& c : cases) {
        // Each case starts with "Q" on the clipboard. Cut and copy replace it with the selection
        // "bc" (Sel1 1 to Sel2 3 of "abcd").
        Rec_SetClipboard("Q");
        StartField("abcd");
        Field.Sel1 = 1;
        Field.Sel2 = 3;
        ClickAt(309 + 8, 90 + 5);
        ASSERT_EQ(GUI_Mode, GUI_ModePopup);
        ClickAt(309 + 10, 90 + 16 * c.Entry + 2 + 7);
        // An enabled action hands control back to the same field, in edit mode.
        EXPECT_EQ(GUI_Mode, GUI_ModeEdit) << c.Entry;
        EXPECT_EQ(GUI_ActiveEdit, &Field);
        EXPECT_EQ(std::string(Field.Text), c.Text) << c.Entry;
        EXPECT_EQ(Rec_ClipboardText(), c.Clipboard) << c.Entry;
    }
}

TEST_F(Popup, AClickOnADisabledActionLeavesTheField)
{
    StartField("");
    ClickAt(309 + 8, 90 + 5);
    ASSERT_EQ(GUI_Mode, GUI_ModePopup);
    // Row 0 spans 92 to 108. With an empty field, cut is disabled there, so the click closes the
    // menu without going back to edit.
    ClickAt(309 + 10, 90 + 2 + 7);  // "cut", disabled
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
}

TEST_F(Popup, TheLanguageButtonSwitchesLayoutsBothWays)
{
    StartField("abc");
    MoveTo(327 + 8, 90 + 5);
    Rec_Clear();
    GUI_Draw();
    // Russian first; with the cursor on it, the caption and the hover overlay.
    EXPECT_EQ(Rec_Strings("CSprite_Draw")[0], "CSprite_Draw(Data/Gui/Gui.tga, 327, 90, 16, 10, 24, 72, 16, 10, 255, 0, 1)");
    EXPECT_EQ(Rec_Strings("CSprite_Draw")[1], "CSprite_Draw(Data/Gui/Gui.tga, 327, 90, 16, 10, 56, 72, 16, 10, 255, 0, 1)");
    ASSERT_EQ(Rec_GuiTexts().size(), 1u);
    EXPECT_EQ(Rec_GuiTexts()[0].Text, "Язык");
    // The caption appears only while the cursor is over the button.
    EXPECT_EQ(Rec_GuiTexts()[0].X, 345);
    EXPECT_EQ(Rec_GuiTexts()[0].Y, 100);

    Rec_Clear();
    ClickAt(327 + 8, 90 + 5);
    EXPECT_FALSE(GUI_RussianLayout);
    EXPECT_EQ(GUI_Mode, GUI_ModeEdit);
    ClickAt(327 + 8, 90 + 5);
    EXPECT_TRUE(GUI_RussianLayout);
    // Each click flips GUI_RussianLayout and loads one layout, in the order of the clicks.
    EXPECT_EQ(Rec_Strings("Key_LoadLayout"), (Lines{"Key_LoadLayout(\"00000409\")", "Key_LoadLayout(\"00000419\")"}));
    EXPECT_EQ(Rec_Named("Snd_Play").size(), 2u);

    // Setting the flag directly loads no layout. Moving the cursor to (0, 0) removes the hover
    // overlay and the caption.
    GUI_RussianLayout = false;
    MoveTo(0, 0);
    Rec_Clear();
    GUI_Draw();
    EXPECT_EQ(Rec_Strings("CSprite_Draw")[0], "CSprite_Draw(Data/Gui/Gui.tga, 327, 90, 16, 10, 8, 72, 16, 10, 255, 0, 1)");
    // Without hover, the second sprite is the action button at 309, not an overlay.
    EXPECT_EQ(Rec_Strings("CSprite_Draw")[1], "CSprite_Draw(Data/Gui/Gui.tga, 309, 90, 16, 10, 40, 72, 16, 10, 255, 0, 1)");
    EXPECT_TRUE(Rec_GuiTexts().empty());
}

TEST_F(Popup, DismissingTheEditMenuLeavesNoControl)
{
    StartField("abc");
    ClickAt(309 + 8, 90 + 5);
    // A click far outside the menu closes it and leaves no field active. Choosing an enabled
    // action would have returned to edit mode instead.
    ClickAt(700, 500);
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
    EXPECT_EQ(std::string(Field.Text), "abc");
}

}  // namespace
