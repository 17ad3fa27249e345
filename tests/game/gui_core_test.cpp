// The GUI core through the recording engine: start-up, cursor, clicks, the
// text writer, panels, highlight bars and the edit menu.
#include <gtest/gtest.h>

#include <string>

#include "assets.h"
#include "game_init.h"
#include "game_start.h"
#include "gui.h"
#include "platform.h"
#include "recorder.h"

namespace {

// Starting each test with the GUI loaded from Data/Gui and the recording cleared means only the
// test's own calls are checked. TearDown reinstalls the recorder and resets again.
class Gui : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rec_Install();
        ResetGame();
        GUI_Init("Data/Gui");
        Rec_Clear();
    }
    void TearDown() override
    {
        Rec_Install();
        ResetGame();
    }

    // One frame's end with the buttons as they are held now.
    static void EndFrame() { GUI_Draw(); }
};

TEST(GuiInit, RunsItsSevenStepsInOrder)
{
    Rec_Install();
    ResetGame();
    GUI_Init("Data/Gui");
    // Seven calls: the sound start, two texture loads, 7 by 10 font frames, the click sound, the
    // keyboard layout and the window parameters.
    EXPECT_EQ(Rec_Strings(), (Lines{
                                 "Snd_Init()",
                                 "Tex_LoadFromFile(\"Data/Gui/Gui.tga\", 0, 0)",
                                 "Tex_LoadFromFile(\"Data/Gui/Thefont.tga\", 0, 0)",
                                 "Tex_SetFramesSize(Data/Gui/Thefont.tga, 7, 10)",
                                 "Snd_LoadFromFile(\"Data/Gui/buttonclick.wav\", 1)",
                                 "Key_LoadLayout(\"00000419\")",
                                 "P_GetParams(0)",
                             }));
    EXPECT_EQ(Rec_HandleName(GUI_Tex), "Data/Gui/Gui.tga");
    EXPECT_EQ(Rec_HandleName(GUI_ClickSnd), "Data/Gui/buttonclick.wav");
    EXPECT_EQ(GUI_WindowHandle, 1u);  // the first word of the recorder's parameter block
    EXPECT_TRUE(GUI_RussianLayout);
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
    ResetGame();
}

TEST_F(Gui, TheEditMenuIsBuiltAtStart)
{
    // Width is the length of the longest caption in characters; "Удалить все" has 11. Selecting
    // entry 2 through OnSelect switches the mode to edit.
    ASSERT_EQ(GUI_EditPopup.ActionCount, 5);
    const char* captions[] = {"Вырезать", "Копировать", "Вставить", "Удалить", "Удалить все"};
    for (int32_t i = 0; i < 5; i++) {
        EXPECT_EQ(Utf8(GUI_EditPopup.Actions[i].Caption), captions[i]);
        EXPECT_TRUE(GUI_EditPopup.Actions[i].Enabled);
    }
    EXPECT_EQ(GUI_EditPopup.Width, 11);
    ASSERT_EQ(GUI_EditPopup.OnSelect, GUI_EditAction);
    GUI_EditPopup.OnSelect(2);
    EXPECT_EQ(GUI_Mode, GUI_ModeEdit);
}

// Every bar splits, so n bars give n + 1 entries and empty pieces stay: "|" gives two empty
// captions, and an empty string gives one. Width is the longest piece, 3 for "bcd".
TEST(GuiPopup, BuildingSplitsAtEveryBar)
{
    struct {
        const char* Captions;
        std::vector<std::string> Expected;
        int32_t Width;
    } cases[] = {
        {"Alone", {"Alone"}, 5},
        {"a||bcd", {"a", "", "bcd"}, 3},
        {"|", {"", ""}, 0},
        {"", {""}, 0},
        {"x|", {"x", ""}, 1},
    };
    for (const auto& c : cases) {
        TMyPopup menu = {};
        GUI_PopupBuild(menu, c.Captions, nullptr);
        ASSERT_EQ(menu.ActionCount, (int32_t)c.Expected.size()) << c.Captions;
        for (size_t i = 0; i < c.Expected.size(); i++)
            EXPECT_EQ(menu.Actions[i].Caption, c.Expected[i]) << c.Captions;
        EXPECT_EQ(menu.Width, c.Width) << c.Captions;
    }
}

TEST(GuiPopup, EntriesStayAndCapacityAndCaptionSizeHold)
{
    // Building appends to the entries already there, so "First entry" stays first and sets the
    // width to 11.
    TMyPopup menu = {};
    GUI_PopupAdd(menu, "First entry");
    GUI_PopupBuild(menu, "a|b", GUI_EditAction);
    ASSERT_EQ(menu.ActionCount, 3);
    EXPECT_STREQ(menu.Actions[0].Caption, "First entry");
    EXPECT_EQ(menu.Width, 11);
    EXPECT_EQ(menu.OnSelect, GUI_EditAction);

    const std::string longCaption(200, 'w');
    GUI_PopupAdd(menu, longCaption.c_str());
    // A long caption is cut to the buffer size minus one, and the width follows the cut length.
    EXPECT_EQ(std::string(menu.Actions[3].Caption), longCaption.substr(0, sizeof menu.Actions[3].Caption - 1));
    EXPECT_EQ(menu.Width, (int32_t)sizeof menu.Actions[3].Caption - 1);

    std::string many;
    for (int32_t i = 0; i < 40; i++)
        many += std::to_string(i) + "|";
    // Four entries already exist, so the 41 pieces (40 numbers and a trailing empty one) fill up
    // to capacity, and slot capacity - 1 holds the number capacity - 5.
    GUI_PopupBuild(menu, many.c_str(), nullptr);
    EXPECT_EQ(menu.ActionCount, GUI_PopupCapacity);
    EXPECT_STREQ(menu.Actions[GUI_PopupCapacity - 1].Caption, std::to_string(GUI_PopupCapacity - 5).c_str());
}

// ---------------------------------------------------------------- the cursor

TEST_F(Gui, CursorIsMeasuredFromTheWindowCorner)
{
    Rec_SetCursor(321, 123);
    GUI_Input();
    EXPECT_EQ(GUI_CursorX, 321);
    EXPECT_EQ(GUI_CursorY, 123);

    const TWindowSystem recorder = Plat_WindowSystem;
    Plat_WindowSystem.GetWindowRect = [](uint32_t, int32_t* L, int32_t* T, int32_t* R, int32_t* B) {
        *L = 100, *T = 50, *R = 900, *B = 650;
        return (int32_t)1;
    };
    // The cursor is measured from the window's top-left: 321 - 100 = 221 and 123 - 50 = 73.
    GUI_Input();
    EXPECT_EQ(GUI_CursorX, 221);
    EXPECT_EQ(GUI_CursorY, 73);

    // A read that fails keeps the last position.
    Plat_WindowSystem.GetWindowRect = [](uint32_t, int32_t*, int32_t*, int32_t*, int32_t*) { return (int32_t)0; };
    Rec_SetCursor(5, 5);
    GUI_Input();
    EXPECT_EQ(GUI_CursorX, 221);
    Plat_WindowSystem = recorder;
    Plat_WindowSystem.GetCursorPos = [](int32_t*, int32_t*) { return (int32_t)0; };
    GUI_Input();
    EXPECT_EQ(GUI_CursorY, 73);
    Plat_WindowSystem = recorder;
    GUI_Input();
    EXPECT_EQ(GUI_CursorX, 5);
}

// Containment is inclusive on all four edges, from X to X + W and from Y to Y + H, so a zero-size
// box holds only its corner. With X at 10.5, cursor 10 is outside, while 15 equals 10.5 + 4.5 and
// is inside.
TEST_F(Gui, MouseInIncludesAllFourEdges)
{
    struct {
        int32_t CX, CY;
        float X, Y, W, H;
        bool In;
    } cases[] = {
        {10, 10, 10, 10, 0, 0, true},
        {11, 10, 10, 10, 0, 0, false},
        {10, 9, 10, 10, 0, 0, false},
        {15, 15, 10, 10, 5, 5, true},
        {16, 15, 10, 10, 5, 5, false},
        {12, 16, 10, 10, 5, 5, false},
        {9, 12, 10, 10, 5, 5, false},
        {10, 12, 10.5f, 10, 5, 5, false},
        {15, 12, 10.5f, 10, 4.5f, 5, true},
    };
    for (const auto& c : cases) {
        Rec_SetCursor(c.CX, c.CY);
        GUI_Input();
        EXPECT_EQ(GUI_MouseIn(c.X, c.Y, c.W, c.H), c.In) << c.CX << ", " << c.CY << " in " << c.X << ", " << c.Y;
    }
}

// ---------------------------------------------------------------- clicks

TEST_F(Gui, OnePressAndReleaseIsOneClick)
{
    // A click needs a frame end that saw the button down, then a release. GUI_Click takes it, so a
    // second caller gets false, and the next frame end leaves none.
    Rec_HoldButton(1);
    EndFrame();
    EXPECT_FALSE(GUI_Click());   // held: no click yet
    EndFrame();
    EXPECT_FALSE(GUI_Click());
    Rec_HoldButton(1, false);
    EXPECT_TRUE(GUI_Click());    // released: the first caller has it
    EXPECT_FALSE(GUI_Click());
    EndFrame();
    EXPECT_FALSE(GUI_Click());
    EXPECT_FALSE(GUI_OtherClick());
}

TEST_F(Gui, TheOtherButtonHasItsOwnLatch)
{
    // Button 0 has its own latch, read by GUI_OtherClick and invisible to GUI_Click.
    Rec_HoldButton(0);
    EndFrame();
    Rec_HoldButton(0, false);
    EXPECT_FALSE(GUI_Click());
    EXPECT_TRUE(GUI_OtherClick());
    EXPECT_FALSE(GUI_OtherClick());
}

TEST_F(Gui, WithNoControlAClickChangesNothing)
{
    // With no control open, a click left at frame end changes no mode and plays nothing; only
    // Mouse_Down calls appear.
    for (int32_t button : {1, 0}) {
        Rec_HoldButton(button);
        EndFrame();
        Rec_HoldButton(button, false);
        Rec_Clear();
        EndFrame();
        EXPECT_EQ(GUI_Mode, GUI_ModeNone);
        EXPECT_TRUE(Rec_Named("Snd_Play").empty());
        for (const std::string& name : Rec_Names())
            EXPECT_EQ(name, "Mouse_Down");
    }
}

TEST_F(Gui, AnUntakenClickClosesTheOpenControl)
{
    // An open control is closed, with the click sound, by a click of either button that no caller
    // took during the frame.
    for (int32_t button : {1, 0}) {
        GUI_Mode = GUI_ModePopup;
        Rec_HoldButton(button);
        EndFrame();
        Rec_HoldButton(button, false);
        Rec_Clear();
        EndFrame();
        EXPECT_EQ(GUI_Mode, GUI_ModeNone);
        EXPECT_EQ(Rec_Strings("Snd_Play"), (Lines{"Snd_Play(Data/Gui/buttonclick.wav, 0, 0, 0, 0)"}));
    }

    // A click a control took in the frame does not close anything.
    GUI_Mode = GUI_ModeList;
    Rec_HoldButton(1);
    EndFrame();
    Rec_HoldButton(1, false);
    EXPECT_TRUE(GUI_Click());
    Rec_Clear();
    EndFrame();
    EXPECT_EQ(GUI_Mode, GUI_ModeList);
    EXPECT_TRUE(Rec_Named("Snd_Play").empty());
}

// ---------------------------------------------------------------- text

TEST_F(Gui, GlyphsComeFromTheFontSheet)
{
    // Each character, the space included, gets a 7-pixel cell; sprites sit 2 right and 4 down from
    // the pen, so the pen starts at 10 and the first glyph lands at 12.
    GUI_DrawText(Cp("A Я").c_str(), false, 10, 20, 200);
    EXPECT_EQ(Rec_Strings(), (Lines{
                                 "ASprite_Draw(Data/Gui/Thefont.tga, 12, 24, 7, 10, 34, 200, 0, 1)",
                                 "ASprite_Draw(Data/Gui/Thefont.tga, 19, 24, 7, 10, 1, 200, 0, 1)",
                                 "ASprite_Draw(Data/Gui/Thefont.tga, 26, 24, 7, 10, 192, 200, 0, 1)",
                             }));
}

TEST_F(Gui, CentringAndRounding)
{
    struct {
        const char* Text;
        bool Centred;
        float X, Y;
        float PenX, PenY;
    } cases[] = {
        {"abc", true, 100, 0, 88, 0},         // round(88.5): halves to even
        {"abc", true, 101, 0, 90, 0},         // round(89.5)
        {"ab", true, 100, 0, 92, 0},          // 100 - 7 - 1
        {"abc", false, 2.5f, 3.5f, 2, 4},
        {"abc", false, -0.6f, 0, -1, 0},
    };
    for (const auto& c : cases) {
        Rec_Clear();
        GUI_DrawText(c.Text, c.Centred, c.X, c.Y, 255);
        const auto texts = Rec_GuiTexts();
        ASSERT_EQ(texts.size(), 1u) << c.Text << " at " << c.X;
        EXPECT_EQ(texts[0].Text, c.Text);
        EXPECT_EQ(texts[0].X, c.PenX) << c.Text << " at " << c.X;
        EXPECT_EQ(texts[0].Y, c.PenY) << c.Text << " at " << c.X;
    }
}

TEST_F(Gui, LineBreaksStartTenPixelsLowerAtTheSameX)
{
    // A break returns to the same x 10 pixels lower, and the empty line between "cde" and "f"
    // costs another 10, hence 80.
    GUI_DrawText("ab\rcde\r\rf", true, 200, 50, 128);
    const auto texts = Rec_GuiTexts();
    ASSERT_EQ(texts.size(), 3u);
    // Nine characters, breaks included: 200 - 31.5 - 1 = 167.5, rounds to 168.
    const float x = 168;
    EXPECT_EQ(texts[0].Text, "ab");
    EXPECT_EQ(texts[0].X, x);
    EXPECT_EQ(texts[0].Y, 50);
    EXPECT_EQ(texts[1].Text, "cde");
    EXPECT_EQ(texts[1].X, x);
    EXPECT_EQ(texts[1].Y, 60);
    EXPECT_EQ(texts[2].Text, "f");
    EXPECT_EQ(texts[2].X, x);
    EXPECT_EQ(texts[2].Y, 80);
    EXPECT_EQ(texts[2].Alpha, 128);
}

TEST_F(Gui, ControlCharactersDrawNothingButTakeTheirPlace)
{
    // Tab and \x01 draw nothing but still advance 7, so "b" lands at 16, two cells after "a".
    GUI_DrawText("a\tb\x01", false, 0, 0, 255);
    EXPECT_EQ(Rec_Strings(), (Lines{
                                 "ASprite_Draw(Data/Gui/Thefont.tga, 2, 4, 7, 10, 66, 255, 0, 1)",
                                 "ASprite_Draw(Data/Gui/Thefont.tga, 16, 4, 7, 10, 67, 255, 0, 1)",
                             }));
}

TEST_F(Gui, EmptyTextDrawsNothing)
{
    GUI_DrawText("", true, 100, 100, 255);
    GUI_DrawText("", false, 100, 100, 255);
    EXPECT_TRUE(Rec_Calls().empty());
}

// ---------------------------------------------------------------- panels and bars

TEST_F(Gui, PanelIsNinePiecesInOrder)
{
    // The rounded box is 2, 4, 32 by 20. The four 16 by 16 corners go clockwise from top-left,
    // then the bottom and top edges, the left and right edges, and the middle; edges and middle
    // stretch a one-pixel-wide or one-pixel-tall source strip.
    GUI_DrawPanel(128, 2.5f, 3.5f, 32.5f, 20.4f);  // 2, 4, 32, 20
    EXPECT_EQ(Rec_Strings(), (Lines{
                                 "CSprite_Draw(Data/Gui/Gui.tga, 2, 4, 16, 16, 112, 0, 16, 16, 128, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 50, 4, 16, 16, 128, 0, 16, 16, 128, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 50, 40, 16, 16, 128, 16, 16, 16, 128, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 2, 40, 16, 16, 112, 16, 16, 16, 128, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 18, 40, 32, 16, 128, 16, 1, 16, 128, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 18, 4, 32, 16, 128, 0, 1, 16, 128, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 2, 20, 16, 20, 112, 16, 16, 1, 128, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 50, 20, 16, 20, 128, 16, 16, 1, 128, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 18, 20, 32, 20, 128, 16, 1, 1, 128, 0, 1)",
                             }));
}

TEST_F(Gui, EmptyPanelIsFourTouchingCorners)
{
    // With no width or height, the corners touch at 652 and 668 across and 520 and 536 down; the
    // five remaining pieces each have zero width or height.
    GUI_DrawPanel(255, 652, 520, 0, 0);
    const auto calls = Rec_Named("CSprite_Draw");
    ASSERT_EQ(calls.size(), 9u);
    const float corners[4][2] = {{652, 520}, {668, 520}, {668, 536}, {652, 536}};
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(calls[i].Num(1), corners[i][0]) << i;
        EXPECT_EQ(calls[i].Num(2), corners[i][1]) << i;
    }
    for (size_t i = 4; i < 9; i++)
        EXPECT_TRUE(calls[i].Num(3) == 0 || calls[i].Num(4) == 0) << i;
}

TEST_F(Gui, HighlightBarCapsAndMiddle)
{
    // The left cap sits at X, the right cap at X + W - 16 and the middle between them with width W
    // - 32: 100 gives 94 and 68, and 40 gives 24 and 8. The first argument picks source row 32 or
    // 48.
    GUI_DrawHighlight(false, 10, 20, 100);
    GUI_DrawHighlight(true, 0, 0, 40);
    EXPECT_EQ(Rec_Strings(), (Lines{
                                 "CSprite_Draw(Data/Gui/Gui.tga, 10, 20, 16, 16, 112, 32, 16, 16, 255, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 94, 20, 16, 16, 128, 32, 16, 16, 255, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 26, 20, 68, 16, 128, 32, 0, 16, 255, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 0, 0, 16, 16, 112, 48, 16, 16, 255, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 24, 0, 16, 16, 128, 48, 16, 16, 255, 0, 1)",
                                 "CSprite_Draw(Data/Gui/Gui.tga, 16, 0, 8, 16, 128, 48, 0, 16, 255, 0, 1)",
                             }));
}

TEST_F(Gui, ClickSoundIsAtFullVolume)
{
    GUI_PlayClick();
    EXPECT_EQ(Rec_Strings(), (Lines{"Snd_Play(Data/Gui/buttonclick.wav, 0, 0, 0, 0)"}));
}

TEST_F(Gui, PerTickAndPerFrameStepsInModeZero)
{
    // In mode None, reading input and updating record no calls but still move the cursor.
    Rec_SetCursor(40, 30);
    GUI_Input();
    GUI_Update();
    EXPECT_TRUE(Rec_Calls().empty());
    EXPECT_EQ(GUI_CursorX, 40);
    EXPECT_EQ(GUI_CursorY, 30);
}

}  // namespace
