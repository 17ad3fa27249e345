// A level being edited: its picture, what is selected, and the history of
// its edits for undo and redo. Pure logic: the screen draws it and feeds it
// the player's input; saving and loading files are the screen's as well.
//
//   TEditorDocument doc = {};
//   NewLevel(doc, 120, 40);                  // walls round, a floor, a start
//   FillRectangle(doc, 10, 30, 20, 38, wall);
//   Undo(doc);                               // doc.Changed is false again
//   FreeDocument(doc);
#pragma once
#include <stdint.h>

#include "level_image.h"

// Steps of undo a document keeps; the oldest goes when a newer one comes.
enum { EditorUndoDepth = 256 };

// The smallest new level: one open cell with walls round it.
enum { NewLevelMinSide = 3 };

// A run of cells along a row that had one colour and got another by an edit.
struct TEditSpan {
    int32_t Index;          // of the first cell, row by row from the top left
    int32_t Length;
    int32_t Before, After;
};

// TEditStep.Kind
enum {
    EditStepCells = 0,      // Spans changed colour, in this order
    EditStepResize = 1,     // the picture changed size; Spans hold the cells it lost
};

// One step of the history: what one edit changed, no more.
struct TEditStep {
    int32_t Kind;
    int64_t Serial;         // names the state this step leaves; never reused
    TEditSpan* Spans;
    int32_t SpanCount, SpanCapacity;
    // EditStepResize: the sizes before and after, and where an old cell
    // went: new column = old + ShiftC, new row = old + ShiftR. The lost
    // cells' spans index the old picture.
    int32_t OldWidth, OldHeight, NewWidth, NewHeight;
    int32_t ShiftC, ShiftR;
};

// The steps done (the first Applied of Count, oldest first) and undone (the
// rest, which the next edit forgets), in a ring of EditorUndoDepth.
struct TEditHistory {
    TEditStep Steps[EditorUndoDepth];
    int32_t First;          // ring index of the oldest step
    int32_t Count, Applied;
    TEditStep Pending;      // the edit under way (a pencil drag), not yet a step
    bool PendingOpen;
    int64_t NextSerial;
    int64_t BaseSerial;     // the state before the oldest step kept
    int64_t SavedSerial;    // the state last saved (MarkSaved)
};

struct TSelection {
    bool Active;
    int32_t C, R, Width, Height;    // inside the picture
};

// The pencil's drag under way.
struct TPencilStroke {
    bool Active;
    int32_t Colour;
    int32_t LastC, LastR;
    // A start colour moves one start along the drag: where it stands, and the
    // colour it covers there.
    int32_t StartIndex, Covered;
};

struct TEditorDocument {
    TLevelImage Image;      // Colours allocated by the document
    bool Changed;           // differs from the state last saved
    TSelection Selection;
    TPencilStroke Stroke;
    TEditHistory History;
    // The start cells: how many, and one of them when known (-1: look).
    int32_t StartCount;
    int32_t StartIndex;
};

// A new level of Width by Height (at least NewLevelMinSide a side):
// concrete all round, the bottom row the floor, open space inside, the
// start near the left above the floor. Forgets the old picture and its
// history. False, with the document as it was, when the size is not
// allowed or memory runs out.
bool NewLevel(TEditorDocument& Doc, int32_t Width, int32_t Height);
// The document takes a copy of a picture (as a file gave it; the colours
// are kept as they are) with a fresh history. False as NewLevel.
bool OpenLevelImage(TEditorDocument& Doc, const TLevelImage& Image);
// Frees the picture and the history; the document is empty again.
void FreeDocument(TEditorDocument& Doc);

// The sizes a level may have are the reader's (LevelSizeFits, level_image.h).

// Which corner stays where it is when a level changes size.
enum {
    KeepBottomLeft = 0,     // the floor is at the bottom: what a player expects
    KeepBottomRight = 1,
    KeepTopLeft = 2,
    KeepTopRight = 3,
};
// The level at a new size, the Keep corner's cells in place, cells beyond
// the old picture open space; one step of undo. False, with nothing
// changed, when the size is not allowed or memory runs out.
bool ResizeLevel(TEditorDocument& Doc, int32_t Width, int32_t Height, int32_t Keep);

// Undo and redo one step (a pencil drag under way ends first). False when
// there is none, or memory runs out for a resize (nothing changes then).
bool Undo(TEditorDocument& Doc);
bool Redo(TEditorDocument& Doc);
bool CanUndo(const TEditorDocument& Doc);
bool CanRedo(const TEditorDocument& Doc);
// The picture as it is now is the one saved: Changed is false, and becomes
// false again whenever undo or redo comes back to this state.
void MarkSaved(TEditorDocument& Doc);
// No state of the picture is the one saved (a level brought back from an
// autosave): Changed stays true whatever undo and redo do.
void MarkNeverSaved(TEditorDocument& Doc);
// A number for the picture as it is now: the same whenever undo or redo
// comes back to this state, another after any other edit. A pencil drag
// under way counts once it ends.
int64_t DocumentState(const TEditorDocument& Doc);
// Bytes the history holds besides the document's fixed record.
int64_t HistoryBytes(const TEditorDocument& Doc);
