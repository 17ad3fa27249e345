// The editor's tools as operations on a document, in cells (column C, row R
// from the top left). Each edit is one step of undo: a whole pencil drag, a
// rectangle, a line, a flood fill, a cut, a paste, a move. Cells outside the
// level are left out (a drag may leave the canvas). A tool answers false
// when it could not do all it should: nothing to act on, or memory ran out
// partway (what it did stays, one step of undo).
//
// The legend's rules: a level has one start, so placing a start moves the
// old one (the pencil carries it along a drag; the rectangle and the line
// put it at their end cell, the flood fill at the cell clicked).
#pragma once
#include <stdint.h>

#include "editor_document.h"
#include "level_image.h"

// A drag of the pencil: cells along the pointer's path, gaps between its
// positions drawn as lines, one step of undo when it ends. The eraser is the
// pencil with open space.
void PencilBegin(TEditorDocument& Doc, int32_t C, int32_t R, int32_t Colour);
void PencilTo(TEditorDocument& Doc, int32_t C, int32_t R);
void PencilEnd(TEditorDocument& Doc);
void EraserBegin(TEditorDocument& Doc, int32_t C, int32_t R);

// The cells of the rectangle with these corners (in any order), filled.
bool FillRectangle(TEditorDocument& Doc, int32_t C1, int32_t R1, int32_t C2, int32_t R2, int32_t Colour);
// The cells of a straight line from one cell to the other, both included.
bool DrawLine(TEditorDocument& Doc, int32_t C1, int32_t R1, int32_t C2, int32_t R2, int32_t Colour);
// The cell and every cell of its colour joined to it through edges.
bool FloodFill(TEditorDocument& Doc, int32_t C, int32_t R, int32_t Colour);
// The colour of a cell; false outside the level.
bool PickColour(const TEditorDocument& Doc, int32_t C, int32_t R, int32_t* Colour);

// A lift's cab is 5 cells wide: 2 either side of its column.
enum { LiftCabHalfWidth = 2 };
// Puts a lift's lower stop (the cab waiting there, or at the upper stop) and
// answers the row its upper stop belongs in, in the same column: the row
// above the next floor up (-1: no floor above, or outside the level). The
// screen offers it; placing it is one more step.
int32_t PlaceLiftLowerStop(TEditorDocument& Doc, int32_t C, int32_t R, bool CabAtTop);
// That row for a lower stop at C, R, without placing anything. A floor is a
// wall in the column, or on both sides of the cab where a player has cut
// the shaft's hole through it.
int32_t UpperStopRowFor(const TEditorDocument& Doc, int32_t C, int32_t R);

// The selection: a rectangle of cells inside the level.
void SelectRectangle(TEditorDocument& Doc, int32_t C1, int32_t R1, int32_t C2, int32_t R2);
void ClearSelection(TEditorDocument& Doc);

// The cells last copied or cut, from any document (Colours owned here).
extern TLevelImage EditorClipboard;
// The selected cells into the clipboard.
bool CopySelection(const TEditorDocument& Doc);
// Copies, then leaves open space there.
bool CutSelection(TEditorDocument& Doc);
// The clipboard with its top left corner at C, R, as much as fits; the
// pasted cells become the selection.
bool PasteAt(TEditorDocument& Doc, int32_t C, int32_t R);
// The selected cells DC columns and DR rows on, open space where they were;
// the selection follows them.
bool MoveSelection(TEditorDocument& Doc, int32_t DC, int32_t DR);
// Empties the clipboard (end of program, tests).
void FreeClipboard(void);
