// What the player asks for: the one table of bindings turns keys, mouse
// buttons, the wheel and a pad's parts into actions; presses are taken only
// by the read that listens for them; a pad's Back quits when held and opens
// the options when tapped; the rules aim where the tick before saw the
// pointer; and the rules follow the table, whatever key it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions.h"
#include "game_start.h"
#include "keys.h"
#include "play_fixture.h"
#include "recorder.h"

namespace {

class Actions : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rec_Install();
        ResetInput();
    }
    void TearDown() override { ResetInput(); }
};

// The actions held, by name, after a tick's read.
std::string HeldActions(void)
{
    static const char* const names[ActionCount] = {"left", "right", "jump", "fire", "reload", "next", "previous",
                                                   "lift", "medkit", "pause", "quit", "confirm", "options",
                                                   "1", "2", "3", "4", "controls", "go-on", "editor"};
    std::string held;
    for (int32_t a = 0; a < ActionCount; a++)
        if (Input.Held[a])
            held += std::string(held.empty() ? "" : " ") + names[a];
    return held;
}

TEST_F(Actions, EachDefaultBindingHoldsItsActions)
{
    const struct {
        bool Button;        // a mouse button, else a key
        int32_t Code;
        const char* Held;
    } cases[] = {
        {false, KeyA, "left"},         {false, KeyD, "right"},       {false, KeyW, "jump"},
        {true, MouseLeft, "fire go-on"}, {false, KeyR, "reload"},    {true, MouseRight, "lift"},
        {false, KeyM, "medkit"},       {false, KeyP, "pause"},       {false, KeyPause, "pause"},
        {false, KeyEscape, "quit"},    {false, KeyEnter, "confirm"}, {false, KeyO, "options"},
        {false, KeyDigit0 + 1, "1"},   {false, KeyDigit0 + 4, "4"},   {false, KeyF1, "controls"},
        {false, KeySpace, "go-on"},    {false, KeyE, "editor"},
        // A pad: its parts are keys of their own.
        {false, KeyPadStickLeft, "left"}, {false, KeyPadLeft, "left"},  {false, KeyPadStickRight, "right"},
        {false, KeyPadA, "jump 1 go-on"},       {false, KeyPadLeftTrigger, "jump"},
        {false, KeyPadRightTrigger, "fire"}, {false, KeyPadX, "reload 3"}, {false, KeyPadY, "lift 4"},
        {false, KeyPadUp, "lift"},        {false, KeyPadB, "medkit 2"},  {false, KeyPadDown, "medkit"},
        {false, KeyPadStart, "pause confirm editor"},
        // Back is held for the quit and tapped for the options: neither is held.
        {false, KeyPadBack, ""},
        {false, KeyPadRightShoulder, "next"}, {false, KeyPadLeftShoulder, "previous"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        Rec_Install();
        if (c.Button)
            Rec_HoldButton(c.Code);
        else
            Rec_HoldKey(c.Code);
        ReadTickInput(0);
        EXPECT_EQ(HeldActions(), c.Held);
    }
}

TEST_F(Actions, APressIsTakenOnlyByTheReadThatListensForIt)
{
    Rec_PressKey(KeyM);
    Rec_PressKey(KeyP);
    ReadTickInput(ActionBit(ActionPause));
    EXPECT_TRUE(Input.Pressed[ActionPause]);
    EXPECT_FALSE(Input.Pressed[ActionMedkit]);
    // The tick left the medkit's key for the frame, which listens for it.
    ReadFrameInput(ActionBit(ActionMedkit));
    EXPECT_TRUE(Input.Pressed[ActionMedkit]);
    ReadFrameInput(ActionBit(ActionMedkit));
    EXPECT_FALSE(Input.Pressed[ActionMedkit]) << "a press counts once";

    // The wheel presses the weapons; every binding of an action is taken at once.
    Rec_WheelUp();
    Rec_PressKey(KeyPadLeftShoulder);
    ReadTickInput(ActionBit(ActionNextWeapon) | ActionBit(ActionPrevWeapon));
    EXPECT_TRUE(Input.Pressed[ActionNextWeapon]);
    EXPECT_TRUE(Input.Pressed[ActionPrevWeapon]);
}

TEST_F(Actions, APadsBackQuitsWhenHeldASecondAndATapOpensTheOptions)
{
    const TActionSet tick = ActionBit(ActionQuit), frame = ActionBit(ActionOptions);
    // A tap: let go before the second is up; the options hear it at the next frame.
    Rec_HoldKey(KeyPadBack);
    for (int i = 0; i < 30; i++)
        ReadTickInput(tick);
    Rec_HoldKey(KeyPadBack, false);
    ReadTickInput(tick);
    EXPECT_FALSE(Input.Pressed[ActionQuit]);
    ReadFrameInput(frame);
    EXPECT_TRUE(Input.Pressed[ActionOptions]);

    // A hold: one quit, a full second after the tick that first saw it; no options.
    Rec_HoldKey(KeyPadBack);
    int32_t quits = 0, quitAt = 0;
    for (int i = 1; i <= 300; i++) {
        ReadTickInput(tick);
        if (Input.Pressed[ActionQuit]) {
            quits++;
            quitAt = i;
        }
    }
    Rec_HoldKey(KeyPadBack, false);
    ReadTickInput(tick);
    ReadFrameInput(frame);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(quitAt, HoldTicks + 1);
    EXPECT_FALSE(Input.Pressed[ActionOptions]);

    // A hold cut short by a lost focus is neither.
    Rec_HoldKey(KeyPadBack);
    for (int i = 0; i < 30; i++)
        ReadTickInput(tick);
    Rec_LoseFocus();
    ReadTickInput(tick);
    ReadFrameInput(frame);
    EXPECT_FALSE(Input.Pressed[ActionQuit]);
    EXPECT_FALSE(Input.Pressed[ActionOptions]);
}

TEST_F(Actions, TheRulesAimWhereTheTickBeforeSawThePointer)
{
    Rec_SetCursor(100, 200);
    ReadTickInput(0);
    EXPECT_EQ(Input.PointerX, 100);
    EXPECT_EQ(Input.AimX, 0);
    Rec_SetCursor(300, 50);
    ReadTickInput(0);
    EXPECT_EQ(Input.PointerX, 300);
    EXPECT_EQ(Input.AimX, 100);
    EXPECT_EQ(Input.AimY, 200);
}

// The rules know actions, not keys: what the table binds is what plays.
class Rebound : public PlayFixture {
protected:
    void SetUp() override
    {
        StartGame({"........",
                   "........",
                   "........",
                   "..P.....",
                   "########"});
        GameState = StatePlay;
    }
    void TearDown() override
    {
        Bindings = DefaultBindings;
        PlayFixture::TearDown();
    }
};

TEST_F(Rebound, TheRulesFollowTheTableWhateverKeyItNames)
{
    Bindings.Of[ActionJump][0] = {BindKey, KeySpace};
    Rec_HoldKey(KeyW);
    GameTick();
    EXPECT_EQ(Player.VY, 0) << "W jumps no more";
    Rec_HoldKey(KeyW, false);
    Rec_HoldKey(KeySpace);
    GameTick();
    EXPECT_LT(Player.VY, 0) << "Space jumps";

    // A mouse button on a walk.
    Rec_HoldKey(KeySpace, false);
    Bindings.Of[ActionWalkRight][0] = {BindButton, MouseMiddle};
    const float x = Player.X;
    Rec_HoldButton(MouseMiddle);
    for (int i = 0; i < 20; i++)
        GameTick();
    EXPECT_GT(Player.X, x);
}

}  // namespace
