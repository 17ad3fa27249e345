// Inside the editor: how an edit changes cells so that undo can take it
// back. Every tool changes the picture through these, one step an edit:
//
//   BeginEdit(doc);
//   PutCell(doc, index, colour);   // as many as the edit changes
//   EndEdit(doc);                  // one step of undo, if anything changed
#pragma once
#include <stdint.h>
#include <stdlib.h>

#include "editor_document.h"

// Opens the document's pending step; a pencil drag still under way ends
// first, as its own step.
void BeginEdit(TEditorDocument& Doc);
// Drops the pending step unmade: for an edit that noted changes to come and
// then could not make them.
void CancelEdit(TEditorDocument& Doc);
// Makes the pending step one step of the history (none when it changed
// nothing), and ends a pencil drag.
void EndEdit(TEditorDocument& Doc);

// Gives cell Index the colour, noted in the pending step. A start moves the
// old one (to open space): a level has one start. False when memory runs
// out for the note; the cell is left as it was then.
bool PutCell(TEditorDocument& Doc, int32_t Index, int32_t Colour);
// Length cells from Index along a row, all of one colour now, get another
// (never the start's): one note for the whole run.
bool PutRun(TEditorDocument& Doc, int32_t Index, int32_t Length, int32_t Colour);
// Notes a change in Step: extends its last span when the change continues
// it. False when memory runs out.
bool NoteChange(TEditStep& Step, int32_t Index, int32_t Length, int32_t Before, int32_t After);

// Writes a colour without a note (undo, redo, a new picture), keeping count
// of the start cells.
void WriteColour(TEditorDocument& Doc, int32_t Index, int32_t Colour);
// Counts the start cells of the whole picture again.
void CountStarts(TEditorDocument& Doc);

// Makes room for one more entry at the end of a list that doubles as it
// fills, from First entries; false when memory runs out.
template <typename T>
bool RoomForOneMore(T*& List, int32_t Count, int32_t& Capacity, int32_t First)
{
    if (Count < Capacity)
        return true;
    if (Capacity > INT32_MAX / 2)
        return false;
    const int32_t room = Capacity < First ? First : Capacity * 2;
    T* grown = (T*)realloc(List, (size_t)room * sizeof(T));
    if (grown == nullptr)
        return false;
    List = grown;
    Capacity = room;
    return true;
}

// The cell index of column C, row R (inside the picture).
inline int32_t CellIndex(const TEditorDocument& Doc, int32_t C, int32_t R)
{
    return R * Doc.Image.Width + C;
}

// Forgets every step, done and undone, and the pending one; the picture as
// it is now counts as saved.
void ForgetHistory(TEditorDocument& Doc);
// Gives the picture a new size, an old cell going to (column + ShiftC, row +
// ShiftR) when that lies inside and the rest open space; no note. False,
// with nothing changed, when memory runs out.
bool ReshapeLevel(TEditorDocument& Doc, int32_t Width, int32_t Height, int32_t ShiftC, int32_t ShiftR);
