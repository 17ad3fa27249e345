// The level editor's frame at 800 by 600 through the real engine library
// under SDL's dummy video driver, so on the engine's own software path:
// what a player without a GPU gets. A frame is what the engine's loop does
// once (the editor's frame: canvas, panels, problems; the batch's flush; the
// present), timed as in BM_PlayFrame.
//
// BM_EditorFrame/<zoom>/<level>: a level of 1024 by 256 cells seen at zoom
// 1 (2: 16 pixels a cell) and 1/4 (0: 4 pixels a cell, about 150 by 110
// cells on the canvas), in the middle of the level; the level plain (0:
// storeys of every wall material, lifts, spawn places and pickups) or solid
// (1: walls of every material but for a corridor every 8 rows, the most
// tiles a canvas can show); and the editor's own share, its panels and an
// open level (2). Goal: under 16.7 ms, 60 frames a second.
// Counters: median_ms, p90_ms (wall clock), cpu_ms (this thread's).
#include "frame_timing.h"
#include "game_init.h"
#include "game_start.h"
#include "level_pictures.h"
#include "screen.h"
#include "studio.h"
#include "studio_state.h"

namespace {

constexpr int32_t FramesMeasured = 200;
constexpr int32_t Width = 1024, Height = 256;

benchmark::State* Current = nullptr;

TPicture SolidLevel(void)
{
    TPicture p = PlainLevel(Width, Height);
    for (int32_t r = 1; r + 1 < Height; r++)
        if (r % 8 != 4 && r % 8 != 5)
            for (int32_t c = 1; c + 1 < Width; c++)
                if (p.At(c, r) == ColourFloor)
                    p.At(c, r) = MapLegend[1 + (c + r) % MaterialCount].Colour;
    return p;
}

// The engine's initialise procedure: the game, the editor open on the level, the frames.
void MeasureFrames(void)
{
    benchmark::State& state = *Current;
    ResetGame();
    GameInit();
    TPicture p = state.range(1) == 0 ? PlainLevel(Width, Height) : SolidLevel();
    if (state.range(1) == 2)
        for (int32_t& c : p.Colours)
            c = ColourFloor;
    const TLevelImage image{p.W, p.H, (int32_t*)p.Colours.data()};
    if (!OpenLevelImage(Studio.Doc, image)) {
        state.SkipWithError("out of memory");
        KE_Quit();
        return;
    }
    Studio.Open = true;
    Studio.Zoom = (int32_t)state.range(0);
    Studio.Grid = true;
    CheckNow();
    CentreOn(Width / 2, Height / 2);
    // The pointer over the canvas, as when painting.
    TFrameTimes times;
    for (int32_t i = 0; i < 10; i++)
        TimeFrame(times);
    times = TFrameTimes{};
    for (auto _ : state)
        state.SetIterationTime(TimeFrame(times));
    state.counters["median_ms"] = Median(times.Ms);
    state.counters["p90_ms"] = Quantile(times.Ms, 0.9);
    state.counters["cpu_ms"] = Median(times.CpuMs);
    KE_Quit();
}

void BM_EditorFrame(benchmark::State& State)
{
    if (!FrameEntryBound()) {
        State.SkipWithError("the engine library cannot be bound (build the KESTA target)");
        return;
    }
    Current = &State;
    KE_RegProcedure(KE_PROC_INIT, MeasureFrames);
    KE_RegProcedure(KE_PROC_DRAW, StudioDraw);
    KE_RegProcedure(KE_PROC_QUIT, NoProcedure);
    AskForGameScreen();
    KE_Init(EngineInitFlags, EngineInitReserved);
    ResetGame();
}
BENCHMARK(BM_EditorFrame)
    ->Args({ZoomDefault, 0})
    ->Args({0, 0})
    ->Args({ZoomDefault, 1})
    ->Args({0, 1})
    ->Args({ZoomDefault, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FramesMeasured);

}  // namespace
