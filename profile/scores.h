// The best runs of each difficulty, kept in scores.txt in the data folder:
//
//   nightshaft-scores 1
//   2<TAB>Игрок<TAB>5230<TAB>3<TAB>41<TAB>57<TAB>2024-05-01
//
// one line a run, its fields split by one tab: the difficulty (1 to 4), the
// name (UTF-8), the run's points, the level reached (as the HUD numbers it),
// the zombies killed, the accuracy in per cent and the day the run ended. At
// most ScoreRows runs of a difficulty, in any order (the table orders them).
// Anything else makes it a damaged file.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "profile.h"

enum { ScoreDifficulties = 4, ScoreRows = 10, DateLength = 10 };

struct TScoreRow {
    TName Name;             // code page 1251
    int32_t Points;         // every point of the run, across its levels
    int32_t Level;
    int32_t Kills;
    int32_t Accuracy;       // per cent
    char Date[DateLength + 1];  // YYYY-MM-DD
};

// Each difficulty's runs, best first; a run that ties an older one comes after it.
struct TScoreTable {
    TScoreRow Rows[ScoreDifficulties][ScoreRows];
    int32_t Count[ScoreDifficulties];
};

extern TScoreTable Scores;
extern TProfileFile ScoresFile;

// The text of a scores file to its table; false with Why when the text is
// not one this game wrote (or could have).
bool ParseScores(const char* Text, size_t Length, TScoreTable& Out, char* Why, size_t WhySize);
// The table as the file's text; answers its length (Size must hold
// ScoresTextCapacity bytes).
enum { ScoresTextCapacity = 64 + ScoreDifficulties * ScoreRows * 128 };
size_t FormatScores(const TScoreTable& Table, char* Out, size_t Size);

// Puts a run of Difficulty (1..4) into its place: answers its rank (0 for the
// best), or -1 when it is not among the best.
int32_t InsertScore(TScoreTable& Table, int32_t Difficulty, const TScoreRow& Row);
// The best run of Difficulty, or nullptr when none is kept.
const TScoreRow* BestScore(const TScoreTable& Table, int32_t Difficulty);
// Today as YYYY-MM-DD, in the local time.
void Today(char Out[DateLength + 1]);

// Reads the scores file into Scores: its runs, or an empty table.
void LoadScores(void);
// Writes Scores; false when it could not (said once).
bool SaveScores(void);
