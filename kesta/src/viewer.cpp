// The one watching a replay steers it: Space pauses and goes on, the right
// arrow plays four times faster or at the speed it was played, Escape ends
// it. The program never sees these keys. A bar over the picture says that
// it is a replay, where it is, how it plays and the keys (overlay.cpp).
#include <stdio.h>

#include "core.h"

enum { REPLAY_FAST = 4 };   // the right arrow's speed-up

static bool Paused = false;
static bool Fast = false;
static bool Ended = false;   // the one watching ended it
static bool Watched = false; // a replay is shown in real time

// The window's title says that a replay is shown, and how; so does the bar,
// at once.
static void ShowState(void)
{
    K_OverlayChanged();
    K_ShowTitle(Paused ? ": replay, paused (Space goes on)"
                : Fast ? ": replay, 4x (the right arrow: 1x)"
                       : ": replay (Space pauses, the right arrow 4x, Escape ends)");
}

static void SetPaused(bool On)
{
    Paused = On;
    K_SoundPause(On);
    ShowState();
}

void K_ViewerStart(void)
{
    Paused = Fast = Ended = false;
    Watched = true;
    ShowState();
}

void K_ViewerKey(const SDL_Event& E)
{
    if (E.type != SDL_KEYDOWN && E.type != SDL_KEYUP)
        return;
    const bool down = E.type == SDL_KEYDOWN;
    switch (E.key.keysym.scancode) {
    case SDL_SCANCODE_SPACE:
        if (down && !E.key.repeat)
            SetPaused(!Paused);
        break;
    case SDL_SCANCODE_RIGHT:
        if (down && !E.key.repeat) {
            Fast = !Fast;
            ShowState();
        }
        break;
    case SDL_SCANCODE_ESCAPE:
        if (down)
            K_ViewerEnd();
        break;
    default: break;
    }
}

void K_ViewerEnd(void)
{
    Ended = true;
    KE_Quit();
}

bool K_ViewerEnded(void)
{
    return Ended;
}

bool K_ViewerPaused(void)
{
    return Paused;
}

int64_t K_ViewerSpeed(void)
{
    return Fast ? REPLAY_FAST : 1;
}

// The replay is over: its sounds go on no longer held by the viewer.
void K_ViewerStop(void)
{
    if (Paused)
        SetPaused(false);
    Fast = false;
    Watched = false;
}

void K_ViewerReset(void)
{
    Paused = Fast = Ended = Watched = false;
}

static void Clock(int64_t Ms, char* Out, size_t Size)
{
    snprintf(Out, Size, "%lld:%02lld", (long long)(Ms / 60000), (long long)(Ms / 1000 % 60));
}

bool K_ViewerText(char* Out, size_t Size)
{
    if (!Watched)
        return false;
    char at[24], length[24];
    Clock(K_DemoReplayedMs(), at, sizeof at);
    Clock(K_DemoReplayLengthMs(), length, sizeof length);
    snprintf(Out, Size, "REPLAY %s / %s%s\nSPACE: %s   RIGHT: %s   ESC: END\n", at, length,
             Paused ? "   PAUSED" : Fast ? "   4X" : "", Paused ? "GO ON" : "PAUSE", Fast ? "1X" : "4X");
    return true;
}
