// The real game on the shipped level in scripted mode: the player walks left
// from the start, jumps, fires along the hall and at the ceiling, and reloads. Each moment is
// a screenshot under <build>/tests/e2e-screens/, checked from its pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "screens.h"

namespace fs = std::filesystem;

namespace {

// Pixels dark in Before and lit in After, in the box.
int32_t NewlyLit(const TPicture& Before, const TPicture& After, int32_t X, int32_t Y, int32_t W, int32_t H)
{
    int32_t n = 0;
    for (int32_t y = Y; y < Y + H; y++)
        for (int32_t x = X; x < X + W; x++)
            n += Before.Dark(x, y) && !After.Dark(x, y);
    return n;
}

// Everything happens in the first 4.8 seconds of play, before the first
// lightning can whiten a picture.
TEST(Fight, ThePlayerWalksJumpsFiresAndReloads)
{
    const char* const names[] = {"fight-start", "fight-walked", "fight-jump", "fight-aimed", "fight-tracer",
                                 "fight-ceiling", "fight-chips", "fight-before-reload", "fight-reloaded",
                                 "fight-pistol-held", "fight-grenade-held", "fight-grenade-thrown", "fight-blast"};
    for (const char* n : names)
        fs::remove(Shot(n));
    // Walking left from the start the player picks up the grenade lying on
    // the way; the wheel brings it up, and once it is thrown the pistol is
    // back in hand.
    std::string script = "1000 keydown 13\n1100 keyup 13\n2000 tap 49\n"
                         "2100 mousemove 100 250\n"
                         "2500 screenshot " + Shot("fight-start") + "\n"
                         "2600 keydown 65\n3600 keyup 65\n"
                         "3650 screenshot " + Shot("fight-walked") + "\n"
                         "3700 tap 87\n"
                         "3950 screenshot " + Shot("fight-jump") + "\n"
                         "4000 mousemove 480 330\n"
                         "4050 screenshot " + Shot("fight-pistol-held") + "\n"
                         "4100 wheelup\n"
                         "4250 screenshot " + Shot("fight-grenade-held") + "\n"
                         "4300 buttondown 1\n4350 buttonup 1\n"
                         "4400 screenshot " + Shot("fight-grenade-thrown") + "\n"
                         "4560 screenshot " + Shot("fight-blast") + "\n"
                         "4900 mousemove 790 276\n"
                         "5000 screenshot " + Shot("fight-aimed") + "\n"
                         "5100 buttondown 1\n"
                         "5125 screenshot " + Shot("fight-tracer") + "\n"
                         "5150 buttonup 1\n"
                         "5200 mousemove 560 40\n"
                         "5300 screenshot " + Shot("fight-ceiling") + "\n"
                         "5400 buttondown 1\n5450 buttonup 1\n5500 buttondown 1\n5550 buttonup 1\n"
                         "5600 buttondown 1\n5650 buttonup 1\n5700 buttondown 1\n5750 buttonup 1\n"
                         "5765 screenshot " + Shot("fight-chips") + "\n"
                         "5800 screenshot " + Shot("fight-before-reload") + "\n"
                         "5900 tap 82\n"
                         "6700 screenshot " + Shot("fight-reloaded") + "\n"
                         "6800 quit\n";
    const TGameRun run = Play("fight", script);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    const TPicture start(Shot("fight-start")), walked(Shot("fight-walked")), jump(Shot("fight-jump"));
    ASSERT_TRUE(start.Loaded() && walked.Loaded() && jump.Loaded());
    // The view follows the player, who stays at the centre: the level slid by.
    int32_t changed = 0;
    for (int32_t y = 150; y < 450; y += 2)
        for (int32_t x = 0; x < 800; x += 2)
            changed += start.Rgb(x, y) != walked.Rgb(x, y);
    EXPECT_GT(changed, 5000) << "the level around the player moved";
    // Standing: the floor right under his feet, his figure above it.
    for (const TPicture* p : {&start, &walked}) {
        EXPECT_GT(p->Lit(380, 322, 40, 16), 0.6) << "the floor under the feet";
        EXPECT_GT(p->Lit(385, 255, 30, 45), 0.2) << "the figure";
    }
    // In the air the floor has dropped away from under the feet.
    EXPECT_LT(jump.Lit(380, 322, 40, 16), 0.1);

    // One pistol shot along the hall: a tracer in the dark to the right.
    const TPicture aimed(Shot("fight-aimed")), tracer(Shot("fight-tracer"));
    ASSERT_TRUE(aimed.Loaded() && tracer.Loaded());
    EXPECT_GT(NewlyLit(aimed, tracer, 440, 250, 360, 40), 20) << "the tracer";

    // A burst at the ceiling: chips fall from where the bullets struck.
    const TPicture ceiling(Shot("fight-ceiling")), chips(Shot("fight-chips"));
    ASSERT_TRUE(ceiling.Loaded() && chips.Loaded());
    EXPECT_GT(NewlyLit(ceiling, chips, 430, 150, 370, 100), 10) << "the chips";

    // Five shots spent, then R: the clip gauge fills again.
    const TPicture before(Shot("fight-before-reload")), reloaded(Shot("fight-reloaded"));
    ASSERT_TRUE(before.Loaded() && reloaded.Loaded());
    EXPECT_EQ(GaugeFill(before), 53) << "25 of 30 rounds";   // Round(64 * 25 / 30)
    EXPECT_EQ(GaugeFill(reloaded), 64);

    // The wheel brings up the grenade: its throw is previewed in green dots,
    // and once thrown it bursts into white sparks.
    const TPicture pistol(Shot("fight-pistol-held")), held(Shot("fight-grenade-held")),
        thrown(Shot("fight-grenade-thrown")), blast(Shot("fight-blast"));
    ASSERT_TRUE(pistol.Loaded() && held.Loaded() && thrown.Loaded() && blast.Loaded());
    const auto previewGreen = [](int R, int G, int B) { return G > 200 && R < 120 && B < 120; };
    EXPECT_EQ(pistol.Share(400, 200, 400, 300, previewGreen), 0) << "no preview while the pistol is in hand";
    EXPECT_GT(held.Share(400, 200, 400, 300, previewGreen), 0) << "the preview dots";
    EXPECT_GT(NewlyLit(thrown, blast, 420, 200, 200, 120), 200) << "the blast's sparks";
}

}  // namespace
