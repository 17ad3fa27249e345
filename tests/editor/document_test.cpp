// A document's picture: a new level, an opened one, a change of size.
#include <vector>

#include "editor_fixture.h"

namespace {

using Document = TDocFixture;

// NewLevel walls the whole border, floors the inside and puts the single start on the lowest inner
// row, as this 7 by 5 case and the 6 by 4 case below both show; a new level counts as unchanged
// and has no undo.
TEST_F(Document, NewLevelIsClosedByWallsWithAFloorAndAStart)
{
    ASSERT_TRUE(NewLevel(Doc, 7, 5));
    EXPECT_EQ(Picture(Doc), (TRows{"#######", "#.....#", "#.....#", "#.@...#", "#######"}));
    EXPECT_FALSE(Doc.Changed);
    EXPECT_FALSE(CanUndo(Doc));

    // At the smallest side the walls leave one inner cell, and the start takes it.
    ASSERT_TRUE(NewLevel(Doc, NewLevelMinSide, NewLevelMinSide));
    EXPECT_EQ(Picture(Doc), (TRows{"###", "#@#", "###"}));
}

// A new level replaces the old one whole: its history goes too.
TEST_F(Document, NewLevelForgetsThePictureAndItsHistory)
{
    ASSERT_TRUE(NewLevel(Doc, 5, 4));
    FillRectangle(Doc, 1, 1, 2, 1, MapLegend[2].Colour);
    ASSERT_TRUE(NewLevel(Doc, 6, 4));
    EXPECT_FALSE(Doc.Changed);
    EXPECT_FALSE(CanUndo(Doc));
    EXPECT_FALSE(Undo(Doc));
    EXPECT_EQ(Picture(Doc), (TRows{"######", "#....#", "#.@..#", "######"}));
}

// Sides of 2 fall below NewLevelMinSide, even though LevelSizeFits accepts 1 by 1; the other sizes
// break the reader's own limits. Each refusal must leave the 5 by 4 picture as it was.
TEST_F(Document, NewLevelRefusesASizeTheReaderWouldAndKeepsTheDocument)
{
    ASSERT_TRUE(NewLevel(Doc, 5, 4));
    const TRows before = Picture(Doc);
    const struct {
        int32_t Width, Height;
    } refused[] = {{2, 10}, {10, 2}, {0, 5}, {-3, 5}, {MaxLevelSide + 1, 3}, {5000, 5000}};
    for (const auto& size : refused) {
        EXPECT_FALSE(NewLevel(Doc, size.Width, size.Height)) << size.Width << " by " << size.Height;
        EXPECT_EQ(Picture(Doc), before);
    }
}

// Each side must lie in 1..MaxLevelSide and the area must stay within MaxLevelCells. INT32_MAX by
// INT32_MAX would overflow a 32-bit product, and it must still be refused.
TEST(LevelSize, TheReadersLimits)
{
    const struct {
        int32_t Width, Height;
        bool Allowed;
    } cases[] = {
        {1, 1, true},
        {MaxLevelSide, 1, true},
        {MaxLevelSide, MaxLevelCells / MaxLevelSide, true},
        {MaxLevelSide, MaxLevelCells / MaxLevelSide + 1, false},
        {MaxLevelSide + 1, 1, false},
        {1, MaxLevelSide + 1, false},
        {0, 1, false},
        {1, -1, false},
        {INT32_MAX, INT32_MAX, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelSizeFits(c.Width, c.Height), c.Allowed) << c.Width << " by " << c.Height;
}

TEST_F(Document, OpenedPictureIsACopyWithItsColoursAsTheyAre)
{
    std::vector<int32_t> colours = {PackColour(1, 2, 3), ColourFloor, ColourPlayerStart, ColourPlayerStart};
    const TLevelImage image = {2, 2, colours.data()};
    // Changing the caller's array after opening must not reach the document, so the open copies
    // it. An unnamed colour such as (1, 2, 3) is kept, and both starts are counted.
    ASSERT_TRUE(OpenLevelImage(Doc, image));
    colours[0] = ColourFloor;
    EXPECT_EQ(LevelColour(Doc.Image, 0, 0), PackColour(1, 2, 3));
    EXPECT_EQ(LevelColour(Doc.Image, 1, 1), ColourPlayerStart);
    EXPECT_EQ(Doc.StartCount, 2);
    EXPECT_FALSE(Doc.Changed);

    const TLevelImage tooWide = {MaxLevelSide + 1, 1, colours.data()};
    // A refused open keeps the document that was open before, here still 2 wide.
    EXPECT_FALSE(OpenLevelImage(Doc, tooWide));
    EXPECT_EQ(Doc.Image.Width, 2);
}

// ---------------------------------------------------------------- a change of size

struct TResizeCase {
    const char* Name;
    int32_t Width, Height, Keep;
    TRows After;
};

// The level every case starts from: 4 by 3, every cell its own.
const TRows ResizeFrom = {"%-+1", "b.x^", "##@#"};

// Each resize pins one corner: cells keep their place from that corner, and new cells are floor.
// For WiderButLower, the bottom row "##@#" set against the right of 6 columns gives "..##@#", and
// the upper rows are lost.
const TResizeCase ResizeCases[] = {
    {"GrowKeepingBottomLeft", 6, 4, KeepBottomLeft, {"......", "%-+1..", "b.x^..", "##@#.."}},
    {"GrowKeepingBottomRight", 5, 4, KeepBottomRight, {".....", ".%-+1", ".b.x^", ".##@#"}},
    {"GrowKeepingTopLeft", 5, 4, KeepTopLeft, {"%-+1.", "b.x^.", "##@#.", "....."}},
    {"GrowKeepingTopRight", 5, 4, KeepTopRight, {".%-+1", ".b.x^", ".##@#", "....."}},
    {"ShrinkKeepingBottomLeft", 3, 2, KeepBottomLeft, {"b.x", "##@"}},
    {"ShrinkKeepingTopRight", 2, 2, KeepTopRight, {"+1", "x^"}},
    // The start falls off: undo must bring it back, and count it again.
    {"ShrinkCuttingTheStartOff", 2, 3, KeepBottomLeft, {"%-", "b.", "##"}},
    {"WiderButLower", 6, 1, KeepBottomRight, {"..##@#"}},
};

// gtest prints the parameter by its name rather than as raw bytes.
void PrintTo(const TResizeCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class ResizeCase : public TDocFixture, public ::testing::WithParamInterface<TResizeCase> {};

TEST_P(ResizeCase, MovesTheCellsAndUndoesExactly)
{
    const TResizeCase& t = GetParam();
    Open(ResizeFrom);
    // A selection made before the resize must be dropped by it.
    SelectRectangle(Doc, 0, 0, 3, 2);
    ASSERT_TRUE(ResizeLevel(Doc, t.Width, t.Height, t.Keep));
    EXPECT_EQ(Picture(Doc), t.After);
    EXPECT_FALSE(Doc.Selection.Active);
    EXPECT_TRUE(Doc.Changed);

    ASSERT_TRUE(Undo(Doc));
    EXPECT_EQ(Picture(Doc), ResizeFrom);
    // Undo must count the start again even where the resize cut it off.
    EXPECT_EQ(Doc.StartCount, 1);
    EXPECT_FALSE(Doc.Changed);

    // A redo followed by a second undo shows that the step can be replayed, not only undone once.
    ASSERT_TRUE(Redo(Doc));
    EXPECT_EQ(Picture(Doc), t.After);
    ASSERT_TRUE(Undo(Doc));
    EXPECT_EQ(Picture(Doc), ResizeFrom);
}

// The case's Name becomes the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Editor, ResizeCase, ::testing::ValuesIn(ResizeCases),
                         [](const ::testing::TestParamInfo<TResizeCase>& info) { return std::string(info.param.Name); });

// Edits on both sides of a resize undo in their order through it.
TEST_F(Document, EditsBeforeAndAfterAResizeUndoThroughIt)
{
    Open({"....", "....", "####"});
    FillRectangle(Doc, 3, 0, 3, 1, MapLegend[2].Colour);
    // Going from 4 wide to 3 drops column 3 and its bricks, and a floor row is added on top.
    // Undoing the resize must bring that brick column back, as the picture after two undos shows.
    ASSERT_TRUE(ResizeLevel(Doc, 3, 4, KeepBottomLeft));
    FillRectangle(Doc, 0, 0, 2, 0, MapLegend[3].Colour);
    EXPECT_EQ(Picture(Doc), (TRows{"---", "...", "...", "###"}));

    ASSERT_TRUE(Undo(Doc));
    ASSERT_TRUE(Undo(Doc));
    EXPECT_EQ(Picture(Doc), (TRows{"...%", "...%", "####"}));
    ASSERT_TRUE(Undo(Doc));
    EXPECT_EQ(Picture(Doc), (TRows{"....", "....", "####"}));
    ASSERT_TRUE(Redo(Doc));
    ASSERT_TRUE(Redo(Doc));
    ASSERT_TRUE(Redo(Doc));
    EXPECT_EQ(Picture(Doc), (TRows{"---", "...", "...", "###"}));
}

TEST_F(Document, ResizeRefusedChangesNothing)
{
    Open(ResizeFrom);
    EXPECT_FALSE(ResizeLevel(Doc, 0, 3, KeepBottomLeft));
    EXPECT_FALSE(ResizeLevel(Doc, MaxLevelSide + 1, 3, KeepBottomLeft));
    // Only KeepTopLeft to KeepBottomRight are valid corners; 4 and -1 are refused.
    EXPECT_FALSE(ResizeLevel(Doc, 5, 5, 4));
    EXPECT_FALSE(ResizeLevel(Doc, 5, 5, -1));
    // Asking for the current size succeeds but records no step and sets no changed flag.
    EXPECT_TRUE(ResizeLevel(Doc, 4, 3, KeepTopRight));   // its own size: nothing to do
    EXPECT_EQ(Picture(Doc), ResizeFrom);
    EXPECT_FALSE(CanUndo(Doc));
    EXPECT_FALSE(Doc.Changed);
}

}  // namespace
