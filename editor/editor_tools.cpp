// The tools: every change goes through PutCell, inside one edit each.
#include "editor_tools.h"

#include <cstdlib>
#include <cstring>

#include "editor_palette.h"
#include "editor_step.h"
#include "map_colours.h"

TLevelImage EditorClipboard = {};

// Cell coordinates from the screen may lie far off the level; beyond this
// reach they are taken as at it, which keeps a line's sums inside 64 bits.
enum { CellReach = 1 << 29 };

static int64_t Clamped(int64_t V, int64_t Low, int64_t High)
{
    return V < Low ? Low : V > High ? High : V;
}

static bool Inside(const TEditorDocument& Doc, int64_t C, int64_t R)
{
    return C >= 0 && R >= 0 && C < Doc.Image.Width && R < Doc.Image.Height;
}

// The one start, at that cell; false outside.
static bool PutStartAt(TEditorDocument& Doc, int32_t C, int32_t R)
{
    return Inside(Doc, C, R) && PutCell(Doc, CellIndex(Doc, C, R), ColourPlayerStart);
}

// The rectangle with these corners (in any order), as far as it lies inside
// the level; not Active when nothing does.
static TSelection RectangleInside(const TEditorDocument& Doc, int64_t C1, int64_t R1, int64_t C2, int64_t R2)
{
    const int64_t c0 = Clamped(C1 < C2 ? C1 : C2, 0, Doc.Image.Width), c1 = Clamped(C1 < C2 ? C2 : C1, -1, Doc.Image.Width - 1);
    const int64_t r0 = Clamped(R1 < R2 ? R1 : R2, 0, Doc.Image.Height), r1 = Clamped(R1 < R2 ? R2 : R1, -1, Doc.Image.Height - 1);
    if (c0 > c1 || r0 > r1)
        return TSelection{};
    return TSelection{true, (int32_t)c0, (int32_t)r0, (int32_t)(c1 - c0 + 1), (int32_t)(r1 - r0 + 1)};
}

// The cell at From + K / N of the way along Delta (N > 0): the nearest, a half
// rounded up in the level's own coordinates, so that a line drawn either way
// takes the same cells.
static int64_t CellAlong(int64_t From, int64_t Delta, int64_t K, int64_t N)
{
    const int64_t twice = 2 * (From * N + K * Delta) + N, over = 2 * N;
    return twice >= 0 ? twice / over : -((-twice + over - 1) / over);
}

// The cells of the line from (C1, R1) to (C2, R2) from step First on (0:
// its first cell), one a step along its longer axis; only the steps that
// fall inside the level along that axis are walked.
static bool PutLine(TEditorDocument& Doc, int64_t C1, int64_t R1, int64_t C2, int64_t R2, int32_t Colour, int64_t First)
{
    C1 = Clamped(C1, -CellReach, CellReach);
    R1 = Clamped(R1, -CellReach, CellReach);
    C2 = Clamped(C2, -CellReach, CellReach);
    R2 = Clamped(R2, -CellReach, CellReach);
    const int64_t dc = C2 - C1, dr = R2 - R1;
    const int64_t adc = dc < 0 ? -dc : dc, adr = dr < 0 ? -dr : dr;
    const int64_t steps = adc > adr ? adc : adr;
    int64_t low = First, high = steps;
    if (steps > 0) {
        const bool alongC = adc >= adr;
        const int64_t from = alongC ? C1 : R1;
        const int64_t size = alongC ? Doc.Image.Width : Doc.Image.Height;
        if ((alongC ? dc : dr) > 0) {
            low = low > -from ? low : -from;
            high = high < size - 1 - from ? high : size - 1 - from;
        } else {
            low = low > from - (size - 1) ? low : from - (size - 1);
            high = high < from ? high : from;
        }
    }
    for (int64_t k = low; k <= high; k++) {
        const int64_t c = steps > 0 ? CellAlong(C1, dc, k, steps) : C1;
        const int64_t r = steps > 0 ? CellAlong(R1, dr, k, steps) : R1;
        if (Inside(Doc, c, r) && !PutCell(Doc, CellIndex(Doc, (int32_t)c, (int32_t)r), Colour))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- the pencil

// A start carried along the drag: the cell it leaves gets back the colour it
// covered there.
static void CarryStart(TEditorDocument& Doc, int32_t C, int32_t R)
{
    TPencilStroke& stroke = Doc.Stroke;
    if (!Inside(Doc, C, R))
        return;
    const int32_t index = CellIndex(Doc, C, R);
    if (index == stroke.StartIndex)
        return;
    if (stroke.StartIndex >= 0 && !PutCell(Doc, stroke.StartIndex, stroke.Covered))
        return;
    const int32_t under = Doc.Image.Colours[index];
    if (!PutCell(Doc, index, ColourPlayerStart))
        return;
    stroke.StartIndex = index;
    stroke.Covered = under == ColourPlayerStart ? ColourFloor : under;
}

static void StrokeTo(TEditorDocument& Doc, int32_t C, int32_t R, int64_t First)
{
    TPencilStroke& stroke = Doc.Stroke;
    if (stroke.Colour == ColourPlayerStart)
        CarryStart(Doc, C, R);
    else
        PutLine(Doc, stroke.LastC, stroke.LastR, C, R, stroke.Colour, First);
    stroke.LastC = C;
    stroke.LastR = R;
}

void PencilBegin(TEditorDocument& Doc, int32_t C, int32_t R, int32_t Colour)
{
    BeginEdit(Doc);
    Doc.Stroke = TPencilStroke{true, Colour, C, R, -1, ColourFloor};
    StrokeTo(Doc, C, R, 0);
}

void PencilTo(TEditorDocument& Doc, int32_t C, int32_t R)
{
    if (Doc.Stroke.Active)
        StrokeTo(Doc, C, R, 1);
}

void PencilEnd(TEditorDocument& Doc)
{
    EndEdit(Doc);
}

void EraserBegin(TEditorDocument& Doc, int32_t C, int32_t R)
{
    PencilBegin(Doc, C, R, ColourFloor);
}

// ---------------------------------------------------------------- shapes

bool FillRectangle(TEditorDocument& Doc, int32_t C1, int32_t R1, int32_t C2, int32_t R2, int32_t Colour)
{
    BeginEdit(Doc);
    bool ok = true;
    if (Colour == ColourPlayerStart) {
        ok = PutStartAt(Doc, C2, R2);
    } else {
        const TSelection rect = RectangleInside(Doc, C1, R1, C2, R2);
        ok = rect.Active;
        for (int32_t r = rect.R; ok && r < rect.R + rect.Height; r++)
            for (int32_t c = rect.C; ok && c < rect.C + rect.Width; c++)
                ok = PutCell(Doc, CellIndex(Doc, c, r), Colour);
    }
    EndEdit(Doc);
    return ok;
}

bool DrawLine(TEditorDocument& Doc, int32_t C1, int32_t R1, int32_t C2, int32_t R2, int32_t Colour)
{
    BeginEdit(Doc);
    const bool ok = Colour == ColourPlayerStart ? PutStartAt(Doc, C2, R2)
                                                : PutLine(Doc, C1, R1, C2, R2, Colour, 0);
    EndEdit(Doc);
    return ok;
}

// ---------------------------------------------------------------- the flood fill

// Cells waiting to be filled from: the first cell of a run of the colour
// filled over, in the rows next to a run just filled.
struct TFillStack {
    int32_t* Cells;
    int32_t Count, Capacity;
};

static bool PushCell(TFillStack& Stack, int32_t Index)
{
    if (!RoomForOneMore(Stack.Cells, Stack.Count, Stack.Capacity, 256))
        return false;
    Stack.Cells[Stack.Count++] = Index;
    return true;
}

// The start of every run of Target in row R between columns Left and Right.
static bool PushRuns(const TEditorDocument& Doc, TFillStack& Stack, int32_t R, int32_t Left, int32_t Right, int32_t Target)
{
    const int32_t* row = Doc.Image.Colours + (int64_t)R * Doc.Image.Width;
    for (int32_t c = Left; c <= Right; c++)
        if (row[c] == Target && (c == Left || row[c - 1] != Target) && !PushCell(Stack, CellIndex(Doc, c, R)))
            return false;
    return true;
}

// Row by row: each cell taken from the stack grows to the whole run of the
// old colour it lies in, filled as one note, and the runs above and below
// it wait their turn.
static bool FillFrom(TEditorDocument& Doc, int32_t Seed, int32_t Colour)
{
    const int32_t width = Doc.Image.Width, height = Doc.Image.Height;
    int32_t* colours = Doc.Image.Colours;
    const int32_t target = colours[Seed];
    TFillStack stack = {};
    bool ok = PushCell(stack, Seed);
    while (ok && stack.Count > 0) {
        const int32_t index = stack.Cells[--stack.Count];
        if (colours[index] != target)
            continue;
        const int32_t r = index / width, c = index % width;
        const int32_t* row = colours + (int64_t)r * width;
        int32_t left = c, right = c;
        while (left > 0 && row[left - 1] == target)
            left--;
        while (right + 1 < width && row[right + 1] == target)
            right++;
        ok = PutRun(Doc, CellIndex(Doc, left, r), right - left + 1, Colour);
        if (ok && r > 0)
            ok = PushRuns(Doc, stack, r - 1, left, right, target);
        if (ok && r + 1 < height)
            ok = PushRuns(Doc, stack, r + 1, left, right, target);
    }
    free(stack.Cells);
    return ok;
}

bool FloodFill(TEditorDocument& Doc, int32_t C, int32_t R, int32_t Colour)
{
    if (!Inside(Doc, C, R))
        return false;
    const int32_t seed = CellIndex(Doc, C, R);
    if (Doc.Image.Colours[seed] == Colour)
        return true;
    BeginEdit(Doc);
    const bool ok = Colour == ColourPlayerStart ? PutStartAt(Doc, C, R) : FillFrom(Doc, seed, Colour);
    EndEdit(Doc);
    return ok;
}

bool PickColour(const TEditorDocument& Doc, int32_t C, int32_t R, int32_t* Colour)
{
    if (!Inside(Doc, C, R))
        return false;
    *Colour = LevelColour(Doc.Image, C, R);
    return true;
}

// ---------------------------------------------------------------- lifts

// A floor the lift in column C passes at row R: a wall in its column, or on
// both sides of its cab (a hole cut for the shaft). Outside is wall.
static bool FloorAcross(const TEditorDocument& Doc, int32_t C, int32_t R)
{
    const auto wall = [&](int64_t c) { return !Inside(Doc, c, R) || IsWallColour(LevelColour(Doc.Image, (int32_t)c, R)); };
    const int64_t beside = LiftCabHalfWidth + 1;
    return wall(C) || (wall(C - beside) && wall(C + beside));
}

int32_t UpperStopRowFor(const TEditorDocument& Doc, int32_t C, int32_t R)
{
    if (!Inside(Doc, C, R))
        return -1;
    int32_t r = R - 1;
    while (r >= 0 && !FloorAcross(Doc, C, r))
        r--;
    while (r >= 0 && FloorAcross(Doc, C, r))
        r--;
    // The shaft ends at row 1 anyway: a stop in row 0 would change nothing.
    return r >= 1 ? r : -1;
}

int32_t PlaceLiftLowerStop(TEditorDocument& Doc, int32_t C, int32_t R, bool CabAtTop)
{
    if (!Inside(Doc, C, R))
        return -1;
    BeginEdit(Doc);
    const bool put = PutCell(Doc, CellIndex(Doc, C, R), CabAtTop ? ColourLiftAtTop : ColourLiftAtBottom);
    EndEdit(Doc);
    return put ? UpperStopRowFor(Doc, C, R) : -1;
}

// ---------------------------------------------------------------- the selection

void SelectRectangle(TEditorDocument& Doc, int32_t C1, int32_t R1, int32_t C2, int32_t R2)
{
    Doc.Selection = RectangleInside(Doc, C1, R1, C2, R2);
}

void ClearSelection(TEditorDocument& Doc)
{
    Doc.Selection = TSelection{};
}

// The selected cells as a picture of their own (Colours allocated here).
static bool CopyBlock(const TEditorDocument& Doc, TLevelImage& Block)
{
    const TSelection& s = Doc.Selection;
    if (!s.Active)
        return false;
    int32_t* colours = (int32_t*)malloc((size_t)s.Width * (size_t)s.Height * sizeof(int32_t));
    if (colours == nullptr)
        return false;
    for (int32_t r = 0; r < s.Height; r++)
        memcpy(colours + (int64_t)r * s.Width, &LevelColour(Doc.Image, s.C, s.R + r), (size_t)s.Width * sizeof(int32_t));
    Block = TLevelImage{s.Width, s.Height, colours};
    return true;
}

static bool ClearSelected(TEditorDocument& Doc)
{
    const TSelection& s = Doc.Selection;
    for (int32_t r = s.R; r < s.R + s.Height; r++)
        for (int32_t c = s.C; c < s.C + s.Width; c++)
            if (!PutCell(Doc, CellIndex(Doc, c, r), ColourFloor))
                return false;
    return true;
}

// The block with its top left at (C, R), as much as lies inside; the block
// becomes the selection.
static bool PutBlock(TEditorDocument& Doc, const TLevelImage& Block, int64_t C, int64_t R)
{
    bool ok = true;
    for (int32_t r = 0; ok && r < Block.Height; r++)
        for (int32_t c = 0; ok && c < Block.Width; c++)
            if (Inside(Doc, C + c, R + r))
                ok = PutCell(Doc, CellIndex(Doc, (int32_t)(C + c), (int32_t)(R + r)), LevelColour(Block, c, r));
    Doc.Selection = RectangleInside(Doc, C, R, C + Block.Width - 1, R + Block.Height - 1);
    return ok;
}

bool CopySelection(const TEditorDocument& Doc)
{
    TLevelImage block = {};
    if (!CopyBlock(Doc, block))
        return false;
    FreeClipboard();
    EditorClipboard = block;
    return true;
}

bool CutSelection(TEditorDocument& Doc)
{
    if (!CopySelection(Doc))
        return false;
    BeginEdit(Doc);
    const bool ok = ClearSelected(Doc);
    EndEdit(Doc);
    return ok;
}

bool PasteAt(TEditorDocument& Doc, int32_t C, int32_t R)
{
    if (EditorClipboard.Colours == nullptr)
        return false;
    BeginEdit(Doc);
    const bool ok = PutBlock(Doc, EditorClipboard, C, R);
    EndEdit(Doc);
    return ok;
}

bool MoveSelection(TEditorDocument& Doc, int32_t DC, int32_t DR)
{
    TLevelImage block = {};
    if (!CopyBlock(Doc, block))
        return false;
    const int64_t c = (int64_t)Doc.Selection.C + DC, r = (int64_t)Doc.Selection.R + DR;
    BeginEdit(Doc);
    const bool ok = ClearSelected(Doc) && PutBlock(Doc, block, c, r);
    EndEdit(Doc);
    free(block.Colours);
    return ok;
}

void FreeClipboard(void)
{
    free(EditorClipboard.Colours);
    EditorClipboard = TLevelImage{};
}
