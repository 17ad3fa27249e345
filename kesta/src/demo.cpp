// Recording and replay of a whole run. A run repeats exactly when the program
// is given the same seed and sees the same input in the same order with the
// same calls: the recording holds the seed, the input events the engine
// applied, the callbacks in the order they ran (which timer, or a frame), the
// presses and wheel turns the program read, and the time of each, for pacing.
// The program may also hand in checkpoints (a hash of its world), so that a
// replay which goes a different way is stopped and named, never shown as right.
// kesta/README.md documents the file format.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <zlib.h>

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

static const char Magic[8] = {'K', 'E', 'S', 'T', 'A', 'D', 'M', 'O'};

// Version 2 added the program's note to the header and the recorded decision
// (latch what 258); version 1 files, which hold neither, still replay.
enum : int64_t {
    VERSION = 2,
    OLDEST_VERSION = 1,
    FIXED_HEADER = 24,            // bytes before the timer periods
    MAX_NOTE = 8192,              // bytes of the program's note
    BLOCK_HEADER = 8,             // payload length, CRC-32 of the payload
    BUFFER_BYTES = 1 << 18,
    FLUSH_US = 1000000,           // a block a second of play
    MAX_FILE = 64 << 20,
    MAX_BLOCK = BUFFER_BYTES,
    MAX_TEXT_OP = 255,
    MAX_COORD = 1000000,
};

// The largest latch "what" a file of a version may hold.
static int64_t LatchWhatMax(int64_t Version)
{
    return Version >= 2 ? K_LATCH_RECORDED : K_LATCH_WHEEL_DOWN;
}

int32_t K_DemoMode = K_DEMO_OFF;
static int32_t LatchReads = 0;     // reads of latches since the current call began
// Between init and quit: only the calls there are recorded, so only their
// latch reads and checkpoints are stored or checked.
static bool InLoop = false;

// The format's CRC-32 is zlib's own.
static uint32_t Crc32(const uint8_t* Data, size_t Length)
{
    return (uint32_t)crc32(0, Data, (uInt)Length);
}

static void Put16(uint8_t* P, uint32_t V)
{
    P[0] = (uint8_t)V;
    P[1] = (uint8_t)(V >> 8);
}

static void Put32(uint8_t* P, uint32_t V)
{
    Put16(P, V);
    Put16(P + 2, V >> 16);
}

static uint32_t Get16(const uint8_t* P)
{
    return (uint32_t)P[0] | (uint32_t)P[1] << 8;
}

static uint32_t Get32(const uint8_t* P)
{
    return Get16(P) | Get16(P + 2) << 16;
}

// "m:ss" of a recording's milliseconds.
static std::string Clock(int64_t Ms)
{
    char text[32];
    snprintf(text, sizeof text, "%lld:%02lld", (long long)(Ms / 60000), (long long)(Ms / 1000 % 60));
    return text;
}

// ================================================================ recording

static int Fd = -1;
static std::string RecPath;
static uint32_t RecSeed = 0;
static bool HeaderWritten = false;
static uint8_t Buffer[BUFFER_BYTES];
static size_t Used = 0;
static int64_t RecMs = 0;          // the time the stream has reached
static int64_t LastFlushUs = 0;
static bool CursorKnown = false;
static int32_t RecCursorX = 0, RecCursorY = 0;
static std::string RecNote;        // the program's note for the header

static bool Recording(void)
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
    uint8_t head[BLOCK_HEADER];
    Put32(head, (uint32_t)Used);
    Put32(head + 4, Crc32(Buffer, Used));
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
    return Recording();
}

// Starts an op: the time first when it has moved on. What happens inside a
// call (a latch read, a checkpoint) and the end belong to the call before, at
// its time: a replay looks for them right after it, however long it took.
static bool Op(uint8_t Tag, size_t Bytes = 16, bool InCall = false)
{
    if (!Recording() || !Room(Bytes + 12))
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
    if (K_DemoMode != K_DEMO_RECORD || HeaderWritten || Note == nullptr || strlen(Note) > (size_t)MAX_NOTE)
        return false;
    RecNote = Note;
    return true;
}

static void WriteHeader(void)
{
    const int32_t timers = K_TimerCount();
    static uint8_t head[FIXED_HEADER + 4 * K_MAX_TIMERS + MAX_NOTE + 4];
    const size_t notes = FIXED_HEADER + 4 * (size_t)timers;
    const size_t size = notes + RecNote.size() + 4;
    memset(head, 0, sizeof head);
    memcpy(head, Magic, sizeof Magic);
    Put16(head + 8, VERSION);
    Put16(head + 10, (uint32_t)size);
    Put32(head + 12, RecSeed);
    Put16(head + 16, (uint32_t)K_LogicalW);
    Put16(head + 18, (uint32_t)K_LogicalH);
    Put16(head + 20, (uint32_t)timers);
    Put16(head + 22, (uint32_t)RecNote.size());
    for (int32_t i = 0; i < timers; i++)
        Put32(head + FIXED_HEADER + 4 * i, (uint32_t)(K_TimerPeriodUs(i) / 1000));
    memcpy(head + notes, RecNote.data(), RecNote.size());
    Put32(head + size - 4, Crc32(head, size - 4));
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
        const size_t part = n > (size_t)MAX_TEXT_OP ? (size_t)MAX_TEXT_OP : n;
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

void K_DemoCall(int32_t What)
{
    LatchReads = 0;
    if (!Recording())
        return;
    // The cursor as the call will see it, when it has moved.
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

// ================================================================ replay

static std::vector<uint8_t> Ops;   // the intact ops of the recording
static size_t At = 0;
static int64_t PlayMs = 0;         // the time the replay has reached
static std::string PlayPath;
static std::string Broken;         // why the intact ops end early; empty when the recording is whole
static std::string Failure;        // why the replay stopped; empty while it is true
static uint32_t PlaySeed = 0;
static int32_t PlayW = 0, PlayH = 0;
static int32_t PlayTimers = 0;
static int64_t PlayPeriodMs[K_MAX_TIMERS];
static int64_t PlayLatchMax = K_LATCH_WHEEL_DOWN;
static std::string PlayNote;

static bool ReadVarint(const uint8_t* Data, size_t Length, size_t* Pos, uint64_t* Out)
{
    uint64_t v = 0;
    for (int shift = 0; shift < 64 && *Pos < Length; shift += 7) {
        const uint8_t b = Data[(*Pos)++];
        v |= (uint64_t)(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            *Out = v;
            return true;
        }
    }
    return false;
}

static int64_t Unzigzag(uint64_t V)
{
    return (V & 1) ? -(int64_t)(V >> 1) - 1 : (int64_t)(V >> 1);
}

// Length of the op at Pos, after checking its operands; 0 when it is bad.
// Time advances the clock in Ms.
static size_t OpLength(const uint8_t* Data, size_t Length, size_t Pos, int32_t Timers, int64_t* Ms)
{
    const size_t start = Pos;
    const uint8_t tag = Data[Pos++];
    uint64_t a = 0, b = 0;
    switch (tag) {
    case OP_TIME:
        if (!ReadVarint(Data, Length, &Pos, &a) || a > (uint64_t)INT32_MAX)
            return 0;
        *Ms += (int64_t)a;
        break;
    case OP_KEYDOWN:
    case OP_KEYUP:
    case OP_KEYREPEAT:
        if (Pos >= Length || Data[Pos] == 0)
            return 0;
        Pos++;
        break;
    case OP_BUTTONDOWN:
    case OP_BUTTONUP:
        if (Pos >= Length || Data[Pos] > 2)
            return 0;
        Pos++;
        break;
    case OP_WHEELUP:
    case OP_WHEELDOWN:
    case OP_FOCUSLOST:
    case OP_FRAME:
    case OP_END:
        break;
    case OP_CURSOR:
        if (!ReadVarint(Data, Length, &Pos, &a) || !ReadVarint(Data, Length, &Pos, &b) ||
            a > 2 * (uint64_t)MAX_COORD || b > 2 * (uint64_t)MAX_COORD)
            return 0;
        break;
    case OP_TEXT:
        if (!ReadVarint(Data, Length, &Pos, &a) || a == 0 || a > (uint64_t)MAX_TEXT_OP || a > Length - Pos ||
            memchr(Data + Pos, 0, a) != nullptr)
            return 0;
        Pos += a;
        break;
    case OP_LATCH:
        if (!ReadVarint(Data, Length, &Pos, &a) || !ReadVarint(Data, Length, &Pos, &b) || a > (uint64_t)INT32_MAX ||
            b < 1 || b > (uint64_t)PlayLatchMax)
            return 0;
        break;
    case OP_CHECK:
        if (Length - Pos < 4)
            return 0;
        Pos += 4;
        break;
    default:
        if (tag < OP_TIMER || tag - OP_TIMER >= Timers)
            return 0;
        break;
    }
    return Pos - start;
}

static const char* Fail(const std::string& Why)
{
    static std::string message;
    message = Why;
    K_DemoMode = K_DEMO_OFF;
    Ops.clear();
    PlayNote.clear();
    return message.c_str();
}

static bool ReadWhole(const char* Path, std::vector<uint8_t>* Out, std::string* Why)
{
    FILE* f = fopen(Path, "rb");
    if (f == nullptr) {
        *Why = strerror(errno);
        return false;
    }
    uint8_t chunk[65536];
    size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (Out->size() + n > (size_t)MAX_FILE) {
            fclose(f);
            *Why = "it is far too large to be a recording";
            return false;
        }
        Out->insert(Out->end(), chunk, chunk + n);
    }
    const bool bad = ferror(f) != 0;
    fclose(f);
    if (bad)
        *Why = "read error";
    return !bad;
}

// The blocks after the header: every whole block whose CRC holds, up to the
// first one that is cut short or damaged (named in Broken), then every op
// up to the first bad one.
static void TakeBlocks(const std::vector<uint8_t>& File, size_t Pos)
{
    std::vector<uint8_t> stream;
    while (Pos < File.size()) {
        if (File.size() - Pos < BLOCK_HEADER) {
            Broken = "is cut short";
            break;
        }
        const uint32_t length = Get32(&File[Pos]), crc = Get32(&File[Pos + 4]);
        if (length == 0 || length > MAX_BLOCK || length > File.size() - Pos - BLOCK_HEADER) {
            Broken = length > File.size() - Pos - BLOCK_HEADER && length <= MAX_BLOCK ? "is cut short" : "is damaged";
            break;
        }
        if (Crc32(&File[Pos + BLOCK_HEADER], length) != crc) {
            Broken = "is damaged";
            break;
        }
        stream.insert(stream.end(), File.begin() + (long)(Pos + BLOCK_HEADER), File.begin() + (long)(Pos + BLOCK_HEADER + length));
        Pos += BLOCK_HEADER + length;
    }
    // Ops up to the first bad one; the end op must be the last.
    size_t at = 0;
    int64_t ms = 0;
    bool ended = false;
    while (at < stream.size()) {
        if (ended) {
            Broken = "is damaged";
            break;
        }
        const size_t n = OpLength(stream.data(), stream.size(), at, PlayTimers, &ms);
        if (n == 0) {
            Broken = "is damaged";
            break;
        }
        ended = stream[at] == OP_END;
        at += n;
    }
    if (!ended && Broken.empty())
        Broken = "is cut short";
    if (!Broken.empty())
        Broken = "The recording '" + PlayPath + "' " + Broken + " after " + Clock(ms) + " of play";
    stream.resize(at);
    Ops.swap(stream);
}

const char* KE_ReplayOpen(const char* FileName, uint32_t* Seed)
{
    K_DemoReset();
    PlayPath = FileName != nullptr ? FileName : "";
    const std::string name = "The recording '" + PlayPath + "'";

    std::vector<uint8_t> file;
    std::string why;
    if (FileName == nullptr || !ReadWhole(FileName, &file, &why))
        return Fail("Cannot read the recording '" + PlayPath + "': " + why);
    if (file.size() < 12 || memcmp(file.data(), Magic, sizeof Magic) != 0)
        return Fail(name + " is not a recording of this game");
    const uint32_t version = Get16(&file[8]), size = Get16(&file[10]);
    // Version 1 is version 2 without a note (its field is 0 there) and
    // without recorded decisions.
    if (version < OLDEST_VERSION || version > VERSION)
        return Fail(name + " has format version " + std::to_string(version) + "; this game replays versions " +
                    std::to_string(OLDEST_VERSION) + " to " + std::to_string(VERSION));
    PlayLatchMax = LatchWhatMax(version);
    if (file.size() < FIXED_HEADER + 4 || size > file.size())
        return Fail(name + " is cut short");
    const uint32_t timers = Get16(&file[20]), note = Get16(&file[22]);
    const size_t notes = FIXED_HEADER + 4 * (size_t)timers;
    if (timers > K_MAX_TIMERS || note > MAX_NOTE || (version == 1 && note != 0) || size != notes + note + 4 ||
        Crc32(file.data(), size - 4) != Get32(&file[size - 4]) || memchr(&file[notes], 0, note) != nullptr)
        return Fail(name + " is damaged");
    PlayNote.assign((const char*)&file[notes], note);
    PlaySeed = Get32(&file[12]);
    PlayW = (int32_t)Get16(&file[16]);
    PlayH = (int32_t)Get16(&file[18]);
    PlayTimers = (int32_t)timers;
    for (uint32_t i = 0; i < timers; i++)
        PlayPeriodMs[i] = Get32(&file[FIXED_HEADER + 4 * i]);

    TakeBlocks(file, size);
    if (Ops.empty())
        return Fail(file.size() == size ? name + " holds no play" : Broken);
    if (!Broken.empty())
        K_Warn("%s; replaying the part before that", Broken.c_str());
    if (Seed != nullptr)
        *Seed = PlaySeed;
    K_DemoMode = K_DEMO_REPLAY;
    return nullptr;
}

const char* KE_ReplayNote(void)
{
    return PlayNote.c_str();
}

const char* KE_ReplayError(void)
{
    return Failure.empty() ? nullptr : Failure.c_str();
}

static void Diverged(const char* What)
{
    if (!Failure.empty())
        return;
    Failure = "The replay of '" + PlayPath + "' went a different way from the recording at " + Clock(PlayMs) + " (" +
              What + "): the recording was made by a different build of the game";
    KE_Quit();
}

bool K_DemoReplayFits(void)
{
    bool fits = PlayW == K_LogicalW && PlayH == K_LogicalH && PlayTimers == K_TimerCount();
    for (int32_t i = 0; fits && i < PlayTimers; i++)
        fits = PlayPeriodMs[i] * 1000 == K_TimerPeriodUs(i);
    if (!fits)
        Failure = "The recording '" + PlayPath + "' was made by a program with other timers or another screen size";
    return fits;
}

int64_t K_DemoNextDueUs(void)
{
    if (K_DemoMode != K_DEMO_REPLAY || At >= Ops.size() || Ops[At] == OP_END || !Failure.empty())
        return INT64_MAX;
    int64_t ms = PlayMs;
    if (Ops[At] == OP_TIME) {
        size_t pos = At + 1;
        uint64_t delta = 0;
        ReadVarint(Ops.data(), Ops.size(), &pos, &delta);
        ms += (int64_t)delta;
    }
    return ms * 1000;
}

int32_t K_DemoNext(void)
{
    if (K_DemoNextDueUs() == INT64_MAX)
        return K_DEMO_NONE;
    const uint8_t* d = Ops.data();
    const size_t n = Ops.size();
    const uint8_t tag = d[At++];
    uint64_t a = 0, b = 0;
    switch (tag) {
    case OP_TIME:
        ReadVarint(d, n, &At, &a);
        PlayMs += (int64_t)a;
        return K_DEMO_NONE;
    case OP_KEYDOWN: K_KeyEvent(d[At++], true, false); return K_DEMO_NONE;
    case OP_KEYUP: K_KeyEvent(d[At++], false, false); return K_DEMO_NONE;
    case OP_KEYREPEAT: K_KeyEvent(d[At++], true, true); return K_DEMO_NONE;
    case OP_BUTTONDOWN: K_ButtonEvent(d[At++], true); return K_DEMO_NONE;
    case OP_BUTTONUP: K_ButtonEvent(d[At++], false); return K_DEMO_NONE;
    case OP_WHEELUP: K_WheelEvent(1); return K_DEMO_NONE;
    case OP_WHEELDOWN: K_WheelEvent(-1); return K_DEMO_NONE;
    case OP_FOCUSLOST: K_FocusLost(); return K_DEMO_NONE;
    case OP_CURSOR:
        ReadVarint(d, n, &At, &a);
        ReadVarint(d, n, &At, &b);
        K_SetCursor((int32_t)Unzigzag(a), (int32_t)Unzigzag(b));
        return K_DEMO_NONE;
    case OP_TEXT: {
        ReadVarint(d, n, &At, &a);
        char text[MAX_TEXT_OP + 1];
        memcpy(text, d + At, a);
        text[a] = 0;
        At += a;
        K_TextEvent(text);
        return K_DEMO_NONE;
    }
    case OP_FRAME:
        return K_DEMO_FRAME;
    case OP_LATCH:
    case OP_CHECK:
        // Left over from the call before: that call read less than it did.
        At--;
        Diverged("an input read");
        return K_DEMO_NONE;
    default:
        return tag - OP_TIMER;
    }
}

void K_DemoAfterCall(void)
{
    if (K_DemoMode == K_DEMO_REPLAY && At < Ops.size() && (Ops[At] == OP_LATCH || Ops[At] == OP_CHECK))
        Diverged("an input read");
}

bool K_DemoLatch(int32_t What, bool Live)
{
    const int32_t read = LatchReads++;
    if (K_DemoMode == K_DEMO_REPLAY && InLoop) {
        if (At >= Ops.size() || Ops[At] != OP_LATCH || !Failure.empty())
            return false;
        size_t pos = At + 1;
        uint64_t ordinal = 0, what = 0;
        ReadVarint(Ops.data(), Ops.size(), &pos, &ordinal);
        ReadVarint(Ops.data(), Ops.size(), &pos, &what);
        if ((int64_t)ordinal > read)
            return false;
        if ((int64_t)ordinal < read || (int32_t)what != What) {
            Diverged("an input read");
            return false;
        }
        At = pos;
        return true;
    }
    if (Live && Op(OP_LATCH, 16, true)) {
        PutVarint((uint64_t)read);
        PutVarint((uint64_t)What);
    }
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
    if (K_DemoMode == K_DEMO_RECORD) {
        if (Op(OP_CHECK, 16, true))
            for (int i = 0; i < 4; i++)
                Put((uint8_t)(Hash >> (8 * i)));
        return;
    }
    if (K_DemoMode != K_DEMO_REPLAY || !InLoop || !Failure.empty())
        return;
    if (At >= Ops.size() || Ops[At] != OP_CHECK) {
        // The end of an intact prefix may fall between a call and its checkpoint.
        if (At < Ops.size())
            Diverged("a checkpoint the recording lacks");
        return;
    }
    if (Get32(&Ops[At + 1]) != Hash) {
        Diverged("the world differs");
        return;
    }
    At += 5;
}

// ================================================================ the loop's ends

void K_DemoStart(void)
{
    LatchReads = 0;
    InLoop = true;
    if (K_DemoMode != K_DEMO_RECORD)
        return;
    RecMs = 0;
    LastFlushUs = 0;
    CursorKnown = false;
    Used = 0;
    WriteHeader();
}

void K_DemoIdle(int64_t NowUs)
{
    if (Recording() && NowUs - LastFlushUs >= FLUSH_US) {
        Flush();
        LastFlushUs = NowUs;
    }
}

void K_DemoFinish(bool ViewerEnded)
{
    InLoop = false;
    if (Recording()) {
        // The end comes right after the last call, as a replay finds it.
        Op(OP_END, 16, true);
        Flush();
        const int fd = Fd;
        Fd = -1;
        if (fd >= 0 && close(fd) != 0)
            GiveUp(errno);
        CloseRecording();
        return;
    }
    CloseRecording();
    if (K_DemoMode != K_DEMO_REPLAY || !Failure.empty() || ViewerEnded)
        return;
    if (At < Ops.size() && Ops[At] != OP_END)
        Diverged("the run ended before the recording did");
    else if (!Broken.empty())
        Failure = Broken;
}

bool K_DemoReplaying(void)
{
    return K_DemoMode == K_DEMO_REPLAY;
}

void K_DemoReset(void)
{
    CloseRecording();
    K_DemoMode = K_DEMO_OFF;
    Ops.clear();
    PlayNote.clear();
    RecNote.clear();
    At = 0;
    PlayMs = 0;
    Broken.clear();
    Failure.clear();
    LatchReads = 0;
    InLoop = false;
}
