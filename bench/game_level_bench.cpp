// The level loader and the level checker on the largest picture the game
// accepts (MaxLevelCells cells), plain and hostile, and the checker on a level
// of the size players edit.
//
// BM_LoadLevelFile/<picture>: LoadLevelFile on a file (read once, decoded,
// made the grid), as the game loads a level. plain: a level of floors, walls
// of every material, lifts and spawn places up to the game's limits, 2048 by
// 4096 cells, as a 24-bit BMP (0) and as a PNG (1); hostile (2): 512 by 16384
// cells of marks (upper lift stops, boxes, spawn places up to the limit, the
// most lifts at the bottom with no upper stop, so each shaft runs the whole
// height); lifts (3): 512 by 8192 lift pixels with a start over a floor,
// which once held the game for a minute and is now refused at its 1025th
// lift.
// BM_CheckLevel/<picture>: CheckLevelImage on the picture in memory: a plain
// level of 1024 by 256 cells (0; goal: under 20 ms, to run after every
// edit), and the largest (goal: under 2 s): plain (1), hostile (2), and open
// (3): 512 by 16384 cells open but for the floor, with a spawn place walled
// in at the top, so that the walk back from the player's places (how the
// checker finds spawn places zombies never get from) goes through every cell.
//
// Counters: peak_mb, the most memory the process held while doing it above
// what it held just before (the loader starts from the file on disk, so that
// is all it takes; the checker's picture, picture_mb, was there before); the
// kernel's high-water mark, reset before each run, and the resident memory
// sampled meanwhile (a thread of its own, which disturbs the time a little).
// loaded: 1 when the level was taken.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "level.h"
#include "level_check.h"
#include "level_image.h"
#include "map_colours.h"
#include "level_pictures.h"
#include "u_const.h"

namespace {

// The process's resident memory now, and its high-water mark, in kB.
long StatusKb(const char* Field)
{
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (f != nullptr && fgets(line, sizeof line, f) != nullptr)
        if (strncmp(line, Field, strlen(Field)) == 0)
            kb = atol(line + strlen(Field));
    if (f != nullptr)
        fclose(f);
    return kb;
}

// The most memory the process holds while Work runs, in kB above what it
// held just before (with the C library's free memory handed back): the
// kernel's high-water mark (reset first; it is brought up to date only now
// and then) and the resident memory sampled every 2 ms meanwhile. Work alone
// is timed.
template <typename F>
long PeakKb(benchmark::State& State, F Work)
{
    malloc_trim(0);
    const long before = StatusKb("VmRSS:");
    FILE* f = fopen("/proc/self/clear_refs", "w");
    if (f != nullptr) {
        fputs("5", f);
        fclose(f);
    }
    std::atomic<bool> done{false};
    std::atomic<long> sampled{0};
    std::thread sampler([&] {
        while (!done) {
            const long now = StatusKb("VmRSS:");
            if (now > sampled)
                sampled = now;
            usleep(2000);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    Work();
    State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    done = true;
    sampler.join();
    const long high = StatusKb("VmHWM:");
    return (high > sampled ? high : sampled.load()) - before;
}


// Marks everywhere the loader and the checker do the most for.
TPicture HostileLevel(int32_t W, int32_t H)
{
    TPicture p{W, H, std::vector<int32_t>((size_t)W * H, ColourFloor)};
    int32_t spawns = 0;
    for (int32_t r = 0; r < H - 2; r++)
        for (int32_t c = 0; c < W; c++) {
            const int32_t k = (r * 7 + c) % 5;
            if (k == 0)
                p.At(c, r) = ColourLiftStop;
            else if (k == 1 && spawns < MaxLevelSpawnPoints)
                p.At(c, r) = ColourSpawnPoint, spawns++;
            else if (k == 2)
                p.At(c, r) = ColourMagazine + c % WeaponCount;
            else if (k == 3)
                p.At(c, r) = PackColour(r % 256, c % 256, 77);      // a wall of no material
        }
    for (int32_t i = 0; i < MaxLevelLifts; i++)
        p.At(i % W, H - 2 - i / W) = ColourLiftAtBottom;
    for (int32_t c = 0; c < W; c++)
        p.At(c, H - 1) = MapLegend[1].Colour;
    p.At(W - 1, H - 2) = ColourPlayerStart;
    return p;
}

// Open from top to bottom but for the floor, the start on it, and a spawn
// place walled in at the top: every cell is one zombies drop from onto the
// player's floor, and the checker walks back through all of them.
TPicture OpenLevel(int32_t W, int32_t H)
{
    TPicture p{W, H, std::vector<int32_t>((size_t)W * H, ColourFloor)};
    for (int32_t c = 0; c < W; c++)
        p.At(c, H - 1) = MapLegend[1].Colour;
    for (int32_t r = 0; r < 8; r++)
        for (int32_t c = 0; c < 8; c++)
            p.At(c, r) = MapLegend[1].Colour;
    for (int32_t r = 1; r < 7; r++)
        for (int32_t c = 1; c < 7; c++)
            p.At(c, r) = ColourFloor;
    p.At(3, 6) = ColourSpawnPoint;
    p.At(W / 2, H - 2) = ColourPlayerStart;
    return p;
}

TPicture LiftsEverywhere(void)
{
    TPicture p{512, 8192, std::vector<int32_t>((size_t)512 * 8192, ColourLiftAtBottom)};
    p.At(3, 8190) = ColourPlayerStart;
    p.At(3, 8191) = MapLegend[1].Colour;
    return p;
}

TPicture Picture(int64_t Kind)
{
    switch (Kind) {
    case 2:
        return HostileLevel(512, MaxLevelSide);
    case 3:
        return LiftsEverywhere();
    default:
        return PlainLevel(2048, MaxLevelCells / 2048);
    }
}

// The picture's file in a scratch folder; its path.
std::string WriteFileOf(const TPicture& P, const char* Name)
{
    static char folder[] = "/tmp/nightshaft-level-bench-XXXXXX";
    static const bool made = mkdtemp(folder) != nullptr;
    (void)made;
    const TLevelImage image{P.W, P.H, (int32_t*)P.Colours.data()};
    uint8_t* bytes = nullptr;
    size_t size = 0;
    const std::string path = std::string(folder) + "/" + Name;
    if (!WriteLevelImage(image, Name, &bytes, &size))
        return "";
    FILE* f = fopen(path.c_str(), "wb");
    const bool written = f != nullptr && fwrite(bytes, 1, size, f) == size;
    if (f != nullptr)
        fclose(f);
    free(bytes);
    return written ? path : "";
}

void BM_LoadLevelFile(benchmark::State& State)
{
    std::string path;
    int64_t cells = 0;
    {
        const TPicture p = Picture(State.range(0) == 1 ? 0 : State.range(0));
        path = WriteFileOf(p, State.range(0) == 1 ? "level.png" : "level.bmp");
        cells = (int64_t)p.W * p.H;
    }
    if (path.empty()) {
        State.SkipWithError("cannot write the picture");
        return;
    }
    long peak = 0;
    bool loaded = false;
    for (auto _ : State) {
        const long held = PeakKb(State, [&] {
            loaded = LoadLevelFile(path.c_str());
            FreeLevel();
        });
        peak = held > peak ? held : peak;
    }
    unlink(path.c_str());
    State.counters["peak_mb"] = (double)peak / 1024;
    State.counters["loaded"] = loaded;
    State.counters["cells"] = (double)cells;
    if (!loaded)
        State.SetLabel(LevelError);
}
BENCHMARK(BM_LoadLevelFile)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_CheckLevel(benchmark::State& State)
{
    const int64_t kind = State.range(0);
    const TPicture p = kind == 0 ? PlainLevel(1024, 256) : kind == 3 ? OpenLevel(512, MaxLevelSide) : Picture(kind == 1 ? 0 : 2);
    const TLevelImage image{p.W, p.H, (int32_t*)p.Colours.data()};
    static TLevelProblems problems;
    long peak = 0;
    for (auto _ : State) {
        const long held = PeakKb(State, [&] { CheckLevelImage(image, problems); });
        peak = held > peak ? held : peak;
    }
    if (problems.Count > 0)
        State.SetLabel(problems.List[problems.Count - 1].Text);
    State.counters["peak_mb"] = (double)peak / 1024;
    State.counters["picture_mb"] = (double)p.Colours.size() * sizeof(int32_t) / (1024 * 1024);
    State.counters["errors"] = problems.Errors;
    State.counters["warnings"] = problems.Warnings;
    State.counters["cells"] = (double)p.W * p.H;
}
BENCHMARK(BM_CheckLevel)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
