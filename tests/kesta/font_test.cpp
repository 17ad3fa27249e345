// Bitmap fonts: the metrics file, text widths, fallbacks, stand-ins, and the
// glyphs on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kesta_fixture.h"

namespace {

// Parses metrics text into one static object, then returns a copy of it, so each call's result is
// a snapshot taken before the next Parse overwrites the shared object.
KFontMetrics Parse(const std::string& Text)
{
    static KFontMetrics m;  // large: keep it off the stack
    // The text goes in with its length, not as a C string, so embedded zero bytes, like those in
    // the noise test, reach the parser too.
    K_FontParse(Text.data(), Text.size(), &m);
    return m;
}

TEST(FontMetrics, ReadsAGoodFile)
{
    // A comment line, a blank line, a CRLF line end and leading spaces all have to read as zero
    // bad lines. The char fields run code, X, Y, W, H, XOffset, YOffset, Advance, as the checks on
    // glyph 65 trace.
    const KFontMetrics m = Parse("KESTA-FONT 1\n"
                                 "height 32\n"
                                 "# the letter A\n"
                                 "\n"
                                 "char 65 10 20 14 18 1 -2 16\n"
                                 "char 233 0 0 12 18 0 4 13\r\n"   // a Windows line end
                                 "  char 32 0 0 0 0 0 0 9\n");
    EXPECT_TRUE(m.Header);
    EXPECT_EQ(m.Height, 32);
    EXPECT_EQ(m.BadLines, 0);
    const KGlyph& a = m.Glyphs[65];
    EXPECT_TRUE(a.Present);
    EXPECT_EQ(a.X, 10);
    EXPECT_EQ(a.Y, 20);
    EXPECT_EQ(a.W, 14);
    EXPECT_EQ(a.H, 18);
    EXPECT_EQ(a.XOffset, 1);
    EXPECT_EQ(a.YOffset, -2);
    EXPECT_EQ(a.Advance, 16);
    EXPECT_EQ(m.Glyphs[233].Advance, 13);
    EXPECT_EQ(m.Glyphs[32].Advance, 9);
    // Code 66 is never given, so it stays absent.
    EXPECT_FALSE(m.Glyphs[66].Present);
}

TEST(FontMetrics, SkipsDamagedLines)
{
    const KFontMetrics m = Parse("KESTA-FONT 1\n"
                                 "height 32\n"
                                 "char 65 10 20 14 18 1 -2 16\n"
                                 "char 66 10 20 14 18 1 -2\n"           // a value short
                                 "char 67 10 20 14 18 1 -2 16 99\n"     // a value too many
                                 "char 300 0 0 1 1 0 0 1\n"             // no such code
                                 "char 68 0 0 -5 1 0 0 1\n"             // negative width
                                 "char 69 x 0 1 1 0 0 1\n"              // not a number
                                 "char 70 0 0 1 1 0 0 99999999999\n"    // out of range
                                 "glyph 71 0 0 1 1 0 0 1\n"             // unknown word
                                 "height -4\n"
                                 "\x01\x02\xff garbage\n"
                                 "char 72 1 2 3 4 5 6 7");              // no line end at the end
    // Nine lines are rejected: codes 66 to 71 under their various faults, code 300, "height -4"
    // and the garbage line. Height stays 32 because the negative height is refused, and the final
    // line is read even without a line end.
    EXPECT_EQ(m.BadLines, 9);
    EXPECT_EQ(m.Height, 32);
    EXPECT_TRUE(m.Glyphs[65].Present);
    for (int code : {66, 67, 68, 69, 70, 71})
        EXPECT_FALSE(m.Glyphs[code].Present) << code;
    EXPECT_TRUE(m.Glyphs[72].Present);
    EXPECT_EQ(m.Glyphs[72].Advance, 7);
}

TEST(FontMetrics, LongAndBinaryInputNeverBreaksTheReader)
{
    // The byte values are varied and fixed from run to run, and they include zero, so the parser
    // meets binary junk, not just text.
    std::string noise(100000, '\0');
    for (size_t i = 0; i < noise.size(); i++)
        noise[i] = (char)(i * 7919 % 251);
    // The good char line sits between the noise and a 5000-byte final line without a line end.
    // Glyph 65 being present shows that damaged or long lines do not stop the reading of the lines
    // after them.
    const KFontMetrics m = Parse(noise + "\nchar 65 0 0 1 1 0 0 5\n" + std::string(5000, 'x'));
    EXPECT_TRUE(m.Glyphs[65].Present);
    EXPECT_GT(m.BadLines, 0);
}

class Fonts : public KestaTest {
protected:
    // A 64 by 32 picture, white where the glyphs are.
    std::string Image()
    {
        // The 64-pixel width sets the bound that drops glyph B in the damaged-metrics test.
        return WritePng("font.png", 64, 32, std::vector<uint32_t>(64 * 32, 0xFFFFFFFF));
    }
};

TEST_F(Fonts, WidthIsTheScaledAdvancesWithStepsBetween)
{
    const std::string info = Write("font.ofi", "KESTA-FONT 1\nheight 20\n"
                                               "char 65 0 0 10 20 0 0 12\n"
                                               "char 66 10 0 8 20 0 0 9\n"
                                               "char 63 20 0 8 20 0 0 7\n"
                                               "char 32 0 0 0 0 0 0 5\n");
    PFont font = Text_LoadFontFromFile(Image().c_str(), info.c_str(), 0, 0x10A);
    const struct {
        const char* Text;
        float Scale, Step, Width;
    } cases[] = {
        {"", 1, 0, 0},
        {"A", 1, 0, 12},
        {"AB", 1, 0, 21},
        {"AB", 0.5f, 2, (12 + 2 + 9) * 0.5f},
        {"A B", 0.8f, 0, (12 + 5 + 9) * 0.8f},
        {"AZ", 1, 0, 12 + 7},          // no glyph: the '?' stands in
        {"\xC0", 2, 1, 7 * 2},        // one byte: no step after it
    };
    // Widths are the advances summed, plus Step between glyphs, all times Scale. For "AB" at scale
    // 0.5 with step 2 that is (12 + 2 + 9) * 0.5 = 11.5.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Text_GetWidth(font, c.Text, c.Scale, c.Step), c.Width) << c.Text << " " << c.Scale << " " << c.Step;
    // A null font measures as zero.
    EXPECT_EQ(Text_GetWidth(nullptr, "A", 1, 0), 0);
}

TEST_F(Fonts, WithoutAQuestionMarkUnknownBytesAdvanceAsASpace)
{
    const std::string info = Write("font.ofi", "KESTA-FONT 1\nheight 20\nchar 65 0 0 10 20 0 0 12\nchar 32 0 0 0 0 0 0 5\n");
    PFont font = Text_LoadFontFromFile(Image().c_str(), info.c_str(), 0, 0x10A);
    // With no '?' glyph, each unknown Z falls back to the space's advance of 5, so 12 + 5 + 5 =
    // 22.
    EXPECT_FLOAT_EQ(Text_GetWidth(font, "AZZ", 1, 0), 12 + 5 + 5);
}

TEST_F(Fonts, MissingFilesGiveAStandInWithAWarning)
{
    testing::internal::CaptureStderr();
    // Even with the metrics file missing, the font still gives a positive width, and the warning
    // names the missing file.
    PFont noMetrics = Text_LoadFontFromFile(Image().c_str(), PathOf("none.ofi").c_str(), 0, 0x10A);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("none.ofi"), std::string::npos) << err;
    // Still answers widths, so text can be laid out.
    EXPECT_GT(Text_GetWidth(noMetrics, "Hello", 1, 0), 0);

    const std::string info = Write("font.ofi", "KESTA-FONT 1\nheight 20\nchar 65 0 0 10 20 0 0 12\n");
    testing::internal::CaptureStderr();
    PFont noImage = Text_LoadFontFromFile(PathOf("none.tga").c_str(), info.c_str(), 0, 0x10A);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("none.tga"), std::string::npos) << err;
    // With only the image missing, the metrics still count: two A's at 12 each.
    EXPECT_FLOAT_EQ(Text_GetWidth(noImage, "AA", 1, 0), 24);
}

TEST_F(Fonts, DamagedMetricsAreReportedOnce)
{
    // This file has no header line, one nonsense line, and a glyph B 100 pixels wide in a 64-pixel
    // picture. All of that must come out as a single warning line.
    const std::string info = Write("font.ofi", "height 20\nchar 65 0 0 10 20 0 0 12\nnonsense\nchar 66 0 0 100 20 0 0 9\n");
    testing::internal::CaptureStderr();
    PFont font = Text_LoadFontFromFile(Image().c_str(), info.c_str(), 0, 0x10A);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("font.ofi"), std::string::npos) << err;
    EXPECT_FLOAT_EQ(Text_GetWidth(font, "A", 1, 0), 12);
    // A glyph reaching outside the 64-pixel picture is dropped.
    EXPECT_FLOAT_EQ(Text_GetWidth(font, "B", 1, 0), 0);
}

// The font is kept at namespace scope because the draw procedure that KE_RegProcedure takes has no
// arguments.
PFont DrawnFont;
void DrawText()
{
    // Glyph A is 10 by 20 placed 2 right and 3 down of the pen; at scale 2
    // "AA" covers x 104..124 and 134..154 (pen steps (12 + 3) * 2), y 56..96.
    Text_Draw(DrawnFont, 100, 50, "AA", 2, 3, 255, 0x00FFFF);
}

TEST_F(Fonts, GlyphsAreDrawnScaledAndTinted)
{
    const std::string info = Write("font.ofi", "KESTA-FONT 1\nheight 20\nchar 65 0 0 10 20 2 3 12\n");
    DrawnFont = Text_LoadFontFromFile(Image().c_str(), info.c_str(), 0, 0);
    KE_RegProcedure(KE_PROC_DRAW, DrawText);
    const std::string shot = PathOf("text.png");
    // The screenshot at 0 ms captures the frame drawn by DrawText, and the quit at 10 ms ends the
    // run.
    RunScript("0 screenshot " + shot + "\n10 quit\n");
    SDL_Surface* image = ReadPng(shot);
    ASSERT_NE(image, nullptr);
    const struct {
        int X, Y;
        uint32_t Rgb;
    } cases[] = {
        {105, 57, 0xFFFF00}, {123, 95, 0xFFFF00}, {135, 60, 0xFFFF00}, {153, 95, 0xFFFF00},
        {102, 60, 0x000000}, {128, 60, 0x000000}, {110, 54, 0x000000}, {110, 97, 0x000000}, {156, 60, 0x000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelOf(image, c.X, c.Y), c.Rgb) << c.X << "," << c.Y;
    // The surface from ReadPng is freed here once every pixel has been checked.
    SDL_FreeSurface(image);
}

}  // namespace
