// The game tables: their texts as code page 1251 bytes, and the rules other
// units read out of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "fpu.h"
#include "recorder.h"
#include "lang.h"
#include "u_const.h"

namespace {

std::string Hex(const char* Text)
{
    std::string out;
    char b[4];
    for (const char* p = Text; *p; p++) {
        snprintf(b, sizeof b, out.empty() ? "%02X" : " %02X", (unsigned)(uint8_t)*p);
        out += b;
    }
    return out;
}

// The tables hold the English; the Russian catalog gives the texts Russian
// players have always read, byte for byte.
TEST(Tables, NamesAreCodePage1251Bytes)
{
    EXPECT_EQ(Hex(TrIn(LanguageRussian, Weapons[3].Name)), "C3 F0 E0 ED E0 F2 E0");   // Граната
    EXPECT_EQ(Hex(TrIn(LanguageRussian, Weapons[0].Name)), "CF CC");                  // ПМ
    EXPECT_STREQ(TrIn(LanguageEnglish, Weapons[3].Name), "Grenade");
    EXPECT_STREQ(Weapons[1].Name, "Ak47");
    EXPECT_STREQ(Weapons[3].Folder, "HE");
}

TEST(Tables, DifficultyDescriptionsHaveTheirLineBreaks)
{
    const char* lines[4][2] = {
        {"Легко. Играть очень легко,", "зомби охотно кушают свинец."},
        {"Средне. Желательно носить с", "собой патроны."},
        {"Тяжело. Без гранат не обойтись.", nullptr},
        {"Мне ни за что не пройти!", "Я самоубийца."},
    };
    for (int32_t i = 0; i < DifficultyCount; i++) {
        const std::string text = TrIn(LanguageRussian, Difficulties[i].Description);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), i == 2 ? 0 : 1) << i;
        std::string expected = Cp(lines[i][0]);
        if (lines[i][1] != nullptr)
            expected += "\r" + Cp(lines[i][1]);
        EXPECT_EQ(text, expected) << i;
    }
    // The first line of the first description, byte for byte: "Легко."
    EXPECT_EQ(Hex(TrIn(LanguageRussian, Difficulties[0].Description)).substr(0, 17), "CB E5 E3 EA EE 2E");
    // The English keeps the game's line break too.
    EXPECT_EQ(std::string(TrIn(LanguageEnglish, Difficulties[1].Description)), "Medium. Best carry some\rrounds with you.");
}

TEST(Tables, MessagesReadBackAsWritten)
{
    const char* texts[] = {
        "Хэдшот всухую, x1.5",
        "Стелс-хэдшот, x2",
        "Убийство босса, +100",
        "Головорез (3 головы за 3 сек.), +75",
        "Новый уровень!",
    };
    for (int32_t code = 1; code <= MessageCount; code++)
        EXPECT_EQ(Utf8(TrIn(LanguageRussian, Messages[code])), texts[code - 1]) << code;
    // Every letter is one byte: "Новый уровень!" is 14 bytes.
    EXPECT_EQ(strlen(TrIn(LanguageRussian, Messages[5])), 14u);
}

TEST(Tables, BossLimitPerLevel)
{
    const int32_t bosses[LevelCount] = {1, 1, 1, 2, 2, 2};
    for (int32_t level = 0; level < LevelCount; level++)
        EXPECT_EQ(Round((long double)Levels[level].MaxZombies * 0.05L), bosses[level]) << level;
}

TEST(Tables, WallColoursAreTheLevelImageValues)
{
    // red + 256 * green + 65536 * blue, as the loader reads pixels
    EXPECT_EQ(MapLegend[3].Colour, 128);
    EXPECT_EQ(MapLegend[7].Colour, 127 + 256 * 51);
    EXPECT_EQ(MapLegend[13].Colour, 197 + 256 * 112 + 65536 * 255);
    EXPECT_EQ(MapLegend[12].Colour, 0);
    EXPECT_EQ(DebrisColours[MapLegend[4].DebrisClass], 127 + 256 * 51);
    EXPECT_EQ(DebrisColours[MapLegend[3].DebrisClass], 0x808080);
    for (int32_t m = 1; m <= MaterialCount; m++)
        for (int32_t n = m + 1; n <= MaterialCount; n++)
            EXPECT_NE(MapLegend[m].Colour, MapLegend[n].Colour) << m << " and " << n;
}

}  // namespace
