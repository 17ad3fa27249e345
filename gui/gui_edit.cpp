// Text fields: the editing step of the active field, its selection and the
// clipboard, and the field as a host draws it and hands it the mouse.
#include "gui.h"

#include <cstring>

#include "fpu.h"
#include "kesta_bind.h"
#include "keys.h"

enum {
    TextLeft = 3,           // the first glyph's cell starts this far into the box
    CaretBlinkTicks = 50,   // half a blink period, in 10 ms ticks
    EditFillColour = 0x1E1A16,
    EditFrameColour = 0x788078,
    EditFocusColour = 0xD8E0D8,
    SelectionColour = 0xA05A28,
    CaretColour = 0xF0F0F0,
};

static int32_t Length(const char* Text)
{
    return (int32_t)strlen(Text);
}

static int32_t Clamp(int32_t Value, int32_t Low, int32_t High)
{
    return Value < Low ? Low : Value > High ? High : Value;
}

// Copies at most Room - 1 characters of Source and a zero.
static void CopyText(char* Dest, const char* Source, int32_t Room)
{
    if (Room < 1)
        return;
    int32_t n = Length(Source);
    if (n > Room - 1)
        n = Room - 1;
    memmove(Dest, Source, (size_t)n);
    Dest[n] = 0;
}

static void ComposeText(TMyEdit& Edit)
{
    char whole[GUI_EditCapacity * 2];
    strcpy(whole, Edit.Before);
    strcat(whole, Edit.After);
    CopyText(Edit.Text, whole, GUI_EditCapacity);
}

static void RestartTextInput(TMyEdit& Edit)
{
    Key_BeginReadText(Edit.Before);
}

static bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

// Removes every non-digit in place; answers whether anything went.
static bool KeepDigits(char* Text)
{
    char* out = Text;
    for (const char* in = Text; *in != 0; in++)
        if (IsDigit(*in))
            *out++ = *in;
    const bool changed = *out != 0;
    *out = 0;
    return changed;
}

bool GUI_EditHasSelection(const TMyEdit& Edit)
{
    return Edit.Sel1 != Edit.Sel2;
}

// The selection as a start and a count, inside the text whatever the ends say.
static void SelectionRange(const TMyEdit& Edit, int32_t& Start, int32_t& Count)
{
    const int32_t length = Length(Edit.Text);
    const int32_t low = Clamp(Edit.Sel1 < Edit.Sel2 ? Edit.Sel1 : Edit.Sel2, 0, length);
    const int32_t high = Clamp(Edit.Sel1 < Edit.Sel2 ? Edit.Sel2 : Edit.Sel1, 0, length);
    Start = low;
    Count = high - low;
}

// ---------------------------------------------------------------- clipboard

bool GUI_GetClipboardText(char* Out, size_t Size)
{
    if (Out == nullptr || Size == 0 || !OpenClipboard(0))
        return false;
    bool read = false;
    HGLOBAL data = GetClipboardData(CF_TEXT);
    if (data != nullptr) {
        const char* bytes = static_cast<const char*>(GlobalLock(data));
        if (bytes != nullptr) {
            // The block may hold more than the caller has room for.
            size_t n = GlobalSize(data);
            if (n > Size - 1)
                n = Size - 1;
            memcpy(Out, bytes, n);
            Out[n] = 0;
            read = true;
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return read;
}

void GUI_SetClipboardText(const char* Text)
{
    if (Text == nullptr || !OpenClipboard(0))
        return;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, strlen(Text) + 1);
    char* bytes = memory != nullptr ? static_cast<char*>(GlobalLock(memory)) : nullptr;
    if (bytes == nullptr) {
        // Nothing to hand over: the clipboard keeps what it had.
        if (memory != nullptr)
            GlobalFree(memory);
        CloseClipboard();
        return;
    }
    lstrcpyA(bytes, Text);
    GlobalUnlock(memory);
    // Not emptied first: the new text replaces the old once accepted, and a
    // refused write leaves what the clipboard held.
    if (SetClipboardData(CF_TEXT, memory) == nullptr)
        GlobalFree(memory);
    CloseClipboard();
}

// ---------------------------------------------------------------- edits

void GUI_EditSelectAll(TMyEdit& Edit)
{
    Edit.Sel1 = Length(Edit.Text);
    Edit.Sel2 = 0;
}

void GUI_EditDeleteSelection(TMyEdit& Edit)
{
    if (!GUI_EditHasSelection(Edit))
        return;
    ComposeText(Edit);
    int32_t start, count;
    SelectionRange(Edit, start, count);
    char whole[GUI_EditCapacity];
    strcpy(whole, Edit.Text);
    CopyText(Edit.After, whole + start + count, GUI_EditCapacity);
    whole[start] = 0;
    CopyText(Edit.Before, whole, GUI_EditCapacity);
    ComposeText(Edit);
    Edit.Sel1 = Edit.Sel2 = 0;
    RestartTextInput(Edit);
}

void GUI_EditCopy(TMyEdit& Edit)
{
    if (!GUI_EditHasSelection(Edit))
        return;
    int32_t start, count;
    SelectionRange(Edit, start, count);
    char part[GUI_EditCapacity];
    memcpy(part, Edit.Text + start, (size_t)count);
    part[count] = 0;
    GUI_SetClipboardText(part);
}

void GUI_EditPaste(TMyEdit& Edit)
{
    GUI_EditDeleteSelection(Edit);
    char pasted[GUI_EditCapacity] = "";
    GUI_GetClipboardText(pasted, sizeof pasted);
    // What does not fit beside the text right of the caret is cut off.
    const int32_t room = GUI_EditCapacity - Length(Edit.After) - Length(Edit.Before);
    const int32_t used = Length(Edit.Before);
    CopyText(Edit.Before + used, pasted, room);
    ComposeText(Edit);
    RestartTextInput(Edit);
    Edit.Sel1 = Edit.Sel2 = 0;
}

// Keys pressed while no field had the keyboard are not edits of this one.
static void ForgetEditKeys(void)
{
    static const int32_t keys[] = {KeyLeft, KeyRight, KeyDelete, KeyA, KeyC, KeyV, KeyX};
    for (int32_t key : keys)
        Key_Press(key);
}

void GUI_EditActivate(TMyEdit& Edit)
{
    ForgetEditKeys();
    GUI_ActiveEdit = &Edit;
    GUI_Mode = GUI_ModeEdit;
    CopyText(Edit.Before, Edit.Text, GUI_EditCapacity);
    Edit.After[0] = 0;
    Edit.Sel1 = Edit.Sel2 = 0;
    GUI_EditDragging = false;
    GUI_CaretTicks = 0;
    RestartTextInput(Edit);
}

// ---------------------------------------------------------------- the editing step

// The character cell under the cursor, counted from the start of the text.
static int32_t CharUnderCursor(const TMyEdit& Edit)
{
    const int32_t cell = Round((long double)(GUI_CursorX - Edit.X - TextLeft) + 3.5L) / GUI_GlyphWidth;
    return Clamp(cell + Edit.Scroll, 0, Length(Edit.Text));
}

// Takes what the engine's text input holds as the text left of the caret.
static void ReadTyping(TMyEdit& Edit)
{
    const char* typed = Key_EndReadText();
    if (typed == nullptr)
        typed = "";
    // A full field takes no more: the engine's text is cut back to fit.
    const int32_t room = GUI_EditCapacity - Length(Edit.After);
    const bool tooLong = Length(typed) > room - 1;
    // Typing shifts the characters after the caret, so a selection kept over
    // it would mark characters the user never chose.
    if (strncmp(typed, Edit.Before, GUI_EditCapacity) != 0)
        Edit.Sel1 = Edit.Sel2 = 0;
    CopyText(Edit.Before, typed, room);
    if (tooLong)
        RestartTextInput(Edit);
    ComposeText(Edit);
}

// A numeric field keeps only digits, also left and right of the caret, so
// that the caret and the selection count the characters that are shown.
static void FilterNumber(TMyEdit& Edit)
{
    KeepDigits(Edit.Text);
    if (Edit.Text[0] == 0)
        strcpy(Edit.Text, "0");
    if (Edit.Value != nullptr)
        *Edit.Value = U_StrToInt(Edit.Text);
    if (KeepDigits(Edit.Before))
        RestartTextInput(Edit);
    KeepDigits(Edit.After);
}

static void MoveCaretLeft(TMyEdit& Edit)
{
    const int32_t n = Length(Edit.Before);
    if (n == 0)
        return;
    memmove(Edit.After + 1, Edit.After, strlen(Edit.After) + 1);
    Edit.After[0] = Edit.Before[n - 1];
    Edit.Before[n - 1] = 0;
    RestartTextInput(Edit);
}

static void MoveCaretRight(TMyEdit& Edit)
{
    if (Edit.After[0] == 0)
        return;
    const int32_t n = Length(Edit.Before);
    Edit.Before[n] = Edit.After[0];
    Edit.Before[n + 1] = 0;
    memmove(Edit.After, Edit.After + 1, strlen(Edit.After));
    RestartTextInput(Edit);
}

static void DeleteForward(TMyEdit& Edit)
{
    const bool selected = GUI_EditHasSelection(Edit);
    if (Edit.After[0] == 0 && !(selected && Edit.Text[0] != 0))
        return;
    if (selected)
        GUI_EditDeleteSelection(Edit);
    else
        memmove(Edit.After, Edit.After + 1, strlen(Edit.After));
}

// Dragging a selection past either end of the field scrolls it one character
// per tick.
static void DragScroll(TMyEdit& Edit)
{
    const int32_t visible = Edit.Width / GUI_GlyphWidth;
    const int32_t p = CharUnderCursor(Edit);
    if (!GUI_EditHasSelection(Edit) || !Mouse_Down(MouseLeft))
        return;
    if (p < Edit.Scroll && Edit.Scroll > 0)
        Edit.Scroll--;
    if (p > Edit.Scroll + visible - 1 && Length(Edit.Text) - visible + 1 > Edit.Scroll)
        Edit.Scroll++;
}

void GUI_EditInput(void)
{
    if (GUI_ActiveEdit == nullptr)
        return;
    TMyEdit& e = *GUI_ActiveEdit;
    const int32_t caretBefore = Length(e.Before);
    char textBefore[GUI_EditCapacity];
    strcpy(textBefore, e.Text);

    ReadTyping(e);
    if (e.Numeric)
        FilterNumber(e);
    if (Key_Press(KeyLeft))
        MoveCaretLeft(e);
    if (Key_Press(KeyRight))
        MoveCaretRight(e);
    if (Key_Press(KeyDelete))
        DeleteForward(e);
    const bool ctrl = Key_Down(KeyCtrl);
    if (ctrl && Key_Press(KeyV))
        GUI_EditPaste(e);
    if (ctrl && Key_Press(KeyC) && GUI_EditHasSelection(e))
        GUI_EditCopy(e);
    if (ctrl && Key_Press(KeyX) && GUI_EditHasSelection(e)) {
        GUI_EditCopy(e);
        GUI_EditDeleteSelection(e);
    }
    if (ctrl && Key_Press(KeyA))
        GUI_EditSelectAll(e);
    DragScroll(e);

    // The caret shows steadily while it moves or the text changes.
    if (Length(e.Before) != caretBefore || strcmp(textBefore, e.Text) != 0)
        GUI_CaretTicks = 0;
    else
        GUI_CaretTicks++;
}

// ---------------------------------------------------------------- the field on screen

// Where the caret is among the characters shown.
static int32_t CaretOffset(const TMyEdit& Edit)
{
    return Clamp(Length(Edit.Before), 0, Length(Edit.Text));
}

static void PlaceCaret(TMyEdit& Edit, int32_t Offset)
{
    char whole[GUI_EditCapacity];
    strcpy(whole, Edit.Text);
    CopyText(Edit.After, whole + Offset, GUI_EditCapacity);
    whole[Offset] = 0;
    CopyText(Edit.Before, whole, GUI_EditCapacity);
    GUI_CaretTicks = 0;
    RestartTextInput(Edit);
}

// The field takes presses below the row where its two buttons sit.
static bool CursorInField(const TMyEdit& Edit)
{
    return GUI_MouseIn((float)Edit.X, (float)(Edit.Y + 1), (float)Edit.Width, GUI_EditHeight - 1);
}

static void TakeMouse(TMyEdit& Edit)
{
    const bool active = GUI_Mode == GUI_ModeEdit && GUI_ActiveEdit == &Edit;
    const bool pressed = Mouse_Down(MouseLeft) && !GUI_ButtonWasDown;
    const bool free = GUI_Mode == GUI_ModeNone || GUI_Mode == GUI_ModeEdit;
    if (pressed && free && CursorInField(Edit)) {
        if (!active)
            GUI_EditActivate(Edit);
        const int32_t p = CharUnderCursor(Edit);
        PlaceCaret(Edit, p);
        Edit.Sel1 = Edit.Sel2 = p;
        GUI_EditDragging = true;
        return;
    }
    if (!active || !GUI_EditDragging)
        return;
    if (Mouse_Down(MouseLeft)) {
        // The selection's free end follows the cursor within the characters
        // shown; past the edges the field scrolls a character per tick.
        const int32_t visible = Edit.Width / GUI_GlyphWidth;
        const int32_t last = Clamp(Edit.Scroll + visible - 1, 0, Length(Edit.Text));
        const int32_t p = Clamp(CharUnderCursor(Edit), Clamp(Edit.Scroll, 0, last), last);
        if (p != CaretOffset(Edit))
            PlaceCaret(Edit, p);
        Edit.Sel2 = p;
        return;
    }
    // The release ends the selection and stays with the field.
    GUI_EditDragging = false;
    GUI_Click();
}

static void KeepCaretShown(TMyEdit& Edit)
{
    const int32_t visible = Edit.Width / GUI_GlyphWidth;
    const int32_t caret = CaretOffset(Edit);
    const int32_t furthest = Length(Edit.Text) - visible + 1;
    if (caret > Edit.Scroll + visible - 1)
        Edit.Scroll = caret - visible + 1;
    if (Edit.Scroll > furthest)
        Edit.Scroll = furthest;
    if (caret < Edit.Scroll)
        Edit.Scroll = caret;
    if (Edit.Scroll < 0)
        Edit.Scroll = 0;
}

static float CellX(const TMyEdit& Edit, int32_t Offset)
{
    return (float)(Edit.X + TextLeft + GUI_GlyphWidth * (Offset - Edit.Scroll));
}

static void DrawSelection(const TMyEdit& Edit)
{
    int32_t start, count;
    SelectionRange(Edit, start, count);
    const int32_t visible = Edit.Width / GUI_GlyphWidth;
    const int32_t first = start > Edit.Scroll ? start : Edit.Scroll;
    const int32_t end = start + count < Edit.Scroll + visible ? start + count : Edit.Scroll + visible;
    if (end > first)
        Pr2D_Rect(CellX(Edit, first), (float)(Edit.Y + 3), (float)(GUI_GlyphWidth * (end - first)), 13, SelectionColour, 220, 1);
}

static void DrawShownText(const TMyEdit& Edit)
{
    const int32_t visible = Edit.Width / GUI_GlyphWidth;
    char shown[GUI_EditCapacity];
    const int32_t from = Clamp(Edit.Scroll, 0, Length(Edit.Text));
    CopyText(shown, Edit.Text + from, visible + 1 < GUI_EditCapacity ? visible + 1 : GUI_EditCapacity);
    // One line: a pasted line break shows as a blank cell.
    for (char* c = shown; *c != 0; c++)
        if ((uint8_t)*c < 32)
            *c = ' ';
    GUI_DrawText(shown, false, (float)(Edit.X + TextLeft - 2), (float)(Edit.Y + 1), 255);
}

void GUI_HostEdit(TMyEdit& Edit)
{
    TakeMouse(Edit);
    const bool active = GUI_Mode == GUI_ModeEdit && GUI_ActiveEdit == &Edit;
    if (active && !Mouse_Down(MouseLeft))
        KeepCaretShown(Edit);

    Pr2D_Rect((float)Edit.X, (float)Edit.Y, (float)Edit.Width, GUI_EditHeight, EditFillColour, 230, 1);
    Pr2D_Rect((float)Edit.X, (float)Edit.Y, (float)Edit.Width, GUI_EditHeight, active ? EditFocusColour : EditFrameColour, 255, 0);
    // The selection stays marked while the field's action menu is open.
    const bool menuOpen = GUI_Mode == GUI_ModePopup && GUI_ActivePopup == &GUI_EditPopup && GUI_ActiveEdit == &Edit;
    if (active || menuOpen)
        DrawSelection(Edit);
    DrawShownText(Edit);
    if (active && GUI_CaretTicks / CaretBlinkTicks % 2 == 0) {
        Pr2D_Rect(CellX(Edit, CaretOffset(Edit)) - 1, (float)(Edit.Y + 3), 1, 13, CaretColour, 255, 1);
    }
}
