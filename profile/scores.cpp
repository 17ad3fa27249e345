#include "scores.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

TScoreTable Scores;
TProfileFile ScoresFile = {FolderData, "scores.txt", "best runs", "", false};

static const char* const Header = "nightshaft-scores 1";

enum { FieldCount = 7 };

// Splits a line at its tabs; false unless it has exactly Count fields.
static bool SplitFields(const char* Line, size_t Length, const char** Fields, size_t* Lengths, int32_t Count)
{
    int32_t n = 0;
    const char* start = Line;
    for (const char* p = Line; p <= Line + Length; p++) {
        if (p < Line + Length && *p != '\t')
            continue;
        if (n == Count)
            return false;
        Fields[n] = start;
        Lengths[n] = (size_t)(p - start);
        n++;
        start = p + 1;
    }
    return n == Count;
}

static bool TwoDigits(const char* Text, int32_t Low, int32_t High)
{
    int32_t v = 0;
    return ParseNumber(Text, 2, High, &v) && v >= Low;
}

static bool ParseDate(const char* Text, size_t Length, char Out[DateLength + 1])
{
    int32_t year = 0;
    if (Length != DateLength || Text[4] != '-' || Text[7] != '-' || !ParseNumber(Text, 4, 9999, &year) ||
        !TwoDigits(Text + 5, 1, 12) || !TwoDigits(Text + 8, 1, 31))
        return false;
    memcpy(Out, Text, DateLength);
    Out[DateLength] = 0;
    return true;
}

static bool ParseRow(const char* Line, size_t Length, int32_t* Difficulty, TScoreRow& Row)
{
    const char* f[FieldCount];
    size_t n[FieldCount];
    return SplitFields(Line, Length, f, n, FieldCount) && ParseNumber(f[0], n[0], ScoreDifficulties, Difficulty) &&
           *Difficulty >= 1 && NameFromUtf8(f[1], n[1], Row.Name) && ParseNumber(f[2], n[2], INT32_MAX, &Row.Points) &&
           ParseNumber(f[3], n[3], INT32_MAX, &Row.Level) && ParseNumber(f[4], n[4], INT32_MAX, &Row.Kills) &&
           ParseNumber(f[5], n[5], INT32_MAX, &Row.Accuracy) && ParseDate(f[6], n[6], Row.Date);
}

bool ParseScores(const char* Text, size_t Length, TScoreTable& Out, char* Why, size_t WhySize)
{
    TLineReader lines;
    if (!ReadHeader(lines, Text, Length, Header, "best runs", Why, WhySize))
        return false;
    const char* line = nullptr;
    size_t n = 0;
    bool cut = false;
    static TScoreTable read;
    read = TScoreTable{};
    while (NextLine(lines, &line, &n, &cut)) {
        int32_t difficulty = 0;
        TScoreRow row = {};
        if (!ParseRow(line, n, &difficulty, row))
            return RefuseText(Why, WhySize, lines.Number, "is no run this game keeps");
        if (read.Count[difficulty - 1] == ScoreRows)
            return RefuseText(Why, WhySize, lines.Number, "is one run too many for its difficulty");
        read.Rows[difficulty - 1][read.Count[difficulty - 1]++] = row;
    }
    if (cut)
        return RefuseText(Why, WhySize, lines.Number + 1, "is cut short");
    // Written best first; a table put together by hand is put in order.
    Out = TScoreTable{};
    for (int32_t d = 0; d < ScoreDifficulties; d++)
        for (int32_t i = 0; i < read.Count[d]; i++)
            InsertScore(Out, d + 1, read.Rows[d][i]);
    return true;
}

// Counts a line printed into what is left of Size; false when it did not fit.
static bool Append(size_t Size, size_t* Used, int Printed)
{
    if (Printed < 0 || (size_t)Printed >= Size - *Used)
        return false;
    *Used += (size_t)Printed;
    return true;
}

size_t FormatScores(const TScoreTable& Table, char* Out, size_t Size)
{
    size_t used = 0;
    if (Size == 0 || !Append(Size, &used, snprintf(Out, Size, "%s\n", Header)))
        return 0;
    for (int32_t d = 0; d < ScoreDifficulties; d++)
        for (int32_t i = 0; i < Table.Count[d] && i < ScoreRows; i++) {
            const TScoreRow& r = Table.Rows[d][i];
            char name[3 * NameLength + 1];
            NameToUtf8(r.Name, name, sizeof name);
            const int n = snprintf(Out + used, Size - used, "%d\t%s\t%d\t%d\t%d\t%d\t%s\n", (int)(d + 1), name,
                                   (int)r.Points, (int)r.Level, (int)r.Kills, (int)r.Accuracy, r.Date);
            if (!Append(Size, &used, n))
                return 0;
        }
    return used;
}

int32_t InsertScore(TScoreTable& Table, int32_t Difficulty, const TScoreRow& Row)
{
    if (Difficulty < 1 || Difficulty > ScoreDifficulties)
        return -1;
    TScoreRow* rows = Table.Rows[Difficulty - 1];
    int32_t& count = Table.Count[Difficulty - 1];
    int32_t rank = 0;
    while (rank < count && rows[rank].Points >= Row.Points)
        rank++;
    if (rank >= ScoreRows)
        return -1;
    const int32_t kept = count < ScoreRows ? count : ScoreRows - 1;
    for (int32_t i = kept; i > rank; i--)
        rows[i] = rows[i - 1];
    rows[rank] = Row;
    if (count < ScoreRows)
        count++;
    return rank;
}

const TScoreRow* BestScore(const TScoreTable& Table, int32_t Difficulty)
{
    if (Difficulty < 1 || Difficulty > ScoreDifficulties || Table.Count[Difficulty - 1] == 0)
        return nullptr;
    return &Table.Rows[Difficulty - 1][0];
}

void Today(char Out[DateLength + 1])
{
    const time_t now = time(nullptr);
    struct tm local = {};
    if (localtime_r(&now, &local) == nullptr || strftime(Out, DateLength + 1, "%Y-%m-%d", &local) != DateLength)
        snprintf(Out, DateLength + 1, "1970-01-01");
}

void LoadScores(void)
{
    Scores = TScoreTable{};
    static char text[ScoresTextCapacity];
    size_t length = 0;
    if (ReadProfileFile(ScoresFile, text, sizeof text, &length) != ReadOk)
        return;
    char why[160];
    if (!ParseScores(text, length, Scores, why, sizeof why))
        SetAsideDamaged(ScoresFile, why);
}

bool SaveScores(void)
{
    static char text[ScoresTextCapacity];
    const size_t length = FormatScores(Scores, text, sizeof text);
    return length > 0 && WriteProfileFile(ScoresFile, text, length);
}
