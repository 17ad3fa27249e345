// The drop-down list with its scroll bar, the slider and the scrolled box of
// lines: what the toolkit does while each is active, and each as a host draws
// it at rest.
#include "gui.h"

#include <cstring>

#include "fpu.h"
#include "kesta_bind.h"
#include "keys.h"

enum {
    RowHeight = GUI_ListLineHeight,   // the closed line and every row below it
    IconSize = GUI_ListIconSize,
    BarWidth = 12,            // scroll bar column
    ArrowSize = 12,
    ThumbHeight = 25,
    TrackHeight = 244,
    SliderThumbWidth = 9,     // a slider's thumb travels its width less this
    SliderHeight = 16,
    ScrollTravelSpare = 54,   // a box's thumb travels rows * RowHeight less this
    BoxMargin = 8,            // above and below a box's lines
    RestFillColour = 0x1E1A16,
    RestFrameColour = 0x788078,
    OpenFrameColour = 0xD8E0D8,
    SliderTrackColour = 0x505850,
};

static const TKERect ArrowUp = {144, 0, 12, 12}, ArrowUpPressed = {156, 0, 12, 12};
static const TKERect ArrowDown = {144, 37, 12, 12}, ArrowDownPressed = {156, 37, 12, 12};
static const TKERect ThumbNormal = {144, 12, 12, 25}, ThumbDragged = {156, 12, 12, 25};
static const TKERect TrackStrip = {144, 49, 12, 4};

// When High is below Low, a Value above High comes back as High, so callers keep High at least
// Low. ShownRows never exceeds a non-negative ItemCount, so FirstShown's upper bound is never
// negative.
static int32_t Clamp(int32_t Value, int32_t Low, int32_t High)
{
    return Value < Low ? Low : Value > High ? High : Value;
}

static void DrawSheet(float X, float Y, float W, float H, TKERect Region)
{
    GUI_SrcRect = Region;
    CSprite_Draw(GUI_Tex, X, Y, W, H, GUI_SrcRect, 255, 0, FX_BLEND);
}

// The control is free to start: nothing else holds the mouse (an active text
// field gives way).
static bool ControlsAtRest(void)
{
    return GUI_Mode == GUI_ModeNone || GUI_Mode == GUI_ModeEdit;
}

static bool NewPress(void)
{
    // True only on the frame the button goes down; while GUI_ButtonWasDown is set, a held button
    // does not count again.
    return Mouse_Down(MouseLeft) && !GUI_ButtonWasDown;
}

// ---------------------------------------------------------------- list

static int32_t ShownRows(const TMyList& List)
{
    // With fewer items than GUI_ListRows, only the items get rows: 3 items give 3 rows.
    return List.ItemCount < GUI_ListRows ? List.ItemCount : GUI_ListRows;
}

static bool HasScrollBar(const TMyList& List)
{
    // The thumb arithmetic divides by ItemCount - GUI_ListRows, so it runs only where this holds
    // and the divisor is positive.
    return List.ItemCount > GUI_ListRows;
}

static int32_t IconSpace(const TMyList& List)
{
    return List.Icons != nullptr ? IconSize : 0;
}

static float RowTop(const TMyList& List, int32_t Row)
{
    // Row r's top is 18 below the closed line's Y, plus r rows.
    return (float)(List.Y + 18 + RowHeight * Row);
}

// The first item shown, kept where the scroll bar can reach.
static int32_t FirstShown(const TMyList& List)
{
    // With 30 items and 20 rows shown, a Top of 25 reads as 10, so the last row is the last item.
    return Clamp(List.Top, 0, List.ItemCount - ShownRows(List));
}

static void ThumbFromTop(TMyList& List)
{
    // Top over the last possible Top, scaled to the travel: Top 5 of 10 puts the thumb halfway.
    // long double keeps the fraction from truncating to zero.
    List.Thumb = Round((long double)List.Top / (List.ItemCount - GUI_ListRows) * (int32_t)GUI_ListThumbTravel);
}

void GUI_ListUpdate(void)
{
    if (GUI_ActiveList == nullptr)
        return;
    TMyList& list = *GUI_ActiveList;
    const int32_t top = FirstShown(list);
    for (int32_t r = 0; r < ShownRows(list); r++) {
        // Each row's hit box is one pixel shorter than the row pitch.
        if (!GUI_MouseIn((float)(list.X + 2), RowTop(list, r), (float)(list.Width + 3), RowHeight - 1) || !GUI_Click())
            continue;
        GUI_PlayClick();
        // Selected is an index into Items: the first shown item plus the row.
        list.Selected = top + r;
        // Leaving list mode closes the list. The break means one click selects at most one row.
        GUI_Mode = GUI_ModeNone;
        break;
    }
}

static void DrawItem(const TMyList& List, int32_t Index, float X, float Y)
{
    // Item Index uses icon frame Index + 1.
    if (List.Icons != nullptr)
        ASprite_Draw(List.Icons, X, Y, IconSize, IconSize, Index + 1, 255, 0, FX_BLEND);
    char caption[GUI_ItemCapacity];
    // strncpy leaves the copy unterminated when the source fills the buffer, so the last byte is
    // set to zero on the next line.
    strncpy(caption, List.Items[Index], sizeof caption - 1);
    caption[sizeof caption - 1] = 0;
    // Cut to the glyphs that fit the width: Width 100 with 8-pixel glyphs keeps 12 characters. A
    // fit at or beyond the buffer, or a negative one, leaves the copy as it is.
    const int32_t fits = List.Width / GUI_GlyphWidth;
    if (fits >= 0 && fits < (int32_t)sizeof caption)
        caption[fits] = 0;
    GUI_DrawText(caption, false, X + (float)IconSpace(List), Y, 255);
}

static void DrawRows(const TMyList& List)
{
    const int32_t top = FirstShown(List);
    // The highlight spans Width + 11, less the scroll bar's column when one is shown.
    const float barWidth = (float)(List.Width + 11 - (HasScrollBar(List) ? BarWidth : 0));
    for (int32_t r = 0; r < ShownRows(List); r++) {
        const int32_t i = top + r;
        const float x = (float)(List.X + 2), y = RowTop(List, r);
        // While the list is open, hover wins over selection, so the chosen row under the cursor
        // shows the hover highlight. During a thumb drag no row hovers.
        if (GUI_Mode == GUI_ModeList && GUI_MouseIn(x, y, barWidth, RowHeight - 1))
            GUI_DrawHighlight(false, x, y, barWidth);
        else if (i == List.Selected)
            GUI_DrawHighlight(true, x, y, barWidth);
        DrawItem(List, i, x, y - 1);
    }
}

// One scroll arrow: a click moves the list a row, within its ends.
static void ScrollArrow(TMyList& List, float X, float Y, int32_t Step, TKERect Normal, TKERect Pressed)
{
    const bool on = GUI_MouseIn(X, Y, ArrowSize, ArrowSize);
    // Only in list mode, so the arrows ignore clicks while the thumb is dragged.
    if (GUI_Mode == GUI_ModeList && on && GUI_Click()) {
        GUI_PlayClick();
        // Top stays within 0 and the last full page, and the thumb follows so both agree.
        List.Top = Clamp(List.Top + Step, 0, List.ItemCount - GUI_ListRows);
        ThumbFromTop(List);
    }
    // Drawn pressed while the button is held over it, whatever the mode.
    DrawSheet(X, Y, ArrowSize, ArrowSize, on && Mouse_Down(MouseLeft) ? Pressed : Normal);
}

static void DragListThumb(TMyList& List, float X)
{
    const float y = (float)(List.Y + 31 + List.Thumb);
    // A held button is enough: the press need not start on the thumb.
    if (GUI_Mode == GUI_ModeList && Mouse_Down(MouseLeft) && GUI_MouseIn(X, y, BarWidth, ThumbHeight)) {
        GUI_PlayClick();
        GUI_Mode = GUI_ModeListThumb;
        // The offset keeps the grab point. With the thumb at 40 and the cursor at 50 the offset is
        // 10, and a cursor at 80 then puts the thumb at 70.
        GUI_DragOffset = GUI_CursorY - List.Thumb;
    } else if (GUI_Mode == GUI_ModeListThumb) {
        const int32_t last = List.ItemCount - GUI_ListRows;
        List.Thumb = Clamp(GUI_CursorY - GUI_DragOffset, 0, GUI_ListThumbTravel);
        // The thumb's share of its travel picks Top: with 10 as the last Top and a travel of 200,
        // a thumb at 100 gives Top 5.
        const int32_t top = Round((long double)last * ((long double)List.Thumb / (int32_t)GUI_ListThumbTravel));
        List.Top = top < last ? top : last;
        // Letting go keeps the list open: the release is not a click.
        if (!Mouse_Down(MouseLeft)) {
            GUI_PlayClick();
            GUI_Mode = GUI_ModeList;
            GUI_ButtonWasDown = false;
        }
    }
    const TKERect region = GUI_Mode == GUI_ModeListThumb ? ThumbDragged : ThumbNormal;
    // Drawn after the update, so the thumb shows this frame's position.
    DrawSheet(X, (float)(List.Y + 31 + List.Thumb), BarWidth, ThumbHeight, region);
}

void GUI_ListDraw(void)
{
    if (GUI_ActiveList == nullptr)
        return;
    TMyList& list = *GUI_ActiveList;
    // The panel sits just below the closed line and is sized by the rows shown.
    GUI_DrawPanel(255, (float)list.X, (float)(list.Y + 16), (float)(list.Width - 17), (float)(ShownRows(list) * RowHeight - 28));
    DrawRows(list);
    if (!HasScrollBar(list))
        return;
    const float sx = (float)(list.X + list.Width + 2);
    // The strip is stretched down the column before the arrows and thumb, which are drawn over it.
    DrawSheet(sx, (float)(list.Y + 30), BarWidth, TrackHeight, TrackStrip);
    ScrollArrow(list, sx, (float)(list.Y + 18), -1, ArrowUp, ArrowUpPressed);
    ScrollArrow(list, sx, (float)(list.Y + 262), +1, ArrowDown, ArrowDownPressed);
    // The thumb goes last, above the track and the arrows.
    DragListThumb(list, sx);
}

// Opening shows the chosen item among the rows.
static void OpenList(TMyList& List)
{
    GUI_PlayClick();
    GUI_ActiveList = &List;
    GUI_Mode = GUI_ModeList;
    const int32_t rows = ShownRows(List);
    // A chosen item outside the window becomes the last row shown: with 20 rows and item 35
    // chosen, Top becomes 16. A negative Selected gives a negative Top that the clamp lifts to 0.
    if (List.Selected < List.Top || List.Selected >= List.Top + rows)
        List.Top = List.Selected - rows + 1;
    List.Top = Clamp(List.Top, 0, List.ItemCount - rows);
    if (HasScrollBar(List))
        ThumbFromTop(List);
}

void GUI_HostList(TMyList& List)
{
    const float w = (float)(List.Width + 14);
    // Taken before the click test, so the frame that opens the list still draws the closed look.
    const bool open = (GUI_Mode == GUI_ModeList || GUI_Mode == GUI_ModeListThumb) && GUI_ActiveList == &List;
    // An empty list never opens.
    if (ControlsAtRest() && List.ItemCount > 0 && GUI_MouseIn((float)List.X, (float)List.Y, w, RowHeight - 1) && GUI_Click())
        OpenList(List);
    Pr2D_Rect((float)List.X, (float)List.Y, w + 1, RowHeight, RestFillColour, 230, 1);
    Pr2D_Rect((float)List.X, (float)List.Y, w + 1, RowHeight, open ? OpenFrameColour : RestFrameColour, 255, 0);
    // An out-of-range Selected, such as -1, leaves the closed line blank.
    if (List.Selected >= 0 && List.Selected < List.ItemCount)
        DrawItem(List, List.Selected, (float)(List.X + 2), (float)(List.Y - 1));
    DrawSheet((float)(List.X + List.Width + 2), (float)(List.Y + 2), ArrowSize, ArrowSize, open ? ArrowDownPressed : ArrowDown);
}

// ---------------------------------------------------------------- slider

static int32_t SliderTravel(const TMySlider& Slider)
{
    // A slider too narrow to move still answers a value.
    return Slider.Width - SliderThumbWidth > 0 ? Slider.Width - SliderThumbWidth : 1;
}

static int32_t SliderValue(const TMySlider& Slider)
{
    // An unbound slider shows the last value it reported.
    return Slider.Value != nullptr ? *Slider.Value : Slider.Last;
}

// Where the thumb's left edge sits for a value.
static long double ThumbOffset(const TMySlider& Slider, int32_t Value)
{
    // A Max of zero or less pins the thumb to the left edge and avoids a division by zero.
    if (Slider.Max <= 0)
        return 0;
    // With Width 109 the travel is 100, so value 25 of Max 50 sits 50 pixels in.
    return (long double)Value / Slider.Max * SliderTravel(Slider);
}

void GUI_SliderUpdate(void)
{
    if (GUI_ActiveSlider == nullptr)
        return;
    TMySlider& s = *GUI_ActiveSlider;
    // The cursor's distance from where the thumb's left edge would start, times Max. The product
    // is taken in 64 bits so a wide slider with a large Max cannot overflow.
    const int64_t product = (int64_t)(GUI_CursorX - s.X - s.Grab) * s.Max;
    // With X 100, Grab 4, cursor at 154, Max 50 and a travel of 100, the value is 50 * 50 / 100 =
    // 25, then clamped to 0..Max.
    const int32_t v = Clamp(Round((long double)product / SliderTravel(s)), 0, s.Max);
    if (s.Value != nullptr)
        *s.Value = v;
    // OnChange fires only when the value moves, so a still cursor reports nothing.
    if (v != s.Last && s.OnChange != nullptr)
        s.OnChange(v);
    s.Last = v;
}

void GUI_SliderDraw(void)
{
    if (GUI_ActiveSlider == nullptr)
        return;
    const TMySlider& s = *GUI_ActiveSlider;
    const int32_t value = SliderValue(s);
    // The value is printed 15 pixels right of the thumb's left edge.
    const int32_t x = Round(ThumbOffset(s, value) + s.X) + 15;
    GUI_DrawText(U_IntToStr(value), false, (float)x, (float)s.Y, 255);
}

void GUI_HostSlider(TMySlider& Slider)
{
    const int32_t thumbX = Slider.X + Round(ThumbOffset(Slider, SliderValue(Slider)));
    // A press anywhere on the slider's box starts the drag, but only a fresh press.
    if (ControlsAtRest() && NewPress() && GUI_MouseIn((float)Slider.X, (float)Slider.Y, (float)Slider.Width, SliderHeight)) {
        // Taken by the thumb it keeps its hold; a press on the track brings
        // the thumb's middle under the cursor.
        const bool onThumb = GUI_CursorX >= thumbX && GUI_CursorX <= thumbX + SliderThumbWidth;
        Slider.Grab = onThumb ? GUI_CursorX - thumbX : SliderThumbWidth / 2;
        // Set before the first update, so OnChange fires only if the press itself changes the
        // value.
        Slider.Last = SliderValue(Slider);
        GUI_ActiveSlider = &Slider;
        GUI_Mode = GUI_ModeSlider;
        // Updated at once, so a press on the track moves the thumb in the same frame.
        GUI_SliderUpdate();
    }
    const bool dragged = GUI_Mode == GUI_ModeSlider && GUI_ActiveSlider == &Slider;
    // Recomputed, since the update above may have moved the value.
    const int32_t x = Slider.X + Round(ThumbOffset(Slider, SliderValue(Slider)));
    Pr2D_Rect((float)Slider.X, (float)(Slider.Y + 6), (float)Slider.Width, 4, SliderTrackColour, 255, 1);
    DrawSheet((float)x, (float)Slider.Y, SliderThumbWidth, SliderHeight, dragged ? ThumbDragged : ThumbNormal);
}

// ---------------------------------------------------------------- scrolled box

static int32_t BoxRows(const TMyScroll& Scroll)
{
    // One row fewer than fit in Height, after integer division, leaving room for the margins.
    return Scroll.Height / RowHeight - 1;
}

static int32_t BoxTravel(const TMyScroll& Scroll)
{
    // This can be zero or negative for a short box, which then gets no scroll bar.
    return BoxRows(Scroll) * RowHeight - ScrollTravelSpare;
}

void GUI_ScrollDrag(void)
{
    if (GUI_ActiveScroll == nullptr)
        return;
    TMyScroll& s = *GUI_ActiveScroll;
    const int32_t rows = BoxRows(s), range = BoxTravel(s);
    s.Thumb = GUI_CursorY - GUI_DragOffset;
    if (s.Thumb < 0)
        s.Thumb = 0;
    if (s.Thumb > range)
        s.Thumb = range;
    // Hosts start a drag only on a box with room to travel.
    if (range > 0) {
        const int32_t first = Round((long double)s.Thumb / range * (s.LineCount - rows));
        s.First = first < s.LineCount - rows ? first : s.LineCount - rows;
    }
    // Release ends the drag and returns to no mode, unlike the list's thumb, whose drag returns to
    // list mode.
    if (!Mouse_Down(MouseLeft)) {
        GUI_PlayClick();
        GUI_Mode = GUI_ModeNone;
        GUI_ButtonWasDown = false;
    }
}

static void BoxThumbFromFirst(TMyScroll& Scroll)
{
    // The inverse of the drag mapping. It is reached only through the arrows, which exist only
    // when LineCount exceeds the rows, so the divisor is positive.
    Scroll.Thumb = Round((long double)Scroll.First / (Scroll.LineCount - BoxRows(Scroll)) * BoxTravel(Scroll));
}

static void BoxArrow(TMyScroll& Scroll, float X, float Y, int32_t Step, TKERect Normal, TKERect Pressed)
{
    const bool on = GUI_MouseIn(X, Y, ArrowSize, ArrowSize);
    // Unlike the list's arrows, these need no mode of their own, only controls at rest.
    if (ControlsAtRest() && on && GUI_Click()) {
        GUI_PlayClick();
        Scroll.First = Clamp(Scroll.First + Step, 0, Scroll.LineCount - BoxRows(Scroll));
        BoxThumbFromFirst(Scroll);
    }
    DrawSheet(X, Y, ArrowSize, ArrowSize, on && Mouse_Down(MouseLeft) ? Pressed : Normal);
}

static void BoxScrollBar(TMyScroll& Scroll)
{
    const int32_t rows = BoxRows(Scroll);
    const float sx = (float)(Scroll.X + Scroll.Width - BarWidth - 2);
    const int32_t top = Scroll.Y + BoxMargin;
    // The track fills the gap between the two arrows.
    DrawSheet(sx, (float)(top + ArrowSize), BarWidth, (float)(rows * RowHeight - 2 * ArrowSize), TrackStrip);
    BoxArrow(Scroll, sx, (float)top, -1, ArrowUp, ArrowUpPressed);
    // Placed so the down arrow's bottom meets the last row's bottom.
    BoxArrow(Scroll, sx, (float)(top + rows * RowHeight - ArrowSize), +1, ArrowDown, ArrowDownPressed);
    const float thumbY = (float)(top + ArrowSize + 2 + Scroll.Thumb);
    if (ControlsAtRest() && NewPress() && GUI_MouseIn(sx, thumbY, BarWidth, ThumbHeight)) {
        GUI_PlayClick();
        // Keeps the cursor's offset within the thumb for GUI_ScrollDrag.
        GUI_DragOffset = GUI_CursorY - Scroll.Thumb;
        GUI_ActiveScroll = &Scroll;
        GUI_Mode = GUI_ModeScroll;
    }
    const bool dragged = GUI_Mode == GUI_ModeScroll && GUI_ActiveScroll == &Scroll;
    DrawSheet(sx, thumbY, BarWidth, ThumbHeight, dragged ? ThumbDragged : ThumbNormal);
}

void GUI_HostScroll(TMyScroll& Scroll, const char* const* Lines)
{
    const int32_t rows = BoxRows(Scroll);
    // Matches the rule GUI_ScrollDrag relies on: no bar, and no drag, without room to travel.
    const bool scrolls = Scroll.LineCount > rows && BoxTravel(Scroll) > 0;
    Pr2D_Rect((float)Scroll.X, (float)Scroll.Y, (float)Scroll.Width, (float)Scroll.Height, RestFillColour, 230, 1);
    Pr2D_Rect((float)Scroll.X, (float)Scroll.Y, (float)Scroll.Width, (float)Scroll.Height, RestFrameColour, 255, 0);
    const int32_t first = scrolls ? Clamp(Scroll.First, 0, Scroll.LineCount - rows) : 0;
    const int32_t fits = (Scroll.Width - BarWidth - 8) / GUI_GlyphWidth;
    // Lines must hold LineCount strings; a short list stops the loop early.
    for (int32_t r = 0; r < rows && first + r < Scroll.LineCount; r++) {
        char line[GUI_ItemCapacity];
        strncpy(line, Lines[first + r], sizeof line - 1);
        line[sizeof line - 1] = 0;
        if (fits >= 0 && fits < (int32_t)sizeof line)
            line[fits] = 0;
        GUI_DrawText(line, false, (float)(Scroll.X + 2), (float)(Scroll.Y + BoxMargin - 1 + RowHeight * r), 255);
    }
    if (scrolls)
        BoxScrollBar(Scroll);
}
