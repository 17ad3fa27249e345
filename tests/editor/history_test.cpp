// Undo and redo: how deep, what a step costs, and the changed flag against
// the state last saved.
#include "editor_fixture.h"

namespace {

using History = TDocFixture;

const int32_t Brick = MapLegend[2].Colour;

// Edit number i paints cell i of row 1 of a wide level.
void PaintCell(TEditorDocument& Doc, int32_t I, int32_t Colour = Brick)
{
    PencilBegin(Doc, I + 1, 1, Colour);
    PencilEnd(Doc);
}

int32_t CountBricks(const TEditorDocument& Doc)
{
    int32_t n = 0;
    for (int32_t i = 0; i < Doc.Image.Width * Doc.Image.Height; i++)
        n += Doc.Image.Colours[i] == Brick;
    return n;
}

TEST_F(History, KeepsTheLastStepsUpToItsDepth)
{
    static_assert(EditorUndoDepth >= 200);
    const int32_t edits = EditorUndoDepth + 44;
    ASSERT_TRUE(NewLevel(Doc, edits + 2, 4));
    for (int32_t i = 0; i < edits; i++)
        PaintCell(Doc, i);

    int32_t undone = 0;
    while (Undo(Doc))
        undone++;
    EXPECT_EQ(undone, EditorUndoDepth);
    // The oldest edits are out of reach and stay.
    EXPECT_EQ(CountBricks(Doc), edits - EditorUndoDepth);
    EXPECT_EQ(LevelColour(Doc.Image, edits - EditorUndoDepth, 1), Brick);
    EXPECT_EQ(LevelColour(Doc.Image, edits - EditorUndoDepth + 1, 1), ColourFloor);

    int32_t redone = 0;
    while (Redo(Doc))
        redone++;
    EXPECT_EQ(redone, EditorUndoDepth);
    EXPECT_EQ(CountBricks(Doc), edits);
}

// A drag of a thousand moves is one step; undo in the middle of one ends it first.
TEST_F(History, APencilDragIsOneStep)
{
    ASSERT_TRUE(NewLevel(Doc, 40, 30));
    FillRectangle(Doc, 1, 1, 1, 1, Brick);
    PencilBegin(Doc, 2, 2, MapLegend[3].Colour);
    for (int32_t i = 0; i < 1000; i++)
        PencilTo(Doc, 2 + i % 30, 2 + (i * 7) % 25);
    EXPECT_TRUE(CanUndo(Doc));
    ASSERT_TRUE(Undo(Doc));     // the drag, ended by the undo
    EXPECT_EQ(LevelColour(Doc.Image, 1, 1), Brick);
    EXPECT_EQ(LevelColour(Doc.Image, 2, 2), ColourFloor);
    PencilTo(Doc, 5, 5);        // the drag is over: nothing
    EXPECT_EQ(LevelColour(Doc.Image, 5, 5), ColourFloor);
    ASSERT_TRUE(Undo(Doc));
    EXPECT_FALSE(CanUndo(Doc));
}

TEST_F(History, ANewEditForgetsWhatWasUndone)
{
    ASSERT_TRUE(NewLevel(Doc, 10, 4));
    PaintCell(Doc, 0);
    PaintCell(Doc, 1);
    ASSERT_TRUE(Undo(Doc));
    ASSERT_TRUE(CanRedo(Doc));
    PaintCell(Doc, 5);
    EXPECT_FALSE(CanRedo(Doc));
    EXPECT_FALSE(Redo(Doc));
    EXPECT_EQ(LevelColour(Doc.Image, 2, 1), ColourFloor);
}

// ---------------------------------------------------------------- the changed flag

TEST_F(History, ChangedIsFalseExactlyInTheStateSaved)
{
    ASSERT_TRUE(NewLevel(Doc, 10, 4));
    EXPECT_FALSE(Doc.Changed);
    PaintCell(Doc, 0);
    EXPECT_TRUE(Doc.Changed);
    PaintCell(Doc, 1);
    MarkSaved(Doc);
    EXPECT_FALSE(Doc.Changed);

    PaintCell(Doc, 2);
    EXPECT_TRUE(Doc.Changed);
    ASSERT_TRUE(Undo(Doc));
    EXPECT_FALSE(Doc.Changed);
    ASSERT_TRUE(Undo(Doc));
    EXPECT_TRUE(Doc.Changed);
    ASSERT_TRUE(Redo(Doc));
    EXPECT_FALSE(Doc.Changed);
    ASSERT_TRUE(Redo(Doc));
    EXPECT_TRUE(Doc.Changed);

    // A drag under way changes the level before it is a step.
    ASSERT_TRUE(Undo(Doc));
    PencilBegin(Doc, 7, 2, Brick);
    EXPECT_TRUE(Doc.Changed);
    PencilEnd(Doc);
    EXPECT_TRUE(Doc.Changed);
}

// Back to as many steps as the saved state had, but by another road: the
// level differs from what was saved.
TEST_F(History, ChangedAfterAnotherEditOfTheSameDepth)
{
    ASSERT_TRUE(NewLevel(Doc, 10, 4));
    PaintCell(Doc, 0);
    MarkSaved(Doc);
    ASSERT_TRUE(Undo(Doc));
    PaintCell(Doc, 3);
    EXPECT_TRUE(Doc.Changed);
    ASSERT_TRUE(Undo(Doc));
    EXPECT_TRUE(Doc.Changed);
}

// Saved before the oldest step kept: undoing all that is left stops short of it.
TEST_F(History, ChangedWhenTheSavedStateFellOffTheHistory)
{
    const int32_t edits = EditorUndoDepth + 3;
    ASSERT_TRUE(NewLevel(Doc, edits + 2, 4));
    for (int32_t i = 0; i < edits; i++)
        PaintCell(Doc, i);
    while (Undo(Doc))
        EXPECT_TRUE(Doc.Changed);
    EXPECT_EQ(CountBricks(Doc), edits - EditorUndoDepth);
}

// ---------------------------------------------------------------- memory

// A step costs what it changed: on a level of four million cells (16 MB),
// a hundred small edits, a flood fill of the whole inside and a rectangle
// keep far less than one copy of it.
TEST_F(History, AStepCostsWhatItChangedNotACopyOfTheLevel)
{
    const int32_t side = 2000;
    ASSERT_TRUE(NewLevel(Doc, side, side));
    const int64_t levelBytes = (int64_t)side * side * (int64_t)sizeof(int32_t);

    for (int32_t i = 0; i < 100; i++)
        PaintCell(Doc, i);
    EXPECT_LE(HistoryBytes(Doc), 100 * 64);

    int64_t before = HistoryBytes(Doc);
    ASSERT_TRUE(FloodFill(Doc, 500, 500, MapLegend[3].Colour));
    // One note a row of the fill, a few more where the row of bricks cuts it.
    EXPECT_LE(HistoryBytes(Doc) - before, (int64_t)(side + 200) * 16);

    before = HistoryBytes(Doc);
    ASSERT_TRUE(FillRectangle(Doc, 10, 10, 1009, 1009, Brick));
    EXPECT_LE(HistoryBytes(Doc) - before, 1000 * 16);

    before = HistoryBytes(Doc);
    ASSERT_TRUE(ResizeLevel(Doc, side + 100, side, KeepBottomLeft));
    EXPECT_EQ(HistoryBytes(Doc), before);   // nothing lost: nothing kept
    EXPECT_LT(HistoryBytes(Doc), levelBytes / 100);

    ASSERT_TRUE(Undo(Doc));
    ASSERT_TRUE(Undo(Doc));
    ASSERT_TRUE(Undo(Doc));
    EXPECT_EQ(LevelColour(Doc.Image, 500, 500), ColourFloor);
    EXPECT_EQ(CountBricks(Doc), 100);
}

// Freeing a step when it leaves the history: a long session on a small level
// holds at most a full history of its edits.
TEST_F(History, ForgottenStepsAreFreed)
{
    ASSERT_TRUE(NewLevel(Doc, 300, 4));
    for (int32_t i = 0; i < EditorUndoDepth; i++)
        PaintCell(Doc, i);
    const int64_t full = HistoryBytes(Doc);
    ASSERT_GT(full, 0);
    // Each round paints over the last in the other colour: every edit a step.
    for (int32_t round = 1; round <= 5; round++)
        for (int32_t i = 0; i < EditorUndoDepth; i++)
            PaintCell(Doc, i + round, round % 2 == 1 ? MapLegend[3].Colour : Brick);
    EXPECT_LE(HistoryBytes(Doc), full);
    for (int32_t i = 0; i < 10; i++)
        ASSERT_TRUE(Undo(Doc));
    PaintCell(Doc, 0, MapLegend[3].Colour);
    ASSERT_FALSE(CanRedo(Doc));
    EXPECT_LT(HistoryBytes(Doc), full);
}

}  // namespace
