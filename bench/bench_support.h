// What the game's benchmarks share: the real engine library bound under SDL's
// dummy drivers, the stress world, processor time and quantiles.
#pragma once
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets.h"
#include "game_init.h"
#include "kesta_bind.h"
#include "level.h"
#include "stress_world.h"

constexpr uint32_t StressSeed = 20261216;

// The video driver the caller chose ("" for none), before the dummy default.
inline std::string& CallersVideoDriver(void)
{
    static std::string driver;
    return driver;
}

// Set before anything opens SDL; a driver the caller chose stays.
inline const bool BenchDummyDrivers = [] {
    const char* driver = getenv("SDL_VIDEODRIVER");
    CallersVideoDriver() = driver != nullptr ? driver : "";
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

// The game folder as working directory and the engine bound, once.
inline bool EngineBound(void)
{
    static const bool bound = chdir(GAME_DIR) == 0 && BindEngine("Data\\Engine\\KESTA.dll");
    return bound;
}

inline void NoProcedure(void)
{
}

// Clock Id in microseconds, from the seconds and nanoseconds Read fills in.
template <typename TTime>
double ClockMicroseconds(int (*Read)(clockid_t, TTime*), clockid_t Id)
{
    TTime t{};
    Read(Id, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

// This thread's processor time in microseconds (to the nanosecond): other
// loads of a shared machine disturb it less than the wall clock.
inline double ThreadCpuMicroseconds(void)
{
    return ClockMicroseconds(clock_gettime, CLOCK_THREAD_CPUTIME_ID);
}

// The value at fraction Q of the sorted samples (0.5 the median).
inline double Quantile(std::vector<double> Samples, double Q)
{
    if (Samples.empty())
        return 0;
    std::sort(Samples.begin(), Samples.end());
    return Samples[(size_t)(Q * (double)(Samples.size() - 1) + 0.5)];
}

// Builds the stress world on the loaded game; false, with the run skipped, when it cannot.
inline bool BuildStressWorldOrSkip(benchmark::State& State)
{
    if (GameInitFailed || !StressWorldBuild(StressSeed)) {
        State.SkipWithError((std::string("the stress world cannot be built: ") + LevelError).c_str());
        return false;
    }
    return true;
}
