// The command line as a player uses it, and a player's own level: played from
// its picture end to end (BMP, PNG, a bitmap with a palette, read once),
// recorded and replayed on it, played with the checker's warnings when it plays
// badly, and every kind of level that cannot be played refused with one
// message naming the file and why.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "screens.h"

namespace fs = std::filesystem;

namespace {

const std::string Example = std::string(GAME_DOC_DIR) + "/example.bmp";

TEST(CommandLine, HelpVersionAndUnknownOptionsAnswerAsPeopleExpect)
{
    const std::string dir = PlayFolder("cmdline");
    const struct {
        std::vector<std::string> Args;
        int Exit;
        bool UsageOnOut, UsageOnErr;
        std::string Out;
    } cases[] = {
        {{"--help"}, 0, true, false, ""},
        {{"-h"}, 0, true, false, ""},
        {{"--play", "x.demo", "--help"}, 0, true, false, ""},
        {{"--version"}, 0, false, false, std::string("nightshaft ") + NIGHTSHAFT_VERSION + "\n"},
        {{"--frobnicate"}, 2, false, true, ""},
        {{"--level"}, 2, false, true, ""},
        {{"--record", "a.demo", "--play", "b.demo"}, 2, false, true, ""},
        {{"--level", "a.bmp", "--level", "b.bmp"}, 2, false, true, ""},
        {{"--edit", "--edit"}, 2, false, true, ""},
        {{"--edit", "a.bmp", "--play", "b.demo"}, 2, false, true, ""},
        {{"--edit", "--level", "a.bmp"}, 2, false, true, ""},
        {{"--edit", "a.bmp", "b.bmp"}, 2, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0] + (c.Args.size() > 1 ? " " + c.Args[1] : ""));
        const TGameRun run = RunGame(GAME_BINARY, dir, "", 20, {}, c.Args);
        EXPECT_EQ(run.ExitCode, c.Exit);
        const bool out = run.Out.rfind("usage: nightshaft", 0) == 0, err = run.Err.rfind("usage: nightshaft", 0) == 0;
        EXPECT_EQ(out, c.UsageOnOut) << run.Out;
        EXPECT_EQ(err, c.UsageOnErr) << run.Err;
        if (!c.Out.empty()) {
            EXPECT_EQ(run.Out, c.Out);
        }
        if (c.UsageOnErr) {
            EXPECT_EQ(run.Out, "");
        } else {
            EXPECT_EQ(run.Err, "");
        }
    }
    EXPECT_FALSE(fs::exists(dir + "/data/nightshaft")) << "a command line that plays nothing records nothing";
    fs::remove_all(dir);
}

// A small level that could be played but for one thing.
std::string LevelWithout(const std::string& What)
{
    TPixels map(12, 8, RgbWhite);
    for (int32_t c = 0; c < 12; c++)
        map.Set(c, 7, Rgb(64, 0, 0));
    if (What != "start")
        map.Set(3, What == "floor" ? 7 : 6, Rgb(255, 0, 0));
    return BmpBytes(map);
}

TEST(OwnLevel, ALevelThatCannotBePlayedEndsWithOneMessageNamingTheFileAndWhy)
{
    const std::string dir = PlayFolder("badlevels");
    std::string tooLarge = BmpBytes(TPixels(4, 4, RgbWhite));
    PutLE(tooLarge, 18, 20000, 4);
    // Lift pixels everywhere but a start over a floor: refused at once, where
    // its lifts' shafts alone once held the game for a minute.
    TPixels lifts(512, 8192, Rgb(178, 0, 255));
    lifts.Set(3, 8190, Rgb(255, 0, 0));
    lifts.Set(3, 8191, Rgb(64, 0, 0));
    const struct {
        const char* Name;
        std::string Bytes;      // empty: the file is not there
        std::string Reason;
    } cases[] = {
        {"missing", "", "file not found"},
        {"not a picture", "just some text, not a picture", "not a picture the game reads (a PNG, BMP or TGA)"},
        {"a JPEG", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + std::string(200, '\0'),
         "a JPEG picture, which changes colours as it packs them: a level needs them exact"},
        {"cut short", BmpBytes(TPixels(40, 30, RgbWhite)).substr(0, 200), "truncated pixel data"},
        {"too large", tooLarge, "image too large (at most 16384 pixels a side and 8388608 in all)"},
        {"lifts everywhere", BmpBytes(lifts),
         "4194302 lifts: the game takes at most 1024; the lift at column 0, row 2 is the first too many"},
        {"no start", LevelWithout("start"), "no start (paint one pixel red, 255 0 0, where the player begins)"},
        {"start on the bottom row", LevelWithout("floor"), "no floor under the start (column 3, row 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir + "/my level.bmp";
        fs::remove(path);
        if (!c.Bytes.empty())
            std::ofstream(path, std::ios::binary) << c.Bytes;
        const TGameRun run = RunGame(GAME_BINARY, dir, "5000 quit\n", 20, {}, {"--level", "my level.bmp"});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err.rfind("Night Shaft: Cannot play the level " + path + ": " + c.Reason, 0), 0u) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << "one message\n" << run.Err;
        EXPECT_FALSE(fs::exists(dir + "/data/nightshaft/last.demo")) << "refused before anything was recorded";
    }
    fs::remove_all(dir);
}

// A level that plays, but badly: the checker's warnings on standard error,
// one line each, and the game goes on.
TEST(OwnLevel, ALevelThatPlaysBadlyIsPlayedWithItsWarnings)
{
    const std::string dir = PlayFolder("warnlevel");
    TPixels map(12, 8, RgbWhite);
    for (int32_t c = 0; c < 12; c++)
        map.Set(c, 7, Rgb(64, 0, 0));
    map.Set(3, 6, Rgb(255, 0, 0));
    map.Set(8, 3, Rgb(0, 170, 127));     // a spawn place in the air
    std::ofstream(dir + "/warn.bmp", std::ios::binary) << BmpBytes(map);
    const TGameRun run = RunGame(GAME_BINARY, dir, "2000 quit\n", 30, {}, {"--level", "warn.bmp"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    const std::string said = "nightshaft: warning: the level " + dir + "/warn.bmp: ";
    EXPECT_NE(run.Err.find(said + "the spawn place at column 8, row 3 is not in the row right above a floor"),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find(said + "the top edge is open at column 0, row 0 (open cells on it: 12)"), std::string::npos)
        << run.Err;
    EXPECT_TRUE(fs::exists(dir + "/data/nightshaft/last.demo")) << "played and recorded";
    fs::remove_all(dir);
}

// The example level, played by a script that skips the intro, chooses, walks,
// fires and calls the lift; recorded, then replayed to the same world.
const char* const PlayExample =
    "500 tap 13\n"
    "1200 tap 49\n"
    "1300 mousemove 700 300\n"
    "1400 keydown 68\n"
    "2400 buttondown 1\n"
    "2600 buttonup 1\n"
    "3600 keyup 68\n"
    "3700 screenshot %SHOT%\n"
    "3800 buttondown 0\n"
    "3900 buttonup 0\n"
    "6000 quit\n";

std::string ScriptWithShot(const std::string& Shot)
{
    std::string s = PlayExample;
    s.replace(s.find("%SHOT%"), 6, Shot);
    return s;
}

TEST(OwnLevel, TheExampleIsPlayedRecordedAndReplayedOnItself)
{
    ASSERT_TRUE(fs::exists(Example)) << "the generator's example is not built";
    const std::string dir = PlayFolder("ownlevel");
    fs::copy_file(Example, dir + "/mine.bmp");
    const std::string hashes = "NIGHTSHAFT_HASH_LOG=" + dir + "/hash.txt";

    // The shipped level under the same script, to tell the two apart.
    fs::remove(Shot("own-level-shipped"));
    TGameRun run = RunGame(GAME_BINARY, dir, ScriptWithShot(Shot("own-level-shipped")), 60);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    fs::remove(Shot("own-level"));
    run = RunGame(GAME_BINARY, dir, ScriptWithShot(Shot("own-level")), 60, {hashes},
                  {"--level", "mine.bmp", "--record", "mine.demo"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> played = ReadFileLines(dir + "/hash.txt");
    ASSERT_GT(played.size(), 400u);
    const TPicture own(Shot("own-level")), shipped(Shot("own-level-shipped"));
    ASSERT_TRUE(own.Loaded() && shipped.Loaded());
    int32_t differ = 0;
    for (int32_t y = 0; y < 480; y += 4)
        for (int32_t x = 0; x < 800; x += 4)
            differ += own.Rgb(x, y) != shipped.Rgb(x, y);
    EXPECT_GT(differ, 200 * 120 / 4) << "the play screen shows another level than the shipped one";
    EXPECT_GT(own.Lit(0, 480, 800, 120), 0) << "the HUD: this is play";

    // Replayed: the same world after every tick, on the level the recording names.
    fs::remove(dir + "/hash.txt");
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {hashes}, {"--play", "mine.demo"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadFileLines(dir + "/hash.txt"), played);

    // Moved: the copy of its bytes kept for replays plays it.
    fs::rename(dir + "/mine.bmp", dir + "/moved.bmp");
    fs::remove(dir + "/hash.txt");
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {hashes}, {"--play", "mine.demo"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadFileLines(dir + "/hash.txt"), played);

    // Moved, and the copy gone too: refused by name until --level says where it is now.
    ASSERT_EQ(fs::remove_all(dir + "/data/nightshaft/replay-levels"), 2u) << "the copy, and its folder";
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {}, {"--play", "mine.demo"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("was played on the level '" + dir + "/mine.bmp', which cannot be played here (" + dir +
                           "/mine.bmp: file not found).\nName where it is now with --level FILE."),
              std::string::npos)
        << run.Err;
    fs::remove(dir + "/hash.txt");
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {hashes}, {"--play", "mine.demo", "--level", "moved.bmp"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadFileLines(dir + "/hash.txt"), played);

    // Changed by one pixel: another level, refused rather than replayed wrong.
    std::fstream level(dir + "/moved.bmp", std::ios::binary | std::ios::in | std::ios::out);
    level.seekp(54 + 3 * 100);
    level.put('\x40');
    level.close();
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {}, {"--play", "mine.demo", "--level", "moved.bmp"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("was played on another level than '" + dir + "/moved.bmp'"), std::string::npos) << run.Err;

    // A game on the shipped level is not watched on another.
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {},
                  {"--play", std::string(TEST_SOURCE_DIR) + "/e2e/golden/golden.demo", "--level", "moved.bmp"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("was played on the game's own level"), std::string::npos) << run.Err;
    fs::remove_all(dir);
}

// The level file is read once, before the window opens, and the bytes read
// are the ones played and named in the recording: a named pipe, which can be
// read only once, plays, and a plain file of the same bytes replays it.
TEST(OwnLevel, TheLevelFileIsReadOnceAndTheBytesReadArePlayed)
{
    ASSERT_TRUE(fs::exists(Example)) << "the generator's example is not built";
    const std::string dir = PlayFolder("pipelevel");
    const std::string bytes = ReadFileBytes(Example), pipe = dir + "/pipe.bmp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Writes the level once, when the game opens the pipe; gives up after half a minute.
    std::thread writer([&] {
        int fd = -1;
        for (int i = 0; i < 3000 && fd < 0; i++)
            if ((fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) < 0)
                usleep(10000);
        if (fd < 0)
            return;
        fcntl(fd, F_SETFL, 0);
        for (size_t at = 0; at < bytes.size();) {
            const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
            if (n <= 0)
                break;
            at += (size_t)n;
        }
        close(fd);
    });
    const std::string hashes = "NIGHTSHAFT_HASH_LOG=" + dir + "/hash.txt";
    TGameRun run = RunGame(GAME_BINARY, dir, ScriptWithShot(Shot("own-level-pipe")), 30, {hashes},
                           {"--level", "pipe.bmp", "--record", "pipe.demo"});
    writer.join();
    ASSERT_FALSE(run.TimedOut) << "the game opened the level again";
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string> played = ReadFileLines(dir + "/hash.txt");
    ASSERT_GT(played.size(), 400u);

    std::ofstream(dir + "/same.bmp", std::ios::binary) << bytes;
    fs::remove(dir + "/hash.txt");
    run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {hashes}, {"--play", "pipe.demo", "--level", "same.bmp"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadFileLines(dir + "/hash.txt"), played);
    fs::remove_all(dir);
}

// The example as a PNG (SDL_image's writer) and as an 8-bit bitmap with a
// palette (SDL's writer, what "convert x.png x.bmp" makes): each plays, is
// recorded and replays to the same world on it.
TEST(OwnLevel, PngAndPaletteBitmapLevelsPlay)
{
    ASSERT_TRUE(fs::exists(Example)) << "the generator's example is not built";
    const std::string dir = PlayFolder("formats");
    SDL_Surface* rgb = SDL_LoadBMP(Example.c_str());
    ASSERT_NE(rgb, nullptr) << SDL_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(IMG_SavePNG(rgba, (dir + "/mine.png").c_str()), 0) << IMG_GetError();
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, rgba->w, rgba->h, 8, SDL_PIXELFORMAT_INDEX8);
    std::vector<SDL_Color> palette;
    for (int32_t y = 0; y < rgba->h; y++)
        for (int32_t x = 0; x < rgba->w; x++) {
            const uint8_t* p = (const uint8_t*)rgba->pixels + y * rgba->pitch + 4 * x;
            size_t i = 0;
            while (i < palette.size() && (palette[i].r != p[0] || palette[i].g != p[1] || palette[i].b != p[2]))
                i++;
            if (i == palette.size())
                palette.push_back(SDL_Color{p[0], p[1], p[2], 255});
            ((uint8_t*)indexed->pixels)[y * indexed->pitch + x] = (uint8_t)i;
        }
    ASSERT_LE(palette.size(), 256u);
    SDL_SetPaletteColors(indexed->format->palette, palette.data(), 0, (int)palette.size());
    ASSERT_EQ(SDL_SaveBMP(indexed, (dir + "/mine8.bmp").c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(indexed);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(rgb);
    ASSERT_EQ(ReadFileBytes(dir + "/mine8.bmp").substr(28, 2), std::string("\x08\0", 2)) << "8 bits a pixel";

    for (const std::string level : {"mine.png", "mine8.bmp"}) {
        SCOPED_TRACE(level);
        const std::string hashes = "NIGHTSHAFT_HASH_LOG=" + dir + "/hash.txt";
        fs::remove(dir + "/hash.txt");
        TGameRun run = RunGame(GAME_BINARY, dir, ScriptWithShot(Shot("own-level-" + level)), 60, {hashes},
                               {"--level", level, "--record", level + ".demo"});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        const std::vector<std::string> played = ReadFileLines(dir + "/hash.txt");
        ASSERT_GT(played.size(), 400u);
        fs::remove(dir + "/hash.txt");
        run = RunGame(GAME_BINARY, dir, "100000000 quit\n", 60, {hashes}, {"--play", level + ".demo"});
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(ReadFileLines(dir + "/hash.txt"), played);
    }
    fs::remove_all(dir);
}

}  // namespace
