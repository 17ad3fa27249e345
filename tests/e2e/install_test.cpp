// The game as a Linux desktop gets it: installed into a prefix of its own,
// started from a folder that has nothing to do with it (even one with a
// Data/ folder of its own), played to the play screen and quit; the desktop
// entry and the metadata pass their validators; and the Debian package holds
// exactly that tree and names the libraries it needs.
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
         std::initializer_list<std::string>{"bin/nightshaft", "lib/nightshaft/KESTA.so", "share/nightshaft/Data/Maps/First.bmp",
          "share/nightshaft/Data/Sound/game.ogg", "share/applications/" + AppId + ".desktop",
          "share/metainfo/" + AppId + ".metainfo.xml", "share/icons/hicolor/16x16/apps/nightshaft.png",
          "share/icons/hicolor/48x48/apps/nightshaft.png", "share/icons/hicolor/256x256/apps/nightshaft.png",
          "share/doc/nightshaft/levels.md", "share/doc/nightshaft/example.bmp", "share/doc/nightshaft/example.png"})
        EXPECT_TRUE(fs::is_regular_file(Prefix + "/" + file)) << file;
    EXPECT_FALSE(fs::exists(Prefix + "/share/nightshaft/Data/Engine")) << "the engine lives in lib/, once";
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

    const TGameRun run = RunGame(Prefix + "/bin/nightshaft", dir,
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

    const TGameRun version = RunGame(Prefix + "/bin/nightshaft", dir, "", 20, {}, {"--version"});
    EXPECT_EQ(version.Out, std::string("nightshaft ") + NIGHTSHAFT_VERSION + "\n");
    fs::remove_all(dir);
}

TEST_F(Install, TheDesktopEntryAndTheMetadataPassTheirValidators)
{
    const std::string log = Root + "/validate.log";
    EXPECT_EQ(Shell("desktop-file-validate '" + Prefix + "/share/applications/" + AppId + ".desktop'", log), 0)
        << ReadAll(log);
    EXPECT_EQ(ReadAll(log), "") << "desktop-file-validate warns";
    EXPECT_EQ(Shell("appstreamcli validate --no-net '" + Prefix + "/share/metainfo/" + AppId + ".metainfo.xml'", log), 0)
        << ReadAll(log);
    // The entry starts the installed program by name and shows the installed icon.
    const std::string entry = ReadAll(Prefix + "/share/applications/" + AppId + ".desktop");
    EXPECT_NE(entry.find("\nExec=nightshaft\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=nightshaft\n"), std::string::npos) << entry;
}

// The .deb that `cpack -G DEB` makes: the installed tree under /usr, the
// libraries it needs, and nothing of the build's own.
TEST(Package, TheDebianPackageHoldsTheInstalledTreeAndNamesItsLibraries)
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
         std::initializer_list<std::string>{"./usr/bin/nightshaft", "./usr/lib/nightshaft/KESTA.so", "./usr/share/nightshaft/Data/Maps/First.bmp",
          "./usr/share/applications/" + AppId + ".desktop", "./usr/share/metainfo/" + AppId + ".metainfo.xml",
          "./usr/share/icons/hicolor/48x48/apps/nightshaft.png", "./usr/share/doc/nightshaft/levels.md"})
        EXPECT_NE(files.find(" " + file + "\n"), std::string::npos) << file;
    for (const char* stray : {"gui-gallery", "datagen", "_tests", "/Engine/", "CMake", "build/"})
        EXPECT_EQ(files.find(stray), std::string::npos) << stray << " is in the package";

    ASSERT_EQ(Shell("dpkg-deb -f '" + deb + "' Package Version Section Depends", dir + "/fields.txt"), 0);
    const std::string fields = ReadAll(dir + "/fields.txt");
    EXPECT_NE(fields.find("Package: nightshaft\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find(std::string("Version: ") + NIGHTSHAFT_VERSION + "\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find("Section: games\n"), std::string::npos) << fields;
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0", "zlib1g", "libc6"})
        EXPECT_NE(fields.find(library), std::string::npos) << library << " missing from\n" << fields;
    fs::remove_all(dir);
}

}  // namespace
