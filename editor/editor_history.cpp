// The history of a document's edits: each step keeps only the runs of cells
// it changed, so undo costs memory by what an edit did, never a copy of the
// level.
#include <cstdlib>
#include <cstring>

#include "editor_step.h"
#include "map_colours.h"

// ---------------------------------------------------------------- the start cells

void WriteColour(TEditorDocument& Doc, int32_t Index, int32_t Colour)
{
    // Every write that may touch a start goes through here to keep StartCount exact. StartIndex
    // follows the newest start written and becomes -1 (look) when the known start is overwritten.
    int32_t& cell = Doc.Image.Colours[Index];
    if (cell == ColourPlayerStart) {
        Doc.StartCount--;
        if (Doc.StartIndex == Index)
            Doc.StartIndex = -1;
    }
    if (Colour == ColourPlayerStart) {
        Doc.StartCount++;
        Doc.StartIndex = Index;
    }
    cell = Colour;
}

// Used after the whole picture is replaced. StartIndex ends at the last start in row order, or -1
// when there is none.
void CountStarts(TEditorDocument& Doc)
{
    Doc.StartCount = 0;
    Doc.StartIndex = -1;
    const int32_t cells = Doc.Image.Width * Doc.Image.Height;
    for (int32_t i = 0; i < cells; i++)
        if (Doc.Image.Colours[i] == ColourPlayerStart) {
            Doc.StartCount++;
            Doc.StartIndex = i;
        }
}

// ---------------------------------------------------------------- notes

static void FreeStep(TEditStep& Step)
{
    free(Step.Spans);
    Step = TEditStep{};
}

// Extends the last span when this change continues it with the same Before and After: cell 10 then
// cell 11, both floor to wall, become one span {10, 2}. Returns false, with nothing noted, when
// RoomForOneMore fails.
bool NoteChange(TEditStep& Step, int32_t Index, int32_t Length, int32_t Before, int32_t After)
{
    if (Step.SpanCount > 0) {
        TEditSpan& last = Step.Spans[Step.SpanCount - 1];
        if (last.Before == Before && last.After == After && last.Index + last.Length == Index) {
            last.Length += Length;
            return true;
        }
    }
    if (!RoomForOneMore(Step.Spans, Step.SpanCount, Step.SpanCapacity, 16))
        return false;
    Step.Spans[Step.SpanCount++] = TEditSpan{Index, Length, Before, After};
    return true;
}

// A cell's new colour, noted; no rule applied.
static bool PutPlain(TEditorDocument& Doc, int32_t Index, int32_t Colour)
{
    const int32_t before = Doc.Image.Colours[Index];
    // Unchanged cells note nothing, so a step made only of such writes stays empty and EndEdit
    // drops it.
    if (before == Colour)
        return true;
    if (!NoteChange(Doc.History.Pending, Index, 1, before, Colour))
        return false;
    WriteColour(Doc, Index, Colour);
    Doc.Changed = true;
    return true;
}

// Every start but the cell at Keep becomes open space: the known one when
// there is just that, else all found in one pass.
static bool ClearOtherStarts(TEditorDocument& Doc, int32_t Keep)
{
    // Counts the starts other than Keep itself: with StartCount 2 and Keep already a start, one
    // other is left.
    const int32_t others = Doc.StartCount - (Doc.Image.Colours[Keep] == ColourPlayerStart ? 1 : 0);
    if (others <= 0)
        return true;
    if (others == 1 && Doc.StartIndex >= 0 && Doc.StartIndex != Keep)
        return PutPlain(Doc, Doc.StartIndex, ColourFloor);
    const int32_t cells = Doc.Image.Width * Doc.Image.Height;
    for (int32_t i = 0; i < cells; i++)
        if (i != Keep && Doc.Image.Colours[i] == ColourPlayerStart && !PutPlain(Doc, i, ColourFloor))
            return false;
    return true;
}

bool PutCell(TEditorDocument& Doc, int32_t Index, int32_t Colour)
{
    // Putting a start first turns every other start into open space within the same pending step,
    // so a single undo brings both back.
    if (Colour == ColourPlayerStart && !ClearOtherStarts(Doc, Index))
        return false;
    return PutPlain(Doc, Index, Colour);
}

bool PutRun(TEditorDocument& Doc, int32_t Index, int32_t Length, int32_t Colour)
{
    // Only the first cell's colour is noted as Before for the whole run, and undo restores every
    // cell of the run to it, so the run must be of one colour.
    const int32_t before = Doc.Image.Colours[Index];
    if (before == Colour || Length <= 0)
        return true;
    if (!NoteChange(Doc.History.Pending, Index, Length, before, Colour))
        return false;
    if (before == ColourPlayerStart) {
        for (int32_t i = Index; i < Index + Length; i++)
            WriteColour(Doc, i, Colour);
    } else {
        int32_t* cell = Doc.Image.Colours + Index;
        for (int32_t i = 0; i < Length; i++)
            cell[i] = Colour;
    }
    Doc.Changed = true;
    return true;
}

// ---------------------------------------------------------------- steps

static TEditStep& StepAt(TEditHistory& History, int32_t Order)
{
    return History.Steps[(History.First + Order) % EditorUndoDepth];
}

// Returns the newest applied step's serial, or BaseSerial when every kept step is undone.
static int64_t StateSerial(const TEditHistory& History)
{
    if (History.Applied == 0)
        return History.BaseSerial;
    return History.Steps[(History.First + History.Applied - 1) % EditorUndoDepth].Serial;
}

int64_t DocumentState(const TEditorDocument& Doc)
{
    return StateSerial(Doc.History);
}

static void UpdateChanged(TEditorDocument& Doc)
{
    const TEditHistory& h = Doc.History;
    // A drag that has changed cells but is not yet a step also counts as a change.
    Doc.Changed = h.Pending.SpanCount > 0 || StateSerial(h) != h.SavedSerial;
}

void BeginEdit(TEditorDocument& Doc)
{
    EndEdit(Doc);
    Doc.History.Pending = TEditStep{};
    Doc.History.PendingOpen = true;
}

void CancelEdit(TEditorDocument& Doc)
{
    FreeStep(Doc.History.Pending);
    Doc.History.PendingOpen = false;
    Doc.Stroke.Active = false;
    UpdateChanged(Doc);
}

void EndEdit(TEditorDocument& Doc)
{
    TEditHistory& h = Doc.History;
    Doc.Stroke.Active = false;
    if (!h.PendingOpen)
        return;
    h.PendingOpen = false;
    TEditStep& pending = h.Pending;
    // A cell edit that changed nothing is not kept. A resize is kept even with no spans, since
    // growing loses no cell.
    if (pending.Kind == EditStepCells && pending.SpanCount == 0) {
        FreeStep(pending);
        UpdateChanged(Doc);
        return;
    }
    // A new edit forgets what was undone; a full ring forgets the oldest.
    while (h.Count > h.Applied)
        FreeStep(StepAt(h, --h.Count));
    // Undone steps were freed just above, so the ring is only full when every kept step is
    // applied. Dropping the oldest step moves BaseSerial to its serial, which is the state now
    // reached by undoing everything.
    if (h.Count == EditorUndoDepth) {
        h.BaseSerial = StepAt(h, 0).Serial;
        FreeStep(StepAt(h, 0));
        h.First = (h.First + 1) % EditorUndoDepth;
        h.Count--;
        h.Applied--;
    }
    // Kept for long: no more room than the notes take.
    if (pending.SpanCount > 0 && pending.SpanCount < pending.SpanCapacity) {
        // When realloc fails, the larger block is kept, and it still holds the notes.
        TEditSpan* fitted = (TEditSpan*)realloc(pending.Spans, (size_t)pending.SpanCount * sizeof(TEditSpan));
        if (fitted != nullptr) {
            pending.Spans = fitted;
            pending.SpanCapacity = pending.SpanCount;
        }
    }
    pending.Serial = ++h.NextSerial;
    // The ring slot takes the spans' pointer, and Pending is emptied so that the ring alone owns
    // them.
    StepAt(h, h.Count) = pending;
    pending = TEditStep{};
    h.Count++;
    h.Applied++;
    UpdateChanged(Doc);
}

void ForgetHistory(TEditorDocument& Doc)
{
    TEditHistory& h = Doc.History;
    for (int32_t i = 0; i < h.Count; i++)
        FreeStep(StepAt(h, i));
    FreeStep(h.Pending);
    // NextSerial outlives the reset so serials are never reused, and no state of a new picture
    // equals one of the old.
    const int64_t serial = h.NextSerial;
    h = TEditHistory{};
    h.NextSerial = serial;
    h.BaseSerial = h.SavedSerial = serial;
    Doc.Stroke = TPencilStroke{};
    Doc.Changed = false;
}

// Back to the state before the step: the notes' old colours, last first.
static bool TakeBack(TEditorDocument& Doc, const TEditStep& Step)
{
    // The picture is reshaped back first, because a resize's spans index the old picture and fit
    // only once it is restored.
    if (Step.Kind == EditStepResize) {
        if (!ReshapeLevel(Doc, Step.OldWidth, Step.OldHeight, -Step.ShiftC, -Step.ShiftR))
            return false;
        Doc.Selection.Active = false;
    }
    // Spans are undone last first so that a cell changed twice in one step ends at its oldest
    // colour: for cell 5 going floor to wall, then wall to brick, this writes wall and then floor.
    for (int32_t s = Step.SpanCount - 1; s >= 0; s--) {
        const TEditSpan& span = Step.Spans[s];
        for (int32_t i = span.Index + span.Length - 1; i >= span.Index; i--)
            WriteColour(Doc, i, span.Before);
    }
    return true;
}

static bool DoAgain(TEditorDocument& Doc, const TEditStep& Step)
{
    if (Step.Kind == EditStepResize) {
        Doc.Selection.Active = false;
        return ReshapeLevel(Doc, Step.NewWidth, Step.NewHeight, Step.ShiftC, Step.ShiftR);
    }
    for (int32_t s = 0; s < Step.SpanCount; s++) {
        const TEditSpan& span = Step.Spans[s];
        for (int32_t i = span.Index; i < span.Index + span.Length; i++)
            WriteColour(Doc, i, span.After);
    }
    return true;
}

bool Undo(TEditorDocument& Doc)
{
    // A drag under way becomes a step first, so it is the step that gets undone.
    EndEdit(Doc);
    TEditHistory& h = Doc.History;
    if (h.Applied == 0 || !TakeBack(Doc, StepAt(h, h.Applied - 1)))
        return false;
    // Applied drops only once the picture is back, so a failed reshape leaves both history and
    // picture as they were.
    h.Applied--;
    UpdateChanged(Doc);
    return true;
}

bool Redo(TEditorDocument& Doc)
{
    EndEdit(Doc);
    TEditHistory& h = Doc.History;
    if (h.Applied == h.Count || !DoAgain(Doc, StepAt(h, h.Applied)))
        return false;
    h.Applied++;
    UpdateChanged(Doc);
    return true;
}

bool CanUndo(const TEditorDocument& Doc)
{
    const TEditHistory& h = Doc.History;
    return h.Applied > 0 || (h.PendingOpen && h.Pending.SpanCount > 0);
}

bool CanRedo(const TEditorDocument& Doc)
{
    const TEditHistory& h = Doc.History;
    // Committing a drag that has changed cells would forget the undone steps, so redo is refused
    // while one is open.
    return h.Applied < h.Count && !(h.PendingOpen && h.Pending.SpanCount > 0);
}

void MarkSaved(TEditorDocument& Doc)
{
    EndEdit(Doc);
    Doc.History.SavedSerial = StateSerial(Doc.History);
    Doc.Changed = false;
}

void MarkNeverSaved(TEditorDocument& Doc)
{
    // Serials start at zero and only grow, so -1 matches no state.
    Doc.History.SavedSerial = -1;
    Doc.Changed = true;
}

int64_t HistoryBytes(const TEditorDocument& Doc)
{
    const TEditHistory& h = Doc.History;
    // Counts capacity rather than used spans, since capacity is what stays allocated.
    int64_t bytes = (int64_t)h.Pending.SpanCapacity * (int64_t)sizeof(TEditSpan);
    for (int32_t i = 0; i < h.Count; i++)
        bytes += (int64_t)h.Steps[(h.First + i) % EditorUndoDepth].SpanCapacity * (int64_t)sizeof(TEditSpan);
    return bytes;
}
