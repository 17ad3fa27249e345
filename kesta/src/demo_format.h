// The recording's file format, as its writer (demo_record.cpp), its reader
// (demo_read.cpp) and the replay (demo_replay.cpp) share it. kesta/README.md
// documents it.
#pragma once
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "core.h"

enum KDemoOp : uint8_t {
    OP_TIME = 0x01,        // varint: milliseconds since the previous time
    OP_KEYDOWN = 0x02,     // byte: virtual key
    OP_KEYUP = 0x03,       // byte: virtual key
    OP_KEYREPEAT = 0x04,   // byte: virtual key (only Backspace repeats matter)
    OP_BUTTONDOWN = 0x05,  // byte: button
    OP_BUTTONUP = 0x06,    // byte: button
    OP_WHEELUP = 0x07,
    OP_WHEELDOWN = 0x08,
    OP_CURSOR = 0x09,      // zigzag varints: x, y
    OP_TEXT = 0x0A,        // varint length, then the UTF-8 bytes
    OP_FOCUSLOST = 0x0B,
    OP_FRAME = 0x0C,
    OP_LATCH = 0x0D,       // varints: read number within the call, what was read
    OP_CHECK = 0x0E,       // 4 bytes: the program's checkpoint
    OP_END = 0x0F,
    OP_TIMER = 0x10,       // + timer index (0..63)
};

static const char K_DemoMagic[8] = {'K', 'E', 'S', 'T', 'A', 'D', 'M', 'O'};

// Version 2 added the program's note to the header and the recorded decision
// (latch what 258); version 3 counts a press that came and went between two
// calls as held for the next call of each kind, and reads latches in the
// order its program reads them. Versions 1 and 2 still replay, as they were
// made: without such taps, their latch answers matched within a call by
// what was read.
enum : int64_t {
    K_DEMO_VERSION = 3,
    K_DEMO_OLDEST_VERSION = 1,
    K_DEMO_TAPS_VERSION = 3,      // the first with taps and latches in order
    K_DEMO_FIXED_HEADER = 24,     // bytes before the timer periods
    K_DEMO_MAX_NOTE = KE_NOTE_CAPACITY,      // bytes of the program's note
    K_DEMO_BLOCK_HEADER = 8,      // payload length, CRC-32 of the payload
    K_DEMO_BUFFER_BYTES = 1 << 18,
    K_DEMO_MAX_FILE = 64 << 20,
    K_DEMO_MAX_BLOCK = K_DEMO_BUFFER_BYTES,
    K_DEMO_MAX_TEXT_OP = 255,
    K_DEMO_MAX_COORD = 1000000,
};

// The format's CRC-32 is zlib's own.
uint32_t K_DemoCrc32(const uint8_t* Data, size_t Length);

inline void K_Put16(uint8_t* P, uint32_t V)
{
    P[0] = (uint8_t)V;
    P[1] = (uint8_t)(V >> 8);
}

inline void K_Put32(uint8_t* P, uint32_t V)
{
    K_Put16(P, V);
    K_Put16(P + 2, V >> 16);
}

inline uint32_t K_Get16(const uint8_t* P)
{
    return (uint32_t)P[0] | (uint32_t)P[1] << 8;
}

inline uint32_t K_Get32(const uint8_t* P)
{
    return K_Get16(P) | K_Get16(P + 2) << 16;
}

bool K_ReadVarint(const uint8_t* Data, size_t Length, size_t* Pos, uint64_t* Out);
int64_t K_Unzigzag(uint64_t V);
// "m:ss" of a recording's milliseconds.
std::string K_DemoClock(int64_t Ms);

// ---------------------------------------------------------------- the recording being written (demo_record.cpp)

// True between the header's write and the end.
bool K_Recording(void);
// A latch read that answered true, and a checkpoint, inside the call.
void K_RecordLatch(int32_t Read, int32_t What);
void K_RecordCheck(uint32_t Hash);
// The loop starts (the header goes out) and ends (the end op, the last block).
void K_RecordBegin(void);
void K_RecordEnd(void);
void K_RecordReset(void);

// ---------------------------------------------------------------- the recording being replayed (demo_read.cpp, demo_replay.cpp)

struct KReplay {
    std::string Path;
    std::vector<uint8_t> Ops;     // the intact ops of the recording
    size_t At;                    // the next op
    int64_t Ms;                   // the time the replay has reached
    int64_t LengthMs;             // the time of the intact ops' end
    std::string Broken;           // why the intact ops end early; empty when the recording is whole
    std::string Failure;          // why the replay stopped; empty while it is true
    int64_t Version;
    uint32_t Seed;
    int32_t W, H;
    int32_t Timers;
    int64_t PeriodMs[K_MAX_TIMERS];
    int64_t LatchMax;             // the largest latch "what" the version holds
    std::string Note;
};
extern KReplay K_Replay;
void K_ReplayClear(void);
