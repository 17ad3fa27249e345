// Driving a replay: the recording's ops run in order, events applied to the
// input state and calls handed back to the loop; every latch the program
// reads is answered from the recording, and its checkpoints must match. A
// replay that goes another way stops and says when.
#include "demo_format.h"

// Recordings before the taps version were made by builds that read their
// latches in another order: within a call their answers are matched by what
// was read, not by the read's number. The recorded true reads of the call
// running, and whether each has been taken.
static bool ByWhat = false;
struct KCallLatch {
    int32_t What;
    bool Taken;
};
static std::vector<KCallLatch> CallLatches;

static void Diverged(const char* What)
{
    KReplay& r = K_Replay;
    if (!r.Failure.empty())
        return;
    r.Failure = "The replay of '" + r.Path + "' went a different way from the recording at " + K_DemoClock(r.Ms) +
                " (" + What + "): the recording was made by a different build of the game";
    KE_Quit();
}

bool K_DemoReplayFits(void)
{
    KReplay& r = K_Replay;
    bool fits = r.W == K_LogicalW && r.H == K_LogicalH && r.Timers == K_TimerCount();
    for (int32_t i = 0; fits && i < r.Timers; i++)
        fits = r.PeriodMs[i] * 1000 == K_TimerPeriodUs(i);
    if (!fits)
        r.Failure = "The recording '" + r.Path + "' was made by a program with other timers or another screen size";
    return fits;
}

bool K_DemoTapsCount(void)
{
    return K_DemoMode != K_DEMO_REPLAY || K_Replay.Version >= K_DEMO_TAPS_VERSION;
}

void K_ReplayBegin(void)
{
    ByWhat = K_Replay.Version < K_DEMO_TAPS_VERSION;
    CallLatches.clear();
}

int64_t K_DemoNextDueUs(void)
{
    const KReplay& r = K_Replay;
    if (K_DemoMode != K_DEMO_REPLAY || r.At >= r.Ops.size() || r.Ops[r.At] == OP_END || !r.Failure.empty())
        return INT64_MAX;
    int64_t ms = r.Ms;
    if (r.Ops[r.At] == OP_TIME) {
        size_t pos = r.At + 1;
        uint64_t delta = 0;
        K_ReadVarint(r.Ops.data(), r.Ops.size(), &pos, &delta);
        ms += (int64_t)delta;
    }
    return ms * 1000;
}

// An older recording's true reads of the call about to run, taken off the
// stream before it runs.
static void GatherCallLatches(void)
{
    KReplay& r = K_Replay;
    CallLatches.clear();
    while (r.At < r.Ops.size() && r.Ops[r.At] == OP_LATCH) {
        size_t pos = r.At + 1;
        uint64_t ordinal = 0, what = 0;
        K_ReadVarint(r.Ops.data(), r.Ops.size(), &pos, &ordinal);
        K_ReadVarint(r.Ops.data(), r.Ops.size(), &pos, &what);
        CallLatches.push_back({(int32_t)what, false});
        r.At = pos;
    }
}

static int32_t CallOf(uint8_t Tag)
{
    if (ByWhat)
        GatherCallLatches();
    return Tag == OP_FRAME ? K_DEMO_FRAME : Tag - OP_TIMER;
}

int32_t K_DemoNext(void)
{
    if (K_DemoNextDueUs() == INT64_MAX)
        return K_DEMO_NONE;
    KReplay& r = K_Replay;
    const uint8_t* d = r.Ops.data();
    const size_t n = r.Ops.size();
    const uint8_t tag = d[r.At++];
    uint64_t a = 0, b = 0;
    switch (tag) {
    case OP_TIME:
        K_ReadVarint(d, n, &r.At, &a);
        r.Ms += (int64_t)a;
        return K_DEMO_NONE;
    case OP_KEYDOWN: K_KeyEvent(d[r.At++], true, false); return K_DEMO_NONE;
    case OP_KEYUP: K_KeyEvent(d[r.At++], false, false); return K_DEMO_NONE;
    case OP_KEYREPEAT: K_KeyEvent(d[r.At++], true, true); return K_DEMO_NONE;
    case OP_BUTTONDOWN: K_ButtonEvent(d[r.At++], true); return K_DEMO_NONE;
    case OP_BUTTONUP: K_ButtonEvent(d[r.At++], false); return K_DEMO_NONE;
    case OP_WHEELUP: K_WheelEvent(1); return K_DEMO_NONE;
    case OP_WHEELDOWN: K_WheelEvent(-1); return K_DEMO_NONE;
    case OP_FOCUSLOST: K_FocusLost(); return K_DEMO_NONE;
    case OP_CURSOR:
        K_ReadVarint(d, n, &r.At, &a);
        K_ReadVarint(d, n, &r.At, &b);
        K_SetCursor((int32_t)K_Unzigzag(a), (int32_t)K_Unzigzag(b));
        return K_DEMO_NONE;
    case OP_TEXT: {
        K_ReadVarint(d, n, &r.At, &a);
        char text[K_DEMO_MAX_TEXT_OP + 1];
        memcpy(text, d + r.At, a);
        text[a] = 0;
        r.At += a;
        K_TextEvent(text);
        return K_DEMO_NONE;
    }
    case OP_FRAME:
        return CallOf(tag);
    case OP_LATCH:
    case OP_CHECK:
        // Left over from the call before: that call read less than it did.
        r.At--;
        Diverged("an input read");
        return K_DEMO_NONE;
    default:
        return CallOf(tag);
    }
}

void K_DemoAfterCall(void)
{
    const KReplay& r = K_Replay;
    if (K_DemoMode != K_DEMO_REPLAY)
        return;
    bool left = r.At < r.Ops.size() && (r.Ops[r.At] == OP_LATCH || r.Ops[r.At] == OP_CHECK);
    for (const KCallLatch& l : CallLatches)
        left = left || !l.Taken;
    CallLatches.clear();
    if (left)
        Diverged("an input read");
}

bool K_ReplayLatch(int32_t Read, int32_t What)
{
    KReplay& r = K_Replay;
    if (!r.Failure.empty())
        return false;
    if (ByWhat) {
        for (KCallLatch& l : CallLatches)
            if (!l.Taken && l.What == What) {
                l.Taken = true;
                return true;
            }
        return false;
    }
    if (r.At >= r.Ops.size() || r.Ops[r.At] != OP_LATCH)
        return false;
    size_t pos = r.At + 1;
    uint64_t ordinal = 0, what = 0;
    K_ReadVarint(r.Ops.data(), r.Ops.size(), &pos, &ordinal);
    K_ReadVarint(r.Ops.data(), r.Ops.size(), &pos, &what);
    if ((int64_t)ordinal > Read)
        return false;
    if ((int64_t)ordinal < Read || (int32_t)what != What) {
        Diverged("an input read");
        return false;
    }
    r.At = pos;
    return true;
}

void K_ReplayCheck(uint32_t Hash)
{
    KReplay& r = K_Replay;
    if (!r.Failure.empty())
        return;
    if (r.At >= r.Ops.size() || r.Ops[r.At] != OP_CHECK) {
        // The end of an intact prefix may fall between a call and its checkpoint.
        if (r.At < r.Ops.size())
            Diverged("a checkpoint the recording lacks");
        return;
    }
    if (K_Get32(&r.Ops[r.At + 1]) != Hash) {
        Diverged("the world differs");
        return;
    }
    r.At += 5;
}

void K_ReplayFinish(bool ViewerEnded)
{
    KReplay& r = K_Replay;
    if (!r.Failure.empty() || ViewerEnded)
        return;
    if (r.At < r.Ops.size() && r.Ops[r.At] != OP_END)
        Diverged("the run ended before the recording did");
    else if (!r.Broken.empty())
        r.Failure = r.Broken;
}

int64_t K_DemoReplayedMs(void)
{
    return K_Replay.Ms;
}

int64_t K_DemoReplayLengthMs(void)
{
    return K_Replay.LengthMs;
}

const char* KE_ReplayError(void)
{
    return K_Replay.Failure.empty() ? nullptr : K_Replay.Failure.c_str();
}

void K_ReplayReset(void)
{
    K_ReplayClear();
    ByWhat = false;
    CallLatches.clear();
}
