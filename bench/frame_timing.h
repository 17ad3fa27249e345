// What the frame benchmarks share: the engine's one-frame entry, a frame
// timed on both clocks, the stress world's fight emptied.
#pragma once
#include <chrono>
#include <vector>

#include "bench_support.h"
#include "platform.h"
#include "world.h"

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

// The fight's lists emptied: what the level's play frame draws without it.
inline void EmptyTheFight(void)
{
    ZombieCount = BulletCount = GrenadeCount = ParticleCount = GibCount = SmokePuffCount = FloatTextCount = 0;
}
