// The player's own files, kept between runs: the settings under
// $XDG_CONFIG_HOME/nightshaft/ (else ~/.config/nightshaft/), the best runs and
// the games' recordings under $XDG_DATA_HOME/nightshaft/ (else
// ~/.local/share/nightshaft/); a relative XDG value is ignored, as the XDG
// rules ask.
//
// Files are read at start and written whole on change, through a temporary
// file in the same folder that is renamed into place: a file is the old one
// or the new one, never a mix. A missing or empty file is the defaults. A
// damaged, cut or foreign one, or anything but an ordinary file (a pipe, a
// device, a folder), gives the defaults too, with one line on standard error,
// and is kept beside as NAME.bad (NAME.bad.1, ... when that is taken); a file
// that could not be read, or not be kept aside, is never written over. A
// folder that cannot be written gives one warning, and the game plays on.
// What went wrong is kept in the file's record, for the notices on screen.
#pragma once
#include <limits.h>
#include <stddef.h>
#include <stdint.h>

enum TProfileFolder { FolderData = 0, FolderConfig = 1 };
enum { ProfileFolderCount = 2 };

// "<base>/nightshaft" of Folder; false when neither its XDG variable nor
// HOME is an absolute path, or the path does not fit.
bool ProfileFolder(TProfileFolder Folder, char* Out, size_t Size);
// The path of the file Name in Folder (the folder is not made).
bool ProfilePath(TProfileFolder Folder, const char* Name, char* Out, size_t Size);
// Makes Folder and every missing folder above it; false when it is not there after.
bool MakeProfileFolder(TProfileFolder Folder);

// Makes every missing folder of Path (absolute; changed while it works, and
// put back); false when it is not a folder after.
bool MakeFolders(char* Path);

// Writes a whole file the safe way, through a temporary file in its folder
// renamed into place once its bytes are on the disk: Path holds the old
// bytes or the new ones, never a mix. Answers 0, or the errno of what failed
// (the old file is then as it was).
int WriteFileSafely(const char* Path, const char* Bytes, size_t Length);

// Takes the folder's advisory lock, which every copy of the game holds while
// it reads and writes the files there that two copies share (the best runs,
// the recordings). Waits for another copy's lock at most LockWaitMs, then goes
// on without it (with one line), as it does on a file system without locks.
// Answers what UnlockProfileFolder takes; -1 when the folder is not there.
int LockProfileFolder(TProfileFolder Folder);
void UnlockProfileFolder(int Lock);
enum { LockWaitMs = 2000 };

// What became of a file this run, for the notice on screen.
enum TFileTrouble {
    TroubleNone,
    TroubleKeptAside,       // damaged, and kept aside as KeptAs
    TroubleLeftDamaged,     // damaged, and it could not be kept aside
    TroubleUnreadable,      // it could not be read
};

// One of the player's files, as its reader left it.
struct TProfileFile {
    TProfileFolder Folder;
    const char* Name;       // within the folder: "settings.ini"
    const char* What;       // for messages, plural: "settings", "best runs"
    char Path[PATH_MAX];    // empty: no folder, so nothing is read or written
    bool Writable;          // false: it could not be read or kept aside, so it is left alone
    TFileTrouble Trouble;   // the last trouble its reading met this run
    char KeptAs[PATH_MAX + 16];     // TroubleKeptAside: where the damaged file went
    int WriteError;         // the errno of the last write that failed; 0 after one that worked
};

enum TReadResult {
    ReadMissing,    // no file, or an empty one: the defaults, nothing said
    ReadOk,         // Buffer holds it, zero-terminated
    ReadRefused,    // unreadable, far too large or no ordinary file: said, the defaults, and left alone or kept aside
};

// Finds the file's path in its folder and reads it whole into Buffer (at most
// Capacity - 1 bytes, then a zero). Never blocks on a pipe or a device: only
// an ordinary file is opened for reading.
TReadResult ReadProfileFile(TProfileFile& File, char* Buffer, size_t Capacity, size_t* Length);
// The same without a word and without moving anything (Why says what was
// wrong); ReadRefused for anything ReadProfileFile would refuse.
TReadResult ReadFileQuietly(const char* Path, char* Buffer, size_t Capacity, size_t* Length, char* Why, size_t WhySize);
// The file read is damaged, cut or foreign (Why says how): one line, and the
// file is kept aside under the first free NAME.bad name.
void SetAsideDamaged(TProfileFile& File, const char* Why);
// Writes the file whole and safely; false (and one warning for its folder
// per run, unless it is left alone) when it cannot be.
bool WriteProfileFile(TProfileFile& File, const char* Bytes, size_t Length);
// The folder a profile file lives in, for the notices: its path without the
// file's name.
void FolderOf(const TProfileFile& File, char* Out, size_t Size);
// Whether a write error says the folder refuses writing (rights, a
// read-only disk), rather than some other failure (a full disk).
bool RefusesWriting(int Error);

// While true nothing is written or renamed: a replay shows a game, it keeps none.
extern bool ProfileReadOnly;
// Forgets the folder warnings given so far, as at program start (for tests).
void ResetProfileWarnings(void);
// Everything here as at program start: no file found yet (so none is
// written), the default settings, an empty table, writing allowed, no warning
// given, no trouble met.
void ResetProfile(void);

// ---------------------------------------------------------------- the files' text

// Lines of a file's text, each ended by "\n" ("\r\n" too); a last line
// without its end means a file cut short.
struct TLineReader {
    const char* At;
    const char* End;
    int32_t Number;         // of the line last read, from 1
};
// The next line without its end; false at the end of the text, or with
// *Cut set when the text ends inside a line.
bool NextLine(TLineReader& Reader, const char** Line, size_t* Length, bool* Cut);
// The start of a file's text: no zero byte in it, and its first line is
// Header (which names the format and its version); else a refusal naming it
// as no File of this game. The reader then stands at the second line.
bool ReadHeader(TLineReader& Reader, const char* Text, size_t Length, const char* Header, const char* File, char* Why,
                size_t WhySize);
// The same for a file with several versions: answers which of the Count
// Headers it starts with, or -1 with the refusal in Why.
int32_t ReadHeaders(TLineReader& Reader, const char* Text, size_t Length, const char* const* Headers, int32_t Count,
                    const char* File, char* Why, size_t WhySize);
// A reader's refusal: Why says what is wrong, in which line when Line is
// not 0. Answers false.
bool RefuseText(char* Why, size_t WhySize, int32_t Line, const char* What);
// A whole number of 1 to 10 digits, no sign, at most Max.
bool ParseNumber(const char* Text, size_t Length, int32_t Max, int32_t* Out);
// Splits a line at its tabs; false unless it has exactly Count fields.
bool SplitFields(const char* Line, size_t Length, const char** Fields, size_t* Lengths, int32_t Count);
// One code point of well-formed UTF-8 at Text[*Pos] (no overlong form, no
// surrogate); false, *Pos unchanged, at a byte that starts none.
bool DecodeUtf8(const uint8_t* Text, size_t Length, size_t* Pos, uint32_t* CodePoint);

// Names are kept in code page 1251, at most NameLength characters, each a
// printable one, with no space at either end. In files they are UTF-8.
enum { NameLength = 16 };
typedef char TName[NameLength + 1];
// A name from a typed or pasted text: control characters become spaces, the
// spaces at either end go, the rest is cut to NameLength; false when nothing is left.
bool TidyName(const char* Text, TName Out);
// A name from a file's UTF-8: false unless it is exactly a tidy name.
bool NameFromUtf8(const char* Text, size_t Length, TName Out);
// The UTF-8 of a name (Out holds at least 3 * NameLength + 1 bytes).
void NameToUtf8(const TName Name, char* Out, size_t Size);
