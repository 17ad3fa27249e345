// Inside the editor: its state, shared by its units (screen, canvas, panels,
// dialogs, files), and where things are on its screen.
#pragma once
#include <limits.h>
#include <stdint.h>

#include "editor_document.h"
#include "level_check.h"
#include "levels.h"

// The screen: a bar of commands at the top, the canvas, the tools and the
// palette on the right, the status, the help line and the problems below.
constexpr int32_t TopBarHeight = 24;
constexpr int32_t SideLeft = 612;
constexpr int32_t SideWidth = 188;
constexpr int32_t BottomTop = 468;
constexpr int32_t CanvasLeft = 0;
constexpr int32_t CanvasTop = TopBarHeight;
constexpr int32_t CanvasRight = SideLeft;
constexpr int32_t CanvasBottom = BottomTop;
constexpr int32_t CanvasWidth = CanvasRight - CanvasLeft;
constexpr int32_t CanvasHeight = CanvasBottom - CanvasTop;
constexpr int32_t LineHeight = 12;        // a line of the toolkit's font, with a gap

inline int32_t Clamp(int32_t Value, int32_t Low, int32_t High)
{
    return Value < Low ? Low : Value > High ? High : Value;
}

// The editor's colours (red in the low byte, as the engine takes them).
enum {
    BackgroundColour = 0x201C1A,
    PanelColour = 0x2E2824,
    PanelEdgeColour = 0x5A504A,
    ButtonColour = 0x3C3430,
    ButtonHotColour = 0x6A5A50,
    ButtonLitColour = 0x2E6A8A,     // a button whose choice is on
    ButtonFrameColour = 0x8A8078,
    ErrorMarkColour = 0x3030E0,
    WarningMarkColour = 0x20B0F0,
};

// A new level's size when none is asked.
enum { DefaultNewWidth = 120, DefaultNewHeight = 40 };

// The zooms: screen pixels per world pixel, as a fraction.
enum { ZoomCount = 4, ZoomDefault = 2 };
extern const float ZoomScales[ZoomCount];

enum TTool {
    ToolPencil,
    ToolRectangle,
    ToolLine,
    ToolFill,
    ToolEraser,
    ToolPicker,
    ToolSelect,
    ToolCount
};

// What the mouse is doing on the canvas.
enum TCanvasDrag {
    DragNone,
    DragPaint,      // the pencil or the eraser
    DragShape,      // a rectangle or a line, drawn on release
    DragSelect,     // a selection being drawn
    DragMove,       // the selected cells carried along
    DragScroll,     // the middle button scrolls
};

// The modal questions and forms, one at a time.
enum TDialog {
    DialogNone,
    DialogUnsaved,      // save first?
    DialogNew,          // a new level's size
    DialogResize,
    DialogSaveAs,       // a name
    DialogReplace,      // the name is taken
    DialogOpen,         // the folder's levels
    DialogDelete,       // delete the level chosen in the list?
    DialogRestore,      // the autosave after a crash
    DialogHelp,         // the keys
    DialogMessage,      // something to read, then OK
};

// What the unsaved question stands before.
enum TPendingAction {
    PendingNothing,
    PendingLeave,       // back to the difficulty choice
    PendingQuit,        // the window was closed
    PendingNew,
    PendingOpen,        // the level chosen in the open list
    PendingOpenList,    // show the list
};

struct TStudio {
    bool Open;
    TEditorDocument Doc;
    char SavedAs[PATH_MAX];         // the file the level is saved in ("" never saved)
    char Title[LevelFileNameLength + 1];    // its name as shown (UTF-8)
    // The canvas.
    int32_t Zoom;
    int32_t ViewX, ViewY;           // world pixels at the canvas's top left corner
    bool Grid;
    int32_t Tool;
    int32_t Entry;                  // the palette's colour painted with
    int32_t Drag;
    int32_t DragButton;
    int32_t AnchorC, AnchorR;       // where a drag began (cells)
    int32_t LastC, LastR;           // where it is now
    int32_t GrabX, GrabY;           // the pointer when a scroll began, and the view then
    int32_t GrabViewX, GrabViewY;
    bool UpperStopOffered;          // a lift's lower stop was put: its upper stop is offered
    int32_t OfferC, OfferR;
    // What is wrong with the level: checked again once the edits rest.
    TLevelProblems Problems;
    int64_t CheckedSerial;          // the history's state last checked (-1: none)
    int32_t QuietTicks;             // since the last edit
    bool CheckSaid;                 // a long check is due: the status line says so for a frame first
    int32_t ProblemsTop;            // the first problem shown
    int32_t ProblemChosen;          // the problem last clicked (-1: none)
    // A try of the level.
    int32_t TryDifficulty;
    // A word to the player on the status line, for a while.
    char Message[512];              // code page 1251
    int32_t MessageTicks;
    // The dialog up, and what it stands before.
    int32_t Dialog;
    int32_t Pending;
    // Autosaves.
    int32_t EditTicks;              // of editing since the last autosave
    int64_t AutosavedSerial;
    bool AutosaveOffered;
    bool KeepAutosave;              // left with a level kept for later: its autosave stays
};

extern TStudio Studio;

// The level's name as the title bar and the questions say it (code page 1251).
const char* LevelTitle(void);
// Says Text (code page 1251) on the status line for a few seconds.
void SayOnStatus(const char* Text);
// The same with a format of the catalogs (English) and its arguments.
void SayFormatted(const char* Format, ...) __attribute__((format(printf, 1, 2)));
// A message in a box until the player has read it (code page 1251).
void ShowMessage(const char* Text);

// ---------------------------------------------------------------- studio.cpp

// The editor opens on a new level (asking its size), on a file, or on a copy
// of the game's own level.
enum { EditorOnNew, EditorOnFile, EditorOnShipped };
void OpenEditorOn(int32_t What, const char* Path);
// Where the autosave offered was saved ("" never).
const char* AutosaveSavedAs(void);

// An edit was made: the checks and the autosave count from now.
void DocumentEdited(void);
// The level's problems, checked now when stale (before a save or a try).
void CheckNow(void);
// Asks before Action when the level has changes not saved, else does it.
void AskThenDo(int32_t Action);
// Does what the answered question stood before.
void DoPending(void);
// Test play from the start, or from the cell under the pointer.
void TryLevel(bool FromPointer);
void UndoStep(void);
void RedoStep(void);

// ---------------------------------------------------------------- canvas.cpp

void DrawCanvas(void);
// The lift's upper stop offered, put (one step of undo).
void PutOfferedUpperStop(void);
// The selection's commands: open space there, copy, cut, paste.
void ClearSelectedCells(void);
void CopySelected(void);
void CutSelected(void);
void PasteAtPointer(void);
// The mouse on the canvas: tools, scrolling, the offer of an upper stop.
void CanvasMouse(void);
// The keys that scroll and zoom, once a tick.
void CanvasKeys(void);
// The cell under the pointer; false when the pointer is off the canvas or the level.
bool CellUnderPointer(int32_t* C, int32_t* R);
// Centres the canvas on a cell, and on the level as a whole.
void CentreOn(int32_t C, int32_t R);
void ShowWholeLevel(void);
void SetZoom(int32_t Zoom, int32_t AtX, int32_t AtY);
// Keeps the view over the level.
void KeepViewInside(void);
// The screen pixel of a world pixel on the canvas.
float CanvasX(int64_t WorldX);
float CanvasY(int64_t WorldY);

// ---------------------------------------------------------------- panels.cpp

void DrawTopBar(void);
void DrawSidePanel(void);
void DrawBottomPanel(void);
void ChooseTool(int32_t Tool);
// A framed caption that answers a click; Hot draws it lit.
bool TextButton(const char* Caption, float X, float Y, float W, float H, bool Enabled = true, bool Hot = false);
// Width of a text in the toolkit's font.
float TextWidth(const char* Text);
// Writes Text in lines of at most Chars characters from (X, Y), broken at
// spaces and at '\r'; answers the lines (counted only, when not Draw).
int32_t WrapText(const char* Text, float X, float Y, size_t Chars, int32_t MaxLines, bool Draw = true);
// What the tool does, for the help line.
const char* ToolHelp(int32_t Tool);
const char* ToolName(int32_t Tool);

// ---------------------------------------------------------------- dialogs.cpp

void OpenDialog(int32_t Dialog);
// Opens the level chosen in the open list (asked first when changes are not saved).
void OpenChosenInList(void);
// The list's small pictures are made again when next shown.
void ForgetThumbs(void);
void DrawDialog(void);
// Keys for the dialog up, once a frame; false when none is up.
bool DialogKeys(void);

// ---------------------------------------------------------------- files.cpp

// The levels folder's level files as the session knows them.
extern TListedLevel Listed[ListedLevelCapacity];
extern int32_t ListedCount;
// Its entry for a file name, or -1.
int32_t ListedIndex(const char* File);
// A path's file name, and whether the path is a file of the levels folder.
const char* FileNameOf(const char* Path);
bool InLevelsFolder(const char* Path);
// The level being edited becomes a new one of that size, or the picture
// at Path (a file of the folder when InFolder, to save back there).
bool NewDocument(int32_t Width, int32_t Height);
bool OpenDocumentFile(const char* Path);
// --edit's file: opened, or a new level to be saved there when it is not
// there yet ("" a new level).
void OpenEditorAtStart(const char* Path);
// The shipped level, to save under a name of the player's.
bool OpenShippedCopy(void);
// Saves the level where it is saved; false when it is not saved yet (ask a
// name), or cannot be (said).
bool SaveDocument(void);
// Saves the level in the folder as File (UTF-8, with its ending).
bool SaveDocumentAs(const char* File);
// Saves, or asks the name of a level never saved.
void SaveOrAskName(void);
bool DeleteListedLevel(int32_t Index);
// The autosave, every minute of editing; gone once the level is saved or
// left. Restores it.
void AutosaveIfDue(void);
void AutosaveNow(void);
void DropAutosave(void);
bool RestoreAutosave(void);
// Whether the level may be saved: it has no error; said when not.
bool SavingAllowed(void);
// The first error the check found (code page 1251), "" for none.
const char* FirstError(void);
// Whether a recording is watched: nothing is written then.
extern bool StudioReplaying;
