// The main loop under virtual time: the order of the program's procedures,
// frames per virtual second, timer periods and their order, quitting, and the
// script's own rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesta_fixture.h"

namespace {

std::vector<std::string> Log;

// Each entry: what ran, at which virtual millisecond (or microsecond for frames).
void Note(const char* What)
{
    Log.push_back(std::string(What) + "@" + std::to_string(K_NowUs() / 1000));
}

void OnInit() { Note("init"); }
void OnDraw() { Log.push_back("draw@" + std::to_string(K_NowUs())); }
void OnQuit() { Note("quit"); }
void On10() { Note("t10"); }
void On64() { Note("t64"); }
void On1000() { Note("t1000"); }

int Count(const std::string& Prefix)
{
    int n = 0;
    for (const std::string& e : Log)
        n += e.rfind(Prefix + "@", 0) == 0;
    return n;
}

class Loop : public KestaTest {
protected:
    void SetUp() override
    {
        KestaTest::SetUp();
        Log.clear();
        KE_RegProcedure(KE_PROC_INIT, OnInit);
        KE_RegProcedure(KE_PROC_DRAW, OnDraw);
        KE_RegProcedure(KE_PROC_QUIT, OnQuit);
    }
};

TEST_F(Loop, InitFirstQuitLastAndSixtyFramesPerVirtualSecond)
{
    RunScript("1000 quit\n");
    ASSERT_GE(Log.size(), 2u);
    EXPECT_EQ(Log.front(), "init@0");
    EXPECT_EQ(Log.back(), "quit@1000");
    EXPECT_EQ(Count("draw"), 60);
    // Frame k comes at k * 1000/60 ms of virtual time.
    EXPECT_EQ(Log[1], "draw@0");
    EXPECT_EQ(Log[2], "draw@16666");
    EXPECT_EQ(Log[60], "draw@983333");
}

TEST_F(Loop, TimersRunAtTheirPeriodsInARepeatableOrder)
{
    // Created before the loop, as the game does.
    Timer_Create(On10, 10, 4);
    Timer_Create(On64, 64, 4);
    Timer_Create(On1000, 1000, 4);
    RunScript("1005 quit\n");
    EXPECT_EQ(Count("t10"), 100);
    EXPECT_EQ(Count("t64"), 15);
    EXPECT_EQ(Count("t1000"), 1);

    // At a shared moment the timer created first goes first, and all of a
    // moment's timers run before its frame.
    std::vector<std::string> at640, at1000;
    for (const std::string& e : Log) {
        if (e == "t10@640" || e == "t64@640")
            at640.push_back(e);
        if (e == "t10@1000" || e == "t1000@1000" || e == "draw@1000000")
            at1000.push_back(e);
    }
    EXPECT_EQ(at640, (std::vector<std::string>{"t10@640", "t64@640"}));
    EXPECT_EQ(at1000, (std::vector<std::string>{"t10@1000", "t1000@1000", "draw@1000000"}));

    const std::vector<std::string> first = Log;
    Log.clear();
    K_Reset();
    KE_RegProcedure(KE_PROC_INIT, OnInit);
    KE_RegProcedure(KE_PROC_DRAW, OnDraw);
    KE_RegProcedure(KE_PROC_QUIT, OnQuit);
    Timer_Create(On10, 10, 4);
    Timer_Create(On64, 64, 4);
    Timer_Create(On1000, 1000, 4);
    RunScript("1005 quit\n");
    EXPECT_EQ(Log, first);
}

void CreateTimerInInit()
{
    Note("init");
    Timer_Create(On10, 10, 4);
}

int TicksBeforeQuit = 0;
void QuitOnFifthTick()
{
    Note("t10");
    if (++TicksBeforeQuit == 5)
        KE_Quit();
}

TEST_F(Loop, TimerMadeInInitStartsAfterItAndKEQuitStopsEverything)
{
    KE_RegProcedure(KE_PROC_INIT, CreateTimerInInit);
    Timer_Create(QuitOnFifthTick, 10, 4);
    TicksBeforeQuit = 0;
    RunScript("5000 quit\n");
    // Both timers start when init returns; the quit on the fifth tick ends
    // the loop at once: no further timer, no further frame.
    ASSERT_EQ(Log.front(), "init@0");
    EXPECT_EQ(Log.back(), "quit@50");
    EXPECT_EQ(Log[Log.size() - 2], "t10@50");
    EXPECT_EQ(Count("t10"), 9);  // five of the quitting timer, four of the other
    EXPECT_EQ(Count("draw"), 3); // frames at 0, 16.7 and 33.3 ms
}

TEST_F(Loop, ScriptWithoutQuitEndsASecondAfterItsLastLine)
{
    RunScript("# comment\n\n200 keydown 65\n250 keyup 65\n");
    EXPECT_EQ(Log.back(), "quit@1250");
}

TEST_F(Loop, BadScriptLinesAreNamedAndSkipped)
{
    testing::internal::CaptureStderr();
    RunScript("10 keydown 65\n"
              "5 keyup 65\n"          // time goes back
              "bogus\n"
              "20 fly 3\n"
              "30 keydown 300\n"      // no such key
              "40 mousemove 1\n"      // too few numbers
              "50 wheelup now\n");    // too many words
    const std::string err = testing::internal::GetCapturedStderr();
    for (int line = 2; line <= 7; line++)
        EXPECT_NE(err.find("line " + std::to_string(line) + " skipped"), std::string::npos) << line << "\n" << err;
    EXPECT_EQ(err.find("line 1 "), std::string::npos);
    // The keyup was skipped: A is still held; the run went on to its end.
    EXPECT_TRUE(Key_Down(65));
    EXPECT_EQ(Log.back(), "quit@1010");
}

TEST_F(Loop, MissingScriptWarnsAndStillEnds)
{
    setenv("KESTA_SCRIPT", PathOf("absent.script").c_str(), 1);
    testing::internal::CaptureStderr();
    KE_Init(16, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("absent.script"), std::string::npos) << err;
    EXPECT_EQ(Log.back(), "quit@1000");
}

// Input seen by the 10 ms timer, one letter per tick: H held, P a fresh press.
std::string Seen;
void Watch()
{
    Seen += Key_Down(13) ? (Key_Press(13) ? "P" : "H") : (Key_Press(13) ? "p" : ".");
}

TEST_F(Loop, ScriptInputComesBeforeTheTimersOfItsMoment)
{
    Seen.clear();
    Timer_Create(Watch, 10, 4);
    RunScript("30 tap 13\n"
              "100 quit\n");
    // Ticks at 10..90: the tap is down at 30, released at 80 before that tick.
    EXPECT_EQ(Seen, "..PHHHH..");
}

int RealTicks = 0;
int64_t TwentiethTickUs = 0;
void QuitOnTwentiethTick()
{
    Note("t10");
    if (++RealTicks == 20) {
        TwentiethTickUs = K_NowUs();
        KE_Quit();
    }
}

TEST_F(Loop, RealClockRunsTimersAndFramesUntilQuit)
{
    unsetenv("KESTA_SCRIPT");
    RealTicks = 0;
    Timer_Create(QuitOnTwentiethTick, 10, 4);
    KE_Init(16, 0);
    EXPECT_EQ(Log.front().rfind("init@", 0), 0u);
    EXPECT_EQ(Log.back().rfind("quit@", 0), 0u);
    EXPECT_EQ(Count("t10"), 20);
    EXPECT_GE(Count("draw"), 1);
    // A timer never runs ahead of its period.
    EXPECT_GE(TwentiethTickUs, 200000);
}

TEST_F(Loop, ParamsBlockHoldsTheWindow)
{
    static uint32_t during = 0;
    KE_RegProcedure(KE_PROC_INIT, [] { during = *(const uint32_t*)P_GetParams(0); });
    RunScript("0 quit\n");
    EXPECT_NE(during, 0u);
    EXPECT_EQ(P_GetParams(1), nullptr);
}

}  // namespace
