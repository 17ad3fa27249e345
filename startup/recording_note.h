// What a game's recording says of it beyond its seed and its input (the
// engine's "note"): the level it was played on, the name its runs were filed
// under, and the best runs of that level as they stood, so that a replay
// shows the table as the player saw it, whatever the files say now. Lines of
// UTF-8, each a key and its value:
//
//   level 0badf00d /home/someone/levels/mine.bmp   (a player's level: CRC-32, path)
//   name Игрок
//   day 2026-12-17                                 (the day it was played)
//   edit /home/someone/levels/new.bmp              (it began in the level editor, on that
//                                                   file; "edit" alone: on a new level)
//   autosave /home/someone/.../levels/mine.bmp     (an autosave was there, of a level saved
//                                                   there; "autosave" alone: never saved)
//   listed mine.bmp                                (each level of the levels folder, in order)
//   bind jump key:26 pad:a pad:lt                  (each action's bindings)
//   runs                                           (the rest: a scores file's text)
//   nightshaft-scores 2
//   ...
//
// A path's backslashes and line breaks are written "\\" and "\n". A note of
// the first kind (one line, "level <crc> <path>", the path as it stood) is
// read too; an empty note is a game on the shipped level. A note without
// bind lines is of a game played before keys could be bound.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

struct TRecordingNote {
    bool PlayerLevel = false;   // else the shipped level
    uint32_t LevelCrc = 0;
    std::string LevelPath;
    bool HasName = false;
    std::string Name;
    std::string Day;            // YYYY-MM-DD, or empty
    bool HasRuns = false;
    std::string Runs;
    bool Edit = false;
    std::string EditPath;
    bool Autosave = false;
    std::string AutosaveSavedAs;
    std::string Listed;         // file names, each ended by "\n"
    std::vector<std::string> Bindings;  // "<action> <bindings>", as the bind lines hold them
};

std::string FormatRecordingNote(const TRecordingNote& Note);
// False for a note this game cannot read (another version's).
bool ParseRecordingNote(const char* Text, TRecordingNote& Out);
