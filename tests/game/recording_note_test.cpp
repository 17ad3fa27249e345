// The note a recording keeps of its game: written and read back whole, the
// first kind (one line naming a player's level) still read, and what this
// game never writes refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_note.h"

namespace {

// A note of a game on Path's level ("" the shipped one), with its runs when
// Runs is not null, and the bind lines given.
TRecordingNote Note(uint32_t Crc, const char* Path, const char* Name, const char* Day, const char* Runs,
                    std::vector<std::string> Bindings = {})
{
    TRecordingNote n;
    n.PlayerLevel = Path[0] != 0;
    n.LevelCrc = Crc;
    n.LevelPath = Path;
    n.HasName = true;
    n.Name = Name;
    n.Day = Day;
    n.HasRuns = Runs != nullptr;
    n.Runs = Runs != nullptr ? Runs : "";
    n.Bindings = Bindings;
    return n;
}

// The same, of a session that began in the level editor (on EditPath), or
// offered an autosave (of a level saved as SavedAs), with the levels listed.
TRecordingNote Session(bool Edit, const char* EditPath, bool Autosave, const char* SavedAs, const char* Listed)
{
    TRecordingNote n = Note(0, "", "A", "", "nightshaft-scores 2\n");
    n.Edit = Edit;
    n.EditPath = EditPath;
    n.Autosave = Autosave;
    n.AutosaveSavedAs = SavedAs;
    n.Listed = Listed;
    return n;
}

TEST(RecordingNote, WhatIsWrittenReadsBackWhole)
{
    const struct {
        const char* Name;
        TRecordingNote Note;
    } cases[] = {
        {"the shipped level", Note(0, "", "Игрок", "2026-12-17", "nightshaft-scores 2\nlevel\tshipped\n",
                                   {"jump key:44 pad:a", "controls "})},
        {"a player's level", Note(0x0badf00d, "/home/a/мой уровень.bmp", "Ann", "", nullptr)},
        {"a path with a backslash and a line break",
         Note(1, "/tmp/a\\b\nc.bmp", "A", "2026-01-02", "", {"fire mouse:left"})},
        {"a session begun in the editor, with an autosave and levels listed",
         Session(true, "/home/a/new level.bmp", true, "", "a.bmp\nb\\c.png\n")},
        {"the editor on a new level, an autosave of a saved one", Session(true, "", true, "/home/a/levels/x.bmp", "")},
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
        EXPECT_EQ(read.Edit, c.Note.Edit);
        EXPECT_EQ(read.EditPath, c.Note.EditPath);
        EXPECT_EQ(read.Autosave, c.Note.Autosave);
        EXPECT_EQ(read.AutosaveSavedAs, c.Note.AutosaveSavedAs);
        EXPECT_EQ(read.Listed, c.Note.Listed);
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
                                "name A", "name A\nedit\nedit\n", "name A\nlisted \n", "name A\nautosave\nautosave /x\n"}) {
        SCOPED_TRACE(foreign);
        EXPECT_FALSE(ParseRecordingNote(foreign, read));
    }
}

}  // namespace
