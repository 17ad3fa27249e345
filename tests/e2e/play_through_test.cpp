// The real game walked through its screens in the engine's scripted mode:
// intro, difficulty choice, play, and Escape from each. Every screenshot is
// kept under <build>/tests/e2e-screens/ for a look by eye.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "screens.h"

namespace fs = std::filesystem;

namespace {

const char* const ToChoice = "1000 keydown 13\n1100 keyup 13\n";
const char* const ToPlay = "1000 keydown 13\n1100 keyup 13\n2000 tap 49\n2500 mousemove 600 250\n";

TEST(PlayThrough, TheIntroIsTheLogoCentredOnBlackAndHowToGoOnUnderIt)
{
    fs::remove(Shot("intro"));
    const TGameRun run = Play("intro", "500 screenshot " + Shot("intro") + "\n600 quit\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TPicture pic(Shot("intro"));
    ASSERT_TRUE(pic.Loaded());
    EXPECT_GT(pic.Lit(272, 172, 256, 256), 0.5);
    // The 256 by 256 logo, and under it one small line that says how to go
    // on: the corners and the bands around them stay black.
    EXPECT_EQ(pic.Lit(0, 0, 800, 170), 0);
    EXPECT_EQ(pic.Lit(0, 430, 800, 108), 0);
    EXPECT_GT(pic.Lit(150, 540, 500, 16), 0.05) << "how to go on";
    EXPECT_EQ(pic.Lit(0, 558, 800, 42), 0);
    EXPECT_EQ(pic.Lit(0, 0, 270, 538), 0);
    EXPECT_EQ(pic.Lit(530, 0, 270, 538), 0);
}

TEST(PlayThrough, EnterLeadsToTheDifficultyChoiceWithItsFourRows)
{
    fs::remove(Shot("choice"));
    const TGameRun run = Play("choice", std::string(ToChoice) + "1500 screenshot " + Shot("choice") + "\n1600 quit\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TPicture pic(Shot("choice"));
    ASSERT_TRUE(pic.Loaded());
    EXPECT_GT(pic.Lit(250, 140, 300, 30), 0.05) << "the title";
    for (int32_t y : {220, 290, 360, 430}) {
        SCOPED_TRACE(y);
        EXPECT_GT(pic.Lit(266, y, 64, 64), 0.5) << "the picture";
        EXPECT_GT(pic.Lit(334, y, 150, 10), 0.05) << "the description";
        EXPECT_GT(pic.Lit(334, y + 32, 100, 20), 0.05) << "the prompt";
        EXPECT_EQ(pic.Lit(0, y, 260, 64), 0) << "left of the picture";
    }
    // Nothing of the logo is left; small at the foot, the controls' key.
    EXPECT_EQ(pic.Lit(0, 500, 800, 14), 0);
    EXPECT_GT(pic.Lit(300, 515, 200, 14), 0.05) << "the controls' key";
    EXPECT_EQ(pic.Lit(0, 530, 800, 70), 0);
}

TEST(PlayThrough, WithoutInputTheIntroGivesWayAfter80Seconds)
{
    fs::remove(Shot("intro-79s"));
    fs::remove(Shot("choice-80s"));
    const TGameRun run = Play("intro80", "79900 screenshot " + Shot("intro-79s") + "\n80200 screenshot " +
                                             Shot("choice-80s") + "\n80300 quit\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TPicture before(Shot("intro-79s")), after(Shot("choice-80s"));
    ASSERT_TRUE(before.Loaded());
    ASSERT_TRUE(after.Loaded());
    EXPECT_GT(before.Lit(272, 172, 256, 256), 0.5);
    EXPECT_EQ(before.Lit(266, 430, 64, 64), 0);
    EXPECT_GT(after.Lit(266, 430, 64, 64), 0.5);
}

TEST(PlayThrough, ADigitStartsPlayWithTheLevelAroundThePlayerAndTheHud)
{
    fs::remove(Shot("play"));
    const TGameRun run = Play("play", std::string(ToPlay) + "3000 screenshot " + Shot("play") + "\n3100 quit\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TPicture pic(Shot("play"));
    ASSERT_TRUE(pic.Loaded());
    // The status column: the health bar full and white, its text above it.
    EXPECT_GT(pic.White(10, 580, 128, 6), 0.9);
    EXPECT_GT(pic.Lit(10, 558, 128, 12), 0.05) << "the health line";
    EXPECT_GT(pic.Lit(10, 526, 128, 12), 0.05) << "the level line";
    EXPECT_GT(pic.Lit(10, 494, 128, 12), 0.05) << "the zombie counter";
    // The weapon panel with the pistol's thumbnail, its name above.
    EXPECT_GT(pic.Lit(720, 520, 64, 64), 0.5);
    EXPECT_GT(pic.Lit(720, 500, 30, 10), 0.05);
    // The level around the player: walls within a few tiles of the centre.
    EXPECT_GT(pic.Lit(200, 150, 400, 300), 0.15);
    // The player himself near the centre.
    EXPECT_GT(pic.Lit(380, 260, 40, 40), 0.05);
}

// Escape quits from each screen with success; a screenshot asked for after
// the key is never taken, which shows it was Escape that ended the run. In
// play the first Escape holds the game (the pause screen shows), the second
// quits.
TEST(PlayThrough, EscapeEndsTheGameFromEveryScreenReachedQuickly)
{
    struct TCase {
        const char* Name;
        std::string Before;
    };
    const std::string held = Shot("escape-held-play");
    fs::remove(held);
    const TCase cases[] = {{"intro", ""},
                           {"choice", ToChoice},
                           {"play", std::string(ToPlay) + "2800 tap 27\n2900 screenshot " + held + "\n"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string after = Shot(std::string("after-escape-") + c.Name);
        fs::remove(after);
        const TGameRun run = Play(std::string("esc-") + c.Name, c.Before + "3000 tap 27\n3500 screenshot " + after + "\n");
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_FALSE(fs::exists(after));
    }
    const TPicture pause(held);
    ASSERT_TRUE(pause.Loaded()) << "the first Escape in play held the game";
    EXPECT_GT(pause.Lit(300, 225, 200, 40), 0.05) << "the pause's word";
}

TEST(PlayThrough, EscapeOnTheIntroEndsTheProgramCleanly)
{
    // The script goes on for a minute after the key: only Escape can end it
    // before the screenshot.
    const std::string after = Shot("after-escape-clean");
    fs::remove(after);
    const TGameRun run = Play("esc-clean", "200 tap 27\n60000 screenshot " + after + "\n");
    EXPECT_FALSE(run.TimedOut);
    EXPECT_FALSE(fs::exists(after));
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, "");
}

}  // namespace
