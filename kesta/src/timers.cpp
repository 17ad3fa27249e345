// Periodic timers. Each runs at whole multiples of its period after the loop
// starts (or after its creation, if created later); when several are due the
// earliest goes first, and at equal times the one created first.
#include "core.h"

struct TTimer {
    TKEProc Proc;
    int64_t PeriodUs;
    int64_t NextDue;   // INT64_MAX until the loop starts
    int32_t Calls;     // calls in the current catch-up round
};

static TTimer Timers[K_MAX_TIMERS];
static int32_t TimerCount = 0;
static bool Started = false;

PTimer Timer_Create(TKEProc Proc, int32_t Period, int32_t)
{
    if (Proc == nullptr || TimerCount >= K_MAX_TIMERS) {
        K_Warn("cannot create a timer (%s)", Proc == nullptr ? "no procedure" : "too many timers");
        return nullptr;
    }
    TTimer* t = &Timers[TimerCount++];
    t->Proc = Proc;
    t->PeriodUs = (int64_t)(Period < 1 ? 1 : Period) * 1000;
    t->NextDue = Started ? K_NowUs() + t->PeriodUs : INT64_MAX;
    t->Calls = 0;
    return t;
}

void K_TimersStart(int64_t NowUs)
{
    Started = true;
    for (int32_t i = 0; i < TimerCount; i++)
        if (Timers[i].NextDue == INT64_MAX)
            Timers[i].NextDue = NowUs + Timers[i].PeriodUs;
}

void K_TimersReset(void)
{
    TimerCount = 0;
    Started = false;
}

static TTimer* Earliest(int64_t Limit, bool Capped)
{
    TTimer* best = nullptr;
    for (int32_t i = 0; i < TimerCount; i++) {
        TTimer* t = &Timers[i];
        if (t->NextDue > Limit || (Capped && t->Calls >= K_MAX_CATCH_UP))
            continue;
        if (best == nullptr || t->NextDue < best->NextDue)
            best = t;
    }
    return best;
}

int64_t K_TimersNextDue(void)
{
    const TTimer* t = Earliest(INT64_MAX - 1, false);
    return t ? t->NextDue : INT64_MAX;
}

static void Fire(TTimer* Timer)
{
    Timer->NextDue += Timer->PeriodUs;
    Timer->Calls++;
    K_Call((int32_t)(Timer - Timers), Timer->Proc);
}

void K_TimersRunIndex(int32_t Index)
{
    if (Index < 0 || Index >= TimerCount)
        return;
    K_Call(Index, Timers[Index].Proc);
}

int32_t K_TimerCount(void)
{
    return TimerCount;
}

int64_t K_TimerPeriodUs(int32_t Index)
{
    return Index >= 0 && Index < TimerCount ? Timers[Index].PeriodUs : 0;
}

void K_TimersRunNext(void)
{
    TTimer* t = Earliest(INT64_MAX - 1, false);
    if (t != nullptr)
        Fire(t);
}

void K_TimersRunDue(int64_t NowUs)
{
    for (int32_t i = 0; i < TimerCount; i++)
        Timers[i].Calls = 0;
    while (!K_QuitRequested()) {
        TTimer* t = Earliest(NowUs, true);
        if (t == nullptr)
            break;
        Fire(t);
    }
    // A slow frame must not snowball: what the cap left behind is dropped,
    // keeping each timer on its own beat.
    for (int32_t i = 0; i < TimerCount; i++) {
        TTimer* t = &Timers[i];
        if (t->NextDue <= NowUs && t->NextDue != INT64_MAX)
            t->NextDue += ((NowUs - t->NextDue) / t->PeriodUs + 1) * t->PeriodUs;
    }
}
