// Items and lifts on small maps: antidotes, weapons and ammunition boxes
// taken underfoot with the voice pause, the medkit's healing on the 64 ms
// timer, and the lift cycle with its tick counts, its calls and its hold on
// the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ambient.h"
#include "flow.h"
#include "items.h"
#include "keys.h"
#include "play_fixture.h"
#include "player.h"
#include "scene.h"

namespace {


size_t Played(const std::string& Path)
{
    return CallsOn("Snd_Play", Path).size();
}

size_t TakeAmmoVoices(void)
{
    return Played("Data/Sound/takeammo1.wav") + Played("Data/Sound/takeammo2.wav");
}

class Items : public PlayFixture {
protected:
    // A corridor with its floor under row 3: antidote at column 2, two
    // rifles at 4 and 6, a grenade at 8, boxes of rifle clips at 10 and 12.
    void SetUp() override
    {
        StartGame({"################",
                   "#..............#",
                   "#..............#",
                   "#P.a.w.w.g.m.m.#",
                   "################"});
        GameState = StatePlay;
    }
    // Stands the player in the middle of column C of the corridor for one tick.
    void StepOn(int32_t C)
    {
        Player.X = C + 0.5f;
        Player.Y = 3;
        GameTick();
    }
    static TMapCell& Cell(int32_t C) { return MapCell(C, 3); }
    static void Carry(std::vector<TInvSlot> Slots)
    {
        Player.InventoryCount = 0;
        for (const TInvSlot& s : Slots)
            Player.Inventory[Player.InventoryCount++] = s;
    }
};

TEST_F(Items, AnAntidoteBecomesAMedkitAndLeavesTheFloorEmpty)
{
    StepOn(3);
    EXPECT_EQ(Player.Medkits, 1);
    EXPECT_EQ(Cell(3).Kind, TileFloor);
    EXPECT_EQ(Played("Data/Sound/antidot.wav"), 1u);
    GameTick();
    EXPECT_EQ(Player.Medkits, 1) << "taken once";
}

TEST_F(Items, AWeaponComesWithAFullClipAndAgainAsAnotherSlotWhenCarried)
{
    StepOn(5);
    ASSERT_EQ(Player.InventoryCount, 2);
    EXPECT_EQ(Player.Inventory[1].Weapon, 1);
    EXPECT_EQ(Player.Inventory[1].Rounds, 30);
    EXPECT_EQ(Player.Inventory[1].Clips, 0);
    EXPECT_EQ(Player.Slot, 0) << "taking a weapon does not switch to it";
    EXPECT_EQ(Cell(5).Kind, TileFloor);

    StepOn(7);
    ASSERT_EQ(Player.InventoryCount, 3);
    EXPECT_EQ(Player.Inventory[2].Weapon, 1);
    EXPECT_EQ(Player.Inventory[2].Rounds, 30);
    StepOn(9);
    ASSERT_EQ(Player.InventoryCount, 4);
    EXPECT_EQ(Player.Inventory[3].Weapon, 3);
    EXPECT_EQ(Player.Inventory[3].Rounds, 1) << "a grenade's clip is one";
}

// The pickup click every time; the voice once, then not again for 400 ticks.
TEST_F(Items, TheVoiceLineComesAtMostOnceIn400Ticks)
{
    StepOn(5);
    EXPECT_EQ(Played("Data/Sound/itempickup.wav"), 1u);
    EXPECT_EQ(Played("Data/Sound/takeweapon.wav"), 1u);
    EXPECT_EQ(Player.PickupSoundDelay, 400);

    StepOn(7);      // a weapon one tick later
    StepOn(11);     // and a box of its clips, all four for the first rifle
    EXPECT_EQ(Played("Data/Sound/itempickup.wav"), 3u);
    EXPECT_EQ(Played("Data/Sound/takeweapon.wav"), 1u);
    EXPECT_EQ(TakeAmmoVoices(), 0u);

    // The pause counts down one a tick from 400: 400 ticks after the first
    // voice it has one tick left.
    Player.X = 1.5f;
    for (int32_t i = 0; i < 397; i++)
        GameTick();
    EXPECT_EQ(Player.PickupSoundDelay, 1);
    Carry({{30, 0, 0}, {30, 0, 1}});
    StepOn(13);
    EXPECT_EQ(TakeAmmoVoices(), 1u) << "the delay ran out at the step before the pickup";
    EXPECT_EQ(Player.PickupSoundDelay, 400);
}

TEST_F(Items, ABoxOfAWeaponNotCarriedStaysWhereItLies)
{
    StepOn(11);
    EXPECT_EQ(Cell(11).Kind, TileMagazine);
    EXPECT_EQ(Cell(11).Value, 4);
    EXPECT_EQ(Played("Data/Sound/itempickup.wav"), 0u);
}

TEST_F(Items, ABoxGivesWhatFitsKeepsTheRestAndGivesItLater)
{
    Carry({{30, 0, 0}, {30, 2, 1}});
    StepOn(11);
    EXPECT_EQ(Player.Inventory[1].Clips, 4);
    EXPECT_EQ(Cell(11).Kind, TileMagazine);
    EXPECT_EQ(Cell(11).Value, 2);
    // Standing on it with a full pouch takes nothing more.
    GameTick();
    EXPECT_EQ(Cell(11).Value, 2);
    EXPECT_EQ(Played("Data/Sound/itempickup.wav"), 1u);

    Player.Inventory[1].Clips = 1;
    StepOn(11);
    EXPECT_EQ(Player.Inventory[1].Clips, 3);
    EXPECT_EQ(Cell(11).Kind, TileFloor);
    EXPECT_EQ(Cell(11).Value, 0);
}

TEST_F(Items, TwoSlotsOfOneRifleFillInInventoryOrderUntilTheBoxIsEmpty)
{
    struct TCase {
        int32_t First, Second;          // clips carried
        int32_t FirstAfter, SecondAfter, BoxLeft;
        int32_t Kind;                   // of the cell afterwards
    };
    const TCase cases[] = {
        {3, 1, 4, 4, 0, TileFloor},     // 1 and 3: the box is just enough
        {0, 0, 4, 0, 0, TileFloor},     // the first slot takes all
        {4, 2, 4, 4, 2, TileMagazine},  // a full slot is passed over
        {2, 3, 4, 4, 1, TileMagazine},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.First) + "," + std::to_string(c.Second));
        Cell(13) = TMapCell{TileMagazine, 1, 4};
        Carry({{30, c.First, 1}, {30, 0, 0}, {30, c.Second, 1}});
        StepOn(13);
        EXPECT_EQ(Player.Inventory[0].Clips, c.FirstAfter);
        EXPECT_EQ(Player.Inventory[2].Clips, c.SecondAfter);
        EXPECT_EQ(Cell(13).Value, c.BoxLeft);
        EXPECT_EQ(Cell(13).Kind, c.Kind);
    }
}

TEST_F(Items, WeaponsWithoutSpareClipsNeverTakeABox)
{
    Cell(13) = TMapCell{TileMagazine, 0, 4};    // pistol clips
    Carry({{30, 0, 0}});
    StepOn(13);
    EXPECT_EQ(Player.Inventory[0].Clips, 0);
    EXPECT_EQ(Cell(13).Kind, TileMagazine);
    EXPECT_EQ(Cell(13).Value, 4);
}

// The cell taken is the one the feet stand in: row Round(Y - 0.4).
TEST_F(Items, TheCellTakenIsTheOneUnderTheFeet)
{
    struct TCase {
        float X, Y;
        bool Taken;
    };
    const TCase cases[] = {
        {3.5f, 3.0f, true},
        {3.9f, 3.3f, true},     // column Round(3.4), row Round(2.9)
        {3.0f, 3.0f, false},    // on the border: column Round(2.5) = 2, the even one
        {4.0f, 3.0f, false},    // the other border: column Round(3.5) = 4, again the even one
        {3.5f, 2.85f, false},   // row Round(2.45) = 2: above the flask, mid-jump
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        Cell(3).Kind = TileAntidote;
        Player.Medkits = 0;
        Player.X = c.X;
        Player.Y = c.Y;
        TakePickups();
        EXPECT_EQ(Player.Medkits, c.Taken ? 1 : 0);
    }
}

TEST_F(Items, APlayerOutsideTheMapTakesNothingAndDoesNotReachPastTheGrid)
{
    const float places[][2] = {{-3, 3}, {40, 3}, {5, -7}, {5, 30}};
    for (const auto& p : places) {
        Player.X = p[0];
        Player.Y = p[1];
        TakePickups();
    }
    EXPECT_EQ(Player.Medkits, 0);
    EXPECT_EQ(Player.InventoryCount, 1);
}

TEST_F(Items, AFullPackLeavesTheWeaponOnTheFloor)
{
    Player.InventoryCount = InventoryCapacity;
    StepOn(5);
    EXPECT_EQ(Player.InventoryCount, InventoryCapacity);
    EXPECT_EQ(Cell(5).Kind, TileWeapon);
}

// ------------------------------------------------------------ medkit

TEST_F(Items, AMedkitHealsAPointAStepUpToTheLevelsMaximum)
{
    Player.Health = 100;
    Player.HealTimer = HealLength;
    for (int32_t i = 0; i < 10; i++)
        GameTimer64();
    EXPECT_EQ(Player.Health, 110);
    EXPECT_EQ(Player.HealTimer, HealLength - 10);

    // Near the maximum (500 at level 0) the healing stops there but the count runs on.
    Player.Health = 495;
    for (int32_t i = 0; i < 20; i++)
        GameTimer64();
    EXPECT_EQ(Player.Health, 500);
    EXPECT_EQ(Player.HealTimer, HealLength - 30);

    // 600 steps in all, then nothing; at level 5 the maximum is 1000.
    Player.Level = 5;
    Player.Health = 0;
    for (int32_t i = 0; i < 1000; i++)
        GameTimer64();
    EXPECT_EQ(Player.Health, HealLength - 30);
    EXPECT_EQ(Player.HealTimer, 0);
}

TEST_F(Items, ASecondMedkitRestartsTheCountAndTheRestIsLost)
{
    Player.Health = 0;
    Player.Medkits = 2;
    Rec_PressKey(77);
    GameDraw();
    for (int32_t i = 0; i < 100; i++)
        GameTimer64();
    Rec_PressKey(77);
    GameDraw();
    EXPECT_EQ(Player.HealTimer, HealLength);
    EXPECT_EQ(Player.Medkits, 0);
    for (int32_t i = 0; i < 300; i++)
        GameTimer64();
    EXPECT_EQ(Player.Health, 400);
    EXPECT_EQ(Player.HealTimer, HealLength - 300);
    // Full at 500 after 100 more steps; the count runs out 200 steps later.
    for (int32_t i = 0; i < 2000; i++)
        GameTimer64();
    EXPECT_EQ(Player.Health, 500);
    EXPECT_EQ(Player.HealTimer, 0);
}

TEST_F(Items, NoHealingOutsidePlay)
{
    Player.Health = 100;
    Player.HealTimer = 50;
    for (int32_t state : {StateIntro, StateGameOver, StateChoice}) {
        GameState = state;
        GameTimer64();
    }
    EXPECT_EQ(Player.Health, 100);
    EXPECT_EQ(Player.HealTimer, 50);
}

// ------------------------------------------------------------ lifts

// A lift from the lower hall (stop at column 4, row 9) through the floor to
// the upper one (stop at row 3); the player starts two tiles from the lower stop.
const std::vector<std::string> LiftRooms = {
    "##########",
    "#........#",
    "#........#",
    "#...T....#",
    "##########",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "#.P.L....#",
    "##########",
};

class Lifting : public PlayFixture {
protected:
    void SetUp() override
    {
        StartGame(LiftRooms);
        GameState = StatePlay;
        ASSERT_EQ(LiftCount, 1);
        ASSERT_EQ(Lifts[0].Height, 6);
    }
    // Ticks until the lift is in State, at most Limit of them; answers how many.
    static int32_t TicksUntil(int32_t State, int32_t Limit = 2000)
    {
        for (int32_t n = 1; n <= Limit; n++) {
            GameTick();
            GameDraw();
            if (Lifts[0].State == State)
                return n;
        }
        return -1;
    }
    // One tick with the right button down, then released.
    static void Call(void)
    {
        Rec_HoldButton(MouseRight);
        GameTick();
        GameDraw();
        Rec_HoldButton(MouseRight, false);
    }
    // A full ride from the current stop: the tick counts of closing,
    // travelling and opening.
    static std::vector<int32_t> Ride(void)
    {
        Call();
        EXPECT_EQ(Lifts[0].State, LiftClosing);
        const int32_t closing = TicksUntil(LiftTravelling);
        const int32_t travelling = TicksUntil(LiftOpening);
        const int32_t opening = TicksUntil(LiftWaiting);
        return {closing, travelling, opening};
    }
};

TEST_F(Lifting, ARideUpAndDownTakesItsTicksAndLeavesThePlayerStandingAtTheOtherStop)
{
    EXPECT_EQ(Ride(), (std::vector<int32_t>{100, 500, 100}));
    EXPECT_TRUE(Lifts[0].AtTop);
    EXPECT_EQ(Lifts[0].Doors, 0.0f);
    EXPECT_EQ(Lifts[0].Travel, 0.0f);
    EXPECT_EQ(Player.X, 4.0f);
    EXPECT_EQ(Player.Y, 3.0f);
    EXPECT_EQ(Played("Data/Sound/liftclose.wav"), 1u);
    EXPECT_EQ(Played("Data/Sound/lift.wav"), 1u);
    // Free again, he stands on the upper floor.
    for (int32_t i = 0; i < 100; i++)
        GameTick();
    EXPECT_EQ(Player.Y, 3.0f);
    EXPECT_EQ(Player.VY, 0.0f);

    EXPECT_EQ(Ride(), (std::vector<int32_t>{100, 500, 100}));
    EXPECT_FALSE(Lifts[0].AtTop);
    EXPECT_EQ(Player.X, 4.0f);
    EXPECT_EQ(Player.Y, 9.0f);
    EXPECT_EQ(Played("Data/Sound/liftclose.wav"), 2u);
    EXPECT_EQ(Played("Data/Sound/lift.wav"), 2u);
}

TEST_F(Lifting, TheCabCarriesThePlayerAlongTheShaftWhateverItsHeight)
{
    Call();
    ASSERT_EQ(TicksUntil(LiftTravelling), 100);
    EXPECT_EQ(Player.Y, 9.0f) << "held at the stop while the doors close";
    EXPECT_TRUE(PlayerRiding);
    for (int32_t i = 0; i < 250; i++)
        GameTick();
    // Placed from the travel before its step: 250 steps of 0.002 put him half way up.
    EXPECT_NEAR(Player.Y, 9.0f - 6 * 0.498f, 1e-4);
    EXPECT_NEAR(Lifts[0].Travel, 0.5f, 1e-4);
    EXPECT_EQ(Player.X, 4.0f);
    EXPECT_TRUE(PlayerRiding);
}

TEST_F(Lifting, ACallIsHeardOnlyNearTheStopWhileTheLiftWaits)
{
    // Three tiles off: too far.
    Player.X = 1;
    Call();
    EXPECT_EQ(Lifts[0].State, LiftWaiting);
    GameTick();     // the button up again
    // Two tiles off: heard, and the player is drawn in.
    Player.X = 2;
    Call();
    EXPECT_EQ(Lifts[0].State, LiftClosing);
    GameTick();
    EXPECT_EQ(Player.X, 4.0f);

    // Holding the button through the ride starts nothing more.
    Rec_HoldButton(MouseRight);
    for (int32_t i = 0; i < 650; i++)
        GameTick();
    EXPECT_EQ(Lifts[0].State, LiftOpening);
    EXPECT_EQ(Played("Data/Sound/liftclose.wav"), 1u);
    EXPECT_EQ(Played("Data/Sound/lift.wav"), 1u);
    Rec_HoldButton(MouseRight, false);
    EXPECT_EQ(TicksUntil(LiftWaiting), 49);

    // From the lower floor the cab waiting above does not come.
    Player.X = 4;
    Player.Y = 9;
    Call();
    EXPECT_EQ(Lifts[0].State, LiftWaiting);
}

// A button still held when the doors open does not carry the player back:
// only a press made while the lift waits calls it, once.
TEST_F(Lifting, AButtonHeldThroughTheRideCallsNoSecondRide)
{
    Rec_HoldButton(MouseRight);
    GameTick();
    ASSERT_EQ(Lifts[0].State, LiftClosing);
    ASSERT_EQ(TicksUntil(LiftWaiting), 700);
    ASSERT_TRUE(Lifts[0].AtTop);
    for (int32_t i = 0; i < 300; i++)
        GameTick();
    EXPECT_EQ(Lifts[0].State, LiftWaiting) << "held since before the cab arrived";
    EXPECT_TRUE(Lifts[0].AtTop);
    EXPECT_EQ(Played("Data/Sound/liftclose.wav"), 1u);

    // Let go and press again: a new call.
    Rec_HoldButton(MouseRight, false);
    GameTick();
    Call();
    EXPECT_EQ(Lifts[0].State, LiftClosing);
}

TEST_F(Lifting, ACabWaitingAboveTakesThePlayerDown)
{
    std::vector<std::string> rows = LiftRooms;
    rows[9] = "#...l....#";
    rows[3] = "#.P.T....#";
    StartGame(rows);
    GameState = StatePlay;
    ASSERT_TRUE(Lifts[0].AtTop);
    Call();
    ASSERT_EQ(TicksUntil(LiftTravelling), 100);
    EXPECT_EQ(Lifts[0].Travel, 1.0f);
    EXPECT_EQ(TicksUntil(LiftOpening), 500);
    EXPECT_FALSE(Lifts[0].AtTop);
    EXPECT_EQ(TicksUntil(LiftWaiting), 100);
    EXPECT_EQ(Player.Y, 9.0f);
}

// A jump begun at the door, or W held all the way, leaves the player in the
// cab: he is still there, standing, when the doors open at the other stop.
TEST_F(Lifting, AJumpAtTheDoorDoesNotCarryThePlayerOutOfTheCab)
{
    Rec_HoldKey(KeyW);
    Call();
    GameTick();
    for (int32_t i = 0; i < 699; i++) {
        GameTick();
        GameDraw();
        const TLift& l = Lifts[0];
        ASSERT_EQ(Player.X, 4.0f) << i;
        if (l.State == LiftClosing) {
            ASSERT_EQ(Player.Y, 9.0f) << i;
        } else if (l.State == LiftTravelling) {
            ASSERT_NEAR(Player.Y, 9 - 6 * std::max(l.Travel - 0.002, 0.0), 1e-5) << i;
        } else if (l.State == LiftOpening && l.Doors < 1) {
            ASSERT_EQ(Player.Y, 3.0f) << i;
        }
    }
    Rec_HoldKey(KeyW, false);
    EXPECT_EQ(Lifts[0].State, LiftWaiting);
    for (int32_t i = 0; i < 200; i++)
        GameTick();
    EXPECT_EQ(Player.Y, 3.0f);
    EXPECT_EQ(Player.VY, 0.0f);
}

// A rule of this game beyond the written one: the cab that places the player
// takes his vertical speed too, in every tick it holds him, so a jump or a
// fall begun at the door cannot carry him out of the cab or into the floor.
TEST_F(Lifting, ALiftThatPlacesThePlayerClearsHisVerticalSpeed)
{
    Player.X = 4;
    Player.Y = 9.0f;
    Call();
    ASSERT_EQ(Lifts[0].State, LiftClosing);
    for (const float speed : {JumpSpeed, 0.55f}) {
        Player.VY = speed;
        RunLifts();
        EXPECT_EQ(Player.VY, 0.0f) << speed;
        EXPECT_TRUE(PlayerRiding);
    }
}

// A fast fall into the cab (as off a ledge beside the stop) must not leave
// the player inside the floor when it lets him go.
TEST_F(Lifting, AFallIntoTheCabEndsStandingOnTheFloor)
{
    Player.X = 4;
    Player.Y = 8.0f;
    Player.VY = 0.55f;
    Call();
    ASSERT_EQ(Lifts[0].State, LiftClosing);
    ASSERT_GT(TicksUntil(LiftWaiting), 0);
    for (int32_t i = 0; i < 100; i++)
        GameTick();
    EXPECT_EQ(Player.Y, 3.0f);
    // And he can walk off.
    Rec_HoldKey(68);
    Rec_SetCursor(700, 300);
    for (int32_t i = 0; i < 20; i++) {
        GameTick();
        GameDraw();
    }
    EXPECT_GT(Player.X, 5.0f);
}

}  // namespace
