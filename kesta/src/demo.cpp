// Recording and replay of a whole run. A run repeats exactly when the program
// is given the same seed and sees the same input in the same order with the
// same calls: the recording holds the seed, the input events the engine
// applied, the callbacks in the order they ran (which timer, or a frame), the
// presses and wheel turns the program read, and the time of each, for pacing.
// The program may also hand in checkpoints (a hash of its world), so that a
// replay which goes a different way is stopped and named, never shown as right.
//
// This unit holds the mode and what the program and the loop call in either
// mode; demo_record.cpp writes, demo_read.cpp reads and checks a file,
// demo_replay.cpp drives a replay. kesta/README.md documents the format.
#include "demo_format.h"

int32_t K_DemoMode = K_DEMO_OFF;
static int32_t LatchReads = 0;     // reads of latches since the current call began
// Between init and quit: only the calls there are recorded, so only their
// latch reads and checkpoints are stored or checked.
static bool InLoop = false;

void K_RecordCall(int32_t What);
bool K_ReplayLatch(int32_t Read, int32_t What);
void K_ReplayCheck(uint32_t Hash);
void K_ReplayBegin(void);
void K_ReplayFinish(bool ViewerEnded);
void K_ReplayReset(void);

void K_DemoCall(int32_t What)
{
    LatchReads = 0;
    K_RecordCall(What);
}

bool K_DemoLatch(int32_t What, bool Live)
{
    const int32_t read = LatchReads++;
    if (K_DemoMode == K_DEMO_REPLAY && InLoop)
        return K_ReplayLatch(read, What);
    if (Live && K_Recording())
        K_RecordLatch(read, What);
    return Live;
}

// A decision the program takes from something outside the recording (a file
// of the player's, say) and that steers what it reads next: recorded when it
// is true, and in a replay answered as it was, whatever the files say now.
bool KE_Recorded(bool Live)
{
    return K_DemoLatch(K_LATCH_RECORDED, Live);
}

void KE_Checkpoint(uint32_t Hash)
{
    if (K_DemoMode == K_DEMO_RECORD)
        K_RecordCheck(Hash);
    else if (K_DemoMode == K_DEMO_REPLAY && InLoop)
        K_ReplayCheck(Hash);
}

void K_DemoStart(void)
{
    LatchReads = 0;
    InLoop = true;
    if (K_DemoMode == K_DEMO_RECORD)
        K_RecordBegin();
    else if (K_DemoMode == K_DEMO_REPLAY)
        K_ReplayBegin();
}

void K_DemoFinish(bool ViewerEnded)
{
    InLoop = false;
    if (K_DemoMode == K_DEMO_REPLAY)
        K_ReplayFinish(ViewerEnded);
    else
        K_RecordEnd();
}

bool K_DemoReplaying(void)
{
    return K_DemoMode == K_DEMO_REPLAY;
}

void K_DemoReset(void)
{
    K_RecordReset();
    K_DemoMode = K_DEMO_OFF;
    K_ReplayReset();
    LatchReads = 0;
    InLoop = false;
}
