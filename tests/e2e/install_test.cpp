// The game as a Linux desktop gets it: installed into a prefix of its own,
// laid out as Debian lays out a game, started from a folder that has nothing
// to do with it (even one with a Data/ folder of its own), played to the play
// screen and quit; the desktop entry, the metadata and the manual page pass
// their checkers; the screenshots the build makes show what their captions
// say; and the Debian package holds exactly that tree, names the libraries it
// needs and gives lintian nothing to warn about.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "screens.h"

namespace fs = std::filesystem;

namespace {

const std::string AppId = "io.nightshaft.NightShaft";

// Every file and folder under Root, relative to it, with its size and time.
std::set<std::string> Tree(const fs::path& Root)
{
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(Root)) {
        std::string entry = fs::relative(e.path(), Root).string();
        if (e.is_regular_file())
            entry += " " + std::to_string(e.file_size()) + " " +
                     std::to_string(e.last_write_time().time_since_epoch().count());
        out.insert(entry);
    }
    return out;
}

// Runs a shell command, its output into Log; answers its exit code.
int Shell(const std::string& Command, const std::string& Log)
{
    const int status = std::system((Command + " > '" + Log + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::string& Path)
{
    std::ifstream in(Path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A checker's report holds no error and no warning: lines "E: ..." or
// "W: ..." (lintian), "  E: ..." or "  W: ..." (appstreamcli).
bool ReportsNoProblem(const std::string& Report)
{
    for (const char* tag : {"\nE: ", "\nW: ", "\n  E: ", "\n  W: "})
        if (("\n" + Report).find(tag) != std::string::npos)
            return false;
    return true;
}

// appstreamcli takes File with nothing worse than pedantic notes.
bool AppStreamAccepts(const std::string& File, const std::string& Log)
{
    return Shell("appstreamcli validate --no-net --pedantic '" + File + "'", Log) == 0 && ReportsNoProblem(ReadAll(Log));
}

// A prefix with the game installed, shared by the tests of this file.
class Install : public ::testing::Test {
protected:
    static std::string Root, Prefix;
    static void SetUpTestSuite()
    {
        Root = MakeTempDir("install");
        Prefix = Root + "/prefix";
        const int code = Shell(std::string("'") + CMAKE_COMMAND + "' --install '" + BUILD_DIR + "' --prefix '" + Prefix + "'",
                               Root + "/install.log");
        if (code != 0)
            Prefix.clear();
    }
    static void TearDownTestSuite() { fs::remove_all(Root); }
    void SetUp() override { ASSERT_FALSE(Prefix.empty()) << ReadAll(Root + "/install.log"); }
};
std::string Install::Root, Install::Prefix;

TEST_F(Install, PutsEachPartWhereTheDesktopExpectsIt)
{
    for (const std::string& file :
         std::initializer_list<std::string>{"games/nightshaft", "lib/games/nightshaft/KESTA.so",
          "share/games/nightshaft/Data/Maps/First.bmp", "share/games/nightshaft/Data/Sound/game.ogg",
          "share/applications/" + AppId + ".desktop", "share/metainfo/" + AppId + ".metainfo.xml",
          "share/icons/hicolor/16x16/apps/nightshaft.png", "share/icons/hicolor/48x48/apps/nightshaft.png",
          "share/icons/hicolor/256x256/apps/nightshaft.png", "share/man/man6/nightshaft.6.gz",
          "share/doc/nightshaft/levels.md", "share/doc/nightshaft/example.bmp", "share/doc/nightshaft/example.png",
          "share/doc/nightshaft/copyright", "share/doc/nightshaft/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(Prefix + "/" + file)) << file;
    EXPECT_FALSE(fs::exists(Prefix + "/share/games/nightshaft/Data/Engine")) << "the engine lives in lib/, once";
}

TEST_F(Install, TheInstalledGamePlaysFromAnyFolderAndWritesNothingInItsPrefix)
{
    // An unrelated folder, with a Data/ of its own holding an engine library
    // that is not the game's: the installed game must not take it.
    const std::string dir = MakeTempDir("elsewhere");
    fs::create_directories(dir + "/Data/Engine");
    std::ofstream(dir + "/Data/Engine/KESTA.so") << "not a library";
    const std::set<std::string> before = Tree(Prefix);
    const std::string shot = Shot("installed-play");
    fs::remove(shot);

    const TGameRun run = RunGame(Prefix + "/games/nightshaft", dir,
                                 "500 tap 13\n1200 tap 49\n1300 mousemove 600 250\n2500 screenshot " + shot + "\n2600 tap 27\n",
                                 60);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const TPicture play(shot);
    ASSERT_TRUE(play.Loaded());
    EXPECT_GT(play.Lit(0, 480, 800, 120), 0.01) << "the HUD: this is play";
    EXPECT_GT(play.Lit(0, 0, 800, 480), 0.05) << "the level";
    EXPECT_TRUE(fs::exists(dir + "/data/nightshaft/last.demo")) << "the recording goes to the XDG data folder";
    EXPECT_EQ(Tree(Prefix), before) << "the game wrote inside its prefix";

    const TGameRun version = RunGame(Prefix + "/games/nightshaft", dir, "", 20, {}, {"--version"});
    EXPECT_EQ(version.Out, std::string("nightshaft ") + NIGHTSHAFT_VERSION + "\n");
    fs::remove_all(dir);
}

TEST_F(Install, TheDesktopEntryAndTheMetadataPassTheirValidators)
{
    const std::string desktop = Prefix + "/share/applications/" + AppId + ".desktop";
    const std::string metainfo = Prefix + "/share/metainfo/" + AppId + ".metainfo.xml";
    const std::string log = Root + "/validate.log";
    EXPECT_EQ(Shell("desktop-file-validate '" + desktop + "'", log), 0) << ReadAll(log);
    EXPECT_EQ(ReadAll(log), "") << "desktop-file-validate warns";
    // The installed metadata, and the same with the screenshots at an
    // address, as it is when NIGHTSHAFT_SCREENSHOT_URL is set.
    for (const std::string& file : {metainfo, std::string(GAME_METAINFO_CHECK_DIR) + "/" + AppId + ".metainfo.xml"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(AppStreamAccepts(file, log)) << ReadAll(log);
    }
    EXPECT_NE(ReadAll(std::string(GAME_METAINFO_CHECK_DIR) + "/" + AppId + ".metainfo.xml").find("<screenshots>"),
              std::string::npos);

    // The entry starts the installed program by name and shows the installed icon.
    const std::string entry = ReadAll(desktop);
    EXPECT_NE(entry.find("\nExec=nightshaft\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=nightshaft\n"), std::string::npos) << entry;
    // Named and summed up in English and Russian in both, the metadata with
    // the licence and this release's date.
    const std::string meta = ReadAll(metainfo);
    for (const char* line : {"\nName=Night Shaft\n", "\nName[ru]=Ночная шахта\n", "\nComment=", "\nComment[ru]="})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    for (const std::string& element :
         {std::string("<name>Night Shaft</name>"), std::string("<name xml:lang=\"ru\">Ночная шахта</name>"),
          std::string("<summary>"), std::string("<summary xml:lang=\"ru\">"),
          std::string("<project_license>Zlib</project_license>"),
          std::string("<release version=\"") + NIGHTSHAFT_VERSION + "\" date=\"2026-12-17\">"})
        EXPECT_NE(meta.find(element), std::string::npos) << element;
}

TEST_F(Install, TheManualPageShowsEveryOptionAndGivesManNoWarning)
{
    const std::string page = Prefix + "/share/man/man6/nightshaft.6.gz";
    const std::string text = Root + "/man.txt", warnings = Root + "/man-warnings.txt";
    // As lintian reads a page: every warning of groff shown.
    ASSERT_EQ(Shell("LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z '" + page +
                        "' 2> '" + warnings + "' >/dev/null && LC_ALL=C.UTF-8 man -l '" + page + "'",
                    text),
              0)
        << ReadAll(text);
    EXPECT_EQ(ReadAll(warnings), "");
    const std::string shown = ReadAll(text);
    for (const char* section : {"NAME", "SYNOPSIS", "OPTIONS", "KEYS", "GAMEPAD", "FILES", "ENVIRONMENT"})
        EXPECT_NE(shown.find(std::string("\n") + section + "\n"), std::string::npos) << section;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "NIGHTSHAFT_DRAWING", "settings.ini", "scores.txt",
                                 "last.demo", "/usr/share/games/nightshaft/Data/"})
        EXPECT_NE(shown.find(variable), std::string::npos) << variable;

    // Every option the program's usage names is in the page.
    const TGameRun usage = RunGame(Prefix + "/games/nightshaft", Root, "", 20, {}, {"--help"});
    ASSERT_EQ(usage.ExitCode, 0);
    size_t options = 0;
    for (size_t at = usage.Out.find("--"); at != std::string::npos; at = usage.Out.find("--", at + 2)) {
        const std::string option = usage.Out.substr(at, usage.Out.find_first_not_of("-abcdefghijklmnopqrstuvwxyz", at) - at);
        EXPECT_NE(shown.find(option), std::string::npos) << option << " is not in the manual page";
        options++;
    }
    EXPECT_GE(options, 5u) << usage.Out;
}

// The build's screenshots for the metadata, at the game's size, each showing
// what its caption says.
TEST(Screenshots, TheBuildShowsTheDifficultyChoiceAFightAndTheStatistics)
{
    const std::string dir = GAME_SCREENSHOT_DIR;
    const TPicture choice(dir + "/choice.png"), fight(dir + "/fight.png"), statistics(dir + "/statistics.png");
    ASSERT_TRUE(choice.Loaded() && fight.Loaded() && statistics.Loaded()) << "800 by 600 pictures in " << dir;

    EXPECT_GT(choice.Lit(250, 140, 300, 30), 0.05) << "the choice's title";
    for (int32_t y : {220, 290, 360, 430})
        EXPECT_GT(choice.Lit(266, y, 64, 64), 0.5) << "the picture of the difficulty at " << y;

    EXPECT_GT(fight.White(10, 580, 128, 6), 0.5) << "the health bar: this is play";
    EXPECT_GT(fight.Lit(200, 150, 400, 300), 0.15) << "the level";
    const double blood =
        fight.Share(300, 220, 300, 120, [](int R, int G, int B) { return R > 150 && G < 60 && B < 60; });
    EXPECT_GT(blood, 0.001) << "blood near the player: a fight";

    // The statistics of the kept game, as its own test knows them in English,
    // the metadata's language.
    const TPicture known(std::string(TEST_SOURCE_DIR) + "/e2e/golden/golden_game_over_en.png");
    ASSERT_TRUE(known.Loaded());
    EXPECT_EQ(statistics.Lit(0, 480, 800, 120), 0) << "no HUD: play has ended";
    EXPECT_EQ(statistics.Unlike(known, 180, 140, 440, 130), 0) << "the title and the statistics";
}

// The .deb that `cpack -G DEB` makes: the installed tree under /usr as
// Debian lays out a game, the libraries it needs, nothing of the build's own,
// its licence and changelog where Debian looks for them; lintian (pedantic)
// finds no error and gives no warning, and the metadata and the desktop
// entry in it pass their validators.
TEST(Package, TheDebianPackageHoldsTheInstalledTreeAndPassesLintian)
{
    const std::string dir = MakeTempDir("package");
    const std::string log = dir + "/cpack.log";
    ASSERT_EQ(Shell("cd '" + std::string(BUILD_DIR) + "' && '" + CPACK_COMMAND + "' -G DEB -B '" + dir + "'", log), 0)
        << ReadAll(log);
    const std::string deb = dir + "/nightshaft_" + NIGHTSHAFT_VERSION + "_amd64.deb";
    ASSERT_TRUE(fs::exists(deb)) << ReadAll(log);

    ASSERT_EQ(Shell("dpkg-deb -c '" + deb + "'", dir + "/files.txt"), 0);
    const std::string files = ReadAll(dir + "/files.txt");
    for (const std::string& file :
         std::initializer_list<std::string>{"./usr/games/nightshaft", "./usr/lib/games/nightshaft/KESTA.so",
          "./usr/share/games/nightshaft/Data/Maps/First.bmp", "./usr/share/applications/" + AppId + ".desktop",
          "./usr/share/metainfo/" + AppId + ".metainfo.xml", "./usr/share/icons/hicolor/48x48/apps/nightshaft.png",
          "./usr/share/man/man6/nightshaft.6.gz", "./usr/share/doc/nightshaft/levels.md",
          "./usr/share/doc/nightshaft/copyright", "./usr/share/doc/nightshaft/changelog.gz"})
        EXPECT_NE(files.find(" " + file + "\n"), std::string::npos) << file;
    for (const char* stray : {"gui-gallery", "datagen", "_tests", "/Engine/", "CMake", "build/", "./usr/bin/"})
        EXPECT_EQ(files.find(stray), std::string::npos) << stray << " is in the package";

    ASSERT_EQ(Shell("dpkg-deb -f '" + deb + "' Package Version Section Maintainer Depends", dir + "/fields.txt"), 0);
    const std::string fields = ReadAll(dir + "/fields.txt");
    EXPECT_NE(fields.find("Package: nightshaft\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find(std::string("Version: ") + NIGHTSHAFT_VERSION + "\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find("Section: games\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find(std::string("Maintainer: ") + NIGHTSHAFT_MAINTAINER + "\n"), std::string::npos) << fields;
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0", "zlib1g", "libc6"})
        EXPECT_NE(fields.find(library), std::string::npos) << library << " missing from\n" << fields;

    // --fail-on: a non-zero exit for any error or warning; the report names them.
    const std::string report = dir + "/lintian.txt";
    EXPECT_EQ(Shell("lintian --pedantic --fail-on error,warning '" + deb + "'", report), 0) << ReadAll(report);
    EXPECT_TRUE(ReportsNoProblem(ReadAll(report))) << ReadAll(report);

    // What the package holds, as it would be installed.
    const std::string root = dir + "/root";
    ASSERT_EQ(Shell("dpkg-deb -x '" + deb + "' '" + root + "'", log), 0) << ReadAll(log);
    EXPECT_TRUE(AppStreamAccepts(root + "/usr/share/metainfo/" + AppId + ".metainfo.xml", log)) << ReadAll(log);
    EXPECT_EQ(Shell("desktop-file-validate '" + root + "/usr/share/applications/" + AppId + ".desktop'", log), 0)
        << ReadAll(log);
    // The changelog's newest entry is this version, and the copyright file
    // is the machine-readable kind with the licence the metadata names.
    ASSERT_EQ(Shell("zcat '" + root + "/usr/share/doc/nightshaft/changelog.gz'", log), 0);
    EXPECT_EQ(ReadAll(log).rfind(std::string("nightshaft (") + NIGHTSHAFT_VERSION + ") ", 0), 0u) << ReadAll(log);
    const std::string copyright = ReadAll(root + "/usr/share/doc/nightshaft/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    EXPECT_NE(copyright.find("\nLicense: Zlib\n This software is provided 'as-is'"), std::string::npos) << copyright;
    fs::remove_all(dir);
}

}  // namespace
