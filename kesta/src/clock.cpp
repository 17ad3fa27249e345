// The engine's clocks: real time on a monotonic clock, and the loop's clock,
// which is real time since the program's init returned, or virtual time (a
// script runs as fast as the machine goes, a replay on its recording's time).
#include "core.h"

static uint64_t ClockBase = 0;
static int64_t VirtualUs = 0;
static bool Virtual = false;

static int64_t Microseconds(uint64_t Ticks)
{
    const uint64_t freq = SDL_GetPerformanceFrequency();
    return (int64_t)(Ticks / freq * 1000000 + Ticks % freq * 1000000 / freq);
}

int64_t K_RealUs(void)
{
    return Microseconds(SDL_GetPerformanceCounter());
}

void K_ClockStart(bool IsVirtual)
{
    ClockBase = SDL_GetPerformanceCounter();
    VirtualUs = 0;
    Virtual = IsVirtual;
}

void K_ClockSetVirtual(int64_t Us)
{
    VirtualUs = Us;
}

int64_t K_ClockRealUs(void)
{
    return Microseconds(SDL_GetPerformanceCounter() - ClockBase);
}

int64_t K_NowUs(void)
{
    return Virtual ? VirtualUs : K_ClockRealUs();
}
