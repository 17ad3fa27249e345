// The level editor in the real game: a level made from a new one (a floor
// over the start, a lift, pickups, spawn places), tried, left, undone,
// saved, played from the difficulty choice and the session replayed exactly
// with the level's file gone; the question before changes are lost (Escape,
// closing the window); damaged and oversized files refused with the level
// left as it was; a folder that cannot be written said once; the autosave
// offered after the game ended without saving. Screenshots stay under
// <build>/tests/e2e-screens/ (editor-*.png) for a look by eye.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "files.h"
#include "picture_file.h"
#include "screens.h"

namespace fs = std::filesystem;

namespace {

// Where things are on the editor's screen, for the scripts: the canvas of a
// new level of 120 by 40 cells at its first view (play's own size, the start
// at the bottom left), the palette's swatches, a dialog's buttons.
struct TCell {
    int32_t C, R;
};
int32_t CellX(int32_t C) { return 16 * C + 72; }
int32_t CellY(int32_t R) { return 16 * R - 228; }
// Palette entries: open space, 13 walls, start, antidote, 5 weapons, 5
// boxes of clips, spawn place, the two lower stops, the upper stop.
enum { Antidote = 15, Pistol = 16, PistolClips = 21, Spawn = 26, LiftBelow = 27 };
int32_t SwatchX(int32_t I) { return 618 + I % 8 * 20 + 9; }
int32_t SwatchY(int32_t I) { return 177 + I / 8 * 20 + 9; }

enum { KeyEnter = 13, KeyCtrl = 17, KeyEscape = 27, KeyShift = 16, KeyO = 79, KeyS = 83, KeyZ = 90, KeyF5 = 116,
       KeyDown = 40, KeyDigit1 = 49 };

// A script written as the player goes: each step a little after the last.
class TScript {
public:
    std::string Text;
    int32_t Ms = 300;

    void At(const std::string& Command, int32_t After = 100)
    {
        Ms += After;
        Text += std::to_string(Ms) + " " + Command + "\n";
    }
    void Move(int32_t X, int32_t Y) { At("mousemove " + std::to_string(X) + " " + std::to_string(Y), 60); }
    void Click(int32_t X, int32_t Y, int32_t Button = 1)
    {
        Move(X, Y);
        At("buttondown " + std::to_string(Button), 60);
        At("buttonup " + std::to_string(Button), 60);
    }
    void ClickCell(TCell Cell) { Click(CellX(Cell.C), CellY(Cell.R)); }
    void Drag(TCell From, TCell To)
    {
        Move(CellX(From.C), CellY(From.R));
        At("buttondown 1", 60);
        Move((CellX(From.C) + CellX(To.C)) / 2, (CellY(From.R) + CellY(To.R)) / 2);
        Move(CellX(To.C), CellY(To.R));
        At("buttonup 1", 60);
    }
    void Paint(int32_t Entry, TCell Cell)
    {
        Click(SwatchX(Entry), SwatchY(Entry));
        ClickCell(Cell);
    }
    void Tap(int32_t Key, int32_t After = 100) { At("tap " + std::to_string(Key), After); }
    void Ctrl(int32_t Key)
    {
        At("keydown " + std::to_string(KeyCtrl));
        Tap(Key, 60);
        At("keyup " + std::to_string(KeyCtrl), 80);
    }
    void Shot(const std::string& Name) { At("screenshot " + ::Shot("editor-" + Name), 50); }
};

// A level's file read back by SDL: its colours, red + 256 * green + 65536 * blue.
struct TLevelPicture {
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Colours;
    explicit TLevelPicture(const std::string& Path)
    {
        SDL_Surface* s = ReadPictureFile(Path, SDL_PIXELFORMAT_RGBA32);
        if (s == nullptr)
            return;
        Width = s->w;
        Height = s->h;
        for (int32_t r = 0; r < s->h; r++)
            for (int32_t c = 0; c < s->w; c++) {
                const uint8_t* p = (const uint8_t*)s->pixels + r * s->pitch + 4 * c;
                Colours.push_back(p[0] | p[1] << 8 | p[2] << 16);
            }
        SDL_FreeSurface(s);
    }
    uint32_t At(int32_t C, int32_t R) const { return Colours.at((size_t)(R * Width + C)); }
};

constexpr uint32_t Concrete = Rgb(64, 0, 0), Start = Rgb(255, 0, 0), LowerStop = Rgb(178, 0, 255),
                   UpperStop = Rgb(127, 0, 55), SpawnColour = Rgb(0, 170, 127), AntidoteColour = Rgb(127, 106, 0),
                   PistolColour = Rgb(0, 255, 33), ClipsColour = Rgb(0, 38, 255);

// Every file under Folder with its bytes, to see that nothing changed.
std::vector<std::pair<std::string, std::string>> FilesUnder(const fs::path& Folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    if (!fs::exists(Folder))
        return files;
    for (const auto& e : fs::recursive_directory_iterator(Folder))
        if (e.is_regular_file())
            files.emplace_back(e.path().string(), ReadFileBytes(e.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

class LevelEditor : public ::testing::Test {
protected:
    std::string Dir;
    fs::path Data, Levels;

    void SetUp() override
    {
        Dir = PlayFolder("editor");
        Data = fs::path(Dir) / "data/nightshaft";
        Levels = Data / "levels";
    }
    void TearDown() override { fs::remove_all(Dir); }

    // The game in English (the scripts click captions where English puts them).
    TGameRun Run(const std::string& Script, const std::vector<std::string>& Args, std::vector<std::string> Env = {})
    {
        Env.push_back("LANGUAGE=en");
        return RunGame(GAME_BINARY, Dir, Script, 120, Env, Args);
    }
};

TEST_F(LevelEditor, ALevelMadeFromNewIsTriedUndoneSavedPlayedAndItsSessionReplayedExactly)
{
    TScript s;
    s.Shot("new");
    // An upper floor over the start's, with room for the lift's cab.
    s.Drag({8, 30}, {33, 30});
    // A lift in the middle: its upper stop is offered above the upper floor.
    s.Paint(LiftBelow, {20, 38});
    s.Shot("lift-offered");
    s.Tap(KeyEnter);
    s.Paint(Antidote, {8, 38});
    s.Paint(Pistol, {12, 38});
    s.Paint(PistolClips, {14, 38});
    s.Paint(Spawn, {30, 29});
    s.ClickCell({33, 38});
    s.Shot("made");
    // Tried from its start, then back where it was.
    s.Tap(KeyF5, 200);
    s.Move(400, 300);
    s.Shot("try");
    s.Tap(KeyEscape, 600);
    s.Move(CellX(33), CellY(38));
    s.Shot("back");
    // The last spawn place undone; saved under a name.
    s.Ctrl(KeyZ);
    s.Ctrl(KeyS);
    s.At("text cellar", 200);
    s.Tap(KeyEnter, 200);
    s.Shot("saved");
    // Back to the difficulty choice, on the level just saved, and played.
    s.Tap(KeyEscape, 300);
    s.Shot("choice");
    s.Tap(KeyDigit1, 500);
    s.At("keydown 68", 400);
    s.At("keyup 68", 1500);
    s.Shot("played");
    s.At("quit", 1000);
    const std::string hashes = "NIGHTSHAFT_HASH_LOG=" + Dir + "/hash.txt";
    TGameRun run = Run(s.Text, {"--edit"}, {hashes});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");

    // The level as made, less the spawn place undone.
    const TLevelPicture level((Levels / "cellar.bmp").string());
    ASSERT_EQ(level.Width, 120);
    ASSERT_EQ(level.Height, 40);
    EXPECT_EQ(level.At(2, 38), Start);
    EXPECT_EQ(level.At(8, 30), Concrete);
    EXPECT_EQ(level.At(33, 30), Concrete);
    EXPECT_EQ(level.At(20, 38), LowerStop);
    EXPECT_EQ(level.At(20, 29), UpperStop);
    EXPECT_EQ(level.At(8, 38), AntidoteColour);
    EXPECT_EQ(level.At(12, 38), PistolColour);
    EXPECT_EQ(level.At(14, 38), ClipsColour);
    EXPECT_EQ(level.At(30, 29), SpawnColour);
    EXPECT_EQ(level.At(33, 38), RgbWhite) << "undone";
    EXPECT_FALSE(fs::exists(Data / "autosave.bmp")) << "saved: no autosave left";

    // The try was play (the HUD at the foot), and the editor came back as it was.
    const TPicture made(Shot("editor-made")), tried(Shot("editor-try")), back(Shot("editor-back"));
    ASSERT_TRUE(made.Loaded() && tried.Loaded() && back.Loaded());
    EXPECT_GT(tried.Lit(0, 500, 150, 90), 0.05) << "the HUD";
    EXPECT_LT(tried.Lit(612, 24, 188, 444), 0.6) << "no side panel in play";
    EXPECT_LT(made.Unlike(back, 0, 24, 612, 444), 40) << "the canvas as it was left";

    // The session replayed: the same world after every tick, though the
    // level's file is gone (the copy kept for replays is read), and nothing
    // of the player's written or taken.
    const std::vector<std::string> played = ReadFileLines(Dir + "/hash.txt");
    ASSERT_GT(played.size(), 500u);
    fs::rename(Levels / "cellar.bmp", fs::path(Dir) / "cellar.bmp");
    const auto before = FilesUnder(fs::path(Dir) / "data");
    fs::remove(Dir + "/hash.txt");
    run = Run("100000000 quit\n", {"--play", (Data / "last.demo").string()}, {hashes});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(ReadFileLines(Dir + "/hash.txt"), played);
    EXPECT_TRUE(FilesUnder(fs::path(Dir) / "data") == before) << "a replay writes nothing";
}

TEST_F(LevelEditor, ChangesAreNeverLostWithoutAQuestionOnEscapeOrClosingTheWindow)
{
    // Escape asks; Escape again goes on editing; then "Don't save" leaves.
    TScript s;
    s.ClickCell({10, 36});
    s.Tap(KeyEscape, 200);
    s.Shot("asks");
    s.Tap(KeyEscape, 200);
    s.Shot("asked-and-stayed");
    s.Tap(KeyEscape, 200);
    s.Click(501, 330);      // "Don't save"
    s.Shot("left-unsaved");
    s.At("quit", 500);
    TGameRun run = Run(s.Text, {"--edit"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TPicture asks(Shot("editor-asks")), stayed(Shot("editor-asked-and-stayed")), left(Shot("editor-left-unsaved"));
    ASSERT_TRUE(asks.Loaded() && stayed.Loaded() && left.Loaded());
    EXPECT_GT(asks.Unlike(stayed, 170, 250, 460, 100), 10000) << "the question, then gone";
    EXPECT_GT(stayed.Lit(612, 24, 188, 444), 0.6) << "still the editor";
    EXPECT_LT(left.Lit(612, 24, 188, 444), 0.2) << "the difficulty choice";
    EXPECT_FALSE(fs::exists(Levels)) << "nothing saved";

    // Closing the window asks too; Enter saves where --edit said, then the game ends.
    TScript c;
    c.ClickCell({10, 36});
    c.At("close", 200);
    c.Shot("close-asks");
    c.Tap(KeyEnter, 300);
    c.At("quit", 3000);
    const std::string path = Dir + "/made here.bmp";
    run = Run(c.Text, {"--edit", "made here.bmp"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TLevelPicture level(path);
    ASSERT_EQ(level.Width, 120) << "saved before the game ended";
    EXPECT_EQ(level.At(10, 36), Concrete);
    EXPECT_FALSE(fs::exists(Data / "autosave.bmp"));

    // Without changes, closing the window ends the game at once.
    run = Run("500 close\n60000 quit\n", {"--edit", "made here.bmp"}, {"NIGHTSHAFT_HASH_LOG=" + Dir + "/h.txt"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_LT(ReadFileLines(Dir + "/h.txt").size(), 100u) << "ended at the close, long before the script's quit";
}

TEST_F(LevelEditor, DamagedAndOversizedFilesAreRefusedAndTheLevelStaysAsItWas)
{
    TPixels good(30, 12, RgbWhite);
    for (int32_t c = 0; c < 30; c++)
        good.Set(c, 11, Concrete);
    good.Set(3, 10, Start);
    WriteFile((Levels / "good.bmp").string(), BmpBytes(good));
    WriteFile((Levels / "damaged.bmp").string(), "not a picture at all");
    std::string huge = BmpBytes(TPixels(4, 4, RgbWhite));
    PutLE(huge, 18, 20000, 4);
    WriteFile((Levels / "huge.bmp").string(), huge);
    // The list: the game's own level, damaged, good, huge. Each bad one is
    // opened (refused, said in a box that Enter closes), then the level
    // still edited gets a wall and is saved where it was.
    TScript s;
    s.Ctrl(KeyO);
    s.Shot("open-list");
    s.Tap(KeyEnter, 200);
    s.Shot("refused");
    s.Tap(KeyEnter, 200);
    s.Ctrl(KeyO);
    s.Tap(KeyDown);
    s.Tap(KeyDown);
    s.Tap(KeyEnter, 200);
    s.Tap(KeyEnter, 200);
    s.Shot("after-refusals");
    s.Ctrl(KeyS);
    s.At("quit", 500);
    // Edited at cell (5, 5): the small level sits in the canvas's middle.
    const std::string script = "200 mousemove 0 0\n" + s.Text;
    TGameRun run = Run(script, {"--edit", (Levels / "good.bmp").string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TPicture list(Shot("editor-open-list")), refused(Shot("editor-refused"));
    ASSERT_TRUE(list.Loaded() && refused.Loaded());
    EXPECT_GT(list.Unlike(refused, 150, 150, 500, 300), 5000) << "a message in place of the list";
    const TLevelPicture saved((Levels / "good.bmp").string());
    ASSERT_EQ(saved.Width, 30);
    EXPECT_EQ(saved.Colours, good.Colours) << "saved again as it was opened: nothing of the refused files came in";
    EXPECT_EQ(ReadFileBytes((Levels / "damaged.bmp").string()), "not a picture at all");
    EXPECT_EQ(ReadFileBytes((Levels / "huge.bmp").string()), huge);
}

TEST_F(LevelEditor, AFolderThatCannotBeWrittenIsSaidOnceAndTheLevelStays)
{
    if (geteuid() == 0 && !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "root without setpriv: no folder refuses it";
    fs::create_directories(Levels);
    fs::permissions(Levels, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Saved twice under a name, both refused (a box the first time, Enter
    // closes it); Escape then asks, Escape stays: the level is there still.
    TScript s;
    s.ClickCell({10, 36});
    for (int32_t i = 0; i < 2; i++) {
        s.Ctrl(KeyS);
        s.At("text mine", 200);
        s.Tap(KeyEnter, 200);
        s.Shot("not-saved-" + std::to_string(i));
        if (i == 0)
            s.Tap(KeyEnter, 200);
    }
    s.Tap(KeyEscape, 200);
    s.Tap(KeyEscape, 200);
    s.Shot("still-here");
    s.At("quit", 500);
    std::vector<std::string> args = {"--edit"};
    std::string binary = GAME_BINARY;
    if (geteuid() == 0) {
        args.insert(args.begin(), {"--bounding-set=-dac_override,-dac_read_search", GAME_BINARY});
        binary = "/usr/bin/setpriv";
    }
    const TGameRun run = RunGame(binary, Dir, s.Text, 120, {"LANGUAGE=en"}, args);
    fs::permissions(Levels, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_NE(run.Err.find("nightshaft: Not saved: the folder " + Levels.string() + " cannot be written"),
              std::string::npos)
        << run.Err;
    EXPECT_TRUE(fs::is_empty(Levels));
    const TPicture first(Shot("editor-not-saved-0")), second(Shot("editor-not-saved-1")), still(Shot("editor-still-here"));
    ASSERT_TRUE(first.Loaded() && second.Loaded() && still.Loaded());
    EXPECT_GT(first.Unlike(second, 170, 200, 460, 200), 5000) << "a box the first time, the status line the second";
    EXPECT_FALSE(still.Dark(CellX(10), CellY(36))) << "the wall painted is still there";
    EXPECT_TRUE(still.Dark(CellX(12), CellY(36))) << "and open space beside it";
}

TEST_F(LevelEditor, WhatWasEditedWhenTheGameEndedIsOfferedAtTheNextStart)
{
    // A wall, then more than a minute of editing, and the game ends unsaved.
    TScript s;
    s.ClickCell({10, 36});
    s.At("quit", 65000);
    TGameRun run = Run(s.Text, {"--edit"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    ASSERT_TRUE(fs::exists(Data / "autosave.bmp"));
    // The next start offers it; Enter brings it back, unsaved; saved by name.
    TScript again;
    again.Shot("offered");
    again.Tap(KeyEnter, 200);
    again.Ctrl(KeyS);
    again.At("text kept", 200);
    again.Tap(KeyEnter, 200);
    again.At("quit", 500);
    run = Run(again.Text, {"--edit"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TLevelPicture level((Levels / "kept.bmp").string());
    ASSERT_EQ(level.Width, 120);
    EXPECT_EQ(level.At(10, 36), Concrete);
    EXPECT_FALSE(fs::exists(Data / "autosave.bmp")) << "saved: the autosave goes";
}

// A valid level of Width columns, its floor of Material, the start at Start.
TPixels SmallLevel(int32_t Width, uint32_t Material, int32_t Start)
{
    TPixels level(Width, 12, RgbWhite);
    for (int32_t c = 0; c < Width; c++)
        level.Set(c, 11, Material);
    level.Set(Start, 10, ::Start);
    return level;
}

TEST_F(LevelEditor, TheDifficultyChoiceListsTheLevelsWithTheirOwnBestRunsAndOpensTheEditor)
{
    const std::string beta = BmpBytes(SmallLevel(40, Rgb(96, 0, 0), 20));
    WriteFile((Levels / "alpha.bmp").string(), BmpBytes(SmallLevel(30, Concrete, 3)));
    WriteFile((Levels / "beta.bmp").string(), beta);
    WriteFile((Levels / "broken.bmp").string(), "no picture");
    char crc[16];
    snprintf(crc, sizeof crc, "%08x", (unsigned)crc32(0, (const Bytef*)beta.data(), (uInt)beta.size()));
    WriteFile((Data / "scores.txt").string(), "nightshaft-scores 2\nlevel\t" + std::string(crc) +
                                                   "\tbeta.bmp\n1\tAnn\t5230\t3\t41\t57\t2024-05-01\t-\n");
    // A pad's Start held to skip the intro opens no editor; a tap of it later does.
    TScript s;
    s.At("padattach", 0);
    s.At("padbutton start down", 200);
    s.At("padbutton start up", 400);
    s.Shot("choice-shipped");
    s.Tap(39, 200);
    s.Shot("choice-alpha");
    s.Tap(39, 200);
    s.Shot("choice-beta");
    // The broken one cannot be played: said, and passed over.
    s.Tap(39, 200);
    s.Shot("choice-broken");
    s.Tap(37, 200);
    s.At("padtap start", 400);
    s.Shot("choice-editor");
    s.Tap(KeyEscape, 300);
    s.Shot("choice-back");
    s.Tap(KeyDigit1, 300);
    s.Shot("choice-play");
    s.At("quit", 1500);
    const std::string hashes = "NIGHTSHAFT_HASH_LOG=" + Dir + "/hash.txt";
    TGameRun run = Run(s.Text, {}, {hashes});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const TPicture shipped(Shot("editor-choice-shipped")), alpha(Shot("editor-choice-alpha")),
        betaShot(Shot("editor-choice-beta")), broken(Shot("editor-choice-broken")), editor(Shot("editor-choice-editor")),
        back(Shot("editor-choice-back"));
    ASSERT_TRUE(shipped.Loaded() && alpha.Loaded() && betaShot.Loaded() && broken.Loaded() && editor.Loaded() &&
                back.Loaded());
    EXPECT_LT(shipped.Lit(612, 24, 188, 444), 0.2) << "the difficulty choice, no editor";
    EXPECT_GT(shipped.Unlike(alpha, 0, 50, 800, 30), 50) << "another level named";
    EXPECT_EQ(alpha.Lit(570, 220, 200, 20), 0) << "no best run of alpha";
    EXPECT_GT(betaShot.Lit(570, 220, 200, 20), 0.02) << "beta's best run beside the first difficulty";
    EXPECT_GT(broken.Lit(0, 114, 800, 16), 0.01) << "why the broken level cannot be played";
    EXPECT_GT(editor.Lit(612, 24, 188, 444), 0.6) << "the editor";
    EXPECT_GT(back.Lit(570, 220, 200, 20), 0.02) << "back on beta, its run beside";

    // The session replays: its levels from the copies kept, whatever the folder holds now.
    const std::vector<std::string> played = ReadFileLines(Dir + "/hash.txt");
    ASSERT_GT(played.size(), 200u);
    fs::remove_all(Levels);
    fs::remove(Dir + "/hash.txt");
    run = Run("100000000 quit\n", {"--play", (Data / "last.demo").string()}, {hashes});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadFileLines(Dir + "/hash.txt"), played);
}

}  // namespace
