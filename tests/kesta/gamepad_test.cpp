// Gamepads through SDL's virtual joystick in scripted mode: each part of the
// pad presses a key of its own, the sticks and triggers with their
// thresholds, the right stick moves the cursor with its dead zone and speed
// curve, the part the program names clicks, a pad unplugged lets go, and a
// game played with a pad is recorded and replayed like any other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesta_fixture.h"

namespace {

std::vector<std::string> Log;
std::vector<int> PointerXs;    // where the system's pointer was, a tick a line of Log

// The keys a pad's parts press (Windows' gamepad keys), by a short name.
const struct {
    int32_t Key;
    const char* Name;
} PadKeys[] = {
    {0xC3, "A"}, {0xC4, "B"}, {0xC5, "X"}, {0xC6, "Y"}, {0xC7, "RB"}, {0xC8, "LB"}, {0xC9, "LT"}, {0xCA, "RT"},
    {0xCB, "Up"}, {0xCC, "Down"}, {0xCD, "Left"}, {0xCE, "Right"}, {0xCF, "Start"}, {0xD0, "Back"},
    {0xD1, "LS"}, {0xD2, "RS"}, {0xD3, "StickUp"}, {0xD4, "StickDown"}, {0xD5, "StickRight"}, {0xD6, "StickLeft"},
};

// What a 10 ms tick sees: the pad's keys held, any key a pad must not press,
// the mouse's buttons and the wheel, the cursor.
void OnTick()
{
    std::string e = std::to_string(K_NowUs() / 1000) + ":";
    for (const auto& k : PadKeys)
        if (Key_Down(k.Key))
            e += std::string(" ") + k.Name;
    for (int32_t key = 1; key < 0xC3; key++)
        if (Key_Down(key))
            e += " key" + std::to_string(key);
    if (Mouse_Down(0))
        e += " MouseRight";
    if (Mouse_Down(1))
        e += " MouseLeft";
    if (Mouse_WheelUp())
        e += " WheelUp";
    if (Mouse_WheelDown())
        e += " WheelDown";
    int32_t x = 0, y = 0;
    K_CursorPos(&x, &y);
    e += " @" + std::to_string(x) + "," + std::to_string(y);
    Log.push_back(e);
    int pointerX = 0;
    SDL_GetMouseState(&pointerX, nullptr);
    PointerXs.push_back(pointerX);
}

class Gamepad : public KestaTest {
protected:
    void SetUp() override
    {
        KestaTest::SetUp();
        Log.clear();
        PointerXs.clear();
        Timer_Create(OnTick, 10, 4);
    }

    // The tick's view at Ms.
    static std::string At(int32_t Ms)
    {
        const std::string head = std::to_string(Ms) + ":";
        for (const std::string& e : Log)
            if (e.rfind(head, 0) == 0)
                return e.substr(head.size());
        return "(no tick)";
    }

    // The system's pointer's window x at Ms (the window is the logical
    // screen at 1:1 under the dummy driver).
    static int PointerX(int32_t Ms)
    {
        const std::string head = std::to_string(Ms) + ":";
        for (size_t i = 0; i < Log.size(); i++)
            if (Log[i].rfind(head, 0) == 0)
                return PointerXs[i];
        return -1;
    }

    static int32_t CursorX(int32_t Ms)
    {
        const std::string e = At(Ms);
        return std::stoi(e.substr(e.find('@') + 1));
    }
};

TEST_F(Gamepad, EachPartPressesAKeyOfItsOwn)
{
    RunScript("0 padattach\n"
              "100 padbutton a down\n"
              "200 padbutton a up\n"
              "300 padbutton start down\n"
              "400 padbutton start up\n"
              "500 padbutton x down\n"
              "600 padbutton x up\n"
              "700 padbutton y down\n"
              "705 padbutton dpup down\n"
              "800 padbutton y up\n"
              "900 padbutton dpup up\n"
              "1000 padbutton b down\n"
              "1100 padbutton b up\n"
              "1200 padaxis righttrigger 30000\n"
              "1300 padaxis righttrigger 12000\n"   // still past the release point
              "1400 padaxis righttrigger 6000\n"
              "1500 padtap rightshoulder\n"
              "1600 padtap leftshoulder\n"
              "1700 padaxis lefttrigger 32767\n"
              "1800 padaxis lefttrigger 0\n"
              "1900 padbutton dpleft down\n"
              "2000 padbutton dpleft up\n"
              "2000 padbutton dpright down\n"
              "2100 padbutton dpright up\n"
              "2100 padbutton dpdown down\n"
              "2200 padbutton dpdown up\n"
              "2300 padtap back\n"
              "2400 padtap leftstick\n"
              "2500 padtap guide\n"                 // the system's: no key
              "2600 quit\n");
    const struct {
        int32_t Ms;
        const char* Seen;
    } cases[] = {
        {50, " @0,0"},          {150, " A @0,0"},       {250, " @0,0"},        {350, " Start @0,0"},
        {550, " X @0,0"},       {750, " Y Up @0,0"},    {850, " Up @0,0"},     {950, " @0,0"},
        {1050, " B @0,0"},      {1250, " RT @0,0"},     {1350, " RT @0,0"},    {1450, " @0,0"},
        {1510, " RB @0,0"},     {1560, " @0,0"},        {1610, " LB @0,0"},    {1750, " LT @0,0"},
        {1850, " @0,0"},        {1950, " Left @0,0"},   {2050, " Right @0,0"}, {2150, " Down @0,0"},
        {2310, " Back @0,0"},   {2410, " LS @0,0"},     {2510, " @0,0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.Ms), c.Seen) << "at " << c.Ms << " ms";
}

TEST_F(Gamepad, TheLeftStickPressesItsDirectionsPastTheirThresholdAndLetsGoBelowTheRelease)
{
    RunScript("0 padattach\n"
              "100 padaxis leftx -12000\n"   // 37 %: not yet
              "200 padaxis leftx -20000\n"   // 61 %: left
              "300 padaxis leftx -12000\n"   // back to 37 %: still left
              "400 padaxis leftx -8000\n"    // 24 %: let go
              "500 padaxis leftx 32767\n"    // right
              "600 padaxis leftx 0\n"
              "600 padaxis lefty -32768\n"   // up
              "700 padaxis lefty 32767\n"    // down
              "800 padaxis lefty 0\n"
              "900 quit\n");
    EXPECT_EQ(At(150), " @0,0");
    EXPECT_EQ(At(250), " StickLeft @0,0");
    EXPECT_EQ(At(350), " StickLeft @0,0");
    EXPECT_EQ(At(450), " @0,0");
    EXPECT_EQ(At(550), " StickRight @0,0");
    EXPECT_EQ(At(650), " StickUp @0,0");
    EXPECT_EQ(At(750), " StickDown @0,0");
    EXPECT_EQ(At(850), " @0,0");
}

TEST_F(Gamepad, TheRightStickMovesTheCursorWithADeadZoneAndASpeedCurve)
{
    RunScript("0 mousemove 100 300\n"
              "0 padattach\n"
              "100 padaxis rightx 5000\n"     // 15 %: inside the dead zone
              "600 padaxis rightx 18513\n"    // halfway between the dead zone and full: a quarter of full speed
              "1600 padaxis rightx 32767\n"   // full speed: 1000 pixels a second
              "1800 padaxis rightx 0\n"
              "2000 mousemove 50 60\n"        // the mouse takes over, the stick goes on from there
              "2100 padaxis righty -32768\n"
              "2200 padaxis righty 0\n"
              "2300 padaxis rightx 32767\n"   // held against the edge of the screen
              "3500 quit\n");
    EXPECT_EQ(CursorX(590), 100) << "no drift inside the dead zone";
    EXPECT_NEAR(CursorX(1590) - CursorX(600), 250, 3) << "a quarter of full speed for a second";
    EXPECT_NEAR(CursorX(1790) - CursorX(1600), 190, 3) << "full speed for 190 ms";
    EXPECT_EQ(CursorX(1990), CursorX(1800)) << "the stick let go";
    // The system's pointer follows the stick's aim (a screen that shows it
    // shows where the pad points).
    EXPECT_EQ(PointerX(1790), CursorX(1790));
    EXPECT_EQ(PointerX(1990), CursorX(1800));
    EXPECT_EQ(At(2090), " @50,60");
    EXPECT_EQ(At(2190), " @50,0") << "up to the top edge and no further";
    EXPECT_EQ(CursorX(3490), 799) << "up to the right edge and no further";
}

// On a screen worked with a pointer the program makes a part click: it
// holds the mouse's left button too, while the program wants it so.
void ClickWithTheRightTrigger()
{
    KE_SetPadClick(0xCA);
}

TEST_F(Gamepad, ThePartTheProgramNamesAlsoClicks)
{
    KE_RegProcedure(KE_PROC_INIT, ClickWithTheRightTrigger);
    RunScript("0 padattach\n"
              "100 padaxis righttrigger 32767\n"
              "200 padaxis righttrigger 0\n"
              "300 padtap a\n"
              "400 quit\n");
    EXPECT_EQ(At(150), " RT MouseLeft @0,0");
    EXPECT_EQ(At(250), " @0,0");
    EXPECT_EQ(At(310), " A @0,0") << "no other part clicks";

    // Named no more: the trigger is a key alone, and one held as the
    // click went lets go of the button.
    Log.clear();
    KE_SetPadClick(0xCA);
    KE_SetPadClick(0);
    EXPECT_FALSE(Mouse_Down(1));
}

TEST_F(Gamepad, APadUnpluggedLetsGoAndOnePluggedInAgainPlays)
{
    RunScript("0 padattach\n"
              "100 padbutton a down\n"
              "100 padaxis righttrigger 32767\n"
              "200 paddetach\n"
              "300 padattach\n"
              "400 padbutton dpleft down\n"
              "500 quit\n");
    EXPECT_EQ(At(150), " A RT @0,0");
    EXPECT_EQ(At(250), " @0,0") << "unplugged with the button and trigger held";
    EXPECT_EQ(At(350), " @0,0") << "a new pad starts with nothing held";
    EXPECT_EQ(At(450), " Left @0,0");
}

TEST_F(Gamepad, AGamePlayedWithAPadReplaysExactly)
{
    const std::string script = "0 padattach\n100 padaxis rightx 25000\n150 padbutton a down\n300 padaxis leftx 32767\n"
                               "320 padtap rightshoulder\n400 padaxis righttrigger 32767\n600 padaxis rightx -30000\n"
                               "700 padbutton a up\n800 quit\n";
    ASSERT_TRUE(KE_RecordStart(PathOf("pad.demo").c_str(), 3));
    RunScript(script);
    const std::vector<std::string> played = Log;
    ASSERT_GT(played.size(), 70u);

    unsetenv("KESTA_SCRIPT");
    K_Reset();
    Log.clear();
    Timer_Create(OnTick, 10, 4);
    ASSERT_EQ(KE_ReplayOpen(PathOf("pad.demo").c_str(), nullptr), nullptr);
    RunScript("100000000 quit\n");
    EXPECT_EQ(KE_ReplayError(), nullptr) << KE_ReplayError();
    EXPECT_EQ(Log, played);
}

}  // namespace
