// The one watching a replay steers it: Space pauses and goes on, the right
// arrow plays faster, Escape ends it. The program never sees these keys.
#include "core.h"

enum { REPLAY_FAST = 4 };   // the right arrow's speed-up

static bool Paused = false;
static bool Fast = false;
static bool Ended = false;   // the one watching ended it

// The window's title says that a replay is shown, and how.
static void ShowState(void)
{
    K_ShowTitle(Paused ? ": replay, paused (Space goes on)"
                : Fast ? ": replay, 4x"
                       : ": replay (Space pauses, right arrow 4x, Escape ends)");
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
        if (Fast != down) {
            Fast = down;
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
}

void K_ViewerReset(void)
{
    Paused = Fast = Ended = false;
}
