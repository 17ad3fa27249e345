// The real game with one of its data files damaged: deleted, cut to half, or
// with its bytes scrambled past the header. For every file under Data/ the
// game goes through intro, choice and a few seconds of fighting and quits: it
// plays on with a stand-in, or ends with a clear message naming the file;
// never a crash, a hang or a sanitizer report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_process.h"

namespace fs = std::filesystem;

namespace {

// Every data file, as a path under the game folder ("Data/Sound/rain.wav").
// The engine library is code, not data: a damaged one is the system's
// loader's business (a missing or lacking one has its own tests).
std::vector<std::string> DataFiles()
{
    std::vector<std::string> files;
    const fs::path game(GAME_DIR);
    std::error_code error;
    for (fs::recursive_directory_iterator it(game / "Data", error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() != ".so")
            files.push_back(fs::relative(it->path(), game).string());
    std::sort(files.begin(), files.end());
    return files;
}

enum TDamage { Deleted, Halved, Scrambled };

const char* const DamageNames[] = {"deleted", "halved", "scrambled"};

// Bytes past the first HeaderBytes become a fixed pseudo-random stream, so a
// failure repeats.
const size_t HeaderBytes = 64;

std::string ReadFileBytes(const fs::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Damage(const fs::path& Original, const fs::path& Copy, TDamage How)
{
    if (How == Deleted)
        return;
    std::string bytes = ReadFileBytes(Original);
    if (How == Halved)
        bytes.resize(bytes.size() / 2);
    else {
        uint32_t state = 2463534242u;
        for (size_t i = HeaderBytes; i < bytes.size(); i++) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            bytes[i] = (char)(state >> 24);
        }
    }
    std::ofstream(Copy, std::ios::binary) << bytes;
}

// A game folder whose Data/ links to the real files, all but Damaged, which
// is a damaged copy (or missing).
std::string GameFolderWithDamaged(const std::string& Damaged, TDamage How)
{
    const std::string dir = MakeTempDir("damaged");
    const fs::path game(GAME_DIR);
    for (fs::recursive_directory_iterator it(game / "Data"), end; it != end; ++it) {
        const fs::path relative = fs::relative(it->path(), game);
        const fs::path target = fs::path(dir) / relative;
        if (it->is_directory())
            fs::create_directories(target);
        else if (relative.string() != Damaged)
            fs::create_symlink(it->path(), target);
        else
            Damage(it->path(), target, How);
    }
    return dir;
}

// Intro, the hardest difficulty, then four seconds of play while zombies
// come: walking both ways, a jump, firing, a reload, switching weapons, a
// lift call and a medkit, and quit.
const char* const FightAndQuit =
    "300 tap 13\n"
    "800 tap 52\n"
    "1000 mousemove 700 280\n"
    "1100 keydown 68\n"
    "1200 buttondown 1\n"
    "2000 buttonup 1\n"
    "2100 tap 82\n"
    "2300 tap 87\n"
    "2600 keyup 68\n"
    "2700 keydown 65\n"
    "2900 wheelup\n"
    "3000 buttondown 1\n"
    "3100 buttonup 1\n"
    "3200 buttondown 0\n"
    "3300 buttonup 0\n"
    "3400 tap 77\n"
    "3600 keyup 65\n"
    "3700 wheeldown\n"
    "3800 buttondown 1\n"
    "4800 buttonup 1\n"
    "5000 quit\n";

class DamagedData : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedData, PlaysOnOrEndsNamingTheFile)
{
    const std::string file = GetParam();
    for (TDamage how : {Deleted, Halved, Scrambled}) {
        const std::string what = file + " " + DamageNames[how];
        const std::string dir = GameFolderWithDamaged(file, how);
        const TGameRun run = RunGame(GAME_BINARY, dir, FightAndQuit, 120);
        fs::remove_all(dir);
        EXPECT_FALSE(run.TimedOut) << what << ": hung";
        ASSERT_TRUE(run.ExitCode == 0 || run.ExitCode == 1) << what << ": ended by a signal or with " << run.ExitCode
                                                            << "\n" << run.Err;
        EXPECT_EQ(run.Err.find("runtime error"), std::string::npos) << what << "\n" << run.Err;
        if (run.ExitCode == 1) {
            EXPECT_NE(run.Err.find(file), std::string::npos) << what << ": ended without naming the file\n" << run.Err;
        }
        // A file that is not there is always named, whether the game goes on or not.
        if (how == Deleted) {
            EXPECT_NE(run.Err.find(file), std::string::npos) << what << ": not named\n" << run.Err;
        }
    }
}

// The level is the one file the game cannot stand in for: without it, or cut
// short, the game names it and ends.
TEST(DamagedLevel, MissingOrCutShortEndsTheGameNamingIt)
{
    const std::string level = "Data/Maps/First.bmp";
    for (TDamage how : {Deleted, Halved}) {
        const std::string dir = GameFolderWithDamaged(level, how);
        const TGameRun run = RunGame(GAME_BINARY, dir, FightAndQuit, 120);
        fs::remove_all(dir);
        EXPECT_EQ(run.ExitCode, 1) << DamageNames[how] << "\n" << run.Err;
        EXPECT_NE(run.Err.find(level), std::string::npos) << DamageNames[how] << "\n" << run.Err;
    }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& Info)
{
    std::string name = Info.param.substr(Info.param.find('/') + 1);
    for (char& c : name)
        if (!isalnum((unsigned char)c))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedData, ::testing::ValuesIn(DataFiles()), TestName);

TEST(DamagedData, TheGameHasDataFilesToDamage)
{
    // An empty list would pass every case above without running one.
    EXPECT_GT(DataFiles().size(), 100u);
}

}  // namespace
