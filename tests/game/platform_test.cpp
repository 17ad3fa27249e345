// The operating-system stand-ins: library paths, cursor, clipboard, random numbers.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <map>
#include <string>

#include "platform.h"
#include "recorder.h"

namespace {

// OpenedPath keeps the last path RecordOpen was given, so the library-name test can see how
// LoadLibraryA rewrote a Windows name before opening it.
std::string OpenedPath;
// RecordOpen returns null, so every LoadLibraryA call in that test fails and only the path it
// tried is observed.
void* RecordOpen(const char* Path)
{
    OpenedPath = Path;
    return nullptr;
}
// NoSymbol and NoMessage fill the loader's other two slots with stubs that find nothing and show
// nothing.
void* NoSymbol(void*, const char*) { return nullptr; }
void NoMessage(const char*, const char*) {}

// A long message, such as a list of every missing entry point, is shown
// whole, its Cyrillic as UTF-8.
TEST(Platform, AMessageIsNeverCutShort)
{
    // With SDL's dummy video driver no box can appear, and the test expects the message on
    // standard error instead, as "title: text".
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Plat_RestoreLoader();
    // 4000 ASCII bytes followed by a CP1251 line: the expected output has the whole text, with
    // title and text turned back into UTF-8.
    const std::string text = std::string(4000, 'x') + Cp("\nконец");
    testing::internal::CaptureStderr();
    MessageBoxA(0, text.c_str(), Cp("Ошибка").c_str(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Ошибка: " + std::string(4000, 'x') + "\nконец\n");
}

// A box's line never outgrows the screen: long texts wrap at spaces, a path
// longer than a line breaks inside, and a line break of the text stays
// (the remedy on its own line).
TEST(Platform, ABoxsTextWrapsToItsWidthKeepingItsOwnLines)
{
    // Each case gives a width in letters. For "one two three four" at 9, adding " three" to "one
    // two" would reach 13, so the line breaks there, and "three four" is 10, so "four" goes alone.
    // The 26-letter path is cut every 10 letters. "Ночная" is 6 letters but 12 UTF-8 bytes, so it
    // still fits 6.
    const struct {
        const char* Name;
        std::string Text;
        size_t Width;
        std::string Wrapped;
    } cases[] = {
        {"short", "Cannot play the level", 72, "Cannot play the level"},
        {"at spaces", "one two three four", 9, "one two\nthree\nfour"},
        {"a long path", "at /home/someone/levels/x.bmp now", 10, "at\n/home/some\none/levels\n/x.bmp now"},
        {"its own lines", "It cannot be played.\nName it with --level FILE.", 40,
         "It cannot be played.\nName it with --level FILE."},
        {"letters, not bytes", "Ночная шахта", 6, "Ночная\nшахта"},
        {"an empty line", "a\n\nb", 5, "a\n\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Plat_WrapText(c.Text, c.Width), c.Wrapped);
    }
    // The box for a level that has moved: every line fits, the remedy stands alone.
    const std::string moved = "The recording '/home/someone/.local/share/nightshaft/2026-12-17_10-00-00.demo' was "
                              "played on the level '/home/someone/levels/a very long level name.bmp', which cannot "
                              "be played here (/home/someone/levels/a very long level name.bmp: file not found).\n"
                              "Name where it is now with --level FILE.";
    const std::string box = Plat_WrapText(moved, MessageBoxColumns);
    // The loop measures each line in bytes, which equal letters here because the text is ASCII.
    // The last line has no '\n', so npos is taken as the text's end.
    size_t start = 0, longest = 0;
    while (start < box.size()) {
        size_t end = box.find('\n', start);
        end = end == std::string::npos ? box.size() : end;
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    EXPECT_LE(longest, (size_t)MessageBoxColumns);
    EXPECT_NE(box.find("\nName where it is now with --level FILE."), std::string::npos);
}

TEST(Platform, WindowsLibraryNamesMapToThisSystem)
{
    const struct {
        const char* Given;
        const char* Opened;
    } cases[] = {
        {"Data\\Engine\\KESTA.dll", "Data/Engine/KESTA.so"},
        {"Data\\Engine\\kesta.DLL", "Data/Engine/kesta.so"},
        {"KESTA.dll", "./KESTA.so"},
        {"Data/lib.so", "Data/lib.so"},
        {"Data.d\\noext", "Data.d/noext"},
    };
    // Swapping Plat_Loader sends LoadLibraryA's open to RecordOpen, and Plat_RestoreLoader puts
    // the real functions back for later tests.
    Plat_Loader = {RecordOpen, NoSymbol, NoMessage};
    // Backslashes become slashes and ".dll" in any case becomes ".so". A bare name gains "./". A
    // dot in a folder name is left alone when the file has no extension.
    for (const auto& c : cases) {
        EXPECT_EQ(LoadLibraryA(c.Given), nullptr);
        EXPECT_EQ(OpenedPath, c.Opened) << c.Given;
    }
    Plat_RestoreLoader();
}

TEST(Platform, CursorIsRelativeToTheLogicalScreen)
{
    Rec_Install();
    Rec_SetCursor(123, 456);
    TPoint p = {};
    TRect r = {};
    ASSERT_TRUE(GetCursorPos(&p));
    ASSERT_TRUE(GetWindowRect(1, &r));
    // Subtracting the window's corner from the cursor gives back the 123, 456 the recorder set,
    // and the window measures 800 by 600.
    EXPECT_EQ(p.X - r.Left, 123);
    EXPECT_EQ(p.Y - r.Top, 456);
    EXPECT_EQ(r.Right - r.Left, 800);
    EXPECT_EQ(r.Bottom - r.Top, 600);

    // An empty Plat_WindowSystem makes both calls report failure instead of a position.
    Plat_WindowSystem = {};
    EXPECT_FALSE(GetCursorPos(&p));
    EXPECT_FALSE(GetWindowRect(1, &r));
}

TEST(Platform, ClipboardRoundTripsTextThroughGlobalMemory)
{
    Rec_Install();
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_FALSE(OpenClipboard(0));  // one owner at a time
    const std::string text = Cp("Вставить");
    // The block holds the text and its terminator, which is why GlobalSize later reports
    // text.size() + 1.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
    lstrcpyA(static_cast<char*>(GlobalLock(mem)), text.c_str());
    GlobalUnlock(mem);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, mem), mem);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(Rec_ClipboardText(), text);

    ASSERT_TRUE(OpenClipboard(0));
    void* data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(GlobalSize(data), text.size() + 1);
    EXPECT_EQ(std::string(static_cast<char*>(GlobalLock(data))), text);
    GlobalUnlock(data);
    EXPECT_EQ(GetClipboardData(2), nullptr);  // no other format is published
    EXPECT_TRUE(CloseClipboard());
}

TEST(Platform, ClipboardWithoutTextGivesNoData)
{
    Rec_Install();
    // An empty clipboard text gives no CF_TEXT data even while the clipboard is open.
    Rec_SetClipboard("");
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    CloseClipboard();
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // closed: nothing either
}

TEST(Random, StaysInRangeAndCoversIt)
{
    RandSeed(7);
    std::map<int32_t, int> seen;
    // 6000 draws over 6 values expect about 1000 of each, and seed 7 makes the counts repeatable.
    for (int i = 0; i < 6000; i++) {
        const int32_t r = Random(6);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
        seen[r]++;
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [value, count] : seen)
        EXPECT_NEAR(count, 1000, 150) << value;
    // A range of 1 or less, zero and negatives included, yields 0.
    EXPECT_EQ(Random(1), 0);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
}

TEST(Random, SameSeedSameSequence)
{
    int32_t first[20], second[20];
    RandSeed(12345);
    for (int32_t& v : first)
        v = Random(1000);
    RandSeed(12345);
    for (int32_t& v : second)
        v = Random(1000);
    EXPECT_EQ(0, memcmp(first, second, sizeof first));
    // The neighbouring seed must give another sequence, with more than 10 of the 20 values
    // different.
    RandSeed(12346);
    int differ = 0;
    for (int32_t v : first)
        differ += Random(1000) != v;
    EXPECT_GT(differ, 10);
}

TEST(Text, Cp1251ConvertsBothWays)
{
    // Cp turns UTF-8 into CP1251 bytes and Utf8 turns them back.
    EXPECT_EQ(Cp("Граната"), "\xC3\xF0\xE0\xED\xE0\xF2\xE0");
    EXPECT_EQ(Utf8("\xC3\xF0\xE0\xED\xE0\xF2\xE0"), "Граната");
    EXPECT_EQ(Cp("Ёё №"), "\xA8\xB8 \xB9");
    // Letters with no CP1251 code become one '?' each.
    EXPECT_EQ(Cp("日本"), "??");
}

}  // namespace
