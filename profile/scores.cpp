/*
 * Reads, orders and writes the table of best runs, and changes the scores file under the data
 * folder's lock. LoadScores goes ReadScores, ReadProfileFile, ParseScores into Scores. KeepScore
 * and KeepScoreName store their change in the Changed statics, then ChangeScores reads the file
 * again, applies PutRun or NameRun through FileScore, InsertScore and BringFirst, and writes
 * FormatScores' text back before unlocking. Parsing and the change share static tables and the
 * Text buffer, so each call must finish before the next one starts.
 */
#include "scores.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

TScoreTable Scores;
TProfileFile ScoresFile = {FolderData, "scores.txt", "best runs", "", false, TroubleNone, "", 0};
// The shipped level's key: empty file name and CRC 0. SameLevel needs both to match, so no
// player's level can equal it.
const TLevelKey ShippedLevel = {"", 0};

// ReadHeaders answers the index of the header it found, so Format1 and Format2 must stay in the
// order of Headers.
static const char* const Headers[] = {"nightshaft-scores 1", "nightshaft-scores 2"};
enum { Format1, Format2, Formats };
static const char* const LevelWord = "level";
static const char* const ShippedWord = "shipped";
static const char* const NoRecording = "-";

// A format 2 row adds the recording as an eighth field. A CRC is written as eight hex digits.
enum { Format1Fields = 7, Format2Fields = 8, CrcDigits = 8 };

void ClearScores(TScoreTable& Table)
{
    // Zeroing empties every count and makes every string "", which is the shipped level's key and
    // the "no recording" value.
    memset(&Table, 0, sizeof Table);
}

// ---------------------------------------------------------------- levels

void OnlyLevel(const TScoreTable& From, const TLevelKey& Level, TScoreTable& Out)
{
    ClearScores(Out);
    for (int32_t i = 0; i < From.LevelCount; i++)
        if (SameLevel(From.Levels[i].Level, Level)) {
            Out.Levels[0] = From.Levels[i];
            Out.LevelCount = 1;
            return;
        }
}

bool SameLevel(const TLevelKey& A, const TLevelKey& B)
{
    // Both parts must match: the same file name with other bytes is another level.
    return A.Crc == B.Crc && strcmp(A.File, B.File) == 0;
}

// One code point a file name may hold: printable, and no folder's separator.
static bool NameCodePoint(uint32_t CodePoint)
{
    // Rejects C0 controls, DEL, C1 controls (0x80 to 0x9F) and '/', so a name can never reach into
    // another folder.
    return CodePoint >= 0x20 && CodePoint != 0x7F && !(CodePoint >= 0x80 && CodePoint < 0xA0) && CodePoint != '/';
}

// A level's file name as the file keeps it: well-formed, printable UTF-8.
static bool LevelFileName(const char* Text, size_t Length)
{
    // Empty, over-long, "." and ".." are refused because they name no file.
    if (Length < 1 || Length > LevelFileLength || (Length == 1 && Text[0] == '.') ||
        (Length == 2 && Text[0] == '.' && Text[1] == '.'))
        return false;
    for (size_t pos = 0; pos < Length;) {
        uint32_t cp = 0;
        if (!DecodeUtf8((const uint8_t*)Text, Length, &pos, &cp) || !NameCodePoint(cp))
            return false;
    }
    return true;
}

void LevelKeyOf(const char* Path, uint32_t Crc, TLevelKey& Out)
{
    const char* slash = strrchr(Path, '/');
    const char* name = slash != nullptr ? slash + 1 : Path;
    const size_t length = strlen(name);
    // Each valid code point is copied whole, and each byte that starts none becomes one '?'. For
    // example "a\xFFb.bmp" becomes "a?b.bmp". Copying stops before a code point that would not fit
    // whole, so no multibyte character is ever cut.
    size_t o = 0;
    for (size_t pos = 0; pos < length;) {
        const size_t from = pos;
        uint32_t cp = 0;
        const bool good = DecodeUtf8((const uint8_t*)name, length, &pos, &cp) && NameCodePoint(cp);
        if (!good)
            pos = from + 1;
        const size_t n = good ? pos - from : 1;
        if (o + n > LevelFileLength)
            break;
        if (good)
            memcpy(Out.File + o, name + from, n);
        else
            Out.File[o] = '?';
        o += n;
    }
    Out.File[o] = 0;
    // Catches results that are still no file name, such as "" from a Path ending in '/', or "..".
    // These become "?".
    if (!LevelFileName(Out.File, o))
        snprintf(Out.File, sizeof Out.File, "?");
    Out.Crc = Crc;
}

static int32_t FindLevel(const TScoreTable& Table, const TLevelKey& Level)
{
    for (int32_t i = 0; i < Table.LevelCount; i++)
        if (SameLevel(Table.Levels[i].Level, Level))
            return i;
    return -1;
}

// Level At moves to the front, the ones before it one place back.
static void BringFirst(TScoreTable& Table, int32_t At)
{
    static TLevelRuns moving;
    moving = Table.Levels[At];
    // The ranges overlap, so memmove is needed. With At 3, levels 0 to 2 move to 1 to 3 and the
    // old level 3 goes to 0. With At 0 nothing moves.
    memmove(&Table.Levels[1], &Table.Levels[0], (size_t)At * sizeof(TLevelRuns));
    Table.Levels[0] = moving;
}

// ---------------------------------------------------------------- reading

static bool TwoDigits(const char* Text, int32_t Low, int32_t High)
{
    int32_t v = 0;
    // ParseNumber bounds the value from above, and the Low check refuses, for example, a month of
    // "00".
    return ParseNumber(Text, 2, High, &v) && v >= Low;
}

static bool ParseDate(const char* Text, size_t Length, char Out[DateLength + 1])
{
    int32_t year = 0;
    // Only the shape and the ranges 1 to 12 and 1 to 31 are checked.
    if (Length != DateLength || Text[4] != '-' || Text[7] != '-' || !ParseNumber(Text, 4, 9999, &year) ||
        !TwoDigits(Text + 5, 1, 12) || !TwoDigits(Text + 8, 1, 31))
        return false;
    memcpy(Out, Text, DateLength);
    Out[DateLength] = 0;
    return true;
}

static bool ParseRecording(const char* Text, size_t Length, char Out[RecordingNameLength + 1])
{
    // "-" is kept as "", and FormatScores writes "" back as "-", so the field survives a round
    // trip.
    if (Length == 1 && Text[0] == NoRecording[0]) {
        Out[0] = 0;
        return true;
    }
    // IsRecordingName refuses any Length above RecordingNameLength, so the copy fits Out.
    if (!IsRecordingName(Text, Length))
        return false;
    memcpy(Out, Text, Length);
    Out[Length] = 0;
    return true;
}

static bool ParseRow(const char* Line, size_t Length, int32_t Format, int32_t* Difficulty, TScoreRow& Row)
{
    // Format 1 rows have no eighth field, so Row.Recording keeps the "" that the caller's zeroing
    // gave it.
    const int32_t count = Format == Format1 ? Format1Fields : Format2Fields;
    const char* f[Format2Fields];
    size_t n[Format2Fields];
    // The difficulty must lie in 1..ScoreDifficulties, which ParseScores relies on when it indexes
    // Runs[difficulty - 1].
    return SplitFields(Line, Length, f, n, count) && ParseNumber(f[0], n[0], ScoreDifficulties, Difficulty) &&
           *Difficulty >= 1 && NameFromUtf8(f[1], n[1], Row.Name) && ParseNumber(f[2], n[2], INT32_MAX, &Row.Points) &&
           ParseNumber(f[3], n[3], INT32_MAX, &Row.Level) && ParseNumber(f[4], n[4], INT32_MAX, &Row.Kills) &&
           ParseNumber(f[5], n[5], INT32_MAX, &Row.Accuracy) && ParseDate(f[6], n[6], Row.Date) &&
           (Format == Format1 || ParseRecording(f[7], n[7], Row.Recording));
}

static bool ParseCrc(const char* Text, size_t Length, uint32_t* Out)
{
    if (Length != CrcDigits)
        return false;
    uint32_t v = 0;
    for (size_t i = 0; i < Length; i++) {
        const char c = Text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
        // Only lowercase hex passes, as PrintLevel's %08x writes it.
        v = v << 4 | (uint32_t)(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    *Out = v;
    return true;
}

static bool IsLevelLine(const char* Line, size_t Length)
{
    const size_t word = strlen(LevelWord);
    return Length > word && memcmp(Line, LevelWord, word) == 0 && Line[word] == '\t';
}

// "level<TAB>shipped", or "level<TAB>crc<TAB>file name".
static bool ParseLevel(const char* Line, size_t Length, TLevelKey& Out)
{
    const char* f[3];
    size_t n[3];
    Out = ShippedLevel;
    // A line with two fields can only be "level<TAB>shipped". Otherwise it needs three fields: a
    // CRC and a valid file name.
    if (SplitFields(Line, Length, f, n, 2))
        return n[1] == strlen(ShippedWord) && memcmp(f[1], ShippedWord, n[1]) == 0;
    if (!SplitFields(Line, Length, f, n, 3) || !ParseCrc(f[1], n[1], &Out.Crc) || !LevelFileName(f[2], n[2]))
        return false;
    memcpy(Out.File, f[2], n[2]);
    Out.File[n[2]] = 0;
    return true;
}

bool ParseScores(const char* Text, size_t Length, TScoreTable& Out, char* Why, size_t WhySize)
{
    TLineReader lines;
    const int32_t format = ReadHeaders(lines, Text, Length, Headers, Formats, "best runs", Why, WhySize);
    if (format < 0)
        return false;
    const char* line = nullptr;
    size_t n = 0;
    bool cut = false;
    // Lines are parsed into this scratch table, and Out is cleared only after every line has
    // passed, so a refused text leaves Out as it was.
    static TScoreTable read;
    ClearScores(read);
    TLevelRuns* level = nullptr;
    while (NextLine(lines, &line, &n, &cut)) {
        // In format 1 a level line is not recognised, so it fails as a run.
        if (format == Format2 && IsLevelLine(line, n)) {
            TLevelKey key;
            if (!ParseLevel(line, n, key))
                return RefuseText(Why, WhySize, lines.Number, "names no level this game keeps runs for");
            if (FindLevel(read, key) >= 0)
                return RefuseText(Why, WhySize, lines.Number, "names a level a second time");
            if (read.LevelCount == ScoreLevels)
                return RefuseText(Why, WhySize, lines.Number, "is one level too many");
            level = &read.Levels[read.LevelCount++];
            level->Level = key;
            continue;
        }
        int32_t difficulty = 0;
        TScoreRow row = {};
        if (!ParseRow(line, n, format, &difficulty, row))
            return RefuseText(Why, WhySize, lines.Number, "is no run this game keeps");
        // Format 1 has no level lines: the first run opens the shipped level. A file holding only
        // the header gives an empty table.
        if (level == nullptr && format == Format1) {
            level = &read.Levels[read.LevelCount++];
            level->Level = ShippedLevel;
        }
        if (level == nullptr)
            return RefuseText(Why, WhySize, lines.Number, "is a run before any level");
        TScoreList& list = level->Runs[difficulty - 1];
        if (list.Count == ScoreRows)
            return RefuseText(Why, WhySize, lines.Number, "is one run too many for its level and difficulty");
        list.Rows[list.Count++] = row;
    }
    // A last line that NextLine reports as cut refuses the whole file.
    if (cut)
        return RefuseText(Why, WhySize, lines.Number + 1, "is cut short");
    // Written best first; a table put together by hand is put in order.
    ClearScores(Out);
    Out.LevelCount = read.LevelCount;
    // Rows are inserted again through InsertScore, so they end up by points, and equal points keep
    // the file's order.
    for (int32_t l = 0; l < read.LevelCount; l++) {
        Out.Levels[l].Level = read.Levels[l].Level;
        for (int32_t d = 0; d < ScoreDifficulties; d++)
            for (int32_t i = 0; i < read.Levels[l].Runs[d].Count; i++)
                InsertScore(Out.Levels[l].Runs[d], read.Levels[l].Runs[d].Rows[i]);
    }
    return true;
}

// ---------------------------------------------------------------- writing

// Counts a line printed into what is left of Size; false when it did not fit.
static bool Append(size_t Size, size_t* Used, int Printed)
{
    // Printed must leave room for the terminator. With Size 100 and Used 90, a line of 10
    // characters was cut, so the answer is false.
    if (Printed < 0 || (size_t)Printed >= Size - *Used)
        return false;
    *Used += (size_t)Printed;
    return true;
}

static int PrintLevel(const TLevelKey& Level, char* Out, size_t Size)
{
    // An empty file name marks the shipped level.
    if (Level.File[0] == 0)
        return snprintf(Out, Size, "%s\t%s\n", LevelWord, ShippedWord);
    return snprintf(Out, Size, "%s\t%08x\t%s\n", LevelWord, (unsigned)Level.Crc, Level.File);
}

size_t FormatScores(const TScoreTable& Table, char* Out, size_t Size)
{
    size_t used = 0;
    // The answer is 0 when any line does not fit: no partial text is answered, and ChangeScores
    // writes nothing for 0.
    if (Size == 0 || !Append(Size, &used, snprintf(Out, Size, "%s\n", Headers[Format2])))
        return 0;
    // The loops are bounded by the table's capacities as well as by its counts.
    for (int32_t l = 0; l < Table.LevelCount && l < ScoreLevels; l++) {
        const TLevelRuns& level = Table.Levels[l];
        if (!Append(Size, &used, PrintLevel(level.Level, Out + used, Size - used)))
            return 0;
        for (int32_t d = 0; d < ScoreDifficulties; d++)
            for (int32_t i = 0; i < level.Runs[d].Count && i < ScoreRows; i++) {
                const TScoreRow& r = level.Runs[d].Rows[i];
                // Each TName character takes at most three bytes in UTF-8, plus one byte for the
                // terminator.
                char name[3 * NameLength + 1];
                NameToUtf8(r.Name, name, sizeof name);
                const int n = snprintf(Out + used, Size - used, "%d\t%s\t%d\t%d\t%d\t%d\t%s\t%s\n", (int)(d + 1), name,
                                       (int)r.Points, (int)r.Level, (int)r.Kills, (int)r.Accuracy, r.Date,
                                       r.Recording[0] != 0 ? r.Recording : NoRecording);
                if (!Append(Size, &used, n))
                    return 0;
            }
    }
    return used;
}

// ---------------------------------------------------------------- the table

int32_t FindRun(const TScoreList& List, const TScoreRow& Row)
{
    for (int32_t i = 0; i < List.Count; i++) {
        const TScoreRow& r = List.Rows[i];
        // Only the run's numbers are compared: name, day and recording may differ.
        if (r.Points == Row.Points && r.Level == Row.Level && r.Kills == Row.Kills && r.Accuracy == Row.Accuracy)
            return i;
    }
    return -1;
}

int32_t InsertScore(TScoreList& List, const TScoreRow& Row)
{
    int32_t rank = 0;
    // With >=, a tie goes after older runs. Points 500, 300 and 300 plus a new 300 give rank 3.
    while (rank < List.Count && List.Rows[rank].Points >= Row.Points)
        rank++;
    // Past the last row: the list is left unchanged.
    if (rank >= ScoreRows)
        return -1;
    // In a full list the last row drops out. Rows rank through 8 shift down by one and row 9 is
    // overwritten.
    const int32_t kept = List.Count < ScoreRows ? List.Count : ScoreRows - 1;
    for (int32_t i = kept; i > rank; i--)
        List.Rows[i] = List.Rows[i - 1];
    List.Rows[rank] = Row;
    if (List.Count < ScoreRows)
        List.Count++;
    return rank;
}

int32_t FileScore(TScoreTable& Table, const TLevelKey& Level, int32_t Difficulty, const TScoreRow& Row)
{
    if (Difficulty < 1 || Difficulty > ScoreDifficulties)
        return -1;
    int32_t at = FindLevel(Table, Level);
    if (at >= 0) {
        const int32_t rank = InsertScore(Table.Levels[at].Runs[Difficulty - 1], Row);
        // The level moves to the front only when the run made its list, so a refused run leaves
        // the order as it was.
        if (rank >= 0)
            BringFirst(Table, at);
        return rank;
    }
    // A new level goes in last, in the place of the player's level whose
    // run was kept the longest ago when there is no room.
    at = Table.LevelCount;
    // Levels run from most recent to oldest, so the search walks back from the end to the last
    // player's level and skips the shipped one. With the shipped level at 31, index 30 is
    // replaced.
    if (at == ScoreLevels)
        for (at = ScoreLevels - 1; at > 0 && Table.Levels[at].Level.File[0] == 0; at--) {
        }
    else
        Table.LevelCount++;
    TLevelRuns& level = Table.Levels[at];
    memset(&level, 0, sizeof level);
    level.Level = Level;
    // The new list is empty, so the run takes rank 0.
    InsertScore(level.Runs[Difficulty - 1], Row);
    BringFirst(Table, at);
    return 0;
}

static bool SameRun(const TScoreRow& A, const TScoreRow& B)
{
    return strcmp(A.Name, B.Name) == 0 && A.Points == B.Points && A.Level == B.Level && A.Kills == B.Kills &&
           A.Accuracy == B.Accuracy && strcmp(A.Date, B.Date) == 0 && strcmp(A.Recording, B.Recording) == 0;
}

int32_t RenameScore(TScoreTable& Table, const TLevelKey& Level, int32_t Difficulty, const TScoreRow& Filed,
                    const TName Name)
{
    const int32_t at = FindLevel(Table, Level);
    if (at < 0 || Difficulty < 1 || Difficulty > ScoreDifficulties)
        return -1;
    TScoreList& list = Table.Levels[at].Runs[Difficulty - 1];
    for (int32_t i = 0; i < list.Count; i++)
        if (SameRun(list.Rows[i], Filed)) {
            memcpy(list.Rows[i].Name, Name, sizeof list.Rows[i].Name);
            return i;
        }
    return -1;
}

const TScoreList& BestRuns(const TScoreTable& Table, const TLevelKey& Level, int32_t Difficulty)
{
    // A static empty list, so the answered reference stays valid after the call.
    static const TScoreList None = {};
    const int32_t at = FindLevel(Table, Level);
    if (at < 0 || Difficulty < 1 || Difficulty > ScoreDifficulties)
        return None;
    return Table.Levels[at].Runs[Difficulty - 1];
}

bool RunsNameRecording(const TScoreTable& Table, const char* Name)
{
    for (int32_t l = 0; l < Table.LevelCount; l++)
        for (const TScoreList& list : Table.Levels[l].Runs)
            for (int32_t i = 0; i < list.Count; i++)
                if (strcmp(list.Rows[i].Recording, Name) == 0)
                    return true;
    return false;
}

void Today(char Out[DateLength + 1])
{
    const time_t now = time(nullptr);
    struct tm local = {};
    // A fixed date when the local time cannot be formed, so Out always holds DateLength
    // characters.
    if (localtime_r(&now, &local) == nullptr || strftime(Out, DateLength + 1, "%Y-%m-%d", &local) != DateLength)
        snprintf(Out, DateLength + 1, "1970-01-01");
}

// ---------------------------------------------------------------- the file

static char Text[ScoresTextCapacity];

// The file as it is now into Table: its runs, or none when it is missing or
// was damaged (and is kept aside now). False when it is to be left alone.
static bool ReadScores(TScoreTable& Table)
{
    ClearScores(Table);
    size_t length = 0;
    // A file that is missing or cannot be read gives an empty table, and it may be written over
    // only when ScoresFile is writable.
    if (ReadProfileFile(ScoresFile, Text, sizeof Text, &length) != ReadOk)
        return ScoresFile.Writable;
    char why[160];
    if (ParseScores(Text, length, Table, why, sizeof why))
        return true;
    // The damaged text is set aside and the table stays empty, so the next write starts a fresh
    // file.
    SetAsideDamaged(ScoresFile, why);
    ClearScores(Table);
    return ScoresFile.Writable;
}

void LoadScores(void)
{
    // Under the lock: a damaged file is kept aside, not one another copy
    // has just written in its place.
    const int lock = ProfileReadOnly ? -1 : LockProfileFolder(FolderData);
    ReadScores(Scores);
    UnlockProfileFolder(lock);
}

// The change of KeepScore or KeepScoreName, made to the table of the moment.
static TLevelKey ChangedLevel;
// Change functions take only the table, so KeepScore and KeepScoreName pass the rest through these
// statics.
static int32_t ChangedDifficulty;
static TScoreRow ChangedRun;
static TName ChangedName;

static int32_t PutRun(TScoreTable& Table)
{
    return FileScore(Table, ChangedLevel, ChangedDifficulty, ChangedRun);
}

static int32_t NameRun(TScoreTable& Table)
{
    const int32_t rank = RenameScore(Table, ChangedLevel, ChangedDifficulty, ChangedRun, ChangedName);
    if (rank >= 0)
        return rank;
    // Not in the file: it could not be written when the run was kept, or
    // the file was replaced since. The run goes in under its name, if it
    // still makes the table.
    static TScoreRow named;
    // Static storage: the copy gets the new name, while ChangedRun stays as it was filed.
    named = ChangedRun;
    memcpy(named.Name, ChangedName, sizeof named.Name);
    return FileScore(Table, ChangedLevel, ChangedDifficulty, named);
}

// Reads the file again under the folder's lock, makes the change to what it
// holds, and writes it back before another copy can read it.
static int32_t ChangeScores(int32_t (*Change)(TScoreTable& Table), bool* Kept)
{
    *Kept = false;
    // Without a writable file only the in-memory table changes, and *Kept stays false.
    if (ProfileReadOnly || ScoresFile.Path[0] == 0 || !ScoresFile.Writable)
        return Change(Scores);
    MakeProfileFolder(FolderData);
    const int lock = LockProfileFolder(FolderData);
    static TScoreTable now;
    int32_t rank = -1;
    // Scores becomes the file's current table before the change, so runs that another copy kept
    // since are not lost.
    if (ReadScores(now)) {
        Scores = now;
        rank = Change(Scores);
        // Nothing is written when the run did not place, or when the text did not fit.
        const size_t length = rank >= 0 ? FormatScores(Scores, Text, sizeof Text) : 0;
        *Kept = length > 0 && WriteProfileFile(ScoresFile, Text, length);
    } else {
        // The file could not be read and may not be replaced, so the change goes to Scores alone.
        rank = Change(Scores);
    }
    UnlockProfileFolder(lock);
    return rank;
}

int32_t KeepScore(const TLevelKey& Level, int32_t Difficulty, const TScoreRow& Row, bool* Kept)
{
    // These must be set before ChangeScores, since PutRun reads them.
    ChangedLevel = Level;
    ChangedDifficulty = Difficulty;
    ChangedRun = Row;
    return ChangeScores(PutRun, Kept);
}

int32_t KeepScoreName(const TLevelKey& Level, int32_t Difficulty, const TScoreRow& Filed, const TName Name,
                      bool* Kept)
{
    // NameRun reads all four statics, the new name included.
    ChangedLevel = Level;
    ChangedDifficulty = Difficulty;
    ChangedRun = Filed;
    memcpy(ChangedName, Name, sizeof ChangedName);
    return ChangeScores(NameRun, Kept);
}
