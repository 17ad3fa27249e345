// F3's frame overlay: its figures cover the last second, its text and font
// say them, and F3 belongs to the window: the program never sees it, a
// recording never holds it, and it works while a replay is watched.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "kesta_fixture.h"

namespace {

std::vector<int32_t> Ramp(int32_t N)
{
    std::vector<int32_t> r;
    for (int32_t i = 1; i <= N; i++)
        r.push_back(i);
    return r;
}

TEST(FrameOverlay, TheFiguresCoverTheLastSecond)
{
    const struct {
        int32_t Old;                  // slow frames (400 ms) that ended over a second ago
        std::vector<int32_t> Recent;  // then one frame every 10 ms up to now, of these ms
        int32_t Frames, Median, Worst;
    } cases[] = {
        {0, {}, 0, 0, 0},
        {0, {4}, 1, 4, 4},
        {0, {1, 9, 2, 8, 3}, 5, 3, 9},
        {50, Ramp(100), 100, 51, 100},
        {50, {}, 0, 0, 0},
    };
    const int64_t now = 10000000;
    for (const auto& c : cases) {
        K_OverlayReset();
        for (int32_t i = 0; i < c.Old; i++)
            K_OverlayFrame(now - 5000000 + i * 1000, now - 1000000 - (c.Old - i) * 1000);
        const int64_t n = (int64_t)c.Recent.size();
        for (int64_t i = 0; i < n; i++) {
            const int64_t end = now - (n - 1 - i) * 10000;
            K_OverlayFrame(end - c.Recent[(size_t)i] * 1000, end);
        }
        const KFrameStats s = K_FrameStats(now);
        EXPECT_EQ(s.Frames, c.Frames) << c.Old << " old, " << n << " recent";
        EXPECT_EQ(s.MedianUs, c.Median * 1000) << c.Old << " old, " << n << " recent";
        EXPECT_EQ(s.WorstUs, c.Worst * 1000) << c.Old << " old, " << n << " recent";
    }
    K_OverlayReset();
}

TEST(FrameOverlay, TheTextSaysTheRateTheTimesAndThePath)
{
    char text[160];
    K_OverlayText(KFrameStats{60, 2480, 9000}, true, text, sizeof text);
    EXPECT_STREQ(text, "60 FPS\nFRAME 2.5 MS, WORST 9.0 MS\nDRAWING: SOFTWARE\n");
    K_OverlayText(KFrameStats{144, 800, 1250}, false, text, sizeof text);
    EXPECT_STREQ(text, "144 FPS\nFRAME 0.8 MS, WORST 1.2 MS\nDRAWING: GPU\n");
}

// The dots a character leaves, as a string of its picture's ink.
std::string Ink(const char* Text)
{
    int32_t w, h;
    K_OverlayFontSize(Text, 1, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    K_OverlayFontDraw(s, 0, 0, Text, 1, 0xFFFFFFFFu);
    std::string ink;
    for (int32_t y = 0; y < s->h; y++)
        for (int32_t x = 0; x < s->w; x++)
            ink += ((const uint32_t*)((const uint8_t*)s->pixels + y * s->pitch))[x] ? '#' : '.';
    SDL_FreeSurface(s);
    return ink;
}

TEST(FrameOverlay, EveryCharacterTheOverlaySaysHasItsOwnGlyph)
{
    int32_t w, h;
    K_OverlayFontSize("AB\nC", 2, &w, &h);
    EXPECT_EQ(w, 2 * 11);   // two glyphs of 5 and a gap of 1, at twice the size
    EXPECT_EQ(h, 2 * 16);   // two lines of 7 and a gap of 2
    const std::string unknown = Ink("?");
    std::vector<std::string> seen;
    for (const char* c = "0123456789FPSRAMEWOTDIGUHN.,:"; *c != 0; c++) {
        const char one[2] = {*c, 0};
        const std::string ink = Ink(one);
        EXPECT_NE(ink, unknown) << *c;
        EXPECT_NE(ink.find('#'), std::string::npos) << *c;
        for (const std::string& other : seen)
            EXPECT_NE(ink, other) << *c;
        seen.push_back(ink);
    }
    EXPECT_EQ(Ink("fps"), Ink("FPS"));
    EXPECT_EQ(Ink("~"), unknown);
}

// ---------------------------------------------------------------- F3 in a running engine

constexpr int32_t VK_F3 = 0x72;

std::vector<std::string> Log;
int32_t Ticks = 0;
bool OverlaySeen = false;

// F3 pressed and let go, as the window system delivers it.
void PressF3(void)
{
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e = {};
        e.type = type;
        e.key.keysym.scancode = SDL_SCANCODE_F3;
        e.key.windowID = K_WindowId;
        SDL_PushEvent(&e);
    }
}

void PushA(bool Down)
{
    SDL_Event e = {};
    e.type = Down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    e.key.windowID = K_WindowId;
    SDL_PushEvent(&e);
}

// The program reads F3 and A every tick; it presses F3 itself on tick 3,
// with A for a key that must get through.
void Tick(void)
{
    Ticks++;
    Log.push_back("t" + std::to_string(Ticks) + " F" + std::to_string(Key_Down(VK_F3)) +
                  std::to_string(Key_Press(VK_F3)) + " A" + std::to_string(Key_Down('A')));
    if (Ticks == 3) {
        PressF3();
        PushA(true);
    }
    if (Ticks == 10)
        PushA(false);
    if (Ticks == 30)
        KE_Quit();
}

void Draw(void)
{
    OverlaySeen = OverlaySeen || K_OverlayShown();
}

class OverlayKey : public KestaTest {
protected:
    void SetUp() override
    {
        KestaTest::SetUp();
        Program();
    }

    void Program(void)
    {
        Log.clear();
        Ticks = 0;
        OverlaySeen = false;
        KE_RegProcedure(KE_PROC_DRAW, Draw);
        Timer_Create(Tick, 10, 4);
    }
};

TEST_F(OverlayKey, F3ShowsTheOverlayAndNeverReachesTheProgramNorTheRecording)
{
    ASSERT_TRUE(KE_RecordStart(PathOf("run.demo").c_str(), 1));
    KE_Init(16, 0);
    ASSERT_EQ(Ticks, 30);
    EXPECT_TRUE(OverlaySeen);
    const std::vector<std::string> recorded = Log;
    bool sawA = false;
    for (const std::string& e : recorded) {
        EXPECT_EQ(e.find(" F1"), std::string::npos) << e;
        EXPECT_EQ(e.find("F01"), std::string::npos) << e;
        sawA = sawA || e.find(" A1") != std::string::npos;
    }
    EXPECT_TRUE(sawA);

    // The replay, on virtual time, makes the same reads with the same answers.
    K_Reset();
    Program();
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    RunScript("100000000 quit\n");
    EXPECT_EQ(Log, recorded);
    EXPECT_EQ(KE_ReplayError(), nullptr);
}

// Watching a replay in real time, F3 shows the overlay; the replay goes on as it was.
TEST_F(OverlayKey, F3WorksWhileAReplayIsWatched)
{
    ASSERT_TRUE(KE_RecordStart(PathOf("run.demo").c_str(), 1));
    RunScript("0 keydown 65\n200 keyup 65\n300 quit\n");
    const std::vector<std::string> recorded = Log;
    unsetenv("KESTA_SCRIPT");
    K_Reset();
    Program();
    ASSERT_FALSE(K_OverlayShown());
    ASSERT_EQ(KE_ReplayOpen(PathOf("run.demo").c_str(), nullptr), nullptr);
    KE_Init(16, 0);
    EXPECT_TRUE(OverlaySeen);
    EXPECT_EQ(Log, recorded);
    EXPECT_EQ(KE_ReplayError(), nullptr);
}

}  // namespace
