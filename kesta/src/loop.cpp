// The main loop: the program's procedures, called one at a time on this
// thread, the pacing of frames and timers on a real or (scripted, replayed)
// virtual clock, and the window's events.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "core.h"

static bool Running = false;
static bool Quit = false;
static bool Scripted = false;
static bool Replaying = false;
static TKEProc Procs[3] = {};
static int32_t CloseKey = 0;   // KE_SetCloseKey: what closing the window presses; 0: it quits
static const char* OneFrameShot = nullptr;  // where KE_DrawOneFrame's picture goes

enum {
    FRAME_US_CAPPED = 16667,  // about 60 frames a second without vsync
    FRAME_US_VSYNC = 4000,    // a floor under vsync, for drivers that do not wait
    SCRIPT_FRAMES_PER_SECOND = 60,
    REPLAY_PRESENT_US = 10000, // frames closer than this to the last shown are drawn, not shown
    REPLAY_NAP_US = 5000,     // the longest sleep of a replay, so its keys answer at once
};

void K_Warn(const char* Format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, Format);
    vsnprintf(line, sizeof line, Format, args);
    va_end(args);
    fprintf(stderr, "kesta: %s\n", line);
}

bool K_LoopRunning(void)
{
    return Running;
}

bool K_LoopScripted(void)
{
    return Scripted;
}

bool K_LoopReplaying(void)
{
    return Replaying;
}

bool K_QuitRequested(void)
{
    return Quit;
}

// Closing the window, live or by a script: the program's close key, pressed
// and let go at once (so it is recorded, and a replay presses it too), when
// the program asked for one; else the loop ends.
void K_CloseWindow(void)
{
    if (CloseKey == 0) {
        Quit = true;
        return;
    }
    K_KeyEvent(CloseKey, true, false);
    K_KeyEvent(CloseKey, false, false);
}

void KE_SetCloseKey(int32_t Key)
{
    CloseKey = Key > 0 && Key < 256 ? Key : 0;
}

void K_Call(int32_t What, TKEProc Proc)
{
    K_DemoCall(What);
    K_InputCallBegins(What);
    if (Proc != nullptr)
        Proc();
    K_InputCallEnds();
}

static void PumpEvents(void)
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            // A signal (Ctrl+C, the session ending): the loop ends.
            if (Replaying)
                K_ViewerEnd();
            Quit = true;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
            // A replay's viewer closes the window on the replay, never on the
            // program; a script closes it with its own command.
            if (Replaying)
                K_ViewerEnd();
            if (Replaying || Scripted)
                Quit = true;
            else
                K_CloseWindow();
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            if (!Scripted && !Replaying)
                K_FocusLost();
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            K_PresentWhole();
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
            // Alt+Enter belongs to the window; the program never sees it.
            if (!e.key.repeat)
                K_ToggleFullscreen();
        } else if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.scancode == SDL_SCANCODE_F3) {
            // So does F3, the frame overlay: never the program's, never recorded.
            if (e.type == SDL_KEYDOWN && !e.key.repeat)
                K_OverlayToggle();
        } else if (Replaying) {
            // A replay's input is the recording's; real keys only steer the viewing.
            if (!Scripted)
                K_ViewerKey(e);
        } else if (!Scripted) {
            // A scripted run hears only its script, so it repeats exactly.
            K_InputEvent(e, K_WindowBox());
        }
    }
}

static void DrawFrame(bool Show = true)
{
    const int64_t start = K_RealUs();
    K_FrameBegin();
    K_Call(K_DEMO_FRAME, Procs[KE_PROC_DRAW]);
    if (Scripted)
        K_ScriptFrameDrawn();
    if (OneFrameShot != nullptr)
        K_SaveScreenshot(OneFrameShot);
    K_FrameEnd(Show);
    K_OverlayFrame(start, K_RealUs());
    K_InputFrameDrawn(K_NowUs());
}

void KE_DrawOneFrame(const char* ScreenshotPath)
{
    if (K_Renderer == nullptr)
        return;
    OneFrameShot = ScreenshotPath;
    DrawFrame();
    OneFrameShot = nullptr;
}

static void SleepUs(int64_t Us)
{
    SDL_Delay(Us >= 1000 ? (uint32_t)(Us / 1000) : 0);
}

// Script commands and timers up to Until, in time order; at equal times the
// commands come first.
static void AdvanceVirtual(int64_t Until)
{
    while (!Quit) {
        const int64_t command = K_ScriptNextDue(), timer = K_TimersNextDue();
        const int64_t next = command < timer ? command : timer;
        if (next > Until)
            break;
        K_ClockSetVirtual(next);
        K_GamepadUpdate(K_NowUs());
        if (command <= timer)
            K_ScriptRunNext();
        else
            K_TimersRunNext();
    }
    if (!Quit) {
        K_ClockSetVirtual(Until);
        K_GamepadUpdate(K_NowUs());
    }
}

static void RunScripted(void)
{
    for (int64_t frame = 0; !Quit; frame++) {
        PumpEvents();
        AdvanceVirtual(frame * 1000000 / SCRIPT_FRAMES_PER_SECOND);
        if (!Quit)
            DrawFrame();
        K_DemoIdle(K_NowUs());
    }
}

// One op of the recording; a call it names runs here, as it ran then.
// Answers whether it was a frame.
static bool ReplayNext(bool Show)
{
    const int32_t call = K_DemoNext();
    if (call == K_DEMO_NONE)
        return false;
    if (call == K_DEMO_FRAME)
        DrawFrame(Show);
    else
        K_TimersRunIndex(call);
    K_DemoAfterCall();
    return call == K_DEMO_FRAME;
}

// A replay under a script: as fast as the machine goes, on the recording's
// clock; the script's screenshots and quit apply, its input does not.
static void ReplayScripted(void)
{
    int64_t frames = 0;
    while (!Quit) {
        const int64_t due = K_DemoNextDueUs();
        if (due == INT64_MAX)
            break;
        while (!Quit && K_ScriptNextDue() <= due) {
            if (K_ScriptNextDue() > K_NowUs())
                K_ClockSetVirtual(K_ScriptNextDue());
            K_ScriptRunNext(false);
        }
        if (Quit) {
            K_ViewerEnd();
            break;
        }
        K_ClockSetVirtual(due);
        ReplayNext(true);
        if (++frames % 256 == 0)
            PumpEvents();
    }
}

// A replay in real time: the recording's clock runs with the real one, four
// times as fast while the right arrow is held, and stands while paused. The
// picture is shown as often as the display can take it; paused, the last one
// is shown again and the program draws nothing (its drawing reads keys).
static void ReplayReal(void)
{
    int64_t last = K_ClockRealUs(), shown = last - REPLAY_PRESENT_US;
    int64_t clock = 0;
    while (!Quit) {
        PumpEvents();
        if (Quit)
            break;
        const int64_t now = K_ClockRealUs();
        const int64_t speed = K_ViewerSpeed();
        const bool paused = K_ViewerPaused();
        if (!paused)
            clock += (now - last) * speed;
        last = now;
        if (paused) {
            if (now - shown >= FRAME_US_CAPPED) {
                K_FrameShow();
                shown = K_ClockRealUs();
            }
            SleepUs(REPLAY_NAP_US);
            continue;
        }
        while (!Quit && K_DemoNextDueUs() <= clock) {
            K_ClockSetVirtual(K_DemoNextDueUs());
            const bool show = K_ClockRealUs() - shown >= REPLAY_PRESENT_US;
            if (ReplayNext(show) && show)
                shown = K_ClockRealUs();
        }
        const int64_t due = K_DemoNextDueUs();
        if (due == INT64_MAX)
            break;
        const int64_t wait = (due - clock) / speed;
        SleepUs(wait < (int64_t)REPLAY_NAP_US ? wait : (int64_t)REPLAY_NAP_US);
    }
}


static void RunReal(void)
{
    int64_t nextFrame = 0;
    while (!Quit) {
        PumpEvents();
        if (Quit)
            break;
        K_GamepadUpdate(K_NowUs());
        K_TimersRunDue(K_NowUs());
        if (Quit)
            break;
        const int64_t now = K_NowUs();
        K_DemoIdle(now);
        if (now >= nextFrame) {
            DrawFrame();
            const bool waits = K_PresentWaits();
            nextFrame += waits ? FRAME_US_VSYNC : FRAME_US_CAPPED;
            if (nextFrame <= now)
                nextFrame = now + (waits ? FRAME_US_VSYNC : FRAME_US_CAPPED) / 2;
            continue;
        }
        const int64_t timer = K_TimersNextDue();
        SleepUs((timer < nextFrame ? timer : nextFrame) - now);
    }
}

void KE_Init(int32_t, int32_t)
{
    if (Running)
        return;
    Quit = false;
    K_ViewerReset();
    Replaying = K_DemoReplaying();
    if (Replaying && !K_DemoReplayFits())
        return;
    Scripted = K_ScriptLoad();
    if (!K_VideoOpen())
        return;
    Running = true;
    K_ClockStart(Scripted || Replaying);
    if (Procs[KE_PROC_INIT] != nullptr)
        Procs[KE_PROC_INIT]();
    // Time starts when the program is ready for it.
    K_ClockStart(Scripted || Replaying);
    K_TimersStart(0);
    K_GamepadStart(Scripted, Replaying);
    K_DemoStart();
    if (Replaying && !Scripted)
        K_ViewerStart();
    if (Replaying && Scripted)
        ReplayScripted();
    else if (Replaying)
        ReplayReal();
    else if (Scripted)
        RunScripted();
    else
        RunReal();
    K_DemoFinish(K_ViewerEnded());
    K_ViewerStop();
    Replaying = false;
    if (Procs[KE_PROC_QUIT] != nullptr)
        Procs[KE_PROC_QUIT]();
    K_GamepadReset();
    K_VideoClose();
    K_ReleaseLoaded();
    Running = false;
}

void K_ReleaseLoaded(void)
{
    K_FontsFree();
    K_TexturesFree();
    K_SoundShutdown();
}

void KE_Quit(void)
{
    Quit = true;
}

void KE_RegProcedure(int32_t Kind, TKEProc Proc)
{
    if (Kind >= 0 && Kind < 3)
        Procs[Kind] = Proc;
}

void K_Reset(void)
{
    K_ReleaseLoaded();
    for (TKEProc& p : Procs)
        p = nullptr;
    K_TimersReset();
    K_InputReset();
    K_GamepadReset();
    K_ScriptReset();
    K_DemoReset();
    K_DrawingReset();
    K_OverlayReset();
    K_ViewerReset();
    K_VideoReset();
    Quit = false;
    Scripted = false;
    Replaying = false;
    CloseKey = 0;
}
