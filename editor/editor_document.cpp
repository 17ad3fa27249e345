// A document's picture: new, opened, resized, freed.
#include <cstdlib>
#include <cstring>

#include "editor_step.h"
#include "map_colours.h"
#include "u_const.h"

// Width and Height are widened to size_t before multiplying; the result is null when memory runs
// out.
static int32_t* NewColours(int32_t Width, int32_t Height)
{
    return (int32_t*)malloc((size_t)Width * (size_t)Height * sizeof(int32_t));
}

// The picture becomes Colours (allocated here), with a fresh history.
static void TakePicture(TEditorDocument& Doc, int32_t* Colours, int32_t Width, int32_t Height)
{
    free(Doc.Image.Colours);
    Doc.Image = TLevelImage{Width, Height, Colours};
    Doc.Selection = TSelection{};
    // The starts are recounted because the running count belonged to the old picture.
    // ForgetHistory keeps NextSerial, so DocumentState afterwards differs from every state of the
    // old picture.
    CountStarts(Doc);
    ForgetHistory(Doc);
}

bool NewLevel(TEditorDocument& Doc, int32_t Width, int32_t Height)
{
    // The size is checked before allocating, so a refused size leaves the document untouched.
    if (!LevelSizeFits(Width, Height) || Width < NewLevelMinSide || Height < NewLevelMinSide)
        return false;
    int32_t* colours = NewColours(Width, Height);
    if (colours == nullptr)
        return false;
    // Concrete is what the loader makes of any colour it does not know.
    const int32_t wall = MapLegend[1].Colour;
    for (int32_t r = 0; r < Height; r++)
        for (int32_t c = 0; c < Width; c++) {
            const bool edge = r == 0 || c == 0 || r == Height - 1 || c == Width - 1;
            colours[(int64_t)r * Width + c] = edge ? wall : ColourFloor;
        }
    // The start's column is 2, or Width - 2 when that is smaller. For Width 3 it is column 1, the
    // only inner column, on the row just above the bottom wall.
    const int32_t startC = Width - 2 < 2 ? Width - 2 : 2;
    colours[(int64_t)(Height - 2) * Width + startC] = ColourPlayerStart;
    TakePicture(Doc, colours, Width, Height);
    return true;
}

bool OpenLevelImage(TEditorDocument& Doc, const TLevelImage& Image)
{
    if (Image.Colours == nullptr || !LevelSizeFits(Image.Width, Image.Height))
        return false;
    int32_t* colours = NewColours(Image.Width, Image.Height);
    if (colours == nullptr)
        return false;
    // The caller keeps its own buffer, and the document works on this copy.
    memcpy(colours, Image.Colours, (size_t)Image.Width * (size_t)Image.Height * sizeof(int32_t));
    TakePicture(Doc, colours, Image.Width, Image.Height);
    return true;
}

void FreeDocument(TEditorDocument& Doc)
{
    ForgetHistory(Doc);
    free(Doc.Image.Colours);
    Doc = TEditorDocument{};
}

// Builds a Width by Height picture in which old cell (c, r) lands at (c + ShiftC, r + ShiftR), and
// cells with no old cell are open space; it frees the old colours and recounts the starts. It
// checks no size and notes nothing in the history. Example: going from 6 wide to 4 with ShiftC -2
// gives c0 0 and c1 4, so each row copies old columns 2 to 5.
bool ReshapeLevel(TEditorDocument& Doc, int32_t Width, int32_t Height, int32_t ShiftC, int32_t ShiftR)
{
    int32_t* colours = NewColours(Width, Height);
    if (colours == nullptr)
        return false;
    const TLevelImage old = Doc.Image;
    // The new columns and rows an old cell lands in.
    const int32_t c0 = ShiftC > 0 ? ShiftC : 0, c1 = old.Width + ShiftC < Width ? old.Width + ShiftC : Width;
    const int32_t r0 = ShiftR > 0 ? ShiftR : 0, r1 = old.Height + ShiftR < Height ? old.Height + ShiftR : Height;
    for (int32_t r = 0; r < Height; r++) {
        int32_t* row = colours + (int64_t)r * Width;
        int32_t c = 0;
        // Rows outside r0..r1, or a picture with no overlapping column, are filled entirely by the
        // open-space loop below.
        if (r >= r0 && r < r1 && c0 < c1) {
            for (; c < c0; c++)
                row[c] = ColourFloor;
            memcpy(row + c0, &LevelColour(old, c0 - ShiftC, r - ShiftR), (size_t)(c1 - c0) * sizeof(int32_t));
            c = c1;
        }
        for (; c < Width; c++)
            row[c] = ColourFloor;
    }
    free(old.Colours);
    Doc.Image = TLevelImage{Width, Height, colours};
    CountStarts(Doc);
    return true;
}

bool ResizeLevel(TEditorDocument& Doc, int32_t Width, int32_t Height, int32_t Keep)
{
    if (!LevelSizeFits(Width, Height) || Keep < KeepBottomLeft || Keep > KeepTopRight)
        return false;
    const TLevelImage old = Doc.Image;
    if (Width == old.Width && Height == old.Height)
        return true;
    const bool right = Keep == KeepBottomRight || Keep == KeepTopRight;
    const bool bottom = Keep == KeepBottomLeft || Keep == KeepBottomRight;
    // BeginEdit commits any drag still open, so the resize becomes an undo step of its own.
    BeginEdit(Doc);
    TEditStep& step = Doc.History.Pending;
    step.Kind = EditStepResize;
    step.OldWidth = old.Width;
    step.OldHeight = old.Height;
    step.NewWidth = Width;
    step.NewHeight = Height;
    // Keeping a right or bottom corner shifts every old cell by the growth. Going from 10 wide to
    // 14 keeping the right gives ShiftC 4; going to 7 gives -3, which drops old columns 0 to 2.
    step.ShiftC = right ? Width - old.Width : 0;
    step.ShiftR = bottom ? Height - old.Height : 0;
    // Undo brings back the cells that fall outside.
    for (int32_t r = 0; r < old.Height; r++)
        for (int32_t c = 0; c < old.Width; c++) {
            const int32_t nc = c + step.ShiftC, nr = r + step.ShiftR;
            if (nc >= 0 && nr >= 0 && nc < Width && nr < Height)
                continue;
            const int32_t colour = LevelColour(old, c, r);
            if (!NoteChange(step, r * old.Width + c, 1, colour, ColourFloor)) {
                CancelEdit(Doc);
                return false;
            }
        }
    if (!ReshapeLevel(Doc, Width, Height, step.ShiftC, step.ShiftR)) {
        CancelEdit(Doc);
        return false;
    }
    Doc.Selection = TSelection{};
    EndEdit(Doc);
    return true;
}
