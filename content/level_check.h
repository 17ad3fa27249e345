// The level checker: what is wrong with a level picture, said once for
// everyone who asks (--level before the game starts, the level editor after
// every edit), so that all say the same words.
//
// An error means the level cannot be played: the game refuses it, and the
// editor does not save it under its name. A warning means it plays, but
// badly: something the player would otherwise learn by dying, or never.
#pragma once
#include <stdint.h>

#include "level_image.h"

enum TLevelProblemSeverity {
    ProblemWarning = 0,
    ProblemError = 1,
};

enum {
    LevelProblemTextSize = 256,
    LevelProblemCapacity = 64,
};

struct TLevelProblem {
    int32_t Severity;                   // ProblemWarning or ProblemError
    int32_t Column, Row;                // the cell it is about; -1, -1 for the whole level
    char Text[LevelProblemTextSize];    // one line of English naming the place and the remedy
};

// The problems found, every error before any warning. Errors and Warnings
// count them all, also those past the end of the list.
struct TLevelProblems {
    TLevelProblem List[LevelProblemCapacity];
    int32_t Count;
    int32_t Errors, Warnings;
};

// Fills Problems with what is wrong with Image: the game's own checks before
// it plays a level (the size, a start with a floor below it, the lifts and
// spawn places it takes), and the level guide's rules (docs/levels.md) for
// starts, pickups, spawn places, lifts, headroom and walls. Colours mean
// what the loader makes of them. Linear in the cells: after every edit of a
// level of a thousand columns, in a few milliseconds.
void CheckLevelImage(const TLevelImage& Image, TLevelProblems& Problems);
