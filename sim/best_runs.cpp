#include "best_runs.h"

#include <stdio.h>
#include <string.h>

#include "kesta_bind.h"
#include "lang.h"
#include "scoring.h"
#include "settings.h"
#include "u_const.h"
#include "world.h"

static_assert((int32_t)ScoreDifficulties == (int32_t)DifficultyCount, "a table of best runs for each difficulty");

static TLevelKey RunLevel = ShippedLevel;
static char RunRecording[RecordingNameLength + 1] = "";
static int32_t Rank = -1;
static bool Kept = false;
static bool QuitWhenFiled = false;
static char RunDay[DateLength + 1] = "";
static bool TableRecorded = false;
// The run as it went into the table: a rename finds it by it.
static TScoreRow Filed;

void SetRunLevel(const char* Path, uint32_t Crc)
{
    if (Path == nullptr || Path[0] == 0)
        RunLevel = ShippedLevel;
    else
        LevelKeyOf(Path, Crc, RunLevel);
}

void SetRunRecording(const char* Name)
{
    const size_t n = strlen(Name);
    if (!IsRecordingName(Name, n))
        RunRecording[0] = 0;
    else
        memcpy(RunRecording, Name, n + 1);
}

const TScoreList& LevelRuns(int32_t Difficulty)
{
    return BestRuns(Scores, RunLevel, Difficulty);
}

// Earlier games wrote their word for a player ("Игрок") as the name of one
// who gave none: that one is offered in the language in use too.
const char* OfferedName(void)
{
    bool given = Settings.Name[0] != 0;
    for (int32_t l = 0; l < LanguageCount && given; l++)
        given = strcmp(Settings.Name, TrIn(l, "Player")) != 0;
    return given ? Settings.Name : Tr("Player");
}

void FileRun(void)
{
    Filed = TScoreRow{};
    snprintf(Filed.Name, sizeof Filed.Name, "%s", OfferedName());
    Filed.Points = Stats.RunScore;
    Filed.Level = Player.Level;
    Filed.Kills = Stats.ZombiesKilled;
    Filed.Accuracy = RunAccuracy();
    if (RunDay[0] != 0)
        memcpy(Filed.Date, RunDay, sizeof Filed.Date);
    else
        Today(Filed.Date);
    memcpy(Filed.Recording, RunRecording, sizeof Filed.Recording);
    // A replay of a game recorded before recordings held the table shows the
    // one read now, which holds the run already: it is marked, not put in
    // a second time.
    const int32_t shown = ProfileReadOnly && !TableRecorded ? FindRun(LevelRuns(Player.Difficulty), Filed) : -1;
    Rank = shown >= 0 ? shown : KeepScore(RunLevel, Player.Difficulty, Filed, &Kept);
    RunFiled = true;
    NamingRun = KE_Recorded(Rank >= 0);
}

int32_t RunRank(void)
{
    return Rank;
}

bool RunNotKept(void)
{
    return Rank >= 0 && !Kept && !ProfileReadOnly;
}

void NameRun(const char* Typed)
{
    TName name;
    if (!TidyName(Typed, name))
        snprintf(name, sizeof name, "%s", OfferedName());
    if (Rank >= 0 && strcmp(name, Filed.Name) != 0) {
        Rank = KeepScoreName(RunLevel, Player.Difficulty, Filed, name, &Kept);
        memcpy(Filed.Name, name, sizeof name);
    }
    memcpy(Settings.Name, name, sizeof name);
    SaveSettingsIfChanged();
    NamingRun = false;
}

void ForgetRun(void)
{
    Rank = -1;
    Kept = false;
}

void SetRecordedTable(bool Recorded)
{
    TableRecorded = Recorded;
}

void SetRunDay(const char* Day)
{
    const bool good = strlen(Day) == DateLength && Day[4] == '-' && Day[7] == '-';
    snprintf(RunDay, sizeof RunDay, "%s", good ? Day : "");
}

void QuitAfterFiling(void)
{
    QuitWhenFiled = true;
}

bool QuitAfterFilingAsked(void)
{
    return QuitWhenFiled;
}

void ResetRuns(void)
{
    ForgetRun();
    QuitWhenFiled = false;
    RunDay[0] = 0;
    TableRecorded = false;
    RunLevel = ShippedLevel;
    RunRecording[0] = 0;
}
