// The play frame and the static screens in a real window, for each drawing
// path, the present included: what a player's window costs, where
// BM_PlayFrame measures under SDL's dummy driver. It needs a display (the
// caller's SDL_VIDEODRIVER, else DISPLAY or WAYLAND_DISPLAY); without one
// every run is skipped, saying so. Under Xvfb, where Mesa's llvmpipe is the
// OpenGL (no GPU):
//
//   xvfb-run -s '-screen 0 1920x1080x24' build/bench/game_bench --benchmark_filter=Window
//
// The first argument is the path: 0 the engine's own choice (what a player
// gets), 1 the GPU path, 2 the software path (forced with KE_SetDrawing; the
// label says which path ran and why).
//
// BM_WindowPlayFrame/path/width: as BM_PlayFrame, in a window 800 by 600
// (width 800) or 1920 by 1080 (1920, the picture scaled into its letterbox):
// the stress world's median frame and the empty level's, in wall-clock and
// this thread's processor milliseconds (a 60 Hz display shows a frame every
// 16.7 ms; 120 frames a second allow 8.3 ms of work).
// BM_WindowStaticScreen/path/screen: the intro (0) or the statistics (2):
// the frame's medians, then some seconds of the engine's own loop showing it
// with the game's timers running, as a player sees it: core_pct is the share
// of one core the whole process takes meanwhile (all its threads: sound, a
// driver's), private_mb the process's own memory at the end (its private
// pages, shared libraries' own left out; /proc/self/smaps_rollup), which
// holds whatever earlier runs of the process loaded: a GPU driver stays once
// loaded, so run one path alone for its figure (--benchmark_filter=StaticScreen/0/).
#include <SDL.h>

#include <chrono>
#include <fstream>
#include <string>

#include "ambient.h"
#include "flow.h"
#include "frame_timing.h"
#include "game_init.h"
#include "game_start.h"
#include "screen.h"
#include "scene.h"
#include "world.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t FramesMeasured = 300;
constexpr double WarmUpSeconds = 1, WatchSeconds = 5;

const char* (*DrawingInUse)(void) = nullptr;

// The display the caller has: the driver to name in SDL_VIDEODRIVER, "" for none.
std::string DisplayDriver(void)
{
    const std::string& asked = CallersVideoDriver();
    if (!asked.empty() && asked != "dummy" && asked != "offscreen")
        return asked;
    if (getenv("DISPLAY") != nullptr && getenv("DISPLAY")[0] != 0)
        return "x11";
    if (getenv("WAYLAND_DISPLAY") != nullptr && getenv("WAYLAND_DISPLAY")[0] != 0)
        return "wayland";
    return "";
}

// The engine bound, a display there: false, with the run skipped and why, otherwise.
bool ReadyOrSkip(benchmark::State& State, std::string* Driver)
{
    if (!FrameEntryBound() ||
        !(DrawingInUse = (const char* (*)(void))GetProcAddress(EngineLibrary, "KE_DrawingInUse"))) {
        State.SkipWithError("the engine library cannot be bound (build the KESTA target)");
        return false;
    }
    *Driver = DisplayDriver();
    if (Driver->empty()) {
        State.SkipWithError("no display (set DISPLAY, or run under xvfb-run -s '-screen 0 1920x1080x24')");
        return false;
    }
    return true;
}

double ProcessCpuSeconds(void)
{
    return ClockMicroseconds(clock_gettime, CLOCK_PROCESS_CPUTIME_ID) / 1e6;
}

// The process's own pages: private, clean and dirty, in megabytes.
double PrivateMegabytes(void)
{
    std::ifstream in("/proc/self/smaps_rollup");
    std::string line;
    double total = 0;
    while (std::getline(in, line))
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0)
            total += atof(line.c_str() + line.find(':') + 1);
    return total / 1024;
}

benchmark::State* Current = nullptr;
int32_t WindowWidth = 800, WindowHeight = 600;
int32_t Screen = StateIntro;

// The engine's window at the size asked for (a window manager's fullscreen
// does the same; Xvfb has none).
void SizeTheWindow(void)
{
    SDL_Window* window = SDL_GetWindowFromID(*(const uint32_t*)P_GetParams(0));
    if (window != nullptr && (WindowWidth != 800 || WindowHeight != 600)) {
        SDL_SetWindowSize(window, WindowWidth, WindowHeight);
        SDL_PumpEvents();
    }
}

std::string Label(void)
{
    return std::string(DrawingInUse()) + "; window " + std::to_string(WindowWidth) + "x" + std::to_string(WindowHeight);
}

// The engine's initialise procedure for the play frame: the game's own, then the frames.
void MeasurePlayFrames(void)
{
    benchmark::State& state = *Current;
    TFrameTimes empty, stress;
    if (TimeEmptyAndStressFrames(state, FramesMeasured, empty, stress, SizeTheWindow)) {
        state.counters["stress_ms"] = Median(stress.Ms);
        state.counters["empty_ms"] = Median(empty.Ms);
        state.counters["cpu_stress_ms"] = Median(stress.CpuMs);
        state.counters["cpu_empty_ms"] = Median(empty.CpuMs);
        state.SetLabel(Label());
    }
    KE_Quit();
}

// Opens the engine's window on the caller's display with the path asked for,
// Init as its initialise procedure and Draw as its draw procedure.
void RunInWindow(benchmark::State& State, void (*Init)(void), void (*Draw)(void))
{
    std::string driver;
    if (!ReadyOrSkip(State, &driver))
        return;
    Current = &State;
    const std::string previous = getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "";
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    KE_SetDrawing((int32_t)State.range(0));
    KE_RegProcedure(KE_PROC_INIT, Init);
    KE_RegProcedure(KE_PROC_DRAW, Draw);
    KE_RegProcedure(KE_PROC_QUIT, NoProcedure);
    AskForGameScreen();
    KE_Init(EngineInitFlags, EngineInitReserved);
    KE_SetDrawing(KE_DRAWING_AUTO);
    setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    ResetGame();
    if (KE_StartError() != nullptr)
        State.SkipWithError(KE_StartError());
}

void BM_WindowPlayFrame(benchmark::State& State)
{
    WindowWidth = (int32_t)State.range(1);
    WindowHeight = WindowWidth == 800 ? 600 : 1080;
    RunInWindow(State, MeasurePlayFrames, GameDraw);
}
BENCHMARK(BM_WindowPlayFrame)
    ->ArgsProduct({{KE_DRAWING_AUTO, KE_DRAWING_GPU, KE_DRAWING_SOFTWARE}, {800, 1920}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FramesMeasured);

// ---------------------------------------------------------------- static screens

Clock::time_point WatchStart;
double CpuAtStart = 0;
bool Looping = false;   // the frames are measured: the engine's loop draws now
bool Watching = false;

// The frames of the screen, then the loop takes over, watched by the draw procedure.
void MeasureStaticFrames(void)
{
    benchmark::State& state = *Current;
    ResetGame();
    GameInit();
    GameState = Screen;
    TFrameTimes frames;
    for (auto _ : state)
        state.SetIterationTime(TimeFrame(frames));
    state.counters["frame_ms"] = Median(frames.Ms);
    state.counters["cpu_frame_ms"] = Median(frames.CpuMs);
    state.SetLabel(Label());
    WatchStart = Clock::now();
    Looping = true;
    Watching = false;
}

// The game's own draw; the whole process's processor time is read once the
// loop has settled and again some seconds later.
void DrawAndWatch(void)
{
    GameDraw();
    if (!Looping)
        return;
    const double seconds = std::chrono::duration<double>(Clock::now() - WatchStart).count();
    if (!Watching && seconds >= WarmUpSeconds) {
        Watching = true;
        CpuAtStart = ProcessCpuSeconds();
    } else if (Watching && seconds >= WarmUpSeconds + WatchSeconds) {
        Current->counters["core_pct"] = (ProcessCpuSeconds() - CpuAtStart) / (seconds - WarmUpSeconds) * 100;
        Current->counters["private_mb"] = PrivateMegabytes();
        Looping = false;
        KE_Quit();
    }
}

// The game's timers, as the game registers them; the engine keeps timers
// for the life of the process, so once. Only this benchmark's loop runs them.
void GameTimersOnce(void)
{
    static bool made = false;
    if (made)
        return;
    Timer_Create(GameTick, 10, 4);
    Timer_Create(GameTimer64, 64, 4);
    Timer_Create(GameTimer1s, 1000, 4);
    made = true;
}

void BM_WindowStaticScreen(benchmark::State& State)
{
    WindowWidth = 800;
    WindowHeight = 600;
    Screen = (int32_t)State.range(1);
    if (EngineBound())
        GameTimersOnce();
    RunInWindow(State, MeasureStaticFrames, DrawAndWatch);
}
BENCHMARK(BM_WindowStaticScreen)
    ->ArgsProduct({{KE_DRAWING_AUTO, KE_DRAWING_GPU, KE_DRAWING_SOFTWARE}, {StateIntro, StateGameOver}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FramesMeasured);

}  // namespace
