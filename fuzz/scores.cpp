// The best runs reader on any bytes: what it takes holds at most ten runs a
// difficulty, best first, and written out and read again it is the same
// table, in the same bytes.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "scores.h"

static bool SameRow(const TScoreRow& A, const TScoreRow& B)
{
    return strcmp(A.Name, B.Name) == 0 && A.Points == B.Points && A.Level == B.Level && A.Kills == B.Kills &&
           A.Accuracy == B.Accuracy && strcmp(A.Date, B.Date) == 0;
}

static bool SameTable(const TScoreTable& A, const TScoreTable& B)
{
    for (int32_t d = 0; d < ScoreDifficulties; d++) {
        if (A.Count[d] != B.Count[d])
            return false;
        for (int32_t i = 0; i < A.Count[d]; i++)
            if (!SameRow(A.Rows[d][i], B.Rows[d][i]))
                return false;
    }
    return true;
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
    for (int32_t d = 0; d < ScoreDifficulties; d++) {
        if (read.Count[d] < 0 || read.Count[d] > ScoreRows)
            abort();
        for (int32_t i = 1; i < read.Count[d]; i++)
            if (read.Rows[d][i].Points > read.Rows[d][i - 1].Points)
                abort();
    }
    static char text[ScoresTextCapacity], again[ScoresTextCapacity];
    const size_t length = FormatScores(read, text, sizeof text);
    if (length == 0 || !ParseScores(text, length, back, why, sizeof why) || !SameTable(back, read))
        abort();
    if (FormatScores(back, again, sizeof again) != length || memcmp(text, again, length) != 0)
        abort();
    return 0;
}
