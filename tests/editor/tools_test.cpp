// The tools on small levels: what each edit makes of the cells, and that one
// undo takes it back exactly and one redo makes it again.
#include <climits>
#include <functional>

#include "editor_fixture.h"
#include "editor_palette.h"

namespace {

// One parameterised case: the level as picture rows, one edit applied to the open document, and
// the rows that edit must leave.
struct TToolCase {
    // This also names the generated test, so it must be unique and made of letters, digits and
    // underscores.
    const char* Name;
    TRows Before;
    std::function<void(TEditorDocument&)> Edit;
    TRows After;
};

// These are the first two legend materials. The fixture's pictures show them as '#' and '%', floor
// as '.', ColourAntidote as '+' and ColourPlayerStart as '@'.
const int32_t Wall = MapLegend[1].Colour;
const int32_t Brick = MapLegend[2].Colour;

// The paste cases share this helper: the copy must succeed, or the paste has nothing to place.
void SelectAndCopy(TEditorDocument& Doc, int32_t C1, int32_t R1, int32_t C2, int32_t R2)
{
    SelectRectangle(Doc, C1, R1, C2, R2);
    ASSERT_TRUE(CopySelection(Doc));
}

// Worked cases. LineShallow spans 8 columns over 3 rows, so its rows get 2, 4 and 2 cells.
// RectangleClippedByTheEdges has corners (2, -5) and (90, 1), clipped to columns 2 to 3 and rows 0
// to 1. MovePartlyOffTheLevel shifts columns 1 and 2 of row 1 by (2, 1) to columns 3 and 4 of row
// 2; only column 3 exists, so the '-' is lost. PasteOffTheTopLeft places a 2 by 2 block at (-1,
// -1) and keeps only its bottom-right '1' at (0, 0). EraserDrag continues its stroke with
// PencilTo.
const TToolCase ToolCases[] = {
    {"PencilOneCell",
     {"#####", "#...#", "#####"},
     [](TEditorDocument& d) { PencilBegin(d, 2, 1, Brick); PencilEnd(d); },
     {"#####", "#.%.#", "#####"}},
    // A fast drag leaves no gaps between the pointer's positions.
    {"PencilDragJoinsItsPositions",
     {"........", "........", "........", "........"},
     [](TEditorDocument& d) { PencilBegin(d, 0, 0, Brick); PencilTo(d, 7, 0); PencilTo(d, 7, 3); PencilTo(d, 4, 3); PencilEnd(d); },
     {"%%%%%%%%", ".......%", ".......%", "....%%%%"}},
    {"PencilDragOffTheLevelAndBack",
     {".....", ".....", "....."},
     [](TEditorDocument& d) { PencilBegin(d, 1, 1, Wall); PencilTo(d, -3, 1); PencilTo(d, -3, 40); PencilTo(d, 4, 1); PencilEnd(d); },
     {".....", "##..#", "....#"}},
    {"EraserDrag",
     {"#####", "#####", "#####"},
     [](TEditorDocument& d) { EraserBegin(d, 0, 1); PencilTo(d, 3, 1); PencilEnd(d); },
     {"#####", "....#", "#####"}},
    {"RectangleCornersInAnyOrder",
     {"......", "......", "......", "......"},
     [](TEditorDocument& d) { FillRectangle(d, 4, 2, 1, 1, Brick); },
     {"......", ".%%%%.", ".%%%%.", "......"}},
    {"RectangleClippedByTheEdges",
     {"....", "....", "...."},
     [](TEditorDocument& d) { FillRectangle(d, 2, -5, 90, 1, Wall); },
     {"..##", "..##", "...."}},
    {"LineShallow",
     {"........", "........", "........"},
     [](TEditorDocument& d) { DrawLine(d, 0, 0, 7, 2, Wall); },
     {"##......", "..####..", "......##"}},
    {"LineSteepUpwards",
     {"...", "...", "...", "...", "..."},
     [](TEditorDocument& d) { DrawLine(d, 0, 4, 2, 0, Wall); },
     {"..#", "..#", ".#.", ".#.", "#.."}},
    // Halves round the same way whichever end a line starts from.
    {"LineSteepDownwards",
     {"...", "...", "...", "...", "..."},
     [](TEditorDocument& d) { DrawLine(d, 2, 0, 0, 4, Wall); },
     {"..#", "..#", ".#.", ".#.", "#.."}},
    // Ends a billion cells off: only the cells inside, in no time.
    {"LineFromFarAway",
     {".....", ".....", "....."},
     [](TEditorDocument& d) { DrawLine(d, INT32_MIN, 1, INT32_MAX, 1, Wall); },
     {".....", "#####", "....."}},
    // Through edges only: the diagonal neighbour keeps its colour.
    {"FloodFillFourConnected",
     {"..#..", "..#..", "##...", "....."},
     [](TEditorDocument& d) { FloodFill(d, 0, 0, Brick); },
     {"%%#..", "%%#..", "##...", "....."}},
    {"FloodFillStopsAtCorners",
     {".#...", "#.#..", ".#..."},
     [](TEditorDocument& d) { FloodFill(d, 1, 1, Brick); },
     {".#...", "#%#..", ".#..."}},
    {"FloodFillRoundAnObstacle",
     {"#######", "#.....#", "#.###.#", "#.#.#.#", "#######"},
     [](TEditorDocument& d) { FloodFill(d, 1, 3, ColourAntidote); },
     {"#######", "#+++++#", "#+###+#", "#+#.#+#", "#######"}},
    {"FloodFillOfWalls",
     {"##..", "#..#", "..##"},
     [](TEditorDocument& d) { FloodFill(d, 3, 2, ColourFloor); },
     {"##..", "#...", "...."}},
    {"CutLeavesOpenSpace",
     {"#####", "#+1b#", "#####"},
     [](TEditorDocument& d) { SelectRectangle(d, 1, 0, 2, 1); CutSelection(d); },
     {"#..##", "#..b#", "#####"}},
    {"PasteAtACell",
     {"%-....", "......", "......"},
     [](TEditorDocument& d) { SelectAndCopy(d, 0, 0, 1, 0); PasteAt(d, 3, 2); },
     {"%-....", "......", "...%-."}},
    {"PasteClippedByTheLevel",
     {"%-.", "+1.", "..."},
     [](TEditorDocument& d) { SelectAndCopy(d, 0, 0, 1, 1); PasteAt(d, 2, 2); },
     {"%-.", "+1.", "..%"}},
    {"PasteOffTheTopLeft",
     {"...", "...", ".%-", ".+1"},
     [](TEditorDocument& d) { SelectAndCopy(d, 1, 2, 2, 3); PasteAt(d, -1, -1); },
     {"1..", "...", ".%-", ".+1"}},
    // Overlapping its old place: the cells land as they were.
    {"MoveOverlapping",
     {"......", ".%-+..", "......"},
     [](TEditorDocument& d) { SelectRectangle(d, 1, 1, 3, 1); MoveSelection(d, 2, 0); },
     {"......", "...%-+", "......"}},
    {"MovePartlyOffTheLevel",
     {"....", ".%-.", "...."},
     [](TEditorDocument& d) { SelectRectangle(d, 1, 1, 2, 1); MoveSelection(d, 2, 1); },
     {"....", "....", "...%"}},
    // One start: a new one moves the old.
    {"StartMovesTheOldOne",
     {"@....", "#####"},
     [](TEditorDocument& d) { PencilBegin(d, 3, 0, ColourPlayerStart); PencilEnd(d); },
     {"...@.", "#####"}},
    // Dragged, the start goes along and leaves each cell as it found it.
    {"StartCarriedByTheDrag",
     {"@.+-.", "#####"},
     [](TEditorDocument& d) { PencilBegin(d, 1, 0, ColourPlayerStart); PencilTo(d, 3, 0); PencilTo(d, 4, 0); PencilEnd(d); },
     {"..+-@", "#####"}},
    {"StartDraggedBackOverItsOldCell",
     {".@...", "#####"},
     [](TEditorDocument& d) { PencilBegin(d, 1, 0, ColourPlayerStart); PencilTo(d, 3, 0); PencilTo(d, 1, 0); PencilTo(d, 0, 0); PencilEnd(d); },
     {"@....", "#####"}},
    {"StartByRectangleGoesToItsEnd",
     {"@....", ".....", "#####"},
     [](TEditorDocument& d) { FillRectangle(d, 1, 0, 3, 1, ColourPlayerStart); },
     {".....", "...@.", "#####"}},
    {"StartByLineGoesToItsEnd",
     {".....", "@....", "#####"},
     [](TEditorDocument& d) { DrawLine(d, 0, 0, 4, 0, ColourPlayerStart); },
     {"....@", ".....", "#####"}},
    {"StartByFloodGoesWhereClicked",
     {"...@.", "#####"},
     [](TEditorDocument& d) { FloodFill(d, 1, 0, ColourPlayerStart); },
     {".@...", "#####"}},
    {"PastedStartMovesTheOldOne",
     {"@.....", "......", "######"},
     [](TEditorDocument& d) { SelectAndCopy(d, 0, 0, 1, 0); PasteAt(d, 3, 1); },
     {"......", "...@..", "######"}},
    // A picture with two starts (a file may have them): placing one clears both.
    {"StartClearsEveryOldOne",
     {"@..@.", "#####"},
     [](TEditorDocument& d) { PencilBegin(d, 2, 0, ColourPlayerStart); PencilEnd(d); },
     {"..@..", "#####"}},
    {"LiftLowerStop",
     {"......", "......", "######"},
     [](TEditorDocument& d) { PlaceLiftLowerStop(d, 2, 1, true); },
     {"......", "..U...", "######"}},
};

// Lets gtest print a failing case by its Name instead of the struct's bytes.
void PrintTo(const TToolCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// gtest builds a fresh fixture for each case, so no case sees another's edits.
class ToolCase : public TDocFixture, public ::testing::WithParamInterface<TToolCase> {};

// One edit must be exactly one undo step: undo restores Before and leaves nothing more to undo.
// Changed is false after the undo and true again after the redo.
TEST_P(ToolCase, MakesItsCellsAndUndoesAndRedoesThemExactly)
{
    const TToolCase& t = GetParam();
    Open(t.Before);
    t.Edit(Doc);
    EXPECT_EQ(Picture(Doc), t.After);
    EXPECT_TRUE(Doc.Changed);

    ASSERT_TRUE(Undo(Doc));
    EXPECT_EQ(Picture(Doc), t.Before);
    EXPECT_FALSE(Doc.Changed);
    EXPECT_FALSE(CanUndo(Doc)) << "the edit took more than one step";

    ASSERT_TRUE(Redo(Doc));
    EXPECT_EQ(Picture(Doc), t.After);
    EXPECT_FALSE(CanRedo(Doc));
    EXPECT_TRUE(Doc.Changed);
}

// Test names come from each case's Name, e.g.
// Editor/ToolCase.MakesItsCellsAndUndoesAndRedoesThemExactly/PencilOneCell.
INSTANTIATE_TEST_SUITE_P(Editor, ToolCase, ::testing::ValuesIn(ToolCases),
                         [](const ::testing::TestParamInfo<TToolCase>& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- edits that change nothing

using Tools = TDocFixture;

// An edit that alters no cell pushes no undo step and keeps the redo history. A redo is first
// prepared by filling two cells and undoing that fill.
TEST_F(Tools, AnEditThatChangesNothingIsNoStepAndKeepsRedo)
{
    Open({"....", "####"});
    FillRectangle(Doc, 0, 0, 1, 0, Wall);
    ASSERT_TRUE(Undo(Doc));
    ASSERT_TRUE(CanRedo(Doc));

    // Painting walls over walls changes nothing.
    PencilBegin(Doc, 0, 1, Wall);           // a wall already
    PencilTo(Doc, 3, 1);
    PencilEnd(Doc);
    // The fill still answers true because the clicked cell is on the level, even though floor over
    // floor changes nothing.
    EXPECT_TRUE(FloodFill(Doc, 0, 0, ColourFloor));
    FillRectangle(Doc, 9, 9, 12, 12, Wall);  // wholly outside
    // A stroke begun off the level has no cell to paint.
    PencilBegin(Doc, -1, -1, Wall);
    PencilEnd(Doc);

    EXPECT_FALSE(Doc.Changed);
    EXPECT_FALSE(CanUndo(Doc));
    EXPECT_TRUE(CanRedo(Doc));
    EXPECT_EQ(Picture(Doc), (TRows{"....", "####"}));
}

// Each tool answers false when its target is off the level, when nothing is selected, or when
// there is nothing to paste. It then leaves no cell change and no undo step.
TEST_F(Tools, ToolsAnswerFalseWhenThereIsNothingToActOn)
{
    Open({"...", "###"});
    EXPECT_FALSE(FloodFill(Doc, 3, 0, Wall));
    EXPECT_FALSE(FillRectangle(Doc, -4, -4, -1, -1, Wall));
    // Even the start colour, which moves the old start, does nothing when the rectangle misses the
    // level.
    EXPECT_FALSE(FillRectangle(Doc, 5, 0, 6, 0, ColourPlayerStart));
    EXPECT_FALSE(CopySelection(Doc));
    EXPECT_FALSE(CutSelection(Doc));
    EXPECT_FALSE(MoveSelection(Doc, 1, 0));
    EXPECT_FALSE(PasteAt(Doc, 0, 0));
    EXPECT_EQ(Picture(Doc), (TRows{"...", "###"}));
    EXPECT_FALSE(CanUndo(Doc));
}

TEST_F(Tools, PickerAnswersTheColourUnderACellAndNothingOutside)
{
    Open({"?.", "#@"});
    int32_t colour = -1;
    // In a picture '?' gives a colour with no name, read back as PackColour(12, 34, 56).
    ASSERT_TRUE(PickColour(Doc, 0, 0, &colour));
    EXPECT_EQ(colour, PackColour(12, 34, 56));
    ASSERT_TRUE(PickColour(Doc, 1, 1, &colour));
    EXPECT_EQ(colour, ColourPlayerStart);
    // Reset so that the checks below show a miss leaves the output untouched.
    colour = -1;
    EXPECT_FALSE(PickColour(Doc, 2, 0, &colour));
    EXPECT_FALSE(PickColour(Doc, 0, -1, &colour));
    EXPECT_EQ(colour, -1);
}

// ---------------------------------------------------------------- the selection

TEST_F(Tools, SelectionIsClippedToTheLevelAndFollowsPasteAndMove)
{
    Open({"....", "....", "...."});
    // The corners may come in any order and are clipped: columns -2..3 become 0..3 (width 4) and
    // rows 1..5 become 1..2 (height 2) on this 4 by 3 level.
    SelectRectangle(Doc, 3, 5, -2, 1);
    EXPECT_TRUE(Doc.Selection.Active);
    EXPECT_EQ(Doc.Selection.C, 0);
    EXPECT_EQ(Doc.Selection.R, 1);
    EXPECT_EQ(Doc.Selection.Width, 4);
    EXPECT_EQ(Doc.Selection.Height, 2);

    SelectRectangle(Doc, 7, 0, 9, 2);
    EXPECT_FALSE(Doc.Selection.Active);

    SelectRectangle(Doc, 0, 0, 1, 1);
    ASSERT_TRUE(CopySelection(Doc));
    // The pasted block becomes the selection, clipped: a 2 by 2 block at column 3, row 2 keeps
    // only 1 by 1 on a 4 by 3 level.
    ASSERT_TRUE(PasteAt(Doc, 3, 2));
    EXPECT_TRUE(Doc.Selection.Active);
    EXPECT_EQ(Doc.Selection.C, 3);
    EXPECT_EQ(Doc.Selection.R, 2);
    EXPECT_EQ(Doc.Selection.Width, 1);
    EXPECT_EQ(Doc.Selection.Height, 1);

    SelectRectangle(Doc, 0, 0, 1, 0);
    // The selection moves with the cells, from (0, 0) by (1, 2) to (1, 2), and stays 2 wide.
    ASSERT_TRUE(MoveSelection(Doc, 1, 2));
    EXPECT_EQ(Doc.Selection.C, 1);
    EXPECT_EQ(Doc.Selection.R, 2);
    EXPECT_EQ(Doc.Selection.Width, 2);
}

// The clipboard outlives the level it came from: copy from one, paste into another.
TEST_F(Tools, ClipboardCarriesCellsBetweenDocuments)
{
    Open({"%-+", "..."});
    SelectRectangle(Doc, 0, 0, 2, 0);
    ASSERT_TRUE(CopySelection(Doc));
    // The source document is freed before the paste, so the clipboard must hold its own copy of
    // the cells.
    FreeDocument(Doc);

    TEditorDocument other = {};
    // A new 5 by 3 level whose outer cells are walls, as the expected picture shows.
    ASSERT_TRUE(NewLevel(other, 5, 3));
    ASSERT_TRUE(PasteAt(other, 1, 1));
    EXPECT_EQ(Picture(other), (TRows{"#####", "#%-+#", "#####"}));
    FreeDocument(other);
}

// ---------------------------------------------------------------- the lift's upper stop

struct TLiftCase {
    const char* Name;
    TRows Level;        // 'L' marks where the lower stop goes
    int32_t UpperRow;   // -1: none offered
};

// The shaft's column is 5; the cab reaches columns 3 to 7.
const TLiftCase LiftCases[] = {
    {"AboveTheNextFloorUp",
     {"###########", "#.........#", "#.........#", "######%####", "#.........#", "#.........#", "#....L....#", "###########"},
     2},
    {"ThroughAThickFloor",
     {"###########", "#.........#", "######%####", "###########", "#.........#", "#....L....#", "###########"},
     1},
    {"ThroughAHoleCutForTheShaft",
     {"###########", "#.........#", "#.........#", "###.....###", "#.........#", "#.........#", "#....L....#", "###########"},
     2},
    // Pickups and markers in the shaft are no floor.
    {"PastMarkersAndPickups",
     {"###########", "#.........#", "#.........#", "######%####", "#....x....#", "#....+....#", "#....L....#", "###########"},
     2},
    {"NoFloorAbove",
     {"###########", "#.........#", "#.........#", "#....L....#", "###########"},
     -1},
    {"NoRoofAtAll",
     {"...........", "....L......", "###########"},
     -1},
    // Above the floor up there is only row 0, where a stop would change nothing.
    {"FloorUpAtTheTop",
     {"...........", "#####%#####", "#....L....#", "###########"},
     -1},
};

void PrintTo(const TLiftCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class LiftOffer : public TDocFixture, public ::testing::WithParamInterface<TLiftCase> {};

// The 'L' is taken out before opening, so both calls see the level without it. With false, placing
// the stop answers the same row and changes only that cell. In AboveTheNextFloorUp the stop is on
// row 6 and the floor up is row 3, so the upper stop goes on row 2. In FloorUpAtTheTop only row 0
// lies above the floor, so the answer is -1.
TEST_P(LiftOffer, PlacesTheLowerStopAndAnswersWhereTheUpperOneGoes)
{
    const TLiftCase& t = GetParam();
    TRows level = t.Level;
    int32_t c = -1, r = -1;
    for (size_t i = 0; i < level.size(); i++)
        if (size_t at = level[i].find('L'); at != std::string::npos) {
            c = (int32_t)at;
            r = (int32_t)i;
            level[i][at] = '.';
        }
    Open(level);
    EXPECT_EQ(UpperStopRowFor(Doc, c, r), t.UpperRow);
    EXPECT_EQ(PlaceLiftLowerStop(Doc, c, r, false), t.UpperRow);
    // The placed lower stop shows as 'L', so the rows match the case's own rows whether or not an
    // upper row was found.
    EXPECT_EQ(Picture(Doc), t.Level);
}

INSTANTIATE_TEST_SUITE_P(Editor, LiftOffer, ::testing::ValuesIn(LiftCases),
                         [](const ::testing::TestParamInfo<TLiftCase>& info) { return std::string(info.param.Name); });

// A column past the right edge places nothing, answers -1 and records no undo step; a negative
// column is answered -1 too.
TEST_F(Tools, LiftOfferedOutsideTheLevelPlacesNothing)
{
    Open({"...", "###"});
    EXPECT_EQ(PlaceLiftLowerStop(Doc, 3, 0, false), -1);
    EXPECT_EQ(UpperStopRowFor(Doc, -1, 0), -1);
    EXPECT_FALSE(CanUndo(Doc));
}

}  // namespace
