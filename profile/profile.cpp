#include "profile.h"

#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cp1251.h"
#include "scores.h"
#include "settings.h"

bool ProfileReadOnly = false;

static bool WarnedFolder[ProfileFolderCount];

void ResetProfileWarnings(void)
{
    for (bool& warned : WarnedFolder)
        warned = false;
}

void ResetProfile(void)
{
    SettingsFile.Path[0] = ScoresFile.Path[0] = 0;
    SettingsFile.Writable = ScoresFile.Writable = false;
    Settings = DefaultSettings;
    Scores = TScoreTable{};
    ProfileReadOnly = false;
    ResetProfileWarnings();
}

// ---------------------------------------------------------------- folders

bool ProfileFolder(TProfileFolder Folder, char* Out, size_t Size)
{
    const char* xdg = getenv(Folder == FolderData ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME");
    const char* home = getenv("HOME");
    int n = -1;
    if (xdg != nullptr && xdg[0] == '/')
        n = snprintf(Out, Size, "%s/nightshaft", xdg);
    else if (home != nullptr && home[0] == '/')
        n = snprintf(Out, Size, "%s/%s/nightshaft", home, Folder == FolderData ? ".local/share" : ".config");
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
static bool MakeFolders(char* Path)
{
    for (char* p = Path + 1; *p != 0; p++) {
        if (*p != '/')
            continue;
        *p = 0;
        mkdir(Path, 0755);
        *p = '/';
    }
    mkdir(Path, 0755);
    struct stat st;
    return stat(Path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeProfileFolder(TProfileFolder Folder)
{
    char folder[PATH_MAX];
    return ProfileFolder(Folder, folder, sizeof folder) && MakeFolders(folder);
}

// ---------------------------------------------------------------- reading

TReadResult ReadProfileFile(TProfileFile& File, char* Buffer, size_t Capacity, size_t* Length)
{
    *Length = 0;
    Buffer[0] = 0;
    File.Writable = ProfilePath(File.Folder, File.Name, File.Path, sizeof File.Path);
    if (!File.Writable) {
        File.Path[0] = 0;
        return ReadMissing;
    }
    const int fd = open(File.Path, O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        return ReadMissing;
    size_t used = 0;
    ssize_t n = 0;
    while (fd >= 0 && used < Capacity - 1 && (n = read(fd, Buffer + used, Capacity - 1 - used)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        used += (size_t)n;
    }
    // One byte more than there is room for tells a file too large to be ours.
    char extra = 0;
    const bool tooLarge = fd >= 0 && n >= 0 && used == Capacity - 1 && read(fd, &extra, 1) == 1;
    const int error = fd < 0 || n < 0 ? errno : 0;
    if (fd >= 0)
        close(fd);
    Buffer[used] = 0;
    if (error != 0) {
        fprintf(stderr, "nightshaft: cannot read the %s file '%s' (%s); using the defaults and leaving it as it is\n",
                File.What, File.Path, strerror(error));
        File.Writable = false;
        return ReadRefused;
    }
    if (tooLarge) {
        SetAsideDamaged(File, "it is far too large to be one");
        return ReadRefused;
    }
    *Length = used;
    return ReadOk;
}

// Moves Path to Bad unless Bad exists: a link, then the old name goes; on a
// file system without links, a rename after a look.
static int KeepUnder(const char* Path, const char* Bad)
{
    if (link(Path, Bad) == 0)
        return unlink(Path) == 0 ? 0 : errno;
    if (errno == EEXIST)
        return EEXIST;
    if (access(Bad, F_OK) == 0)
        return EEXIST;
    return rename(Path, Bad) == 0 ? 0 : errno;
}

enum { MostBadCopies = 1000 };

void SetAsideDamaged(TProfileFile& File, const char* Why)
{
    File.Writable = false;
    if (ProfileReadOnly) {
        fprintf(stderr, "nightshaft: the %s file '%s' is damaged (%s); using the defaults\n", File.What, File.Path, Why);
        return;
    }
    char bad[PATH_MAX + 16];
    int error = EEXIST;
    for (int32_t i = 0; i < MostBadCopies && error == EEXIST; i++) {
        if (i == 0)
            snprintf(bad, sizeof bad, "%s.bad", File.Path);
        else
            snprintf(bad, sizeof bad, "%s.bad.%d", File.Path, (int)i);
        error = KeepUnder(File.Path, bad);
    }
    if (error != 0) {
        fprintf(stderr, "nightshaft: the %s file '%s' is damaged (%s); using the defaults, and leaving it as it is "
                        "since it cannot be kept aside (%s)\n",
                File.What, File.Path, Why, strerror(error));
        return;
    }
    fprintf(stderr, "nightshaft: the %s file '%s' is damaged (%s); using the defaults, and keeping it as '%s'\n",
            File.What, File.Path, Why, bad);
    File.Writable = true;
}

// ---------------------------------------------------------------- writing

static bool WriteAll(int Fd, const char* Bytes, size_t Length)
{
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
static int WriteAndRename(const char* Path, const char* Bytes, size_t Length)
{
    char temporary[PATH_MAX + 16];
    snprintf(temporary, sizeof temporary, "%s.XXXXXX", Path);
    const int fd = mkstemp(temporary);
    if (fd < 0)
        return errno;
    const bool written = fchmod(fd, 0644) == 0 && WriteAll(fd, Bytes, Length) && fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temporary, Path) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary);
        return error;
    }
    char folder[PATH_MAX];
    snprintf(folder, sizeof folder, "%s", Path);
    const int dir = open(dirname(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

bool WriteProfileFile(TProfileFile& File, const char* Bytes, size_t Length)
{
    if (ProfileReadOnly || File.Path[0] == 0 || !File.Writable)
        return false;
    MakeProfileFolder(File.Folder);
    const int error = WriteAndRename(File.Path, Bytes, Length);
    if (error == 0)
        return true;
    if (!WarnedFolder[File.Folder])
        fprintf(stderr, "nightshaft: cannot write the %s file '%s' (%s); the game goes on without keeping it\n",
                File.What, File.Path, strerror(error));
    WarnedFolder[File.Folder] = true;
    return false;
}

// ---------------------------------------------------------------- the files' text

bool NextLine(TLineReader& Reader, const char** Line, size_t* Length, bool* Cut)
{
    *Cut = false;
    if (Reader.At >= Reader.End)
        return false;
    const char* end = (const char*)memchr(Reader.At, '\n', (size_t)(Reader.End - Reader.At));
    if (end == nullptr) {
        *Cut = true;
        return false;
    }
    *Line = Reader.At;
    *Length = (size_t)(end - Reader.At);
    if (*Length > 0 && Reader.At[*Length - 1] == '\r')
        (*Length)--;
    Reader.At = end + 1;
    Reader.Number++;
    return true;
}

bool ReadHeader(TLineReader& Reader, const char* Text, size_t Length, const char* Header, const char* File, char* Why,
                size_t WhySize)
{
    Reader = {Text, Text + Length, 0};
    const char* line = nullptr;
    size_t n = 0;
    bool cut = false;
    if (memchr(Text, 0, Length) != nullptr)
        return RefuseText(Why, WhySize, 0, "it holds zero bytes: it is no text");
    if (NextLine(Reader, &line, &n, &cut) && n == strlen(Header) && memcmp(line, Header, n) == 0)
        return true;
    char what[96];
    snprintf(what, sizeof what, "it is no %s file of this game", File);
    return RefuseText(Why, WhySize, 0, cut ? "it is cut short" : what);
}

bool RefuseText(char* Why, size_t WhySize, int32_t Line, const char* What)
{
    if (Line > 0)
        snprintf(Why, WhySize, "line %d %s", (int)Line, What);
    else
        snprintf(Why, WhySize, "%s", What);
    return false;
}

bool ParseNumber(const char* Text, size_t Length, int32_t Max, int32_t* Out)
{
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
    char spaced[NameLength * 8];
    size_t n = 0;
    for (size_t i = 0; Text[i] != 0 && n + 1 < sizeof spaced; i++)
        spaced[n++] = Printable((uint8_t)Text[i]) ? Text[i] : ' ';
    spaced[n] = 0;
    size_t start = 0;
    while (spaced[start] == ' ')
        start++;
    size_t length = strlen(spaced + start);
    if (length > NameLength)
        length = NameLength;
    while (length > 0 && spaced[start + length - 1] == ' ')
        length--;
    memcpy(Out, spaced + start, length);
    Out[length] = 0;
    return length > 0;
}

// One code point of well-formed UTF-8 (no overlong form, no surrogate).
static bool DecodeUtf8(const uint8_t* Text, size_t Length, size_t* Pos, uint32_t* CodePoint)
{
    const uint8_t b0 = Text[*Pos];
    const int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || *Pos + (size_t)extra >= Length)
        return false;
    uint32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; i++) {
        const uint8_t b = Text[*Pos + i];
        if ((b & 0xC0) != 0x80)
            return false;
        cp = cp << 6 | (b & 0x3F);
    }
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
        if (n >= NameLength || !DecodeUtf8((const uint8_t*)Text, Length, &pos, &cp))
            return false;
        const int32_t byte = UnicodeToCp1251(cp);
        if (byte < 0 || !Printable((uint8_t)byte))
            return false;
        name[n++] = (char)byte;
    }
    name[n] = 0;
    TName tidy;
    if (!TidyName(name, tidy) || strcmp(tidy, name) != 0)
        return false;
    memcpy(Out, name, n + 1);
    return true;
}

void NameToUtf8(const TName Name, char* Out, size_t Size)
{
    size_t o = 0;
    for (size_t i = 0; Name[i] != 0; i++)
        Utf8Put(Cp1251ToUnicode((uint8_t)Name[i]), Out, Size, &o);
    Out[o] = 0;
}
