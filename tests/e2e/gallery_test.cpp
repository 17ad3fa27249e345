// The GUI gallery in the engine's scripted mode: Cyrillic typed through the
// Russian layout, the layout switched, a mouse selection copied and pasted,
// the action menu, a numeric field, a list item picked through its scroll
// bar and the slider dragged, each checked from screenshots kept under
// <build>/tests/e2e-screens/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game_process.h"
#include "picture.h"

namespace fs = std::filesystem;

namespace {

const std::string ScreensDir = std::string(GAME_DIR) + "/../tests/e2e-screens";

std::string Shot(const std::string& Name)
{
    return ScreensDir + "/gallery-" + Name + ".png";
}

// Text is drawn white over darker fills: a pixel is ink when all three
// channels are bright, whatever lies behind it.
bool Ink(const TPicture& Pic, int32_t X, int32_t Y)
{
    const uint32_t c = Pic.Rgb(X, Y);
    return (c & 0xFF) > 140 && (c >> 8 & 0xFF) > 140 && (c >> 16 & 0xFF) > 140;
}

// The glyphs of the 7 by 10 text writer whose pen was at (PenX, PenY): cell K
// covers x = PenX + 2 + 7K .. +6 and y = PenY + 4 .. +13. Two cells match when
// the ink of their first six columns is the same (the seventh may hold a caret).
bool SameGlyph(const TPicture& A, int32_t AX, int32_t AY, const TPicture& B, int32_t BX, int32_t BY)
{
    for (int32_t y = 0; y < 10; y++)
        for (int32_t x = 0; x < 6; x++)
            if (Ink(A, AX + 2 + x, AY + 4 + y) != Ink(B, BX + 2 + x, BY + 4 + y))
                return false;
    return true;
}

bool CellMatches(const TPicture& A, int32_t APenX, int32_t APenY, int32_t ACell, const TPicture& B, int32_t BPenX,
                 int32_t BPenY, int32_t BCell)
{
    return SameGlyph(A, APenX + 7 * ACell, APenY, B, BPenX + 7 * BCell, BPenY);
}

// A cell with any ink at all.
bool Inked(const TPicture& Pic, int32_t PenX, int32_t PenY, int32_t Cell)
{
    for (int32_t y = 0; y < 10; y++)
        for (int32_t x = 0; x < 6; x++)
            if (Ink(Pic, PenX + 2 + 7 * Cell + x, PenY + 4 + y))
                return true;
    return false;
}

int32_t BrightestIn(const TPicture& Pic, int32_t X, int32_t Y, int32_t W, int32_t H)
{
    int32_t best = 0;
    for (int32_t y = Y; y < Y + H; y++)
        for (int32_t x = X; x < X + W; x++) {
            const uint32_t c = Pic.Rgb(x, y);
            const int32_t low = std::min({(int32_t)(c & 0xFF), (int32_t)(c >> 8 & 0xFF), (int32_t)(c >> 16 & 0xFF)});
            best = std::max(best, low);
        }
    return best;
}

// The gallery's layout, as gallery/gallery.cpp places it.
const int32_t NamePenX = 131, NamePenY = 71;          // the text field at (130, 70), 252 wide
const int32_t NumberPenX = 131, NumberPenY = 131;     // the numeric field at (130, 130)
const int32_t NumberLabelPenX = 245, NumberLabelPenY = 131;   // "= N" beside it
const int32_t ListPenX = 148, ListPenY = 189;         // the list's closed line at (130, 190), with icons
const int32_t LastRowPenY = 190 + 17 + 16 * 15;       // the sixteenth row of the open list
const int32_t SliderLabelPenX = 430, SliderLabelPenY = 100;   // "Значение N, изменений K"

// One click of the left button at (X, Y) starting at Ms.
std::string ClickAt(int32_t Ms, int32_t X, int32_t Y)
{
    return std::to_string(Ms) + " mousemove " + std::to_string(X) + " " + std::to_string(Y) + "\n" +
           std::to_string(Ms + 50) + " buttondown 1\n" + std::to_string(Ms + 150) + " buttonup 1\n";
}

// Ctrl held around one key tap.
std::string CtrlKey(int32_t Ms, int32_t Key)
{
    return std::to_string(Ms) + " keydown 17\n" + std::to_string(Ms + 50) + " tap " + std::to_string(Key) + "\n" +
           std::to_string(Ms + 200) + " keyup 17\n";
}

std::string At(int32_t Ms, const std::string& Command)
{
    return std::to_string(Ms) + " " + Command + "\n";
}

TEST(Gallery, EveryControlWorksFromAScript)
{
    for (const char* name : {"start", "typed", "menu", "edited", "list-scrolled", "slider-drag", "end", "menu-and-box", "after-escape"})
        fs::remove(Shot(name));
    std::string script;
    script += At(300, "screenshot " + Shot("start"));
    // The text field: everything selected and deleted, then Cyrillic typed on
    // the Latin keys through the Russian layout, the layout switched to US
    // English with the language button, and Latin typed.
    script += ClickAt(400, 300, 78);
    script += CtrlKey(700, 65);
    script += At(1000, "tap 46");
    script += At(1200, "text ghbdtn");
    script += ClickAt(1400, 377, 65);
    script += At(1700, "text  world");
    script += At(1900, "screenshot " + Shot("typed"));
    // The action menu with everything selected: all five entries enabled;
    // "copy" chosen returns to the field.
    script += CtrlKey(2000, 65);
    script += ClickAt(2300, 359, 65);
    script += At(2600, "screenshot " + Shot("menu"));
    script += ClickAt(2700, 380, 60 + 16 + 2 + 7);
    // A mouse selection of the first word, copied and pasted at the end.
    script += At(3000, "mousemove 131 78");
    script += At(3050, "buttondown 1");
    script += At(3150, "mousemove 175 78");
    script += At(3300, "buttonup 1");
    script += CtrlKey(3400, 67);
    script += ClickAt(3700, 375, 78);
    script += CtrlKey(4000, 86);
    // The numeric field: a letter among the digits is dropped.
    script += ClickAt(4300, 150, 138);
    script += CtrlKey(4600, 65);
    script += At(4900, "tap 46");
    script += At(5000, "text 7a3");
    script += At(5200, "screenshot " + Shot("edited"));
    // The list opened, its thumb dragged to the end, the last item chosen.
    script += ClickAt(5300, 200, 197);
    script += At(5600, "mousemove 338 230");
    script += At(5650, "buttondown 1");
    script += At(5750, "mousemove 338 330");
    script += At(5850, "mousemove 338 480");
    script += At(5950, "buttonup 1");
    script += At(6100, "screenshot " + Shot("list-scrolled"));
    script += ClickAt(6200, 200, 455);
    // The slider taken by its thumb and dragged from 50 to 80.
    script += At(6500, "mousemove 634 78");
    script += At(6550, "buttondown 1");
    script += At(6650, "mousemove 660 78");
    script += At(6750, "mousemove 694 78");
    script += At(6900, "screenshot " + Shot("slider-drag"));
    script += At(7000, "buttonup 1");
    script += At(7200, "screenshot " + Shot("end"));
    // The gallery's own menu: "Настройки" chosen; the box of lines scrolled by its thumb.
    script += ClickAt(7300, 80, 480);
    script += ClickAt(7600, 80, 492 + 16 * 2 + 2 + 7);
    script += At(7900, "mousemove 751 225");
    script += At(7950, "buttondown 1");
    script += At(8050, "mousemove 751 300");
    script += At(8150, "buttonup 1");
    script += At(8300, "screenshot " + Shot("menu-and-box"));
    // Escape quits: the screenshot after it is never taken.
    script += At(8400, "tap 27");
    script += At(8700, "screenshot " + Shot("after-escape"));

    const std::string dir = MakeTempDir("gallery");
    fs::create_directory_symlink(fs::path(GAME_DIR) / "Data", fs::path(dir) / "Data");
    fs::create_directories(ScreensDir);
    const TGameRun run = RunGame(GALLERY_BINARY, dir, script, 120);
    fs::remove_all(dir);
    ASSERT_FALSE(run.TimedOut);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    const TPicture start(Shot("start")), typed(Shot("typed")), menu(Shot("menu")), edited(Shot("edited")),
        scrolled(Shot("list-scrolled")), drag(Shot("slider-drag")), end(Shot("end")), chosen(Shot("menu-and-box"));
    for (const TPicture* pic : {&start, &typed, &menu, &edited, &scrolled, &drag, &end, &chosen})
        ASSERT_TRUE(pic->Loaded());

    // "привет world": Cyrillic letters the same as those of the list's
    // "Образец" (р, е), then a blank, then five Latin letters.
    for (int32_t cell = 0; cell < 12; cell++)
        EXPECT_EQ(Inked(typed, NamePenX, NamePenY, cell), cell != 6) << "cell " << cell;
    EXPECT_FALSE(Inked(typed, NamePenX, NamePenY, 13));
    EXPECT_TRUE(CellMatches(typed, NamePenX, NamePenY, 1, typed, ListPenX, ListPenY, 2)) << "р";
    EXPECT_TRUE(CellMatches(typed, NamePenX, NamePenY, 4, typed, ListPenX, ListPenY, 5)) << "е";
    EXPECT_FALSE(CellMatches(typed, NamePenX, NamePenY, 0, typed, NamePenX, NamePenY, 8)) << "п is not o";

    // The menu opened on the actions button, every caption at full strength.
    for (int32_t i = 0; i < 5; i++)
        EXPECT_GT(BrightestIn(menu, 357, 66 + 16 * i, 70, 10), 200) << "entry " << i;

    // The copied word pasted after "world": "привет worldпривет".
    for (int32_t cell = 0; cell < 6; cell++)
        EXPECT_TRUE(CellMatches(edited, NamePenX, NamePenY, cell, edited, NamePenX, NamePenY, 12 + cell)) << cell;
    EXPECT_TRUE(Inked(edited, NamePenX, NamePenY, 17));
    EXPECT_FALSE(Inked(edited, NamePenX, NamePenY, 18));
    // "73" in the field and beside it, where the bound number is shown.
    EXPECT_TRUE(CellMatches(edited, NumberPenX, NumberPenY, 0, edited, NumberLabelPenX, NumberLabelPenY, 2));
    EXPECT_TRUE(CellMatches(edited, NumberPenX, NumberPenY, 1, edited, NumberLabelPenX, NumberLabelPenY, 3));
    EXPECT_FALSE(Inked(edited, NumberPenX, NumberPenY, 2));
    EXPECT_FALSE(CellMatches(edited, NumberPenX, NumberPenY, 0, edited, NumberPenX, NumberPenY, 1));

    // The list scrolled to its end shows "Образец 24" in its last row, and
    // that item is the one chosen afterwards.
    for (int32_t cell = 0; cell < 10; cell++)
        EXPECT_TRUE(CellMatches(scrolled, ListPenX, LastRowPenY, cell, end, ListPenX, ListPenY, cell)) << cell;
    EXPECT_FALSE(CellMatches(start, ListPenX, ListPenY, 9, end, ListPenX, ListPenY, 9)) << "no longer item 1";

    // While dragged the slider shows 80 beside its thumb, as the gallery's
    // own line does; after the release the thumb rests at 80.
    const int32_t dragLabelPenX = 530 + 160 + 15, dragLabelPenY = 70;
    EXPECT_TRUE(CellMatches(drag, dragLabelPenX, dragLabelPenY, 0, end, SliderLabelPenX, SliderLabelPenY, 9)) << "8";
    EXPECT_TRUE(CellMatches(drag, dragLabelPenX, dragLabelPenY, 1, end, SliderLabelPenX, SliderLabelPenY, 10)) << "0";
    EXPECT_GT(BrightestIn(end, 690, 70, 9, 16), 120) << "the thumb at 80";
    EXPECT_LT(BrightestIn(end, 630, 70, 9, 5), 60) << "nothing left at 50";

    // "Выбрано: Настройки" beside the menu button once an entry is chosen.
    const int32_t choicePenX = 142, choicePenY = 471;
    EXPECT_FALSE(Inked(end, choicePenX, choicePenY, 0));
    for (int32_t cell : {0, 9, 17})
        EXPECT_TRUE(Inked(chosen, choicePenX, choicePenY, cell)) << cell;
    // The box no longer starts at line 01: "Строка 01" became a later line.
    const int32_t boxPenX = 432, boxPenY = 197;
    EXPECT_TRUE(CellMatches(start, boxPenX, boxPenY, 0, chosen, boxPenX, boxPenY, 0)) << "С";
    EXPECT_FALSE(CellMatches(start, boxPenX, boxPenY, 7, chosen, boxPenX, boxPenY, 7) &&
                 CellMatches(start, boxPenX, boxPenY, 8, chosen, boxPenX, boxPenY, 8));
    EXPECT_FALSE(fs::exists(Shot("after-escape")));
}

}  // namespace
