// The editor's tools on large levels, as a player's click runs them: the
// time from the click to the level changed and its step of undo kept.
//
//   build/bench/editor_bench --benchmark_filter=FloodFill
//
// The goal for a flood fill of a million cells is under 50 ms.
#include <benchmark/benchmark.h>

#include "editor_document.h"
#include "editor_tools.h"
#include "u_const.h"

namespace {

const int32_t Brick = MapLegend[2].Colour;

// A new level of Side + 2 a side: its inside, Side by Side cells, is open
// space, filled from the left with brick, then undone (untimed), so the
// history stays one step. Arg 1: walls in a comb from the top and the
// bottom, so the fill winds through every other column a cell wide instead
// of running whole rows: a note for every cell, the worst case. Side 2894:
// the largest square level the reader accepts (2896 a side with its walls).
void BM_FloodFill(benchmark::State& State)
{
    const int32_t side = (int32_t)State.range(0);
    const bool comb = State.range(1) != 0;
    TEditorDocument doc = {};
    if (!NewLevel(doc, side + 2, side + 2)) {
        State.SkipWithError("a level of that size cannot be made (too large, or no memory)");
        return;
    }
    // Past the start, which stands at the left above the floor.
    for (int32_t c = 3; comb && c <= side; c += 2) {
        const bool fromTop = c % 4 == 1;
        FillRectangle(doc, c, fromTop ? 1 : 2, c, fromTop ? side - 1 : side, MapLegend[1].Colour);
    }
    // The cells a fill changes, and the bytes its step keeps.
    const int64_t before = HistoryBytes(doc);
    FloodFill(doc, 1, side / 2, Brick);
    const int64_t stepBytes = HistoryBytes(doc) - before;
    int64_t cells = 0;
    for (int64_t i = 0; i < (int64_t)doc.Image.Width * doc.Image.Height; i++)
        cells += doc.Image.Colours[i] == Brick;
    Undo(doc);
    for (auto _ : State) {
        if (!FloodFill(doc, 1, side / 2, Brick)) {
            State.SkipWithError("the fill failed");
            break;
        }
        State.PauseTiming();
        Undo(doc);
        State.ResumeTiming();
    }
    State.counters["cells"] = (double)cells;
    State.counters["step_bytes"] = (double)stepBytes;
    FreeDocument(doc);
}
BENCHMARK(BM_FloodFill)->Args({1000, 0})->Args({1000, 1})->Args({2894, 0})->Unit(benchmark::kMillisecond);

// Undo and redo of that fill: the step's notes written back.
void BM_UndoRedoFloodFill(benchmark::State& State)
{
    const int32_t side = (int32_t)State.range(0);
    TEditorDocument doc = {};
    if (!NewLevel(doc, side + 2, side + 2) || !FloodFill(doc, 1, 1, Brick)) {
        State.SkipWithError("no memory for the level");
        return;
    }
    for (auto _ : State) {
        Undo(doc);
        Redo(doc);
    }
    FreeDocument(doc);
}
BENCHMARK(BM_UndoRedoFloodFill)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
