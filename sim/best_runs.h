// The run among the best runs of the level being played: put into the table
// the moment the game ends (by the statistics screen's first frame, since
// that writes the table and the tick must not), under the last name used,
// so quitting at once loses nothing; renamed when the player gives a name.
#pragma once
#include <stdint.h>

#include "scores.h"

// The level runs are filed under and shown for: the player's level at Path
// whose bytes have Crc, or the shipped one for a Path of nullptr or "".
void SetRunLevel(const char* Path, uint32_t Crc);
// The recording the runs of this program are in ("" for none of the data
// folder's), named in their rows.
void SetRunRecording(const char* Name);
// The best runs of Difficulty on the level being played.
const TScoreList& LevelRuns(int32_t Difficulty);

// Puts the ended run into the table and writes it; RunFiled becomes true,
// and NamingRun whether the run made the table, as the recording keeps it
// (a replay takes the recorded way, whatever this machine's table says).
void FileRun(void);
// The run's rank in this machine's table (0 the best), -1 when it is not in it.
int32_t RunRank(void);
// The run is in the table shown, but could not be written (a replay never
// writes, and says nothing of it).
bool RunNotKept(void);
// The name a run goes in under until one is typed: the last one given, or
// the game's word for a player in the language in use (code page 1251).
const char* OfferedName(void);
// Gives the run the name typed (tidied; nothing left keeps the last name),
// writes the table and keeps the name for the next run; NamingRun ends.
void NameRun(const char* Typed);
// A replay shows the table its recording holds, as it stood when the game
// was played (the run goes in); else (an older recording) the one read now,
// which holds the run already (it is marked, not put in again).
void SetRecordedTable(bool Recorded);
// The day a replayed game was played, its runs filed under ("" or a day
// that is not YYYY-MM-DD: today).
void SetRunDay(const char* Day);
// A new game: no run filed.
void ForgetRun(void);
// The player quits a run that belongs among the best before it was filed:
// the next frame files it (the tick writes no file), then the program ends.
// (A request to the program, not the world's: the world hash never sees it.)
void QuitAfterFiling(void);
bool QuitAfterFilingAsked(void);
// As at program start: the shipped level, no recording, no run filed.
void ResetRuns(void);
