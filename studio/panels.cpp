// Around the canvas: the bar of commands at the top, the tools, the palette
// and the try's difficulty on the right, and below the status line (the
// cell under the pointer and what it holds), the help line for the tool or
// the control under the pointer, and the level's problems.
#include <stdio.h>
#include <string.h>

#include "assets.h"
#include "cells.h"
#include "editor_palette.h"
#include "figures.h"
#include "gui.h"
#include "kesta_bind.h"
#include "keys.h"
#include "lang.h"
#include "level.h"
#include "map_colours.h"
#include "platform.h"
#include "screen.h"
#include "studio.h"
#include "studio_state.h"

// The bar's buttons sit 3 pixels below the top and are 18 high. BarButton leaves BarGap pixels
// between one button and the next.
constexpr int32_t BarButtonY = 3;
constexpr int32_t BarButtonHeight = 18;
constexpr int32_t BarGap = 4;
constexpr int32_t SideX = SideLeft + 6;
constexpr int32_t SideInner = SideWidth - 12;
constexpr int32_t ToolsY = TopBarHeight + 16;
constexpr int32_t ToolHeight = 17;
constexpr int32_t SwatchSize = 20;
constexpr int32_t SwatchesAcross = 8;
// The palette starts below the last tool row. The extra 18 pixels make room for the "Paint with"
// caption, which is drawn 14 pixels above PaletteY.
constexpr int32_t PaletteY = ToolsY + ToolCount * ToolHeight + 18;
// The entry's name starts four swatch rows below PaletteY, with up to two wrapped lines before the
// try controls.
constexpr int32_t EntryNameY = PaletteY + 4 * SwatchSize + 4;
constexpr int32_t TryY = EntryNameY + 34;
constexpr int32_t ViewY = TryY + 74;
constexpr int32_t StatusY = BottomTop + 4;
constexpr int32_t HelpY = StatusY + LineHeight;
constexpr int32_t ProblemsY = HelpY + LineHeight + 4;
constexpr int32_t ProblemRowsY = ProblemsY + LineHeight;
// This is how many whole problem rows fit between ProblemRowsY and the screen's foot, with 2
// pixels spare. For example, 100 free pixels and a LineHeight of 16 give 6 rows, because integer
// division drops the rest.
constexpr int32_t ProblemRows = (ScreenHeight - ProblemRowsY - 2) / LineHeight;
// A problem row may show this many glyphs across the screen less 24 pixels. Longer rows end in
// "...".
constexpr int32_t ProblemChars = (ScreenWidth - 24) / GUI_GlyphWidth;
constexpr int32_t StripHeight = 3;            // the legend colour under a swatch
// This is the width, in glyphs, of the box that shows one problem whole over the canvas's foot.
constexpr int32_t TipWidthChars = 84;

// What the help line says about the control under the pointer this frame.
static const char* Hint = nullptr;
// The popup is kept at file scope so that the menu built on a click stays up on later frames.
static TMyPopup FileMenu;

// Glyphs are all one width, so each byte of Text counts as one glyph.
float TextWidth(const char* Text)
{
    return (float)(strlen(Text) * GUI_GlyphWidth);
}

// The button is drawn and answered in one call. It returns true only on a click while the pointer
// is over it, it is enabled, no dialog is up and the GUI mode is none or edit. Hot draws it lit,
// as for the chosen tool or difficulty.
bool TextButton(const char* Caption, float X, float Y, float W, float H, bool Enabled, bool Hot)
{
    // A text field keeps the keyboard while a button is clicked.
    const bool free = GUI_Mode == GUI_ModeNone || GUI_Mode == GUI_ModeEdit;
    // A disabled button neither lights up nor takes a click.
    const bool over = Enabled && free && Studio.Dialog == DialogNone && GUI_MouseIn(X, Y, W, H);
    const bool lit = over && Mouse_Down(MouseLeft);
    // The fill colour is chosen by precedence: pressed first, then hovered, then Hot, then plain.
    Pr2D_Rect(X, Y, W, H, lit ? ButtonLitColour : over ? ButtonHotColour : Hot ? ButtonLitColour : ButtonColour, 255, 1);
    // The frame and caption of a disabled button are drawn at alpha 90, which dims them.
    Pr2D_Rect(X, Y, W, H, ButtonFrameColour, Enabled ? 255 : 90, 0);
    GUI_DrawText(Caption, true, X + W / 2 + 1, Y + (H - (float)GUI_GlyphHeight) / 2 - 3, Enabled ? 255 : 90);
    // The button is drawn before the click is tested, so it still shows on the frame it is
    // clicked.
    if (!over || !GUI_Click())
        return false;
    GUI_PlayClick();
    return true;
}

// A button in a dialog: the same, but it answers while its dialog is up.
bool DialogButton(const char* Caption, float X, float Y, float W, float H)
{
    // Studio.Dialog is cleared for the one call, so that TextButton's no-dialog test passes. It is
    // then restored, so the dialog only changes by what the caller does with the result.
    const int32_t dialog = Studio.Dialog;
    Studio.Dialog = DialogNone;
    const bool clicked = TextButton(Caption, X, Y, W, H);
    Studio.Dialog = dialog;
    return clicked;
}

// ---------------------------------------------------------------- the bar

static void FileChosen(int32_t Index)
{
    // Each index is the position of a caption in the list that DrawTopBar builds, so the two
    // orders must match. New, Open and Leave go through AskThenDo, which asks about unsaved
    // changes first.
    switch (Index) {
    case 0: AskThenDo(PendingNew); break;
    case 1: AskThenDo(PendingOpenList); break;
    case 2: SaveOrAskName(); break;
    case 3: OpenDialog(DialogSaveAs); break;
    case 4: OpenDialog(DialogResize); break;
    case 5: AskThenDo(PendingLeave); break;
    default: break;
    }
}

// A button of the bar at X, as wide as its caption; X moves past it.
static bool BarButton(const char* Caption, float& X, const char* Help, bool Enabled = true)
{
    // The button is the caption's width plus 7 pixels of padding on each side.
    const float w = TextWidth(Caption) + 14;
    const float x = X;
    // X is advanced before the click is tested, so the next button's place never depends on this
    // one being clicked.
    X += w + BarGap;
    // The hint is set even for a disabled button, so a greyed Undo still says what it does.
    if (GUI_MouseIn(x, BarButtonY, w, BarButtonHeight))
        Hint = Help;
    return TextButton(Caption, x, BarButtonY, w, BarButtonHeight, Enabled);
}

void DrawTopBar(void)
{
    // The top bar is the first panel drawn each frame, so clearing Hint here drops last frame's
    // hint. Any control hovered in the side or bottom panel then sets it before DrawHelp reads it.
    Hint = nullptr;
    Pr2D_Rect(0, 0, ScreenWidth, TopBarHeight, PanelColour, 255, 1);
    Pr2D_Line(0, TopBarHeight - 1, ScreenWidth, TopBarHeight - 1, PanelEdgeColour, 255, 0);
    float x = 4;
    const float fileX = x;
    if (BarButton(Tr("File"), x, Tr("New level, open, save, save under a name, change the size, leave the editor"))) {
        // If the translated captions are longer than 512 bytes, snprintf cuts the list short
        // rather than overflow the buffer.
        char captions[512];
        snprintf(captions, sizeof captions, "%s|%s|%s|%s|%s|%s", Tr("New level... Ctrl+N"), Tr("Open... Ctrl+O"),
                 Tr("Save Ctrl+S"), Tr("Save as... Ctrl+Shift+S"), Tr("Change the size..."),
                 Tr("Leave the editor Esc"));
        // The popup is built from empty on each click and opened just under the File button, at
        // fileX.
        FileMenu = TMyPopup{};
        GUI_PopupBuild(FileMenu, captions, FileChosen);
        GUI_PopupShow((int32_t)fileX, TopBarHeight, FileMenu);
    }
    if (BarButton(Tr("Undo"), x, Tr("Undo the last change (Ctrl+Z)"), CanUndo(Studio.Doc)))
        UndoStep();
    if (BarButton(Tr("Redo"), x, Tr("Redo what was undone (Ctrl+Y)"), CanRedo(Studio.Doc)))
        RedoStep();
    if (BarButton(Tr("Try it (F5)"), x, Tr("Play the level now at the difficulty chosen on the right; Esc in the game comes back here")))
        TryLevel(false);
    if (BarButton(Tr("Keys (F1)"), x, Tr("Every key of the editor")))
        OpenDialog(DialogHelp);
    char title[LevelFileNameLength * 2 + 16];
    snprintf(title, sizeof title, "%s%s", LevelTitle(), Studio.Doc.Changed ? " *" : "");
    // room is the pixels left to the right of the last button, less an 8-pixel margin.
    const float room = ScreenWidth - 8 - x;
    const size_t fits = room > 0 ? (size_t)room / GUI_GlyphWidth : 0;
    // A title that is too long keeps fits-3 characters plus "...", so it is exactly fits long. For
    // example, fits 20 and a 30-character title give 17 characters and "...". When 3 or fewer fit,
    // the title is left whole.
    if (strlen(title) > fits && fits > 3) {
        title[fits - 3] = 0;
        strcat(title, "...");
    }
    // The title is right-aligned 6 pixels from the screen's edge.
    GUI_DrawText(title, false, ScreenWidth - 6 - TextWidth(title), 2, 255);
}

// ---------------------------------------------------------------- the side: tools

const char* ToolName(int32_t Tool)
{
    // N_ only marks the text for translation, and Tr translates it on lookup. The order follows
    // the tool numbers, and an out-of-range Tool gives "".
    static const char* const names[ToolCount] = {
        N_("Pencil (B)"), N_("Rectangle (R)"), N_("Line (L)"), N_("Fill (F)"),
        N_("Eraser (E)"), N_("Picker (I)"),    N_("Select (S)"),
    };
    return Tool >= 0 && Tool < ToolCount ? Tr(names[Tool]) : "";
}

const char* ToolHelp(int32_t Tool)
{
    static const char* const help[ToolCount] = {
        N_("Pencil: click or drag to paint cells; the right button erases"),
        N_("Rectangle: drag from corner to corner to fill a rectangle"),
        N_("Line: drag from end to end for a straight line of cells"),
        N_("Fill: click to paint every cell of that colour joined to it"),
        N_("Eraser: click or drag to make cells open space"),
        N_("Picker: click a cell to paint with its colour"),
        N_("Select: drag for a rectangle; drag it to move it; Ctrl+C, Ctrl+X, Ctrl+V, Delete"),
    };
    return Tool >= 0 && Tool < ToolCount ? Tr(help[Tool]) : "";
}

// Choosing any tool also withdraws an offered upper lift stop, so the help line stops showing the
// offer and Enter no longer puts the stop.
void ChooseTool(int32_t Tool)
{
    Studio.Tool = Tool;
    Studio.UpperStopOffered = false;
}

static void DrawTools(void)
{
    GUI_DrawText(Tr("Tools"), false, SideX, TopBarHeight + 2, 255);
    // Each row is ToolHeight apart, and the button is 2 pixels shorter to leave a gap. The current
    // tool is drawn Hot.
    for (int32_t t = 0; t < ToolCount; t++) {
        const float y = (float)(ToolsY + t * ToolHeight);
        if (GUI_MouseIn(SideX, y, SideInner, ToolHeight - 2))
            Hint = ToolHelp(t);
        if (TextButton(ToolName(t), SideX, y, SideInner, ToolHeight - 2, true, Studio.Tool == t))
            ChooseTool(t);
    }
}

// ---------------------------------------------------------------- the side: colours

// An entry drawn as the canvas draws it, in a swatch at (X, Y), with its
// legend colour in a strip under it.
static void DrawSwatch(int32_t Entry, float X, float Y)
{
    const TPaletteEntry& e = Palette[Entry];
    const float inner = SwatchSize - 2;
    // The black square under the picture stands for open space, as on the canvas.
    Pr2D_Rect(X, Y, inner, inner, 0x000000, 255, 1);
    int32_t variant = 0;
    switch (MarkOfColour(e.Colour, variant)) {
    case MarkWall: {
        // A wall's tile overlaps its cell by a quarter each side.
        const float s = inner / WallFramePixels;
        DrawMapCell(MapCellOfColour(e.Colour), X + (WallFramePixels - TilePixels) / 2 * s,
                    Y + (WallFramePixels - TilePixels) / 2 * s, s);
        break;
    }
    case MarkAntidote:
    case MarkWeapon:
    case MarkMagazine:
        // Items are drawn at scale 1, one pixel in from the corner.
        DrawMapCell(MapCellOfColour(e.Colour), X + 1, Y + 1, 1, false);
        break;
    case MarkStart:
    case MarkSpawnPoint:
        // The figure stands at the swatch's bottom centre at 0.4 scale. The spawn group gets the
        // spawn figure, and any other entry gets the start figure.
        DrawStandingFigure(e.Group == PaletteGroupSpawn, X + inner / 2, Y + inner - 1, 0.4f, 255);
        break;
    case MarkLiftAtBottom:
    case MarkLiftAtTop: {
        // The cab is scaled to the swatch's height and centred by the shaft's width. A "^" marks
        // the lift that begins at the top.
        const float s = inner / LiftCabPixels;
        DrawLiftCab(X + (inner - LiftShaftPixels * s) / 2, Y, s);
        if (e.Colour == ColourLiftAtTop)
            GUI_DrawText("^", false, X + 6, Y - 2, 255);
        break;
    }
    case MarkLiftStop:
        Pr2D_Rect(X + 2, Y + inner - 5, inner - 4, 3, 0xC04080, 255, 1);
        GUI_DrawText("^", false, X + 6, Y + 2, 255);
        break;
    default:
        break;
    }
    // The legend strip is drawn last, over the picture's foot, so the entry's colour always shows.
    Pr2D_Rect(X, Y + inner - StripHeight, inner, StripHeight, e.Colour, 255, 1);
}

// The entry's name and its colour, for the help line.
static const char* EntryHint(int32_t Entry)
{
    // The buffer is static because the pointer is kept in Hint until DrawHelp runs. The next call
    // overwrites it.
    static char text[160];
    const int32_t c = Palette[Entry].Colour;
    // The colour holds red in the low byte, green in the next byte and blue in the third. For
    // example, 0x0080FF shows as 255, 128, 0.
    snprintf(text, sizeof text, Tr("%s: colour %d, %d, %d (red, green, blue)"), Tr(Palette[Entry].Name), c & 0xFF,
             (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return text;
}

// Text is broken into lines at '\r' or at the last space within Chars. A word with no space is cut
// hard at Chars. The function returns the number of lines; with Draw false it only counts them.
int32_t WrapText(const char* Text, float X, float Y, size_t Chars, int32_t MaxLines, bool Draw)
{
    const size_t length = strlen(Text);
    size_t at = 0;
    int32_t lines = 0;
    while (at < length && lines < MaxLines) {
        size_t n = length - at;
        const char* br = (const char*)memchr(Text + at, '\r', n);
        if (br != nullptr)
            n = (size_t)(br - (Text + at));
        // Text[at + n] is the first character past the limit, so a space there means all Chars
        // characters fit. For example, with Chars 10, "aaaa bbbbbbbbb" finds 'b' at 10, backs up
        // to the space at 4, and gives "aaaa", then "bbbbbbbbb".
        if (n > Chars) {
            n = Chars;
            while (n > 0 && Text[at + n] != ' ')
                n--;
            if (n == 0)
                n = Chars;
        }
        if (Draw) {
            // A line longer than 255 bytes would be cut by snprintf.
            char line[256];
            snprintf(line, sizeof line, "%.*s", (int)n, Text + at);
            GUI_DrawText(line, false, X, Y + (float)lines * LineHeight, 255);
        }
        lines++;
        at += n;
        // Spaces and breaks at a line's end are skipped, so the next line never starts with them.
        // Two '\r' in a row therefore give no blank line.
        while (at < length && (Text[at] == ' ' || Text[at] == '\r'))
            at++;
    }
    return lines;
}

static void DrawPalette(void)
{
    GUI_DrawText(Tr("Paint with"), false, SideX, PaletteY - 14, 255);
    for (int32_t i = 0; i < PaletteSize; i++) {
        // Entries are laid out left to right, SwatchesAcross per row. For example, entry 10 falls
        // in column 2 of row 1.
        const float x = (float)(SideX + (i % SwatchesAcross) * SwatchSize);
        const float y = (float)(PaletteY + (i / SwatchesAcross) * SwatchSize);
        DrawSwatch(i, x, y);
        // Unlike TextButton, a swatch does not answer while a text field is being edited.
        const bool over = GUI_Mode == GUI_ModeNone && Studio.Dialog == DialogNone && GUI_MouseIn(x, y, SwatchSize - 2, SwatchSize - 2);
        // The chosen entry gets a white-and-black double outline, and a hovered one a grey
        // outline.
        if (i == Studio.Entry) {
            Pr2D_Rect(x - 1, y - 1, SwatchSize, SwatchSize, 0xFFFFFF, 255, 0);
            Pr2D_Rect(x - 2, y - 2, SwatchSize + 2, SwatchSize + 2, 0x000000, 255, 0);
        } else if (over) {
            Pr2D_Rect(x - 1, y - 1, SwatchSize, SwatchSize, 0xA0A0A0, 255, 0);
        }
        if (over) {
            Hint = EntryHint(i);
            if (GUI_Click()) {
                GUI_PlayClick();
                Studio.Entry = i;
                // Choosing a colour while the eraser, picker or select tool is active switches to
                // the pencil, so the next click paints with that colour.
                if (Studio.Tool == ToolEraser || Studio.Tool == ToolPicker || Studio.Tool == ToolSelect)
                    ChooseTool(ToolPencil);
            }
        }
    }
    WrapText(Tr(Palette[Studio.Entry].Name), SideX, EntryNameY, SideInner / GUI_GlyphWidth, 2);
}

// ---------------------------------------------------------------- the side: trying and viewing

static void DrawTry(void)
{
    GUI_DrawText(Tr("Try it at difficulty"), false, SideX, TryY, 255);
    // The four buttons share the panel's width, with three 4-pixel gaps between them.
    const float w = (SideInner - 3 * 4) / 4.0f;
    // d runs from 1 to 4, the same values the keys 1 to 4 choose. TryLevel passes
    // Studio.TryDifficulty to StartPlay.
    for (int32_t d = 1; d <= 4; d++) {
        char digit[4];
        snprintf(digit, sizeof digit, "%d", (int)d);
        const float x = SideX + (d - 1) * (w + 4);
        if (GUI_MouseIn(x, TryY + 14, w, 16))
            Hint = Tr("The difficulty of a try, as the keys 1 to 4 choose it for a game");
        if (TextButton(digit, x, TryY + 14, w, 16, true, Studio.TryDifficulty == d))
            Studio.TryDifficulty = d;
    }
    if (GUI_MouseIn(SideX, TryY + 34, SideInner, 16))
        Hint = Tr("Play the level now from its start; Esc in the game comes back here");
    if (TextButton(Tr("From the start (F5)"), SideX, TryY + 34, SideInner, 16))
        TryLevel(false);
    GUI_DrawText(Tr("F6: from the pointer"), false, SideX, TryY + 52, 255);
}

static void DrawViewControls(void)
{
    // The labels are indexed by Studio.Zoom, in the same order as ZoomScales.
    static const char* const zooms[ZoomCount] = {"1/4", "1/2", "1", "2"};
    char text[64];
    snprintf(text, sizeof text, Tr("Zoom %s"), zooms[Studio.Zoom]);
    GUI_DrawText(text, false, SideX, ViewY + 2, 255);
    // The two 26-pixel buttons and their 4-pixel gap end at the panel's right inner edge.
    const float bx = SideX + SideInner - 2 * 26 - 4;
    // Zooming from these buttons keeps the canvas's centre in place.
    const int32_t cx = CanvasLeft + CanvasWidth / 2, cy = CanvasTop + CanvasHeight / 2;
    if (GUI_MouseIn(bx, ViewY, 56, 16))
        Hint = Tr("Zoom out and in (- and +, or Ctrl and the wheel)");
    // Each button is disabled at its end of the range, so Zoom stays between 0 and ZoomCount-1.
    if (TextButton("-", bx, ViewY, 26, 16, Studio.Zoom > 0))
        SetZoom(Studio.Zoom - 1, cx, cy);
    if (TextButton("+", bx + 30, ViewY, 26, 16, Studio.Zoom < ZoomCount - 1))
        SetZoom(Studio.Zoom + 1, cx, cy);
    if (GUI_MouseIn(SideX, ViewY + 22, SideInner, 16))
        Hint = Tr("Show or hide the lines between cells (G)");
    if (TextButton(Studio.Grid ? Tr("Grid: on (G)") : Tr("Grid: off (G)"), SideX, ViewY + 22, SideInner, 16))
        Studio.Grid = !Studio.Grid;
    snprintf(text, sizeof text, Tr("Size: %d x %d cells"), (int)Studio.Doc.Image.Width, (int)Studio.Doc.Image.Height);
    GUI_DrawText(text, false, SideX, ViewY + 44, 255);
}

void DrawSidePanel(void)
{
    // The panel fills the height between the top bar and the bottom panel.
    Pr2D_Rect(SideLeft, TopBarHeight, SideWidth, BottomTop - TopBarHeight, PanelColour, 255, 1);
    Pr2D_Line(SideLeft, TopBarHeight, SideLeft, BottomTop, PanelEdgeColour, 255, 0);
    DrawTools();
    DrawPalette();
    DrawTry();
    DrawViewControls();
}

// ---------------------------------------------------------------- below: status, help, problems

// The cell under the pointer and what it holds, or the word to the player.
static void DrawStatus(void)
{
    char text[sizeof Studio.Message];
    int32_t c = 0, r = 0;
    // A message takes precedence over the cell readout while MessageTicks counts down.
    if (Studio.MessageTicks > 0) {
        snprintf(text, sizeof text, "%s", Studio.Message);
    } else if (CellUnderPointer(&c, &r)) {
        snprintf(text, sizeof text, Tr("Column %d, row %d: %s"), (int)c, (int)r,
                 Tr(CellColourName(LevelColour(Studio.Doc.Image, c, r))));
    } else {
        snprintf(text, sizeof text, "%s", Tr("Point at a cell to see what it holds"));
    }
    GUI_DrawText(text, false, 8, StatusY, 255);
}

static void DrawHelp(void)
{
    // The help line shows, in order: the hovered control's hint, then an offered upper stop, then
    // the current tool's help.
    const char* help = Hint;
    if (help == nullptr && Studio.UpperStopOffered) {
        // The buffer is static because its pointer is used after this block ends.
        static char offer[160];
        snprintf(offer, sizeof offer, Tr("The lift's upper stop belongs at row %d: click the green cell or press "
                                         "Enter to put it, Esc for none"),
                 (int)Studio.OfferR);
        help = offer;
    }
    if (help == nullptr)
        help = ToolHelp(Studio.Tool);
    char text[256];
    snprintf(text, sizeof text, "%s", help);
    // The text is cut to the number of glyphs that fit across the screen less 16 pixels.
    if (strlen(text) > (size_t)((ScreenWidth - 16) / GUI_GlyphWidth))
        text[(ScreenWidth - 16) / GUI_GlyphWidth] = 0;
    Pr2D_Rect(4, HelpY + 2, ScreenWidth - 8, LineHeight, 0x403630, 255, 1);
    GUI_DrawText(text, false, 8, HelpY, 255);
}

// The problem under the pointer, whole, over the canvas's foot.
static void DrawProblemTip(int32_t Index)
{
    char text[LevelProblemTextSize * 2];
    Plat_Utf8ToCp1251(Studio.Problems.List[Index].Text, text, sizeof text);
    // The line count allows one line per full TipWidthChars, plus two for the partial last line
    // and for lines shortened at spaces. For example, 100 characters give 3 lines.
    const int32_t lines = (int32_t)(strlen(text) / TipWidthChars) + 2;
    // The box sits just above the bottom panel, over the canvas's foot.
    const float h = (float)(lines * LineHeight + 6), y = BottomTop - h - 4;
    Pr2D_Rect(6, y, TipWidthChars * GUI_GlyphWidth + 16, h, 0x101010, 235, 1);
    Pr2D_Rect(6, y, TipWidthChars * GUI_GlyphWidth + 16, h, ButtonFrameColour, 255, 0);
    WrapText(text, 14, y + 1, TipWidthChars, lines);
}

static void DrawProblems(void)
{
    const TLevelProblems& p = Studio.Problems;
    char text[256];
    if (p.Errors + p.Warnings == 0)
        snprintf(text, sizeof text, "%s", Tr("No problems: the level can be played"));
    else if (p.Errors > 0)
        snprintf(text, sizeof text, Tr("The level cannot be played (errors: %d, warnings: %d); click a problem to see it"),
                 (int)p.Errors, (int)p.Warnings);
    else
        snprintf(text, sizeof text, Tr("The level can be played (warnings: %d); click a problem to see it"),
                 (int)p.Warnings);
    GUI_DrawText(text, false, 8, ProblemsY, 255);
    // The wheel scrolls the list only when the pointer is over it and no menu, text field or
    // dialog is active.
    const bool overList = GUI_MouseIn(0, ProblemRowsY, ScreenWidth, ScreenHeight - ProblemRowsY);
    if (overList && GUI_Mode == GUI_ModeNone && Studio.Dialog == DialogNone) {
        if (Mouse_WheelUp())
            Studio.ProblemsTop--;
        if (Mouse_WheelDown())
            Studio.ProblemsTop++;
    }
    // The first row is clamped to between 0 and Count-ProblemRows. For example, 10 problems and 6
    // rows allow 0 to 4; fewer problems than rows allow only 0.
    Studio.ProblemsTop = Clamp(Studio.ProblemsTop, 0, p.Count > ProblemRows ? p.Count - ProblemRows : 0);
    int32_t tip = -1;
    for (int32_t row = 0; row < ProblemRows && Studio.ProblemsTop + row < p.Count; row++) {
        const int32_t i = Studio.ProblemsTop + row;
        const float y = (float)(ProblemRowsY + row * LineHeight);
        const bool over = Studio.Dialog == DialogNone && GUI_Mode == GUI_ModeNone && GUI_MouseIn(4, y + 2, ScreenWidth - 8, LineHeight - 1);
        // The hovered row gets the brighter band and the chosen row the darker one.
        if (over || i == Studio.ProblemChosen)
            Pr2D_Rect(4, y + 2, ScreenWidth - 8, LineHeight, over ? 0x504640 : 0x3A322C, 255, 1);
        Pr2D_Rect(8, y + 4, 8, 8, p.List[i].Severity == ProblemError ? ErrorMarkColour : WarningMarkColour, 255, 1);
        char line[LevelProblemTextSize * 2];
        Plat_Utf8ToCp1251(p.List[i].Text, line, sizeof line);
        // The cut keeps ProblemChars-3 characters and ends with "...".
        if (strlen(line) > ProblemChars)
            strcpy(line + ProblemChars - 3, "...");
        GUI_DrawText(line, false, 20, y, 255);
        if (!over)
            continue;
        // The tip is remembered here and drawn after the loop, so it lies over the rows below it.
        tip = i;
        Hint = Tr("Click to see the problem's place on the canvas");
        if (GUI_Click()) {
            GUI_PlayClick();
            Studio.ProblemChosen = i;
            // A negative Column marks a problem with no place, so it is only chosen and the view
            // does not move.
            if (p.List[i].Column >= 0)
                CentreOn(p.List[i].Column, p.List[i].Row);
        }
    }
    // More problems counted than listed shows "..." at the right of the summary line.
    if (p.Errors + p.Warnings > p.Count)
        GUI_DrawText("...", false, ScreenWidth - 30, ProblemsY, 255);
    if (tip >= 0)
        DrawProblemTip(tip);
}

void DrawBottomPanel(void)
{
    // Problems and status are drawn before the help line, so a hint set by a problem row this
    // frame is the one shown.
    Pr2D_Rect(0, BottomTop, ScreenWidth, ScreenHeight - BottomTop, PanelColour, 255, 1);
    Pr2D_Line(0, BottomTop, ScreenWidth, BottomTop, PanelEdgeColour, 255, 0);
    DrawProblems();
    DrawStatus();
    DrawHelp();
}
