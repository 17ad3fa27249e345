// Gamepads through SDL's virtual joystick in scripted mode: each part of the
// pad presses what the table maps it to, the sticks and triggers with their
// thresholds, the right stick moves the cursor with its dead zone and speed
// curve, Back quits only when held, a pad unplugged lets go, and a game
// played with a pad is recorded and replayed like any other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kesta_fixture.h"

namespace {

std::vector<std::string> Log;
std::vector<int> PointerXs;    // where the system's pointer was, a tick a line of Log

// What a 10 ms tick sees of the input the game reads.
void OnTick()
{
    std::string e = std::to_string(K_NowUs() / 1000) + ":";
    for (int32_t key : std::initializer_list<int32_t>{'A', 'D', 'W', 'R', 'M', 'P', 13, '1', '2', '3', '4', 27})
        if (Key_Down(key))
            e += " " + (key == 13 ? std::string("Enter") : key == 27 ? std::string("Esc") : std::string(1, (char)key));
    if (Key_Press(27))
        e += " EscPress";
    if (Key_Press('O'))
        e += " OPress";
    if (Mouse_Down(0))
        e += " Right";
    if (Mouse_Down(1))
        e += " Left";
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

TEST_F(Gamepad, EachPartPressesWhatTheTableMapsItTo)
{
    RunScript("0 padattach\n"
              "100 padbutton a down\n"      // jump, and difficulty 1
              "200 padbutton a up\n"
              "300 padbutton start down\n"  // Enter and P
              "400 padbutton start up\n"
              "500 padbutton x down\n"      // reload, difficulty 3
              "600 padbutton x up\n"
              "700 padbutton y down\n"      // call a lift (the right button), difficulty 4
              "705 padbutton dpup down\n"   // the same button: still held while either is
              "800 padbutton y up\n"
              "900 padbutton dpup up\n"
              "1000 padbutton b down\n"     // medkit, difficulty 2
              "1100 padbutton b up\n"
              "1200 padaxis righttrigger 30000\n"   // fire
              "1300 padaxis righttrigger 12000\n"   // still past the release point
              "1400 padaxis righttrigger 6000\n"
              "1500 padtap rightshoulder\n"         // next weapon
              "1600 padtap leftshoulder\n"          // previous weapon
              "1700 padaxis lefttrigger 32767\n"    // jump too
              "1800 padaxis lefttrigger 0\n"
              "1900 padbutton dpleft down\n"
              "2000 padbutton dpleft up\n"
              "2000 padbutton dpright down\n"
              "2100 padbutton dpright up\n"
              "2100 padbutton dpdown down\n"
              "2200 padbutton dpdown up\n"
              "2300 quit\n");
    const struct {
        int32_t Ms;
        const char* Seen;
    } cases[] = {
        {50, " @0,0"},          {150, " W 1 @0,0"},    {250, " @0,0"},       {350, " P Enter @0,0"},
        {550, " R 3 @0,0"},     {750, " 4 Right @0,0"}, {850, " Right @0,0"}, {950, " @0,0"},
        {1050, " M 2 @0,0"},    {1250, " Left @0,0"},  {1350, " Left @0,0"}, {1450, " @0,0"},
        {1500, " WheelUp @0,0"}, {1510, " @0,0"}, {1600, " WheelDown @0,0"}, {1750, " W @0,0"}, {1850, " @0,0"},
        {1950, " A @0,0"},      {2050, " D @0,0"},     {2150, " M @0,0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.Ms), c.Seen) << "at " << c.Ms << " ms";
}

TEST_F(Gamepad, TheLeftStickWalksPastItsThresholdAndStopsBelowTheRelease)
{
    RunScript("0 padattach\n"
              "100 padaxis leftx -12000\n"   // 37 %: not yet
              "200 padaxis leftx -20000\n"   // 61 %: left
              "300 padaxis leftx -12000\n"   // back to 37 %: still left
              "400 padaxis leftx -8000\n"    // 24 %: let go
              "500 padaxis leftx 32767\n"    // right
              "600 padaxis leftx 0\n"
              "700 quit\n");
    EXPECT_EQ(At(150), " @0,0");
    EXPECT_EQ(At(250), " A @0,0");
    EXPECT_EQ(At(350), " A @0,0");
    EXPECT_EQ(At(450), " @0,0");
    EXPECT_EQ(At(550), " D @0,0");
    EXPECT_EQ(At(650), " @0,0");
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

TEST_F(Gamepad, BackQuitsOnlyWhenHeldASecondAndATapIsTheOptionsKey)
{
    RunScript("0 padattach\n"
              "100 padtap back\n"
              "500 padbutton back down\n"
              "2600 padbutton back up\n"
              "3000 padbutton back down\n"   // held when the window loses the keyboard
              "3100 focuslost\n"
              "3200 padbutton back up\n"
              "3300 quit\n");
    int32_t presses = 0, options = 0;
    for (const std::string& e : Log) {
        presses += e.find("EscPress") != std::string::npos;
        options += e.find("OPress") != std::string::npos;
    }
    EXPECT_EQ(presses, 1) << "one quit for a hold, none for a tap";
    EXPECT_EQ(options, 1) << "O for the tap, none for the hold nor for one cut short by a lost focus";
    EXPECT_NE(At(150).find("OPress"), std::string::npos) << "when the tap lets go";
    EXPECT_EQ(At(1490).find("EscPress"), std::string::npos);
    EXPECT_NE(At(1500).find("EscPress"), std::string::npos) << "after a second of Back";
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
    EXPECT_EQ(At(150), " W 1 Left @0,0");
    EXPECT_EQ(At(250), " @0,0") << "unplugged with the button and trigger held";
    EXPECT_EQ(At(350), " @0,0") << "a new pad starts with nothing held";
    EXPECT_EQ(At(450), " A @0,0");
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
