// The real game on the shipped level at the hardest difficulty: the player
// stands where the zombies walk and lets them eat him. The screenshots are
// kept under <build>/tests/e2e-screens/zombies-* for a look by eye.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game_process.h"
#include "screens.h"

namespace fs = std::filesystem;

namespace {

// The statistics on the game-over screen: six lines from (320, 200), 10 pixels
// apart, in the 7 by 10 GUI font drawn 2 pixels right and 4 down of the pen.
// The first digit of line Line, after a label of Length bytes.
struct TDigit {
    int32_t Line, Length;
    int32_t X() const { return 320 + 7 * Length + 2; }
    int32_t Y() const { return 200 + 10 * Line + 4; }
};
const TDigit ShotsFired = {0, 21};       // "Патронов выстрелели: "
const TDigit GrenadesThrown = {1, 15};   // "Гранат кинуто: ", always 0 here: the reference "0"
const TDigit ZombiesKilled = {2, 13};    // "Зомби убито: "
const TDigit Accuracy = {5, 23};         // "Точность попаданий(%): "

// The digit's glyph is pixel for pixel the reference "0".
bool ShowsZero(const TPicture& Pic, const TDigit& D)
{
    for (int32_t y = 0; y < 10; y++)
        for (int32_t x = 0; x < 7; x++)
            if (Pic.Rgb(D.X() + x, D.Y() + y) != Pic.Rgb(GrenadesThrown.X() + x, GrenadesThrown.Y() + y))
                return false;
    return true;
}

const char* const ToHardest = "1000 keydown 13\n1100 keyup 13\n2000 tap 52\n";

// The game-over screen: its title, the statistics, and no HUD left of play.
bool GameOverShown(const TPicture& Pic)
{
    return Pic.Lit(200, 150, 400, 30) > 0.05 && Pic.Lit(0, 480, 800, 120) == 0 &&
           Pic.Lit(GrenadesThrown.X(), GrenadesThrown.Y(), 7, 10) > 0;
}

// From 120 s on, the player seeks the zombies out: from column 100 or 112 he
// walks right along the hall for 5 s, towards where they come from, and
// stands. Should that end have emptied (the ones there can wander off into the
// shaft), new zombies have come on the left instead: at 200 s he walks back
// past the lift to the boards and stands there. The picture at 360 s is the
// game's end.
std::string SeekThemOut(const std::string& Tag)
{
    return "120000 mousemove 700 300\n"
           "120100 keydown 68\n"
           "125100 keyup 68\n"
           "127000 screenshot " + Shot(Tag + "-standing") + "\n"
           "131000 screenshot " + Shot(Tag + "-bitten") + "\n"
           "200000 mousemove 100 300\n"
           "200100 keydown 65\n"
           "209600 keyup 65\n"
           "360000 screenshot " + Shot(Tag + "-over") + "\n"
           "360100 quit\n";
}

// Play starts at 2 s with the player at column 112 of the hall. He backs off
// to the lift (column 100, out of reach of the spawn points beyond the
// plaster wall on the left), where new zombies appear only far to the right.
// Those that wander off the hall's right end drop into the shaft below and are
// gone after 5 s, counted. Then he seeks them out.
std::string EatenScript(const std::string& Tag)
{
    return std::string(ToHardest) +
           "2050 mousemove 100 300\n"
           "2100 keydown 65\n"
           "3300 keyup 65\n"
           "15000 screenshot " + Shot(Tag + "-early") + "\n"
           "60000 screenshot " + Shot(Tag + "-waiting") + "\n" + SeekThemOut(Tag);
}

// He stays at column 112, facing right along the hall where the zombies come
// from, and clicks off a pistol shot every 150 ms for a minute, reloading
// after each clip. Then he seeks them out.
std::string FightScript(const std::string& Tag)
{
    std::string script = std::string(ToHardest) + "2050 mousemove 790 276\n";
    int32_t shots = 0;
    for (int32_t t = 2200; t < 62000; t += 150) {
        script += std::to_string(t) + " buttondown 1\n" + std::to_string(t + 50) + " buttonup 1\n";
        if (++shots % 30 == 0) {
            script += std::to_string(t + 100) + " tap 82\n";
            t += 1500;
        }
        if (t / 2000 != (t + 150) / 2000 && t > 8000 && t < 26000)
            script += std::to_string(t + 100) + " screenshot " + Shot(Tag + "-" + std::to_string(t / 1000)) + "\n";
    }
    return script + SeekThemOut(Tag);
}

// The game seeds its random generator from the clock, so each run is a new
// draw: that the bites end the game within six minutes, and (without a shot)
// that a zombie has wandered off and been counted before, is very likely, not
// certain. Plays up to three games, until Check accepts a game-over screen;
// answers whether one did.
template <typename F>
bool EatenWithin3Games(const std::string& Tag, std::string (*Script)(const std::string&), F Check)
{
    for (int32_t attempt = 0; attempt < 3; attempt++) {
        const std::string tag = Tag + "-" + std::to_string(attempt);
        fs::remove(Shot(tag + "-over"));
        const std::string dir = PlayFolder(tag);
        // The figures are read where the Russian labels end.
        const TGameRun run = RunGame(GAME_BINARY, dir, Script(tag), 120, {"LANGUAGE=ru"});
        fs::remove_all(dir);
        EXPECT_EQ(run.ExitCode, 0) << tag << (run.TimedOut ? " timed out\n" : "\n") << run.Err;
        const TPicture over(Shot(tag + "-over"));
        EXPECT_TRUE(over.Loaded()) << tag;
        if (over.Loaded() && GameOverShown(over) && Check(over))
            return true;
        printf("%s: no game over with the statistics wanted, played again\n", tag.c_str());
    }
    return false;
}

TEST(Zombies, StandingAmongThemAtDifficulty4EndsInTheGameOverScreenWithZombiesCounted)
{
    EXPECT_TRUE(EatenWithin3Games("zombies-eaten", EatenScript, [](const TPicture& Over) {
        EXPECT_TRUE(ShowsZero(Over, ShotsFired)) << "not a shot fired";
        return !ShowsZero(Over, ZombiesKilled);
    }));
}

TEST(Zombies, FiringAtThemAtDifficulty4ShowsKillsAndHitsOnTheGameOverScreen)
{
    // Shots fired, some of them hits (an accuracy above 0), and kills; a game
    // where the draw left no hit is played again.
    EXPECT_TRUE(EatenWithin3Games("zombies-fight", FightScript, [](const TPicture& Over) {
        EXPECT_FALSE(ShowsZero(Over, ShotsFired));
        return !ShowsZero(Over, Accuracy) && !ShowsZero(Over, ZombiesKilled);
    }));
}

}  // namespace
