// The real game on the shipped level in the engine's scripted mode: a ride on
// the hall's lift up to the floor above, checked from the screenshots, and a
// walk that picks up a rifle, its clips and an antidote, checked from the HUD.
//
// The view follows the player, so which floor he is on shows in the
// landmarks around him: a block of sandstone stands 15 columns left of the
// lift on the upper floor and nowhere near it in the hall. The checks look at
// colours a lightning flash (which greys the black background) cannot fake.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_process.h"
#include "screens.h"

namespace fs = std::filesystem;

namespace {

// Enter skips the intro, 1 starts play; the cursor is then put to one side.
const std::string ToPlay = "1000 keydown 13\n1100 keyup 13\n2000 tap 49\n";

bool Sandy(int R, int G, int B)
{
    return R > 150 && G > 120 && B < 130 && R - B > 60;
}

bool Red(int R, int G, int B)
{
    return R > 150 && G < 90 && B < 90;
}

// The rifle's wooden stock and grip.
bool Wooden(int R, int G, int B)
{
    return R > 120 && G > 40 && G < 120 && B < 60 && R - G > 40;
}

std::string ShotAt(int32_t Ms, const std::string& Name)
{
    fs::remove(Shot(Name));
    return std::to_string(Ms) + " screenshot " + Shot(Name) + "\n";
}

// The player starts in the hall at column 112; the lift's lower stop is at
// column 96, its upper one ten rows higher. Walking left at a tenth of a tile
// a tick he passes a grenade at column 104 and stops at the lift after 1.6 s;
// the right button calls the cab, which closes for 1 s, rides for 5 s and
// opens for 1 s.
TEST(ItemsAndLifts, ARideOnTheHallsLiftEndsStandingOnTheFloorAbove)
{
    const std::string script = ToPlay +
                               "2100 mousemove 100 300\n"
                               "2300 keydown 65\n"
                               "3900 keyup 65\n" +
                               ShotAt(4000, "lift-1-at-the-door") +
                               "4100 buttondown 0\n"
                               "4300 buttonup 0\n" +
                               ShotAt(8000, "lift-2-riding") + ShotAt(11500, "lift-3-arrived") +
                               ShotAt(12500, "lift-4-a-second-later") + "12600 quit\n";
    const TGameRun run = Play("lift", script);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TPicture door(Shot("lift-1-at-the-door")), riding(Shot("lift-2-riding"));
    const TPicture arrived(Shot("lift-3-arrived")), later(Shot("lift-4-a-second-later"));
    ASSERT_TRUE(door.Loaded() && riding.Loaded() && arrived.Loaded() && later.Loaded());

    // At the door the sandstone block is one floor up (rows 18 and 19 seen from row 29).
    EXPECT_GT(door.Share(144, 124, 32, 32, Sandy), 0.15);
    EXPECT_LT(door.Share(144, 284, 32, 32, Sandy), 0.02);
    // The prompt beside the cab: light text under the player's feet.
    EXPECT_GT(door.White(300, 318, 200, 12), 0.02) << "the prompt to ride";

    // Half way up the view has moved with the cab: the block is between the two places.
    EXPECT_LT(riding.Share(144, 124, 32, 32, Sandy), 0.02);
    EXPECT_LT(riding.Share(144, 284, 32, 32, Sandy), 0.02);
    EXPECT_GT(riding.Share(144, 156, 32, 128, Sandy), 0.03);

    // Arrived: the block stands on the player's own floor, and a second later
    // it is still exactly there, so he has not fallen or sunk.
    for (const TPicture* pic : {&arrived, &later}) {
        EXPECT_GT(pic->Share(144, 284, 32, 32, Sandy), 0.15);
        EXPECT_LT(pic->Share(144, 124, 32, 32, Sandy), 0.02);
        EXPECT_LT(pic->Share(144, 252, 32, 26, Sandy), 0.02) << "nothing of it above row 18";
    }
    EXPECT_NEAR(arrived.Share(144, 268, 32, 64, Sandy), later.Share(144, 268, 32, 64, Sandy), 0.01);
    // The prompt shows again: the cab waits at his stop for the way back.
    EXPECT_GT(later.White(300, 318, 200, 12), 0.02);
}

// Walking right through the hall he passes a rifle (column 160), a box of its
// clips (165) and an antidote (180). The HUD then shows the medkit; the wheel
// brings up the rifle; M starts the healing bar.
TEST(ItemsAndLifts, PickupsOnTheWayShowInTheHud)
{
    const std::string script = ToPlay + "2100 mousemove 700 300\n" + ShotAt(2200, "pickup-1-start") +
                               "2300 keydown 68\n"
                               "9500 keyup 68\n" +
                               ShotAt(9600, "pickup-2-taken") + "9700 wheeldown\n" + ShotAt(10000, "pickup-3-rifle") +
                               "10100 tap 77\n" + ShotAt(10500, "pickup-4-healing") + "10600 quit\n";
    const TGameRun run = Play("pickup", script);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TPicture start(Shot("pickup-1-start")), taken(Shot("pickup-2-taken"));
    const TPicture rifle(Shot("pickup-3-rifle")), healing(Shot("pickup-4-healing"));
    ASSERT_TRUE(start.Loaded() && taken.Loaded() && rifle.Loaded() && healing.Loaded());

    // The medkit panel's red cross appears once the antidote is taken.
    EXPECT_LT(start.Share(660, 528, 48, 48, Red), 0.01);
    EXPECT_GT(taken.Share(660, 528, 48, 48, Red), 0.05);
    // The weapon panel shows the pistol until the wheel brings up the rifle.
    EXPECT_LT(taken.Share(720, 520, 64, 64, Wooden), 0.01);
    EXPECT_GT(rifle.Share(720, 520, 64, 64, Wooden), 0.03);
    // The rifle's clip gauge under its thumbnail: the box filled it.
    EXPECT_GT(rifle.Lit(720, 586, 64, 4), 0.3);
    // M uses the medkit: the panel goes and the healing bar is full.
    EXPECT_LT(healing.Share(660, 528, 48, 48, Red), 0.01);
    EXPECT_GT(healing.White(10, 482, 128, 3), 0.9);
}

}  // namespace
