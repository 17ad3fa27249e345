// The play frame at 800 by 600 through the real engine library (bound as the
// game binds it) under SDL's dummy video driver, so on SDL's software
// renderer: what a player without a working GPU driver gets. A frame is what
// the engine's loop does once: the game's GameDraw, the batch's flush, the
// logical screen handed to the window, the present (KE_DrawOneFrame).
//
// BM_PlayFrame: the stress world's frame, the world standing still. Before
// it, in the same engine and window, the empty play frame of the same level
// (the same view with every list of the fight emptied; rain and lift stay).
// The counters give both medians in wall-clock milliseconds and in this
// thread's processor time (cpu_*), which other loads of a shared machine
// disturb less, and the stress-to-empty ratio of each. 120 frames a second
// allow 8.3 ms.
#include "frame_timing.h"
#include "game_init.h"
#include "game_start.h"
#include "screen.h"
#include "scene.h"

namespace {

constexpr int32_t FramesMeasured = 300;

benchmark::State* Current = nullptr;

// The engine's initialise procedure: the game's own, then the frames.
void MeasureFrames(void)
{
    benchmark::State& state = *Current;
    TFrameTimes empty, stress;
    if (TimeEmptyAndStressFrames(state, FramesMeasured, empty, stress)) {
        const double ms = Median(stress.Ms), emptyMs = Median(empty.Ms);
        const double cpuMs = Median(stress.CpuMs), cpuEmptyMs = Median(empty.CpuMs);
        state.counters["stress_ms"] = ms;
        state.counters["empty_ms"] = emptyMs;
        state.counters["ratio"] = ms / emptyMs;
        state.counters["cpu_stress_ms"] = cpuMs;
        state.counters["cpu_empty_ms"] = cpuEmptyMs;
        state.counters["cpu_ratio"] = cpuMs / cpuEmptyMs;
    }
    KE_Quit();
}

void BM_PlayFrame(benchmark::State& State)
{
    if (!FrameEntryBound()) {
        State.SkipWithError("the engine library cannot be bound (build the KESTA target)");
        return;
    }
    Current = &State;
    KE_RegProcedure(KE_PROC_INIT, MeasureFrames);
    KE_RegProcedure(KE_PROC_DRAW, GameDraw);
    KE_RegProcedure(KE_PROC_QUIT, NoProcedure);
    AskForGameScreen();
    KE_Init(EngineInitFlags, EngineInitReserved);
    ResetGame();
}
BENCHMARK(BM_PlayFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(FramesMeasured);

}  // namespace
