// The note a recording keeps of its game: written and read back whole, the
// first kind (one line naming a player's level) still read, and what this
// game never writes refused.
#include <gtest/gtest.h>

#include <string>

#include "recording_note.h"

namespace {

TEST(RecordingNote, WhatIsWrittenReadsBackWhole)
{
    const struct {
        const char* Name;
        TRecordingNote Note;
    } cases[] = {
        {"the shipped level",
         {false, 0, "", true, "Игрок", "2026-12-17", true, "nightshaft-scores 2\nlevel\tshipped\n",
          {"jump key:44 pad:a", "controls "}}},
        {"a player's level", {true, 0x0badf00d, "/home/a/мой уровень.bmp", true, "Ann", "", false, "", {}}},
        {"a path with a backslash and a line break",
         {true, 1, "/tmp/a\\b\nc.bmp", true, "A", "2026-01-02", true, "", {"fire mouse:left"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string text = FormatRecordingNote(c.Note);
        TRecordingNote read;
        ASSERT_TRUE(ParseRecordingNote(text.c_str(), read)) << text;
        EXPECT_EQ(read.PlayerLevel, c.Note.PlayerLevel);
        EXPECT_EQ(read.LevelCrc, c.Note.LevelCrc);
        EXPECT_EQ(read.LevelPath, c.Note.LevelPath);
        EXPECT_EQ(read.Name, c.Note.Name);
        EXPECT_EQ(read.Day, c.Note.Day);
        EXPECT_EQ(read.HasRuns, c.Note.HasRuns);
        EXPECT_EQ(read.Runs, c.Note.Runs);
        EXPECT_EQ(read.Bindings, c.Note.Bindings);
    }
}

TEST(RecordingNote, OlderNotesReadAsTheyWereWrittenAndForeignOnesRefused)
{
    TRecordingNote read;
    ASSERT_TRUE(ParseRecordingNote("", read)) << "an older game on the shipped level";
    EXPECT_FALSE(read.PlayerLevel);
    EXPECT_FALSE(read.HasRuns);
    EXPECT_TRUE(read.Bindings.empty()) << "played before keys could be bound";
    ASSERT_TRUE(ParseRecordingNote("level 0badf00d /home/a/x\\y.bmp", read)) << "the first kind, the path as it stood";
    EXPECT_TRUE(read.PlayerLevel);
    EXPECT_EQ(read.LevelCrc, 0x0badf00du);
    EXPECT_EQ(read.LevelPath, "/home/a/x\\y.bmp");
    for (const char* foreign : {"hello", "level xyz /a.bmp", "name A\nlevel 1 /a.bmp\n", "name A\nname B\n",
                                "level 00000001 /a\\q.bmp\nname A\n", "name A\nspeed 9\n", "level 00000001 /a.bmp\n",
                                "name A"}) {
        SCOPED_TRACE(foreign);
        EXPECT_FALSE(ParseRecordingNote(foreign, read));
    }
}

}  // namespace
