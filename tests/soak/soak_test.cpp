// The monkey soak: the real game under a long random script in the engine's
// scripted mode. It must end cleanly, with no sanitizer report, and its
// memory must stop growing once play is under way: the peak at the end may
// lie only a few megabytes above the peak after the first virtual minute.
//
// Five virtual minutes by default; scripts/soak.sh sets NIGHTSHAFT_SOAK_MINUTES
// and NIGHTSHAFT_SOAK_SEED for longer runs. Screenshots go to
// <build>/tests/e2e-screens/soak-<minute>.png (and soak-0m20s.png,
// soak-0m40s.png) for a look by eye.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "monkey.h"
#include "screens.h"

namespace fs = std::filesystem;

namespace {

const long AllowedGrowthKb = 8 * 1024;

int64_t EnvOr(const char* Name, int64_t Default)
{
    const char* v = getenv(Name);
    return v != nullptr && v[0] != 0 ? atoll(v) : Default;
}

// The peak resident memory so far, in kB, from /proc; 0 when unreadable.
long PeakKbOf(int Pid)
{
    std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return atol(line.c_str() + 6);
    return 0;
}

bool HasSanitizerReport(const std::string& Text)
{
    return Text.find("Sanitizer") != std::string::npos || Text.find("runtime error:") != std::string::npos;
}

TEST(Soak, TheMonkeyPlaysToTheEndWithoutAFaultOrGrowingMemory)
{
    TMonkeyOptions options;
    options.Minutes = EnvOr("NIGHTSHAFT_SOAK_MINUTES", 5);
    options.Seed = (uint64_t)EnvOr("NIGHTSHAFT_SOAK_SEED", 1);
    options.ShotEveryMinutes = EnvOr("NIGHTSHAFT_SOAK_SHOT_EVERY", options.Minutes <= 10 ? 1 : 5);
    options.ShotPrefix = ScreensDir + "/soak";

    const std::string dir = PlayFolder("soak");
    for (int64_t m = 0; m <= options.Minutes; m++)
        fs::remove(options.ShotPrefix + "-" + std::to_string(m) + ".png");
    // A screenshot of its own tells when the first virtual minute is over.
    options.Extra.push_back("60000 screenshot " + dir + "/first-minute.png");
    // Play itself, before the monkey is eaten (the game has no restart).
    for (const char* at : {"20", "40"}) {
        fs::remove(options.ShotPrefix + "-0m" + at + "s.png");
        options.Extra.push_back(std::string(at) + "000 screenshot " + options.ShotPrefix + "-0m" + at + "s.png");
    }
    const std::string script = MonkeyScript(options);
    // Under AddressSanitizer, freed blocks wait in a quarantine of 256 MB
    // that fills slowly for an hour and would pass for growth; a small one
    // fills within the first minute and still catches a use after free.
    const char* asan = getenv("ASAN_OPTIONS");
    const std::string inherited = asan != nullptr && asan[0] != 0 ? std::string(asan) + ":" : "";
    const std::vector<std::string> env = {"ASAN_OPTIONS=" + inherited + "quarantine_size_mb=4"};
    long peakAfterFirstMinute = 0;
    const auto start = std::chrono::steady_clock::now();
    const TGameRun run = RunGame(GAME_BINARY, dir, script, (double)EnvOr("NIGHTSHAFT_SOAK_TIMEOUT", 600 + options.Minutes * 240), env, {},
                                 [&](int Pid) {
                                     if (peakAfterFirstMinute == 0 && fs::exists(dir + "/first-minute.png"))
                                         peakAfterFirstMinute = PeakKbOf(Pid);
                                 });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("soak: seed %llu, %lld virtual minutes in %.0f s wall, exit %d, peak %ld kB after the first minute, %ld kB at the end\n",
           (unsigned long long)options.Seed, (long long)options.Minutes, wall, run.ExitCode, peakAfterFirstMinute, run.PeakRssKb);
    fs::remove_all(dir);

    ASSERT_FALSE(run.TimedOut) << "the game did not end";
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_FALSE(HasSanitizerReport(run.Err)) << run.Err;
    ASSERT_GT(peakAfterFirstMinute, 0) << "the first minute's mark was never seen";
    EXPECT_LE(run.PeakRssKb - peakAfterFirstMinute, AllowedGrowthKb);
    if (options.ShotEveryMinutes > 0) {
        EXPECT_TRUE(fs::exists(options.ShotPrefix + "-" + std::to_string(options.ShotEveryMinutes) + ".png"));
    }
}

}  // namespace
