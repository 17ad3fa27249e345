/*
 * Keeps the player's profile files. It finds their folders from the XDG variables or HOME, and
 * reads them whole while refusing anything but an ordinary file. It sets damaged ones aside under
 * a .bad name and writes them back through a temporary file renamed into place. ReadProfileFile
 * fills a TProfileFile record (Path, Writable, Trouble), and WriteProfileFile later writes only
 * while Path is set and Writable stayed true; the text helpers below take the bytes apart line by
 * line and field by field. ProfileReadOnly and the per-folder warning flags are shared by every
 * writer, and ResetProfile puts both back.
 */
#include "profile.h"

#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cp1251.h"
#include "recordings.h"
#include "scores.h"
#include "settings.h"

bool ProfileReadOnly = false;

// One flag per TProfileFolder value, set by the first failed write into that folder, so each
// folder warns once per run.
static bool WarnedFolder[ProfileFolderCount];

void ResetProfileWarnings(void)
{
    for (bool& warned : WarnedFolder)
        warned = false;
}

void ResetProfile(void)
{
    // Emptying Path makes WriteProfileFile refuse both files until ReadProfileFile finds their
    // paths again.
    TProfileFile* const files[] = {&SettingsFile, &ScoresFile};
    for (TProfileFile* file : files) {
        file->Path[0] = file->KeptAs[0] = 0;
        file->Writable = false;
        file->Trouble = TroubleNone;
        file->WriteError = 0;
    }
    Settings = DefaultSettings;
    ClearScores(Scores);
    ProfileReadOnly = false;
    ReleaseRecording();
    ResetProfileWarnings();
}

// ---------------------------------------------------------------- folders

bool ProfileFolder(TProfileFolder Folder, char* Out, size_t Size)
{
    // Example: XDG_DATA_HOME unset and HOME "/home/u" gives "/home/u/.local/share/nightshaft" for
    // FolderData.
    const char* xdg = getenv(Folder == FolderData ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME");
    const char* home = getenv("HOME");
    int n = -1;
    // A relative XDG value falls through to HOME; with neither absolute, n stays -1 and the answer
    // is false.
    if (xdg != nullptr && xdg[0] == '/')
        n = snprintf(Out, Size, "%s/nightshaft", xdg);
    else if (home != nullptr && home[0] == '/')
        n = snprintf(Out, Size, "%s/%s/nightshaft", home, Folder == FolderData ? ".local/share" : ".config");
    // snprintf answers the length it wanted, so n >= Size means the path was cut: a 25-character
    // path with Size 20 is refused.
    return n > 0 && (size_t)n < Size;
}

bool ProfilePath(TProfileFolder Folder, const char* Name, char* Out, size_t Size)
{
    char folder[PATH_MAX];
    if (!ProfileFolder(Folder, folder, sizeof folder))
        return false;
    const int n = snprintf(Out, Size, "%s/%s", folder, Name);
    return n > 0 && (size_t)n < Size;
}

// Makes every missing folder of Path (absolute).
bool MakeFolders(char* Path)
{
    // Starting past the leading '/' keeps the first prefix from being empty. Each later '/' is cut
    // for a moment, so "/a/b/c" makes "/a", then "/a/b", and "/a/b/c" after the loop; mkdir
    // failures (folder already there) are ignored.
    for (char* p = Path + 1; *p != 0; p++) {
        if (*p != '/')
            continue;
        *p = 0;
        mkdir(Path, 0755);
        *p = '/';
    }
    mkdir(Path, 0755);
    struct stat st;
    // Only this look decides: a folder already there counts, a file in the way fails.
    return stat(Path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeProfileFolder(TProfileFolder Folder)
{
    char folder[PATH_MAX];
    return ProfileFolder(Folder, folder, sizeof folder) && MakeFolders(folder);
}

// ---------------------------------------------------------------- locks

enum { LockStepMs = 10 };

int LockProfileFolder(TProfileFolder Folder)
{
    char folder[PATH_MAX];
    if (!ProfileFolder(Folder, folder, sizeof folder))
        return -1;
    // The lock is on the folder itself; the descriptor is the lock, and closing it lets it go.
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Tries without blocking every LockStepMs; waited counts milliseconds, so with LockWaitMs 2000
    // it gives up after about 200 tries.
    for (int32_t waited = 0; flock(fd, LOCK_EX | LOCK_NB) != 0; waited += LockStepMs) {
        // A file system without locks: as it was before there were any.
        if (errno != EWOULDBLOCK)
            break;
        // A copy stopped while it held the lock would hold every other one
        // for ever; what it was writing is lost at worst, never this copy's.
        if (waited >= LockWaitMs) {
            fprintf(stderr, "nightshaft: another copy of the game has held the folder '%s' for %d s; going on without "
                            "waiting for it\n",
                    folder, LockWaitMs / 1000);
            break;
        }
        usleep(LockStepMs * 1000);
    }
    // Answered whether the lock was taken, unsupported or given up on, so the caller always
    // unlocks the same way.
    return fd;
}

void UnlockProfileFolder(int Lock)
{
    // The -1 of a lock never taken is passed over.
    if (Lock >= 0)
        close(Lock);
}

// ---------------------------------------------------------------- reading

enum TRawRead { RawMissing, RawOk, RawUnreadable, RawNotOrdinary, RawTooLarge };

// The file whole, or why not (Error: the errno when unreadable). Anything but
// an ordinary file is refused before it is opened, and opened without
// waiting, so that a pipe or a device put in its place never holds the game.
static TRawRead ReadRaw(const char* Path, char* Buffer, size_t Capacity, size_t* Length, int* Error)
{
    *Length = 0;
    *Error = 0;
    // Refusals leave an empty string; Capacity must be at least 1.
    Buffer[0] = 0;
    struct stat st;
    if (stat(Path, &st) != 0) {
        *Error = errno;
        // ENOTDIR (a part of the path is a file) counts as missing, like ENOENT.
        return errno == ENOENT || errno == ENOTDIR ? RawMissing : RawUnreadable;
    }
    if (!S_ISREG(st.st_mode))
        return RawNotOrdinary;
    const int fd = open(Path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *Error = errno;
        return errno == ENOENT || errno == ENOTDIR ? RawMissing : RawUnreadable;
    }
    // Swapped for something else between the look and the open.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return RawNotOrdinary;
    }
    size_t used = 0;
    ssize_t n = 0;
    // Stops at end of file or at Capacity - 1 bytes, leaving room for the zero; an interrupted
    // read is tried again, any other failure ends the loop with n < 0.
    while (used < Capacity - 1 && (n = read(fd, Buffer + used, Capacity - 1 - used)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        used += (size_t)n;
    }
    // One byte more than there is room for tells a file too large to be ours.
    char extra = 0;
    // Only a full buffer asks for one more byte: with Capacity 4096 a 4095-byte file reads 0 more
    // and is fine, a 4096-byte one is too large.
    const bool tooLarge = n >= 0 && used == Capacity - 1 && read(fd, &extra, 1) == 1;
    *Error = n < 0 ? errno : 0;
    close(fd);
    Buffer[used] = 0;
    if (*Error != 0)
        return RawUnreadable;
    if (tooLarge)
        return RawTooLarge;
    *Length = used;
    // Empty, as a crash or a full disk can leave a file: it holds nothing to lose.
    return used == 0 ? RawMissing : RawOk;
}

// Shared by both readers, so the quiet and the spoken refusal say the same.
static const char* const NotOrdinary = "it is no ordinary file, but a pipe, a device or a folder";
static const char* const TooLarge = "it is far too large";

TReadResult ReadFileQuietly(const char* Path, char* Buffer, size_t Capacity, size_t* Length, char* Why, size_t WhySize)
{
    int error = 0;
    switch (ReadRaw(Path, Buffer, Capacity, Length, &error)) {
    case RawMissing: return ReadMissing;
    case RawOk: return ReadOk;
    case RawUnreadable: snprintf(Why, WhySize, "%s", strerror(error)); break;
    case RawNotOrdinary: snprintf(Why, WhySize, "%s", NotOrdinary); break;
    case RawTooLarge: snprintf(Why, WhySize, "%s", TooLarge); break;
    }
    // Every refused case ends here, with Why filled in.
    return ReadRefused;
}

TReadResult ReadProfileFile(TProfileFile& File, char* Buffer, size_t Capacity, size_t* Length)
{
    *Length = 0;
    Buffer[0] = 0;
    // The path is found again on each read; Writable is true only when a path exists.
    File.Writable = ProfilePath(File.Folder, File.Name, File.Path, sizeof File.Path);
    if (!File.Writable) {
        File.Path[0] = 0;
        fprintf(stderr, "nightshaft: the %s are not saved: there is no folder for them (neither %s nor HOME names one)\n", File.What,
                File.Folder == FolderData ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME");
        return ReadMissing;
    }
    int error = 0;
    switch (ReadRaw(File.Path, Buffer, Capacity, Length, &error)) {
    case RawMissing: return ReadMissing;
    case RawOk: return ReadOk;
    case RawUnreadable:
        fprintf(stderr, "nightshaft: the %s cannot be read from '%s' (%s); the file is left as it is, and the game "
                        "goes on without them\n",
                File.What, File.Path, strerror(error));
        // Left unmoved and never written over this run.
        File.Writable = false;
        File.Trouble = TroubleUnreadable;
        return ReadRefused;
    // A pipe, device or folder, or a file too large, is handled as damaged and moved aside.
    case RawNotOrdinary: SetAsideDamaged(File, NotOrdinary); return ReadRefused;
    case RawTooLarge: SetAsideDamaged(File, TooLarge); return ReadRefused;
    }
    return ReadRefused;
}

// Moves Path to Bad unless Bad exists: a link, then the old name goes; on a
// file system without links, a rename after a look.
static int KeepUnder(const char* Path, const char* Bad)
{
    // link fails with EEXIST when Bad exists, so nothing is ever replaced; if the unlink then
    // fails, both names stay and its errno is answered.
    if (link(Path, Bad) == 0)
        return unlink(Path) == 0 ? 0 : errno;
    if (errno == EEXIST)
        return EEXIST;
    // Without links, rename would replace Bad silently, hence the look first.
    if (access(Bad, F_OK) == 0)
        return EEXIST;
    return rename(Path, Bad) == 0 ? 0 : errno;
}

// Names tried: NAME.bad, then NAME.bad.1 up to NAME.bad.999.
enum { MostBadCopies = 1000 };

void SetAsideDamaged(TProfileFile& File, const char* Why)
{
    File.Writable = false;
    File.Trouble = TroubleLeftDamaged;
    // A replay moves nothing, so the file stays as it is, marked left damaged.
    if (ProfileReadOnly) {
        fprintf(stderr, "nightshaft: the %s in '%s' are damaged (%s); the replay goes on without them\n", File.What,
                File.Path, Why);
        return;
    }
    char bad[PATH_MAX + 16];
    int error = EEXIST;
    // Only a taken name moves on to the next one; any other error stops at once. If all are taken,
    // error stays EEXIST and the file is left.
    for (int32_t i = 0; i < MostBadCopies && error == EEXIST; i++) {
        if (i == 0)
            snprintf(bad, sizeof bad, "%s.bad", File.Path);
        else
            snprintf(bad, sizeof bad, "%s.bad.%d", File.Path, (int)i);
        error = KeepUnder(File.Path, bad);
    }
    if (error != 0) {
        fprintf(stderr, "nightshaft: the %s in '%s' are damaged (%s); the file is left as it is, since it cannot be "
                        "kept aside (%s), and the game goes on without them\n",
                File.What, File.Path, Why, strerror(error));
        return;
    }
    fprintf(stderr, "nightshaft: the %s in '%s' were damaged (%s); the file is kept as '%s', and the game goes on "
                    "without them\n",
            File.What, File.Path, Why, bad);
    // With the damaged file out of the way, its path is free again, so the defaults may be written
    // there.
    snprintf(File.KeptAs, sizeof File.KeptAs, "%s", bad);
    File.Trouble = TroubleKeptAside;
    File.Writable = true;
}

// ---------------------------------------------------------------- writing

static bool WriteAll(int Fd, const char* Bytes, size_t Length)
{
    // A write may take only part of the bytes; the rest follows. A zero return is turned into
    // ENOSPC, so the caller still gets an errno.
    while (Length > 0) {
        const ssize_t n = write(Fd, Bytes, Length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        Bytes += n;
        Length -= (size_t)n;
    }
    return true;
}

// The new bytes reach the disk before the name points at them, and the
// name before the folder is done with.
int WriteFileSafely(const char* Path, const char* Bytes, size_t Length)
{
    char temporary[PATH_MAX + 16];
    // The temporary sits in the same folder so the rename stays within one file system; mkstemp
    // makes it 0600, hence the fchmod.
    snprintf(temporary, sizeof temporary, "%s.XXXXXX", Path);
    const int fd = mkstemp(temporary);
    if (fd < 0)
        return errno;
    // fsync before the rename: the name never points at bytes not yet on the disk. A failing step
    // skips the rest.
    const bool written = fchmod(fd, 0644) == 0 && WriteAll(fd, Bytes, Length) && fsync(fd) == 0;
    int error = written ? 0 : errno;
    // A close failure counts only when nothing failed before, keeping the first error.
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temporary, Path) != 0)
        error = errno;
    // On any failure the temporary goes and Path is untouched.
    if (error != 0) {
        unlink(temporary);
        return error;
    }
    // dirname may change its argument, so it works on a copy; a folder that cannot be opened or
    // synced leaves the answer 0.
    char folder[PATH_MAX];
    snprintf(folder, sizeof folder, "%s", Path);
    const int dir = open(dirname(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

bool RefusesWriting(int Error)
{
    // A full disk or an I/O error is no refusal here.
    return Error == EACCES || Error == EPERM || Error == EROFS;
}

void FolderOf(const TProfileFile& File, char* Out, size_t Size)
{
    // When the folder cannot be found again, the file's own path stands in the notice.
    if (!ProfileFolder(File.Folder, Out, Size))
        snprintf(Out, Size, "%s", File.Path);
}

bool WriteProfileFile(TProfileFile& File, const char* Bytes, size_t Length)
{
    // Nothing is written in a replay, without a path, or for a file left alone after trouble.
    if (ProfileReadOnly || File.Path[0] == 0 || !File.Writable)
        return false;
    // Its answer is ignored: a folder that could not be made shows up as the write's errno.
    MakeProfileFolder(File.Folder);
    const int error = WriteFileSafely(File.Path, Bytes, Length);
    File.WriteError = error;
    if (error == 0)
        return true;
    if (!WarnedFolder[File.Folder]) {
        char folder[PATH_MAX];
        FolderOf(File, folder, sizeof folder);
        fprintf(stderr, RefusesWriting(error) ? "nightshaft: the %s are not saved: the folder '%s' cannot be written (%s)\n"
                                              : "nightshaft: the %s are not saved: writing into the folder '%s' failed (%s)\n",
                File.What, folder, strerror(error));
    }
    WarnedFolder[File.Folder] = true;
    return false;
}

// ---------------------------------------------------------------- the files' text

bool NextLine(TLineReader& Reader, const char** Line, size_t* Length, bool* Cut)
{
    *Cut = false;
    // The text ending right after a line's end is a clean end: false with Cut unset.
    if (Reader.At >= Reader.End)
        return false;
    const char* end = (const char*)memchr(Reader.At, '\n', (size_t)(Reader.End - Reader.At));
    // No line end left: the last line is not handed out.
    if (end == nullptr) {
        *Cut = true;
        return false;
    }
    *Line = Reader.At;
    *Length = (size_t)(end - Reader.At);
    // "abc\r\n" gives length 3; only one '\r' goes.
    if (*Length > 0 && Reader.At[*Length - 1] == '\r')
        (*Length)--;
    Reader.At = end + 1;
    Reader.Number++;
    return true;
}

int32_t ReadHeaders(TLineReader& Reader, const char* Text, size_t Length, const char* const* Headers, int32_t Count,
                    const char* File, char* Why, size_t WhySize)
{
    Reader = {Text, Text + Length, 0};
    const char* line = nullptr;
    size_t n = 0;
    bool cut = false;
    // A zero byte anywhere refuses the whole text before any header is looked at.
    if (memchr(Text, 0, Length) != nullptr) {
        RefuseText(Why, WhySize, 0, "it holds binary data, not text");
        return -1;
    }
    // Only the first line is compared, byte for byte and by length, so a trailing space fails; the
    // first matching Headers entry wins.
    if (NextLine(Reader, &line, &n, &cut))
        for (int32_t i = 0; i < Count; i++)
            if (n == strlen(Headers[i]) && memcmp(line, Headers[i], n) == 0)
                return i;
    char what[96];
    snprintf(what, sizeof what, "it is no %s file of this game", File);
    // A first line without its end is called cut short; an empty text or any other first line is
    // called foreign.
    RefuseText(Why, WhySize, 0, cut ? "it is cut short" : what);
    return -1;
}

bool ReadHeader(TLineReader& Reader, const char* Text, size_t Length, const char* Header, const char* File, char* Why,
                size_t WhySize)
{
    return ReadHeaders(Reader, Text, Length, &Header, 1, File, Why, WhySize) == 0;
}

bool RefuseText(char* Why, size_t WhySize, int32_t Line, const char* What)
{
    if (Line > 0)
        snprintf(Why, WhySize, "line %d %s", (int)Line, What);
    else
        snprintf(Why, WhySize, "%s", What);
    return false;
}

bool SplitFields(const char* Line, size_t Length, const char** Fields, size_t* Lengths, int32_t Count)
{
    int32_t n = 0;
    const char* start = Line;
    // p runs to the end itself so the last field closes there: "a\tb" gives two fields, an empty
    // line one empty field. One field too many fails as soon as it closes.
    for (const char* p = Line; p <= Line + Length; p++) {
        if (p < Line + Length && *p != '\t')
            continue;
        if (n == Count)
            return false;
        Fields[n] = start;
        Lengths[n] = (size_t)(p - start);
        n++;
        start = p + 1;
    }
    return n == Count;
}

bool ParseNumber(const char* Text, size_t Length, int32_t Max, int32_t* Out)
{
    // Ten digits at most keep v within int64; leading zeros pass, "007" gives 7.
    if (Length < 1 || Length > 10)
        return false;
    int64_t v = 0;
    for (size_t i = 0; i < Length; i++) {
        if (Text[i] < '0' || Text[i] > '9')
            return false;
        v = v * 10 + (Text[i] - '0');
    }
    if (v > Max)
        return false;
    *Out = (int32_t)v;
    return true;
}

// ---------------------------------------------------------------- names

static bool Printable(uint8_t Byte)
{
    return Byte >= 32 && Byte != 127 && Cp1251ToUnicode(Byte) != 0;
}

bool TidyName(const char* Text, TName Out)
{
    // Up to 127 bytes are taken; control characters become spaces, so inner ones stay as spaces.
    char spaced[NameLength * 8];
    size_t n = 0;
    for (size_t i = 0; Text[i] != 0 && n + 1 < sizeof spaced; i++)
        spaced[n++] = Printable((uint8_t)Text[i]) ? Text[i] : ' ';
    spaced[n] = 0;
    size_t start = 0;
    while (spaced[start] == ' ')
        start++;
    // Cut to NameLength after the leading spaces go, then the trailing ones: "  Ann  " gives
    // "Ann", and a cut that ends in spaces grows shorter still.
    size_t length = strlen(spaced + start);
    if (length > NameLength)
        length = NameLength;
    while (length > 0 && spaced[start + length - 1] == ' ')
        length--;
    memcpy(Out, spaced + start, length);
    Out[length] = 0;
    return length > 0;
}

bool DecodeUtf8(const uint8_t* Text, size_t Length, size_t* Pos, uint32_t* CodePoint)
{
    const uint8_t b0 = Text[*Pos];
    // The leading byte says how many continuation bytes follow; a continuation byte or 0xF8 and
    // above starts nothing.
    const int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    // The whole sequence must lie before Length; *Pos must be below it.
    if (extra < 0 || *Pos + (size_t)extra >= Length)
        return false;
    // The mask keeps the leading byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    uint32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; i++) {
        const uint8_t b = Text[*Pos + i];
        if ((b & 0xC0) != 0x80)
            return false;
        cp = cp << 6 | (b & 0x3F);
    }
    // The least value for each length turns away overlong forms: C0 80 decodes to 0, below 0x80,
    // and is refused.
    static const uint32_t Least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < Least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    *Pos += 1 + (size_t)extra;
    *CodePoint = cp;
    return true;
}

bool NameFromUtf8(const char* Text, size_t Length, TName Out)
{
    char name[NameLength + 1];
    size_t pos = 0, n = 0;
    while (pos < Length) {
        uint32_t cp = 0;
        // One code point is one 1251 byte, so a seventeenth character fails.
        if (n >= NameLength || !DecodeUtf8((const uint8_t*)Text, Length, &pos, &cp))
            return false;
        const int32_t byte = UnicodeToCp1251(cp);
        // A code point with no byte in 1251, or one not printable, refuses the name.
        if (byte < 0 || !Printable((uint8_t)byte))
            return false;
        name[n++] = (char)byte;
    }
    name[n] = 0;
    TName tidy;
    // The name must come back from TidyName unchanged: " Ann" tidies to "Ann" and is refused, as
    // is a name of only spaces.
    if (!TidyName(name, tidy) || strcmp(tidy, name) != 0)
        return false;
    memcpy(Out, name, n + 1);
    return true;
}

void NameToUtf8(const TName Name, char* Out, size_t Size)
{
    size_t o = 0;
    // Each byte goes through its Unicode code point into UTF-8, advancing o.
    for (size_t i = 0; Name[i] != 0; i++)
        Utf8Put(Cp1251ToUnicode((uint8_t)Name[i]), Out, Size, &o);
    Out[o] = 0;
}
