// The real game on the shipped level in the engine's scripted mode: a ride on
// the hall's lift up to the floor above, checked from the screenshots, and a
// walk that picks up a rifle, its clips and an antidote, checked from the HUD.
//
// The view follows the player, so which floor he is on shows in what lies
// around him: the lift's shaft above or below him, a block of sandstone on
// the upper floor. The checks look at pixels a lightning flash (which greys
// the black background) cannot fake, and allow for a zombie walking by.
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

// The share of pixels of the W by H box at (AX, AY) in A equal to those of
// the box at (BX, BY) in B.
double Same(const TPicture& A, int32_t AX, int32_t AY, const TPicture& B, int32_t BX, int32_t BY, int32_t W, int32_t H)
{
    int64_t same = 0;
    for (int32_t y = 0; y < H; y++)
        for (int32_t x = 0; x < W; x++)
            same += A.Rgb(AX + x, AY + y) == B.Rgb(BX + x, BY + y);
    return (double)same / ((int64_t)W * H);
}

// Where the shaft is drawn on screen, the cab being at the player: its
// 80-pixel wide tunnel tiles (16 rows a tile) show above the cab's roof at
// the lower stop and below the player's floor at the upper one. The world is
// drawn over the lightning flash, so these pixels are the same in every shot.
enum { ShaftX = 368, ShaftW = 80, AboveCabY = 156, BelowFloorY = 348, TunnelH = 48, CabY = 220, CabH = 96 };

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
                               ShotAt(7000, "lift-2-riding") + ShotAt(8500, "lift-3-riding-higher") +
                               ShotAt(11500, "lift-4-arrived") + ShotAt(12500, "lift-5-a-second-later") + "12600 quit\n";
    const TGameRun run = Play("lift", script);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TPicture door(Shot("lift-1-at-the-door")), riding(Shot("lift-2-riding"));
    const TPicture higher(Shot("lift-3-riding-higher")), arrived(Shot("lift-4-arrived"));
    const TPicture later(Shot("lift-5-a-second-later"));
    ASSERT_TRUE(door.Loaded() && riding.Loaded() && higher.Loaded() && arrived.Loaded() && later.Loaded());

    // At the door: the shaft rises above the cab, nothing of it below the hall's floor.
    EXPECT_LT(Same(door, ShaftX, AboveCabY, door, ShaftX, BelowFloorY, ShaftW, TunnelH), 0.1);
    // The block of sandstone on the floor above (rows 18 and 19, 15 columns left).
    EXPECT_GT(door.Share(144, 124, 32, 32, Sandy), 0.1);
    // The prompt beside the cab: light text under the player's feet.
    EXPECT_GT(door.White(300, 318, 200, 12), 0.02) << "the prompt to ride";

    // On the way the view rides with the shut cab: the cab is the same picture
    // in both shots, and not the open cab with the player in it.
    EXPECT_GT(Same(riding, ShaftX, CabY, higher, ShaftX, CabY, ShaftW, CabH), 0.9);
    EXPECT_LT(Same(riding, ShaftX, CabY, door, ShaftX, CabY, ShaftW, CabH), 0.5);

    // Arrived: the shaft now runs down below his floor and not above him.
    for (const TPicture* pic : {&arrived, &later}) {
        EXPECT_GT(Same(door, ShaftX, AboveCabY, *pic, ShaftX, BelowFloorY, ShaftW, TunnelH), 0.6);
        EXPECT_LT(Same(door, ShaftX, AboveCabY, *pic, ShaftX, AboveCabY, ShaftW, TunnelH), 0.1);
    }
    // A second later the shaft is exactly where it was: he stands, he has not
    // fallen or sunk.
    EXPECT_GT(Same(arrived, ShaftX, 316, later, ShaftX, 316, ShaftW, 160), 0.9);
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
    EXPECT_GT(rifle.Share(720, 520, 64, 64, Wooden), 0.02);
    // The rifle's clip gauge under its thumbnail: the box filled it.
    EXPECT_GT(rifle.Lit(720, 586, 64, 4), 0.3);
    // M uses the medkit: the healing bar is full.
    EXPECT_GT(healing.White(10, 482, 128, 3), 0.9);
}

}  // namespace
