// Writing a recording: the header, then the input events as the engine
// applied them, each call before it runs, what the calls read from latches
// and their checkpoints. Nothing here touches the heap or the disk per op:
// ops go into a fixed buffer, written out as one block every second of play
// and at the end.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#include <zlib.h>

#include "demo_format.h"

enum : int64_t {
    FLUSH_US = 1000000,   // a block a second of play
};

static int Fd = -1;
static std::string RecPath;
static uint32_t RecSeed = 0;
static bool HeaderWritten = false;
static uint8_t Buffer[K_DEMO_BUFFER_BYTES];
static size_t Used = 0;
static int64_t RecMs = 0;          // the time the stream has reached
static int64_t LastFlushUs = 0;
static bool CursorKnown = false;
static int32_t RecCursorX = 0, RecCursorY = 0;
static std::string RecNote;        // the program's note for the header

uint32_t K_DemoCrc32(const uint8_t* Data, size_t Length)
{
    return (uint32_t)crc32(0, Data, (uInt)Length);
}

bool K_Recording(void)
{
    return K_DemoMode == K_DEMO_RECORD && HeaderWritten;
}

static void CloseRecording(void)
{
    if (Fd >= 0)
        close(Fd);
    Fd = -1;
    HeaderWritten = false;
    Used = 0;
    if (K_DemoMode == K_DEMO_RECORD)
        K_DemoMode = K_DEMO_OFF;
}

// A recording that cannot be written never stops the program: one line, and
// the run goes on unrecorded.
static void GiveUp(int Error)
{
    K_Warn("cannot write the recording '%s' (%s); the run goes on without it", RecPath.c_str(), strerror(Error));
    CloseRecording();
}

static bool WriteAll(const uint8_t* Data, size_t Length)
{
    while (Length > 0) {
        const ssize_t n = write(Fd, Data, Length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            GiveUp(n < 0 ? errno : ENOSPC);
            return false;
        }
        Data += n;
        Length -= (size_t)n;
    }
    return true;
}

static void Flush(void)
{
    if (Fd < 0 || Used == 0)
        return;
    uint8_t head[K_DEMO_BLOCK_HEADER];
    K_Put32(head, (uint32_t)Used);
    K_Put32(head + 4, K_DemoCrc32(Buffer, Used));
    if (WriteAll(head, sizeof head) && WriteAll(Buffer, Used))
        Used = 0;
}

static void Put(uint8_t Byte)
{
    Buffer[Used++] = Byte;
}

static void PutVarint(uint64_t V)
{
    while (V >= 0x80) {
        Put((uint8_t)(V | 0x80));
        V >>= 7;
    }
    Put((uint8_t)V);
}

static void PutSigned(int64_t V)
{
    PutVarint(V < 0 ? ((uint64_t)(-(V + 1)) << 1) | 1 : (uint64_t)V << 1);
}

// Room for an op of up to Bytes; a full buffer is written out at once (it
// takes far more than a second of play to fill it).
static bool Room(size_t Bytes)
{
    if (Used + Bytes + 16 > sizeof Buffer)
        Flush();
    return K_Recording();
}

// Starts an op: the time first when it has moved on. What happens inside a
// call (a latch read, a checkpoint) and the end belong to the call before, at
// its time: a replay looks for them right after it, however long it took.
static bool Op(uint8_t Tag, size_t Bytes = 16, bool InCall = false)
{
    if (!K_Recording() || !Room(Bytes + 12))
        return false;
    int64_t ms = K_NowUs() / 1000;
    if (ms < RecMs)
        ms = RecMs;
    if (ms != RecMs && !InCall) {
        Put(OP_TIME);
        PutVarint((uint64_t)(ms - RecMs));
        RecMs = ms;
    }
    Put(Tag);
    return true;
}

bool KE_RecordStart(const char* FileName, uint32_t Seed)
{
    if (FileName == nullptr || FileName[0] == 0)
        return false;
    CloseRecording();
    K_DemoMode = K_DEMO_OFF;
    RecPath = FileName;
    Fd = open(FileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (Fd < 0) {
        GiveUp(errno);
        return false;
    }
    RecSeed = Seed;
    RecNote.clear();
    K_DemoMode = K_DEMO_RECORD;
    return true;
}

bool KE_RecordNote(const char* Note)
{
    if (K_DemoMode != K_DEMO_RECORD || HeaderWritten || Note == nullptr || strlen(Note) > (size_t)K_DEMO_MAX_NOTE)
        return false;
    RecNote = Note;
    return true;
}

static void WriteHeader(void)
{
    const int32_t timers = K_TimerCount();
    static uint8_t head[K_DEMO_FIXED_HEADER + 4 * K_MAX_TIMERS + K_DEMO_MAX_NOTE + 4];
    const size_t notes = K_DEMO_FIXED_HEADER + 4 * (size_t)timers;
    const size_t size = notes + RecNote.size() + 4;
    memset(head, 0, sizeof head);
    memcpy(head, K_DemoMagic, sizeof K_DemoMagic);
    K_Put16(head + 8, K_DEMO_VERSION);
    K_Put16(head + 10, (uint32_t)size);
    K_Put32(head + 12, RecSeed);
    K_Put16(head + 16, (uint32_t)K_LogicalW);
    K_Put16(head + 18, (uint32_t)K_LogicalH);
    K_Put16(head + 20, (uint32_t)timers);
    K_Put16(head + 22, (uint32_t)RecNote.size());
    for (int32_t i = 0; i < timers; i++)
        K_Put32(head + K_DEMO_FIXED_HEADER + 4 * i, (uint32_t)(K_TimerPeriodUs(i) / 1000));
    memcpy(head + notes, RecNote.data(), RecNote.size());
    K_Put32(head + size - 4, K_DemoCrc32(head, size - 4));
    HeaderWritten = WriteAll(head, size);
}

// ---------------------------------------------------------------- what the loop and input report

void K_DemoKey(int32_t Key, bool Down, bool Repeat)
{
    if (Op(Repeat ? OP_KEYREPEAT : Down ? OP_KEYDOWN : OP_KEYUP))
        Put((uint8_t)Key);
}

void K_DemoButton(int32_t Button, bool Down)
{
    if (Op(Down ? OP_BUTTONDOWN : OP_BUTTONUP))
        Put((uint8_t)Button);
}

void K_DemoWheel(int32_t Direction)
{
    Op(Direction > 0 ? OP_WHEELUP : OP_WHEELDOWN);
}

void K_DemoText(const char* Utf8)
{
    size_t n = strlen(Utf8);
    while (n > 0) {
        const size_t part = n > (size_t)K_DEMO_MAX_TEXT_OP ? (size_t)K_DEMO_MAX_TEXT_OP : n;
        if (!Op(OP_TEXT, part + 4))
            return;
        PutVarint(part);
        memcpy(Buffer + Used, Utf8, part);
        Used += part;
        Utf8 += part;
        n -= part;
    }
}

void K_DemoFocusLost(void)
{
    Op(OP_FOCUSLOST);
}

// The cursor as the call will see it, when it has moved, then the call.
void K_RecordCall(int32_t What)
{
    if (!K_Recording())
        return;
    int32_t x = 0, y = 0;
    K_CursorPos(&x, &y);
    if (!CursorKnown || x != RecCursorX || y != RecCursorY) {
        if (!Op(OP_CURSOR))
            return;
        PutSigned(x);
        PutSigned(y);
        RecCursorX = x;
        RecCursorY = y;
        CursorKnown = true;
    }
    if (What == K_DEMO_FRAME)
        Op(OP_FRAME);
    else
        Op((uint8_t)(OP_TIMER + What));
}

void K_RecordLatch(int32_t Read, int32_t What)
{
    if (Op(OP_LATCH, 16, true)) {
        PutVarint((uint64_t)Read);
        PutVarint((uint64_t)What);
    }
}

void K_RecordCheck(uint32_t Hash)
{
    if (Op(OP_CHECK, 16, true))
        for (int i = 0; i < 4; i++)
            Put((uint8_t)(Hash >> (8 * i)));
}

void K_RecordBegin(void)
{
    RecMs = 0;
    LastFlushUs = 0;
    CursorKnown = false;
    Used = 0;
    WriteHeader();
}

void K_DemoIdle(int64_t NowUs)
{
    if (K_Recording() && NowUs - LastFlushUs >= FLUSH_US) {
        Flush();
        LastFlushUs = NowUs;
    }
}

void K_RecordEnd(void)
{
    if (!K_Recording()) {
        CloseRecording();
        return;
    }
    // The end comes right after the last call, as a replay finds it.
    Op(OP_END, 16, true);
    Flush();
    const int fd = Fd;
    Fd = -1;
    if (fd >= 0 && close(fd) != 0)
        GiveUp(errno);
    CloseRecording();
}

void K_RecordReset(void)
{
    CloseRecording();
    RecNote.clear();
}
