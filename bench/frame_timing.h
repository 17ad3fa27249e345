// What the frame benchmarks share: the engine's one-frame entry, a frame
// timed on both clocks, the empty level's frames and the stress world's.
#pragma once
#include <chrono>
#include <vector>

#include "bench_support.h"
#include "game_init.h"
#include "game_start.h"
#include "platform.h"

inline void (*DrawOneFrame)(const char* ScreenshotPath) = nullptr;

// The engine bound and its one-frame entry found, once.
inline bool FrameEntryBound(void)
{
    static const bool bound =
        EngineBound() && (DrawOneFrame = (void (*)(const char*))GetProcAddress(EngineLibrary, "KE_DrawOneFrame"));
    return bound;
}

inline double CpuMs(void)
{
    return ThreadCpuMicroseconds() / 1e3;
}

inline double Median(const std::vector<double>& Samples)
{
    return Quantile(Samples, 0.5);
}

struct TFrameTimes {
    std::vector<double> Ms, CpuMs;
};

// One frame, timed on both clocks; answers its wall-clock seconds.
inline double TimeFrame(TFrameTimes& Times)
{
    using Clock = std::chrono::steady_clock;
    const double cpuStart = CpuMs();
    const Clock::time_point start = Clock::now();
    DrawOneFrame(nullptr);
    const std::chrono::duration<double> took = Clock::now() - start;
    Times.CpuMs.push_back(CpuMs() - cpuStart);
    Times.Ms.push_back(took.count() * 1e3);
    return took.count();
}

// Inside the engine's initialise procedure: GameInit, then Ready (may be
// null), then FramesMeasured frames of the level with the fight emptied, then
// the stress world's frames as the run's iterations. False, with the run
// skipped, when the stress world cannot be built.
inline bool TimeEmptyAndStressFrames(benchmark::State& State, int32_t EmptyFrames, TFrameTimes& Empty,
                                     TFrameTimes& Stress, void (*Ready)(void) = nullptr)
{
    ResetGame();
    GameInit();
    if (Ready != nullptr)
        Ready();
    if (!BuildStressWorldOrSkip(State))
        return false;
    StressWorldEmptyTheFight();
    for (int32_t i = 0; i < EmptyFrames; i++)
        TimeFrame(Empty);
    if (!BuildStressWorldOrSkip(State))
        return false;
    for (auto _ : State)
        State.SetIterationTime(TimeFrame(Stress));
    return true;
}
