// The reload animation file and the INI reader behind it, on real files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "files.h"
#include "reload.h"
#include "u_const.h"

namespace {

// Relative path that each test writes and the loader reads; the missing-file message must quote
// this same string.
const char* const IniPath = "Data/Weapons/ReloadAnimation.ini";

class Reload : public ::testing::Test {
protected:
    TTempFolder Folder;
    // The name "Ak47" is the section the loader looks up, matched without regard to case, so
    // "[ak47]" counts and "[Pistol]" does not.
    TWeapon Weapon = {"Ak47", "Ak47", 1, 13, 4, 24, 30, 4, 55};
    // The loader allocates ReloadFrames, and releasing it with free means that allocation must
    // come from the malloc family; since each load replaces the field, only the last buffer is
    // left to free here.
    void TearDown() override { free(Weapon.ReloadFrames); }

    // Writes the INI, loads it into the shared Weapon and copies ReloadFrameCount (h, p) pairs, so
    // a wrong count shows up as a wrong vector length.
    std::vector<std::pair<int32_t, int32_t>> Frames(const std::string& Ini)
    {
        WriteFile(IniPath, Ini);
        LoadReloadFrames(Weapon);
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t i = 0; i < Weapon.ReloadFrameCount; i++)
            out.push_back({Weapon.ReloadFrames[i].h, Weapon.ReloadFrames[i].p});
        return out;
    }
};

typedef std::vector<std::pair<int32_t, int32_t>> TFrames;

TEST_F(Reload, FramesFromTheFile)
{
    struct {
        const char* What;
        const char* Ini;
        TFrames Expected;
    } cases[] = {
        {"missing keys of the last frame read 0", "[Ak47]\nCount=3\n1h=10\n1p=-20\n2h=30\n2p=40\n",
         {{10, -20}, {30, 40}, {0, 0}}},
        {"lower-case names", "[ak47]\ncount=2\n1H=5\n2p=6\n", {{5, 0}, {0, 6}}},
        {"letters as Count", "[Ak47]\nCount=three\n1h=1\n", {}},
        {"Count with a tail", "[Ak47]\nCount=2x\n1h=1\n", {}},
        {"empty Count", "[Ak47]\nCount=\n1h=1\n", {}},
        {"frames above Count are ignored", "[Ak47]\nCount=1\n1h=7\n1p=8\n2h=9\n2p=9\n", {{7, 8}}},
        {"negative Count", "[Ak47]\nCount=-2\n1h=1\n", {}},
        {"no section", "[Pistol]\nCount=2\n1h=1\n", {}},
        {"another section's keys stay there", "[Pistol]\n1h=99\n[Ak47]\nCount=1\n[HE]\n1p=98\n", {{0, 0}}},
        {"blanks and CR LF", "  [ Ak47 ]  \r\n\tCount =  2 \r\n 1h\t= -30\r\n1p=+15 \r\n2h = 4\r\n", {{-30, 15}, {4, 0}}},
        {"no line end at the end", "[Ak47]\nCount=1\n1h=12", {{12, 0}}},
        {"comments and stray lines", "; [Ak47]\n[Ak47]\n;Count=9\njunk\nCount=1\n1h=3\n", {{3, 0}}},
        {"first of two keys wins", "[Ak47]\nCount=1\n1h=1\n1h=2\n", {{1, 0}}},
        {"values that are not integers read 0", "[Ak47]\nCount=4\n1h=1.5\n1p=0x10\n2h=--1\n2p=+\n3h=2147483648\n3p=-2147483648\n4h= 0012 \n",
         {{0, 0}, {0, 0}, {0, -2147483647 - 1}, {12, 0}}},
        {"a byte-order mark before the first section", "\xEF\xBB\xBF[Ak47]\nCount=1\n1p=4\n", {{0, 4}}},
    };
    // Every case reloads the same Weapon. In the non-integer case, "1.5", "0x10", "--1", "+" and
    // "2147483648" each read 0, while "-2147483648" still fits and "  0012 " trims to 12.
    for (const auto& c : cases)
        EXPECT_EQ(Frames(c.Ini), c.Expected) << c.What;
}

TEST_F(Reload, MissingFileGivesNoFramesAndSaysSo)
{
    // A stale count is set first, so the zero below proves a failed read resets it.
    Weapon.ReloadFrameCount = 5;
    ::testing::internal::CaptureStderr();
    LoadReloadFrames(Weapon);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Weapon.ReloadFrameCount, 0);
    // The reason in parentheses is the system's text for a missing file.
    EXPECT_NE(said.find("cannot read Data/Weapons/ReloadAnimation.ini (No such file or directory)"), std::string::npos) << said;

    // A file without the weapon's section is no failure to report.
    WriteFile(IniPath, "[Pistol]\nCount=1\n");
    ::testing::internal::CaptureStderr();
    // Silence here separates an unreadable file from one that just lacks the section.
    LoadReloadFrames(Weapon);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(Reload, EveryCountedFrameIsKeptHoweverMany)
{
    // Each frame's h equals its number, so the first and last pairs show order and that nothing
    // was dropped.
    std::string ini = "[Ak47]\nCount=1000\n";
    for (int32_t i = 1; i <= 1000; i++)
        ini += std::to_string(i) + "h=" + std::to_string(i) + "\n";
    const TFrames frames = Frames(ini);
    ASSERT_EQ(frames.size(), 1000u);
    EXPECT_EQ(frames.front().first, 1);
    EXPECT_EQ(frames.back().first, 1000);
}

TEST_F(Reload, ACountPastTheFilesLengthIsCutThere)
{
    // A damaged Count must not claim memory for frames the file cannot hold.
    const std::string ini = "[Ak47]\nCount=2147483647\n1h=4\n";
    const TFrames frames = Frames(ini);
    // The frame count is capped at the file's size in bytes: 7 + 17 + 5 = 29 frames, of which only
    // the first has a value.
    ASSERT_EQ(frames.size(), ini.size());
    EXPECT_EQ(frames.front(), std::make_pair(4, 0));
    EXPECT_EQ(frames.back(), std::make_pair(0, 0));
}

TEST_F(Reload, ReadingAgainForgetsTheOldFrames)
{
    Frames("[Ak47]\nCount=3\n1h=1\n2h=2\n3h=3\n");
    EXPECT_EQ(Frames("[Ak47]\nCount=1\n1h=5\n"), (TFrames{{5, 0}}));
    // A count with no frame keys gives zero frames rather than leftovers from the earlier load.
    EXPECT_EQ(Frames("[Ak47]\nCount=2\n"), (TFrames{{0, 0}, {0, 0}}));
}

// ---------------------------------------------------------------- ReadIniString

std::string Read(const char* Section, const char* Key, const char* Default, size_t Size = 64)
{
    // One extra byte holding '#' catches any write past Size; Size includes the terminator, so a
    // Size of 7 yields the six letters of "spaced".
    std::vector<char> out(Size + 1, '#');
    ReadIniString(IniPath, Section, Key, Default, out.data(), Size);
    EXPECT_EQ(out[Size], '#') << "wrote past the buffer";
    return std::string(out.data());
}

TEST_F(Reload, IniStringsAndTheirDefaults)
{
    // Spaces around names and values are trimmed, and section and key names match in any case.
    WriteFile(IniPath, "[Main]\nName =  spaced value  \nEmpty=\n");
    EXPECT_EQ(Read("main", "NAME", "d"), "spaced value");
    EXPECT_EQ(Read("Main", "Empty", "d"), "");
    EXPECT_EQ(Read("Main", "Other", "d"), "d");
    EXPECT_EQ(Read("Other", "Name", "d"), "d");
    EXPECT_EQ(Read("Main", "Name", "d", 7), "spaced");
    std::filesystem::remove(IniPath);
    EXPECT_EQ(Read("Main", "Name", "gone"), "gone");
}

TEST_F(Reload, LongLinesAreReadWhole)
{
    const std::string longValue(100000, '7');
    // These lines are far longer than any small fixed line buffer, and skipping the junk line must
    // not lose the keys after it.
    WriteFile(IniPath, "[Main]\nJunk=" + std::string(200000, 'x') + "\nLong=" + longValue + "\nShort=1\n");
    EXPECT_EQ(Read("Main", "Short", "d"), "1");
    EXPECT_EQ(Read("Main", "Long", "d", 100001), longValue);
    EXPECT_EQ(Read("Main", "Long", "d", 4), "777");
}

TEST_F(Reload, TheFileIsOpenedForEachRead)
{
    // Rewriting the file between reads shows nothing is cached.
    WriteFile(IniPath, "[Main]\nKey=old\n");
    EXPECT_EQ(Read("Main", "Key", "d"), "old");
    WriteFile(IniPath, "[Main]\nKey=new\n");
    EXPECT_EQ(Read("Main", "Key", "d"), "new");
}

}  // namespace
