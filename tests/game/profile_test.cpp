// The player's files on a real disk: where they live, what a missing,
// damaged, cut or foreign file gives, how a damaged one is kept aside, what a
// folder that cannot be written does, and the best runs' order.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files.h"
#include "profile.h"
#include "read_only.h"
#include "recorder.h"
#include "scores.h"
#include "settings.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file in Folder, by name.
std::vector<std::string> FilesIn(const fs::path& Folder)
{
    std::vector<std::string> names;
    if (fs::exists(Folder))
        for (const auto& e : fs::directory_iterator(Folder))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

size_t LineCount(const std::string& Text)
{
    return (size_t)std::count(Text.begin(), Text.end(), '\n');
}

// The environment variable Name as it was, put back at the end.
struct TSavedVariable {
    std::string Name, Value;
    bool Was;
    explicit TSavedVariable(const char* N) : Name(N)
    {
        const char* v = getenv(N);
        Was = v != nullptr;
        Value = Was ? v : "";
    }
    ~TSavedVariable()
    {
        if (Was)
            setenv(Name.c_str(), Value.c_str(), 1);
        else
            unsetenv(Name.c_str());
    }
};

class Profile : public ::testing::Test {
protected:
    TSavedVariable Data{"XDG_DATA_HOME"}, Config{"XDG_CONFIG_HOME"}, Home{"HOME"};
    TTempFolder Folder;
    fs::path DataDir, ConfigDir;

    void SetUp() override
    {
        setenv("XDG_DATA_HOME", (Folder.Path / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Folder.Path / "config").c_str(), 1);
        setenv("HOME", (Folder.Path / "home").c_str(), 1);
        DataDir = Folder.Path / "data/nightshaft";
        ConfigDir = Folder.Path / "config/nightshaft";
        ResetProfileWarnings();
        ProfileReadOnly = false;
        Settings = DefaultSettings;
        Scores = TScoreTable{};
    }
    void TearDown() override
    {
        ProfileReadOnly = false;
        Settings = DefaultSettings;
        Scores = TScoreTable{};
        SettingsFile.Path[0] = ScoresFile.Path[0] = 0;
    }

    // Loads both files, answering what was said on standard error.
    std::string LoadBoth()
    {
        testing::internal::CaptureStderr();
        LoadSettings();
        LoadScores();
        return testing::internal::GetCapturedStderr();
    }
};

TScoreRow ARun(const char* Name, int32_t Points, const char* Date = "2024-05-01")
{
    TScoreRow r = {};
    TidyName(Name, r.Name);
    r.Points = Points;
    r.Level = 2;
    r.Kills = Points / 100;
    r.Accuracy = 40;
    snprintf(r.Date, sizeof r.Date, "%s", Date);
    return r;
}

TEST_F(Profile, FoldersFollowTheXdgRules)
{
    const std::string home = (Folder.Path / "home").string();
    const struct {
        const char* Xdg;    // nullptr: unset
        const char* HomeDir;
        const char* Data;   // nullptr: no folder at all
        const char* Config;
    } cases[] = {
        {"/x/y", home.c_str(), "/x/y/nightshaft", "/x/y/nightshaft"},
        {"relative/y", home.c_str(), "/.local/share/nightshaft", "/.config/nightshaft"},
        {nullptr, home.c_str(), "/.local/share/nightshaft", "/.config/nightshaft"},
        {"", home.c_str(), "/.local/share/nightshaft", "/.config/nightshaft"},
        {nullptr, nullptr, nullptr, nullptr},
        {nullptr, "relative-home", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Xdg ? c.Xdg : "(unset)") + " " + (c.HomeDir ? c.HomeDir : "(no home)"));
        for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            c.Xdg ? setenv(v, c.Xdg, 1) : unsetenv(v);
        c.HomeDir ? setenv("HOME", c.HomeDir, 1) : unsetenv("HOME");
        char data[PATH_MAX], config[PATH_MAX];
        const bool hasData = ProfileFolder(FolderData, data, sizeof data);
        const bool hasConfig = ProfileFolder(FolderConfig, config, sizeof config);
        ASSERT_EQ(hasData, c.Data != nullptr);
        ASSERT_EQ(hasConfig, c.Config != nullptr);
        if (c.Data == nullptr)
            continue;
        const std::string base = c.Xdg && c.Xdg[0] == '/' ? "" : home;
        EXPECT_EQ(data, base + c.Data);
        EXPECT_EQ(config, base + c.Config);
    }
    // Without a folder nothing is read, and nothing written.
    LoadBoth();
    Settings.MusicVolume = 10;
    SaveSettingsIfChanged();
    EXPECT_FALSE(SaveScores());
}

TEST_F(Profile, MissingFilesAreTheDefaultsSilentlyAndNothingIsWrittenUntilAChange)
{
    EXPECT_EQ(LoadBoth(), "");
    EXPECT_TRUE(SameSettings(Settings, DefaultSettings));
    EXPECT_EQ(Utf8(Settings.Name), "Игрок");
    for (int32_t d = 1; d <= ScoreDifficulties; d++)
        EXPECT_EQ(BestScore(Scores, d), nullptr);
    SaveSettingsIfChanged();
    EXPECT_FALSE(fs::exists(ConfigDir / "settings.ini"));
}

TEST_F(Profile, SettingsAndBestRunsAreWrittenWholeAndReadBack)
{
    LoadBoth();
    Settings.MusicVolume = 35;
    Settings.EffectsVolume = 0;
    Settings.Fullscreen = true;
    TidyName(Cp("Ёжик Zed").c_str(), Settings.Name);
    SaveSettingsIfChanged();
    EXPECT_EQ(ReadText(ConfigDir / "settings.ini"),
              "nightshaft-settings 1\nmusic_volume = 35\neffects_volume = 0\nfullscreen = 1\nname = Ёжик Zed\n");
    InsertScore(Scores, 2, ARun("Ann", 900));
    InsertScore(Scores, 4, ARun(Cp("Иван").c_str(), 50, "2023-12-31"));
    ASSERT_TRUE(SaveScores());
    EXPECT_EQ(ReadText(DataDir / "scores.txt"),
              "nightshaft-scores 1\n2\tAnn\t900\t2\t9\t40\t2024-05-01\n4\tИван\t50\t2\t0\t40\t2023-12-31\n");
    // Written through a new file renamed into place: nothing else is left,
    // and the file is the player's to read.
    EXPECT_EQ(FilesIn(ConfigDir), (std::vector<std::string>{"settings.ini"}));
    EXPECT_EQ(FilesIn(DataDir), (std::vector<std::string>{"scores.txt"}));
    EXPECT_EQ(fs::status(DataDir / "scores.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    const TSettings written = Settings;
    Settings = DefaultSettings;
    Scores = TScoreTable{};
    EXPECT_EQ(LoadBoth(), "");
    EXPECT_TRUE(SameSettings(Settings, written));
    ASSERT_NE(BestScore(Scores, 4), nullptr);
    EXPECT_EQ(Utf8(BestScore(Scores, 4)->Name), "Иван");
    EXPECT_EQ(Scores.Count[1], 1);
    EXPECT_EQ(Scores.Count[0] + Scores.Count[2], 0);
}

// Written by hand or by another program: what a reader must refuse.
struct TDamaged {
    const char* Name;
    std::string Text;
};

const TDamaged DamagedSettings[] = {
    {"foreign", "[video]\nfullscreen=1\n"},
    {"another version", "nightshaft-settings 2\nmusic_volume = 1\neffects_volume = 1\nfullscreen = 0\nname = A\n"},
    {"cut in a line", "nightshaft-settings 1\nmusic_volume = 80\neffects_volume = 10"},
    {"a key missing", "nightshaft-settings 1\nmusic_volume = 80\neffects_volume = 100\nfullscreen = 0\n"},
    {"a key twice", "nightshaft-settings 1\nmusic_volume = 8\nmusic_volume = 8\neffects_volume = 1\nfullscreen = 0\nname = A\n"},
    {"an unknown key", "nightshaft-settings 1\nmusic_volume = 8\neffects_volume = 1\nfullscreen = 0\nname = A\nspeed = 2\n"},
    {"out of range", "nightshaft-settings 1\nmusic_volume = 101\neffects_volume = 1\nfullscreen = 0\nname = A\n"},
    {"a sign", "nightshaft-settings 1\nmusic_volume = -1\neffects_volume = 1\nfullscreen = 0\nname = A\n"},
    {"fullscreen 2", "nightshaft-settings 1\nmusic_volume = 1\neffects_volume = 1\nfullscreen = 2\nname = A\n"},
    {"no name", "nightshaft-settings 1\nmusic_volume = 1\neffects_volume = 1\nfullscreen = 0\nname =\n"},
    {"bad UTF-8", "nightshaft-settings 1\nmusic_volume = 1\neffects_volume = 1\nfullscreen = 0\nname = \xC0\xAF\n"},
    {"a zero byte", "nightshaft-settings 1\nmusic_volume = 1" + std::string(1, '\0') + "\n"},
    {"far too large", "nightshaft-settings 1\n" + std::string(100000, '#') + "\n"},
};

const TDamaged DamagedScores[] = {
    {"foreign", "HIGH SCORES\nAAA 10000\n"},
    {"empty", ""},
    {"cut in a line", "nightshaft-scores 1\n1\tAnn\t900\t2\t9\t40\t2024-05"},
    {"a field short", "nightshaft-scores 1\n1\tAnn\t900\t2\t9\t2024-05-01\n"},
    {"a field too many", "nightshaft-scores 1\n1\tAnn\t900\t2\t9\t40\t2024-05-01\t\n"},
    {"difficulty 5", "nightshaft-scores 1\n5\tAnn\t900\t2\t9\t40\t2024-05-01\n"},
    {"points past 32 bits", "nightshaft-scores 1\n1\tAnn\t2147483648\t2\t9\t40\t2024-05-01\n"},
    {"month 13", "nightshaft-scores 1\n1\tAnn\t900\t2\t9\t40\t2024-13-01\n"},
    {"a name with spaces around", "nightshaft-scores 1\n1\t Ann\t900\t2\t9\t40\t2024-05-01\n"},
    {"a name of 17 letters", "nightshaft-scores 1\n1\tAAAAAAAAAAAAAAAAA\t900\t2\t9\t40\t2024-05-01\n"},
    {"a letter not in the code page", "nightshaft-scores 1\n1\tA\xE2\x98\x83\t900\t2\t9\t40\t2024-05-01\n"},
};

std::string ElevenRuns()
{
    std::string text = "nightshaft-scores 1\n";
    for (int i = 0; i < 11; i++)
        text += "3\tAnn\t" + std::to_string(100 + i) + "\t2\t9\t40\t2024-05-01\n";
    return text;
}

TEST_F(Profile, DamagedFilesGiveTheDefaultsOneLineAndAreKeptAsideNeverOverwritten)
{
    std::vector<std::pair<std::string, std::string>> cases;
    for (const auto& c : DamagedSettings)
        cases.push_back({std::string("settings: ") + c.Name, c.Text});
    for (const auto& c : DamagedScores)
        cases.push_back({std::string("scores: ") + c.Name, c.Text});
    cases.push_back({"scores: eleven runs of one difficulty", ElevenRuns()});
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(Folder.Path / "data");
        fs::remove_all(Folder.Path / "config");
        const bool isSettings = name.rfind("settings", 0) == 0;
        const fs::path file = isSettings ? ConfigDir / "settings.ini" : DataDir / "scores.txt";
        WriteFile(file.string(), text);
        Settings.MusicVolume = 3;
        InsertScore(Scores, 1, ARun("Old", 1));
        const std::string said = LoadBoth();
        EXPECT_TRUE(SameSettings(Settings, DefaultSettings) || !isSettings);
        EXPECT_EQ(Scores.Count[0] + Scores.Count[1] + Scores.Count[2] + Scores.Count[3], 0);
        EXPECT_EQ(LineCount(said), 1u) << said;
        EXPECT_NE(said.find("'" + file.string() + "' is damaged ("), std::string::npos) << said;
        EXPECT_NE(said.find("keeping it as '" + file.string() + ".bad'"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ReadText(file.string() + ".bad"), text);

        // The next write makes a new file beside it; a second damaged file
        // takes the next free name.
        Settings.MusicVolume = 40;
        SaveSettingsIfChanged();
        ASSERT_TRUE(SaveScores());
        EXPECT_EQ(ReadText(file.string() + ".bad"), text);
        WriteFile(file.string(), "rubbish\n");
        const std::string again = LoadBoth();
        EXPECT_NE(again.find(".bad.1'"), std::string::npos) << again;
        EXPECT_EQ(ReadText(file.string() + ".bad"), text);
        EXPECT_EQ(ReadText(file.string() + ".bad.1"), "rubbish\n");
    }
}

TEST_F(Profile, AFolderThatCannotBeWrittenWarnsOnceAndItsFilesStayAsTheyWere)
{
    LoadBoth();
    InsertScore(Scores, 1, ARun("Ann", 900));
    ASSERT_TRUE(SaveScores());
    WriteFile((ConfigDir / "settings.ini").string(), "nightshaft-settings 1\nname = A\n");
    const std::string scores = ReadText(DataDir / "scores.txt");
    TReadOnlyFolder data(DataDir.string()), config(ConfigDir.string());
    ASSERT_TRUE(data.Refuses() && config.Refuses());

    // Read as always; the damaged settings cannot be kept aside, so they stay.
    const std::string said = LoadBoth();
    EXPECT_EQ(LineCount(said), 1u) << said;
    EXPECT_NE(said.find("since it cannot be kept aside (Permission denied)"), std::string::npos) << said;
    ASSERT_EQ(Scores.Count[0], 1);

    testing::internal::CaptureStderr();
    InsertScore(Scores, 1, ARun("Bob", 1000));
    EXPECT_FALSE(SaveScores());
    EXPECT_FALSE(SaveScores());
    Settings.EffectsVolume = 20;
    SaveSettingsIfChanged();
    const std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LineCount(warned), 1u) << warned;
    EXPECT_NE(warned.find("cannot write the best runs file '" + (DataDir / "scores.txt").string() + "' (Permission denied)"),
              std::string::npos) << warned;
    EXPECT_EQ(ReadText(DataDir / "scores.txt"), scores);
    EXPECT_EQ(ReadText(ConfigDir / "settings.ini"), "nightshaft-settings 1\nname = A\n");
    EXPECT_EQ(FilesIn(DataDir), (std::vector<std::string>{"scores.txt"}));
}

TEST_F(Profile, ADamagedFileThatCouldNotBeKeptAsideIsNeverWrittenOverLater)
{
    WriteFile((DataDir / "scores.txt").string(), "not ours\n");
    {
        TReadOnlyFolder data(DataDir.string());
        LoadBoth();
    }
    // The folder can be written again, but this run never learnt the file's worth.
    testing::internal::CaptureStderr();
    InsertScore(Scores, 1, ARun("Ann", 900));
    EXPECT_FALSE(SaveScores());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadText(DataDir / "scores.txt"), "not ours\n");
}

TEST_F(Profile, AReplayReadsButNeitherWritesNorMovesAnything)
{
    WriteFile((DataDir / "scores.txt").string(), "not ours\n");
    ProfileReadOnly = true;
    const std::string said = LoadBoth();
    EXPECT_NE(said.find("is damaged"), std::string::npos) << said;
    Settings.MusicVolume = 1;
    SaveSettingsIfChanged();
    InsertScore(Scores, 1, ARun("Ann", 900));
    EXPECT_FALSE(SaveScores());
    EXPECT_EQ(FilesIn(DataDir), (std::vector<std::string>{"scores.txt"}));
    EXPECT_FALSE(fs::exists(ConfigDir));
}

TEST(BestRuns, TheTenBestOfEachDifficultyBestFirstAndTiesAfterTheOlder)
{
    TScoreTable table = {};
    const struct {
        int32_t Difficulty, Points, Rank;
    } steps[] = {
        {1, 500, 0}, {1, 700, 0}, {1, 500, 2}, {1, 100, 3}, {2, 10, 0},
        {1, 600, 1}, {1, 50, 5}, {1, 40, 6}, {1, 30, 7}, {1, 20, 8}, {1, 10, 9},
        {1, 10, -1},    // a tie with the last of a full table: the older stays
        {1, 5, -1},
        {1, 800, 0},    // the last (10) goes
        {0, 999, -1}, {5, 999, -1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.Difficulty) + ": " + std::to_string(s.Points));
        EXPECT_EQ(InsertScore(table, s.Difficulty, ARun("x", s.Points)), s.Rank);
    }
    std::vector<int32_t> points;
    for (int32_t i = 0; i < table.Count[0]; i++)
        points.push_back(table.Rows[0][i].Points);
    EXPECT_EQ(points, (std::vector<int32_t>{800, 700, 600, 500, 500, 100, 50, 40, 30, 20}));
    EXPECT_EQ(table.Count[1], 1);
    EXPECT_EQ(BestScore(table, 1)->Points, 800);
    EXPECT_EQ(BestScore(table, 3), nullptr);

    // Read back in any order, the table orders it.
    char text[ScoresTextCapacity], why[160];
    TScoreTable read = {};
    const std::string unordered = "nightshaft-scores 1\n1\tB\t5\t0\t0\t0\t2024-01-02\n1\tA\t9\t0\t0\t0\t2024-01-01\n";
    ASSERT_TRUE(ParseScores(unordered.data(), unordered.size(), read, why, sizeof why)) << why;
    EXPECT_EQ(read.Rows[0][0].Points, 9);
    ASSERT_GT(FormatScores(table, text, sizeof text), 0u);
}

TEST(Names, TypedOrPastedTextBecomesATidyNameAndFilesHoldOnlyTidyOnes)
{
    const struct {
        std::string Typed, Name;   // UTF-8; "" : nothing left
    } typed[] = {
        {"Ann", "Ann"},
        {"  Ann  Lee ", "Ann  Lee"},
        {"Ann\tLee\r\n", "Ann Lee"},
        {"Ёжик", "Ёжик"},
        {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOP"},
        {"ABCDEFGHIJKLMNO  Z", "ABCDEFGHIJKLMNO"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : typed) {
        SCOPED_TRACE(c.Typed);
        TName name;
        EXPECT_EQ(TidyName(Cp(c.Typed).c_str(), name), !c.Name.empty());
        EXPECT_EQ(Utf8(name), c.Name);
    }
    const struct {
        std::string Utf8;
        bool Taken;
    } read[] = {
        {"Иван", true},
        {"a b", true},
        {"\xD0", false},            // cut in a letter
        {"\xC0\x81", false},        // overlong
        {"\xED\xA0\x80", false},    // a surrogate
        {"\xF0\x9F\x98\x80", false},  // not in the code page
        {"a\x7F", false},
        {"a\tb", false},
        {" a", false},
        {"ABCDEFGHIJKLMNOPQ", false},
        {"", false},
    };
    for (const auto& c : read) {
        SCOPED_TRACE(c.Utf8);
        TName name;
        EXPECT_EQ(NameFromUtf8(c.Utf8.data(), c.Utf8.size(), name), c.Taken);
        if (!c.Taken)
            continue;
        char back[3 * NameLength + 1];
        NameToUtf8(name, back, sizeof back);
        EXPECT_EQ(back, c.Utf8);
    }
}

}  // namespace
