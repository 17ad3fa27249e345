// The best runs reader on any bytes, of either format: what it takes holds
// at most ScoreLevels levels, each once, and at most ten runs a level and
// difficulty, best first; written out and read again it is the same table,
// in the same bytes.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "scores.h"

static bool SameRow(const TScoreRow& A, const TScoreRow& B)
{
    return strcmp(A.Name, B.Name) == 0 && A.Points == B.Points && A.Level == B.Level && A.Kills == B.Kills &&
           A.Accuracy == B.Accuracy && strcmp(A.Date, B.Date) == 0 && strcmp(A.Recording, B.Recording) == 0;
}

static bool SameTable(const TScoreTable& A, const TScoreTable& B)
{
    if (A.LevelCount != B.LevelCount)
        return false;
    for (int32_t l = 0; l < A.LevelCount; l++) {
        if (!SameLevel(A.Levels[l].Level, B.Levels[l].Level))
            return false;
        for (int32_t d = 0; d < ScoreDifficulties; d++) {
            const TScoreList &a = A.Levels[l].Runs[d], &b = B.Levels[l].Runs[d];
            if (a.Count != b.Count)
                return false;
            for (int32_t i = 0; i < a.Count; i++)
                if (!SameRow(a.Rows[i], b.Rows[i]))
                    return false;
        }
    }
    return true;
}

static void CheckShape(const TScoreTable& Table)
{
    if (Table.LevelCount < 0 || Table.LevelCount > ScoreLevels)
        abort();
    for (int32_t l = 0; l < Table.LevelCount; l++) {
        for (int32_t k = 0; k < l; k++)
            if (SameLevel(Table.Levels[k].Level, Table.Levels[l].Level))
                abort();
        for (const TScoreList& list : Table.Levels[l].Runs) {
            if (list.Count < 0 || list.Count > ScoreRows)
                abort();
            for (int32_t i = 1; i < list.Count; i++)
                if (list.Rows[i].Points > list.Rows[i - 1].Points)
                    abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static TScoreTable read, back;
    char why[160];
    if (!ParseScores((const char*)Data, Size, read, why, sizeof why)) {
        if (memchr(why, 0, sizeof why) == nullptr || why[0] == 0)
            abort();    // a refusal always says why
        return 0;
    }
    CheckShape(read);
    static char text[ScoresTextCapacity], again[ScoresTextCapacity];
    const size_t length = FormatScores(read, text, sizeof text);
    if (length == 0 || !ParseScores(text, length, back, why, sizeof why) || !SameTable(back, read))
        abort();
    if (FormatScores(back, again, sizeof again) != length || memcmp(text, again, length) != 0)
        abort();
    return 0;
}
