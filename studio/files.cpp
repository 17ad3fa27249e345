// The editor's files: the level opened, made new, saved, deleted, and the
// autosave. Every read goes through TakeLevelFile and every write's outcome
// through the recording (KE_Recorded), so that a replay takes the same way
// without touching a file.
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include "editor_palette.h"
#include "game_init.h"
#include "kesta_bind.h"
#include "lang.h"
#include "level.h"
#include "map_colours.h"
#include "platform.h"
#include "profile.h"
#include "studio.h"
#include "studio_state.h"

TListedLevel Listed[ListedLevelCapacity];
int32_t ListedCount = 0;

enum { AutosaveTicks = 6000 };  // a minute of editing

// A text of the catalogs in the player's language, UTF-8, with its arguments.
static const char* Said(const char* Format, ...) __attribute__((format(printf, 1, 2)));
static const char* Said(const char* Format, ...)
{
    static char text[PATH_MAX + 512];
    va_list args;
    va_start(args, Format);
    vsnprintf(text, sizeof text, TrUtf8(Format), args);
    va_end(args);
    return text;
}

const char* FileNameOf(const char* Path)
{
    const char* slash = strrchr(Path, '/');
    return slash != nullptr ? slash + 1 : Path;
}

bool InLevelsFolder(const char* Path)
{
    char folder[PATH_MAX];
    if (!LevelsFolder(folder, sizeof folder))
        return false;
    const size_t n = strlen(folder);
    return strncmp(Path, folder, n) == 0 && Path[n] == '/' && strchr(Path + n + 1, '/') == nullptr;
}

int32_t ListedIndex(const char* File)
{
    for (int32_t i = 0; i < ListedCount; i++)
        if (strcmp(Listed[i].File, File) == 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------- the level edited

// The level is saved as Path ("" nowhere), and named by its file.
static void TookPictureName(const char* Path)
{
    snprintf(Studio.SavedAs, sizeof Studio.SavedAs, "%s", Path);
    char name[LevelFileNameLength + 1];
    LevelNameOfFile(FileNameOf(Path), name, sizeof name);
    snprintf(Studio.Title, sizeof Studio.Title, "%s", name);
}

// A new picture in the document: no file yet, or Path's; the view on it.
static void TookPicture(const char* Path)
{
    TookPictureName(Path);
    Studio.CheckedSerial = -1;
    Studio.ProblemsTop = 0;
    Studio.ProblemChosen = -1;
    Studio.Drag = DragNone;
    Studio.UpperStopOffered = false;
    Studio.EditTicks = 0;
    Studio.AutosavedSerial = DocumentState(Studio.Doc);
    ShowWholeLevel();
    CheckNow();
}

bool NewDocument(int32_t Width, int32_t Height)
{
    if (!NewLevel(Studio.Doc, Width, Height))
        return false;
    TookPicture("");
    return true;
}

// Says in a box why the file at Path cannot be opened (LevelError).
static void SayRefused(const char* Path)
{
    char reason[LevelErrorSize], text[LevelErrorSize + 256];
    Plat_Utf8ToCp1251(LevelError, reason, sizeof reason);
    char path[PATH_MAX];
    Plat_Utf8ToCp1251(Path, path, sizeof path);
    // LevelError names the file already.
    snprintf(text, sizeof text, Tr("Cannot open the level. %s"), reason);
    ShowMessage(text);
}

// The picture read into the document; the document as it was when it
// cannot be (said in a box).
static bool TakeIntoDocument(TLevelImage& Image, const char* Path, const char* SavedAs)
{
    const bool opened = OpenLevelImage(Studio.Doc, Image);
    FreeLevelImage(Image);
    if (!opened) {
        RefuseLevel(Path, N_("out of memory"));
        SayRefused(Path);
        return false;
    }
    TookPicture(SavedAs);
    return true;
}

bool OpenDocumentFile(const char* Path)
{
    TLevelImage image = {};
    uint32_t crc = 0;
    if (!TakeLevelFile(Path, image, &crc)) {
        SayRefused(Path);
        return false;
    }
    return TakeIntoDocument(image, Path, Path);
}

bool OpenShippedCopy(void)
{
    char path[PATH_MAX];
    MapFilePath(ShippedLevelName, path, sizeof path);
    TLevelImage image = {};
    uint32_t crc = 0;
    if (!ReadLevelFile(path, image, &crc)) {
        SayRefused(path);
        return false;
    }
    if (!TakeIntoDocument(image, path, ""))
        return false;
    snprintf(Studio.Title, sizeof Studio.Title, "%s", TrUtf8("a copy of the game's own level"));
    return true;
}

void OpenEditorAtStart(const char* Path)
{
    if (Path[0] == 0) {
        NewDocument(DefaultNewWidth, DefaultNewHeight);
        return;
    }
    // A file not there yet is a new level that will be saved there.
    const bool missing = KE_Recorded(!StudioReplaying && access(Path, F_OK) != 0 && errno == ENOENT);
    if (missing) {
        NewDocument(DefaultNewWidth, DefaultNewHeight);
        TookPicture(Path);
        return;
    }
    if (!OpenDocumentFile(Path))
        NewDocument(DefaultNewWidth, DefaultNewHeight);
}

// ---------------------------------------------------------------- saving

const char* FirstError(void)
{
    static char text[LevelProblemTextSize * 2];
    for (int32_t i = 0; i < Studio.Problems.Count; i++)
        if (Studio.Problems.List[i].Severity == ProblemError) {
            Plat_Utf8ToCp1251(Studio.Problems.List[i].Text, text, sizeof text);
            return text;
        }
    return "";
}

bool SavingAllowed(void)
{
    CheckNow();
    if (Studio.Problems.Errors == 0)
        return true;
    char text[sizeof Studio.Message];
    snprintf(text, sizeof text, Tr("Not saved: the level cannot be played yet (%s). Mend it first."), FirstError());
    ShowMessage(text);
    return false;
}

// Says why a write into the folder of Path failed: the first time in a box
// and on standard error, then on the status line, so that a folder that
// cannot be written is said once. The level stays as it is, unsaved.
static void SayNotSaved(const char* Path, int Error)
{
    static bool said = false;
    char folder[PATH_MAX], shown[PATH_MAX], text[PATH_MAX + 256];
    snprintf(folder, sizeof folder, "%s", Path);
    char* slash = strrchr(folder, '/');
    if (slash != nullptr)
        *slash = 0;
    Plat_Utf8ToCp1251(folder, shown, sizeof shown);
    const char* format = RefusesWriting(Error) ? N_("Not saved: the folder %s cannot be written (%s). The level is "
                                                    "kept here until it is saved elsewhere.")
                                               : N_("Not saved: writing into the folder %s failed (%s). The level is "
                                                    "kept here.");
    if (StudioReplaying) {
        snprintf(text, sizeof text, "%s", Tr("Not saved (as when the game was played)"));
    } else {
        snprintf(text, sizeof text, Tr(format), shown, strerror(Error));
        if (!said)
            fprintf(stderr, "nightshaft: %s\n", Said(format, folder, strerror(Error)));
    }
    if (said) {
        SayOnStatus(text);
    } else {
        said = true;
        ShowMessage(text);
    }
}

// Writes the picture to Path (into the levels folder when InFolder, as
// File); the outcome is the recording's.
static bool WritePicture(const char* Path, bool InFolder, const char* File)
{
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!WriteLevelImage(Studio.Doc.Image, Path, &bytes, &size)) {
        char reason[LevelErrorSize];
        Plat_Utf8ToCp1251(LevelError, reason, sizeof reason);
        ShowMessage(reason);
        return false;
    }
    int error = EROFS;
    if (!StudioReplaying)
        error = InFolder ? SaveLevelFile(File, bytes, size) : WriteFileSafely(Path, (const char*)bytes, size);
    free(bytes);
    if (!KE_Recorded(error == 0)) {
        SayNotSaved(Path, error);
        return false;
    }
    return true;
}

// The level is saved as Path: the list knows it, the autosave goes.
static void Saved(const char* Path)
{
    MarkSaved(Studio.Doc);
    if (InLevelsFolder(Path))
        AddListedLevel(Listed, &ListedCount, ListedLevelCapacity, FileNameOf(Path));
    TookPictureName(Path);
    DropAutosave();
    char shown[PATH_MAX];
    Plat_Utf8ToCp1251(FileNameOf(Path), shown, sizeof shown);
    SayFormatted(N_("Saved: %s"), shown);
}

bool SaveDocument(void)
{
    if (Studio.SavedAs[0] == 0)
        return false;
    const char* ending = strrchr(FileNameOf(Studio.SavedAs), '.');
    if (ending == nullptr || (strcasecmp(ending, ".bmp") != 0 && strcasecmp(ending, ".png") != 0)) {
        ShowMessage(Tr("The editor writes BMP and PNG pictures: save this level under a name of its own."));
        return false;
    }
    if (!SavingAllowed())
        return false;
    const bool inFolder = InLevelsFolder(Studio.SavedAs);
    if (!WritePicture(Studio.SavedAs, inFolder, FileNameOf(Studio.SavedAs)))
        return false;
    Saved(Studio.SavedAs);
    return true;
}

bool SaveDocumentAs(const char* File)
{
    char path[PATH_MAX];
    if (!SavingAllowed())
        return false;
    if (!LevelFilePath(File, path, sizeof path)) {
        SayNotSaved(File, ENOENT);
        return false;
    }
    if (!WritePicture(path, true, File))
        return false;
    Saved(path);
    return true;
}

void SaveOrAskName(void)
{
    if (Studio.SavedAs[0] == 0)
        OpenDialog(DialogSaveAs);
    else
        SaveDocument();
}

bool DeleteListedLevel(int32_t Index)
{
    if (Index < 0 || Index >= ListedCount)
        return false;
    char file[LevelFileNameLength + 1], path[PATH_MAX];
    snprintf(file, sizeof file, "%s", Listed[Index].File);
    const int error = StudioReplaying ? EROFS : DeleteLevelFile(file);
    if (!KE_Recorded(error == 0)) {
        char shown[PATH_MAX], text[PATH_MAX + 128];
        Plat_Utf8ToCp1251(file, shown, sizeof shown);
        snprintf(text, sizeof text, Tr("Not deleted: %s (%s)"), shown,
                 StudioReplaying ? Tr("as when the game was played") : strerror(error));
        ShowMessage(text);
        return false;
    }
    RemoveListedLevel(Listed, &ListedCount, file);
    // The level edited was that file: it is a level not saved now.
    if (LevelFilePath(file, path, sizeof path) && strcmp(path, Studio.SavedAs) == 0) {
        Studio.SavedAs[0] = 0;
        MarkNeverSaved(Studio.Doc);
    }
    return true;
}

// ---------------------------------------------------------------- the autosave

void AutosaveNow(void)
{
    if (!Studio.Doc.Changed || StudioReplaying || Studio.AutosavedSerial == DocumentState(Studio.Doc))
        return;
    char picture[PATH_MAX], textPath[PATH_MAX], text[AutosaveTextCapacity];
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!AutosavePaths(picture, textPath, sizeof picture) || !WriteLevelImage(Studio.Doc.Image, picture, &bytes, &size))
        return;
    MakeProfileFolder(FolderData);
    const size_t length = FormatAutosaveText(Studio.SavedAs, text, sizeof text);
    const bool kept = WriteFileSafely(picture, (const char*)bytes, size) == 0 &&
                      WriteFileSafely(textPath, text, length) == 0;
    free(bytes);
    Studio.EditTicks = 0;
    Studio.AutosavedSerial = DocumentState(Studio.Doc);
    if (!kept)
        SayOnStatus(Tr("The autosave could not be written"));
}

void AutosaveIfDue(void)
{
    if (Studio.EditTicks >= AutosaveTicks)
        AutosaveNow();
}

void DropAutosave(void)
{
    char picture[PATH_MAX], text[PATH_MAX];
    Studio.EditTicks = 0;
    if (Studio.KeepAutosave || StudioReplaying || !AutosavePaths(picture, text, sizeof picture))
        return;
    unlink(text);
    unlink(picture);
}

bool RestoreAutosave(void)
{
    char picture[PATH_MAX], text[PATH_MAX];
    if (!AutosavePaths(picture, text, sizeof picture))
        return false;
    TLevelImage image = {};
    uint32_t crc = 0;
    if (!TakeLevelFile(picture, image, &crc)) {
        SayRefused(picture);
        return false;
    }
    if (!TakeIntoDocument(image, picture, AutosaveSavedAs()))
        return false;
    MarkNeverSaved(Studio.Doc);
    Studio.AutosavedSerial = -1;
    return true;
}
