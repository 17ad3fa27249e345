// The player's files on a real disk: where they live, what a missing, empty,
// damaged, cut or foreign file gives, and a pipe or a device in a file's
// place; how a damaged one is kept aside, what a folder that cannot be
// written does, the best runs' order, their levels, and how two copies of
// the game saving at once merge their runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "profile.h"
#include "read_only.h"
#include "recorder.h"
#include "recordings.h"
#include "scores.h"
#include "settings.h"

namespace fs = std::filesystem;

namespace {

// Reads the file's bytes unchanged. A file that cannot be opened reads as an empty string, so a
// missing file and an empty one compare alike here.
std::string ReadText(const fs::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file in Folder, by name.
std::vector<std::string> FilesIn(const fs::path& Folder)
{
    // Starts empty and stays empty when the folder does not exist, because directory_iterator
    // would throw on a missing folder.
    std::vector<std::string> names;
    if (fs::exists(Folder))
        for (const auto& e : fs::directory_iterator(Folder))
            names.push_back(e.path().filename().string());
    // Sorted so that comparisons with expected lists do not depend on the order the directory
    // lists its entries.
    std::sort(names.begin(), names.end());
    return names;
}

// Counts newline characters, so a last line without its newline is not counted. Each warning
// checked here ends in one, so two warnings give 2.
size_t LineCount(const std::string& Text)
{
    return (size_t)std::count(Text.begin(), Text.end(), '\n');
}

// The next search starts one past the last match, so overlapping occurrences are each counted.
int CountOf(const std::string& Text, const std::string& Part)
{
    int n = 0;
    for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1))
        n++;
    return n;
}


// Each test gets a temporary folder holding the data, config and home roots. The three members
// named after environment variables are exactly the ones SetUp overwrites.
class Profile : public ::testing::Test {
protected:
    TSavedVariable Data{"XDG_DATA_HOME"}, Config{"XDG_CONFIG_HOME"}, Home{"HOME"};
    TTempFolder Folder;
    fs::path DataDir, ConfigDir;

    void SetUp() override
    {
        // All three roots point into the temporary folder, so no test reads or writes the profile
        // of the account running it.
        setenv("XDG_DATA_HOME", (Folder.Path / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Folder.Path / "config").c_str(), 1);
        setenv("HOME", (Folder.Path / "home").c_str(), 1);
        // These are the folders the profile code is expected to pick under those roots; the tests
        // compare files there.
        DataDir = Folder.Path / "data/nightshaft";
        ConfigDir = Folder.Path / "config/nightshaft";
        // The profile lives in globals, so it is reset before and after each test to keep one
        // test's loaded table, warnings or troubles from reaching the next.
        ResetProfile();
    }
    void TearDown() override { ResetProfile(); }

    // Loads both files, answering what was said on standard error.
    std::string LoadBoth()
    {
        // Capture starts before both loads, so the warnings of the settings and of the best runs
        // land in one string, settings first.
        testing::internal::CaptureStderr();
        LoadSettings();
        LoadScores();
        return testing::internal::GetCapturedStderr();
    }
};

// Builds a run whose other fields follow from its points. Kills is points / 100: 900 gives 9 and
// 50 gives 0, the fifth field of the expected file lines. An empty recording is written as "-" in
// format 2.
TScoreRow ARun(const char* Name, int32_t Points, const char* Date = "2024-05-01", const char* Recording = "")
{
    TScoreRow r = {};
    // The name goes through the same tidying as typed text, so a name that is too long or has
    // stray spaces is already cut.
    TidyName(Name, r.Name);
    r.Points = Points;
    r.Level = 2;
    r.Kills = Points / 100;
    r.Accuracy = 40;
    snprintf(r.Date, sizeof r.Date, "%s", Date);
    snprintf(r.Recording, sizeof r.Recording, "%s", Recording);
    return r;
}

// Keeps a run of the shipped level, answering whether it was written.
bool KeepShipped(int32_t Difficulty, const TScoreRow& Row)
{
    // kept starts false, so a call that never sets it counts as not written.
    bool kept = false;
    KeepScore(ShippedLevel, Difficulty, Row, &kept);
    return kept;
}

// Adds every difficulty's list of every level the table holds.
int32_t RunCount(const TScoreTable& Table)
{
    int32_t n = 0;
    for (int32_t l = 0; l < Table.LevelCount; l++)
        for (const TScoreList& list : Table.Levels[l].Runs)
            n += list.Count;
    return n;
}

// A player's level's key.
TLevelKey Own(const char* File, uint32_t Crc)
{
    // The tests below show that the key keeps only the file name, not its folders, and that a
    // different CRC makes a different level.
    TLevelKey key;
    LevelKeyOf(File, Crc, key);
    return key;
}

TEST_F(Profile, FoldersFollowTheXdgRules)
{
    const std::string home = (Folder.Path / "home").string();
    // Relative or empty XDG values are ignored in favour of HOME, as an unset one is. Without
    // HOME, or with a relative one, there is no folder at all.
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
        // Both XDG variables get the same value, so one case checks the data and config rules
        // together.
        for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            c.Xdg ? setenv(v, c.Xdg, 1) : unsetenv(v);
        c.HomeDir ? setenv("HOME", c.HomeDir, 1) : unsetenv("HOME");
        // PATH_MAX leaves room for any full path the profile could answer.
        char data[PATH_MAX], config[PATH_MAX];
        const bool hasData = ProfileFolder(FolderData, data, sizeof data);
        const bool hasConfig = ProfileFolder(FolderConfig, config, sizeof config);
        ASSERT_EQ(hasData, c.Data != nullptr);
        ASSERT_EQ(hasConfig, c.Config != nullptr);
        // In every case that lacks a data folder the config folder is absent too, so skipping the
        // path checks loses nothing.
        if (c.Data == nullptr)
            continue;
        // An absolute XDG root is used as given; otherwise the expected tail hangs off HOME. For
        // example, an unset XDG with HOME set gives home + "/.local/share/..." for data.
        const std::string base = c.Xdg && c.Xdg[0] == '/' ? "" : home;
        EXPECT_EQ(data, base + c.Data);
        EXPECT_EQ(config, base + c.Config);
    }
    // Without a folder nothing is read, and nothing written; one line says
    // so for each file.
    const std::string said = LoadBoth();
    // The loop's last case left HOME relative and XDG unset, so these loads find no folder at all.
    EXPECT_EQ(LineCount(said), 2u) << said;
    EXPECT_NE(said.find("the best runs are not saved: there is no folder for them"), std::string::npos) << said;
    // A changed setting gives SaveSettingsIfChanged something to write; with no folder nothing is
    // written.
    Settings.MusicVolume = 10;
    SaveSettingsIfChanged();
    // The run is still filed in memory, so the table shows one level even though KeepShipped
    // reports nothing written.
    EXPECT_FALSE(KeepShipped(1, ARun("Ann", 5)));
    EXPECT_EQ(Scores.LevelCount, 1) << "shown all the same";
}

TEST_F(Profile, MissingOrEmptyFilesAreTheDefaultsSilentlyAndNothingIsWrittenUntilAChange)
{
    // Empty, as a crash or a full disk leaves a file: it held nothing, so
    // nothing is lost, and nothing is worth a word or a copy aside.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        // Both roots are removed on each pass, so the missing case truly starts without any
        // folder.
        fs::remove_all(Folder.Path / "data");
        fs::remove_all(Folder.Path / "config");
        if (empty) {
            // Empty files make the second pass, which must behave like the missing one apart from
            // the files already being there.
            WriteFile((ConfigDir / "settings.ini").string(), "");
            WriteFile((DataDir / "scores.txt").string(), "");
        }
        // Neither case may print anything.
        EXPECT_EQ(LoadBoth(), "");
        EXPECT_TRUE(SameSettings(Settings, DefaultSettings));
        EXPECT_EQ(Utf8(Settings.Name), "") << "no name given yet";
        EXPECT_EQ(Scores.LevelCount, 0);
        EXPECT_EQ(ScoresFile.Trouble, TroubleNone);
        SaveSettingsIfChanged();
        // The settings equal the defaults, so saving writes nothing. The settings file therefore
        // exists only in the pass that created the empty one.
        EXPECT_EQ(fs::exists(ConfigDir / "settings.ini"), empty);
        EXPECT_EQ(FilesIn(DataDir), empty ? (std::vector<std::string>{"scores.txt"}) : std::vector<std::string>{});
        // The first kept run writes the file.
        ASSERT_TRUE(KeepShipped(1, ARun("Ann", 5)));
        // Three lines: the header, the level line and the run's row, as in the format-2 text
        // checked below.
        EXPECT_EQ(LineCount(ReadText(DataDir / "scores.txt")), 3u);
    }
}

// A file of version 1 (the four keys alone) is read as it was: the new
// settings take their defaults.
TEST_F(Profile, SettingsOfVersion1AreReadWithTheNewOnesAtTheirDefaults)
{
    // Version 1 holds only the four original keys; anything of version 2 is absent.
    WriteFile((ConfigDir / "settings.ini").string(),
              "nightshaft-settings 1\nmusic_volume = 20\neffects_volume = 30\nfullscreen = 1\nname = Ann\n");
    LoadBoth();
    EXPECT_EQ(Settings.MusicVolume, 20);
    EXPECT_TRUE(Settings.Fullscreen);
    // Language and keyboard take the system default when their keys are absent.
    EXPECT_EQ(Settings.Language, LanguageSystem);
    EXPECT_EQ(Settings.Keyboard, LanguageSystem);
    EXPECT_FALSE(Settings.ControlsShown);
    EXPECT_EQ(Settings.BindingCount, 0);
    // Reading a version-1 file does not count as damage, so nothing is moved aside.
    EXPECT_TRUE(fs::exists(ConfigDir / "settings.ini")) << "not set aside";
}

TEST_F(Profile, SettingsAndBestRunsAreWrittenWholeAndReadBack)
{
    // Loading first marks both files as read, so the saves below are allowed to write.
    LoadBoth();
    Settings.MusicVolume = 35;
    Settings.EffectsVolume = 0;
    Settings.Fullscreen = true;
    TidyName(Cp("Ёжик Zed").c_str(), Settings.Name);
    // The first save writes the four original keys. The changes that follow are version-2
    // settings, and the second save must rewrite the whole file with them.
    SaveSettingsIfChanged();
    Settings.Language = 1;
    Settings.ControlsShown = true;
    Settings.Bindings[0] = {"jump", "key:44 pad:a"};
    Settings.BindingCount = 1;
    SaveSettingsIfChanged();
    // The second save's text: the header says 2, language 1 is written as its code, and the
    // binding is written as a "bind." key after the rest.
    EXPECT_EQ(ReadText(ConfigDir / "settings.ini"),
              "nightshaft-settings 2\nmusic_volume = 35\neffects_volume = 0\nfullscreen = 1\nname = Ёжик Zed\n"
              "language = ru\nkeyboard = \ncontrols_shown = 1\nbind.jump = key:44 pad:a\n");
    // The expected file has the header, then a "level" line for the shipped level, then each row.
    // Its fields are difficulty, name, points, level, kills (900/100 = 9, 50/100 = 0), accuracy,
    // date and recording, with "-" for none.
    ASSERT_TRUE(KeepShipped(2, ARun("Ann", 900, "2024-05-01", "2024-05-01_21-04-13.demo")));
    ASSERT_TRUE(KeepShipped(4, ARun(Cp("Иван").c_str(), 50, "2023-12-31")));
    EXPECT_EQ(ReadText(DataDir / "scores.txt"), "nightshaft-scores 2\nlevel\tshipped\n"
                                                "2\tAnn\t900\t2\t9\t40\t2024-05-01\t2024-05-01_21-04-13.demo\n"
                                                "4\tИван\t50\t2\t0\t40\t2023-12-31\t-\n");
    // Written through a new file renamed into place: nothing else is left,
    // and the file is the player's to read.
    EXPECT_EQ(FilesIn(ConfigDir), (std::vector<std::string>{"settings.ini"}));
    EXPECT_EQ(FilesIn(DataDir), (std::vector<std::string>{"scores.txt"}));
    // Besides the owner's write bit, only read bits are set.
    EXPECT_EQ(fs::status(DataDir / "scores.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    // Settings and best runs are cleared in memory, then read back from disk, so the checks below
    // see only what the files held.
    const TSettings written = Settings;
    Settings = DefaultSettings;
    ClearScores(Scores);
    EXPECT_EQ(LoadBoth(), "");
    EXPECT_TRUE(SameSettings(Settings, written));
    ASSERT_EQ(BestRuns(Scores, ShippedLevel, 4).Count, 1);
    EXPECT_EQ(Utf8(BestRuns(Scores, ShippedLevel, 4).Rows[0].Name), "Иван");
    EXPECT_STREQ(BestRuns(Scores, ShippedLevel, 2).Rows[0].Recording, "2024-05-01_21-04-13.demo");
    EXPECT_EQ(RunCount(Scores), 2);
}

TEST_F(Profile, TheFirstFormatIsReadAsTheShippedLevelsRunsAndWrittenInTheSecond)
{
    // Format 1 has no level lines. Its rows are written in file order, the lower points first.
    WriteFile((DataDir / "scores.txt").string(), "nightshaft-scores 1\n2\tAnn\t900\t2\t9\t40\t2024-05-01\n"
                                                 "2\tBob\t950\t3\t9\t41\t2024-05-02\n");
    EXPECT_EQ(LoadBoth(), "");
    // Every format-1 row is filed under the shipped level, in points order, with no recording.
    ASSERT_EQ(Scores.LevelCount, 1);
    EXPECT_TRUE(SameLevel(Scores.Levels[0].Level, ShippedLevel));
    ASSERT_EQ(BestRuns(Scores, ShippedLevel, 2).Count, 2);
    EXPECT_STREQ(BestRuns(Scores, ShippedLevel, 2).Rows[0].Name, "Bob");
    EXPECT_STREQ(BestRuns(Scores, ShippedLevel, 2).Rows[0].Recording, "");
    bool kept = false;
    // A run of a player's own level gets rank 0 in its new list.
    EXPECT_EQ(KeepScore(Own("/x/cellar.bmp", 0xC0FFEE), 1, ARun("Cid", 7), &kept), 0);
    ASSERT_TRUE(kept);
    // The next write uses format 2 and puts the level kept last first. That level's line holds its
    // CRC as eight lowercase hex digits and the bare file name. The old rows gain "-" for no
    // recording.
    EXPECT_EQ(ReadText(DataDir / "scores.txt"), "nightshaft-scores 2\n"
                                                "level\t00c0ffee\tcellar.bmp\n1\tCid\t7\t2\t0\t40\t2024-05-01\t-\n"
                                                "level\tshipped\n"
                                                "2\tBob\t950\t3\t9\t41\t2024-05-02\t-\n2\tAnn\t900\t2\t9\t40\t2024-05-01\t-\n");
}

// Written by hand or by another program: what a reader must refuse.
struct TDamaged {
    // Shown in the trace of the case that fails.
    const char* Name;
    // The exact bytes written to the file; a std::string so it may hold zero bytes.
    std::string Text;
};

// Each entry breaks exactly one rule of the settings format: header, version, a key's value, a
// key's count, the name, the encoding, or the size.
const TDamaged DamagedSettings[] = {
    {"foreign", "[video]\nfullscreen=1\n"},
    {"another version", "nightshaft-settings 3\nmusic_volume = 1\neffects_volume = 1\nfullscreen = 0\nname = A\n"},
    {"a language this game has not",
     "nightshaft-settings 2\nmusic_volume = 1\neffects_volume = 1\nfullscreen = 0\nname = A\nlanguage = fr\n"},
    {"version 1 with a key of version 2",
     "nightshaft-settings 1\nmusic_volume = 1\neffects_volume = 1\nfullscreen = 0\nname = A\nlanguage = ru\n"},
    {"a binding of no action",
     "nightshaft-settings 2\nmusic_volume = 1\neffects_volume = 1\nfullscreen = 0\nname = A\nbind. = key:26\n"},
    {"an action bound twice", "nightshaft-settings 2\nmusic_volume = 1\neffects_volume = 1\nfullscreen = 0\nname = A\n"
                              "bind.jump = key:26\nbind.jump = key:44\n"},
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

// Each entry breaks one rule of the best-runs format. Some are format 1 rules (seven fields, no
// recording) and some are format 2 rules (runs under a level line, a recording field, CRCs as
// eight lowercase hex digits).
const TDamaged DamagedScores[] = {
    {"foreign", "HIGH SCORES\nAAA 10000\n"},
    {"zero bytes in place of text", std::string(64, '\0')},
    {"another version", "nightshaft-scores 3\nlevel\tshipped\n"},
    {"cut in a line", "nightshaft-scores 1\n1\tAnn\t900\t2\t9\t40\t2024-05"},
    {"a field short", "nightshaft-scores 1\n1\tAnn\t900\t2\t9\t2024-05-01\n"},
    {"a field too many", "nightshaft-scores 1\n1\tAnn\t900\t2\t9\t40\t2024-05-01\t\n"},
    {"difficulty 5", "nightshaft-scores 1\n5\tAnn\t900\t2\t9\t40\t2024-05-01\n"},
    {"points past 32 bits", "nightshaft-scores 1\n1\tAnn\t2147483648\t2\t9\t40\t2024-05-01\n"},
    {"month 13", "nightshaft-scores 1\n1\tAnn\t900\t2\t9\t40\t2024-13-01\n"},
    {"a name with spaces around", "nightshaft-scores 1\n1\t Ann\t900\t2\t9\t40\t2024-05-01\n"},
    {"a name of 17 letters", "nightshaft-scores 1\n1\tAAAAAAAAAAAAAAAAA\t900\t2\t9\t40\t2024-05-01\n"},
    {"a letter not in the code page", "nightshaft-scores 1\n1\tA\xE2\x98\x83\t900\t2\t9\t40\t2024-05-01\n"},
    {"a recording in format 1", "nightshaft-scores 1\n1\tAnn\t900\t2\t9\t40\t2024-05-01\t-\n"},
    {"a run before any level", "nightshaft-scores 2\n1\tAnn\t900\t2\t9\t40\t2024-05-01\t-\n"},
    {"no recording field", "nightshaft-scores 2\nlevel\tshipped\n1\tAnn\t900\t2\t9\t40\t2024-05-01\n"},
    {"a recording outside the folder", "nightshaft-scores 2\nlevel\tshipped\n1\tA\t9\t2\t9\t40\t2024-05-01\t../x.demo\n"},
    {"last.demo as a run's recording", "nightshaft-scores 2\nlevel\tshipped\n1\tA\t9\t2\t9\t40\t2024-05-01\tlast.demo\n"},
    {"a level named twice", "nightshaft-scores 2\nlevel\t0000000a\tA.bmp\nlevel\tshipped\nlevel\t0000000a\tA.bmp\n"},
    {"a CRC of seven digits", "nightshaft-scores 2\nlevel\t000000a\tA.bmp\n"},
    {"a CRC in capitals", "nightshaft-scores 2\nlevel\t0000000A\tA.bmp\n"},
    {"a level in a folder", "nightshaft-scores 2\nlevel\t0000000a\tmaps/A.bmp\n"},
    {"a level without a name", "nightshaft-scores 2\nlevel\t0000000a\t\n"},
    {"another shipped word", "nightshaft-scores 2\nlevel\tFirst\n"},
};

// Eleven runs of one difficulty, one more than a list holds, with points 100 to 110. Format 2 puts
// them under a player's level, format 1 under the shipped one.
std::string ElevenRuns(bool Format2)
{
    std::string text = Format2 ? "nightshaft-scores 2\nlevel\t0000000a\tA.bmp\n" : "nightshaft-scores 1\n";
    for (int i = 0; i < 11; i++)
        text += "3\tAnn\t" + std::to_string(100 + i) + "\t2\t9\t40\t2024-05-01" + (Format2 ? "\t-\n" : "\n");
    return text;
}

// ScoreLevels + 1 level lines, one past the bound. They share a CRC but differ in name, so each is
// a different level.
std::string LevelsBeyondTheBound()
{
    std::string text = "nightshaft-scores 2\n";
    for (int i = 0; i <= ScoreLevels; i++)
        text += "level\t0000000a\t" + std::to_string(i) + ".bmp\n";
    return text;
}

TEST_F(Profile, DamagedFilesGiveTheDefaultsOneLineAndAreKeptAsideNeverOverwritten)
{
    std::vector<std::pair<std::string, std::string>> cases;
    for (const auto& c : DamagedSettings)
        cases.push_back({std::string("settings: ") + c.Name, c.Text});
    for (const auto& c : DamagedScores)
        cases.push_back({std::string("scores: ") + c.Name, c.Text});
    cases.push_back({"scores: eleven runs of one difficulty", ElevenRuns(false)});
    cases.push_back({"scores: eleven runs of one level and difficulty", ElevenRuns(true)});
    cases.push_back({"scores: one level too many", LevelsBeyondTheBound()});
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(Folder.Path / "data");
        fs::remove_all(Folder.Path / "config");
        // rfind with position 0 only matches at the start, so this is a prefix test.
        const bool isSettings = name.rfind("settings", 0) == 0;
        const fs::path file = isSettings ? ConfigDir / "settings.ini" : DataDir / "scores.txt";
        WriteFile(file.string(), text);
        // Non-default values in memory, so the checks below show that loading replaced them rather
        // than kept them.
        Settings.MusicVolume = 3;
        FileScore(Scores, ShippedLevel, 1, ARun("Old", 1));
        // Warnings and troubles are cleared, so each case starts like a first load and prints its
        // one line.
        ResetProfileWarnings();
        ScoresFile.Trouble = SettingsFile.Trouble = TroubleNone;
        const std::string said = LoadBoth();
        // Only settings cases must restore the defaults; in scores cases the settings file is
        // missing.
        EXPECT_TRUE(SameSettings(Settings, DefaultSettings) || !isSettings);
        // In settings cases the scores file is missing, so the table is empty either way.
        EXPECT_EQ(RunCount(Scores), 0);
        EXPECT_EQ(LineCount(said), 1u) << said;
        EXPECT_NE(said.find("in '" + file.string() + "' were damaged ("), std::string::npos) << said;
        EXPECT_NE(said.find("the file is kept as '" + file.string() + ".bad'"), std::string::npos) << said;
        // The damaged file is moved aside under ".bad" with its bytes unchanged, never rewritten.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ReadText(file.string() + ".bad"), text);
        // What the notice on screen says.
        const TProfileFile& record = isSettings ? SettingsFile : ScoresFile;
        EXPECT_EQ(record.Trouble, TroubleKeptAside);
        EXPECT_EQ(record.KeptAs, file.string() + ".bad");

        // The next write makes a new file beside it; a second damaged file
        // takes the next free name.
        Settings.MusicVolume = 40;
        // Both writes succeed after the move, and the ".bad" copy is left as it was.
        SaveSettingsIfChanged();
        ASSERT_TRUE(KeepShipped(1, ARun("New", 2)));
        EXPECT_EQ(ReadText(file.string() + ".bad"), text);
        // A second damaged file finds ".bad" taken and gets ".bad.1".
        WriteFile(file.string(), "rubbish\n");
        const std::string again = LoadBoth();
        EXPECT_NE(again.find(".bad.1'"), std::string::npos) << again;
        EXPECT_EQ(ReadText(file.string() + ".bad"), text);
        EXPECT_EQ(ReadText(file.string() + ".bad.1"), "rubbish\n");
    }
}

// A pipe, a device or a folder in a file's place: a pipe with no writer
// would hold the open for ever, a device read whole would never end.
TEST_F(Profile, AnythingButAnOrdinaryFileIsSetAsideWithoutBeingOpened)
{
    // A fifo, a symbolic link to a character device, and a folder that is not empty.
    const struct {
        const char* Name;
        std::function<void(const fs::path&)> Make;
    } cases[] = {
        {"a pipe", [](const fs::path& P) { ASSERT_EQ(mkfifo(P.c_str(), 0644), 0); }},
        {"a device", [](const fs::path& P) { fs::create_symlink("/dev/zero", P); }},
        {"a folder", [](const fs::path& P) { fs::create_directories(P / "inside"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reset on each pass, because the previous pass left its troubles recorded.
        ResetProfile();
        fs::remove_all(Folder.Path / "data");
        fs::remove_all(Folder.Path / "config");
        // The folders must exist before Make puts something in a file's place.
        fs::create_directories(DataDir);
        fs::create_directories(ConfigDir);
        // The same kind of object stands in for both files, so each file gives one line.
        c.Make(ConfigDir / "settings.ini");
        c.Make(DataDir / "scores.txt");
        const std::string said = LoadBoth();
        EXPECT_EQ(LineCount(said), 2u) << said;
        EXPECT_EQ(CountOf(said, "(it is no ordinary file, but a pipe, a device or a folder)"), 2) << said;
        EXPECT_TRUE(SameSettings(Settings, DefaultSettings));
        // symlink_status looks at the link itself, not what it points to. The link is gone from
        // its name and something stands under ".bad".
        EXPECT_FALSE(fs::exists(fs::symlink_status(DataDir / "scores.txt")));
        EXPECT_TRUE(fs::exists(fs::symlink_status(DataDir / "scores.txt.bad")));
        EXPECT_EQ(ScoresFile.Trouble, TroubleKeptAside);
        // Written afresh as an ordinary file.
        Settings.EffectsVolume = 7;
        // Each write must make an ordinary file, not write through whatever was there.
        SaveSettingsIfChanged();
        ASSERT_TRUE(KeepShipped(3, ARun("Ann", 1)));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(DataDir / "scores.txt")));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ConfigDir / "settings.ini")));
    }
}

TEST_F(Profile, AFolderThatCannotBeWrittenWarnsOnceAndItsFilesStayAsTheyWere)
{
    LoadBoth();
    // The scores file is written while the folder can still be written, giving it a known content
    // to compare later.
    ASSERT_TRUE(KeepShipped(1, ARun("Ann", 900)));
    // A version-1 file missing most of its keys, so it counts as damaged.
    WriteFile((ConfigDir / "settings.ini").string(), "nightshaft-settings 1\nname = A\n");
    const std::string scores = ReadText(DataDir / "scores.txt");
    // The check below makes sure both folders really refuse writes before the test relies on it.
    TReadOnlyFolder data(DataDir.string()), config(ConfigDir.string());
    ASSERT_TRUE(data.Refuses() && config.Refuses());

    // Read as always; the damaged settings cannot be kept aside, so they stay.
    const std::string said = LoadBoth();
    // One line only: the scores read well, and the damaged settings could not be moved aside.
    EXPECT_EQ(LineCount(said), 1u) << said;
    EXPECT_NE(said.find("the file is left as it is, since it cannot be kept aside (Permission denied)"),
              std::string::npos) << said;
    EXPECT_EQ(SettingsFile.Trouble, TroubleLeftDamaged);
    ASSERT_EQ(BestRuns(Scores, ShippedLevel, 1).Count, 1);

    // Captures the output of the three failing writes below.
    testing::internal::CaptureStderr();
    bool kept = true;
    // Rank 0 is still answered, since the run is kept in memory for display.
    EXPECT_EQ(KeepScore(ShippedLevel, 1, ARun("Bob", 1000), &kept), 0) << "shown all the same";
    EXPECT_FALSE(kept);
    // A second failed write adds no second warning.
    EXPECT_EQ(KeepScore(ShippedLevel, 1, ARun("Cid", 1001), &kept), 0);
    EXPECT_FALSE(kept);
    // The error of the failed write is kept in the file record.
    EXPECT_EQ(ScoresFile.WriteError, EACCES);
    Settings.EffectsVolume = 20;
    SaveSettingsIfChanged();
    const std::string warned = testing::internal::GetCapturedStderr();
    // Both kinds of failed writes together produce one line.
    EXPECT_EQ(LineCount(warned), 1u) << warned;
    EXPECT_NE(warned.find("the best runs are not saved: the folder '" + DataDir.string() +
                          "' cannot be written (Permission denied)"),
              std::string::npos) << warned;
    // The failed writes leave the files and the folder's listing exactly as they were, with no
    // temporary file left.
    EXPECT_EQ(ReadText(DataDir / "scores.txt"), scores);
    EXPECT_EQ(ReadText(ConfigDir / "settings.ini"), "nightshaft-settings 1\nname = A\n");
    EXPECT_EQ(FilesIn(DataDir), (std::vector<std::string>{"scores.txt"}));
}

TEST_F(Profile, ADamagedFileThatCouldNotBeKeptAsideIsNeverWrittenOverLater)
{
    // Not a best-runs file of this game.
    WriteFile((DataDir / "scores.txt").string(), "not ours\n");
    {
        // The folder refuses writes only while the load runs, so moving the file aside fails.
        TReadOnlyFolder data(DataDir.string());
        LoadBoth();
    }
    EXPECT_EQ(ScoresFile.Trouble, TroubleLeftDamaged);
    // The folder can be written again, but this run never learnt the file's worth.
    testing::internal::CaptureStderr();
    bool kept = true;
    // Once the move aside has failed, later keeps in this run write nothing, even though the
    // folder can be written again, and they say nothing.
    EXPECT_EQ(KeepScore(ShippedLevel, 1, ARun("Ann", 900), &kept), 0);
    EXPECT_FALSE(kept);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadText(DataDir / "scores.txt"), "not ours\n");
}

TEST_F(Profile, AReplayReadsButNeitherWritesNorMovesAnything)
{
    WriteFile((DataDir / "scores.txt").string(), "not ours\n");
    // Set before loading, so the damaged file is neither moved aside nor written.
    ProfileReadOnly = true;
    const std::string said = LoadBoth();
    EXPECT_NE(said.find("are damaged (it is no best runs file of this game); the replay goes on without them"),
              std::string::npos) << said;
    Settings.MusicVolume = 1;
    SaveSettingsIfChanged();
    bool kept = true;
    EXPECT_EQ(KeepScore(ShippedLevel, 1, ARun("Ann", 900), &kept), 0);
    EXPECT_FALSE(kept);
    char path[PATH_MAX], name[RecordingNameLength + 1];
    // No recording file is made in read-only mode either.
    EXPECT_FALSE(StartRecording(path, name));
    EXPECT_EQ(FilesIn(DataDir), (std::vector<std::string>{"scores.txt"}));
    // Not even the config folder is made.
    EXPECT_FALSE(fs::exists(ConfigDir));
}

// ---------------------------------------------------------------- two copies at once

// A copy of the game: its table and its record of the file, which the
// profile keeps in globals, swapped in while it acts.
struct TCopy {
    // This copy's best runs in memory.
    TScoreTable Table;
    // This copy's record of the scores file, including its troubles.
    TProfileFile File;
    // Kept so a later Rename step can name the run this copy kept.
    TScoreRow Filed;                // its last run as it was kept
    // Each copy gets a different recording name, so two runs with the same name and points still
    // differ.
    const char* Recording;
};

// Installs the copy's table and file record into the globals, runs Act, stores back what Act
// changed, then restores what was there before.
void AsCopy(TCopy& Copy, const std::function<void()>& Act)
{
    // Static, so it is a single object; AsCopy is not called from inside its own Act.
    static TScoreTable others;
    others = Scores;
    const TProfileFile othersFile = ScoresFile;
    Scores = Copy.Table;
    ScoresFile = Copy.File;
    Act();
    Copy.Table = Scores;
    Copy.File = ScoresFile;
    Scores = others;
    ScoresFile = othersFile;
}

// Load reads the file, Keep files a run, Rename names the kept run, Rubbish damages the file, and
// Delete removes it.
enum TStepKind { Load, Keep, Rename, Rubbish, Delete };

struct TStep {
    // Which TCopy the step acts as.
    char Copy;                      // 'A' or 'B'
    TStepKind Kind;
    const char* Name = nullptr;     // Keep: the run's name; Rename: the new name
    int32_t Points = 0;             // Keep
    // For Rename, -1 means the run is no longer among the ten.
    int32_t Rank = 0;               // Keep, Rename: the rank answered
};

// The runs of difficulty 1 of the shipped level in the file, "name points".
std::vector<std::string> RunsInFile(const fs::path& File)
{
    // Parsed separately from the globals, so checking the file changes neither copy.
    static TScoreTable read;
    char why[160];
    const std::string text = ReadText(File);
    std::vector<std::string> runs;
    // A file that fails to parse gives a single entry with the reason, so the mismatch shows why.
    if (!ParseScores(text.data(), text.size(), read, why, sizeof why))
        return {"damaged: " + std::string(why)};
    // Only difficulty 1 of the shipped level, the list every step uses.
    const TScoreList& list = BestRuns(read, ShippedLevel, 1);
    for (int32_t i = 0; i < list.Count; i++)
        runs.push_back(std::string(list.Rows[i].Name) + " " + std::to_string(list.Rows[i].Points));
    return runs;
}

TEST_F(Profile, TwoCopiesSavingInAnyOrderLoseNoRunAndNoName)
{
    // Rank is what Keep or Rename answers. For example, in the pushed-out case B loads after A
    // kept 5, then keeps 90 to 99, each first. Ten runs above 5 push it out, so A's rename answers
    // -1 and the file holds only B's runs.
    const struct {
        const char* Name;
        std::vector<TStep> Steps;
        std::vector<std::string> Kept;
    } cases[] = {
        {"both read at start, the later keeps first",
         {{'A', Load}, {'B', Load}, {'B', Keep, "b", 500, 0}, {'A', Keep, "a", 400, 1}},
         {"b 500", "a 400"}},
        {"both read at start, the earlier keeps first",
         {{'A', Load}, {'B', Load}, {'A', Keep, "a", 400, 0}, {'B', Keep, "b", 500, 0}},
         {"b 500", "a 400"}},
        {"both named after both kept, the names in either order",
         {{'A', Load}, {'B', Load}, {'A', Keep, "a", 400, 0}, {'B', Keep, "b", 500, 0}, {'B', Rename, "Bob", 0, 0},
          {'A', Rename, "Ann", 0, 1}},
         {"Bob 500", "Ann 400"}},
        {"a name given after the other kept a better run",
         {{'A', Load}, {'B', Load}, {'A', Keep, "a", 400, 0}, {'B', Keep, "b", 500, 0}, {'A', Rename, "Ann", 0, 1}},
         {"b 500", "Ann 400"}},
        {"the same name and points: each copy names its own",
         {{'A', Load}, {'B', Load}, {'A', Keep, "p", 300, 0}, {'B', Keep, "p", 300, 1}, {'B', Rename, "Bob", 0, 1}},
         {"p 300", "Bob 300"}},
        {"a run the other pushed out before it was named",
         {{'A', Load}, {'A', Keep, "a", 5, 0}, {'B', Load},
          {'B', Keep, "b", 90, 0}, {'B', Keep, "b", 91, 0}, {'B', Keep, "b", 92, 0}, {'B', Keep, "b", 93, 0},
          {'B', Keep, "b", 94, 0}, {'B', Keep, "b", 95, 0}, {'B', Keep, "b", 96, 0}, {'B', Keep, "b", 97, 0},
          {'B', Keep, "b", 98, 0}, {'B', Keep, "b", 99, 0}, {'A', Rename, "Ann", 0, -1}},
         {"b 99", "b 98", "b 97", "b 96", "b 95", "b 94", "b 93", "b 92", "b 91", "b 90"}},
        {"named after the file lost the run (it could not be written, or was replaced)",
         {{'A', Load}, {'A', Keep, "a", 400, 0}, {'A', Delete}, {'A', Rename, "Ann", 0, 0}},
         {"Ann 400"}},
        {"the file deleted by hand in between",
         {{'A', Load}, {'B', Load}, {'A', Keep, "a", 400, 0}, {'A', Delete}, {'B', Keep, "b", 300, 0}},
         {"b 300"}},
        {"the file damaged in between: kept aside, the run kept anew",
         {{'A', Load}, {'B', Load}, {'B', Keep, "b", 300, 0}, {'A', Rubbish}, {'A', Keep, "a", 400, 0}},
         {"a 400"}},
    };
    // Static, so each copy's table lives outside the test's stack frame.
    static TCopy a, b;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts with no data folder and a fresh profile.
        fs::remove_all(Folder.Path / "data");
        ResetProfile();
        // Both copies start from the empty table and the reset file record.
        for (TCopy* copy : {&a, &b}) {
            ClearScores(copy->Table);
            copy->File = ScoresFile;
            copy->Filed = {};
        }
        a.Recording = "2024-05-01_10-00-00.demo";
        b.Recording = "2024-05-01_10-00-00_2.demo";
        // Catches the warnings of the cases that delete or damage the file; they are dropped
        // below.
        testing::internal::CaptureStderr();
        for (const TStep& step : c.Steps) {
            TCopy& copy = step.Copy == 'A' ? a : b;
            AsCopy(copy, [&] {
                bool kept = false;
                switch (step.Kind) {
                case Load: LoadScores(); break;
                case Keep:
                    // Remembered so that a Rename step can find this copy's run.
                    copy.Filed = ARun(step.Name, step.Points, "2024-05-01", copy.Recording);
                    EXPECT_EQ(KeepScore(ShippedLevel, 1, copy.Filed, &kept), step.Rank) << step.Copy << step.Points;
                    EXPECT_TRUE(kept);
                    break;
                case Rename: {
                    TName name;
                    TidyName(step.Name, name);
                    // The old row identifies the run and name is the new name. The answer is the
                    // run's rank in the merged file.
                    EXPECT_EQ(KeepScoreName(ShippedLevel, 1, copy.Filed, name, &kept), step.Rank) << step.Name;
                    // Updated, so a later rename looks for the run under its new name.
                    memcpy(copy.Filed.Name, name, sizeof name);
                    break;
                }
                case Rubbish: WriteFile((DataDir / "scores.txt").string(), "rubbish\n"); break;
                case Delete: fs::remove(DataDir / "scores.txt"); break;
                }
            });
        }
        testing::internal::GetCapturedStderr();
        // The file must hold every surviving run with its latest name, whatever the order of the
        // copies' writes.
        EXPECT_EQ(RunsInFile(DataDir / "scores.txt"), c.Kept);
        // What each copy shows is the file as its last change left it.
        AsCopy(c.Steps.back().Copy == 'A' ? a : b, [&] {
            // Compared with the copy that acted last, since its table was refreshed by its own
            // write.
            EXPECT_EQ(BestRuns(Scores, ShippedLevel, 1).Count, (int32_t)c.Kept.size());
        });
    }
}

TEST_F(Profile, AChangeWaitsWhileAnotherCopyHoldsTheFolderButNotForEver)
{
    LoadBoth();
    fs::create_directories(DataDir);
    // An exclusive flock on the data folder stands in for another copy holding it.
    const int held = open(DataDir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    bool kept = false;
    // KeepScore runs on another thread, because it waits for the lock.
    std::thread other([&] { KeepScore(ShippedLevel, 1, ARun("Ann", 5), &kept); });
    // Gives the writer time to write had it not waited.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(DataDir / "scores.txt")) << "written while the other copy held the folder";
    // Releasing the lock lets the waiting write go on.
    flock(held, LOCK_UN);
    other.join();
    EXPECT_TRUE(kept);
    EXPECT_EQ(RunsInFile(DataDir / "scores.txt"), (std::vector<std::string>{"Ann 5"}));

    // A copy stopped while it holds the folder: the change goes on after a
    // while, with one line.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    testing::internal::CaptureStderr();
    KeepScore(ShippedLevel, 1, ARun("Bob", 6), &kept);
    const std::string said = testing::internal::GetCapturedStderr();
    // Closing the descriptor releases the lock.
    close(held);
    EXPECT_TRUE(kept);
    EXPECT_EQ(LineCount(said), 1u) << said;
    EXPECT_NE(said.find("another copy of the game has held the folder '" + DataDir.string() + "'"), std::string::npos)
        << said;
    // Both runs are in the file, the later one first by points.
    EXPECT_EQ(RunsInFile(DataDir / "scores.txt"), (std::vector<std::string>{"Bob 6", "Ann 5"}));
}

// ---------------------------------------------------------------- recordings

// The name a recording started at When gets, without its suffix.
std::string StampOf(time_t When)
{
    // Local time, in the same form as a recording's name without its suffix.
    struct tm local = {};
    localtime_r(&When, &local);
    char out[32];
    strftime(out, sizeof out, "%Y-%m-%d_%H-%M-%S", &local);
    return out;
}

// 0 when the path cannot be stat'ed. stat follows links, so equal numbers mean both names reach
// the same file.
ino_t InodeOf(const fs::path& Path)
{
    struct stat st = {};
    return stat(Path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(Profile, EveryGameIsRecordedUnderANameOfItsOwnAndLastDemoNamesTheLatest)
{
    // A last.demo from before games were kept by their time.
    WriteFile((DataDir / "last.demo").string(), "an older game");
    // A fixed moment for the old last.demo's file times; the assertion below expects it renamed
    // after that moment.
    struct tm then = {};
    then.tm_year = 2020 - 1900, then.tm_mon = 1, then.tm_mday = 3, then.tm_hour = 4, then.tm_min = 5, then.tm_sec = 6;
    // -1 lets mktime decide whether daylight saving applies.
    then.tm_isdst = -1;
    // The access and modification times are both set to that moment.
    const struct timeval times[2] = {{mktime(&then), 0}, {mktime(&then), 0}};
    ASSERT_EQ(utimes((DataDir / "last.demo").c_str(), times), 0);
    // This second's first name is taken (and the next second's, should the
    // clock tick on meanwhile): another copy started in the same second.
    const time_t now = time(nullptr);
    // Both this second's and the next one's plain names are taken, so the check holds even if the
    // clock ticks during the test.
    for (const time_t t : {now, now + 1})
        WriteFile((DataDir / (StampOf(t) + ".demo")).string(), "another copy's game");

    char path[PATH_MAX], name[RecordingNameLength + 1];
    // The first free name gets the suffix "_2".
    ASSERT_TRUE(StartRecording(path, name));
    const std::string first = name;
    EXPECT_TRUE(first == StampOf(now) + "_2.demo" || first == StampOf(now + 1) + "_2.demo") << first;
    EXPECT_EQ(path, (DataDir / first).string());
    // The new recording starts empty.
    EXPECT_EQ(ReadText(path), "");
    // last.demo now names the newest recording.
    EXPECT_EQ(InodeOf(DataDir / "last.demo"), InodeOf(path));
    EXPECT_EQ(ReadText(DataDir / "2020-02-03_04-05-06.demo"), "an older game") << "kept under its own time";

    // Another copy at once: a name of its own, and last.demo follows it.
    ASSERT_TRUE(StartRecording(path, name));
    EXPECT_NE(std::string(name), first);
    EXPECT_TRUE(IsRecordingName(name, strlen(name)));
    EXPECT_EQ(InodeOf(DataDir / "last.demo"), InodeOf(path));
    EXPECT_TRUE(fs::exists(DataDir / first));
    // No temporary name is left once last.demo has been swapped.
    for (const std::string& f : FilesIn(DataDir))
        EXPECT_EQ(f.find("last.demo."), std::string::npos) << "a temporary name left: " << f;
    // Releases the recording started last.
    ReleaseRecording();
}

TEST_F(Profile, OldRecordingsGoButThoseOfBestRunsAndOfRunningCopiesStay)
{
    // Thirty games of one minute, two more in its last second.
    std::vector<std::string> all;
    // Thirty recordings, one per second.
    for (int i = 0; i < 30; i++) {
        char n[64];
        snprintf(n, sizeof n, "2024-01-01_00-00-%02d.demo", i);
        all.push_back(n);
    }
    // The suffixes 2 and 10 are two more games in the last second, the latest of all.
    all.push_back("2024-01-01_00-00-29_2.demo");
    all.push_back("2024-01-01_00-00-29_10.demo");
    for (const std::string& n : all)
        WriteFile((DataDir / n).string(), "game");
    // None of these are names the game gives; "_01" has a leading zero. They are never removed.
    for (const char* other : {"mine.demo", "last.demo", "notes.txt", "2024-01-01_00-00-00_01.demo"})
        WriteFile((DataDir / other).string(), "the player's");
    // A best run's game, and one another copy is still writing.
    LoadBoth();
    bool kept = false;
    // The best run points at one old recording, which must survive.
    KeepScore(Own("/m/a.bmp", 1), 2, ARun("Ann", 5, "2024-01-01", "2024-01-01_00-00-03.demo"), &kept);
    ASSERT_TRUE(kept);
    // A shared flock marks this recording as still being written by another copy.
    const int writing = open((DataDir / "2024-01-01_00-00-05.demo").c_str(), O_RDONLY);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(flock(writing, LOCK_SH), 0);

    // The 20 latest (the two of the last second first) stay.
    EXPECT_EQ(PruneRecordings(), 10);
    close(writing);
    std::vector<std::string> expected = {"2024-01-01_00-00-00_01.demo", "2024-01-01_00-00-03.demo",
                                         "2024-01-01_00-00-05.demo"};
    for (int i = 12; i < 30; i++)
        expected.push_back(all[i]);
    expected.insert(expected.end(), {all[30], all[31], "last.demo", "mine.demo", "notes.txt", "scores.txt"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(DataDir), expected);

    // While the best runs cannot be read, no recording is known to be free.
    WriteFile((DataDir / "2023-01-01_00-00-00.demo").string(), "game");
    WriteFile((DataDir / "scores.txt").string(), "rubbish\n");
    // With the best runs unreadable, pruning removes nothing.
    EXPECT_EQ(PruneRecordings(), 0);
    // Nor in a replay, which changes nothing.
    fs::remove(DataDir / "scores.txt");
    // In read-only mode pruning removes nothing either.
    ProfileReadOnly = true;
    EXPECT_EQ(PruneRecordings(), 0);
    ProfileReadOnly = false;
    // The best run gone, its game goes too, and so does the one no copy writes now.
    EXPECT_EQ(PruneRecordings(), 3);
    EXPECT_FALSE(fs::exists(DataDir / "2023-01-01_00-00-00.demo"));
    EXPECT_FALSE(fs::exists(DataDir / "2024-01-01_00-00-03.demo"));
}

TEST(Recordings, OnlyTheNamesTheGameGivesAreRecordingsOfItsGames)
{
    // Only suffixes 2 to 9999 without leading zeros are valid, plus a date and time in exactly
    // this form with the ".demo" ending.
    const struct {
        const char* Name;
        bool Is;
    } cases[] = {
        {"2024-05-01_21-04-13.demo", true},
        {"2024-05-01_21-04-13_2.demo", true},
        {"2024-05-01_21-04-13_9999.demo", true},
        {"2024-05-01_21-04-13_1.demo", false},
        {"2024-05-01_21-04-13_02.demo", false},
        {"2024-05-01_21-04-13_10000.demo", false},
        {"2024-05-01_21-04-13_.demo", false},
        {"2024-05-01 21-04-13.demo", false},
        {"2024-05-01_21-04-1x.demo", false},
        {"2024-05-01_21-04-13.dem", false},
        {"2024-05-01_21-04-13.demo.bad", false},
        {"last.demo", false},
        {"../2024-05-01_21-04-13.demo", false},
        {"", false},
    };
    // The length is given separately, so the name is checked by length, not by a terminating zero.
    for (const auto& c : cases)
        EXPECT_EQ(IsRecordingName(c.Name, strlen(c.Name)), c.Is) << c.Name;
}

TEST(BestRuns, TheTenBestOfEachLevelAndDifficultyBestFirstAndTiesAfterTheOlder)
{
    // Static, so the table lives outside the test's stack frame.
    static TScoreTable table;
    ClearScores(table);
    const TLevelKey cellar = Own("/maps/cellar.bmp", 7);
    // Rank is FileScore's answer. Ties go after the older run: the second 500 gets rank 2, behind
    // 700 and the first 500. Difficulties 0 and 5 are out of range and answer -1.
    const struct {
        const TLevelKey* Level;
        int32_t Difficulty, Points, Rank;
    } steps[] = {
        {&ShippedLevel, 1, 500, 0}, {&ShippedLevel, 1, 700, 0}, {&ShippedLevel, 1, 500, 2},
        {&ShippedLevel, 1, 100, 3}, {&ShippedLevel, 2, 10, 0}, {&ShippedLevel, 1, 600, 1},
        {&ShippedLevel, 1, 50, 5}, {&ShippedLevel, 1, 40, 6}, {&ShippedLevel, 1, 30, 7},
        {&ShippedLevel, 1, 20, 8}, {&ShippedLevel, 1, 10, 9},
        {&ShippedLevel, 1, 10, -1},     // a tie with the last of a full list: the older stays
        {&ShippedLevel, 1, 5, -1},
        {&cellar, 1, 5, 0},             // another level's list
        {&ShippedLevel, 1, 800, 0},     // the last (10) goes
        {&ShippedLevel, 0, 999, -1}, {&ShippedLevel, 5, 999, -1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.Difficulty) + ": " + std::to_string(s.Points));
        // Each run is filed with the name "x", so only points decide the order.
        EXPECT_EQ(FileScore(table, *s.Level, s.Difficulty, ARun("x", s.Points)), s.Rank);
    }
    const TScoreList& first = BestRuns(table, ShippedLevel, 1);
    std::vector<int32_t> points;
    for (int32_t i = 0; i < first.Count; i++)
        points.push_back(first.Rows[i].Points);
    // The list is full at ten, and 800 pushed out the last 10.
    EXPECT_EQ(points, (std::vector<int32_t>{800, 700, 600, 500, 500, 100, 50, 40, 30, 20}));
    EXPECT_EQ(BestRuns(table, ShippedLevel, 2).Count, 1);
    EXPECT_EQ(BestRuns(table, ShippedLevel, 3).Count, 0);
    EXPECT_EQ(BestRuns(table, cellar, 1).Count, 1);
    // The same file name with a different CRC is another level.
    EXPECT_EQ(BestRuns(table, Own("/maps/cellar.bmp", 8), 1).Count, 0) << "the same name, other bytes";
    // The level whose run was kept last comes first; a run that did not
    // make it moves nothing.
    ASSERT_EQ(table.LevelCount, 2);
    // The shipped level is first, because the run of 800 was kept last.
    EXPECT_TRUE(SameLevel(table.Levels[0].Level, ShippedLevel));
    // The cellar's list has one run, so 1 makes it and brings the cellar first.
    FileScore(table, cellar, 1, ARun("y", 1));
    EXPECT_TRUE(SameLevel(table.Levels[0].Level, cellar));
    // 1 does not make the shipped level's full list, so the level order stays.
    FileScore(table, ShippedLevel, 1, ARun("y", 1));
    EXPECT_TRUE(SameLevel(table.Levels[0].Level, cellar));

    // Read back in any order, the table orders it.
    static char text[ScoresTextCapacity];
    char why[160];
    static TScoreTable read;
    // The lower points come first in the text, so the parser must sort.
    const std::string unordered = "nightshaft-scores 1\n1\tB\t5\t0\t0\t0\t2024-01-02\n1\tA\t9\t0\t0\t0\t2024-01-01\n";
    ASSERT_TRUE(ParseScores(unordered.data(), unordered.size(), read, why, sizeof why)) << why;
    EXPECT_EQ(BestRuns(read, ShippedLevel, 1).Rows[0].Points, 9);
    // Length 0 would mean the text did not fit.
    const size_t length = FormatScores(table, text, sizeof text);
    ASSERT_GT(length, 0u);
    ASSERT_TRUE(ParseScores(text, length, read, why, sizeof why)) << why;
    // Thirteen runs: ten at difficulty 1, one at 2, and the cellar's two.
    EXPECT_EQ(RunCount(read), 13);
}

TEST(BestRuns, RunsAreKeptForAtMostSoManyLevelsAndTheShippedOneAlwaysStays)
{
    static TScoreTable table;
    ClearScores(table);
    // The shipped level is filed first, the oldest level of all, and must still stay.
    FileScore(table, ShippedLevel, 2, ARun("Old", 1));
    // Every player's level is new, so each run is first in its list.
    for (int32_t i = 0; i < ScoreLevels; i++)
        EXPECT_EQ(FileScore(table, Own(("/m/" + std::to_string(i) + ".bmp").c_str(), 1), 1, ARun("x", i)), 0);
    // The bound is reached: the shipped level plus ScoreLevels - 1 player's levels.
    ASSERT_EQ(table.LevelCount, ScoreLevels);
    // The shipped level and the last 31 of the player's: 0.bmp, played
    // longest ago, went for the last one.
    EXPECT_EQ(BestRuns(table, ShippedLevel, 2).Count, 1);
    EXPECT_EQ(BestRuns(table, Own("/m/0.bmp", 1), 1).Count, 0);
    EXPECT_EQ(BestRuns(table, Own("/m/1.bmp", 1), 1).Count, 1);
    // A run on an old level brings it first, so the next new one takes
    // another's place.
    FileScore(table, Own("/m/1.bmp", 1), 1, ARun("again", 100));
    FileScore(table, Own("/m/new.bmp", 1), 1, ARun("x", 1));
    EXPECT_EQ(BestRuns(table, Own("/m/1.bmp", 1), 1).Count, 2);
    // So the new level pushed out 2.bmp, now the longest ago, rather than 1.bmp.
    EXPECT_EQ(BestRuns(table, Own("/m/2.bmp", 1), 1).Count, 0);
    EXPECT_EQ(BestRuns(table, ShippedLevel, 2).Count, 1);
    EXPECT_EQ(table.LevelCount, ScoreLevels);
}

TEST(BestRuns, ALevelIsNamedByItsFileNameAsTheFileCanHoldIt)
{
    const struct {
        // The level's path, and the name the key holds for it.
        std::string Path, File;
    } cases[] = {
        {"/home/ann/maps/my cellar.bmp", "my cellar.bmp"},
        {"relative.bmp", "relative.bmp"},
        {"/m/Подвал.bmp", "Подвал.bmp"},
        {"/m/tab\there\n.bmp", "tab?here?.bmp"},
        {"/m/\xFF\xFE" "bad.bmp", "??bad.bmp"},
        {"/m/" + std::string(300, 'a'), std::string(LevelFileLength, 'a')},
        {"/m/" + std::string(254, 'a') + "Я", std::string(254, 'a')},   // not cut inside a letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        const TLevelKey key = Own(c.Path.c_str(), 0xDEADBEEF);
        EXPECT_EQ(key.File, c.File);
        EXPECT_EQ(key.Crc, 0xDEADBEEFu);
        // Whatever the name, the file keeps it and reads it back.
        static TScoreTable table, read;
        static char text[ScoresTextCapacity];
        char why[160];
        ClearScores(table);
        FileScore(table, key, 4, ARun("Ann", 3));
        // Writing and parsing again must keep the level, whatever its name.
        const size_t length = FormatScores(table, text, sizeof text);
        ASSERT_TRUE(ParseScores(text, length, read, why, sizeof why)) << why;
        EXPECT_EQ(BestRuns(read, key, 4).Count, 1);
    }
}

TEST(Names, TypedOrPastedTextBecomesATidyNameAndFilesHoldOnlyTidyOnes)
{
    const struct {
        // Typed is UTF-8, converted before tidying; Name is the result, with "" meaning nothing
        // was left.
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
        // TidyName answers whether anything was left after trimming.
        EXPECT_EQ(TidyName(Cp(c.Typed).c_str(), name), !c.Name.empty());
        EXPECT_EQ(Utf8(name), c.Name);
    }
    const struct {
        std::string Utf8;
        // Reading from a file is stricter than tidying typed text. Spaces at the ends, tabs,
        // control characters or a name too long are refused, not repaired.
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
        // The length is given, so the input need not end in zero.
        EXPECT_EQ(NameFromUtf8(c.Utf8.data(), c.Utf8.size(), name), c.Taken);
        if (!c.Taken)
            continue;
        // Room for three bytes per letter, the most one code-page letter takes in UTF-8.
        char back[3 * NameLength + 1];
        NameToUtf8(name, back, sizeof back);
        // A name that is taken converts back to exactly the text it came from.
        EXPECT_EQ(back, c.Utf8);
    }
}

}  // namespace
