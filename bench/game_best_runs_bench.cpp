// The player's files where the game waits on them: a run filed in the
// statistics screen's first frame (the file read again under the folder's
// lock, merged, written and synced to the disk) with the file at its
// largest, that file read at start, and the start's own recording made with
// the old ones pruned.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "profile.h"
#include "recordings.h"
#include "scores.h"

namespace {

// A data folder of the benchmark's own, given to the game through XDG_DATA_HOME.
struct TBenchFolder {
    std::string Path;
    TBenchFolder()
    {
        char name[] = "/tmp/nightshaft-bench-XXXXXX";
        Path = mkdtemp(name) != nullptr ? name : "/tmp";
        setenv("XDG_DATA_HOME", Path.c_str(), 1);
        MakeProfileFolder(FolderData);
    }
    ~TBenchFolder()
    {
        ResetProfile();
        unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(Path);
    }
};

TScoreRow ARun(int32_t Points)
{
    TScoreRow r = {};
    TidyName("Ann", r.Name);
    r.Points = Points;
    snprintf(r.Date, sizeof r.Date, "2024-05-01");
    snprintf(r.Recording, sizeof r.Recording, "2024-05-01_21-04-13.demo");
    return r;
}

// Every level the file keeps, every difficulty's list full: its text.
size_t FullFile(char* Text, size_t Size)
{
    static TScoreTable table;
    ClearScores(table);
    for (int32_t l = 0; l < ScoreLevels; l++) {
        TLevelKey level;
        LevelKeyOf(("/home/player/levels/" + std::string(200, 'x') + std::to_string(l) + ".bmp").c_str(),
                   (uint32_t)l, level);
        for (int32_t d = 1; d <= ScoreDifficulties; d++)
            for (int32_t i = 0; i < ScoreRows; i++)
                FileScore(table, l == 0 ? ShippedLevel : level, d, ARun(1000000000 + i));
    }
    return FormatScores(table, Text, Size);
}

void BM_KeepScoreFullFile(benchmark::State& State)
{
    const TBenchFolder folder;
    static char text[ScoresTextCapacity];
    const size_t length = FullFile(text, sizeof text);
    char path[PATH_MAX];
    ProfilePath(FolderData, "scores.txt", path, sizeof path);
    FILE* out = fopen(path, "wb");
    fwrite(text, 1, length, out);
    fclose(out);
    LoadScores();
    int32_t points = 2000000000;
    for (auto _ : State) {
        bool kept = false;
        benchmark::DoNotOptimize(KeepScore(ShippedLevel, 1, ARun(points++), &kept));
        if (!kept)
            State.SkipWithError("not kept");
    }
    State.SetLabel(std::to_string(length / 1024) + " KiB file, written and synced");
}
BENCHMARK(BM_KeepScoreFullFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseScoresFullFile(benchmark::State& State)
{
    static char text[ScoresTextCapacity];
    static TScoreTable table;
    const size_t length = FullFile(text, sizeof text);
    char why[160];
    for (auto _ : State)
        benchmark::DoNotOptimize(ParseScores(text, length, table, why, sizeof why));
    State.SetLabel(std::to_string(length / 1024) + " KiB");
}
BENCHMARK(BM_ParseScoresFullFile)->Unit(benchmark::kMicrosecond);

// Each start makes one recording and deletes the oldest past keeping.
void BM_StartRecordingAndPrune(benchmark::State& State)
{
    const TBenchFolder folder;
    char path[PATH_MAX], name[RecordingNameLength + 1];
    for (auto _ : State)
        if (!StartRecording(path, name))
            State.SkipWithError("no recording made");
    ReleaseRecording();
    State.SetLabel(std::to_string(KeptRecordings) + " kept");
}
// Fewer starts than the names one second has room for.
BENCHMARK(BM_StartRecordingAndPrune)->Unit(benchmark::kMicrosecond)->Iterations(500)->UseRealTime();

}  // namespace
