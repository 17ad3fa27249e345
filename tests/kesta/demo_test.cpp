// Recording and replay inside the engine: a replay makes the same calls in
// the same order and the program sees the same input, whether the run was
// scripted or real; the viewer's keys steer it; damaged, cut or foreign
// files are refused or stopped with a message; a recording that cannot be
// written never stops the run.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "kesta_fixture.h"

namespace {

std::vector<std::string> Log;
int32_t Ticks = 0;
int32_t Frames = 0;
int32_t QuitAtTick = 0;            // the program quits itself on this tick (0: never)
bool ReadOtherKey = false;         // a "different build": reads B where the recording read A
bool LogTime = true;
bool SlowCalls = false;            // calls that take a few milliseconds, as a real game's may

std::string Cursor()
{
    int32_t x = 0, y = 0;
    K_CursorPos(&x, &y);
    return std::to_string(x) + "," + std::to_string(y);
}

void OnInit()
{
    Key_BeginReadText("");
}

// What the 10 ms timer sees, in full.
void OnTick()
{
    Ticks++;
    std::string e = "t" + std::to_string(Ticks);
    if (LogTime)
        e += "@" + std::to_string(K_NowUs() / 1000);
    e += " A" + std::to_string(Key_Down('A')) + std::to_string(Key_Press(ReadOtherKey ? 'B' : 'A'));
    e += " W" + std::to_string(Mouse_WheelUp()) + std::to_string(Mouse_WheelDown());
    e += " M" + std::to_string(Mouse_Down(0)) + std::to_string(Mouse_Down(1));
    e += " C" + Cursor() + " T" + Key_EndReadText();
    Log.push_back(e);
    if (SlowCalls)
        SDL_Delay(2);
    if (Ticks % 10 == 0)
        KE_Checkpoint((uint32_t)Ticks * 2654435761u);
    if (Ticks == QuitAtTick)
        KE_Quit();
}

void On64()
{
    Log.push_back("s" + std::to_string(Ticks));
}

// The frame reads a latch too, as the game's medkit key does.
void OnDraw()
{
    Frames++;
    Log.push_back("f" + std::to_string(Ticks) + " E" + std::to_string(Key_Press(13)));
}

class Demo : public KestaTest {
protected:
    void SetUp() override
    {
        KestaTest::SetUp();
        Program();
    }

    void Program()
    {
        Log.clear();
        Ticks = Frames = 0;
        QuitAtTick = 0;
        ReadOtherKey = false;
        LogTime = true;
        SlowCalls = false;
        KE_RegProcedure(KE_PROC_INIT, OnInit);
        KE_RegProcedure(KE_PROC_DRAW, OnDraw);
        Timer_Create(OnTick, 10, 4);
        Timer_Create(On64, 64, 4);
    }

    // A fresh engine with the same program, as a second start of it would be.
    void Restart()
    {
        unsetenv("KESTA_SCRIPT");
        K_Reset();
        Program();
    }

    std::vector<std::string> Record(const std::string& Script, uint32_t Seed = 77)
    {
        EXPECT_TRUE(KE_RecordStart(PathOf("run.demo").c_str(), Seed));
        RunScript(Script);
        return Log;
    }

    // Replays run.demo under a script that only takes time (as fast as the machine goes).
    std::vector<std::string> ReplayFast(uint32_t* Seed = nullptr)
    {
        Restart();
        uint32_t seed = 0;
        const char* error = KE_ReplayOpen(PathOf("run.demo").c_str(), &seed);
        EXPECT_EQ(error, nullptr) << error;
        if (Seed != nullptr)
            *Seed = seed;
        RunScript("100000000 quit\n");
        return Log;
    }

    std::string Bytes(const std::string& Name) const
    {
        std::ifstream in(PathOf(Name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

const char* const Busy =
    "0 mousemove 10 20\n"
    "35 keydown 65\n"
    "52 keyup 65\n"
    "100 wheelup\n"
    "105 wheeldown\n"
    "130 tap 13\n"
    "200 buttondown 1\n"
    "230 buttondown 0\n"
    "260 buttonup 1\n"
    "300 mousemove 400 -30\n"
    "310 text Hi\n"
    "320 keydown 8\n"
    "330 keydown 8\n"       // Backspace repeating
    "340 keyup 8\n"
    "400 tap 65\n"          // pressed and never read within its life: the latch expires
    "650 keydown 65\n"
    "700 quit\n";

TEST_F(Demo, AScriptedRunReplaysWithTheSameCallsInputAndSeed)
{
    const std::vector<std::string> recorded = Record(Busy, 0xDEADBEEF);
    ASSERT_GT(recorded.size(), 100u);
    // The recording saw what the script did.
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "t4@40 A11 W00 M00 C10,20 T"), recorded.end());
    uint32_t seed = 0;
    EXPECT_EQ(ReplayFast(&seed), recorded);
    EXPECT_EQ(seed, 0xDEADBEEFu);
    EXPECT_EQ(KE_ReplayError(), nullptr);
}

TEST_F(Demo, AReplayInRealTimeKeepsThePaceAndTheCalls)
{
    const std::vector<std::string> recorded = Record("0 mousemove 5 5\n120 tap 65\n300 quit\n");
    Restart();
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    const uint32_t start = SDL_GetTicks();
    KE_Init(16, 0);
    const uint32_t took = SDL_GetTicks() - start;
    EXPECT_EQ(Log, recorded);
    EXPECT_EQ(KE_ReplayError(), nullptr);
    // 300 ms of play are shown at the speed they were played.
    EXPECT_GE(took, 280u);
}

// Input for a real run, pushed as the window system would deliver it.
void PushKey(SDL_Scancode Code, bool Down)
{
    SDL_Event e = {};
    e.type = Down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = Code;
    e.key.windowID = K_WindowId;
    SDL_PushEvent(&e);
}

void PushMotion(int32_t X, int32_t Y)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = X;
    e.motion.y = Y;
    e.motion.windowID = K_WindowId;
    SDL_PushEvent(&e);
}

void PushWheel(int32_t Y)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = Y;
    e.wheel.windowID = K_WindowId;
    SDL_PushEvent(&e);
}

void PushFocusLost()
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = K_WindowId;
    SDL_PushEvent(&e);
}

// A player at the keyboard, in real time.
void PlayerTick()
{
    if (SlowCalls)
        SDL_Delay(2);
    OnTick();
    switch (Ticks) {
    case 3: PushKey(SDL_SCANCODE_A, true); PushMotion(100, 200); break;
    case 9: PushKey(SDL_SCANCODE_A, false); PushWheel(1); break;
    case 14: PushKey(SDL_SCANCODE_A, true); PushKey(SDL_SCANCODE_RETURN, true); break;
    case 20: PushFocusLost(); PushMotion(-4, 7); break;
    case 30: PushKey(SDL_SCANCODE_RETURN, false); break;
    default: break;
    }
}

TEST_F(Demo, ARealRunReplaysWithTheSameCallsAndInput)
{
    unsetenv("KESTA_SCRIPT");
    K_Reset();
    Log.clear();
    Ticks = Frames = 0;
    QuitAtTick = 50;
    LogTime = false;   // a real run's moments are kept to the millisecond
    SlowCalls = true;  // reads and checkpoints fall in later milliseconds than their calls
    KE_RegProcedure(KE_PROC_INIT, OnInit);
    KE_RegProcedure(KE_PROC_DRAW, OnDraw);
    Timer_Create(PlayerTick, 10, 4);
    Timer_Create(On64, 64, 4);
    ASSERT_TRUE(KE_RecordStart(PathOf("run.demo").c_str(), 5));
    KE_Init(16, 0);
    const std::vector<std::string> recorded = Log;
    ASSERT_EQ(Ticks, 50);
    // The player's input reached the program.
    bool sawA = false, sawCursor = false;
    for (const std::string& e : recorded) {
        sawA = sawA || e.find(" A1") != std::string::npos;
        sawCursor = sawCursor || e.find(" C100,200") != std::string::npos;
    }
    ASSERT_TRUE(sawA && sawCursor);

    // The replay gets no pushed input, only the recording.
    Restart();
    QuitAtTick = 50;
    LogTime = false;
    SlowCalls = false;
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    RunScript("100000000 quit\n");
    EXPECT_EQ(Log, recorded);
    EXPECT_EQ(KE_ReplayError(), nullptr) << KE_ReplayError();
}

// ---------------------------------------------------------------- viewer's keys

uint32_t FrameTicks[400];
std::vector<SDL_Scancode> KeysAtFrame[400];
std::vector<std::string> Bars;   // the replay's bar at each frame
// Space once more, this long after the frame's own Space (0: never), timed
// from that press so a slow machine cannot shorten the pause.
uint32_t SpaceAgainAfterMs = 0;
SDL_TimerID SpaceAgain = 0;

Uint32 PressLater(Uint32, void* Code)
{
    PushKey((SDL_Scancode)(intptr_t)Code, true);
    return 0;
}

void ViewerFrame()
{
    char bar[160] = "";
    Bars.push_back(K_ViewerText(bar, sizeof bar) ? bar : "(none)");
    if (Frames < 400) {
        FrameTicks[Frames] = SDL_GetTicks();
        for (SDL_Scancode k : KeysAtFrame[Frames]) {
            PushKey(k, true);
            if (k == SDL_SCANCODE_SPACE && SpaceAgainAfterMs > 0 && SpaceAgain == 0)
                SpaceAgain = SDL_AddTimer(SpaceAgainAfterMs, PressLater, (void*)(intptr_t)SDL_SCANCODE_SPACE);
        }
    }
    OnDraw();
}

class Viewer : public Demo {
protected:
    std::vector<std::string> Recorded;

    void SetUp() override
    {
        Demo::SetUp();
        for (auto& k : KeysAtFrame)
            k.clear();
        Bars.clear();
        SpaceAgainAfterMs = 0;
        SpaceAgain = 0;
        Recorded = Record("0 mousemove 1 1\n100 tap 65\n1000 quit\n");
        Restart();
        KE_RegProcedure(KE_PROC_DRAW, ViewerFrame);
        ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    }
};

TEST_F(Viewer, SpacePausesWithoutDrawingAndSpaceGoesOn)
{
    KeysAtFrame[5] = {SDL_SCANCODE_SPACE};
    SDL_InitSubSystem(SDL_INIT_TIMER);
    SpaceAgainAfterMs = 500;
    KE_Init(16, 0);
    ASSERT_NE(SpaceAgain, 0);
    SDL_RemoveTimer(SpaceAgain);
    // Nothing was drawn while paused; then the replay went on to its end, the same.
    EXPECT_GE(FrameTicks[6] - FrameTicks[5], 400u);
    EXPECT_EQ(Log, Recorded);
    EXPECT_EQ(KE_ReplayError(), nullptr);
}

TEST_F(Viewer, TheRightArrowPlaysFourTimesFaster)
{
    KeysAtFrame[0] = {SDL_SCANCODE_RIGHT};
    const uint32_t start = SDL_GetTicks();
    KE_Init(16, 0);
    const uint32_t took = SDL_GetTicks() - start;
    EXPECT_EQ(Log, Recorded);
    // A second of play in about a quarter of a second, far less than a second.
    EXPECT_LT(took, 700u);
}

// A bar over the picture says that it is a replay, where it is and how
// long, how it plays and which keys steer it; the right arrow switches
// between four times faster and the speed it was played at.
TEST_F(Viewer, TheBarSaysItIsAReplayWhereItIsAndHowItPlays)
{
    char bar[160];
    EXPECT_FALSE(K_ViewerText(bar, sizeof bar)) << "no replay watched yet";
    Restart();
    const std::vector<std::string> recorded = Record("0 mousemove 1 1\n2600 quit\n");
    Restart();
    KE_RegProcedure(KE_PROC_DRAW, ViewerFrame);
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    Bars.clear();
    KeysAtFrame[3] = {SDL_SCANCODE_RIGHT};
    KeysAtFrame[30] = {SDL_SCANCODE_RIGHT};
    KE_Init(16, 0);
    EXPECT_EQ(Log, recorded);
    ASSERT_GT(Bars.size(), 40u);
    EXPECT_EQ(Bars[1], "REPLAY 0:00 / 0:02\nSPACE: PAUSE   RIGHT: 4X   ESC: END\n");
    EXPECT_EQ(Bars[10], "REPLAY 0:00 / 0:02   4X\nSPACE: PAUSE   RIGHT: 1X   ESC: END\n") << "a tap, not a hold";
    EXPECT_EQ(Bars.back(), "REPLAY 0:02 / 0:02\nSPACE: PAUSE   RIGHT: 4X   ESC: END\n")
        << "tapped again: as it was played, to its end";
    EXPECT_FALSE(K_ViewerText(bar, sizeof bar)) << "the replay is over";
}

TEST_F(Viewer, EscapeEndsTheReplayAndIsNotAnError)
{
    KeysAtFrame[10] = {SDL_SCANCODE_ESCAPE};
    KE_Init(16, 0);
    EXPECT_LT(Log.size(), Recorded.size());
    EXPECT_EQ(Log, std::vector<std::string>(Recorded.begin(), Recorded.begin() + (long)Log.size()));
    EXPECT_EQ(KE_ReplayError(), nullptr);
}

// ---------------------------------------------------------------- a replay that goes a different way

TEST_F(Demo, AProgramThatReadsOtherInputIsStoppedAndNamed)
{
    Record(Busy);
    Restart();
    ReadOtherKey = true;
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    RunScript("100000000 quit\n");
    ASSERT_NE(KE_ReplayError(), nullptr);
    EXPECT_NE(std::string(KE_ReplayError()).find("went a different way from the recording at 0:00"), std::string::npos)
        << KE_ReplayError();
    // It stopped at the first read that differed: the tick that read A.
    EXPECT_LT(Ticks, 10);
}

uint32_t Drift = 0;
void DriftingTick()
{
    OnTick();
    if (Ticks == 30)
        KE_Checkpoint(Drift);
}

TEST_F(Demo, AWorldThatDiffersAtACheckpointIsStoppedAndNamed)
{
    K_Reset();
    Log.clear();
    Ticks = 0;
    Drift = 1;
    KE_RegProcedure(KE_PROC_DRAW, OnDraw);
    Timer_Create(DriftingTick, 10, 4);
    Timer_Create(On64, 64, 4);
    Record("500 quit\n");
    Restart();
    K_Reset();
    Log.clear();
    Ticks = 0;
    Drift = 2;
    KE_RegProcedure(KE_PROC_DRAW, OnDraw);
    Timer_Create(DriftingTick, 10, 4);
    Timer_Create(On64, 64, 4);
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    RunScript("100000000 quit\n");
    ASSERT_NE(KE_ReplayError(), nullptr);
    EXPECT_NE(std::string(KE_ReplayError()).find("the world differs"), std::string::npos) << KE_ReplayError();
    EXPECT_EQ(Ticks, 30);
}

// Init and quit run outside the recorded calls: what they hand in or read
// is neither stored nor checked, in a recording and in its replay alike.
void CheckingInit()
{
    OnInit();
    KE_Checkpoint(0x1234);
    Log.push_back("init E" + std::to_string(Key_Press(13)));
}

void CheckingQuit()
{
    KE_Checkpoint(0x5678);
    Log.push_back("quit Q" + std::to_string(Key_Press('Q')));
}

TEST_F(Demo, CheckpointsAndReadsInInitAndQuitDoNotStopAReplay)
{
    KE_RegProcedure(KE_PROC_INIT, CheckingInit);
    KE_RegProcedure(KE_PROC_QUIT, CheckingQuit);
    const std::vector<std::string> recorded = Record("100 tap 13\n290 tap 81\n300 quit\n");
    Restart();
    KE_RegProcedure(KE_PROC_INIT, CheckingInit);
    KE_RegProcedure(KE_PROC_QUIT, CheckingQuit);
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    RunScript("100000000 quit\n");
    EXPECT_EQ(KE_ReplayError(), nullptr) << KE_ReplayError();
    EXPECT_EQ(Log, recorded);
    // Q, pressed and read by no call, is still there for quit, replayed or not.
    EXPECT_EQ(Log.back(), "quit Q1");
}

TEST_F(Demo, AProgramWithOtherTimersIsRefusedBeforeItStarts)
{
    Record("100 quit\n");
    Restart();
    Timer_Create(On64, 1000, 4);
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    RunScript("100000000 quit\n");
    EXPECT_TRUE(Log.empty());
    ASSERT_NE(KE_ReplayError(), nullptr);
    EXPECT_NE(std::string(KE_ReplayError()).find("other timers"), std::string::npos);
}

// ---------------------------------------------------------------- damaged files

// Block boundaries of a recording: the header's size, then each block's start.
std::vector<size_t> Blocks(const std::string& File)
{
    std::vector<size_t> at;
    size_t pos = (uint8_t)File[10] | (size_t)(uint8_t)File[11] << 8;
    while (pos + 8 <= File.size()) {
        at.push_back(pos);
        const size_t length = (uint8_t)File[pos] | (size_t)(uint8_t)File[pos + 1] << 8 |
                              (size_t)(uint8_t)File[pos + 2] << 16 | (size_t)(uint8_t)File[pos + 3] << 24;
        pos += 8 + length;
    }
    return at;
}

TEST_F(Demo, FilesThatAreNoWholeRecordingAreRefusedWithAReason)
{
    // A run long enough for several blocks (one a second).
    Record("0 mousemove 3 3\n1500 tap 65\n3500 quit\n");
    const std::string good = Bytes("run.demo");
    ASSERT_GE(Blocks(good).size(), 3u);
    std::string otherVersion = good, badHeader = good, oldWithNote = good, noteLength = good;
    otherVersion[8] = 4;
    badHeader[13] ^= 0x40;   // the seed, under the header's CRC
    oldWithNote[8] = 1;      // version 1 has no note: its length must be 0
    oldWithNote[22] = 1;
    noteLength[22] = 1;      // a note the header's size does not hold
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Says;
    } cases[] = {
        {"empty", "", "is not a recording"},
        {"text", "just some words that are not a recording at all", "is not a recording"},
        {"version", otherVersion, "has format version 4; this game replays versions 1 to 3"},
        {"header", badHeader, "is damaged"},
        {"note in version 1", oldWithNote, "is damaged"},
        {"note past the header", noteLength, "is damaged"},
        {"header cut", good.substr(0, 20), "is cut short"},
        {"no blocks", good.substr(0, Blocks(good)[0]), "holds no play"},
        {"first block cut", good.substr(0, Blocks(good)[0] + 9), "is cut short after 0:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write("bad.demo", c.Bytes);
        uint32_t seed = 12345;
        const char* error = KE_ReplayOpen(PathOf("bad.demo").c_str(), &seed);
        ASSERT_NE(error, nullptr);
        EXPECT_NE(std::string(error).find(c.Says), std::string::npos) << error;
        EXPECT_NE(std::string(error).find("bad.demo"), std::string::npos) << error;
        EXPECT_EQ(seed, 12345u);
    }
    const char* missing = KE_ReplayOpen(PathOf("absent.demo").c_str(), nullptr);
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(std::string(missing).find("Cannot read the recording"), std::string::npos) << missing;
}

// The program's note (what it plays) comes back from the replay whole; a
// recording made before notes (version 1) has none and still replays.
TEST_F(Demo, TheProgramsNoteComesBackFromTheReplay)
{
    const std::string note = "level 0badf00d /home/someone/мой уровень.bmp";
    ASSERT_TRUE(KE_RecordStart(PathOf("run.demo").c_str(), 5));
    EXPECT_TRUE(KE_RecordNote(note.c_str()));
    EXPECT_TRUE(KE_RecordNote(std::string(16384, 'x').c_str())) << "as long as a header holds";
    EXPECT_FALSE(KE_RecordNote(std::string(16385, 'x').c_str())) << "longer than a header holds";
    EXPECT_TRUE(KE_RecordNote(note.c_str()));
    RunScript(Busy);
    const std::vector<std::string> recorded = Log;
    const std::string bytes = Bytes("run.demo");
    EXPECT_EQ(bytes[8], 3) << "the format version";
    EXPECT_NE(bytes.find(note), std::string::npos);

    uint32_t seed = 0;
    EXPECT_EQ(ReplayFast(&seed), recorded);
    EXPECT_EQ(seed, 5u);
    EXPECT_EQ(std::string(KE_ReplayNote()), note);

    // Without a note, an empty one; a note before the recording starts is refused.
    Restart();
    EXPECT_FALSE(KE_RecordNote("early"));
    Record(Busy);
    Restart();
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    EXPECT_STREQ(KE_ReplayNote(), "");

    // A version 1 recording (the kept real game) opens, with no note.
    Restart();
    const char* error = KE_ReplayOpen(TEST_SOURCE_DIR "/e2e/golden/golden.demo", nullptr);
    EXPECT_EQ(error, nullptr) << error;
    EXPECT_STREQ(KE_ReplayNote(), "");
}

TEST_F(Demo, ARecordingCutOrDamagedMidwayPlaysItsIntactPartThenSaysSo)
{
    const std::vector<std::string> recorded = Record("0 mousemove 3 3\n1500 tap 65\n3500 quit\n");
    const std::string good = Bytes("run.demo");
    const std::vector<size_t> blocks = Blocks(good);
    ASSERT_GE(blocks.size(), 3u);
    std::string flipped = good;
    flipped[blocks[2] + 12] ^= 0x01;
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Says;
    } cases[] = {
        {"cut", good.substr(0, blocks[2] + 20), "is cut short after 0:0"},
        {"flipped", flipped, "is damaged after 0:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write("run.demo", c.Bytes);
        testing::internal::CaptureStderr();
        const std::vector<std::string> replayed = ReplayFast();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.Says), std::string::npos) << err;
        ASSERT_NE(KE_ReplayError(), nullptr);
        EXPECT_NE(std::string(KE_ReplayError()).find(c.Says), std::string::npos) << KE_ReplayError();
        // What was shown is what was played, as far as it goes.
        ASSERT_GT(replayed.size(), 100u);
        ASSERT_LT(replayed.size(), recorded.size());
        EXPECT_EQ(replayed, std::vector<std::string>(recorded.begin(), recorded.begin() + (long)replayed.size()));
    }
}

// ---------------------------------------------------------------- outside decisions and the focus

// A program that asks after the focus every tick, as the game does to pause,
// and on tick 5 takes a decision from outside the recording (a file of the
// player's, which the replaying machine may not have).
bool Outside = false;
void DecidingTick()
{
    Ticks++;
    std::string e = "t" + std::to_string(Ticks) + " F" + std::to_string(KE_FocusLost());
    if (Ticks == 5)
        e += " D" + std::to_string(KE_Recorded(Outside));
    e += " A" + std::to_string(Key_Down('A')) + std::to_string(Key_Press('A'));
    Log.push_back(e);
}

class Deciding : public Demo {
protected:
    // A fresh engine with this program alone.
    void Start(bool Decides)
    {
        unsetenv("KESTA_SCRIPT");
        K_Reset();
        Log.clear();
        Ticks = Frames = 0;
        Outside = Decides;
        Timer_Create(DecidingTick, 10, 4);
    }
};

TEST_F(Deciding, AReplayTakesTheRecordedDecisionAndSeesTheFocusLostAtTheSameCall)
{
    for (bool decided : {true, false}) {
        SCOPED_TRACE(decided);
        Start(decided);
        const std::vector<std::string> recorded = Record("0 keydown 65\n25 focuslost\n60 tap 65\n100 quit\n");
        // The loss came between ticks 2 and 3: once, with the held key gone;
        // a press after it is a new press.
        ASSERT_GE(recorded.size(), 9u);
        EXPECT_EQ(recorded[0], "t1 F0 A11");
        EXPECT_EQ(recorded[1], "t2 F0 A10");
        EXPECT_EQ(recorded[2], "t3 F1 A00");
        EXPECT_EQ(recorded[3], "t4 F0 A00");
        EXPECT_EQ(recorded[4], "t5 F0 D" + std::to_string(decided) + " A00");
        EXPECT_EQ(recorded[5], "t6 F0 A11");

        // The replaying machine would decide the other way: the recording wins.
        Start(!decided);
        ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
        RunScript("100000000 quit\n");
        EXPECT_EQ(KE_ReplayError(), nullptr) << KE_ReplayError();
        EXPECT_EQ(Log, recorded);
    }
}

// Closing the window: without a close key the run ends there; with one, the
// program is handed a press of that key instead (so it may ask first), which
// the recording keeps and a replay presses again.
TEST_F(Demo, ClosingTheWindowPressesTheCloseKeyWhenTheProgramHasOne)
{
    // The program quits on the tick after it saw the key.
    static bool sawClose = false;
    sawClose = false;
    const auto closing = [] {
        Ticks++;
        const bool close = Key_Press(0x0E);
        Log.push_back("t" + std::to_string(Ticks) + " X" + std::to_string(close));
        if (sawClose)
            KE_Quit();
        sawClose = sawClose || close;
    };
    // Closed between ticks 4 and 5: without a close key the run ends there;
    // with one, tick 5 sees the key and tick 6 quits.
    const struct {
        int32_t CloseKey;
        size_t Ticks;       // the tick the run ended on
        bool Seen;
    } cases[] = {{0, 4, false}, {0x0E, 6, true}};
    // The engine afresh, its timer counting the ticks and watching for the key.
    const auto fresh = [&] {
        unsetenv("KESTA_SCRIPT");
        K_Reset();
        Log.clear();
        Ticks = 0;
        sawClose = false;
        Timer_Create(closing, 10, 4);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CloseKey);
        fresh();
        KE_SetCloseKey(c.CloseKey);
        ASSERT_TRUE(KE_RecordStart(PathOf("run.demo").c_str(), 5));
        RunScript("45 close\n1000 quit\n");
        const std::vector<std::string> recorded = Log;
        ASSERT_EQ(recorded.size(), c.Ticks) << "the loop ended where it should";
        EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "t5 X1"), c.Seen ? 1 : 0);
        // Replayed with no close key set: the recording presses it all the same.
        fresh();
        ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
        RunScript("100000000 quit\n");
        EXPECT_EQ(KE_ReplayError(), nullptr) << KE_ReplayError();
        EXPECT_EQ(Log, recorded);
    }
}

// The header with another version, its CRC made right.
std::string WithVersion(std::string File, uint8_t Version)
{
    File[8] = (char)Version;
    const size_t size = (uint8_t)File[10] | (size_t)(uint8_t)File[11] << 8;
    const uint32_t crc = (uint32_t)crc32(0, (const Bytef*)File.data(), (uInt)(size - 4));
    for (int i = 0; i < 4; i++)
        File[size - 4 + i] = (char)(crc >> (8 * i));
    return File;
}

TEST_F(Deciding, VersionOneFilesStillReplayButCannotHoldADecision)
{
    // Written as version 3; without a decision in it, it is a version 1 file.
    Start(false);
    const std::vector<std::string> plain = Record("60 tap 65\n100 quit\n");
    EXPECT_EQ(Bytes("run.demo")[8], 3);
    Write("run.demo", WithVersion(Bytes("run.demo"), 1));
    Start(false);
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    RunScript("100000000 quit\n");
    EXPECT_EQ(KE_ReplayError(), nullptr) << KE_ReplayError();
    EXPECT_EQ(Log, plain);

    // A version 1 file that holds one is no file that version wrote.
    Start(true);
    Record("60 tap 65\n100 quit\n");
    Write("run.demo", WithVersion(Bytes("run.demo"), 1));
    Start(true);
    testing::internal::CaptureStderr();
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is damaged after 0:00"), std::string::npos) << err;
}

// ---------------------------------------------------------------- taps and older recordings

// A program that logs what each kind of call sees held, and reads latches
// in an order a test chooses.
bool ReadBFirst = false;

void TapTick()
{
    Ticks++;
    std::string e = "t" + std::to_string(Ticks) + " A" + std::to_string(Key_Down('A')) +
                    std::to_string(Mouse_Down(1)) + std::to_string(Key_Down(0xC3));
    if (ReadBFirst)
        e += " B" + std::to_string(Key_Press('B'));
    e += " P" + std::to_string(Key_Press('A'));
    Log.push_back(e);
}

void TapFrame()
{
    Frames++;
    Log.push_back("f" + std::to_string(Frames) + " A" + std::to_string(Key_Down('A')) + std::to_string(Mouse_Down(1)));
}

class Taps : public Demo {
protected:
    void SetUp() override
    {
        Demo::SetUp();
        TapProgram();
    }

    void TapProgram(void)
    {
        K_Reset();
        Log.clear();
        Ticks = Frames = 0;
        ReadBFirst = false;
        KE_RegProcedure(KE_PROC_DRAW, TapFrame);
        Timer_Create(TapTick, 10, 4);
    }

    std::vector<std::string> ReplayAs(uint8_t Version, bool BFirst)
    {
        Write("run.demo", WithVersion(Bytes("run.demo"), Version));
        unsetenv("KESTA_SCRIPT");
        TapProgram();
        ReadBFirst = BFirst;
        EXPECT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
        RunScript("100000000 quit\n");
        return Log;
    }

    static std::string At(const std::vector<std::string>& Log, const std::string& Prefix)
    {
        for (const std::string& e : Log)
            if (e.rfind(Prefix, 0) == 0)
                return e;
        return "";
    }
};

// A touchpad's tap or a quick click: pressed and let go before the next
// call. The next tick and the next frame each see it held once; a key, a
// mouse button and a pad's part alike.
const char* const QuickTaps =
    "25 keydown 65\n25 keyup 65\n25 buttondown 1\n25 buttonup 1\n"
    "25 padattach\n26 padbutton a down\n26 padbutton a up\n"
    "80 quit\n";

TEST_F(Taps, APressLetGoBeforeTheNextCallIsHeldOnceForEachKindOfCall)
{
    RunScript(QuickTaps);
    EXPECT_EQ(At(Log, "t2 "), "t2 A000 P0");
    EXPECT_EQ(At(Log, "t3 "), "t3 A111 P1") << "the tick after the taps sees all three held";
    EXPECT_EQ(At(Log, "t4 "), "t4 A000 P0") << "once";
    EXPECT_EQ(At(Log, "f2 "), "f2 A00");
    EXPECT_EQ(At(Log, "f3 "), "f3 A11") << "so does the frame after them (at 33 ms)";
    EXPECT_EQ(At(Log, "f4 "), "f4 A00");
}

TEST_F(Taps, ARecordingReplaysItsTapsAndAnOlderOneAsItWasMade)
{
    ASSERT_TRUE(KE_RecordStart(PathOf("run.demo").c_str(), 3));
    RunScript(QuickTaps);
    const std::vector<std::string> recorded = Log;
    EXPECT_EQ(Bytes("run.demo")[8], 3);
    EXPECT_EQ(ReplayAs(3, false), recorded);
    EXPECT_EQ(KE_ReplayError(), nullptr) << KE_ReplayError();

    // A version 2 file was made when a tap that came and went was not held:
    // it replays so (its latch answers are its own).
    const std::vector<std::string> old = ReplayAs(2, false);
    EXPECT_EQ(KE_ReplayError(), nullptr) << KE_ReplayError();
    EXPECT_EQ(At(old, "t3 "), "t3 A000 P1");
    EXPECT_EQ(At(old, "f3 "), "f3 A00");
}

// Builds before version 3 read their latches in their own order; this one
// reads them in another, so an older recording's answers are matched, in
// each call, by what was read. A newer one holds its own order.
TEST_F(Taps, AnOlderRecordingsPressesAreMatchedByWhatWasRead)
{
    ASSERT_TRUE(KE_RecordStart(PathOf("run.demo").c_str(), 3));
    RunScript("15 keydown 65\n45 keyup 65\n60 quit\n");
    const std::string press = At(Log, "t2 ");
    ASSERT_EQ(press, "t2 A100 P1");

    const std::vector<std::string> old = ReplayAs(2, true);
    EXPECT_EQ(KE_ReplayError(), nullptr) << KE_ReplayError();
    EXPECT_EQ(At(old, "t2 "), "t2 A100 B0 P1") << "the press answers the read of its key";

    ReplayAs(3, true);
    ASSERT_NE(KE_ReplayError(), nullptr);
    EXPECT_NE(std::string(KE_ReplayError()).find("an input read"), std::string::npos) << KE_ReplayError();
}

// ---------------------------------------------------------------- writing

TEST_F(Demo, ARecordingThatCannotBeWrittenNeverStopsTheRun)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(KE_RecordStart(PathOf("no/such/folder/run.demo").c_str(), 1));
    RunScript("300 quit\n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Ticks, 29);   // the quit comes before the timers of its moment
    EXPECT_NE(err.find("cannot write the recording"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    // A disk that fills up during the run: one line, and the run goes on.
    Restart();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(KE_RecordStart("/dev/full", 1));
    RunScript("2500 quit\n");
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Ticks, 249);
    EXPECT_NE(err.find("cannot write the recording '/dev/full'"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(Demo, AMinuteOfBusyPlayStaysSmall)
{
    // The mouse on the move every frame, keys and the button going, the
    // wheel turning: far more than a player does.
    std::string script;
    for (int32_t ms = 0; ms < 60000; ms += 16)
        script += std::to_string(ms) + " mousemove " + std::to_string(ms / 16 % 800) + " " + std::to_string(ms / 7 % 600) + "\n";
    for (int32_t ms = 0; ms < 60000; ms += 250)
        script += std::to_string(ms) + " tap " + std::to_string(65 + ms / 250 % 4) + "\n" + std::to_string(ms) +
                  (ms / 250 % 2 ? " buttondown 1\n" : " buttonup 1\n") + std::to_string(ms) + " wheelup\n";
    script += "60000 quit\n";
    // Commands must come in time order.
    std::vector<std::pair<int32_t, std::string>> lines;
    size_t pos = 0;
    while (pos < script.size()) {
        const size_t end = script.find('\n', pos);
        const std::string line = script.substr(pos, end - pos);
        lines.push_back({std::stoi(line), line});
        pos = end + 1;
    }
    std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
    script.clear();
    for (auto& l : lines)
        script += l.second + "\n";

    const std::vector<std::string> recorded = Record(script);
    const size_t size = Bytes("run.demo").size();
    RecordProperty("bytes_per_busy_minute", (int)size);
    std::printf("a busy minute of play takes %zu bytes\n", size);
    EXPECT_LT(size, 150u * 1024);
    EXPECT_EQ(ReplayFast(), recorded);
}

}  // namespace
