/*
 * Keeps the player's level pictures in the profile's data folder, turning a typed name into a file
 * name and listing, saving and deleting those files. Levels that a recording used are copied into
 * a second folder and named by their CRC. Using a copy again refreshes its time, so
 * PruneKeptLevels, which drops copies older than a given time, spares it. The autosave is a
 * picture plus a short text that records where the level was saved; FormatAutosaveText writes that
 * text and ParseAutosaveText reads it back. Each call here that changes the disk refuses when
 * ProfileReadOnly is set.
 */
#include "levels.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform.h"
#include "profile.h"

static const char* const LevelsName = "levels";
static const char* const KeptName = "replay-levels";
static const char* const AutosavePictureName = "autosave.bmp";
static const char* const AutosaveTextName = "autosave.txt";
// The first line of every autosave text; ParseAutosaveText rejects a text whose header differs.
static const char* const AutosaveHeader = "nightshaft-autosave 1";
// The order matters to FindKeptLevel, which takes the first of these endings that has a file.
static const char* const Endings[] = {".bmp", ".png", ".tga"};

// True only when the whole "Folder/Name" fits in Size with its zero, so a cut path is never used.
static bool Joined(char* Out, size_t Size, const char* Folder, const char* Name)
{
    const int n = snprintf(Out, Size, "%s/%s", Folder, Name);
    return n > 0 && (size_t)n < Size;
}

bool LevelsFolder(char* Out, size_t Size)
{
    return ProfilePath(FolderData, LevelsName, Out, Size);
}

bool LevelFilePath(const char* Name, char* Out, size_t Size)
{
    char folder[PATH_MAX];
    return LevelsFolder(folder, sizeof folder) && Joined(Out, Size, folder, Name);
}

// The ending of Name the game reads pictures by, or nullptr.
static const char* LevelEnding(const char* Name)
{
    // The name must be longer than the ending, so ".bmp" alone has none; the case is ignored, so
    // "Cave.PNG" answers ".PNG".
    const size_t n = strlen(Name);
    for (const char* ending : Endings)
        if (n > strlen(ending) && strcasecmp(Name + n - strlen(ending), ending) == 0)
            return Name + n - strlen(ending);
    return nullptr;
}

bool IsLevelFileName(const char* Name)
{
    // Hidden files, "." and "..", names with a slash, over-long names and other endings are all
    // refused.
    return Name[0] != '.' && strchr(Name, '/') == nullptr && strlen(Name) <= LevelFileNameLength &&
           LevelEnding(Name) != nullptr;
}

void LevelNameOfFile(const char* File, char* Out, size_t Size)
{
    const char* ending = LevelEnding(File);
    const size_t n = ending != nullptr ? (size_t)(ending - File) : strlen(File);
    // "Hall.bmp" gives "Hall"; a file with no known ending keeps its whole name.
    snprintf(Out, Size, "%.*s", (int)n, File);
}

// ---------------------------------------------------------------- names

TLevelNameTrouble LevelFileOfName(const char* Typed, char* File, size_t Size, char* BadCharacter)
{
    File[0] = 0;
    *BadCharacter = 0;
    // Spaces at both ends are dropped before any check, so "  Hall  " is checked and stored as
    // "Hall".
    while (*Typed == ' ')
        Typed++;
    size_t length = strlen(Typed);
    while (length > 0 && Typed[length - 1] == ' ')
        length--;
    if (length == 0)
        return NameEmpty;
    // The length is counted in code page 1251 bytes, one per character, before the UTF-8
    // conversion can grow it.
    if (length > LevelNameLength)
        return NameTooLong;
    for (size_t i = 0; i < length; i++) {
        const uint8_t c = (uint8_t)Typed[i];
        if (c < 32 || c == 127 || strchr("/\\:*?\"<>|", c) != nullptr) {
            *BadCharacter = (char)c;
            return NameBadCharacter;
        }
    }
    // Comes after the trim, so " .x" is refused as well.
    if (Typed[0] == '.')
        return NameDotFirst;
    char name[LevelNameLength + 1];
    memcpy(name, Typed, length);
    name[length] = 0;
    // Each 1251 byte takes at most three UTF-8 bytes, so this buffer holds the whole conversion.
    char utf8[LevelNameLength * 3 + 1];
    Plat_Cp1251ToUtf8(name, utf8, sizeof utf8);
    const char* ending = LevelEnding(utf8);
    // Only .bmp and .png count as the ending already given; "Hall" and "Hall.tga" both get ".bmp"
    // added, giving "Hall.bmp" and "Hall.tga.bmp".
    const bool written = ending != nullptr && (strcasecmp(ending, ".bmp") == 0 || strcasecmp(ending, ".png") == 0);
    const int n = snprintf(File, Size, "%s%s", utf8, written ? "" : ".bmp");
    if (n < 0 || (size_t)n >= Size) {
        File[0] = 0;
        return NameTooLong;
    }
    return NameFine;
}

// ---------------------------------------------------------------- the folder

static int SortByName(const void* A, const void* B)
{
    const char* a = ((const TListedLevel*)A)->File;
    const char* b = ((const TListedLevel*)B)->File;
    const int folded = strcasecmp(a, b);
    // Case is folded first, and names equal but for case are still ordered, "A.bmp" before
    // "a.bmp", so the order is the same on every run.
    return folded != 0 ? folded : strcmp(a, b);
}

int32_t ListLevelFiles(TListedLevel* Out, int32_t Capacity)
{
    char folder[PATH_MAX];
    if (!LevelsFolder(folder, sizeof folder))
        return 0;
    DIR* dir = opendir(folder);
    if (dir == nullptr)
        return 0;
    // Every level is looked at, and the first by name kept, whatever order
    // the folder gives them in.
    static TListedLevel seen[ListedLevelCapacity * 4];
    int32_t count = 0;
    for (const struct dirent* e = readdir(dir); e != nullptr; e = readdir(dir)) {
        char path[PATH_MAX];
        struct stat st;
        if (!IsLevelFileName(e->d_name) || !Joined(path, sizeof path, folder, e->d_name) || stat(path, &st) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        // When the room is full, the entries are sorted and only the first Capacity by name are
        // kept. Later entries overwrite the rest, so any number of files still yields the first
        // Capacity by name.
        if (count == (int32_t)(sizeof seen / sizeof seen[0])) {
            qsort(seen, (size_t)count, sizeof seen[0], SortByName);
            count = Capacity;
        }
        snprintf(seen[count].File, sizeof seen[count].File, "%s", e->d_name);
        seen[count].Bytes = st.st_size;
        count++;
    }
    closedir(dir);
    qsort(seen, (size_t)count, sizeof seen[0], SortByName);
    if (count > Capacity)
        count = Capacity;
    memcpy(Out, seen, (size_t)count * sizeof seen[0]);
    return count;
}

bool AddListedLevel(TListedLevel* List, int32_t* Count, int32_t Capacity, const char* File)
{
    TListedLevel level = {};
    snprintf(level.File, sizeof level.File, "%s", File);
    int32_t at = 0;
    // The list stays in SortByName order, so the first entry not below the new one is where it
    // goes.
    while (at < *Count && SortByName(&List[at], &level) < 0)
        at++;
    // Answers true when the exact name is already listed, with nothing added; answers false only
    // when the name is new and the list is full.
    if ((at < *Count && strcmp(List[at].File, File) == 0) || *Count >= Capacity)
        return at < *Count && strcmp(List[at].File, File) == 0;
    memmove(&List[at + 1], &List[at], (size_t)(*Count - at) * sizeof List[0]);
    List[at] = level;
    (*Count)++;
    return true;
}

void RemoveListedLevel(TListedLevel* List, int32_t* Count, const char* File)
{
    for (int32_t i = 0; i < *Count; i++)
        if (strcmp(List[i].File, File) == 0) {
            memmove(&List[i], &List[i + 1], (size_t)(*Count - i - 1) * sizeof List[0]);
            (*Count)--;
            return;
        }
}

int SaveLevelFile(const char* Name, const uint8_t* Bytes, size_t Size)
{
    char folder[PATH_MAX], path[PATH_MAX];
    if (ProfileReadOnly)
        return EROFS;
    if (!LevelsFolder(folder, sizeof folder) || !Joined(path, sizeof path, folder, Name))
        return ENAMETOOLONG;
    // A failure that leaves errno at 0 is still reported as an error (EACCES), since 0 means
    // success.
    if (!MakeFolders(folder))
        return errno != 0 ? errno : EACCES;
    return WriteFileSafely(path, (const char*)Bytes, Size);
}

int DeleteLevelFile(const char* Name)
{
    char path[PATH_MAX];
    if (ProfileReadOnly)
        return EROFS;
    if (!LevelFilePath(Name, path, sizeof path))
        return ENAMETOOLONG;
    return unlink(path) == 0 ? 0 : errno;
}

// ---------------------------------------------------------------- kept for replays

static bool KeptFolder(char* Out, size_t Size)
{
    return ProfilePath(FolderData, KeptName, Out, Size);
}

bool KeptLevelPath(uint32_t Crc, const char* File, char* Out, size_t Size)
{
    char folder[PATH_MAX];
    const char* ending = LevelEnding(File);
    if (!KeptFolder(folder, sizeof folder))
        return false;
    // Example: CRC 0x1A2B with "Cave.PNG" gives ".../00001a2b.PNG", and the loop below makes it
    // ".png". The loop starts after the folder, so the folder's own letters keep their case.
    const int n = snprintf(Out, Size, "%s/%08x%s", folder, (unsigned)Crc, ending != nullptr ? ending : ".bmp");
    // One spelling of each ending, whatever the player's file had.
    for (char* p = Out + strlen(folder); n > 0 && *p != 0; p++)
        if (*p >= 'A' && *p <= 'Z')
            *p = (char)(*p - 'A' + 'a');
    return n > 0 && (size_t)n < Size;
}

bool KeepLevelCopy(uint32_t Crc, const char* File, const uint8_t* Bytes, size_t Size)
{
    char folder[PATH_MAX], path[PATH_MAX];
    if (ProfileReadOnly || !KeptFolder(folder, sizeof folder) || !KeptLevelPath(Crc, File, path, sizeof path))
        return false;
    // The same bytes are there: used now, so kept as long as this game's recording.
    if (utimensat(AT_FDCWD, path, nullptr, 0) == 0)
        return true;
    // No copy is there yet, so it is written and its folder made first.
    return MakeFolders(folder) && WriteFileSafely(path, (const char*)Bytes, Size) == 0;
}

bool FindKeptLevel(uint32_t Crc, char* Out, size_t Size)
{
    for (const char* ending : Endings) {
        struct stat st;
        char file[8];
        snprintf(file, sizeof file, "x%s", ending);
        if (KeptLevelPath(Crc, file, Out, Size) && stat(Out, &st) == 0 && S_ISREG(st.st_mode))
            return true;
    }
    Out[0] = 0;
    return false;
}

int32_t PruneKeptLevels(time_t Before)
{
    char folder[PATH_MAX];
    if (ProfileReadOnly || !KeptFolder(folder, sizeof folder))
        return 0;
    DIR* dir = opendir(folder);
    if (dir == nullptr)
        return 0;
    int32_t gone = 0;
    for (const struct dirent* e = readdir(dir); e != nullptr; e = readdir(dir)) {
        char path[PATH_MAX];
        struct stat st;
        // lstat with S_ISREG skips links and folders, and only files whose time is before Before
        // are removed.
        if (IsLevelFileName(e->d_name) && Joined(path, sizeof path, folder, e->d_name) && lstat(path, &st) == 0 &&
            S_ISREG(st.st_mode) && st.st_mtime < Before && unlink(path) == 0)
            gone++;
    }
    closedir(dir);
    return gone;
}

// ---------------------------------------------------------------- the autosave

bool AutosavePaths(char* Picture, char* Text, size_t Size)
{
    return ProfilePath(FolderData, AutosavePictureName, Picture, Size) &&
           ProfilePath(FolderData, AutosaveTextName, Text, Size);
}

size_t FormatAutosaveText(const char* SavedAs, char* Out, size_t Size)
{
    // A path holds no line break the text could not keep: such a path is
    // kept as none, and the level is offered as a new one.
    const bool plain = strchr(SavedAs, '\n') == nullptr && strchr(SavedAs, '\r') == nullptr;
    // Example: "/d/a.bmp" gives "nightshaft-autosave 1\nsaved-as /d/a.bmp\n". The answer is the
    // byte count, or 0 when the text does not fit.
    const int n = snprintf(Out, Size, "%s\nsaved-as %s\n", AutosaveHeader, plain ? SavedAs : "");
    return n > 0 && (size_t)n < Size ? (size_t)n : 0;
}

bool ParseAutosaveText(const char* Text, size_t Length, char* SavedAs, size_t Size)
{
    TLineReader reader;
    char why[128];
    const char* line = nullptr;
    size_t n = 0;
    bool cut = false;
    SavedAs[0] = 0;
    if (!ReadHeader(reader, Text, Length, AutosaveHeader, "autosave", why, sizeof why))
        return false;
    static const char Key[] = "saved-as ";
    if (!NextLine(reader, &line, &n, &cut) || n < strlen(Key) || memcmp(line, Key, strlen(Key)) != 0)
        return false;
    const size_t path = n - strlen(Key);
    // The path needs room for its zero as well, so a path of Size bytes or more is refused, not
    // cut. An empty path is read as "".
    if (path >= Size)
        return false;
    memcpy(SavedAs, line + strlen(Key), path);
    SavedAs[path] = 0;
    // Succeeds only when the saved-as line is the text's last one.
    return !NextLine(reader, &line, &n, &cut) && !cut;
}
