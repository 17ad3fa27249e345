// The editor's questions and forms, one at a time over the canvas: changes
// not saved, a new level's size, a new size, a name to save under, a name
// taken, the levels to open (with a small picture of each), deleting one,
// the autosave after a crash, the keys, and a message. Each answers with the
// mouse on its buttons, Enter for the first and Escape for the last.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "editor_palette.h"
#include "editor_tools.h"
#include "gui.h"
#include "kesta_bind.h"
#include "keys.h"
#include "lang.h"
#include "level.h"
#include "map_colours.h"
#include "platform.h"
#include "screen.h"
#include "screens.h"
#include "studio.h"
#include "studio_state.h"

// The editor's dialogs are drawn one at a time, a frame at a time. DrawDialog counts the frames
// since OpenDialog and calls the Draw function for Studio.Dialog; each of these draws a dimmed
// panel through DialogBox, its text and a right-aligned row of buttons through Buttons, and hands
// the index of the clicked button to an Answer function. DialogKeys turns Enter and Escape into
// the same Answer calls, so keys and clicks take one path. Shared state lives in file statics: the
// edit fields, DialogError, MessageText, ReplaceFile, the Open list's choice and scroll, and a
// per-level thumbnail cache. OpenDialog resets the error, the frame count and each dialog's
// starting values, and each answer ends in CloseDialog, another dialog, or DoPending for the
// action that was waiting.
constexpr int32_t DialogWidth = 460;
constexpr int32_t HelpWidth = 720;
constexpr int32_t DialogButtonHeight = 20;
constexpr int32_t ButtonGap = 10;
constexpr int32_t FieldWidth = 84;
constexpr int32_t OpenRows = 7;
constexpr int32_t OpenRowHeight = 38;
constexpr int32_t ThumbWidth = 64;
constexpr int32_t ThumbHeight = 32;
// Characters in a wrapped line: the panel's width less a 12-pixel margin on each side, 436 pixels,
// divided by the width of a glyph.
constexpr int32_t MessageChars = (DialogWidth - 24) / GUI_GlyphWidth;

bool DialogButton(const char* Caption, float X, float Y, float W, float H);

// WidthField and HeightField are shared by the New and Resize dialogs, which rebuild them on their
// first frame; NameField belongs to Save as.
static TMyEdit WidthField, HeightField, NameField;
// The numbers the size fields start from; OpenDialog sets them, and SetField writes them into the
// fields' text. SizeAsked reads the text back, not these.
static int32_t FieldWidthValue = 0, FieldHeightValue = 0;
// The corner Resize keeps in place, back to bottom left each time that dialog opens.
static int32_t ResizeKeep = KeepBottomLeft;
static char DialogError[512] = "";          // what is wrong with the form (code page 1251)
static char MessageText[1024] = "";
// A file name typed in Save as that is already listed, kept so the Replace dialog can save under
// it or go back.
static char ReplaceFile[LevelFileNameLength + 1] = "";
static int32_t OpenChosen = 0;              // 0 the game's own level, i the folder's level i - 1
// The first choice in the list's window of OpenRows rows.
static int32_t OpenTop = 0;
// Starting at -100 keeps the first click from counting as a second one: on frame 1, 1 - (-100) =
// 101 frames, well past 30.
static int32_t OpenClickFrame = -100;       // a second click soon after the first opens
// Frames drawn since the dialog opened. DrawDialog counts before drawing, so the first frame is 1;
// the size and name fields are set up on frame 1, and Help waits for frame 2 before it will close.
static int32_t DialogFrames = 0;
static int32_t HelpPage = 0;

// Small pictures of the folder's levels, made when the list first shows them.
struct TThumb {
    // Set once the slot has been read or has failed. ForgetThumbs clears only this, so the next
    // showing reads the file again.
    bool Made;
    bool Bad;                       // the file cannot be read
    char Why[96];                   // why not (code page 1251)
    int32_t Width, Height;          // the level's cells
    // At most ThumbWidth by ThumbHeight; zero when nothing was read.
    int32_t Across, Down;           // the picture's pixels
    // Row-major with a stride of ThumbWidth, whatever Across is.
    int32_t Colours[ThumbWidth * ThumbHeight];
};
// One per listed level, indexed like Listed; DeleteAnswer shifts them when the list loses one.
static TThumb Thumbs[ListedLevelCapacity];

// Keeps a copy of Text, cut at 1023 bytes, so the caller's buffer need not last; then opens the
// Message dialog.
void ShowMessage(const char* Text)
{
    snprintf(MessageText, sizeof MessageText, "%s", Text);
    OpenDialog(DialogMessage);
}

// Wipes the edit completely, then places it. A numeric field with a Value gets that number as its
// text, so the field always starts from the value.
static void SetField(TMyEdit& Field, int32_t X, int32_t Y, int32_t Width, bool Numeric, int32_t* Value)
{
    Field = TMyEdit{};
    Field.X = X;
    Field.Y = Y;
    Field.Width = Width;
    Field.Numeric = Numeric;
    Field.Value = Value;
    if (Numeric && Value != nullptr)
        snprintf(Field.Text, sizeof Field.Text, "%d", (int)*Value);
}

// Switches to Dialog. The edit fields themselves are built on the dialog's first drawn frame; the
// name field of Save as is the exception and gets its text here.
void OpenDialog(int32_t Dialog)
{
    // A drag under way ends where it is.
    if (Studio.Drag == DragPaint)
        PencilEnd(Studio.Doc);
    Studio.Dialog = Dialog;
    // Set after PencilEnd, which may still look at the drag in progress.
    Studio.Drag = DragNone;
    DialogError[0] = 0;
    DialogFrames = 0;
    GUI_Mode = GUI_ModeNone;
    // No edit from an earlier dialog keeps the focus.
    GUI_ActiveEdit = nullptr;
    switch (Dialog) {
    case DialogNew:
        FieldWidthValue = DefaultNewWidth;
        FieldHeightValue = DefaultNewHeight;
        break;
    case DialogResize:
        // Resize starts from the level's present size.
        FieldWidthValue = Studio.Doc.Image.Width;
        FieldHeightValue = Studio.Doc.Image.Height;
        ResizeKeep = KeepBottomLeft;
        break;
    case DialogSaveAs:
        // Emptied here and placed by DrawSaveAs on its first frame.
        SetField(NameField, 0, 0, 0, false, nullptr);
        // A level saved somewhere is offered its name; a new one none.
        if (Studio.SavedAs[0] != 0)
            Plat_Utf8ToCp1251(Studio.Title, NameField.Text, sizeof NameField.Text);
        break;
    case DialogOpen:
        // The first of the folder's levels when there is one, else the game's own level at 0.
        OpenChosen = ListedCount > 0 ? 1 : 0;
        OpenTop = 0;
        break;
    case DialogHelp:
        HelpPage = 0;
        break;
    default:
        break;
    }
}

// Leaves Studio.Pending alone; each answer decides what becomes of it.
static void CloseDialog(void)
{
    Studio.Dialog = DialogNone;
    GUI_Mode = GUI_ModeNone;
    GUI_ActiveEdit = nullptr;
}

// ---------------------------------------------------------------- the frame of a dialog

struct TBox {
    float X, Y, W, H;
};

// A panel of W by H in the middle of the screen (the canvas dimmed), its title.
static TBox DialogBox(const char* Title, float W, float H)
{
    Pr2D_Rect(0, 0, ScreenWidth, ScreenHeight, 0x000000, 120, 1);
    // Centred. For a screen 800 wide and W 460, X is (800 - 460) / 2 = 170.
    const TBox box = {(ScreenWidth - W) / 2, (ScreenHeight - H) / 2, W, H};
    Pr2D_Rect(box.X, box.Y, box.W, box.H, PanelColour, 250, 1);
    Pr2D_Rect(box.X, box.Y, box.W, box.H, ButtonFrameColour, 255, 0);
    // The 20-pixel title bar. The text wrapped in the body starts at Y + 28, below it.
    Pr2D_Rect(box.X, box.Y, box.W, 20, 0x40362E, 255, 1);
    GUI_DrawText(Title, true, box.X + box.W / 2, box.Y + 2, 255);
    return box;
}

// Draws Text wrapped at Chars characters with no limit on lines and answers WrapText's line count.
static int32_t Wrapped(const char* Text, float X, float Y, size_t Chars)
{
    return WrapText(Text, X, Y, Chars, INT32_MAX);
}

// The same wrapping with the last argument false; the dialogs use it to size a box before its text
// is drawn.
static int32_t LinesOf(const char* Text, size_t Chars)
{
    return WrapText(Text, 0, 0, Chars, INT32_MAX, false);
}

// The row of buttons at the foot of a box, right-aligned; answers which was
// clicked (-1: none).
static int32_t Buttons(const TBox& Box, const char* const* Captions, int32_t Count)
{
    float x = Box.X + Box.W - 12;
    int32_t clicked = -1;
    for (int32_t i = Count - 1; i >= 0; i--) {
        const float w = TextWidth(Captions[i]) + 20;
        x -= w;
        // Each button sits 10 pixels above the panel's foot. If more than one reports a click, the
        // lowest index wins.
        if (DialogButton(Captions[i], x, Box.Y + Box.H - DialogButtonHeight - 10, w, DialogButtonHeight))
            clicked = i;
        x -= ButtonGap;
    }
    return clicked;
}

// ---------------------------------------------------------------- changes not saved

static void UnsavedAnswer(int32_t Answer)
{
    // Both flags are read before CloseDialog, in the same way DrawUnsaved chose its captions.
    const bool playable = Studio.Problems.Errors == 0;
    const bool leaving = Studio.Pending == PendingLeave || Studio.Pending == PendingQuit;
    CloseDialog();
    if (playable && Answer == 0) {
        // Saved, the way goes on; a level never saved asks its name first.
        if (Studio.SavedAs[0] == 0)
            OpenDialog(DialogSaveAs);
        else if (SaveDocument())
            DoPending();
        else
            Studio.Pending = PendingNothing;
        return;
    }
    if (!playable && leaving && Answer == 0) {
        // Kept for later: the autosave stays, and is offered again.
        AutosaveNow();
        Studio.KeepAutosave = true;
        DoPending();
        return;
    }
    // The discard button is index 1 in the three-button cases and 0 in the two-button one. Any
    // other answer cancels and forgets the waiting action.
    const int32_t discard = playable || leaving ? 1 : 0;
    if (Answer == discard) {
        DropAutosave();
        DoPending();
    } else {
        Studio.Pending = PendingNothing;
    }
}

static void DrawUnsaved(void)
{
    // CheckNow runs before Problems is read, so the case, the text and the buttons all agree this
    // frame.
    CheckNow();
    const bool playable = Studio.Problems.Errors == 0;
    const bool leaving = Studio.Pending == PendingLeave || Studio.Pending == PendingQuit;
    char text[1024];
    if (playable)
        snprintf(text, sizeof text, Tr("The level '%s' has changes that are not saved. Save them?"), LevelTitle());
    else if (leaving)
        snprintf(text, sizeof text, Tr("The level '%s' has changes that are not saved, and it cannot be saved yet: %s\n"
                                       "Keep it for later? The editor offers it again when it opens."),
                 LevelTitle(), FirstError());
    else
        snprintf(text, sizeof text, Tr("The level '%s' has changes that are not saved, and it cannot be saved yet: %s\n"
                                       "Throw the changes away?"),
                 LevelTitle(), FirstError());
    // The height is the text's lines times LineHeight, plus 76 for the title, margins and buttons.
    // With 3 lines of 14 pixels that is 118.
    const float h = (float)(LinesOf(text, MessageChars) * LineHeight + 76);
    const TBox box = DialogBox(Tr("Changes not saved"), DialogWidth, h);
    Wrapped(text, box.X + 12, box.Y + 28, MessageChars);
    const char* const saveCaptions[] = {Tr("Save"), Tr("Don't save"), Tr("Cancel")};
    const char* const keepCaptions[] = {Tr("Keep for later"), Tr("Throw away"), Tr("Cancel")};
    const char* const dropCaptions[] = {Tr("Throw away"), Tr("Cancel")};
    int32_t answer = -1;
    if (playable)
        answer = Buttons(box, saveCaptions, 3);
    else if (leaving)
        answer = Buttons(box, keepCaptions, 3);
    else
        answer = Buttons(box, dropCaptions, 2);
    if (answer >= 0)
        UnsavedAnswer(answer);
}

// ---------------------------------------------------------------- sizes

static void DrawSizeFields(const TBox& Box, float Y)
{
    const float x = Box.X + 150;
    GUI_DrawText(Tr("Width (columns):"), false, Box.X + 16, Y + 2, 255);
    GUI_DrawText(Tr("Height (rows):"), false, Box.X + 16, Y + 28, 255);
    if (DialogFrames == 1) {
        SetField(WidthField, (int32_t)x, (int32_t)Y, FieldWidth, true, &FieldWidthValue);
        SetField(HeightField, (int32_t)x, (int32_t)Y + 26, FieldWidth, true, &FieldHeightValue);
        GUI_EditActivate(WidthField);
    }
    GUI_HostEdit(WidthField);
    GUI_HostEdit(HeightField);
    char limits[160];
    snprintf(limits, sizeof limits, Tr("From %d to %d a side, at most %d cells in all"), (int)NewLevelMinSide,
             (int)MaxLevelSide, (int)MaxLevelCells);
    GUI_DrawText(limits, false, Box.X + 16, Y + 54, 255);
    if (DialogError[0] != 0)
        Wrapped(DialogError, Box.X + 16, Y + 70, MessageChars);
}

// The size in the fields, when a level may have it; else DialogError says why.
static bool SizeAsked(int32_t* Width, int32_t* Height)
{
    *Width = atoi(WidthField.Text);
    *Height = atoi(HeightField.Text);
    if (*Width >= NewLevelMinSide && *Height >= NewLevelMinSide && LevelSizeFits(*Width, *Height))
        return true;
    snprintf(DialogError, sizeof DialogError, Tr("A level of %s by %s cells cannot be made: see the limits above"),
             WidthField.Text, HeightField.Text);
    return false;
}

// A size dialog answered: the size, the dialog closed; false when cancelled
// (closed too) or for a size no level may have (it stays, DialogError says why).
static bool SizeAnswered(int32_t Answer, int32_t* Width, int32_t* Height)
{
    if (Answer != 0) {
        CloseDialog();
        return false;
    }
    // A bad size leaves the dialog open, with DialogError shown under the limits.
    if (!SizeAsked(Width, Height))
        return false;
    CloseDialog();
    return true;
}

static void NewAnswer(int32_t Answer)
{
    int32_t w = 0, h = 0;
    if (!SizeAnswered(Answer, &w, &h))
        return;
    // The dialog is already closed, so the Message dialog can open in its place.
    if (!NewDocument(w, h))
        ShowMessage(Tr("Out of memory"));
}

static void DrawNew(void)
{
    const TBox box = DialogBox(Tr("New level"), DialogWidth, 180);
    GUI_DrawText(Tr("Walls all round, a floor and a start come with it."), false, box.X + 16, box.Y + 26, 255);
    DrawSizeFields(box, box.Y + 46);
    const char* const captions[] = {Tr("Make"), Tr("Cancel")};
    const int32_t answer = Buttons(box, captions, 2);
    if (answer >= 0)
        NewAnswer(answer);
}

static void ResizeAnswer(int32_t Answer)
{
    int32_t w = 0, h = 0;
    if (!SizeAnswered(Answer, &w, &h))
        return;
    if (!ResizeLevel(Studio.Doc, w, h, ResizeKeep))
        ShowMessage(Tr("Out of memory"));
    // Runs even when the resize failed.
    KeepViewInside();
}

static void DrawResize(void)
{
    const TBox box = DialogBox(Tr("Change the size"), DialogWidth, 230);
    DrawSizeFields(box, box.Y + 30);
    GUI_DrawText(Tr("The corner that stays where it is:"), false, box.X + 16, box.Y + 124, 255);
    const char* const corners[] = {Tr("Bottom left"), Tr("Bottom right"), Tr("Top left"), Tr("Top right")};
    const int32_t keeps[] = {KeepBottomLeft, KeepBottomRight, KeepTopLeft, KeepTopRight};
    // Four buttons across the panel, less 16-pixel margins and three 6-pixel gaps: with W 460,
    // (460 - 32 - 18) / 4 = 102.5 pixels each.
    const float w = (box.W - 32 - 3 * 6) / 4;
    for (int32_t i = 0; i < 4; i++) {
        // While TextButton runs, Studio.Dialog reads as no dialog; the real one is put back after
        // each call.
        const int32_t dialog = Studio.Dialog;
        Studio.Dialog = DialogNone;
        if (TextButton(corners[i], box.X + 16 + i * (w + 6), box.Y + 140, w, 18, true, ResizeKeep == keeps[i]))
            ResizeKeep = keeps[i];
        Studio.Dialog = dialog;
    }
    const char* const captions[] = {Tr("Change"), Tr("Cancel")};
    const int32_t answer = Buttons(box, captions, 2);
    if (answer >= 0)
        ResizeAnswer(answer);
}

// ---------------------------------------------------------------- names

static void SaveAsFile(const char* File)
{
    CloseDialog();
    if (SaveDocumentAs(File))
        DoPending();
    else
        Studio.Pending = PendingNothing;
}

static void SaveAsAnswer(int32_t Answer)
{
    // Cancel also drops any action that was waiting on this save.
    if (Answer != 0) {
        CloseDialog();
        Studio.Pending = PendingNothing;
        return;
    }
    char file[LevelFileNameLength + 1], bad = 0;
    // Each bad name sets DialogError and returns, keeping the dialog open for another try; only
    // NameFine goes on.
    switch (LevelFileOfName(NameField.Text, file, sizeof file, &bad)) {
    case NameEmpty: snprintf(DialogError, sizeof DialogError, "%s", Tr("Type a name for the level.")); return;
    case NameTooLong:
        snprintf(DialogError, sizeof DialogError, Tr("A name has at most %d letters."), (int)LevelNameLength);
        return;
    case NameBadCharacter:
        // Bytes below 32 are described in words rather than printed into the message.
        if ((uint8_t)bad < 32)
            snprintf(DialogError, sizeof DialogError, "%s", Tr("A name cannot hold control characters."));
        else
            snprintf(DialogError, sizeof DialogError, Tr("A file's name cannot hold %c: leave out / \\ : * ? \" < > |"), bad);
        return;
    case NameDotFirst: snprintf(DialogError, sizeof DialogError, "%s", Tr("A name cannot begin with a dot.")); return;
    case NameFine: break;
    }
    char path[PATH_MAX];
    // The name belongs to a listed level, and that level is not the file this one was saved as, so
    // the Replace dialog asks first. Saving again under the level's own file goes straight
    // through.
    if (ListedIndex(file) >= 0 && !(LevelFilePath(file, path, sizeof path) && strcmp(path, Studio.SavedAs) == 0)) {
        snprintf(ReplaceFile, sizeof ReplaceFile, "%s", file);
        OpenDialog(DialogReplace);
        return;
    }
    SaveAsFile(file);
}

static void DrawSaveAs(void)
{
    const TBox box = DialogBox(Tr("Save the level as"), DialogWidth, 150);
    GUI_DrawText(Tr("Name:"), false, box.X + 16, box.Y + 36, 255);
    // On the first frame the field is placed inside the panel, 70 pixels in and 30 short of the
    // right edge, and takes the focus.
    if (DialogFrames == 1) {
        NameField.X = (int32_t)box.X + 70;
        NameField.Y = (int32_t)box.Y + 34;
        NameField.Width = (int32_t)box.W - 100;
        GUI_EditActivate(NameField);
        UseNameLayout();
    }
    KeepNameLayout(NameField);
    GUI_HostEdit(NameField);
    char where[PATH_MAX];
    char folder[PATH_MAX], shown[PATH_MAX];
    // When no folder is known, the line names an empty folder.
    if (!LevelsFolder(folder, sizeof folder))
        folder[0] = 0;
    Plat_Utf8ToCp1251(folder, shown, sizeof shown);
    snprintf(where, sizeof where, Tr("In %s; a name ending in .png is saved as a PNG"), shown);
    Wrapped(where, box.X + 16, box.Y + 60, MessageChars);
    if (DialogError[0] != 0)
        Wrapped(DialogError, box.X + 16, box.Y + 88, MessageChars);
    const char* const captions[] = {Tr("Save"), Tr("Cancel")};
    const int32_t answer = Buttons(box, captions, 2);
    if (answer >= 0)
        SaveAsAnswer(answer);
}

// Cancel goes back to Save as, which OpenDialog starts again from the level's title, not from the
// name typed before.
static void DrawReplace(void)
{
    char name[LevelFileNameLength * 2 + 1], text[600];
    Plat_Utf8ToCp1251(ReplaceFile, name, sizeof name);
    snprintf(text, sizeof text, Tr("There is a level %s already. Put this one in its place?"), name);
    const TBox box = DialogBox(Tr("The name is taken"), DialogWidth, (float)(LinesOf(text, MessageChars) * LineHeight + 76));
    Wrapped(text, box.X + 12, box.Y + 28, MessageChars);
    const char* const captions[] = {Tr("Replace"), Tr("Cancel")};
    const int32_t answer = Buttons(box, captions, 2);
    if (answer == 0)
        SaveAsFile(ReplaceFile);
    else if (answer == 1)
        OpenDialog(DialogSaveAs);
}

// ---------------------------------------------------------------- the levels to open

// What a thumbnail shows of a cell: open space dark, the rest in its colour.
static int32_t ThumbColour(int32_t Colour)
{
    return Colour == ColourFloor ? 0x000000 : Colour;
}

// The small picture of the folder's level Index, read once. A replay reads
// nothing of the folder: it shows none.
static const TThumb& ThumbOf(int32_t Index)
{
    TThumb& t = Thumbs[Index];
    if (t.Made)
        return t;
    // Made is set before the read, so a file that cannot be read is not tried again every frame.
    t = TThumb{};
    t.Made = true;
    char path[PATH_MAX];
    TLevelImage image = {};
    uint32_t crc = 0;
    // A replay, or a file with no path, leaves Width 0; the row then shows neither a size nor an
    // error.
    if (StudioReplaying || !LevelFilePath(Listed[Index].File, path, sizeof path))
        return t;
    if (!ReadLevelFile(path, image, &crc)) {
        // The reason, without the path LevelError starts with.
        const char* reason = strstr(LevelError, ": ");
        t.Bad = true;
        Plat_Utf8ToCp1251(reason != nullptr ? reason + 2 : LevelError, t.Why, sizeof t.Why);
        return t;
    }
    t.Width = image.Width;
    t.Height = image.Height;
    // Whole cells a pixel, as many as fit; a large level every so many cells.
    const int64_t stepAcross = (image.Width + ThumbWidth - 1) / ThumbWidth, stepDown = (image.Height + ThumbHeight - 1) / ThumbHeight;
    const int64_t step = stepAcross > stepDown ? stepAcross : stepDown;
    t.Across = (int32_t)(image.Width / step);
    t.Down = (int32_t)(image.Height / step);
    for (int32_t y = 0; y < t.Down; y++)
        for (int32_t x = 0; x < t.Across; x++)
            t.Colours[y * ThumbWidth + x] = ThumbColour(LevelColour(image, (int32_t)(x * step), (int32_t)(y * step)));
    FreeLevelImage(image);
    return t;
}

// A picture at (X, Y), a pixel a cell up to two, in runs of one colour.
static void DrawThumb(const TThumb& T, float X, float Y)
{
    const int32_t px = T.Across > 0 && T.Across * 2 <= ThumbWidth && T.Down * 2 <= ThumbHeight ? 2 : 1;
    Pr2D_Rect(X, Y, ThumbWidth, ThumbHeight, 0x000000, 255, 1);
    for (int32_t y = 0; y < T.Down; y++) {
        const int32_t* row = T.Colours + y * ThumbWidth;
        for (int32_t x = 0; x < T.Across;) {
            int32_t end = x + 1;
            // A run of same-coloured pixels in a row becomes a single rectangle.
            while (end < T.Across && row[end] == row[x])
                end++;
            if (row[x] != 0)
                Pr2D_Rect(X + (float)(x * px), Y + (float)(y * px), (float)((end - x) * px), (float)px, row[x], 255, 1);
            x = end;
        }
    }
    Pr2D_Rect(X, Y, ThumbWidth, ThumbHeight, PanelEdgeColour, 255, 0);
}

// Choice 0 opens the game's own level. Any other choice is checked against ListedCount, since the
// list may have changed since it was chosen.
void OpenChosenInList(void)
{
    if (OpenChosen == 0) {
        OpenShippedCopy();
        return;
    }
    char path[PATH_MAX];
    if (OpenChosen - 1 < ListedCount && LevelFilePath(Listed[OpenChosen - 1].File, path, sizeof path))
        OpenDocumentFile(path);
}

// Open closes the dialog and hands the choice on through AskThenDo with PendingOpen; OpenChosen
// keeps the choice. Delete applies only to the folder's levels and otherwise leaves the dialog as
// it is.
static void OpenAnswer(int32_t Answer)
{
    switch (Answer) {
    case 0:
        CloseDialog();
        AskThenDo(PendingOpen);
        break;
    case 1:
        if (OpenChosen > 0)
            OpenDialog(DialogDelete);
        break;
    default:
        CloseDialog();
        break;
    }
}

static void DrawOpenRow(int32_t Choice, const TBox& Box, float Y)
{
    const float x = Box.X + 12, w = Box.W - 24;
    // The hover shows only when the GUI is not busy with an edit or a drag.
    const bool over = GUI_Mode == GUI_ModeNone && GUI_MouseIn(x, Y, w, OpenRowHeight - 2);
    if (Choice == OpenChosen || over)
        Pr2D_Rect(x, Y, w, OpenRowHeight - 2, Choice == OpenChosen ? ButtonLitColour : ButtonHotColour, 255, 1);
    char name[LevelFileNameLength * 2 + 1], line[600];
    if (Choice == 0) {
        GUI_DrawText(Tr("The game's own level (to save a changed copy)"), false, x + ThumbWidth + 10, Y + 12, 255);
    } else {
        const TThumb& t = ThumbOf(Choice - 1);
        DrawThumb(t, x + 2, Y + 2);
        char file[LevelFileNameLength + 1];
        LevelNameOfFile(Listed[Choice - 1].File, file, sizeof file);
        Plat_Utf8ToCp1251(file, name, sizeof name);
        GUI_DrawText(name, false, x + ThumbWidth + 10, Y + 4, 255);
        if (t.Bad)
            snprintf(line, sizeof line, Tr("cannot be read: %s"), t.Why);
        else if (t.Width > 0)
            snprintf(line, sizeof line, Tr("%d x %d cells"), (int)t.Width, (int)t.Height);
        else
            line[0] = 0;
        // A line longer than the space beside the picture is cut to fits characters, the last
        // three of them dots: with fits 40, a 50-character line keeps 37 and adds "...".
        const size_t fits = (size_t)(w - ThumbWidth - 16) / GUI_GlyphWidth;
        if (strlen(line) > fits)
            strcpy(line + fits - 3, "...");
        GUI_DrawText(line, false, x + ThumbWidth + 10, Y + 18, 170);
    }
    if (over && GUI_Click()) {
        GUI_PlayClick();
        // A second click on the same row soon after opens it.
        const bool twice = Choice == OpenChosen && DialogFrames - OpenClickFrame < 30;
        OpenChosen = Choice;
        OpenClickFrame = DialogFrames;
        if (twice)
            OpenAnswer(0);
    }
}

static void DrawOpen(void)
{
    // One more than the listed levels: the game's own level sits at 0.
    const int32_t choices = ListedCount + 1;
    const TBox box = DialogBox(Tr("Open a level"), DialogWidth + 40, (float)(OpenRows * OpenRowHeight + 84));
    char folder[PATH_MAX], shown[PATH_MAX], text[PATH_MAX + 64];
    if (!LevelsFolder(folder, sizeof folder))
        folder[0] = 0;
    Plat_Utf8ToCp1251(folder, shown, sizeof shown);
    snprintf(text, sizeof text, Tr("Your levels, in %s"), shown);
    const size_t fits = (size_t)(box.W - 24) / GUI_GlyphWidth;
    // The folder line is simply cut at the panel's width, with no dots.
    if (strlen(text) > fits)
        text[fits] = 0;
    GUI_DrawText(text, false, box.X + 12, box.Y + 24, 255);
    if (GUI_MouseIn(box.X, box.Y, box.W, box.H)) {
        if (Mouse_WheelUp())
            OpenTop--;
        if (Mouse_WheelDown())
            OpenTop++;
    }
    // With 10 choices and 7 rows, OpenTop stays between 0 and 3; with 7 or fewer it is 0.
    OpenTop = Clamp(OpenTop, 0, choices > OpenRows ? choices - OpenRows : 0);
    for (int32_t row = 0; row < OpenRows && OpenTop + row < choices; row++)
        DrawOpenRow(OpenTop + row, box, box.Y + 40 + (float)(row * OpenRowHeight));
    // A double click in a row may have opened a level or another dialog, in which case nothing
    // more of this one is drawn.
    if (Studio.Dialog != DialogOpen)
        return;
    if (choices > OpenRows) {
        // With OpenTop 3 and 10 choices this reads 4 to 10 of 10.
        snprintf(text, sizeof text, Tr("%d to %d of %d (the wheel, or Up and Down)"), (int)(OpenTop + 1),
                 (int)(OpenTop + OpenRows < choices ? OpenTop + OpenRows : choices), (int)choices);
        GUI_DrawText(text, false, box.X + 12, box.Y + box.H - 26, 170);
    }
    const char* const captions[] = {Tr("Open"), Tr("Delete..."), Tr("Cancel")};
    const int32_t answer = Buttons(box, captions, 3);
    if (answer >= 0)
        OpenAnswer(answer);
}

// Back to the list, the level chosen there deleted when Yes.
static void DeleteAnswer(bool Yes)
{
    const int32_t chosen = OpenChosen;
    OpenDialog(DialogOpen);
    OpenChosen = chosen;
    if (!Yes || !DeleteListedLevel(chosen - 1))
        return;
    // The thumbnails after the deleted one move down a slot to stay in step with Listed, and the
    // slot at ListedCount is marked unread.
    memmove(&Thumbs[chosen - 1], &Thumbs[chosen], (size_t)(ListedCount - (chosen - 1)) * sizeof Thumbs[0]);
    Thumbs[ListedCount].Made = false;
    // The choice stays at the same position, now the next level, or falls back to ListedCount when
    // the last one went.
    OpenChosen = Clamp(chosen, 0, ListedCount);
}

// Reached only with OpenChosen above 0: both OpenAnswer and DialogKeys check this before opening
// it.
static void DrawDelete(void)
{
    char file[LevelFileNameLength + 1], name[LevelFileNameLength * 2 + 1], text[600];
    LevelNameOfFile(Listed[OpenChosen - 1].File, file, sizeof file);
    Plat_Utf8ToCp1251(file, name, sizeof name);
    snprintf(text, sizeof text, Tr("Delete the level %s? Its file is gone for good; its best runs stay."), name);
    const TBox box = DialogBox(Tr("Delete a level"), DialogWidth, (float)(LinesOf(text, MessageChars) * LineHeight + 76));
    Wrapped(text, box.X + 12, box.Y + 28, MessageChars);
    const char* const captions[] = {Tr("Delete"), Tr("Cancel")};
    const int32_t answer = Buttons(box, captions, 2);
    if (answer >= 0)
        DeleteAnswer(answer == 0);
}

// ---------------------------------------------------------------- the autosave, the keys, a message

static void DrawRestore(void)
{
    char text[PATH_MAX + 256], saved[PATH_MAX];
    // Names the file the autosave came from, or the phrase for a new level when it has none.
    Plat_Utf8ToCp1251(AutosaveSavedAs()[0] != 0 ? AutosaveSavedAs() : TrUtf8("a new level"), saved, sizeof saved);
    snprintf(text, sizeof text, Tr("When the game last ended, a level was being edited and its last changes were not "
                                   "saved (%s). Bring it back?"),
             saved);
    const TBox box = DialogBox(Tr("A level kept for you"), DialogWidth, (float)(LinesOf(text, MessageChars) * LineHeight + 76));
    Wrapped(text, box.X + 12, box.Y + 28, MessageChars);
    // There is no cancel: both answers close the dialog, and Escape, as the last button, throws
    // the autosave away.
    const char* const captions[] = {Tr("Bring it back"), Tr("Throw it away")};
    const int32_t answer = Buttons(box, captions, 2);
    if (answer == 0) {
        CloseDialog();
        RestoreAutosave();
    } else if (answer == 1) {
        CloseDialog();
        DropAutosave();
    }
}

// The editor's keys, in two pages.
static const char* const HelpKeys[] = {
    N_("Mouse, left button"), N_("use the tool: paint, draw, fill, select"),
    N_("Mouse, right button"), N_("erase"),
    N_("Mouse, middle button"), N_("drag the level about"),
    N_("Wheel"), N_("scroll up and down (Shift: across; Ctrl: zoom)"),
    N_("Arrows"), N_("scroll"),
    N_("Home"), N_("back to the start"),
    N_("+ and -"), N_("zoom in and out (1/4, 1/2, 1, 2)"),
    N_("G"), N_("grid on and off"),
    N_("B R L F E I S"), N_("pencil, rectangle, line, fill, eraser, picker, select"),
    N_("Enter"), N_("put the lift's upper stop offered"),
    N_("Ctrl+Z, Ctrl+Y"), N_("undo, redo (256 steps)"),
    N_("Ctrl+C, Ctrl+X, Ctrl+V"), N_("copy, cut, paste at the pointer"),
    N_("Delete"), N_("make the selected cells open space"),
    N_("Ctrl+N, Ctrl+O"), N_("new level, open a level"),
    N_("Ctrl+S, Ctrl+Shift+S"), N_("save, save under a name"),
    N_("F5"), N_("try the level from its start"),
    N_("F6"), N_("try it from the cell under the pointer"),
    N_("Esc"), N_("let go of the selection; leave the editor"),
};

static void DrawHelpKeys(void)
{
    // HelpKeys holds key and description in pairs, so there are 18 rows and the box is 18 * 14 +
    // 70 = 322 tall. The entries are marked with N_ and translated by Tr as they are drawn.
    const int32_t rows = (int32_t)(sizeof HelpKeys / sizeof HelpKeys[0] / 2);
    const TBox box = DialogBox(Tr("The editor's keys"), HelpWidth, (float)(rows * 14 + 70));
    for (int32_t i = 0; i < rows; i++) {
        const float y = box.Y + 28 + (float)(i * 14);
        GUI_DrawText(Tr(HelpKeys[2 * i]), false, box.X + 16, y, 255);
        GUI_DrawText(Tr(HelpKeys[2 * i + 1]), false, box.X + 190, y, 255);
    }
    GUI_DrawText(Tr("Esc, Enter or a click closes this"), true, box.X + box.W / 2, box.Y + box.H - 24, 170);
    // Waiting for frame 2 keeps the same click that opened Help from closing it.
    if (DialogFrames > 1 && (GUI_Click() || GUI_OtherClick()))
        CloseDialog();
}

static void DrawMessage(void)
{
    const TBox box = DialogBox(Tr("Level editor"), DialogWidth, (float)(LinesOf(MessageText, MessageChars) * LineHeight + 76));
    Wrapped(MessageText, box.X + 12, box.Y + 28, MessageChars);
    const char* const captions[] = {Tr("OK")};
    if (Buttons(box, captions, 1) == 0)
        CloseDialog();
}

// The count goes up first, so a dialog's first frame sees DialogFrames at 1.
void DrawDialog(void)
{
    DialogFrames++;
    switch (Studio.Dialog) {
    case DialogUnsaved: DrawUnsaved(); break;
    case DialogNew: DrawNew(); break;
    case DialogResize: DrawResize(); break;
    case DialogSaveAs: DrawSaveAs(); break;
    case DialogReplace: DrawReplace(); break;
    case DialogOpen: DrawOpen(); break;
    case DialogDelete: DrawDelete(); break;
    case DialogRestore: DrawRestore(); break;
    case DialogHelp: DrawHelpKeys(); break;
    case DialogMessage: DrawMessage(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- the keys

// Enter answers with the first button, Escape with the last.
bool DialogKeys(void)
{
    if (Studio.Dialog == DialogNone)
        return false;
    const bool enter = Key_Press(KeyEnter), escape = Key_Press(KeyEscape);
    switch (Studio.Dialog) {
    case DialogUnsaved: {
        const bool playable = Studio.Problems.Errors == 0;
        const bool leaving = Studio.Pending == PendingLeave || Studio.Pending == PendingQuit;
        if (enter)
            UnsavedAnswer(0);
        else if (escape)
            UnsavedAnswer(playable || leaving ? 2 : 1);
        break;
    }
    case DialogNew:
        if (enter || escape)
            NewAnswer(enter ? 0 : 1);
        break;
    case DialogResize:
        if (enter || escape)
            ResizeAnswer(enter ? 0 : 1);
        break;
    case DialogSaveAs:
        if (enter || escape)
            SaveAsAnswer(enter ? 0 : 1);
        break;
    case DialogReplace:
        if (enter)
            SaveAsFile(ReplaceFile);
        else if (escape)
            OpenDialog(DialogSaveAs);
        break;
    case DialogOpen: {
        const int32_t choices = ListedCount + 1;
        // After Up or Down the window scrolls to keep the choice in view: with OpenTop 0, moving
        // to choice 7 makes OpenTop 1.
        if (Key_Press(KeyUp) && OpenChosen > 0)
            OpenChosen--;
        if (Key_Press(KeyDown) && OpenChosen < choices - 1)
            OpenChosen++;
        if (OpenChosen < OpenTop)
            OpenTop = OpenChosen;
        if (OpenChosen >= OpenTop + OpenRows)
            OpenTop = OpenChosen - OpenRows + 1;
        // The Delete key comes first, so it wins over Enter pressed on the same frame.
        if (Key_Press(KeyDelete) && OpenChosen > 0)
            OpenDialog(DialogDelete);
        else if (enter || escape)
            OpenAnswer(enter ? 0 : 2);
        break;
    }
    case DialogDelete:
        if (enter || escape)
            DeleteAnswer(enter);
        break;
    case DialogRestore:
        if (enter) {
            CloseDialog();
            RestoreAutosave();
        } else if (escape) {
            CloseDialog();
            DropAutosave();
        }
        break;
    case DialogHelp:
        // F1 and Space also close Help, but only from frame 2 on, so the key that opened it does
        // not shut it at once.
        if (DialogFrames > 1 && (enter || escape || Key_Press(KeyF1) || Key_Press(KeySpace)))
            CloseDialog();
        break;
    case DialogMessage:
        if (enter || escape)
            CloseDialog();
        break;
    default: break;
    }
    return true;
}

// Only Made is cleared; each level is read again the next time its row shows.
void ForgetThumbs(void)
{
    for (TThumb& t : Thumbs)
        t.Made = false;
}
