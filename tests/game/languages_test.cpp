// The game's two languages: which one a start takes (the settings, else the
// environment as Linux programs read it), and the catalogs' reader on good,
// damaged, cut, byte-swapped, foreign, missing and oversized files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "best_runs.h"
#include "environment.h"
#include "game_start.h"
#include "files.h"
#include "lang.h"
#include "mo_file.h"
#include "profile.h"
#include "recorder.h"
#include "settings.h"
#include "startup.h"

namespace {

const char* const LocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

class LanguageChoice : public ::testing::Test {
protected:
    TSavedVariable Saved[4] = {TSavedVariable{"LANGUAGE"}, TSavedVariable{"LC_ALL"}, TSavedVariable{"LC_MESSAGES"},
                               TSavedVariable{"LANG"}};
    int32_t WasLanguage = Language;
    void TearDown() override
    {
        Settings = DefaultSettings;
        Language = WasLanguage;
    }
};

// None of these locales needs to be generated on the machine (ru_UA and
// de_DE are on no test machine here): the names alone decide.
TEST_F(LanguageChoice, TheSettingsElseTheFirstLocaleVariableSet)
{
    const int32_t System = LanguageSystem, En = LanguageEnglish, Ru = LanguageRussian;
    struct TCase {
        int32_t Chosen;             // the settings' language
        const char* Values[4];      // LANGUAGE, LC_ALL, LC_MESSAGES, LANG; nullptr: unset
        int32_t Expected;
    };
    const TCase cases[] = {
        {System, {nullptr, nullptr, nullptr, nullptr}, En},
        {System, {"ru", nullptr, nullptr, nullptr}, Ru},
        {System, {"ru:en", nullptr, nullptr, nullptr}, Ru},
        {System, {"en:ru", nullptr, nullptr, "ru_RU.UTF-8"}, En},        // LANGUAGE's first entry, before LANG
        {System, {nullptr, "ru_RU.UTF-8", nullptr, "en_US.UTF-8"}, Ru},
        {System, {nullptr, nullptr, "ru_UA", "en_US.UTF-8"}, Ru},        // LC_MESSAGES before LANG
        {System, {nullptr, nullptr, nullptr, "ru_UA"}, Ru},
        {System, {nullptr, nullptr, nullptr, "ru_RU.KOI8-R"}, Ru},
        {System, {"", "", "", "ru_RU.UTF-8"}, Ru},                      // empty values are passed over
        {System, {"", nullptr, "", "en_US.UTF-8"}, En},
        {System, {nullptr, "C", nullptr, "ru_RU.UTF-8"}, En},            // LC_ALL overrides LANG
        {System, {nullptr, "POSIX", "ru_RU", nullptr}, En},
        {System, {nullptr, nullptr, nullptr, "en_US"}, En},
        {System, {nullptr, nullptr, nullptr, "de_DE.UTF-8"}, En},
        {System, {"uk", nullptr, nullptr, "ru_RU.UTF-8"}, En},           // another language first: not Russian
        {System, {"\xff\x01garbage", nullptr, nullptr, nullptr}, En},
        {System, {"r", nullptr, nullptr, nullptr}, En},
        {Ru, {nullptr, nullptr, nullptr, "en_US.UTF-8"}, Ru},          // the player's choice over the system's
        {Ru, {nullptr, nullptr, nullptr, nullptr}, Ru},
        {En, {"ru", "ru_RU.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8"}, En},
    };
    for (const TCase& c : cases) {
        std::string trace = "chosen " + std::to_string(c.Chosen);
        for (int32_t v = 0; v < 4; v++) {
            SetVariable(LocaleVariables[v], c.Values[v]);
            trace += std::string(" ") + LocaleVariables[v] + "=" + (c.Values[v] ? c.Values[v] : "(unset)");
        }
        SCOPED_TRACE(trace);
        Settings.Language = c.Chosen;
        Language = -1;
        ChooseLanguage();
        EXPECT_EQ(Language, c.Expected);
    }
}

// The choice as a start reads it: from the settings file, where an empty
// value (or none, in a version 1 file) leaves it to the system.
TEST_F(LanguageChoice, TheSettingsFileKeepsTheChoice)
{
    TSavedVariable config{"XDG_CONFIG_HOME"};
    TTempFolder folder;
    setenv("XDG_CONFIG_HOME", (folder.Path / "config").c_str(), 1);
    const std::string head = "nightshaft-settings 2\nmusic_volume = 80\neffects_volume = 100\nfullscreen = 0\nname = Ann\n";
    struct TCase {
        std::string Text;
        const char* Lang;
        int32_t Expected;
    };
    const TCase cases[] = {
        {head + "language = ru\n", "en_US.UTF-8", LanguageRussian},
        {head + "language = en\n", "ru_RU.UTF-8", LanguageEnglish},
        {head + "language = \n", "ru_RU.UTF-8", LanguageRussian},
        {head, "ru_RU.UTF-8", LanguageRussian},
        {"nightshaft-settings 1\nmusic_volume = 80\neffects_volume = 100\nfullscreen = 0\nname = Ann\n", "en_GB",
         LanguageEnglish},
    };
    for (const char* v : LocaleVariables)
        unsetenv(v);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        ResetProfile();
        WriteFile("config/nightshaft/settings.ini", c.Text);
        setenv("LANG", c.Lang, 1);
        testing::internal::CaptureStderr();
        LoadSettings();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ChooseLanguage();
        EXPECT_EQ(Language, c.Expected);
    }
    ResetProfile();
}

// A player who has given no name is offered the word for a player in his
// language (the Russian is the name offered before, byte for byte); a name
// given stays whatever the language, and nothing is written for it.
TEST_F(LanguageChoice, ANewPlayerIsOfferedTheWordForAPlayerInHisLanguage)
{
    TSavedVariable config{"XDG_CONFIG_HOME"};
    TTempFolder folder;
    setenv("XDG_CONFIG_HOME", (folder.Path / "config").c_str(), 1);
    struct TCase {
        const char* Name;       // the settings' name (UTF-8); "" none given
        int32_t Chosen;
        const char* Offered;
    };
    // Earlier games wrote "Игрок" for a player who gave no name: it is the
    // word of the language in use too.
    const TCase cases[] = {
        {"", LanguageEnglish, "Player"},
        {"", LanguageRussian, "Игрок"},
        {"Игрок", LanguageEnglish, "Player"},
        {"Игрок", LanguageRussian, "Игрок"},
        {"Player", LanguageRussian, "Игрок"},
        {"Player", LanguageEnglish, "Player"},
        {"Ann", LanguageEnglish, "Ann"},
        {"Аня", LanguageEnglish, "Аня"},
        {"Игрок 2", LanguageEnglish, "Игрок 2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " in " + LanguageCode(c.Chosen));
        ResetProfile();
        ProfileReadOnly = false;
        LoadSettings();
        snprintf(Settings.Name, sizeof Settings.Name, "%s", Cp(c.Name).c_str());
        Settings.Language = c.Chosen;
        ChooseLanguage();
        EXPECT_EQ(Utf8(OfferedName()), c.Offered);
    }
    // A first start on an English system: no name, and none written for it.
    for (const char* v : LocaleVariables)
        unsetenv(v);
    setenv("LANG", "en_US.UTF-8", 1);
    ResetProfile();
    LoadSettings();
    ChooseLanguage();
    EXPECT_EQ(Utf8(Settings.Name), "");
    EXPECT_EQ(Utf8(OfferedName()), "Player");
    SaveSettingsIfChanged();
    EXPECT_FALSE(std::filesystem::exists(folder.Path / "config/nightshaft/settings.ini"))
        << "the settings are written with the player's first change";
    ResetProfile();
}

// ---------------------------------------------------------------- the reader

const TMessages Good = {
    {"Options", "Настройки"},
    {"Press %s", "Нажмите %s"},
    {"Zombies  %d/%d", "Зомби  %d/%d"},
    {"Accuracy (%%): %d", "Точность (%%): %d"},
    {"Two\nlines", "Две\nстроки"},
};

// Each message of Bytes as ParseCatalog hands it over; Ok its answer.
struct TParsed {
    bool Ok;
    TMessages Messages;
};
TParsed Parse(const std::string& Bytes)
{
    TParsed out;
    out.Ok = ParseCatalog((const uint8_t*)Bytes.data(), Bytes.size(),
                          [](const char* Id, const char* Text, void* Context) {
                              ((TMessages*)Context)->push_back({Id, Text});
                          },
                          &out.Messages);
    return out;
}

TEST(CatalogReader, ReadsBothByteOrdersAndLeavesTheHeaderOut)
{
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const TParsed parsed = Parse(MoFile(Good, bigEndian));
        EXPECT_TRUE(parsed.Ok);
        EXPECT_EQ(parsed.Messages, Good);
    }
    // Revisions 1.1 and 0.1 are the same layout; a context ("ctx\4text") and an empty
    // translation are no text of the game's.
    const TParsed parsed = Parse(MoFile({{"menu\4Open", "Открыть"}, {"Back", ""}, {"Music", "Музыка"}}, false, 0x00010001));
    EXPECT_TRUE(parsed.Ok);
    EXPECT_EQ(parsed.Messages, (TMessages{{"Music", "Музыка"}}));
}

TEST(CatalogReader, RefusesWhatIsNoCatalogOrPointsOutsideItself)
{
    const std::string good = MoFile(Good);
    const uint32_t strings = MoHeaderBytes + 2 * 8 * 6;   // six messages with the header
    struct TCase {
        const char* What;
        std::string Bytes;
    };
    const TCase cases[] = {
        {"empty", ""},
        {"shorter than a header", good.substr(0, MoHeaderBytes - 1)},
        {"a PNG", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0')},
        {"a text file", "msgid \"Options\"\nmsgstr \"Настройки\"\n" + std::string(32, ' ')},
        {"another major revision", WithWord(good, 4, 0x00020000)},
        {"more messages than the file could hold", WithWord(good, 8, 0x7fffffff)},
        {"the originals' table outside", WithWord(good, 12, (uint32_t)good.size() - 4)},
        {"the translations' table past the end", WithWord(good, 16, 0xfffffff0u)},
        {"a string past the end", WithWord(good, MoHeaderBytes + 8 + 4, (uint32_t)good.size())},
        {"a string's length past the end", WithWord(good, MoHeaderBytes + 8, 0xffffffffu)},
        {"a string without its zero byte", WithWord(good, MoHeaderBytes + 8, 8)},
        {"a table entry cut by the end", good.substr(0, strings - 4)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_FALSE(Parse(c.Bytes).Ok);
    }
    // Cut anywhere, the catalog is refused: its strings come last.
    for (size_t n = 0; n < good.size(); n++)
        EXPECT_FALSE(Parse(good.substr(0, n)).Ok) << "cut to " << n << " bytes";
    EXPECT_FALSE(ParseCatalog(nullptr, 100, [](const char*, const char*, void*) {}, nullptr));
}

// The catalogs as a start reads them, from a folder of the test's own; the
// game's own catalogs come back at the end (its other tests read Russian).
class Catalogs : public ::testing::Test {
protected:
    TTempFolder Folder;
    void TearDown() override
    {
        LoadCatalogs(GAME_DIR "/Data/Locale");
        Language = LanguageRussian;
    }

    // Loads Locale/ with ru.mo holding Russian (nullptr: none) and a good
    // en.mo; answers what was said on standard error.
    static std::string Load(const std::string* Russian)
    {
        WriteFile("Locale/en.mo", MoFile({{"Options", "Options"}}));
        std::filesystem::remove("Locale/ru.mo");
        if (Russian != nullptr)
            WriteFile("Locale/ru.mo", *Russian);
        testing::internal::CaptureStderr();
        LoadCatalogs("Locale");
        return testing::internal::GetCapturedStderr();
    }
};

int Lines(const std::string& Text)
{
    return (int)std::count(Text.begin(), Text.end(), '\n');
}

TEST_F(Catalogs, AGoodCatalogGivesItsTextsInCodePage1251AndUtf8)
{
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string file = MoFile(Good, bigEndian);
        EXPECT_EQ(Load(&file), "");
        EXPECT_EQ(Utf8(TrIn(LanguageRussian, "Options")), "Настройки");
        EXPECT_EQ(std::string(TrIn(LanguageRussian, "Options")), Cp("Настройки"));
        EXPECT_STREQ(TrUtf8In(LanguageRussian, "Press %s"), "Нажмите %s");
        // The game's line break in what is drawn, "\n" in what is printed.
        EXPECT_EQ(std::string(TrIn(LanguageRussian, "Two\nlines")), Cp("Две") + "\r" + Cp("строки"));
        EXPECT_STREQ(TrUtf8In(LanguageRussian, "Two\nlines"), "Две\nстроки");
        EXPECT_STREQ(TrIn(LanguageEnglish, "Options"), "Options");
        ResetCatalogMisses();
        EXPECT_STREQ(TrIn(LanguageRussian, "Not in it"), "Not in it");
        EXPECT_EQ(CatalogMisses(LanguageRussian), 1);
        EXPECT_STREQ(CatalogMiss(LanguageRussian, 0), "Not in it");
        EXPECT_EQ(CatalogMisses(LanguageEnglish), 0);
    }
}

TEST_F(Catalogs, AMissingOrDamagedCatalogLeavesItsLanguageEnglishAndSaysSoOnce)
{
    const std::string good = MoFile(Good);
    struct TCase {
        const char* What;
        const std::string* Bytes;
        std::string Said;
    };
    const std::string cut = good.substr(0, good.size() - 3), foreign = std::string(200, 'x'),
                      revision = WithWord(good, 4, 0x00050000), empty;
    const TCase cases[] = {
        {"missing", nullptr, "no texts for the language 'ru' (Locale/ru.mo: No such file or directory)"},
        {"cut short", &cut, "the texts of the language 'ru' (Locale/ru.mo) are damaged"},
        {"foreign", &foreign, "are damaged"},
        {"another revision", &revision, "are damaged"},
        {"empty", &empty, "are damaged"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A good catalog first: what a bad one replaces leaves nothing behind.
        EXPECT_EQ(Load(&good), "");
        ASSERT_EQ(Utf8(TrIn(LanguageRussian, "Options")), "Настройки");
        const std::string said = Load(c.Bytes);
        EXPECT_EQ(Lines(said), 1) << said;
        EXPECT_NE(said.find(c.Said), std::string::npos) << said;
        EXPECT_NE(said.find("its texts stay English"), std::string::npos) << said;
        EXPECT_STREQ(TrIn(LanguageRussian, "Options"), "Options");
        EXPECT_STREQ(TrUtf8In(LanguageRussian, "Press %s"), "Press %s");
        EXPECT_EQ(std::string(TrIn(LanguageRussian, "Two\nlines")), "Two\rlines");
    }
    // A folder where the file should be.
    std::filesystem::remove("Locale/ru.mo");
    std::filesystem::create_directories("Locale/ru.mo");
    testing::internal::CaptureStderr();
    LoadCatalogs("Locale");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_STREQ(TrIn(LanguageRussian, "Options"), "Options");
}

// A translator's slip in a conversion would hand printf the wrong
// arguments: such a translation is left out, the English stays, and the
// rest of the catalog is used.
TEST_F(Catalogs, ATranslationWhoseConversionsDifferIsNotUsed)
{
    struct TCase {
        const char* Msgid;
        const char* Msgstr;
        bool Used;
    };
    const TCase cases[] = {
        {"Press %s", "Нажмите %s", true},
        {"Health %d/%d", "Здоровье %d/%d", true},
        {"Accuracy (%%): %d", "Точность: %d", true},           // "%%" takes nothing
        {"Points: %d", "Очки: %5d", true},                    // a width is the translator's to choose
        {"Saved as %s", "Сохранено как «%-10s»", true},
        {"Rank %d", "Место %s", false},
        {"Shots %d", "Выстрелы", false},
        {"Name", "Имя %s", false},
        {"Level %d of %d", "Уровень %d", false},
        {"Score %d", "Очки %ld", false},                      // another size of argument
        {"Kills %d", "Убито %*d", false},                     // a star takes an argument of its own
        {"Hits %d", "Попадания %d%", false},                  // a '%' that ends the text
        {"At %s, %s", "В %2$s, %1$s", false},                 // arguments by number: the English stays
        {"Bullets %d", "Пули %n", false},
    };
    TMessages messages;
    for (const TCase& c : cases)
        messages.push_back({c.Msgid, c.Msgstr});
    const std::string file = MoFile(messages);
    EXPECT_EQ(Load(&file), "");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Msgid);
        EXPECT_STREQ(TrUtf8In(LanguageRussian, c.Msgid), c.Used ? c.Msgstr : c.Msgid);
    }
    // As many conversions as a line could hold, one of them different.
    std::string many, slip;
    for (int i = 0; i < 40; i++) {
        many += "%d ";
        slip += i == 39 ? "%s " : "%d ";
    }
    const std::string longer = MoFile({{many, "ok " + many}, {"x " + many, slip}});
    EXPECT_EQ(Load(&longer), "");
    EXPECT_EQ(TrUtf8In(LanguageRussian, many.c_str()), "ok " + many);
    EXPECT_EQ(TrUtf8In(LanguageRussian, ("x " + many).c_str()), "x " + many);
}

// The catalogs live in fixed room: one too large for it is refused whole,
// said so, and its language stays English, none of its texts kept.
TEST_F(Catalogs, ACatalogTooLargeForItsRoomIsRefusedWhole)
{
    struct TCase {
        const char* What;
        TMessages Messages;
        std::string Said;
    };
    TMessages manyTexts, longTexts, fileTooLarge;
    for (int i = 0; i < 3000; i++)
        manyTexts.push_back({"Text " + std::to_string(i), "Текст " + std::to_string(i)});
    for (int i = 0; i < 60; i++)
        longTexts.push_back({"Long " + std::to_string(i) + std::string(1000, 'a'), std::string(1000, 'b')});
    fileTooLarge.push_back({"Huge", std::string(300 * 1024, 'h')});
    const TCase cases[] = {
        {"more texts than the table holds", manyTexts, "are too many for the game"},
        {"more bytes than the texts' room", longTexts, "are too many for the game"},
        {"a file larger than the reader takes", fileTooLarge, "are too large for the game"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TMessages messages = {{"Options", "Настройки"}};
        messages.insert(messages.end(), c.Messages.begin(), c.Messages.end());
        const std::string file = MoFile(messages);
        const std::string said = Load(&file);
        EXPECT_EQ(Lines(said), 1) << said;
        EXPECT_NE(said.find(c.Said), std::string::npos) << said;
        EXPECT_STREQ(TrIn(LanguageRussian, "Options"), "Options");
        EXPECT_STREQ(TrIn(LanguageRussian, c.Messages.front().first.c_str()), c.Messages.front().first.c_str());
    }
}

// The game's own catalogs are read without a word, and each language's
// translation of a text is its own.
TEST_F(Catalogs, TheGamesOwnCatalogsLoadQuietly)
{
    testing::internal::CaptureStderr();
    LoadCatalogs(GAME_DIR "/Data/Locale");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(TrIn(LanguageEnglish, "Options"), "Options");
    EXPECT_EQ(Utf8(TrIn(LanguageRussian, "Options")), "Настройки");
}

}  // namespace
