// The program's start-up sequence as the engine sees it, and how a start the
// engine could not make ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ambient.h"
#include "assets.h"
#include "files.h"
#include "flow.h"
#include "game_init.h"
#include "platform.h"
#include "recorder.h"
#include "recordings.h"
#include "scene.h"
#include "game_start.h"
#include "startup.h"
#include "studio.h"

namespace {

std::vector<std::string> Boxes;

class Startup : public ::testing::Test {
protected:
    TTempFolder Folder;
    void SetUp() override
    {
        Rec_Install();
        Boxes.clear();
        Plat_Loader.Message = [](const char* Text, const char* Caption) { Boxes.push_back(std::string(Caption) + ": " + Text); };
        setenv("XDG_DATA_HOME", (Folder.Path.string() + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Folder.Path.string() + "/config").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        Plat_RestoreLoader();
    }
};

// The calls that set the engine up, in the order they were made.
std::vector<TRecCall> SetUpCalls(void)
{
    std::vector<TRecCall> out;
    for (const TRecCall& c : Rec_Calls())
        for (const char* name : {"Timer_Create", "KE_RegProcedure", "KE_ChangeScreenOptions", "KE_SetWndName",
                                 "KE_ShowCursor", "KE_RecordStart", "KE_Init"})
            if (c.Name == name)
                out.push_back(c);
    return out;
}

TEST_F(Startup, TimersProceduresWindowCursorAndRecordingComeBeforeTheLoop)
{
    EXPECT_EQ(RunGame(), 0);
    const std::vector<TRecCall> calls = SetUpCalls();
    Lines names;
    for (const TRecCall& c : calls)
        names.push_back(c.Name);
    ASSERT_EQ(names, (Lines{"Timer_Create", "Timer_Create", "Timer_Create", "KE_RegProcedure", "KE_RegProcedure",
                            "KE_RegProcedure", "KE_ChangeScreenOptions", "KE_SetWndName", "KE_ShowCursor",
                            "KE_RecordStart", "KE_Init"}));

    // The tick every 10 ms, then the two slow timers, each with flags 4.
    const struct {
        TKEProc Proc;
        int32_t Period;
    } timers[] = {{TickAndCheck, 10}, {GameTimer64, 64}, {GameTimer1s, 1000}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(calls[i].Args[0].Proc, timers[i].Proc) << i;
        EXPECT_EQ(calls[i].Num(1), timers[i].Period) << i;
        EXPECT_EQ(calls[i].Num(2), 4) << i;
    }
    // Init, draw (the game's, or the level editor's while it is open) and
    // quit under the engine's kinds.
    const struct {
        int32_t Kind;
        TKEProc Proc;
    } procs[] = {{KE_PROC_INIT, GameInit}, {KE_PROC_DRAW, StudioDraw}, {KE_PROC_QUIT, GameQuit}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(calls[3 + i].Num(0), procs[i].Kind) << i;
        EXPECT_EQ(calls[3 + i].Args[1].Proc, procs[i].Proc) << i;
    }
    EXPECT_EQ(calls[6].Str(), "KE_ChangeScreenOptions(800, 600, 32, 0, 1, 0)");
    // The game names its window: the engine knows no game.
    EXPECT_EQ(calls[7].Str(), "KE_SetWndName(\"Night Shaft\")");
    EXPECT_EQ(calls[8].Str(), "KE_ShowCursor(0)");
    // The game's own recording, last.demo another name of it.
    const std::string folder = Folder.Path.string() + "/data/nightshaft/";
    const std::string recording = calls[9].Text(0);
    ASSERT_EQ(recording.rfind("\"" + folder, 0), 0u) << recording;
    const std::string name = recording.substr(folder.size() + 1, recording.size() - folder.size() - 2);
    EXPECT_TRUE(IsRecordingName(name.data(), name.size())) << name;
    struct stat own = {}, last = {};
    ASSERT_EQ(stat((folder + name).c_str(), &own), 0);
    ASSERT_EQ(stat((folder + "last.demo").c_str(), &last), 0);
    EXPECT_EQ(own.st_ino, last.st_ino);
    EXPECT_EQ(calls[10].Str(), "KE_Init(16, 0)");
    EXPECT_TRUE(Boxes.empty());
}

// The player forces the drawing path through the game's own variable; the
// game hands it to the engine before the window opens.
TEST_F(Startup, NightshaftDrawingChoosesTheEnginesDrawingPath)
{
    const struct {
        const char* Value;   // null: unset
        Lines Calls;
        const char* Says;
    } cases[] = {
        {nullptr, {}, ""},
        {"auto", {}, ""},
        {"gpu", {"KE_SetDrawing(1)"}, ""},
        {"Software", {"KE_SetDrawing(2)"}, ""},
        {"vulkan", {}, "nightshaft: NIGHTSHAFT_DRAWING=vulkan is not gpu, software or auto: ignored\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value ? c.Value : "unset");
        Rec_Install();
        if (c.Value != nullptr)
            setenv("NIGHTSHAFT_DRAWING", c.Value, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame(), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        unsetenv("NIGHTSHAFT_DRAWING");
        EXPECT_EQ(Rec_Strings("KE_SetDrawing"), c.Calls);
        EXPECT_EQ(err, c.Says);
        const Lines order = Rec_Names();
        if (!c.Calls.empty()) {
            EXPECT_LT(std::find(order.begin(), order.end(), "KE_SetDrawing"), std::find(order.begin(), order.end(), "KE_Init"));
        }
    }
}

TEST_F(Startup, AStartTheEngineCouldNotMakeEndsWithItsWholeReason)
{
    // Longer than any fixed buffer a message ever went through, with a
    // Cyrillic word at the very end.
    const std::string reason = "cannot open the game's window: " + std::string(4000, 'x') + " окно";
    Rec_SetStartError(reason);
    EXPECT_EQ(RunGame(), 1);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Night Shaft: " + Cp(reason));
}

}  // namespace
