// The play tick in the stress world, and GameInit, on the shipped data through
// the real engine library (Data/Engine/KESTA.so, bound as the game binds it,
// under SDL's dummy drivers): the engine's window is opened by KE_Init, the
// game's initialise procedure loads every asset, and the benchmark runs inside
// that procedure, as the game's own timers would.
//
// BM_StressTick: one GameTick of the stress world per iteration; the world is
// topped up between ticks, outside the timed part, so every tick is a full
// one. The counters give the median, the 90th percentile and the slowest
// tick of the run in wall-clock microseconds, and the median in this thread's
// processor time (cpu_median_us), which other loads of a shared machine
// disturb less; the budget is 10,000 (the tick's period).
// BM_StressTickSteps: the same ticks with every play step timed on its own
// (the median microseconds of each step), to see where a tick goes.
// BM_GameInit: GameInit from the shipped Data/ tree, each run in a fresh engine.
#include <chrono>
#include <vector>

#include "actions.h"
#include "bench_support.h"
#include "flow.h"
#include "game_init.h"
#include "game_start.h"
#include "screen.h"
#include "gui.h"
#include "items.h"
#include "keys.h"
#include "world.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t StressTicks = 1000;       // ticks of one run: ten seconds of a heavy fight

void (*Body)(void) = nullptr;

void RunBody(void)
{
    Body();
    KE_Quit();
}

// Runs B as the engine's initialise procedure: the window is open, and
// everything loaded goes again when KE_Init returns.
void InsideEngine(void (*B)(void))
{
    Body = B;
    KE_RegProcedure(KE_PROC_INIT, RunBody);
    KE_RegProcedure(KE_PROC_DRAW, NoProcedure);
    KE_RegProcedure(KE_PROC_QUIT, NoProcedure);
    AskForGameScreen();
    KE_Init(EngineInitFlags, EngineInitReserved);
}

double Microseconds(Clock::duration D)
{
    return std::chrono::duration<double, std::micro>(D).count();
}

benchmark::State* Current = nullptr;

// Loads the game and builds the stress world; false (with the run skipped) when it cannot.
bool LoadStressWorld(void)
{
    ResetGame();
    GameInit();
    return BuildStressWorldOrSkip(*Current);
}

void TimeTicks(void)
{
    benchmark::State& state = *Current;
    if (!LoadStressWorld())
        return;
    std::vector<double> us, cpu;
    us.reserve(StressTicks);
    cpu.reserve(StressTicks);
    for (auto _ : state) {
        const double cpuStart = ThreadCpuMicroseconds();
        const Clock::time_point start = Clock::now();
        GameTick();
        const Clock::duration took = Clock::now() - start;
        cpu.push_back(ThreadCpuMicroseconds() - cpuStart);
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        us.push_back(Microseconds(took));
        StressWorldRefill();
    }
    state.counters["cpu_median_us"] = Quantile(cpu, 0.5);
    state.counters["median_us"] = Quantile(us, 0.5);
    state.counters["p90_us"] = Quantile(us, 0.9);
    state.counters["max_us"] = Quantile(us, 1.0);
    state.counters["budget_pct"] = Quantile(us, 0.5) / 100;
    ResetGame();
}

void BM_StressTick(benchmark::State& State)
{
    if (!EngineBound()) {
        State.SkipWithError("the engine library cannot be bound (build the KESTA target)");
        return;
    }
    Current = &State;
    InsideEngine(TimeTicks);
}
BENCHMARK(BM_StressTick)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(StressTicks)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// RunPlaySteps with a clock round each step; the tick's input and tail
// (reading the player's input, the fire button's latch, the toolkit's
// input) count as "Tail".
void TimeSteps(void)
{
    benchmark::State& state = *Current;
    if (!LoadStressWorld())
        return;
    std::vector<std::vector<double>> us(PlayStepCount + 1);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ReadTickInput(0);
        PlayerRiding = false;
        Clock::time_point last = start;
        for (int32_t i = 0; i < PlayStepCount; i++) {
            const TPlayStep& step = PlaySteps[i];
            if (!(step.SkippedWhileRiding && PlayerRiding))
                step.Run();
            const Clock::time_point now = Clock::now();
            us[i].push_back(Microseconds(now - last));
            last = now;
        }
        // The rest of GameTick after the play steps.
        PrevFireButton = Input.Held[ActionFire];
        GUI_Input();
        const Clock::time_point end = Clock::now();
        us[PlayStepCount].push_back(Microseconds(end - last));
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        StressWorldRefill();
    }
    for (int32_t i = 0; i < PlayStepCount; i++)
        state.counters[PlaySteps[i].Name] = Quantile(us[i], 0.5);
    state.counters["Tail"] = Quantile(us[PlayStepCount], 0.5);
    ResetGame();
}

void BM_StressTickSteps(benchmark::State& State)
{
    if (!EngineBound()) {
        State.SkipWithError("the engine library cannot be bound (build the KESTA target)");
        return;
    }
    Current = &State;
    InsideEngine(TimeSteps);
}
BENCHMARK(BM_StressTickSteps)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(StressTicks);

std::vector<double> InitUs, InitCpuUs;

void TimeGameInit(void)
{
    ResetGame();
    const double cpuStart = ThreadCpuMicroseconds();
    const Clock::time_point start = Clock::now();
    GameInit();
    const Clock::duration took = Clock::now() - start;
    InitCpuUs.push_back(ThreadCpuMicroseconds() - cpuStart);
    Current->SetIterationTime(std::chrono::duration<double>(took).count());
    InitUs.push_back(Microseconds(took));
    if (GameInitFailed)
        Current->SkipWithError("GameInit failed: the shipped level cannot be loaded");
    ResetGame();
}

void BM_GameInit(benchmark::State& State)
{
    if (!EngineBound()) {
        State.SkipWithError("the engine library cannot be bound (build the KESTA target)");
        return;
    }
    Current = &State;
    InitUs.clear();
    InitCpuUs.clear();
    for (auto _ : State)
        InsideEngine(TimeGameInit);
    State.counters["median_us"] = Quantile(InitUs, 0.5);
    State.counters["cpu_median_us"] = Quantile(InitCpuUs, 0.5);
}
BENCHMARK(BM_GameInit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
