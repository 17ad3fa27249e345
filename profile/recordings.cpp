#include "recordings.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "levels.h"
#include "profile.h"
#include "scores.h"

static const char* const LastName = "last.demo";
static const char* const Extension = ".demo";

enum {
    StampLength = 19,           // YYYY-MM-DD_HH-MM-SS
    MostInOneSecond = 9999,     // the suffix's four digits
    MostSeen = 2048,            // recordings a pruning looks at; the rest wait for the next
};

// This game's recording, open and share-locked while the program runs: a
// copy that prunes tries to lock it alone and, failing, leaves it.
static int OwnRecording = -1;

bool IsRecordingName(const char* Text, size_t Length)
{
    static const char Shape[] = "0000-00-00_00-00-00";
    const size_t extension = strlen(Extension);
    if (Length < StampLength + extension || Length > RecordingNameLength)
        return false;
    for (size_t i = 0; i < StampLength; i++)
        if (Shape[i] == '0' ? Text[i] < '0' || Text[i] > '9' : Text[i] != Shape[i])
            return false;
    if (memcmp(Text + Length - extension, Extension, extension) != 0)
        return false;
    // The first game of a second has no suffix; the others "_2" and on.
    const char* suffix = Text + StampLength;
    const size_t digits = Length - extension - StampLength;
    if (digits == 0)
        return true;
    int32_t n = 0;
    return digits >= 2 && suffix[0] == '_' && suffix[1] != '0' &&
           ParseNumber(suffix + 1, digits - 1, MostInOneSecond, &n) && n >= 2;
}

// The name of the N-th recording (from 1) of the second Stamp.
static void NameFor(const char* Stamp, int32_t N, char Out[RecordingNameLength + 1])
{
    if (N <= 1)
        snprintf(Out, RecordingNameLength + 1, "%s%s", Stamp, Extension);
    else
        snprintf(Out, RecordingNameLength + 1, "%s_%d%s", Stamp, (int)N, Extension);
}

static void StampOf(time_t When, char Out[StampLength + 1])
{
    struct tm local = {};
    if (localtime_r(&When, &local) == nullptr || strftime(Out, StampLength + 1, "%Y-%m-%d_%H-%M-%S", &local) != StampLength)
        snprintf(Out, StampLength + 1, "1970-01-01_00-00-00");
}

static bool Join(const char* Folder, const char* Name, char* Out)
{
    const int n = snprintf(Out, PATH_MAX, "%s/%s", Folder, Name);
    return n > 0 && n < PATH_MAX;
}

// ---------------------------------------------------------------- last.demo

// A last.demo that is no second name of a kept recording (one from before
// recordings were kept by date, or whose dated name was deleted by hand)
// gets a dated name of its own, from its time, before last.demo names the
// new game: no game is lost.
static void KeepLastUnderItsDate(const char* Folder, const char* Last)
{
    struct stat st;
    if (lstat(Last, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return;
    char stamp[StampLength + 1], name[RecordingNameLength + 1], path[PATH_MAX];
    StampOf(st.st_mtime, stamp);
    for (int32_t n = 1; n <= MostInOneSecond; n++) {
        NameFor(stamp, n, name);
        if (!Join(Folder, name, path))
            return;
        if (link(Last, path) == 0)
            return;
        if (errno == EEXIST)
            continue;
        // No links here: the name moves instead.
        if (access(path, F_OK) != 0)
            rename(Last, path);
        return;
    }
}

// last.demo becomes another name of the recording Name, in one step.
static void NameLast(const char* Folder, const char* Name)
{
    char last[PATH_MAX], path[PATH_MAX], temporary[PATH_MAX];
    if (!Join(Folder, LastName, last) || !Join(Folder, Name, path) ||
        snprintf(temporary, sizeof temporary, "%s.%d", last, (int)getpid()) >= (int)sizeof temporary)
        return;
    KeepLastUnderItsDate(Folder, last);
    unlink(temporary);
    if (link(path, temporary) != 0 && symlink(Name, temporary) != 0)
        return;
    if (rename(temporary, last) != 0)
        unlink(temporary);
}

// ---------------------------------------------------------------- pruning

struct TSeenRecording {
    char Name[RecordingNameLength + 1];
};

static TSeenRecording Seen[MostSeen];

// Latest first: by the second, then by the number within it.
static int LaterFirst(const void* A, const void* B)
{
    const char* a = ((const TSeenRecording*)A)->Name;
    const char* b = ((const TSeenRecording*)B)->Name;
    const int second = strncmp(b, a, StampLength);
    if (second != 0)
        return second;
    const int na = a[StampLength] == '_' ? atoi(a + StampLength + 1) : 1;
    const int nb = b[StampLength] == '_' ? atoi(b + StampLength + 1) : 1;
    return nb - na;
}

// Deletes the recording at Path unless a running copy still writes it.
static bool DeleteUnlessWritten(const char* Path)
{
    const int fd = open(Path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    const bool written = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    const bool gone = !written && unlink(Path) == 0;
    if (fd >= 0)
        close(fd);
    return gone;
}

// The best runs as the file holds them now; false when they cannot be
// known, and so neither can which recordings they keep.
static bool ReadKeptRuns(TScoreTable& Table)
{
    static char text[ScoresTextCapacity];
    char path[PATH_MAX], why[160];
    size_t length = 0;
    ClearScores(Table);
    if (!ProfilePath(FolderData, ScoresFile.Name, path, sizeof path))
        return false;
    switch (ReadFileQuietly(path, text, sizeof text, &length, why, sizeof why)) {
    case ReadMissing: return true;
    case ReadOk: return ParseScores(text, length, Table, why, sizeof why);
    default: return false;
    }
}

// When the recording Name began: the local time of its name.
static time_t BeganAt(const char* Name)
{
    struct tm local = {};
    if (sscanf(Name, "%4d-%2d-%2d_%2d-%2d-%2d", &local.tm_year, &local.tm_mon, &local.tm_mday, &local.tm_hour,
               &local.tm_min, &local.tm_sec) != 6)
        return 0;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    return mktime(&local);
}

// A day's leeway for clocks put back and summer time.
enum { KeptLevelLeeway = 24 * 60 * 60 };

// The levels kept for replays that no recording kept now can need: those
// last used before the oldest of them began.
static void PruneLevelsOlderThan(const char* Oldest)
{
    const time_t began = BeganAt(Oldest);
    if (began > KeptLevelLeeway)
        PruneKeptLevels(began - KeptLevelLeeway);
}

// The pruning itself, the folder's lock held.
static int32_t Prune(const char* Folder)
{
    static TScoreTable kept;
    if (!ReadKeptRuns(kept))
        return 0;
    DIR* dir = opendir(Folder);
    if (dir == nullptr)
        return 0;
    int32_t count = 0;
    for (const struct dirent* e = readdir(dir); e != nullptr && count < MostSeen; e = readdir(dir))
        if (IsRecordingName(e->d_name, strlen(e->d_name)))
            snprintf(Seen[count++].Name, sizeof Seen[0].Name, "%s", e->d_name);
    closedir(dir);
    qsort(Seen, (size_t)count, sizeof Seen[0], LaterFirst);
    int32_t gone = 0, oldest = -1;
    char path[PATH_MAX];
    for (int32_t i = count - 1; i >= 0; i--) {
        const bool goes = i >= KeptRecordings && !RunsNameRecording(kept, Seen[i].Name) &&
                          Join(Folder, Seen[i].Name, path) && DeleteUnlessWritten(path);
        if (goes)
            gone++;
        else if (oldest < 0)
            oldest = i;
    }
    // Only when every recording was seen: one not seen may be older still.
    if (oldest >= 0 && count < MostSeen)
        PruneLevelsOlderThan(Seen[oldest].Name);
    return gone;
}

int32_t PruneRecordings(void)
{
    char folder[PATH_MAX];
    if (ProfileReadOnly || !ProfileFolder(FolderData, folder, sizeof folder))
        return 0;
    const int lock = LockProfileFolder(FolderData);
    const int32_t gone = Prune(folder);
    UnlockProfileFolder(lock);
    return gone;
}

// ---------------------------------------------------------------- this game's

bool StartRecording(char* Path, char* Name)
{
    Path[0] = Name[0] = 0;
    char folder[PATH_MAX];
    if (ProfileReadOnly || !ProfileFolder(FolderData, folder, sizeof folder))
        return false;
    MakeProfileFolder(FolderData);
    const int lock = LockProfileFolder(FolderData);
    char stamp[StampLength + 1];
    StampOf(time(nullptr), stamp);
    int fd = -1;
    for (int32_t n = 1; n <= MostInOneSecond && fd < 0; n++) {
        NameFor(stamp, n, Name);
        if (!Join(folder, Name, Path))
            break;
        fd = open(Path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd >= 0) {
        ReleaseRecording();
        flock(fd, LOCK_SH);
        OwnRecording = fd;
        NameLast(folder, Name);
        Prune(folder);
    } else {
        Name[0] = 0;
    }
    UnlockProfileFolder(lock);
    return fd >= 0;
}

void ReleaseRecording(void)
{
    if (OwnRecording >= 0)
        close(OwnRecording);
    OwnRecording = -1;
}
