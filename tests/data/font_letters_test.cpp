// Every letter of every text of every catalog has a glyph in both fonts the
// game draws with, as generated: the toolkit's 7 by 10 cells and the game
// font's sheet with its metrics. Both hold code page 1251, so a letter
// outside it (drawn as '?') has none.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cp1251.h"
#include "data_support.h"
#include "gui.h"
#include "lang.h"

namespace {

// The cells of the toolkit's font that show something.
std::set<int32_t> GuiGlyphs(void)
{
    const TPicture sheet = LoadPicture("Data/Gui/Thefont.tga");
    std::set<int32_t> out;
    for (int32_t code = 32; code < 256; code++) {
        const int32_t cell = code - 32, per = sheet.W / GUI_GlyphWidth;
        if (per > 0 && sheet.Visible(cell % per * GUI_GlyphWidth, cell / per * GUI_GlyphHeight, GUI_GlyphWidth,
                                     GUI_GlyphHeight))
            out.insert(code);
    }
    return out;
}

// The codes the game font's metrics give a glyph with pixels.
std::set<int32_t> GameFontGlyphs(void)
{
    std::ifstream in(fs::path(GAME_DIR) / "Data/Fonts/FontInfo.ofi");
    std::set<int32_t> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        int32_t code, x, y, w, h;
        if (words >> word && word == "char" && words >> code >> x >> y >> w >> h && w > 0 && h > 0)
            out.insert(code);
    }
    return out;
}

// A blank needs no pixels: the space, the no-break space, the soft hyphen.
bool Blank(int32_t Code)
{
    return Code == ' ' || Code == 0xA0 || Code == 0xAD;
}

// The letters of Text (UTF-8) without a glyph in Glyphs, each once; a line
// break is the game's own, no letter.
std::string LettersWithout(const std::set<int32_t>& Glyphs, const std::string& Text)
{
    std::string missing;
    for (size_t pos = 0; pos < Text.size();) {
        const size_t start = pos;
        const uint32_t cp = Utf8Next(Text.c_str(), &pos);
        const int32_t code = UnicodeToCp1251(cp);
        if (cp == '\n' || (code >= 0 && (Blank(code) || Glyphs.count(code) == 1)))
            continue;
        const std::string letter = Text.substr(start, pos - start);
        if (missing.find(letter) == std::string::npos)
            missing += letter;
    }
    return missing;
}

// Every message of the catalog at Path (original, translation).
std::vector<std::pair<std::string, std::string>> Messages(const fs::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::pair<std::string, std::string>> out;
    const bool ok = ParseCatalog((const uint8_t*)bytes.data(), bytes.size(),
                                 [](const char* Id, const char* Text, void* Context) {
                                     ((std::vector<std::pair<std::string, std::string>>*)Context)->push_back({Id, Text});
                                 },
                                 &out);
    EXPECT_TRUE(ok) << Path;
    return out;
}

TEST(FontLetters, EveryLetterOfEveryCatalogHasAGlyphInBothFonts)
{
    const std::map<std::string, std::set<int32_t>> fonts = {{"the toolkit's font", GuiGlyphs()},
                                                            {"the game font", GameFontGlyphs()}};
    for (const auto& [font, glyphs] : fonts) {
        SCOPED_TRACE(font);
        // Letters of the alphabets themselves: enough glyphs to trust the sets.
        ASSERT_EQ(LettersWithout(glyphs, "AZaz09ЁЖЯёжя«»—…“”№"), "");
        // And what no font here has: these must be found missing.
        EXPECT_EQ(LettersWithout(glyphs, "a≥b☺c ≥"), "≥☺");
    }
    int32_t catalogs = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(GAME_DIR) / "Data/Locale")) {
        if (e.path().extension() != ".mo")
            continue;
        catalogs++;
        const auto messages = Messages(e.path());
        EXPECT_GT(messages.size(), 100u) << e.path();
        for (const auto& [id, text] : messages)
            for (const auto& [font, glyphs] : fonts)
                EXPECT_EQ(LettersWithout(glyphs, text), "")
                    << e.path().filename() << ": \"" << text << "\" has letters " << font << " lacks";
    }
    EXPECT_GE(catalogs, 2);
}

}  // namespace
