// The replay road on any bytes, as `nightshaft --play FILE` takes it:
// KE_ReplayOpen reads and checks the file, then KE_Init replays it on
// virtual time (the scripted mode, SDL's dummy drivers) into a small program
// made like the game: the same three timers, a tick that reads held keys,
// presses, the wheel, the buttons, the cursor and typed text and hands in
// checkpoints, and a frame that reads a latch as well.
//
// A file whose CRCs hold is replayed as it is. Any other is opened as it is
// (the CRC and length checks), then replayed with its CRCs made right, so
// that a mutated op still reaches the op decoder, the latch answers and the
// checkpoint checks instead of stopping at its block's CRC.
//
// Each run is kept short the way a viewer would: the harness's script quits
// after REPLAY_CAP_MS of the recording's time, and the program quits itself
// after MAX_FRAMES frames (a damaged file may hold thousands of frames at
// one moment).
//
// The seed corpus (fuzz/corpus/replay/) holds recordings of this program
// made by the engine itself, and cut or damaged copies of them:
//   NIGHTSHAFT_FUZZ_RECORD="input.script out.demo" build-fuzz/fuzz/fuzz_replay
// records the program under input.script and exits.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core.h"
#include "fuzz_support.h"

namespace {

enum : int32_t {
    REPLAY_CAP_MS = 3000,
    MAX_FRAMES = 400,
    CHECK_TICKS = 5,      // a checkpoint every fifth tick
    SCREEN_W = 64,        // a small screen keeps each frame cheap
    SCREEN_H = 48,
    FIXED_HEADER = 24,
    BLOCK_HEADER = 8,
};

uint32_t World = 0;       // the program's "world": a hash of all it saw
int32_t Ticks = 0;
int32_t Frames = 0;

void See(uint32_t Value)
{
    World = (World ^ Value) * 16777619u;
}

void OnInit()
{
    World = 2166136261u;
    Ticks = Frames = 0;
    Key_BeginReadText("");
}

void OnTick()
{
    Ticks++;
    static const int32_t Held[] = {'A', 'D', 'W', 8, 13, 27}, Pressed[] = {'R', 'M', 'W'};
    for (int32_t key : Held)
        See(Key_Down(key));
    for (int32_t key : Pressed)
        See(Key_Press(key));
    See(Mouse_WheelUp());
    See(Mouse_WheelDown());
    for (int32_t b = 0; b < 3; b++)
        See(Mouse_Down(b));
    int32_t x = 0, y = 0;
    K_CursorPos(&x, &y);
    See((uint32_t)x);
    See((uint32_t)y);
    for (const char* t = Key_EndReadText(); *t != 0; t++)
        See((uint8_t)*t);
    if (Ticks % CHECK_TICKS == 0)
        KE_Checkpoint(World);
}

void On64()
{
    See(64);
}

void On1s()
{
    See(Key_Press('1'));
}

void OnDraw()
{
    See(Key_Press(13));
    if (++Frames >= MAX_FRAMES)
        KE_Quit();
}

// A fresh engine with the program's screen, timers and procedures.
void Program()
{
    K_Reset();
    KE_ChangeScreenOptions(SCREEN_W, SCREEN_H, 32, 0, 0, 0);
    KE_RegProcedure(KE_PROC_INIT, OnInit);
    KE_RegProcedure(KE_PROC_DRAW, OnDraw);
    Timer_Create(OnTick, 10, 4);
    Timer_Create(On64, 64, 4);
    Timer_Create(On1s, 1000, 4);
}

uint32_t Get32(const uint8_t* P)
{
    return (uint32_t)P[0] | (uint32_t)P[1] << 8 | (uint32_t)P[2] << 16 | (uint32_t)P[3] << 24;
}

void Put32(uint8_t* P, uint32_t V)
{
    for (int i = 0; i < 4; i++)
        P[i] = (uint8_t)(V >> (8 * i));
}

// The header's CRC and every block's, as far as their lengths lay them out.
std::vector<uint8_t> WithRightCrcs(const uint8_t* Data, size_t Size)
{
    std::vector<uint8_t> f(Data, Data + Size);
    if (Size < FIXED_HEADER + 4)
        return f;
    const size_t header = (size_t)f[10] | (size_t)f[11] << 8;
    if (header < FIXED_HEADER + 4 || header > Size)
        return f;
    Put32(&f[header - 4], (uint32_t)crc32(0, f.data(), (uInt)(header - 4)));
    for (size_t pos = header; Size - pos >= BLOCK_HEADER;) {
        const uint32_t length = Get32(&f[pos]);
        if (length == 0 || length > Size - pos - BLOCK_HEADER)
            break;
        Put32(&f[pos + 4], (uint32_t)crc32(0, &f[pos + BLOCK_HEADER], length));
        pos += BLOCK_HEADER + length;
    }
    return f;
}

void Replay(const std::vector<uint8_t>& File)
{
    WriteInput("fuzz.demo", File.data(), File.size());
    Program();
    uint32_t seed = 0;
    if (KE_ReplayOpen("fuzz.demo", &seed) != nullptr)
        return;
    KE_Init(16, 0);
    // The replay is over: it ran true, was stopped with a reason, or the
    // harness ended it. A reason is never empty.
    const char* error = KE_ReplayError();
    if (error != nullptr && error[0] == 0)
        abort();
    if (Frames > MAX_FRAMES)
        abort();
}

// Records the program under a script into a file, for the seed corpus.
void RecordSeed(const char* Request)
{
    char script[4096], out[4096];
    if (sscanf(Request, "%4095s %4095s", script, out) != 2)
        abort();
    Program();
    setenv("KESTA_SCRIPT", script, 1);
    if (!KE_RecordStart(out, 0xC0FFEE))
        abort();
    KE_Init(16, 0);
    printf("recorded %s: %d ticks, %d frames\n", out, Ticks, Frames);
    exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (const char* request = getenv("NIGHTSHAFT_FUZZ_RECORD"))
        RecordSeed(request);
    EnterScratch("replay", "");
    // The viewer's limit: the replay stops at this moment of the recording.
    const std::string cap = std::to_string(REPLAY_CAP_MS) + " quit\n";
    WriteInput("cap.script", (const uint8_t*)cap.data(), cap.size());
    setenv("KESTA_SCRIPT", "cap.script", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::vector<uint8_t> asIs(Data, Data + Size), right = WithRightCrcs(Data, Size);
    if (asIs != right) {
        WriteInput("fuzz.demo", Data, Size);
        Program();
        KE_ReplayOpen("fuzz.demo", nullptr);
    }
    Replay(right);
    K_Reset();
    return 0;
}
