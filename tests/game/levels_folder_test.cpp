// The player's levels folder: the names a level may be saved under, the
// list of the levels there (in order, only level pictures), saving and
// deleting (nothing in a replay; a folder that cannot be written leaves the
// old file), the copies kept for replays by CRC and their pruning with the
// recordings, and the autosave's text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files.h"
#include "levels.h"
#include "profile.h"
#include "read_only.h"
#include "recordings.h"

namespace fs = std::filesystem;

namespace {

// Points XDG_DATA_HOME at the test folder's data directory, so the game's data lands in
// data/nightshaft with levels and replay-levels inside; TearDown puts the variable back, and an
// old value that was unset or empty ends up unset.
class LevelsFolder : public ::testing::Test {
protected:
    TTempFolder Folder;
    fs::path DataDir, LevelsDir, KeptDir;
    std::string SavedData, SavedHome;

    void SetUp() override
    {
        const char* data = getenv("XDG_DATA_HOME");
        SavedData = data != nullptr ? data : "";
        setenv("XDG_DATA_HOME", (Folder.Path / "data").c_str(), 1);
        DataDir = Folder.Path / "data/nightshaft";
        LevelsDir = DataDir / "levels";
        KeptDir = DataDir / "replay-levels";
        ResetProfile();
    }
    void TearDown() override
    {
        ResetProfile();
        if (SavedData.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", SavedData.c_str(), 1);
    }

    // Whole file as bytes; binary mode keeps them unchanged.
    static std::string Read(const fs::path& Path)
    {
        std::ifstream in(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The file's last change, days ago.
    static void Age(const fs::path& Path, int32_t Days)
    {
        // Sets both access and modification times to Days days before now, 86400 seconds a day, so
        // 30 days is 2592000 seconds back.
        const struct timeval now = {time(nullptr) - Days * 24 * 60 * 60, 0};
        const struct timeval times[2] = {now, now};
        utimes(Path.c_str(), times);
    }
};

TEST_F(LevelsFolder, ATypedNameIsItsFileOrRefusedWithTheReason)
{
    // Typed names are code page 1251 and files UTF-8. Spaces round a name are dropped; .png and
    // .bmp endings are kept in any case, while any other ending, .tga included, gets .bmp added;
    // 40 characters pass and 41 are too long; Bad holds the first forbidden character, else 0.
    const struct {
        const char* Typed;      // code page 1251
        TLevelNameTrouble Trouble;
        const char* File;       // UTF-8
        char Bad;
    } cases[] = {
        {"cellar", NameFine, "cellar.bmp", 0},
        {"  my level  ", NameFine, "my level.bmp", 0},
        {"\xcf\xee\xe4\xe2\xe0\xeb", NameFine, "Подвал.bmp", 0},
        {"map.png", NameFine, "map.png", 0},
        {"MAP.PNG", NameFine, "MAP.PNG", 0},
        {"old.bmp", NameFine, "old.bmp", 0},
        {"old.tga", NameFine, "old.tga.bmp", 0},
        {"a.b", NameFine, "a.b.bmp", 0},
        {"", NameEmpty, "", 0},
        {"   ", NameEmpty, "", 0},
        {"a/b", NameBadCharacter, "", '/'},
        {"a\\b", NameBadCharacter, "", '\\'},
        {"a:b", NameBadCharacter, "", ':'},
        {"a*b", NameBadCharacter, "", '*'},
        {"a?b", NameBadCharacter, "", '?'},
        {"a\"b", NameBadCharacter, "", '"'},
        {"a<b>", NameBadCharacter, "", '<'},
        {"a|b", NameBadCharacter, "", '|'},
        {"a\tb", NameBadCharacter, "", '\t'},
        {".hidden", NameDotFirst, "", 0},
        {"..", NameDotFirst, "", 0},
        {"0123456789012345678901234567890123456789", NameFine, "0123456789012345678901234567890123456789.bmp", 0},
        {"01234567890123456789012345678901234567890", NameTooLong, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Both outputs start as x so the check shows the call wrote them: an empty file name on
        // refusal, and a Bad of 0 when no character is at fault.
        char file[LevelFileNameLength + 1] = "x", bad = 'x';
        EXPECT_EQ(LevelFileOfName(c.Typed, file, sizeof file, &bad), c.Trouble);
        EXPECT_STREQ(file, c.File);
        EXPECT_EQ(bad, c.Bad);
    }
}

TEST_F(LevelsFolder, TheListHoldsTheLevelPicturesByNameWhateverElseIsThere)
{
    TListedLevel listed[ListedLevelCapacity];
    // No folder yet gives an empty list, not an error.
    EXPECT_EQ(ListLevelFiles(listed, ListedLevelCapacity), 0) << "no folder yet";
    // Only level pictures count: a text file, a JPEG, a hidden name, a directory and a named pipe
    // carrying a picture's name are left out, and the endings match in any case.
    for (const char* name : {"b.bmp", "A.png", "c.TGA", "notes.txt", ".hidden.bmp", "picture.jpg"})
        WriteFile((LevelsDir / name).string(), "bytes");
    fs::create_directories(LevelsDir / "d.bmp");
    ASSERT_EQ(mkfifo((LevelsDir / "e.bmp").c_str(), 0644), 0);
    const int32_t count = ListLevelFiles(listed, ListedLevelCapacity);
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; i++)
        names.push_back(listed[i].File);
    EXPECT_EQ(names, (std::vector<std::string>{"A.png", "b.bmp", "c.TGA"}));
    // Bytes is the file's size, 5 for the word bytes.
    EXPECT_EQ(listed[0].Bytes, 5);
    // The first by name when there are more than the list takes.
    EXPECT_EQ(ListLevelFiles(listed, 2), 2);
    EXPECT_STREQ(listed[1].File, "b.bmp");

    // A list kept by the editor keeps that order as levels come and go.
    int32_t n = 3;
    // Refilled with the three files, B2.bmp then lands at index 2 after b.bmp rather than at the
    // end; adding a name already there succeeds without growing n, and removing shifts the rest
    // down while an absent name changes nothing.
    ListLevelFiles(listed, ListedLevelCapacity);
    EXPECT_TRUE(AddListedLevel(listed, &n, ListedLevelCapacity, "B2.bmp"));
    EXPECT_TRUE(AddListedLevel(listed, &n, ListedLevelCapacity, "b.bmp")) << "there already";
    EXPECT_EQ(n, 4);
    EXPECT_STREQ(listed[2].File, "B2.bmp");
    RemoveListedLevel(listed, &n, "A.png");
    RemoveListedLevel(listed, &n, "none.bmp");
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(listed[0].File, "b.bmp");
    EXPECT_FALSE(AddListedLevel(listed, &n, 3, "z.bmp")) << "a full list";
}

TEST_F(LevelsFolder, SavingWritesWholeAndAReplayOrAFolderThatCannotBeWrittenLeavesTheOldFile)
{
    const std::string bytes = "new bytes";
    // Saving answers 0 or an errno value, and makes the levels folder when it is missing.
    ASSERT_EQ(SaveLevelFile("mine.bmp", (const uint8_t*)bytes.data(), bytes.size()), 0) << "the folder is made";
    EXPECT_EQ(Read(LevelsDir / "mine.bmp"), bytes);
    {
        TReadOnlyFolder locked(LevelsDir.string());
        // Checked only where the lock really refuses writes; then saving and deleting both give
        // EACCES and the old bytes stay.
        if (locked.Refuses()) {
            const std::string other = "other bytes";
            EXPECT_EQ(SaveLevelFile("mine.bmp", (const uint8_t*)other.data(), other.size()), EACCES);
            EXPECT_EQ(Read(LevelsDir / "mine.bmp"), bytes);
            EXPECT_EQ(DeleteLevelFile("mine.bmp"), EACCES);
        }
    }
    // With the profile read-only, as in a replay, saving and deleting give EROFS, nothing is
    // written and mine.bmp can still be deleted afterwards.
    ProfileReadOnly = true;
    EXPECT_EQ(SaveLevelFile("other.bmp", (const uint8_t*)bytes.data(), bytes.size()), EROFS);
    EXPECT_EQ(DeleteLevelFile("mine.bmp"), EROFS);
    EXPECT_FALSE(fs::exists(LevelsDir / "other.bmp"));
    ProfileReadOnly = false;
    EXPECT_EQ(DeleteLevelFile("mine.bmp"), 0);
    EXPECT_FALSE(fs::exists(LevelsDir / "mine.bmp"));
    // A second delete finds nothing and gives ENOENT.
    EXPECT_EQ(DeleteLevelFile("mine.bmp"), ENOENT);
    EXPECT_TRUE(fs::is_empty(LevelsDir)) << "no temporary file left behind";
}

TEST_F(LevelsFolder, LevelsAreKeptByTheirCrcForReplaysAndGoWithTheRecordingsThatNeedThem)
{
    const std::string bytes = "picture";
    char path[PATH_MAX];
    // Kept copies are named by the CRC as eight lowercase hex digits plus the source's ending in
    // lowercase, so My Level.PNG becomes 1234abcd.png; the source's folder and name are dropped.
    EXPECT_FALSE(FindKeptLevel(0x1234abcd, path, sizeof path));
    ASSERT_TRUE(KeepLevelCopy(0x1234abcd, "/some/where/My Level.PNG", (const uint8_t*)bytes.data(), bytes.size()));
    ASSERT_TRUE(FindKeptLevel(0x1234abcd, path, sizeof path));
    EXPECT_EQ(fs::path(path), KeptDir / "1234abcd.png");
    EXPECT_EQ(Read(path), bytes);
    // Kept again: the copy stays, used now.
    Age(path, 30);
    const std::string other = "other";
    ASSERT_TRUE(KeepLevelCopy(0x1234abcd, "x.png", (const uint8_t*)other.data(), other.size()));
    EXPECT_EQ(Read(path), bytes);
    struct stat st = {};
    ASSERT_EQ(stat(path, &st), 0);
    EXPECT_LT(time(nullptr) - st.st_mtime, 3600);
    // A replay keeps nothing.
    ProfileReadOnly = true;
    EXPECT_FALSE(KeepLevelCopy(7, "a.bmp", (const uint8_t*)bytes.data(), bytes.size()));
    // Zero-padded: CRC 7 would be 00000007.bmp.
    EXPECT_FALSE(fs::exists(KeptDir / "00000007.bmp"));
    ProfileReadOnly = false;

    // The recordings' pruning takes the copies no recording kept can need:
    // those last used a day or more before the oldest began.
    ASSERT_TRUE(KeepLevelCopy(1, "old.bmp", (const uint8_t*)bytes.data(), bytes.size()));
    ASSERT_TRUE(KeepLevelCopy(2, "recent.bmp", (const uint8_t*)bytes.data(), bytes.size()));
    Age(KeptDir / "00000001.bmp", 40);
    Age(KeptDir / "00000002.bmp", 8);
    char stamp[32];
    // A recording named by its local start time, ten days ago; copy 1, last used 40 days ago, is
    // pruned, while copy 2 at 8 days and the copy just refreshed stay.
    const time_t began = time(nullptr) - 10 * 24 * 3600;
    struct tm local = {};
    localtime_r(&began, &local);
    strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S.demo", &local);
    WriteFile((DataDir / stamp).string(), "a recording");
    PruneRecordings();
    EXPECT_FALSE(fs::exists(KeptDir / "00000001.bmp")) << "used before the oldest recording began";
    EXPECT_TRUE(fs::exists(KeptDir / "00000002.bmp"));
    EXPECT_TRUE(fs::exists(KeptDir / "1234abcd.png"));
}

TEST_F(LevelsFolder, TheAutosavesTextSaysWhereItsLevelIsSaved)
{
    char text[AutosaveTextCapacity], back[PATH_MAX];
    // Round trips for no path, a non-ASCII path and one with spaces; each text must parse back to
    // the same path.
    for (const char* saved : {"", "/home/a/levels/мой уровень.bmp", "/tmp/a b.png"}) {
        SCOPED_TRACE(saved);
        const size_t n = FormatAutosaveText(saved, text, sizeof text);
        ASSERT_GT(n, 0u);
        ASSERT_TRUE(ParseAutosaveText(text, n, back, sizeof back));
        EXPECT_STREQ(back, saved);
    }
    // A path that a line cannot hold is kept as none: the level comes back as a new one.
    const size_t n = FormatAutosaveText("/a\nb.bmp", text, sizeof text);
    ASSERT_TRUE(ParseAutosaveText(text, n, back, sizeof back));
    EXPECT_STREQ(back, "");
    // Refused texts: empty, no saved-as line, a header of version 2, a last line without its
    // newline, and a line after saved-as.
    for (const char* damaged : {"", "nightshaft-autosave 1\n", "nightshaft-autosave 2\nsaved-as \n",
                                "nightshaft-autosave 1\nsaved-as /a", "nightshaft-autosave 1\nsaved-as /a\nmore\n"}) {
        SCOPED_TRACE(damaged);
        EXPECT_FALSE(ParseAutosaveText(damaged, strlen(damaged), back, sizeof back));
    }
}

}  // namespace
