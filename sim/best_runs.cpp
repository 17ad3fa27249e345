#include "best_runs.h"

#include <string.h>

#include "kesta_bind.h"
#include "scores.h"
#include "scoring.h"
#include "settings.h"
#include "u_const.h"
#include "world.h"

static_assert((int32_t)ScoreDifficulties == (int32_t)DifficultyCount, "a table of best runs for each difficulty");

static int32_t Rank = -1;

void FileRun(void)
{
    TScoreRow row = {};
    memcpy(row.Name, Settings.Name, sizeof row.Name);
    row.Points = Stats.RunScore;
    row.Level = Player.Level;
    row.Kills = Stats.ZombiesKilled;
    row.Accuracy = RunAccuracy();
    Today(row.Date);
    Rank = InsertScore(Scores, Player.Difficulty, row);
    if (Rank >= 0)
        SaveScores();
    RunFiled = true;
    NamingRun = KE_Recorded(Rank >= 0);
}

int32_t RunRank(void)
{
    return Rank;
}

void NameRun(const char* Typed)
{
    TName name;
    if (!TidyName(Typed, name))
        memcpy(name, Settings.Name, sizeof name);
    if (Rank >= 0 && Player.Difficulty >= 1 && Player.Difficulty <= ScoreDifficulties) {
        memcpy(Scores.Rows[Player.Difficulty - 1][Rank].Name, name, sizeof name);
        SaveScores();
    }
    memcpy(Settings.Name, name, sizeof name);
    SaveSettingsIfChanged();
    NamingRun = false;
}

void ForgetRun(void)
{
    Rank = -1;
}
