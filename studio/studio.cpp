// The editor's screen as a whole: opening and leaving it, its tick and its
// frame, its keys, the checks of the level, the tries of it, and the
// program's dispatch between the editor and the game.
#include "studio.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "actions.h"
#include "controls.h"
#include "editor_palette.h"
#include "editor_tools.h"
#include "flow.h"
#include "game_init.h"
#include "gui.h"
#include "kesta_bind.h"
#include "keys.h"
#include "lang.h"
#include "level.h"
#include "level_choice.h"
#include "map_colours.h"
#include "platform.h"
#include "profile.h"
#include "scene.h"
#include "screen.h"
#include "studio_state.h"
#include "test_play.h"
#include "world.h"

TStudio Studio;
bool StudioReplaying = false;

enum {
    MessageTicks = 400,             // a word on the status line stays 4 s
    QuickCheckCells = 1024 * 256,   // levels up to this are checked at once after an edit
    CheckRestTicks = 40,            // larger ones once the edits rest this long
    ScrollKeyPixels = 12,           // screen pixels a tick while an arrow is held
};

static TStudioStart Session;
static bool StartsInEditor = false;
static bool QuitAfterTry = false;   // the window was closed during a try
static bool QuitAnswered = false;   // the game ends as the player answered, not by a signal
static char ReplayTrouble[1024] = "";

const float ZoomScales[ZoomCount] = {0.25f, 0.5f, 1.0f, 2.0f};

// ---------------------------------------------------------------- words to the player

void SayOnStatus(const char* Text)
{
    snprintf(Studio.Message, sizeof Studio.Message, "%s", Text);
    Studio.MessageTicks = MessageTicks;
}

void SayFormatted(const char* Format, ...)
{
    char text[sizeof Studio.Message];
    va_list args;
    va_start(args, Format);
    vsnprintf(text, sizeof text, Tr(Format), args);
    va_end(args);
    SayOnStatus(text);
}

const char* LevelTitle(void)
{
    static char title[LevelFileNameLength * 2 + 1];
    if (Studio.Title[0] == 0)
        return Tr("new level");
    Plat_Utf8ToCp1251(Studio.Title, title, sizeof title);
    return title;
}

// ---------------------------------------------------------------- levels from files

// A number the recording keeps, a bit at a time: live, the number; in a
// replay, the one the session had.
static uint32_t RecordedNumber(uint32_t Live)
{
    uint32_t n = 0;
    for (int32_t bit = 0; bit < 32; bit++)
        if (KE_Recorded(((Live >> bit) & 1) != 0))
            n |= (uint32_t)1 << bit;
    return n;
}

// A replay that needs a level no longer kept ends here, and says why.
static void StopReplay(const char* Path, uint32_t Crc)
{
    snprintf(ReplayTrouble, sizeof ReplayTrouble,
             TrUtf8("The recording needs the level '%s' as it was when the game was played (its copy %08x), which "
                    "is no longer kept"),
             Path, (unsigned)Crc);
    KE_Quit();
}

bool TakeLevelFile(const char* Path, TLevelImage& Image, uint32_t* Crc)
{
    Image = TLevelImage{};
    *Crc = 0;
    bool read = false;
    if (!StudioReplaying) {
        uint8_t* bytes = nullptr;
        size_t size = 0;
        read = ReadLevelFileKeeping(Path, Image, Crc, &bytes, &size);
        if (read)
            KeepLevelCopy(*Crc, Path, bytes, size);
        free(bytes);
    }
    if (!KE_Recorded(read)) {
        if (StudioReplaying)
            RefuseLevel(Path, N_("it could not be read when the game was played"));
        return false;
    }
    const uint32_t crc = RecordedNumber(*Crc);
    if (!StudioReplaying)
        return true;
    char kept[PATH_MAX];
    uint32_t keptCrc = 0;
    if (FindKeptLevel(crc, kept, sizeof kept) && ReadLevelFile(kept, Image, &keptCrc) && keptCrc == crc) {
        *Crc = crc;
        return true;
    }
    FreeLevelImage(Image);
    StopReplay(Path, crc);
    RefuseLevel(Path, N_("it is no longer kept"));
    return false;
}

const char* StudioReplayTrouble(void)
{
    return ReplayTrouble[0] != 0 ? ReplayTrouble : nullptr;
}

// ---------------------------------------------------------------- the session's start

// The editor as a session first finds it: no level, the pencil and
// concrete, a grid, trying at the first difficulty.
static void StudioDefaults(void)
{
    FreeDocument(Studio.Doc);
    Studio = TStudio{};
    Studio.Zoom = ZoomDefault;
    Studio.Grid = true;
    Studio.Tool = ToolPencil;
    Studio.Entry = PaletteFirstWall;
    Studio.CheckedSerial = -1;
    Studio.ProblemChosen = -1;
    Studio.TryDifficulty = 1;
    Studio.DragButton = -1;
}


void ReadStudioStart(const char* EditPath, bool Edit, TStudioStart& Start)
{
    Start = TStudioStart{};
    Start.Edit = Edit;
    Start.EditPath = EditPath != nullptr ? EditPath : "";
    static TListedLevel found[ListedLevelCapacity];
    const int32_t count = ListLevelFiles(found, ListedLevelCapacity);
    for (int32_t i = 0; i < count; i++)
        Start.Listed += std::string(found[i].File) + "\n";
    char picture[PATH_MAX], text[PATH_MAX];
    static char saved[AutosaveTextCapacity];
    size_t length = 0;
    char why[160];
    if (AutosavePaths(picture, text, sizeof picture) &&
        ReadFileQuietly(text, saved, sizeof saved, &length, why, sizeof why) == ReadOk) {
        char savedAs[PATH_MAX];
        if (ParseAutosaveText(saved, length, savedAs, sizeof savedAs)) {
            Start.Autosave = true;
            Start.AutosaveSavedAs = savedAs;
        }
    }
}

void UseStudioStart(const TStudioStart& Start, bool Replaying)
{
    StudioDefaults();
    Session = Start;
    StudioReplaying = Replaying;
    StartsInEditor = Start.Edit;
    ListedCount = 0;
    size_t at = 0;
    while (at < Start.Listed.size() && ListedCount < ListedLevelCapacity) {
        size_t end = Start.Listed.find('\n', at);
        if (end == std::string::npos)
            end = Start.Listed.size();
        const std::string file = Start.Listed.substr(at, end - at);
        if (IsLevelFileName(file.c_str())) {
            TListedLevel& l = Listed[ListedCount++];
            snprintf(l.File, sizeof l.File, "%s", file.c_str());
            l.Bytes = 0;
        }
        at = end + 1;
    }
}

// ---------------------------------------------------------------- checks

void DocumentEdited(void)
{
    Studio.QuietTicks = 0;
}

void CheckNow(void)
{
    if (Studio.CheckedSerial == DocumentState(Studio.Doc) || Studio.Doc.Image.Colours == nullptr)
        return;
    CheckLevelImage(Studio.Doc.Image, Studio.Problems);
    Studio.CheckedSerial = DocumentState(Studio.Doc);
    if (Studio.ProblemsTop >= Studio.Problems.Count)
        Studio.ProblemsTop = 0;
    Studio.ProblemChosen = -1;
}

// After an edit: at once on a level of normal size, once the edits rest on
// a larger one, whose check takes longer than a frame (up to a second on the
// largest): a frame saying so is shown first, the check made in the next.
static void CheckWhenDue(void)
{
    if (Studio.Drag == DragPaint || Studio.Doc.Image.Colours == nullptr)
        return;
    const int64_t cells = (int64_t)Studio.Doc.Image.Width * Studio.Doc.Image.Height;
    if (cells <= QuickCheckCells) {
        CheckNow();
        return;
    }
    if (Studio.QuietTicks < CheckRestTicks || Studio.CheckedSerial == DocumentState(Studio.Doc))
        return;
    const char* said = Tr("Checking the level...");
    if (!Studio.CheckSaid) {
        Studio.CheckSaid = true;
        SayOnStatus(said);
        return;
    }
    Studio.CheckSaid = false;
    CheckNow();
    if (strcmp(Studio.Message, said) == 0)
        Studio.MessageTicks = 0;
}

// ---------------------------------------------------------------- undo

void UndoStep(void)
{
    if (Undo(Studio.Doc))
        DocumentEdited();
    else
        SayOnStatus(Tr("Nothing to undo"));
}

void RedoStep(void)
{
    if (Redo(Studio.Doc))
        DocumentEdited();
    else
        SayOnStatus(Tr("Nothing to redo"));
}

// ---------------------------------------------------------------- opening and leaving

// The editor shows the pointer (and lets a pad's right trigger click);
// play hides it again.
static void ShowPointer(bool Shown)
{
    KE_ShowCursor(Shown);
    KE_SetPadClick(Shown ? KeyPadRightTrigger : 0);
}

// Opens the editor on the level as it stands (a new one when there is none).
static void OpenEditor(void)
{
    Studio.Open = true;
    ShowPointer(true);
    GUI_Mode = GUI_ModeNone;
    if (Studio.Doc.Image.Colours == nullptr && !NewDocument(DefaultNewWidth, DefaultNewHeight))
        SayOnStatus(Tr("Out of memory"));
    Studio.KeepAutosave = false;
    // Offered once a session: what was being edited when the game last ended.
    if (Session.Autosave && !Studio.AutosaveOffered) {
        Studio.AutosaveOffered = true;
        OpenDialog(DialogRestore);
    }
}

void OpenEditorOn(int32_t What, const char* Path)
{
    switch (What) {
    case EditorOnNew:
        OpenEditor();
        OpenDialog(DialogNew);
        return;
    case EditorOnFile:
        if (!OpenDocumentFile(Path)) {
            OpenEditor();
            return;
        }
        break;
    case EditorOnShipped:
        OpenShippedCopy();
        break;
    default:
        break;
    }
    OpenEditor();
}

// Back to the difficulty choice, the world as a new game's, on the level
// chosen there (or the one just saved).
static void LeaveEditor(void)
{
    Studio.Open = false;
    Studio.Dialog = DialogNone;
    GUI_Mode = GUI_ModeNone;
    KE_SetCloseKey(0);
    ShowPointer(false);
    DropAutosave();
    ChooseLevelAfterEditing(Studio.SavedAs);
}

void DoPending(void)
{
    const int32_t action = Studio.Pending;
    Studio.Pending = PendingNothing;
    switch (action) {
    case PendingLeave: LeaveEditor(); break;
    case PendingQuit:
        DropAutosave();
        QuitAnswered = true;
        KE_Quit();
        break;
    case PendingNew: OpenDialog(DialogNew); break;
    case PendingOpenList: OpenDialog(DialogOpen); break;
    case PendingOpen: OpenChosenInList(); break;
    default: break;
    }
}

void AskThenDo(int32_t Action)
{
    Studio.Pending = Action;
    if (Studio.Doc.Changed)
        OpenDialog(DialogUnsaved);
    else
        DoPending();
}

// ---------------------------------------------------------------- trying the level

// The level as it stands, played at the difficulty chosen: from its start,
// or with the start moved to the cell under the pointer. The world is a new
// game's on it; the recording goes on as for any game.
void TryLevel(bool FromPointer)
{
    CheckNow();
    if (Studio.Problems.Errors > 0) {
        SayFormatted(N_("The level cannot be played: %s"), FirstError());
        return;
    }
    int32_t c = 0, r = 0;
    if (FromPointer && !CellUnderPointer(&c, &r)) {
        SayOnStatus(Tr("Point at the cell to start from, then press the key"));
        return;
    }
    TLevelImage copy = {Studio.Doc.Image.Width, Studio.Doc.Image.Height, nullptr};
    const size_t bytes = (size_t)copy.Width * (size_t)copy.Height * sizeof(int32_t);
    copy.Colours = (int32_t*)malloc(bytes);
    if (copy.Colours == nullptr) {
        SayOnStatus(Tr("Out of memory"));
        return;
    }
    memcpy(copy.Colours, Studio.Doc.Image.Colours, bytes);
    if (FromPointer) {
        for (int64_t i = 0; i < (int64_t)copy.Width * copy.Height; i++)
            if (copy.Colours[i] == ColourPlayerStart)
                copy.Colours[i] = ColourFloor;
        LevelColour(copy, c, r) = ColourPlayerStart;
    }
    AutosaveNow();
    if (!LoadLevelImage(copy, "")) {
        SayOnStatus(Tr("Out of memory"));
        return;
    }
    NewGame();
    StartPlay(Studio.TryDifficulty);
    BeginTestPlay();
    Studio.Open = false;
    GUI_Mode = GUI_ModeNone;
    ShowPointer(false);
}

// The try is over: the editor as it was, the world a new game's again.
static void BackFromTry(void)
{
    Snd_PauseAll(false);
    NewGame();
    Studio.Open = true;
    ShowPointer(true);
    if (QuitAfterTry) {
        QuitAfterTry = false;
        AskThenDo(PendingQuit);
    }
}

// ---------------------------------------------------------------- the keys

static bool CtrlHeld(void)
{
    return Key_Down(KeyCtrl);
}

// The editor's keys, read once a frame when no dialog is up and no text
// field has the keyboard.
static void EditorKeys(void)
{
    struct TToolKey {
        int32_t Key, Tool;
    };
    static const TToolKey toolKeys[] = {
        {KeyB, ToolPencil}, {KeyR, ToolRectangle}, {KeyL, ToolLine}, {KeyF, ToolFill},
        {KeyE, ToolEraser}, {KeyI, ToolPicker},    {KeyS, ToolSelect},
    };
    const bool ctrl = CtrlHeld();
    // A menu open takes Escape, and no other key.
    if (GUI_Mode != GUI_ModeNone) {
        if (Key_Press(KeyEscape))
            GUI_Mode = GUI_ModeNone;
        return;
    }
    if (Key_Press(KeyEscape)) {
        if (Studio.UpperStopOffered)
            Studio.UpperStopOffered = false;
        else if (Studio.Doc.Selection.Active)
            ClearSelection(Studio.Doc);
        else
            AskThenDo(PendingLeave);
    }
    if (Key_Press(KeyF1))
        OpenDialog(DialogHelp);
    if (Key_Press(KeyF5))
        TryLevel(false);
    if (Key_Press(KeyF6))
        TryLevel(true);
    if (Key_Press(KeyEnter) && Studio.UpperStopOffered)
        PutOfferedUpperStop();
    if (Key_Press(KeyG))
        Studio.Grid = !Studio.Grid;
    const bool in = Key_Press(KeyPlus) | Key_Press(KeyNumPlus), out = Key_Press(KeyMinus) | Key_Press(KeyNumMinus);
    if (in != out)
        SetZoom(Studio.Zoom + (in ? 1 : -1), CanvasLeft + CanvasWidth / 2, CanvasTop + CanvasHeight / 2);
    if (Key_Press(KeyHome))
        ShowWholeLevel();
    if (Key_Press(KeyDelete))
        ClearSelectedCells();
    if (ctrl) {
        if (Key_Press(KeyZ))
            Key_Down(KeyShift) ? RedoStep() : UndoStep();
        if (Key_Press(KeyY))
            RedoStep();
        if (Key_Press(KeyS))
            Key_Down(KeyShift) ? OpenDialog(DialogSaveAs) : (void)SaveOrAskName();
        if (Key_Press(KeyN))
            AskThenDo(PendingNew);
        if (Key_Press(KeyO))
            AskThenDo(PendingOpenList);
        if (Key_Press(KeyC))
            CopySelected();
        if (Key_Press(KeyX))
            CutSelected();
        if (Key_Press(KeyV))
            PasteAtPointer();
        return;
    }
    for (const TToolKey& k : toolKeys)
        if (Key_Press(k.Key))
            ChooseTool(k.Tool);
}

// ---------------------------------------------------------------- the tick and the frame

// The window's close asks first while the editor (or a try of its level)
// has changes not saved.
static void KeepCloseKey(void)
{
    static int32_t set = -1;
    const bool editing = Studio.Open || TestPlaying();
    const int32_t wanted = editing && Studio.Doc.Changed ? KeyWindowClose : 0;
    if (wanted != set)
        KE_SetCloseKey(wanted);
    set = wanted;
}

static void EditorTick(void)
{
    if (Studio.MessageTicks > 0)
        Studio.MessageTicks--;
    if (Studio.QuietTicks < INT32_MAX)
        Studio.QuietTicks++;
    if (Studio.Doc.Changed)
        Studio.EditTicks++;
    if (Studio.Doc.Changed && Key_Press(KeyWindowClose))
        AskThenDo(PendingQuit);
    if (Studio.Dialog == DialogNone && GUI_Mode != GUI_ModeEdit)
        CanvasKeys();
}

void StudioTick(void)
{
    if (Studio.Open) {
        EditorTick();
        return;
    }
    GameTick();
    // Closing the window during a try of a level not saved: back to the
    // editor, which asks.
    if (TestPlaying() && Studio.Doc.Changed && Key_Press(KeyWindowClose)) {
        QuitAfterTry = true;
        LeaveTestPlay();
    }
}

static void EditorDraw(void)
{
    if (StartsInEditor) {
        StartsInEditor = false;
        OpenEditorAtStart(Session.EditPath.c_str());
        OpenEditor();
    }
    // The pointer as the frame finds it: a press read now belongs where the
    // pointer is now, not where the last tick saw it (a move and a click
    // between two ticks would paint where the pointer was).
    GUI_UpdateCursor();
    GUI_Update();
    const int64_t serial = DocumentState(Studio.Doc);
    if (Studio.Dialog != DialogNone)
        DialogKeys();
    else if (GUI_Mode != GUI_ModeEdit)
        EditorKeys();
    if (Studio.Open && Studio.Dialog == DialogNone)
        CanvasMouse();
    if (DocumentState(Studio.Doc) != serial)
        DocumentEdited();
    CheckWhenDue();
    // The canvas and the panels cover the screen between them.
    DrawCanvas();
    DrawTopBar();
    DrawSidePanel();
    DrawBottomPanel();
    DrawDialog();
    AutosaveIfDue();
    KeepCloseKey();
    GUI_Draw();
}

void StudioDraw(void)
{
    if (Studio.Open) {
        EditorDraw();
        return;
    }
    GameDraw();
    if (TestPlayLeft()) {
        BackFromTry();
        return;
    }
    KeepCloseKey();
    // The controls page, over the choice, takes every key while it is open.
    if (GameState == StateChoice && !TestPlaying() && !ControlsPage.Open)
        LevelChoiceFrame();
}

// The session starts in the editor: it shows from the first frame, which
// reads --edit's file (the initialise procedure may not: its reads are no
// part of a recording).
void StudioStart(void)
{
    if (StartsInEditor) {
        Studio.Open = true;
        ShowPointer(true);
    }
}

const char* AutosaveSavedAs(void)
{
    return Session.AutosaveSavedAs.c_str();
}

bool EditorOpen(void)
{
    return Studio.Open;
}

void StudioQuit(void)
{
    // Ended without asking (a signal, the session ending): what was being
    // edited is kept, and offered at the next start.
    if (!QuitAnswered && (Studio.Open || TestPlaying()) && Studio.Doc.Changed)
        AutosaveNow();
}

void ResetStudio(void)
{
    StudioDefaults();
    Session = TStudioStart{};
    StudioReplaying = false;
    StartsInEditor = false;
    QuitAfterTry = false;
    QuitAnswered = false;
    ReplayTrouble[0] = 0;
    ListedCount = 0;
    ResetLevelChoice();
}
