// Reading a recording: the whole file is read and checked before the loop
// starts (header, blocks, every op), and the intact ops are kept for the
// replay. A file that is damaged or cut short after some point replays the
// part before it.
#include <errno.h>
#include <stdio.h>

#include "demo_format.h"

// The one replay state, filled here by KE_ReplayOpen and consumed by the replay; K_ReplayClear
// puts it back to an empty, current-version state.
KReplay K_Replay;

// Little-endian base-128: each byte gives 7 bits, low bits first, and a clear high bit ends the
// number. For example, 0xAC 0x02 gives 0x2C | 2 << 7 = 300. It fails when the data runs out or ten
// bytes pass without a final byte. Pos is advanced past every byte consumed, even on failure.
bool K_ReadVarint(const uint8_t* Data, size_t Length, size_t* Pos, uint64_t* Out)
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

// Inverse of the writer's PutSigned. Even codes are non-negative and odd codes negative: 0 gives
// 0, 1 gives -1, 2 gives 1, 3 gives -2.
int64_t K_Unzigzag(uint64_t V)
{
    return (V & 1) ? -(int64_t)(V >> 1) - 1 : (int64_t)(V >> 1);
}

std::string K_DemoClock(int64_t Ms)
{
    char text[32];
    // Minutes are not wrapped into hours; seconds are taken mod 60, so 125000 ms reads "2:05".
    snprintf(text, sizeof text, "%lld:%02lld", (long long)(Ms / 60000), (long long)(Ms / 1000 % 60));
    return text;
}

// The largest latch "what" a file of a version may hold.
static int64_t LatchWhatMax(int64_t Version)
{
    // Version-1 files can only hold latch whats up to K_LATCH_WHEEL_DOWN; from version 2 the
    // recorded decision is also allowed.
    return Version >= 2 ? K_LATCH_RECORDED : K_LATCH_WHEEL_DOWN;
}

void K_ReplayClear(void)
{
    K_Replay.Path.clear();
    K_Replay.Ops.clear();
    K_Replay.At = 0;
    K_Replay.Ms = 0;
    K_Replay.LengthMs = 0;
    K_Replay.Broken.clear();
    K_Replay.Failure.clear();
    // Version and LatchMax are reset to the current format and the version-1 bound. PeriodMs is
    // left as it is, since only the first Timers entries are ever read.
    K_Replay.Version = K_DEMO_VERSION;
    K_Replay.Seed = 0;
    K_Replay.W = K_Replay.H = 0;
    K_Replay.Timers = 0;
    K_Replay.LatchMax = K_LATCH_WHEEL_DOWN;
    K_Replay.Note.clear();
}

// Length of the op at Pos, after checking its operands; 0 when it is bad.
// Time advances the clock in Ms.
static size_t OpLength(const uint8_t* Data, size_t Length, size_t Pos, int32_t Timers, int64_t* Ms)
{
    // The caller guarantees Pos < Length, so the tag byte always exists; every operand read below
    // is bounds-checked against Length.
    const size_t start = Pos;
    const uint8_t tag = Data[Pos++];
    uint64_t a = 0, b = 0;
    switch (tag) {
    case OP_TIME:
        if (!K_ReadVarint(Data, Length, &Pos, &a) || a > (uint64_t)INT32_MAX)
            return 0;
        *Ms += (int64_t)a;
        break;
    case OP_KEYDOWN:
    case OP_KEYUP:
    case OP_KEYREPEAT:
        // A zero virtual key is refused.
        if (Pos >= Length || Data[Pos] == 0)
            return 0;
        Pos++;
        break;
    case OP_BUTTONDOWN:
    case OP_BUTTONUP:
        // Buttons are 0 to 2.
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
        // Zigzag codes up to 2 * K_DEMO_MAX_COORD keep each coordinate within about plus or minus
        // K_DEMO_MAX_COORD.
        if (!K_ReadVarint(Data, Length, &Pos, &a) || !K_ReadVarint(Data, Length, &Pos, &b) ||
            a > 2 * (uint64_t)K_DEMO_MAX_COORD || b > 2 * (uint64_t)K_DEMO_MAX_COORD)
            return 0;
        break;
    case OP_TEXT:
        // A text op must be non-empty and within the op limit. It may not contain a NUL, because
        // the replay hands it on as a NUL-terminated string.
        if (!K_ReadVarint(Data, Length, &Pos, &a) || a == 0 || a > (uint64_t)K_DEMO_MAX_TEXT_OP || a > Length - Pos ||
            memchr(Data + Pos, 0, a) != nullptr)
            return 0;
        Pos += a;
        break;
    case OP_LATCH:
        if (!K_ReadVarint(Data, Length, &Pos, &a) || !K_ReadVarint(Data, Length, &Pos, &b) ||
            a > (uint64_t)INT32_MAX || b < 1 || b > (uint64_t)K_Replay.LatchMax)
            return 0;
        break;
    case OP_CHECK:
        if (Length - Pos < 4)
            return 0;
        Pos += 4;
        break;
    default:
        // Any tag from OP_TIMER upward names a timer index. With Timers = 3 only tags 0x10 to 0x12
        // pass.
        if (tag < OP_TIMER || tag - OP_TIMER >= Timers)
            return 0;
        break;
    }
    return Pos - start;
}

static const char* Fail(const std::string& Why)
{
    // The message lives in a static string, so the returned pointer stays valid until the next
    // failure. Mode, ops and note are dropped so that no part of a bad file is replayed.
    static std::string message;
    message = Why;
    K_DemoMode = K_DEMO_OFF;
    K_Replay.Ops.clear();
    K_Replay.Note.clear();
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
        // The size cap is checked before each append, so memory never grows past K_DEMO_MAX_FILE.
        if (Out->size() + n > (size_t)K_DEMO_MAX_FILE) {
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
    std::string& broken = K_Replay.Broken;
    std::vector<uint8_t> stream;
    while (Pos < File.size()) {
        if (File.size() - Pos < K_DEMO_BLOCK_HEADER) {
            broken = "is cut short";
            break;
        }
        const uint32_t length = K_Get32(&File[Pos]), crc = K_Get32(&File[Pos + 4]);
        const size_t left = File.size() - Pos - K_DEMO_BLOCK_HEADER;
        if (length == 0 || length > K_DEMO_MAX_BLOCK || length > left) {
            // A plausible length that runs past the file's end means truncation; a zero or
            // oversized length means damage.
            broken = length > left && length <= K_DEMO_MAX_BLOCK ? "is cut short" : "is damaged";
            break;
        }
        if (K_DemoCrc32(&File[Pos + K_DEMO_BLOCK_HEADER], length) != crc) {
            broken = "is damaged";
            break;
        }
        // Payloads are joined into one stream, so an op may straddle two blocks.
        stream.insert(stream.end(), File.begin() + (long)(Pos + K_DEMO_BLOCK_HEADER),
                      File.begin() + (long)(Pos + K_DEMO_BLOCK_HEADER + length));
        Pos += K_DEMO_BLOCK_HEADER + length;
    }
    // Ops up to the first bad one; the end op must be the last.
    size_t at = 0;
    int64_t ms = 0;
    bool ended = false;
    while (at < stream.size()) {
        // Any op after the end op counts as damage.
        if (ended) {
            broken = "is damaged";
            break;
        }
        const size_t n = OpLength(stream.data(), stream.size(), at, K_Replay.Timers, &ms);
        if (n == 0) {
            broken = "is damaged";
            break;
        }
        ended = stream[at] == OP_END;
        at += n;
    }
    // No end op and no other fault means the file stopped mid-run.
    if (!ended && broken.empty())
        broken = "is cut short";
    if (!broken.empty())
        broken = "The recording '" + K_Replay.Path + "' " + broken + " after " + K_DemoClock(ms) + " of play";
    // ms has advanced only through time ops that were accepted, so it is the length of the kept
    // prefix.
    K_Replay.LengthMs = ms;
    // The stream is cut back to the last whole, valid op.
    stream.resize(at);
    K_Replay.Ops.swap(stream);
}

const char* KE_ReplayOpen(const char* FileName, uint32_t* Seed)
{
    // Clears any recording and any earlier replay before loading.
    K_DemoReset();
    KReplay& r = K_Replay;
    r.Path = FileName != nullptr ? FileName : "";
    const std::string name = "The recording '" + r.Path + "'";

    std::vector<uint8_t> file;
    std::string why;
    if (FileName == nullptr || !ReadWhole(FileName, &file, &why))
        return Fail("Cannot read the recording '" + r.Path + "': " + why);
    // Twelve bytes cover the magic, the version and the header size.
    if (file.size() < 12 || memcmp(file.data(), K_DemoMagic, sizeof K_DemoMagic) != 0)
        return Fail(name + " is not a recording of this game");
    // size is the header's full length, including its trailing CRC.
    const uint32_t version = K_Get16(&file[8]), size = K_Get16(&file[10]);
    // Version 1 is version 2 without a note (its field is 0 there) and
    // without recorded decisions.
    if (version < K_DEMO_OLDEST_VERSION || version > K_DEMO_VERSION)
        return Fail(name + " has format version " + std::to_string(version) + "; this game replays versions " +
                    std::to_string(K_DEMO_OLDEST_VERSION) + " to " + std::to_string(K_DEMO_VERSION));
    r.Version = version;
    r.LatchMax = LatchWhatMax(version);
    if (file.size() < K_DEMO_FIXED_HEADER + 4 || size > file.size())
        return Fail(name + " is cut short");
    const uint32_t timers = K_Get16(&file[20]), note = K_Get16(&file[22]);
    const size_t notes = K_DEMO_FIXED_HEADER + 4 * (size_t)timers;
    // The header must be exactly 24 + 4 * timers + note + 4 bytes: with 2 timers and a 5-byte note
    // that is 41. Its CRC covers everything but the last four bytes.
    if (timers > K_MAX_TIMERS || note > K_DEMO_MAX_NOTE || (version == 1 && note != 0) || size != notes + note + 4 ||
        K_DemoCrc32(file.data(), size - 4) != K_Get32(&file[size - 4]) || memchr(&file[notes], 0, note) != nullptr)
        return Fail(name + " is damaged");
    r.Note.assign((const char*)&file[notes], note);
    r.Seed = K_Get32(&file[12]);
    r.W = (int32_t)K_Get16(&file[16]);
    r.H = (int32_t)K_Get16(&file[18]);
    r.Timers = (int32_t)timers;
    for (uint32_t i = 0; i < timers; i++)
        r.PeriodMs[i] = K_Get32(&file[K_DEMO_FIXED_HEADER + 4 * i]);

    TakeBlocks(file, size);
    if (r.Ops.empty())
        return Fail(file.size() == size ? name + " holds no play" : r.Broken);
    if (!r.Broken.empty())
        K_Warn("%s; replaying the part before that", r.Broken.c_str());
    if (Seed != nullptr)
        *Seed = r.Seed;
    // Replay mode is set only on success, which returns nullptr.
    K_DemoMode = K_DEMO_REPLAY;
    return nullptr;
}

const char* KE_ReplayNote(void)
{
    // The pointer holds until the note is cleared, by a failed open or a reset.
    return K_Replay.Note.c_str();
}
