// Text fields through the recording engine: the editing step (typing, numeric
// filtering, caret keys, Delete, the Ctrl shortcuts, drag scrolling), the
// clipboard through the platform layer, and the field under the mouse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "assets.h"
#include "game_init.h"
#include "game_start.h"
#include "gui.h"
#include "keys.h"
#include "platform.h"
#include "recorder.h"

namespace {


class Edit : public ::testing::Test {
protected:
    TMyEdit Field = {};
    int32_t Number = -1;

    void SetUp() override
    {
        Rec_Install();
        ResetGame();
        GUI_Init("Data/Gui");
        Field.X = 100;
        Field.Y = 50;
        Field.Width = 70;  // ten characters
        Rec_Clear();
    }
    void TearDown() override
    {
        Rec_Install();
        ResetGame();
    }

    // The field active with Text, the caret after Caret characters.
    void Start(const std::string& Utf8Text, int32_t Caret = -1)
    {
        strcpy(Field.Text, Cp(Utf8Text).c_str());
        GUI_EditActivate(Field);
        const int32_t n = (int32_t)strlen(Field.Text);
        for (int32_t i = Caret < 0 ? n : Caret; i < n; i++) {
            Rec_PressKey(KeyLeft);
            GUI_Input();
        }
        Rec_Clear();
    }
    void Tick() { GUI_Input(); }
    void Press(int32_t Key)
    {
        Rec_PressKey(Key);
        Tick();
    }
    void Ctrl(int32_t Key)
    {
        Rec_HoldKey(KeyCtrl);
        Press(Key);
        Rec_HoldKey(KeyCtrl, false);
    }
    std::string Text() const { return Utf8(Field.Text); }
    std::string Before() const { return Utf8(Field.Before); }
    Lines Restarts() const { return Rec_Strings("Key_BeginReadText"); }
};

// ---------------------------------------------------------------- typing and numbers

TEST_F(Edit, TypedTextLandsLeftOfTheCaret)
{
    Start("ab", 1);
    Rec_TypeText(Cp("жx"));
    Tick();
    EXPECT_EQ(Text(), "aжxb");
    EXPECT_EQ(Before(), "aжx");
    EXPECT_EQ(Utf8(Field.After), "b");
    Rec_Backspace();
    Tick();
    EXPECT_EQ(Text(), "aжb");
}

TEST_F(Edit, NumericFieldsKeepDigitsAndStoreTheNumber)
{
    struct {
        std::vector<std::string> Typed;   // one entry per tick; "\b" is a backspace
        std::string Text;
        int32_t Value;
    } cases[] = {
        {{"a", "1", "b", "2"}, "12", 12},
        {{"1", "2", "\b", "\b"}, "0", 0},
        {{"0", "0", "7"}, "007", 7},
        {{"x"}, "0", 0},
        {{"-", "5"}, "5", 5},
    };
    for (const auto& c : cases) {
        Field = {};
        Field.Width = 70;
        Field.Numeric = true;
        Field.Value = &Number;
        Start("");
        for (const std::string& typed : c.Typed) {
            if (typed == "\b")
                Rec_Backspace();
            else
                Rec_TypeText(typed);
            Tick();
        }
        EXPECT_EQ(Text(), c.Text) << c.Text;
        EXPECT_EQ(Number, c.Value) << c.Text;
    }
}

// A letter typed into a numeric field used to stay left of the caret, unseen:
// the caret and the selection then counted characters the field did not show,
// and select-all then Delete left a digit behind.
TEST_F(Edit, ANumericFieldHoldsNoHiddenLetters)
{
    Field.Numeric = true;
    Field.Value = &Number;
    Start("");
    for (const char* typed : {"1", "a", "2"}) {
        Rec_TypeText(typed);
        Tick();
    }
    EXPECT_EQ(Before(), "12");
    Ctrl(KeyA);
    Press(KeyDelete);
    Tick();
    EXPECT_EQ(Text(), "0");
    EXPECT_EQ(Before(), "");
    EXPECT_EQ(Number, 0);
}

TEST_F(Edit, AFullFieldTakesNoMore)
{
    Start(std::string(GUI_EditCapacity - 3, 'a'), 0);
    Rec_TypeText("xyz");
    Tick();
    EXPECT_EQ(strlen(Field.Text), (size_t)GUI_EditCapacity - 1);
    EXPECT_EQ(Before(), "xy");
    EXPECT_EQ(Restarts(), (Lines{"Key_BeginReadText(\"xy\")"}));
}

// Typing moves the characters after the caret; a selection kept over them
// would mark, and Delete would remove, characters the user never chose.
TEST_F(Edit, TypingDropsTheSelection)
{
    Start("abcd", 0);
    Field.Sel1 = 0;
    Field.Sel2 = 2;
    Rec_TypeText("x");
    Tick();
    EXPECT_FALSE(GUI_EditHasSelection(Field));
    Press(KeyDelete);
    Tick();
    EXPECT_EQ(Text(), "xbcd");
}

// ---------------------------------------------------------------- caret keys and Delete

TEST_F(Edit, KeysPressedBeforeActivationAreNotEdits)
{
    Rec_PressKey(KeyLeft);
    Rec_PressKey(KeyDelete);
    Start("abc");
    Tick();
    Tick();
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Before(), "abc");
}

TEST_F(Edit, CaretKeysMoveOneCharacterAndRestartTheInput)
{
    struct {
        int32_t Caret, Key;
        std::string Before, After;
        bool Restarted;
    } cases[] = {
        {0, KeyLeft, "", "abc", false},    // at the start
        {3, KeyRight, "abc", "", false},   // at the end
        {1, KeyLeft, "", "abc", true},
        {1, KeyRight, "ab", "c", true},
    };
    for (const auto& c : cases) {
        Start("abc", c.Caret);
        Press(c.Key);
        EXPECT_EQ(Before(), c.Before) << c.Caret << " key " << c.Key;
        EXPECT_EQ(Utf8(Field.After), c.After) << c.Caret << " key " << c.Key;
        EXPECT_EQ(Text(), "abc");
        EXPECT_EQ(Restarts(), c.Restarted ? Lines{"Key_BeginReadText(\"" + c.Before + "\")"} : Lines{}) << c.Caret;
    }
}

TEST_F(Edit, DeleteWithAndWithoutSelection)
{
    struct {
        std::string Text;
        int32_t Caret, Sel1, Sel2;
        std::string After;      // the text after Delete
        std::string Before;     // left of the caret after Delete
    } cases[] = {
        {"abcd", 4, 0, 0, "abcd", "abcd"},   // caret at the end, nothing to delete
        {"abcd", 1, 0, 0, "acd", "a"},       // the character right of the caret
        {"abcd", 4, 3, 1, "ad", "a"},        // a selection, even with the caret at the end
        {"abcd", 0, 2, 4, "ab", "ab"},
        {"", 0, 1, 0, "", ""},               // a selection left over an empty text
    };
    for (const auto& c : cases) {
        Start(c.Text, c.Caret);
        Field.Sel1 = c.Sel1;
        Field.Sel2 = c.Sel2;
        Press(KeyDelete);
        Tick();
        EXPECT_EQ(Text(), c.After) << c.Text << " caret " << c.Caret << " sel " << c.Sel1 << ".." << c.Sel2;
        EXPECT_EQ(Before(), c.Before) << c.Text << " caret " << c.Caret;
    }
}

TEST_F(Edit, DeleteWithoutSelectionLeavesTheTextInputAlone)
{
    Start("abc", 1);
    Press(KeyDelete);
    Tick();
    EXPECT_EQ(Text(), "ac");
    EXPECT_TRUE(Restarts().empty());
}

// ---------------------------------------------------------------- Ctrl shortcuts and the clipboard

TEST_F(Edit, CtrlShortcutsWithAndWithoutSelection)
{
    struct {
        int32_t Key;
        int32_t Sel1, Sel2;
        std::string Text, Before, Clipboard;
    } cases[] = {
        {KeyC, 0, 0, "abcd", "ab", "Ж"},      // nothing selected: nothing copied
        {KeyX, 0, 0, "abcd", "ab", "Ж"},
        {KeyV, 0, 0, "abЖcd", "abЖ", "Ж"},    // pasted at the caret
        {KeyC, 1, 3, "abcd", "ab", "bc"},
        {KeyX, 3, 1, "ad", "a", "bc"},
        {KeyV, 1, 3, "aЖd", "aЖ", "Ж"},
    };
    for (const auto& c : cases) {
        Rec_SetClipboard(Cp("Ж"));
        Start("abcd", 2);
        Field.Sel1 = c.Sel1;
        Field.Sel2 = c.Sel2;
        Ctrl(c.Key);
        Tick();
        EXPECT_EQ(Text(), c.Text) << "key " << c.Key << " sel " << c.Sel1 << ".." << c.Sel2;
        EXPECT_EQ(Before(), c.Before) << "key " << c.Key;
        EXPECT_EQ(Utf8(Rec_ClipboardText()), c.Clipboard) << "key " << c.Key;
    }
}

TEST_F(Edit, ShortcutsNeedCtrl)
{
    Rec_SetClipboard("zz");
    Start("abcd", 2);
    for (int32_t key : {KeyV, KeyA, KeyX})
        Press(key);
    EXPECT_EQ(Text(), "abcd");
    EXPECT_FALSE(GUI_EditHasSelection(Field));
}

TEST_F(Edit, SelectAllThenDeleteEmptiesTheField)
{
    Start("Привет", 3);
    Ctrl(KeyA);
    EXPECT_EQ(Field.Sel1, 6);
    EXPECT_EQ(Field.Sel2, 0);
    EXPECT_EQ(Before(), "При");  // select all leaves the caret
    Press(KeyDelete);
    Tick();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Before(), "");
    EXPECT_EQ(Restarts(), (Lines{"Key_BeginReadText(\"\")"}));
}

TEST_F(Edit, PasteOneCharacterOverTheMiddleTwo)
{
    Rec_SetClipboard("X");
    Start("abcd", 0);
    Field.Sel1 = 1;
    Field.Sel2 = 3;
    Ctrl(KeyV);
    EXPECT_EQ(Text(), "aXd");
    EXPECT_EQ(Before(), "aX");
    EXPECT_EQ(Restarts().back(), "Key_BeginReadText(\"aX\")");
}

TEST_F(Edit, AClipboardWithoutTextStillLosesTheSelection)
{
    // Empty, and then held open elsewhere so that it cannot be read at all.
    for (bool heldOpen : {false, true}) {
        Rec_SetClipboard("");
        Start("abcd", 4);
        Field.Sel1 = 0;
        Field.Sel2 = 2;
        if (heldOpen) {
            ASSERT_TRUE(OpenClipboard(0));
        }
        Ctrl(KeyV);
        if (heldOpen)
            CloseClipboard();
        EXPECT_EQ(Text(), "cd") << heldOpen;
        EXPECT_EQ(Before(), "") << heldOpen;
    }
}

TEST_F(Edit, AFailedWriteLeavesTheClipboardAsItWas)
{
    Rec_SetClipboard("kept");
    Start("abcd");
    GUI_EditSelectAll(Field);
    ASSERT_TRUE(OpenClipboard(0));
    Ctrl(KeyC);
    CloseClipboard();
    EXPECT_EQ(Rec_ClipboardText(), "kept");

    // A system that refuses the text: still what it had.
    const TWindowSystem recorder = Plat_WindowSystem;
    Plat_WindowSystem.SetClipboardText = [](const char*) { return (int32_t)0; };
    Ctrl(KeyC);
    Plat_WindowSystem = recorder;
    EXPECT_EQ(Rec_ClipboardText(), "kept");
    Ctrl(KeyC);
    EXPECT_EQ(Rec_ClipboardText(), "abcd");
}

// A system that takes the empty text but refuses the new one (too long, a
// conversion it cannot make): the copy must not have emptied it first.
TEST_F(Edit, ARefusedCopyDoesNotEmptyTheClipboardFirst)
{
    Rec_SetClipboard("kept");
    Start("abcd");
    GUI_EditSelectAll(Field);
    const TWindowSystem recorder = Plat_WindowSystem;
    static TWindowSystem Through;
    Through = recorder;
    Plat_WindowSystem.SetClipboardText = [](const char* Text) {
        return Text[0] == 0 ? Through.SetClipboardText(Text) : (int32_t)0;
    };
    Ctrl(KeyC);
    Plat_WindowSystem = recorder;
    EXPECT_EQ(Rec_ClipboardText(), "kept");
}

TEST_F(Edit, ClipboardReadIsCutAtZeroAndToTheRoomGiven)
{
    Rec_SetClipboard(Cp("Шахта"));
    char out[4] = "old";
    ASSERT_TRUE(GUI_GetClipboardText(out, sizeof out));
    EXPECT_EQ(Utf8(out), "Шах");
    char big[64];
    ASSERT_TRUE(GUI_GetClipboardText(big, sizeof big));
    EXPECT_EQ(Utf8(big), "Шахта");

    Rec_SetClipboard("");
    strcpy(out, "old");
    EXPECT_FALSE(GUI_GetClipboardText(out, sizeof out));
    EXPECT_STREQ(out, "old");

    GUI_SetClipboardText(Cp("Лифт").c_str());
    EXPECT_EQ(Utf8(Rec_ClipboardText()), "Лифт");
    // The clipboard is closed again after every call.
    EXPECT_TRUE(OpenClipboard(0));
    EXPECT_TRUE(CloseClipboard());
}

// ---------------------------------------------------------------- scrolling and the mouse

TEST_F(Edit, DraggingPastAnEdgeScrollsOneCharacterPerTick)
{
    Start("abcdefghijklmnop", 16);  // 16 characters, 10 shown
    Field.Sel1 = 16;
    Field.Sel2 = 12;
    Rec_HoldButton(1);
    Rec_SetCursor(Field.X + Field.Width + 30, Field.Y + 5);
    for (int32_t expected : {1, 2, 3, 4, 5, 6, 7, 7}) {
        Tick();
        EXPECT_EQ(Field.Scroll, expected);
    }
    Rec_SetCursor(Field.X - 20, Field.Y + 5);
    for (int32_t expected : {6, 5}) {
        Tick();
        EXPECT_EQ(Field.Scroll, expected);
    }
    // Inside the field, or with the button up, or with nothing selected: still.
    Rec_SetCursor(Field.X + 30, Field.Y + 5);
    Tick();
    EXPECT_EQ(Field.Scroll, 5);
    Rec_SetCursor(Field.X - 20, Field.Y + 5);
    Rec_HoldButton(1, false);
    Tick();
    EXPECT_EQ(Field.Scroll, 5);
    Rec_HoldButton(1);
    Field.Sel1 = Field.Sel2 = 3;
    Tick();
    EXPECT_EQ(Field.Scroll, 5);
}

TEST_F(Edit, PressPlacesTheCaretAndDragSelects)
{
    strcpy(Field.Text, "abcdefgh");
    // Character k fills x = 103 + 7k .. 109 + 7k; a press left of a cell's
    // middle goes before it.
    Rec_SetCursor(103 + 7 * 2 + 3, 55);
    GUI_UpdateCursor();
    Rec_HoldButton(1);
    GUI_HostEdit(Field);
    EXPECT_EQ(GUI_Mode, GUI_ModeEdit);
    EXPECT_EQ(GUI_ActiveEdit, &Field);
    EXPECT_EQ(Before(), "ab");
    GUI_Draw();

    Rec_SetCursor(103 + 7 * 5 + 4, 60);
    GUI_UpdateCursor();
    GUI_HostEdit(Field);
    GUI_Draw();
    EXPECT_EQ(Before(), "abcdef");
    EXPECT_EQ(Field.Sel1, 2);
    EXPECT_EQ(Field.Sel2, 6);

    // The release stays with the field: it is still active, the selection kept.
    Rec_HoldButton(1, false);
    GUI_HostEdit(Field);
    GUI_Draw();
    EXPECT_EQ(GUI_Mode, GUI_ModeEdit);
    EXPECT_EQ(Field.Sel2, 6);
    EXPECT_EQ(Rec_Strings("Key_BeginReadText").back(), "Key_BeginReadText(\"abcdef\")");

    // A click elsewhere leaves the field.
    Rec_SetCursor(400, 400);
    GUI_UpdateCursor();
    Rec_HoldButton(1);
    GUI_HostEdit(Field);
    GUI_Draw();
    Rec_HoldButton(1, false);
    GUI_HostEdit(Field);
    GUI_Draw();
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
}

TEST_F(Edit, TheActiveFieldShowsItsSelectionAndCaret)
{
    Start("abcdef", 4);
    Field.Sel1 = 1;
    Field.Sel2 = 3;
    Rec_Clear();
    GUI_HostEdit(Field);
    const auto rects = Rec_Named("Pr2D_Rect");
    ASSERT_EQ(rects.size(), 4u);  // box, frame, selection, caret
    EXPECT_EQ(rects[2].Str(), "Pr2D_Rect(110, 53, 14, 13, 10508840, 220, 1)");
    EXPECT_EQ(rects[3].Str(), "Pr2D_Rect(130, 53, 1, 13, 15790320, 255, 1)");
    EXPECT_EQ(Rec_GuiTextStrings(), (Lines{"abcdef"}));
}

TEST_F(Edit, TheFieldScrollsToKeepTheCaretShown)
{
    Start("abcdefghijklmnop");  // caret at 16, ten cells
    GUI_HostEdit(Field);
    EXPECT_EQ(Field.Scroll, 7);
    EXPECT_EQ(Rec_GuiTextStrings().back(), "hijklmnop");
    for (int32_t i = 0; i < 12; i++)
        Press(KeyLeft);
    GUI_HostEdit(Field);
    EXPECT_EQ(Field.Scroll, 4);
}

}  // namespace
