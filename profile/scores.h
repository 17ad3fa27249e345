// The best runs of each level and difficulty, kept in scores.txt in the data
// folder:
//
//   nightshaft-scores 2
//   level<TAB>shipped
//   2<TAB>Игрок<TAB>5230<TAB>3<TAB>41<TAB>57<TAB>2024-05-01<TAB>2024-05-01_21-04-13.demo
//   level<TAB>1c291ca3<TAB>my cellar.bmp
//   4<TAB>Ann<TAB>900<TAB>2<TAB>9<TAB>40<TAB>2024-05-02<TAB>-
//
// A "level" line starts the runs of one level: the shipped one, or a
// player's own, named by the CRC-32 of its file's bytes (eight lowercase hex
// digits) and the file's name without its folder (UTF-8, as LevelKeyOf makes
// it), so that a file changed since is another level. Then one line a run,
// its fields split by one tab: the difficulty (1 to 4), the name (UTF-8), the
// run's points, the level reached (as the HUD numbers it), the zombies
// killed, the accuracy in per cent, the day the run ended, and the recording
// of its game (its name in the data folder, recordings.h; "-" for none there).
// Each level once, at most ScoreLevels of them, the one whose run was kept
// last first; at most ScoreRows runs of a level and difficulty, in any order
// (the table orders them). Anything else makes it a damaged file.
//
// Format 1 is still read: the header "nightshaft-scores 1", then run lines
// without a level line and without the recording (seven fields), all of
// them the shipped level's. It is written as format 2 from then on.
//
// Two copies of the game may run at once: every change is made to the table
// the file holds at that moment, under the data folder's lock, so neither
// loses the other's runs.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "profile.h"
#include "recordings.h"

enum { ScoreDifficulties = 4, ScoreRows = 10, ScoreLevels = 32, DateLength = 10, LevelFileLength = 255 };

// A level runs are kept for: the shipped one, or a player's own.
struct TLevelKey {
    char File[LevelFileLength + 1];     // the file's name, UTF-8; "" for the shipped level
    uint32_t Crc;                       // CRC-32 of its bytes; 0 for the shipped level
};

extern const TLevelKey ShippedLevel;
bool SameLevel(const TLevelKey& A, const TLevelKey& B);
// The key of the player's level at Path whose bytes have Crc: the file's
// name, each byte that is no part of printable UTF-8 made a '?', cut to
// LevelFileLength bytes.
void LevelKeyOf(const char* Path, uint32_t Crc, TLevelKey& Out);

struct TScoreRow {
    TName Name;             // code page 1251
    int32_t Points;         // every point of the run, across its levels
    int32_t Level;
    int32_t Kills;
    int32_t Accuracy;       // per cent
    char Date[DateLength + 1];  // YYYY-MM-DD
    char Recording[RecordingNameLength + 1];   // "" : none in the data folder
};

// The runs of one level and difficulty, best first; a run that ties an
// older one comes after it.
struct TScoreList {
    TScoreRow Rows[ScoreRows];
    int32_t Count;
};

struct TLevelRuns {
    TLevelKey Level;
    TScoreList Runs[ScoreDifficulties];     // by difficulty, from 1
};

// The levels whose run was kept last come first.
struct TScoreTable {
    TLevelRuns Levels[ScoreLevels];
    int32_t LevelCount;
};

// The table as last read or written.
extern TScoreTable Scores;
extern TProfileFile ScoresFile;

void ClearScores(TScoreTable& Table);
// Out holds the runs of Level alone (an empty table when From keeps none).
void OnlyLevel(const TScoreTable& From, const TLevelKey& Level, TScoreTable& Out);

// The text of a scores file to its table; false with Why when the text is
// not one this game wrote (or could have).
bool ParseScores(const char* Text, size_t Length, TScoreTable& Out, char* Why, size_t WhySize);
// The table as the file's text; answers its length (Size must hold
// ScoresTextCapacity bytes).
enum {
    ScoreLineCapacity = 160,    // a run's line at its longest, and more
    ScoresTextCapacity = 64 + ScoreLevels * (LevelFileLength + 32) +
                         ScoreLevels * ScoreDifficulties * ScoreRows * ScoreLineCapacity,
};
size_t FormatScores(const TScoreTable& Table, char* Out, size_t Size);

// The rank of a run in the list like Row in all but its name, its day and its
// recording (a replayed game's run, as the table read now keeps it), or -1.
int32_t FindRun(const TScoreList& List, const TScoreRow& Row);
// Puts a run into its place in the list: answers its rank (0 for the best),
// or -1 when it is not among the best.
int32_t InsertScore(TScoreList& List, const TScoreRow& Row);
// Puts a run of Level and Difficulty (1..4) into its place: answers its rank,
// or -1 when it is not among the best (the table is then as it was). The
// level comes first; a new level, when ScoreLevels are kept, takes the place
// of the player's level whose run was kept the longest ago (the shipped
// level always stays).
int32_t FileScore(TScoreTable& Table, const TLevelKey& Level, int32_t Difficulty, const TScoreRow& Row);
// Gives the run Filed of Level and Difficulty the Name: answers its rank,
// or -1 when the run is not in the table.
int32_t RenameScore(TScoreTable& Table, const TLevelKey& Level, int32_t Difficulty, const TScoreRow& Filed,
                    const TName Name);
// The best runs of Level and Difficulty; an empty list when none are kept.
const TScoreList& BestRuns(const TScoreTable& Table, const TLevelKey& Level, int32_t Difficulty);
// Whether the recording Name is a kept run's, of any level.
bool RunsNameRecording(const TScoreTable& Table, const char* Name);
// Today as YYYY-MM-DD, in the local time.
void Today(char Out[DateLength + 1]);

// Reads the scores file into Scores: its runs, or an empty table.
void LoadScores(void);
// Puts a run among the best runs as the file holds them now (with whatever
// other copies of the game kept since it was read) and writes it: Scores
// becomes that table, and the run's rank is answered (-1 when it is not
// among the best: nothing is written). *Kept: it was written. Where the file
// cannot be read or written, or in a replay, only Scores takes it.
int32_t KeepScore(const TLevelKey& Level, int32_t Difficulty, const TScoreRow& Row, bool* Kept);
// The same for the name of a run kept before: the run as it was filed gets
// the Name (it is put in under it when the file lacks it), and its rank now
// is answered (-1 when it is not among the best).
int32_t KeepScoreName(const TLevelKey& Level, int32_t Difficulty, const TScoreRow& Filed, const TName Name,
                      bool* Kept);
