// The level editor on the game's screen, and the choice of the level to
// play on the difficulty screen: the program runs the editor instead of the
// game while it is open, and the game otherwise. Neither is the world's: the
// world rests while the editor is open, and a game the editor starts to try
// a level is a game like any other (test_play.h).
//
// Every level the program takes in from a file while it runs goes through
// TakeLevelFile, which keeps a copy of its bytes for replays (levels.h) and
// leaves its outcome and its CRC in the recording; every decision taken on
// what the player's files hold or whether a write worked is one the
// recording keeps too (KE_Recorded). A replay of a session that used the
// editor therefore reads its levels from those copies, never from the
// levels folder, writes nothing, and takes every way the session took.
#pragma once
#include <stdint.h>

#include <string>

#include "level_image.h"

// What the session starts with, told before the window opens (and kept in
// the recording's note, so that a replay starts the same way).
struct TStudioStart {
    bool Edit = false;          // --edit: the editor first
    std::string EditPath;       // its file (absolute); may not exist yet
    bool Autosave = false;      // an autosave was there: it is offered once
    std::string AutosaveSavedAs;
    std::string Listed;         // the levels folder's level files, one a line
};

// Live: what the files say now (the levels folder, the autosave), with
// --edit's path (or none). A replay takes the recorded start instead.
void ReadStudioStart(const char* EditPath, bool Edit, TStudioStart& Start);
void UseStudioStart(const TStudioStart& Start, bool Replaying);

// The program's 10 ms tick and frame: the editor's while it is open, else
// the game's, with what the program adds to them (the level choice on the
// difficulty screen, the test games, closing the window).
void StudioTick(void);
void StudioDraw(void);
// Once the game has started (the program's initialise procedure): the
// editor opens at once when the session starts in it.
void StudioStart(void);

bool EditorOpen(void);
// The program's quit procedure: a level with changes not saved that the
// player was not asked about (the game ended by a signal) is autosaved.
void StudioQuit(void);

// A replay that cannot go on here (a level it needs is no longer kept):
// why, or nullptr. The program says it after the loop.
const char* StudioReplayTrouble(void);

// Reads a level picture from a file while the program runs, the way a replay
// can take it again: live, from Path (a copy of its bytes is kept under
// their CRC); in a replay, from that copy, whatever Path holds now. The
// outcome and the CRC are the recording's. False (LevelError says why, live)
// when it cannot be read; Image is then empty.
bool TakeLevelFile(const char* Path, TLevelImage& Image, uint32_t* Crc);

// Everything here as at program start.
void ResetStudio(void);
