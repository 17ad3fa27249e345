// A laptop's touchpad taps and some mice click with a press and a release
// in the same instant: each press counts once however quickly it goes, for
// keys, the mouse's buttons and a pad's buttons, live and when the game is
// watched again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "screens.h"

namespace fs = std::filesystem;

namespace {

// Presses and releases in the same millisecond, before the calls of their moment.
std::string Quick(int32_t Ms, const std::string& Down, const std::string& Up)
{
    const std::string at = std::to_string(Ms) + " ";
    return at + Down + "\n" + at + Up + "\n";
}

std::string Shots(const std::string& Tag)
{
    return "1500 screenshot " + Shot(Tag + "-choice") + "\n" + "2500 screenshot " + Shot(Tag + "-play") + "\n" +
           "4000 screenshot " + Shot(Tag + "-shot") + "\n" + "5500 screenshot " + Shot(Tag + "-reloaded") + "\n";
}

void ExpectEveryTapCounted(const std::string& Tag)
{
    const TPicture choice(Shot(Tag + "-choice")), play(Shot(Tag + "-play")), shot(Shot(Tag + "-shot")),
        reloaded(Shot(Tag + "-reloaded"));
    ASSERT_TRUE(choice.Loaded() && play.Loaded() && shot.Loaded() && reloaded.Loaded());
    EXPECT_GT(choice.Lit(250, 140, 300, 30), 0.05) << "Enter tapped: the intro gave way to the choice";
    EXPECT_GT(play.Lit(0, 480, 800, 120), 0.01) << "1 tapped: play began";
    EXPECT_EQ(GaugeFill(shot), 53) << "five quick clicks, five shots: 25 of 30 rounds";
    EXPECT_EQ(GaugeFill(reloaded), 64) << "the pad's X tapped: reloaded";
}

TEST(Taps, APressAndReleaseInOneInstantCountOnceLiveAndInTheReplay)
{
    const std::string dir = PlayFolder("taps");
    // A script's lines come in time order.
    std::string script = "0 padattach\n" + Quick(1000, "keydown 13", "keyup 13") +
                         "1500 screenshot " + Shot("taps-live-choice") + "\n" + Quick(2000, "keydown 49", "keyup 49") +
                         "2100 mousemove 790 276\n" + "2500 screenshot " + Shot("taps-live-play") + "\n";
    for (int32_t ms = 3000; ms < 3900; ms += 200)
        script += Quick(ms, "buttondown 1", "buttonup 1");
    script += "4000 screenshot " + Shot("taps-live-shot") + "\n" + Quick(4500, "padbutton x down", "padbutton x up") +
              "5500 screenshot " + Shot("taps-live-reloaded") + "\n" + "6000 quit\n";
    TGameRun run = RunGame(GAME_BINARY, dir, script, 120);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    ExpectEveryTapCounted("taps-live");

    run = RunGame(GAME_BINARY, dir, Shots("taps-replay") + "100000000 quit\n", 120, {},
                  {"--play", dir + "/data/nightshaft/last.demo"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    ExpectEveryTapCounted("taps-replay");
    fs::remove_all(dir);
}

}  // namespace
