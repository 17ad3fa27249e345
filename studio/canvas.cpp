// The canvas: the level drawn as play draws it (its tiles, pickups, lifts),
// with the start and the spawn places as standing figures, over a grid; the
// view (scroll, zoom); and the mouse's tools on it.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cells.h"
#include "editor_palette.h"
#include "editor_tools.h"
#include "figures.h"
#include "fpu.h"
#include "gui.h"
#include "kesta_bind.h"
#include "keys.h"
#include "lang.h"
#include "level.h"
#include "map_colours.h"
#include "screen.h"
#include "studio.h"
#include "studio_state.h"

constexpr int32_t VoidColour = 0x000000;          // the level's open space, as play shows it
constexpr int32_t OutsideColour = 0x2A2420;       // the canvas beyond the level
constexpr int32_t GridColour = 0x505050;
constexpr int32_t GridAlpha = 110;
constexpr int32_t BorderColour = 0x9A9A9A;
constexpr int32_t HoverColour = 0xFFFFFF;
constexpr int32_t SelectionColour = 0xFFD060;
constexpr int32_t PreviewAlpha = 120;
constexpr int32_t OfferColour = 0x30FF60;
constexpr int32_t ErrorColour = 0x3030FF;         // red, as the engine takes colours
constexpr int32_t WarningColour = 0x20C8FF;       // amber
constexpr int32_t StartColour = 0x0000FF;
constexpr int32_t SpawnColour = 0x40C040;
constexpr int32_t StopColour = 0xC04080;
constexpr int32_t MarkAlpha = 90;
constexpr int32_t MinGridPixels = 8;              // no grid where cells are smaller on the screen
constexpr int32_t WheelPixels = 48;               // screen pixels a turn of the wheel scrolls
constexpr int32_t KeyScrollPixels = 8;            // a tick's scroll while an arrow is held
constexpr int32_t ViewMargin = 64;                // screen pixels the view may show beyond the level

static bool ButtonWas[3];

static float Scale(void)
{
    return ZoomScales[Studio.Zoom];
}

// Screen pixels of a cell's side.
static float CellPixels(void)
{
    return TilePixels * Scale();
}

float CanvasX(int64_t WorldX)
{
    return CanvasLeft + (float)(WorldX - Studio.ViewX) * Scale();
}

float CanvasY(int64_t WorldY)
{
    return CanvasTop + (float)(WorldY - Studio.ViewY) * Scale();
}

static bool PointerOnCanvas(void)
{
    return GUI_CursorX >= CanvasLeft && GUI_CursorX < CanvasRight && GUI_CursorY >= CanvasTop &&
           GUI_CursorY < CanvasBottom;
}

// The cell under a screen point, inside the level or not.
static void CellAt(int32_t X, int32_t Y, int32_t* C, int32_t* R)
{
    const long double wx = Studio.ViewX + (X - CanvasLeft) / (long double)Scale();
    const long double wy = Studio.ViewY + (Y - CanvasTop) / (long double)Scale();
    *C = (int32_t)__builtin_floorl(wx / TilePixels);
    *R = (int32_t)__builtin_floorl(wy / TilePixels);
}

static bool InsideLevel(int32_t C, int32_t R)
{
    return C >= 0 && R >= 0 && C < Studio.Doc.Image.Width && R < Studio.Doc.Image.Height;
}

bool CellUnderPointer(int32_t* C, int32_t* R)
{
    if (!PointerOnCanvas())
        return false;
    CellAt(GUI_CursorX, GUI_CursorY, C, R);
    return InsideLevel(*C, *R);
}

// ---------------------------------------------------------------- the view

void KeepViewInside(void)
{
    const int32_t w = Studio.Doc.Image.Width * TilePixels, h = Studio.Doc.Image.Height * TilePixels;
    const int32_t seenW = (int32_t)(CanvasWidth / Scale()), seenH = (int32_t)(CanvasHeight / Scale());
    const int32_t margin = (int32_t)(ViewMargin / Scale());
    // A level smaller than the canvas sits in its middle; a larger one may
    // be scrolled a margin past each edge.
    if (w + 2 * margin <= seenW)
        Studio.ViewX = (w - seenW) / 2;
    else
        Studio.ViewX = Clamp(Studio.ViewX, -margin, w + margin - seenW);
    if (h + 2 * margin <= seenH)
        Studio.ViewY = (h - seenH) / 2;
    else
        Studio.ViewY = Clamp(Studio.ViewY, -margin, h + margin - seenH);
}

void CentreOn(int32_t C, int32_t R)
{
    Studio.ViewX = C * TilePixels + TilePixels / 2 - (int32_t)(CanvasWidth / 2 / Scale());
    Studio.ViewY = R * TilePixels + TilePixels / 2 - (int32_t)(CanvasHeight / 2 / Scale());
    KeepViewInside();
}

// At play's own size, on the start (or the level's bottom left, where a
// new level's floor is).
void ShowWholeLevel(void)
{
    Studio.Zoom = ZoomDefault;
    const TLevelImage& image = Studio.Doc.Image;
    for (int64_t i = 0; i < (int64_t)image.Width * image.Height; i++)
        if (image.Colours[i] == ColourPlayerStart) {
            CentreOn((int32_t)(i % image.Width), (int32_t)(i / image.Width));
            return;
        }
    CentreOn(0, image.Height - 1);
}

// The zoom changes about the screen point (AtX, AtY), which keeps its cell.
void SetZoom(int32_t Zoom, int32_t AtX, int32_t AtY)
{
    Zoom = Clamp(Zoom, 0, ZoomCount - 1);
    const long double wx = Studio.ViewX + (AtX - CanvasLeft) / (long double)Scale();
    const long double wy = Studio.ViewY + (AtY - CanvasTop) / (long double)Scale();
    Studio.Zoom = Zoom;
    Studio.ViewX = (int32_t)Round(wx - (AtX - CanvasLeft) / (long double)Scale());
    Studio.ViewY = (int32_t)Round(wy - (AtY - CanvasTop) / (long double)Scale());
    KeepViewInside();
}

static void ScrollBy(int32_t ScreenX, int32_t ScreenY)
{
    Studio.ViewX += (int32_t)(ScreenX / Scale());
    Studio.ViewY += (int32_t)(ScreenY / Scale());
    KeepViewInside();
}

void CanvasKeys(void)
{
    if (Key_Down(KeyCtrl))
        return;
    const int32_t step = KeyScrollPixels;
    ScrollBy((Key_Down(KeyRight) - Key_Down(KeyLeft)) * step, (Key_Down(KeyDown) - Key_Down(KeyUp)) * step);
}

// ---------------------------------------------------------------- drawing

// The cells the canvas shows, as far as the level has them.
struct TSeen {
    int32_t C0, R0, C1, R1;
};

static TSeen SeenCells(int32_t Margin)
{
    int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    CellAt(CanvasLeft, CanvasTop, &c0, &r0);
    CellAt(CanvasRight, CanvasBottom, &c1, &r1);
    return TSeen{Clamp(c0 - Margin, 0, Studio.Doc.Image.Width - 1), Clamp(r0 - Margin, 0, Studio.Doc.Image.Height - 1),
                 Clamp(c1 + Margin, 0, Studio.Doc.Image.Width - 1), Clamp(r1 + Margin, 0, Studio.Doc.Image.Height - 1)};
}

static float CellX(int32_t C)
{
    return CanvasX((int64_t)C * TilePixels);
}

static float CellY(int32_t R)
{
    return CanvasY((int64_t)R * TilePixels);
}

// A frame around the cells C0..C1, R0..R1 (inclusive), Thick pixels wide.
static void FrameCells(int32_t C0, int32_t R0, int32_t C1, int32_t R1, int32_t Colour, int32_t Alpha)
{
    const float x = CellX(C0), y = CellY(R0), w = CellX(C1 + 1) - x, h = CellY(R1 + 1) - y;
    Pr2D_Rect(x, y, w, h, Colour, Alpha, 0);
}

static void FillCells(int32_t C0, int32_t R0, int32_t C1, int32_t R1, int32_t Colour, int32_t Alpha)
{
    const float x = CellX(C0), y = CellY(R0), w = CellX(C1 + 1) - x, h = CellY(R1 + 1) - y;
    Pr2D_Rect(x, y, w, h, Colour, Alpha, 1);
}

// Walls, pickups and boxes as play draws them; rows top down, so a lower
// wall's overlap covers the one above, as in play.
static void DrawCells(const TSeen& Seen)
{
    const TLevelImage& image = Studio.Doc.Image;
    const float s = Scale();
    for (int32_t r = Seen.R0; r <= Seen.R1; r++) {
        const int32_t* row = &LevelColour(image, 0, r);
        for (int32_t c = Seen.C0; c <= Seen.C1; c++) {
            if (row[c] == ColourFloor)
                continue;
            const TMapCell cell = MapCellOfColour(row[c]);
            if (cell.Kind != TileFloor)
                DrawMapCell(cell, CellX(c), CellY(r), s);
        }
    }
}

// The start and the spawn places stand as figures; an upper stop is a
// frame of its cab's floor. Drawn over the cells, a margin around the view
// so that a figure reaching in shows.
static void DrawMarks(const TSeen& Seen)
{
    const TLevelImage& image = Studio.Doc.Image;
    const float s = Scale(), cell = CellPixels();
    for (int32_t r = Seen.R0; r <= Seen.R1; r++) {
        const int32_t* row = &LevelColour(image, 0, r);
        for (int32_t c = Seen.C0; c <= Seen.C1; c++) {
            int32_t variant = 0;
            switch (MarkOfColour(row[c], variant)) {
            case MarkStart:
                FillCells(c, r, c, r, StartColour, MarkAlpha);
                DrawStandingFigure(false, CellX(c) + cell / 2, CellY(r) + cell, s, 255);
                break;
            case MarkSpawnPoint:
                FillCells(c, r, c, r, SpawnColour, MarkAlpha);
                DrawStandingFigure(true, CellX(c) + cell / 2, CellY(r) + cell, s, 200);
                break;
            case MarkLiftStop:
                FillCells(c - LiftCabColumns / 2, r, c + LiftCabColumns / 2, r, StopColour, MarkAlpha);
                FrameCells(c - LiftCabColumns / 2, r - (LiftCabRows - 1), c + LiftCabColumns / 2, r, StopColour, 255);
                break;
            default:
                break;
            }
        }
    }
}

// A lift's shaft from its upper stop (the nearest above in its column,
// from row 2; else row 1) down to its lower stop, and its cab waiting at
// the stop its colour says: as the level's loader makes it.
static void DrawLift(int32_t C, int32_t R, bool AtTop)
{
    const TLevelImage& image = Studio.Doc.Image;
    int32_t height = R - LiftShaftTop;
    for (int32_t up = R - 1; up > LiftShaftTop; up--)
        if (LevelColour(image, C, up) == ColourLiftStop) {
            height = R - up;
            break;
        }
    if (height < 1)
        height = 1;
    const float s = Scale();
    const float left = CellX(C - LiftCabColumns / 2);
    DrawLiftShaft(left, CellY(R - height + 1), height, s);
    DrawLiftCab(left, CellY(R - (LiftCabRows - 1) - (AtTop ? height : 0)), s);
}

// Every lift whose shaft may cross the view: the columns seen, every row
// below the view's top (a shaft reaches up from its lower stop).
static void DrawLifts(const TSeen& Seen)
{
    const TLevelImage& image = Studio.Doc.Image;
    const int32_t c0 = Clamp(Seen.C0 - LiftCabColumns / 2, 0, image.Width - 1);
    const int32_t c1 = Clamp(Seen.C1 + LiftCabColumns / 2, 0, image.Width - 1);
    for (int32_t r = Seen.R0; r < image.Height; r++) {
        const int32_t* row = &LevelColour(image, 0, r);
        for (int32_t c = c0; c <= c1; c++)
            if (row[c] == ColourLiftAtBottom || row[c] == ColourLiftAtTop)
                DrawLift(c, r, row[c] == ColourLiftAtTop);
    }
}

static void DrawGrid(const TSeen& Seen)
{
    if (!Studio.Grid || CellPixels() < MinGridPixels)
        return;
    const float top = CellY(Seen.R0), bottom = CellY(Seen.R1 + 1);
    const float left = CellX(Seen.C0), right = CellX(Seen.C1 + 1);
    for (int32_t c = Seen.C0; c <= Seen.C1 + 1; c++)
        Pr2D_Line(CellX(c), top, CellX(c), bottom, GridColour, GridAlpha, 0);
    for (int32_t r = Seen.R0; r <= Seen.R1 + 1; r++)
        Pr2D_Line(left, CellY(r), right, CellY(r), GridColour, GridAlpha, 0);
}

// What a drag under way will do: the rectangle or the line, the selection
// drawn or carried.
static void DrawDragPreview(void)
{
    const int32_t c0 = Studio.AnchorC < Studio.LastC ? Studio.AnchorC : Studio.LastC;
    const int32_t c1 = Studio.AnchorC < Studio.LastC ? Studio.LastC : Studio.AnchorC;
    const int32_t r0 = Studio.AnchorR < Studio.LastR ? Studio.AnchorR : Studio.LastR;
    const int32_t r1 = Studio.AnchorR < Studio.LastR ? Studio.LastR : Studio.AnchorR;
    const int32_t colour = Palette[Studio.Entry].Colour;
    const float half = CellPixels() / 2;
    switch (Studio.Drag) {
    case DragShape:
        if (Studio.Tool == ToolRectangle) {
            FillCells(c0, r0, c1, r1, colour, PreviewAlpha);
            FrameCells(c0, r0, c1, r1, HoverColour, 255);
        } else {
            FillCells(Studio.AnchorC, Studio.AnchorR, Studio.AnchorC, Studio.AnchorR, colour, PreviewAlpha);
            FillCells(Studio.LastC, Studio.LastR, Studio.LastC, Studio.LastR, colour, PreviewAlpha);
            Pr2D_Line(CellX(Studio.AnchorC) + half, CellY(Studio.AnchorR) + half, CellX(Studio.LastC) + half,
                      CellY(Studio.LastR) + half, HoverColour, 255, 0);
        }
        break;
    case DragSelect:
        FillCells(c0, r0, c1, r1, SelectionColour, 40);
        FrameCells(c0, r0, c1, r1, SelectionColour, 255);
        break;
    case DragMove: {
        const TSelection& sel = Studio.Doc.Selection;
        const int32_t dc = Studio.LastC - Studio.AnchorC, dr = Studio.LastR - Studio.AnchorR;
        FrameCells(sel.C + dc, sel.R + dr, sel.C + dc + sel.Width - 1, sel.R + dr + sel.Height - 1, SelectionColour, 255);
        break;
    }
    default:
        break;
    }
}

static void DrawSelection(void)
{
    const TSelection& sel = Studio.Doc.Selection;
    if (!sel.Active || Studio.Drag == DragMove)
        return;
    FillCells(sel.C, sel.R, sel.C + sel.Width - 1, sel.R + sel.Height - 1, SelectionColour, 30);
    FrameCells(sel.C, sel.R, sel.C + sel.Width - 1, sel.R + sel.Height - 1, SelectionColour, 255);
}

// The upper stop offered after a lift's lower stop was put: its cab's floor
// blinking in the row it belongs in, a line down to the lower stop.
static void DrawOffer(void)
{
    if (!Studio.UpperStopOffered)
        return;
    const int32_t alpha = (Studio.QuietTicks / 25) % 2 == 0 ? 220 : 120;
    FillCells(Studio.OfferC, Studio.OfferR, Studio.OfferC, Studio.OfferR, OfferColour, alpha);
    FrameCells(Studio.OfferC - LiftCabColumns / 2, Studio.OfferR, Studio.OfferC + LiftCabColumns / 2, Studio.OfferR,
               OfferColour, alpha);
}

// The problem last clicked in the list, framed where it is.
static void DrawChosenProblem(void)
{
    if (Studio.ProblemChosen < 0 || Studio.ProblemChosen >= Studio.Problems.Count)
        return;
    const TLevelProblem& p = Studio.Problems.List[Studio.ProblemChosen];
    if (p.Column < 0)
        return;
    const int32_t colour = p.Severity == ProblemError ? ErrorColour : WarningColour;
    const float grow = CellPixels() < 8 ? 6.0f : 2.0f;
    const float x = CellX(p.Column) - grow, y = CellY(p.Row) - grow;
    const float size = CellPixels() + 2 * grow;
    Pr2D_Rect(x, y, size, size, colour, 255, 0);
    Pr2D_Rect(x - 1, y - 1, size + 2, size + 2, colour, 255, 0);
}

// The level's open space black, as play shows it, and the canvas beyond it
// in the panels' colour: each pixel filled once (a fill costs its pixels on
// the software path).
static void DrawGround(float X0, float Y0, float X1, float Y1)
{
    const float left = X0 > CanvasLeft ? X0 : CanvasLeft, right = X1 < CanvasRight ? X1 : CanvasRight;
    const float top = Y0 > CanvasTop ? Y0 : CanvasTop, bottom = Y1 < CanvasBottom ? Y1 : CanvasBottom;
    if (left >= right || top >= bottom) {
        Pr2D_Rect(CanvasLeft, CanvasTop, CanvasWidth, CanvasHeight, OutsideColour, 255, 1);
        return;
    }
    Pr2D_Rect(CanvasLeft, CanvasTop, CanvasWidth, top - CanvasTop, OutsideColour, 255, 1);
    Pr2D_Rect(CanvasLeft, bottom, CanvasWidth, CanvasBottom - bottom, OutsideColour, 255, 1);
    Pr2D_Rect(CanvasLeft, top, left - CanvasLeft, bottom - top, OutsideColour, 255, 1);
    Pr2D_Rect(right, top, CanvasRight - right, bottom - top, OutsideColour, 255, 1);
    Pr2D_Rect(left, top, right - left, bottom - top, VoidColour, 255, 1);
}

void DrawCanvas(void)
{
    if (Studio.Doc.Image.Colours == nullptr) {
        Pr2D_Rect(CanvasLeft, CanvasTop, CanvasWidth, CanvasHeight, OutsideColour, 255, 1);
        return;
    }
    const float x0 = CanvasX(0), y0 = CanvasY(0);
    const float w = CanvasX((int64_t)Studio.Doc.Image.Width * TilePixels) - x0;
    const float h = CanvasY((int64_t)Studio.Doc.Image.Height * TilePixels) - y0;
    DrawGround(x0, y0, x0 + w, y0 + h);
    const TSeen seen = SeenCells(1), marks = SeenCells(LiftCabRows);
    DrawLifts(seen);
    DrawCells(seen);
    DrawMarks(marks);
    DrawGrid(SeenCells(0));
    Pr2D_Rect(x0 - 1, y0 - 1, w + 2, h + 2, BorderColour, 255, 0);
    DrawSelection();
    DrawDragPreview();
    DrawOffer();
    DrawChosenProblem();
    int32_t c = 0, r = 0;
    if (Studio.Dialog == DialogNone && CellUnderPointer(&c, &r))
        FrameCells(c, r, c, r, HoverColour, 200);
}

// ---------------------------------------------------------------- the tools

static int32_t PaintColour(void)
{
    return Palette[Studio.Entry].Colour;
}

static bool IsLowerStop(int32_t Colour)
{
    return Colour == ColourLiftAtBottom || Colour == ColourLiftAtTop;
}

void PutOfferedUpperStop(void)
{
    if (!Studio.UpperStopOffered)
        return;
    Studio.UpperStopOffered = false;
    PencilBegin(Studio.Doc, Studio.OfferC, Studio.OfferR, ColourLiftStop);
    PencilEnd(Studio.Doc);
    SayOnStatus(Tr("The lift's upper stop is put"));
}

// A lift's lower stop just put by a click: its upper stop is offered in
// the row above the next floor up, when there is one.
static void OfferUpperStop(int32_t C, int32_t R)
{
    const int32_t row = UpperStopRowFor(Studio.Doc, C, R);
    if (row < 0) {
        SayOnStatus(Tr("No floor above this lift: its shaft runs to the top of the level"));
        return;
    }
    Studio.UpperStopOffered = true;
    Studio.OfferC = C;
    Studio.OfferR = row;
}

static void PressOnCanvas(int32_t Button, int32_t C, int32_t R)
{
    Studio.DragButton = Button;
    Studio.AnchorC = Studio.LastC = C;
    Studio.AnchorR = Studio.LastR = R;
    if (Button == MouseMiddle) {
        Studio.Drag = DragScroll;
        Studio.GrabX = GUI_CursorX;
        Studio.GrabY = GUI_CursorY;
        Studio.GrabViewX = Studio.ViewX;
        Studio.GrabViewY = Studio.ViewY;
        return;
    }
    // The offer is taken by a click on it, and let go by any other.
    if (Studio.UpperStopOffered) {
        const bool onIt = Button == MouseLeft && C == Studio.OfferC && R == Studio.OfferR;
        Studio.UpperStopOffered = false;
        if (onIt) {
            Studio.UpperStopOffered = true;
            PutOfferedUpperStop();
            Studio.Drag = DragNone;
            Studio.DragButton = -1;
            return;
        }
    }
    if (Button == MouseRight) {
        EraserBegin(Studio.Doc, C, R);
        Studio.Drag = DragPaint;
        return;
    }
    switch (Studio.Tool) {
    case ToolPencil:
        PencilBegin(Studio.Doc, C, R, PaintColour());
        Studio.Drag = DragPaint;
        break;
    case ToolEraser:
        EraserBegin(Studio.Doc, C, R);
        Studio.Drag = DragPaint;
        break;
    case ToolRectangle:
    case ToolLine:
        Studio.Drag = DragShape;
        break;
    case ToolFill:
        if (InsideLevel(C, R))
            FloodFill(Studio.Doc, C, R, PaintColour());
        break;
    case ToolPicker: {
        int32_t colour = 0;
        if (PickColour(Studio.Doc, C, R, &colour)) {
            Studio.Entry = PaletteEntryOf(colour);
            Studio.Tool = ToolPencil;
        }
        break;
    }
    case ToolSelect: {
        const TSelection& sel = Studio.Doc.Selection;
        const bool inside = sel.Active && C >= sel.C && C < sel.C + sel.Width && R >= sel.R && R < sel.R + sel.Height;
        Studio.Drag = inside ? DragMove : DragSelect;
        break;
    }
    default:
        break;
    }
}

static void DragOnCanvas(int32_t C, int32_t R)
{
    if (Studio.Drag == DragScroll) {
        Studio.ViewX = Studio.GrabViewX - (int32_t)((GUI_CursorX - Studio.GrabX) / Scale());
        Studio.ViewY = Studio.GrabViewY - (int32_t)((GUI_CursorY - Studio.GrabY) / Scale());
        KeepViewInside();
        return;
    }
    if (C == Studio.LastC && R == Studio.LastR)
        return;
    Studio.LastC = C;
    Studio.LastR = R;
    if (Studio.Drag == DragPaint)
        PencilTo(Studio.Doc, C, R);
}

static void ReleaseOnCanvas(void)
{
    const int32_t drag = Studio.Drag;
    Studio.Drag = DragNone;
    const int32_t c = Studio.LastC, r = Studio.LastR;
    switch (drag) {
    case DragPaint: {
        const bool click = c == Studio.AnchorC && r == Studio.AnchorR;
        const int32_t colour = Studio.Doc.Stroke.Colour;
        PencilEnd(Studio.Doc);
        if (click && Studio.DragButton == MouseLeft && IsLowerStop(colour) && InsideLevel(c, r))
            OfferUpperStop(c, r);
        break;
    }
    case DragShape:
        if (Studio.Tool == ToolRectangle)
            FillRectangle(Studio.Doc, Studio.AnchorC, Studio.AnchorR, c, r, PaintColour());
        else
            DrawLine(Studio.Doc, Studio.AnchorC, Studio.AnchorR, c, r, PaintColour());
        break;
    case DragSelect:
        SelectRectangle(Studio.Doc, Studio.AnchorC, Studio.AnchorR, c, r);
        break;
    case DragMove:
        if (c != Studio.AnchorC || r != Studio.AnchorR)
            MoveSelection(Studio.Doc, c - Studio.AnchorC, r - Studio.AnchorR);
        break;
    default:
        break;
    }
    Studio.DragButton = -1;
}

// The wheel scrolls (with Shift across, with Ctrl it zooms about the pointer).
static void Wheel(void)
{
    const bool up = Mouse_WheelUp(), down = Mouse_WheelDown();
    if (!PointerOnCanvas() || up == down)
        return;
    if (Key_Down(KeyCtrl))
        SetZoom(Studio.Zoom + (up ? 1 : -1), GUI_CursorX, GUI_CursorY);
    else if (Key_Down(KeyShift))
        ScrollBy(up ? -WheelPixels : WheelPixels, 0);
    else
        ScrollBy(0, up ? -WheelPixels : WheelPixels);
}

void CanvasMouse(void)
{
    const bool down[3] = {Mouse_Down(MouseRight), Mouse_Down(MouseLeft), Mouse_Down(MouseMiddle)};
    int32_t c = 0, r = 0;
    CellAt(GUI_CursorX, GUI_CursorY, &c, &r);
    if (Studio.Drag != DragNone) {
        DragOnCanvas(c, r);
        if (Studio.DragButton < 0 || !down[Studio.DragButton])
            ReleaseOnCanvas();
    } else if (GUI_Mode == GUI_ModeNone && PointerOnCanvas()) {
        // A press, not a hold carried in from a button or a closed menu.
        for (int32_t b : {MouseLeft, MouseRight, MouseMiddle})
            if (down[b] && !ButtonWas[b]) {
                PressOnCanvas(b, c, r);
                break;
            }
    }
    Wheel();
    for (int32_t b = 0; b < 3; b++)
        ButtonWas[b] = down[b];
}

// ---------------------------------------------------------------- the selection's commands

void ClearSelectedCells(void)
{
    const TSelection& sel = Studio.Doc.Selection;
    if (!sel.Active)
        return;
    FillRectangle(Studio.Doc, sel.C, sel.R, sel.C + sel.Width - 1, sel.R + sel.Height - 1, ColourFloor);
}

void CopySelected(void)
{
    if (CopySelection(Studio.Doc))
        SayOnStatus(Tr("Copied"));
    else
        SayOnStatus(Tr("Select cells first (S, then drag)"));
}

void CutSelected(void)
{
    if (!CutSelection(Studio.Doc))
        SayOnStatus(Tr("Select cells first (S, then drag)"));
}

// At the cell under the pointer, or at the selection's corner when the
// pointer is off the level.
void PasteAtPointer(void)
{
    int32_t c = 0, r = 0;
    if (!CellUnderPointer(&c, &r)) {
        c = Studio.Doc.Selection.Active ? Studio.Doc.Selection.C : 0;
        r = Studio.Doc.Selection.Active ? Studio.Doc.Selection.R : 0;
    }
    if (!PasteAt(Studio.Doc, c, r))
        SayOnStatus(Tr("Nothing to paste: copy cells first"));
    else
        Studio.Tool = ToolSelect;
}
