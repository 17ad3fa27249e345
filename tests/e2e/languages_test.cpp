// The real game in English and in Russian, its language taken from the
// environment as a player's desktop sets it: --help printed in it, and every
// screen a player meets walked through in scripted mode. The pictures are
// kept under <build>/tests/e2e-screens/lang-<code>-<screen>.png, to be looked
// at side by side (the unit tests check the texts' places and catalogs).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_process.h"
#include "lang.h"
#include "screens.h"

namespace fs = std::filesystem;

namespace {

struct TLanguage {
    const char* Code;
    std::vector<std::string> Environment;
};
// English from LANGUAGE over a Russian LANG; Russian from LANG alone. Neither
// locale needs to be generated on the machine.
const TLanguage Languages[] = {
    {"en", {"LANGUAGE=en_GB:en", "-LC_ALL", "-LC_MESSAGES", "LANG=ru_RU.UTF-8"}},
    {"ru", {"-LANGUAGE", "-LC_ALL", "-LC_MESSAGES", "LANG=ru_RU.UTF-8"}},
};

bool Cyrillic(const std::string& Utf8)
{
    for (size_t i = 0; i + 1 < Utf8.size(); i++)
        if ((unsigned char)Utf8[i] == 0xD0 || (unsigned char)Utf8[i] == 0xD1)
            return true;
    return false;
}

TEST(Languages, HelpIsPrintedInTheLanguageOfTheEnvironment)
{
    LoadCatalogs(GAME_DIR "/Data/Locale");
    // --help prints the usage, then the game's keys and the level editor's
    // lines, each a text of the catalogs after an empty line; a wrong option
    // prints the usage alone.
    std::vector<std::string> parts;
    for (const TLanguage& l : Languages) {
        SCOPED_TRACE(l.Code);
        const std::string dir = MakeTempDir(std::string("help-") + l.Code);
        const TGameRun run = RunGame(GAME_BINARY, dir, "", 20, l.Environment, {"--help"});
        fs::remove_all(dir);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Out.find('\r'), std::string::npos) << "lines end in the terminal's own line end";
        EXPECT_EQ(run.Out.back(), '\n');
        std::string usage;
        if (std::string(l.Code) == "en") {
            EXPECT_EQ(run.Out.rfind("usage: nightshaft [--edit [FILE] | --level FILE]", 0), 0u) << run.Out;
            EXPECT_FALSE(Cyrillic(run.Out)) << run.Out;
            for (size_t at = 0; at < run.Out.size();) {
                const size_t next = run.Out.find("\n\n", at);
                const size_t end = next == std::string::npos ? run.Out.size() : next + 1;
                parts.push_back(run.Out.substr(at, end - at));
                at = end;
            }
            ASSERT_EQ(parts.size(), 3u) << "the usage, the keys, the levels: " << run.Out;
            EXPECT_EQ(parts[1].rfind("\nkeys: ", 0), 0u);
            EXPECT_EQ(parts[2].rfind("\nlevels: ", 0), 0u);
            usage = parts[0];
        } else {
            // The Russian is the catalog's translation of the English, whole.
            std::string translated;
            for (const std::string& part : parts) {
                const std::string said = TrUtf8In(LanguageRussian, part.c_str());
                EXPECT_NE(said, part);
                translated += said;
            }
            EXPECT_EQ(run.Out, translated);
            EXPECT_TRUE(Cyrillic(run.Out)) << run.Out;
            usage = TrUtf8In(LanguageRussian, parts[0].c_str());
        }
        // A wrong option says the usage on standard error.
        const TGameRun bad = RunGame(GAME_BINARY, MakeTempDir("help-bad"), "", 20, l.Environment, {"--no-such"});
        EXPECT_EQ(bad.ExitCode, 2);
        EXPECT_EQ(bad.Err, usage);
    }
    ResetLanguages();
}

// ---------------------------------------------------------------- the screens

std::string ShotOf(const TLanguage& L, const std::string& Screen)
{
    return Shot(std::string("lang-") + L.Code + "-" + Screen);
}

// Intro, choice, options, play, pause, a lift's call (he passes one), then the player walks
// right at the hardest difficulty into the zombies until eaten (within the
// minute, most likely: the caller plays again otherwise). On the statistics
// a name is typed, the pointer rests on each button beside the field, the
// actions menu opens and closes, Enter keeps the name and shows the best
// runs, and Enter again a new game's choice with the run beside it.
std::string WalkThrough(const TLanguage& L)
{
    const auto shot = [&](int32_t Ms, const std::string& Screen) {
        return std::to_string(Ms) + " screenshot " + ShotOf(L, Screen) + "\n";
    };
    return shot(500, "intro") +
           "1000 tap 13\n" + shot(1500, "choice") +
           "2000 tap 79\n" + shot(2500, "options") +
           "2600 tap 13\n"
           "3000 tap 52\n"
           "3050 mousemove 700 300\n" + shot(3500, "play") +
           "3600 tap 80\n" + shot(3800, "pause") +
           "4000 tap 80\n"
           "4100 keydown 68\n" + shot(6000, "play-walking") + shot(6900, "play-lift-call") +
           "25000 keyup 68\n" + shot(60000, "statistics") +
           "60100 text Maximilian Smith\n" + shot(60500, "statistics-name-typed") +
           "61000 mousemove 495 299\n" + shot(61500, "statistics-layout-button") +
           "62000 mousemove 477 299\n" + shot(62500, "statistics-actions-button") +
           "63000 buttondown 1\n63050 buttonup 1\n" + shot(63500, "statistics-actions-menu") +
           "64000 mousemove 100 100\n64100 buttondown 1\n64150 buttonup 1\n"
           "65000 tap 13\n" + shot(65500, "best-runs") +
           "66000 tap 13\n" + shot(66500, "choice-with-best-runs") +
           "67000 quit\n";
}

// The best runs' file damaged: the choice says where it is kept aside.
std::string DamagedRuns(const TLanguage& L)
{
    return "1000 tap 13\n1500 screenshot " + ShotOf(L, "choice-runs-damaged") + "\n1600 quit\n";
}

// The data folder unwritable (a file stands where its parent should be):
// the game played to its end, the table says the run is not saved.
std::string Unwritable(const TLanguage& L)
{
    return "1000 tap 13\n3000 tap 52\n4100 keydown 68\n25000 keyup 68\n"
           "60000 tap 13\n60500 screenshot " + ShotOf(L, "best-runs-not-saved") + "\n61000 quit\n";
}

// The player's folders of a run: Prepare may put files there and change
// the environment.
typedef void (*TPrepare)(const std::string& Dir, std::vector<std::string>& Env);

// Plays Script in a fresh folder.
void PlayIn(const TLanguage& L, const std::string& Script, TPrepare Prepare)
{
    const std::string dir = PlayFolder(std::string("lang-") + L.Code);
    std::vector<std::string> env = L.Environment;
    if (Prepare != nullptr)
        Prepare(dir, env);
    const TGameRun run = RunGame(GAME_BINARY, dir, Script, 120, env);
    fs::remove_all(dir);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
}

// The statistics screen: its title, the lines, no HUD.
bool StatisticsShown(const TPicture& Pic)
{
    return Pic.Loaded() && Pic.Lit(200, 150, 400, 30) > 0.05 && Pic.Lit(320, 204, 100, 60) > 0.02 &&
           Pic.Lit(0, 480, 800, 120) == 0;
}

// Plays Script up to three times, until the picture Over shows the
// statistics (the game seeds its zombies from the clock).
void PlayUntilEaten(const TLanguage& L, const std::string& Script, const std::string& Over, TPrepare Prepare)
{
    for (int32_t attempt = 0; attempt < 3; attempt++) {
        fs::remove(ShotOf(L, Over));
        PlayIn(L, Script, Prepare);
        if (StatisticsShown(TPicture(ShotOf(L, Over))))
            return;
        printf("%s: not eaten within the minute, played again\n", L.Code);
    }
    ADD_FAILURE() << "the player was not eaten in three games";
}

TEST(Languages, EveryScreenIsShownInTheLanguageOfTheEnvironment)
{
    for (const TLanguage& l : Languages) {
        SCOPED_TRACE(l.Code);
        PlayUntilEaten(l, WalkThrough(l), "statistics", nullptr);
        PlayIn(l, DamagedRuns(l), [](const std::string& Dir, std::vector<std::string>&) {
            fs::create_directories(Dir + "/data/nightshaft");
            std::ofstream(Dir + "/data/nightshaft/scores.txt") << "not the best runs\n";
        });
        PlayUntilEaten(l, Unwritable(l), "best-runs-not-saved", [](const std::string& Dir, std::vector<std::string>& Env) {
            std::ofstream(Dir + "/blocked") << "a file, not a folder\n";
            Env.push_back("XDG_DATA_HOME=" + Dir + "/blocked/data");
        });
    }
    // Each screen with words differs between the languages; the intro's
    // picture has none, only its hint line at the foot.
    for (const char* screen : {"intro", "choice", "options", "statistics-name-typed", "best-runs", "choice-with-best-runs",
                               "choice-runs-damaged", "best-runs-not-saved"}) {
        SCOPED_TRACE(screen);
        const TPicture en(ShotOf(Languages[0], screen)), ru(ShotOf(Languages[1], screen));
        ASSERT_TRUE(en.Loaded() && ru.Loaded());
        EXPECT_GT(en.Unlike(ru, 0, 0, 800, 600), 100);
    }
    const TPicture en(ShotOf(Languages[0], "intro")), ru(ShotOf(Languages[1], "intro"));
    ASSERT_TRUE(en.Loaded() && ru.Loaded());
    EXPECT_EQ(en.Unlike(ru, 0, 0, 800, 520), 0);
}

}  // namespace
