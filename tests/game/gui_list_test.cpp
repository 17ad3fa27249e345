// The drop-down list, the slider and the scrolled box through the recording
// engine: choice, geometry, the scroll bar's arrows and thumb, the slider's
// clamped value and its label, the box's thumb drag.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "assets.h"
#include "game_init.h"
#include "game_start.h"
#include "gui.h"
#include "kesta_bind.h"
#include "recorder.h"

namespace {

// Each test gets a fresh recorder, a reset game and the GUI loaded from Data/Gui. The recording is
// cleared afterwards, so counts such as Clicks() see only what the test itself causes.
class Controls : public ::testing::Test {
protected:
    TMyList List = {};

    void SetUp() override
    {
        Rec_Install();
        ResetGame();
        GUI_Init("Data/Gui");
        List.X = 100;
        List.Y = 50;
        List.Width = 200;   // scroll bar column at 302
        Rec_Clear();
    }
    // Reinstalling and resetting after each test keeps globals such as GUI_Mode and
    // GUI_ActiveList, which several tests set directly, from reaching the next test.
    void TearDown() override
    {
        Rec_Install();
        ResetGame();
    }

    // Writes captions with a two-digit index, so Fill(3) gives "Item 00", "Item 01" and "Item 02".
    // snprintf cuts each caption to GUI_ItemCapacity. Count must fit within List.Items.
    void Fill(int32_t Count)
    {
        List.ItemCount = Count;
        for (int32_t i = 0; i < Count; i++)
            snprintf(List.Items[i], GUI_ItemCapacity, "Item %02d", (int)i);
    }
    // Opens the drop-down by setting the globals directly, with no press on the closed box, so a
    // test can start with the list already showing.
    void Open()
    {
        GUI_ActiveList = &List;
        GUI_Mode = GUI_ModeList;
    }
    // Moves the recorded cursor, then has the GUI read it, before the next update or draw.
    static void MoveTo(int32_t X, int32_t Y)
    {
        Rec_SetCursor(X, Y);
        GUI_UpdateCursor();
    }
    static void Frame()
    {
        GUI_Update();
        GUI_Draw();
    }
    // The press and the release fall on separate frames, so code that reacts to a press and code
    // that reacts to a release each see one frame.
    static void ClickAt(int32_t X, int32_t Y)
    {
        MoveTo(X, Y);
        Rec_HoldButton(1);
        Frame();
        Rec_HoldButton(1, false);
        Frame();
    }
    // Counts the Snd_Play calls recorded since the last Rec_Clear, that is, the click sounds
    // played.
    static size_t Clicks() { return Rec_Named("Snd_Play").size(); }
};

// ---------------------------------------------------------------- list

TEST_F(Controls, ListRowsIconsAndCaptionsToThePixel)
{
    Fill(3);
    List.Icons = Tex_LoadFromFile("icons.tga", 0, 0);
    List.Width = 35;  // five characters of each caption
    List.Selected = 1;
    Open();
    MoveTo(0, 0);
    Rec_Clear();
    GUI_Draw();
    EXPECT_EQ(Rec_Strings("CSprite_Draw")[8], "CSprite_Draw(Data/Gui/Gui.tga, 116, 82, 18, 20, 128, 16, 1, 1, 255, 0, 1)");
    EXPECT_EQ(Rec_Strings("ASprite_Draw")[0], "ASprite_Draw(icons.tga, 102, 67, 16, 16, 1, 255, 0, 1)");
    const auto texts = Rec_GuiTexts();
    // One caption per row; row 2's caption is cut to the five characters that fit in 35 pixels.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].Text, "Item ");
    EXPECT_EQ(texts[2].X, 118);
    EXPECT_EQ(texts[2].Y, 99);
    // The chosen row carries the selected bar, 46 wide without a scroll bar.
    const auto bars = Rec_Named("CSprite_Draw");
    ASSERT_EQ(bars.size(), 12u);
    EXPECT_EQ(bars[9].Str(), "CSprite_Draw(Data/Gui/Gui.tga, 102, 84, 16, 16, 112, 48, 16, 16, 255, 0, 1)");
    // Its x is 102 + 46 - 16 = 132, the last 16 pixels of the 46-wide selected bar.
    EXPECT_EQ(bars[10].Num(1), 102 + 46 - 16);
}

TEST_F(Controls, SixteenItemsHaveNoScrollBarAndWiderRows)
{
    // Sixteen is the boundary: a scroll bar and its four sprites appear only with more than 16
    // items.
    for (int32_t count : {16, 17}) {
        Fill(count);
        Open();
        MoveTo(150, 50 + 18 + 5);  // over row 0
        Rec_Clear();
        GUI_Draw();
        const auto sprites = Rec_Named("CSprite_Draw");
        const bool bar = count > 16;
        // Panel, hover bar, the selected bar of item 0 is hidden under the hover.
        ASSERT_EQ(sprites.size(), 9u + 3u + (bar ? 4u : 0u)) << count;
        // With a bar the rows are 12 pixels narrower, so the right piece of the hover bar moves
        // from x 297 to 186.
        const float width = bar ? 199 : 211;
        EXPECT_EQ(sprites[10].Num(1), 102 + width - 16) << count;
        EXPECT_EQ(sprites[10].Text(6), "32") << count;   // the hover row of the sheet
    }
}

TEST_F(Controls, ClickingARowChoosesIt)
{
    Fill(24);
    List.Top = 2;
    List.Selected = 0;
    Open();
    // The cursor is in the fourth visible row (y 50 + 18 + 16 * 3 + 4). With Top 2, that is item 2
    // + 3 = 5.
    ClickAt(150, 50 + 18 + 16 * 3 + 4);
    EXPECT_EQ(List.Selected, 5);
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
    EXPECT_EQ(Clicks(), 1u);

    // Outside every row and the bar: closed, the choice kept.
    Open();
    Rec_Clear();
    // Even a click outside the rows and the bar closes the list with one click sound, as the count
    // after the clear shows.
    ClickAt(600, 400);
    EXPECT_EQ(List.Selected, 5);
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(Controls, ScrollArrowsStopAtTheEnds)
{
    // 24 items with 16 rows leave 8 as the last top. The thumb travels 205 pixels. Arrow y 74 is
    // the up arrow and 318 the down arrow, both in the bar column at x 308.
    struct {
        int32_t Top, ArrowY, NewTop, NewThumb;
    } cases[] = {
        {0, 74, 0, 0},       // up at the top
        {8, 318, 8, 205},    // down at the bottom (24 items: the last top is 8)
        {3, 74, 2, 51},      // 2 / 8 * 205 = 51.25 (from a thumb at 76)
        {3, 318, 4, 102},    // 102.5, halves to even
    };
    for (const auto& c : cases) {
        Fill(24);
        List.Top = c.Top;
        // The thumb starts where Top puts it, cut down by integer division: 3 * 205 / 8 = 76.
        List.Thumb = c.Top * 205 / 8;
        Open();
        Rec_Clear();
        ClickAt(308, c.ArrowY);
        EXPECT_EQ(List.Top, c.NewTop) << c.Top << " at " << c.ArrowY;
        EXPECT_EQ(List.Thumb, c.NewThumb) << c.Top << " at " << c.ArrowY;
        // The arrows scroll the list without closing it.
        EXPECT_EQ(GUI_Mode, GUI_ModeList);
        EXPECT_EQ(Clicks(), 1u);
    }
}

TEST_F(Controls, TheArrowLooksPressedWhileHeld)
{
    Fill(24);
    Open();
    // The up arrow covers 302..314 by 68..80. Only GUI_Draw runs, so the pressed look comes from
    // drawing alone.
    MoveTo(308, 74);
    Rec_HoldButton(1);
    Rec_Clear();
    GUI_Draw();
    EXPECT_EQ(Rec_Strings("CSprite_Draw")[13], "CSprite_Draw(Data/Gui/Gui.tga, 302, 68, 12, 12, 156, 0, 12, 12, 255, 0, 1)");
}

TEST_F(Controls, TheThumbDraggedToItsEndShowsTheLastItems)
{
    Fill(24);
    Open();
    MoveTo(308, 90);            // on the thumb at 81..106
    Rec_HoldButton(1);
    Frame();
    EXPECT_EQ(GUI_Mode, GUI_ModeListThumb);
    // The offset is the cursor y minus the thumb position: 90 - 0 = 90.
    EXPECT_EQ(GUI_DragOffset, 90);
    EXPECT_EQ(Clicks(), 1u);

    // The thumb follows the cursor minus the offset: 190 - 90 = 100.
    MoveTo(308, 190);
    Frame();
    EXPECT_EQ(List.Thumb, 100);
    EXPECT_EQ(List.Top, 4);     // 8 * 100 / 205 = 3.9

    // Far past the end, the thumb clamps to its 205-pixel travel and Top to 8.
    MoveTo(308, 900);
    Frame();
    EXPECT_EQ(List.Thumb, 205);
    EXPECT_EQ(List.Top, 8);

    // Letting go keeps the list open.
    Rec_HoldButton(1, false);
    Rec_Clear();
    Frame();
    Frame();
    EXPECT_EQ(GUI_Mode, GUI_ModeList);
    EXPECT_EQ(Clicks(), 1u);
    const auto texts = Rec_GuiTextStrings();
    // Two frames of 16 rows each give 32 captions. The last sprite is the thumb at y 81 + 205 =
    // 286.
    ASSERT_EQ(texts.size(), 32u);
    EXPECT_EQ(texts.front(), "Item 08");
    EXPECT_EQ(texts[15], "Item 23");
    EXPECT_EQ(Rec_Strings("CSprite_Draw").back(), "CSprite_Draw(Data/Gui/Gui.tga, 302, 286, 12, 25, 144, 12, 12, 25, 255, 0, 1)");
}

TEST_F(Controls, OpeningShowsTheChosenItem)
{
    Fill(24);
    List.Selected = 20;
    MoveTo(150, 55);
    Rec_HoldButton(1);
    GUI_HostList(List);
    GUI_Draw();
    Rec_HoldButton(1, false);
    GUI_HostList(List);
    GUI_Draw();
    EXPECT_EQ(GUI_Mode, GUI_ModeList);
    EXPECT_EQ(GUI_ActiveList, &List);
    // Opening puts the chosen item 20 in the last of the 16 rows: 20 - 15 = 5.
    EXPECT_EQ(List.Top, 5);
    EXPECT_EQ(List.Thumb, 128);   // 5 / 8 * 205 = 128.1
}

// ---------------------------------------------------------------- slider

int32_t Changes = 0;
int32_t LastChange = -1;
// Counts notices and keeps the last value. Changes is zeroed before each use; LastChange is not.
void Changed(int32_t Value)
{
    Changes++;
    LastChange = Value;
}

TEST_F(Controls, TheSliderValueStaysWithinItsRange)
{
    int32_t value = 0;
    TMySlider slider = {};
    slider.X = 100;
    slider.Y = 200;
    slider.Width = 109;  // the thumb travels 100 pixels
    slider.Max = 50;
    slider.Value = &value;
    slider.Grab = 4;
    slider.OnChange = Changed;
    GUI_ActiveSlider = &slider;
    GUI_Mode = GUI_ModeSlider;
    Changes = 0;

    // Each value is (CursorX - X - Grab) * Max / 100, rounded half to even. For example, 155 - 100
    // - 4 = 51 pixels gives 25.5, which rounds to 26.
    struct {
        int32_t CursorX, Value;
        int32_t Changes;
    } cases[] = {
        {104, 0, 0},       // unchanged from the start: no notice
        {-500, 0, 0},
        {154, 25, 1},
        {155, 26, 2},      // 25.5, halves to even
        {153, 24, 3},      // 24.5
        {2000, 50, 4},
        {3000, 50, 4},
        {204, 50, 4},
    };
    for (const auto& c : cases) {
        // Only x matters while the slider is held; y 900 lies far outside it.
        MoveTo(c.CursorX, 900);
        GUI_Update();
        EXPECT_EQ(value, c.Value) << c.CursorX;
        EXPECT_EQ(slider.Last, c.Value) << c.CursorX;
        // A notice comes only when the value differs from slider.Last, so repeated clamps at 50
        // add none.
        EXPECT_EQ(Changes, c.Changes) << c.CursorX;
    }
    EXPECT_EQ(LastChange, 50);

    // The value beside the thumb.
    value = 25;
    Rec_Clear();
    GUI_Draw();
    ASSERT_EQ(Rec_GuiTexts().size(), 1u);
    EXPECT_EQ(Rec_GuiTexts()[0].Text, "25");
    EXPECT_EQ(Rec_GuiTexts()[0].X, 165);  // 100 + 25 / 50 * 100, then 15 on
    EXPECT_EQ(Rec_GuiTexts()[0].Y, 200);
}

TEST_F(Controls, TheSliderDragEndsOnRelease)
{
    int32_t value = 10;
    TMySlider slider = {};
    slider.X = 100;
    slider.Y = 200;
    slider.Width = 109;
    slider.Max = 100;
    slider.Value = &value;
    // Taken by the thumb (at 110..119), it keeps its hold.
    MoveTo(112, 205);
    Rec_HoldButton(1);
    GUI_HostSlider(slider);
    GUI_Draw();
    EXPECT_EQ(GUI_Mode, GUI_ModeSlider);
    EXPECT_EQ(slider.Grab, 2);
    EXPECT_EQ(value, 10);
    // The value follows the cursor minus the grab: 152 - 100 - 2 = 50.
    MoveTo(152, 205);
    GUI_Update();
    EXPECT_EQ(value, 50);

    Rec_HoldButton(1, false);
    Rec_Clear();
    GUI_Update();
    GUI_HostSlider(slider);
    GUI_Draw();
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
    EXPECT_EQ(Clicks(), 1u);

    // A press on the track brings the thumb's middle there.
    MoveTo(184, 205);
    Rec_HoldButton(1);
    GUI_HostSlider(slider);
    EXPECT_EQ(slider.Grab, 4);
    EXPECT_EQ(value, 80);
}

// ---------------------------------------------------------------- scrolled box

TEST_F(Controls, TheBoxThumbDragMovesTheFirstLine)
{
    TMyScroll box = {};
    box.X = 400;
    box.Y = 100;
    box.Width = 200;
    box.Height = 224;   // 13 lines, the thumb travels 13 * 16 - 54 = 154
    box.LineCount = 40; // the last first line is 27
    GUI_ActiveScroll = &box;
    GUI_Mode = GUI_ModeScroll;
    // Starts mid-drag with an offset of 10 and the button held. Only GUI_Draw runs, so the box's
    // drag is handled while drawing.
    GUI_DragOffset = 10;
    Rec_HoldButton(1);

    // The thumb is the cursor y minus 10, clamped to 0..154, and First is Thumb * 27 / 154,
    // rounded. For example, y 87 gives thumb 77, and 77 * 27 / 154 = 13.5 gives 14.
    struct {
        int32_t CursorY, Thumb, First;
    } cases[] = {
        {0, 0, 0},
        {87, 77, 14},       // 13.5, halves to even
        {1000, 154, 27},
        {164, 154, 27},
        {30, 20, 4},        // 3.506
    };
    for (const auto& c : cases) {
        MoveTo(500, c.CursorY);
        GUI_Draw();
        EXPECT_EQ(box.Thumb, c.Thumb) << c.CursorY;
        EXPECT_EQ(box.First, c.First) << c.CursorY;
        EXPECT_EQ(GUI_Mode, GUI_ModeScroll);
    }

    Rec_HoldButton(1, false);
    Rec_Clear();
    GUI_Draw();
    EXPECT_EQ(GUI_Mode, GUI_ModeNone);
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(Controls, TheBoxShowsItsLinesFromTheFirst)
{
    const char* lines[] = {"zero", "one", "two", "three", "four", "five", "six"};
    TMyScroll box = {};
    box.X = 10;
    box.Y = 20;
    box.Width = 200;
    box.Height = 80;    // four lines
    box.LineCount = 7;
    box.First = 2;
    MoveTo(0, 0);
    GUI_HostScroll(box, lines);
    EXPECT_EQ(Rec_GuiTextStrings(), (Lines{"two", "three", "four", "five"}));
    // A press on its thumb starts the drag.
    MoveTo(10 + 200 - 14 + 5, 20 + 8 + 12 + 2 + box.Thumb + 3);
    Rec_HoldButton(1);
    GUI_HostScroll(box, lines);
    EXPECT_EQ(GUI_Mode, GUI_ModeScroll);
    EXPECT_EQ(GUI_ActiveScroll, &box);
    // Keeping the cursor's distance from the thumb lets later moves hold the thumb at the same
    // grab point.
    EXPECT_EQ(GUI_DragOffset, GUI_CursorY - box.Thumb);
}

}  // namespace
