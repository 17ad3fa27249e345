// The player's own levels, and what the game keeps of the levels it played
// so that their recordings replay, all in the data folder:
//
//   levels/NAME.bmp           the player's levels (.png and .tga too): the
//                             editor saves there, a picture put there by
//                             hand is found as well
//   replay-levels/CRC.bmp     a copy of every level picture a game took in
//                             from a file, under the CRC-32 of its bytes
//                             (eight lowercase hex digits, the file's own
//                             ending): a replay reads its levels from here,
//                             whatever became of the files since
//   autosave.bmp              the level being edited, kept every minute of
//   autosave.txt              editing and offered again after a crash: the
//                             text says where the level is saved
//
// Files are written whole through a temporary file (WriteFileSafely). A
// replay (ProfileReadOnly) writes, deletes and touches nothing here.
#pragma once
#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <time.h>

enum {
    LevelNameLength = 40,       // characters a level's name may have (code page 1251)
    LevelFileNameLength = 255,  // bytes of its file's name (UTF-8, with the ending)
    ListedLevelCapacity = 256,  // the levels the folder's list takes, the first by name
};

// The levels folder ("<data>/nightshaft/levels"); false without a data folder.
bool LevelsFolder(char* Out, size_t Size);
// The path of the file Name (with its ending) in the levels folder.
bool LevelFilePath(const char* Name, char* Out, size_t Size);

// Whether a file's name is a level's: not hidden, ending in .bmp, .png or
// .tga (any case), no longer than LevelFileNameLength bytes.
bool IsLevelFileName(const char* Name);
// A file name without its ending, the way the lists show it.
void LevelNameOfFile(const char* File, char* Out, size_t Size);

// What is wrong with a name the player typed for a level.
enum TLevelNameTrouble {
    NameFine,
    NameEmpty,          // nothing but spaces
    NameTooLong,        // more than LevelNameLength characters
    NameBadCharacter,   // one a file's name cannot hold (BadCharacter says which)
    NameDotFirst,       // it would be a hidden file, or "." or ".."
};
// The file a typed name (code page 1251) is saved as: the name, its spaces at
// either end gone, then ".bmp", unless it ends in ".bmp" or ".png" already
// (any case; PNG is written for ".png"). File gets it in UTF-8. Control
// characters and / \ : * ? " < > | are refused: a file name cannot hold
// some of them on one system or another, and a level travels.
TLevelNameTrouble LevelFileOfName(const char* Typed, char* File, size_t Size, char* BadCharacter);

// A level file in the folder: its name and its size.
struct TListedLevel {
    char File[LevelFileNameLength + 1];
    int64_t Bytes;
};
// The level files in the folder (ordinary files only), sorted by name
// without regard to case, at most Capacity of them; answers how many.
int32_t ListLevelFiles(TListedLevel* Out, int32_t Capacity);
// A list of them keeps that order when File comes in (unless it is there, or
// the list is full: false then) or goes.
bool AddListedLevel(TListedLevel* List, int32_t* Count, int32_t Capacity, const char* File);
void RemoveListedLevel(TListedLevel* List, int32_t* Count, const char* File);

// Writes the level file Name (with its ending) whole into the folder, making
// the folder first; answers 0 or the errno of what failed (the old file is
// then as it was). Deletes it; 0 or the errno. A replay writes nothing: both
// answer EROFS.
int SaveLevelFile(const char* Name, const uint8_t* Bytes, size_t Size);
int DeleteLevelFile(const char* Name);

// ---------------------------------------------------------------- kept for replays

// The kept copy of the level whose bytes have Crc, in the ending of File
// (".bmp" when it has none the game reads).
bool KeptLevelPath(uint32_t Crc, const char* File, char* Out, size_t Size);
// Keeps the bytes of a level picture read from File under their Crc, unless
// a copy is there (which then counts as used now, for the pruning). False
// when it could not be kept.
bool KeepLevelCopy(uint32_t Crc, const char* File, const uint8_t* Bytes, size_t Size);
// The kept copy of Crc, whichever ending it has; false when there is none.
bool FindKeptLevel(uint32_t Crc, char* Out, size_t Size);
// Deletes the copies last used before Before: no recording kept then needs them.
int32_t PruneKeptLevels(time_t Before);

// ---------------------------------------------------------------- the autosave

// The autosave's picture and its text, in the data folder.
bool AutosavePaths(char* Picture, char* Text, size_t Size);
// The autosave's text: which level it keeps, where that is saved (a path;
// empty for a level never saved).
enum { AutosaveTextCapacity = PATH_MAX + 64 };
size_t FormatAutosaveText(const char* SavedAs, char* Out, size_t Size);
bool ParseAutosaveText(const char* Text, size_t Length, char* SavedAs, size_t Size);
