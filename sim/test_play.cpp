/*
 * Tracks a test game in three states: running, then leaving, which TestPlayLeft reports only once
 * before going back to none.
 */
#include "test_play.h"

enum TTestPlay { NoTestPlay, TestPlayRunning, TestPlayLeaving };

static TTestPlay State = NoTestPlay;

void BeginTestPlay(void)
{
    State = TestPlayRunning;
}

bool TestPlaying(void)
{
    return State != NoTestPlay;
}

void LeaveTestPlay(void)
{
    if (State == TestPlayRunning)
        State = TestPlayLeaving;
}

bool TestPlayLeft(void)
{
    if (State != TestPlayLeaving)
        return false;
    // Clearing the state here makes the next call return false.
    State = NoTestPlay;
    return true;
}

void ResetTestPlay(void)
{
    State = NoTestPlay;
}
