// Runs the real game binary as a player's machine would, under SDL's dummy
// drivers, and collects what it printed and how it ended.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct TGameRun {
    int ExitCode = -1;       // -1: killed by a signal or timed out
    bool TimedOut = false;
    std::string Out, Err;
    long PeakRssKb = 0;      // the process's peak resident memory, as the kernel kept it
};

// Starts Binary with WorkDir as its working directory and the dummy video and
// audio drivers; Script (if not empty) is written to WorkDir/script.txt and
// named in KESTA_SCRIPT. The game's own recording and best runs go under
// WorkDir/data (XDG_DATA_HOME) and its settings under WorkDir/config
// (XDG_CONFIG_HOME), never into the home folder, and it speaks English
// (LANGUAGE=en, the tester's LANG and LC_* left out), unless ExtraEnv says
// otherwise ("NAME=value" sets, "-NAME" takes a variable away, the video
// driver included; naming any of LANGUAGE, LC_ALL, LC_MESSAGES and LANG
// leaves the language to them). The run is killed after TimeoutSeconds. Watch, if given,
// is called with the process id every few milliseconds while it runs.
TGameRun RunGame(const std::string& Binary, const std::string& WorkDir, const std::string& Script,
                 double TimeoutSeconds = 60, const std::vector<std::string>& ExtraEnv = {},
                 const std::vector<std::string>& Args = {}, const std::function<void(int Pid)>& Watch = {});

// The lines of a text file (a hash log), without their line ends.
std::vector<std::string> ReadFileLines(const std::string& Path);

// A fresh, empty temporary folder.
std::string MakeTempDir(const std::string& Tag);

// A file's bytes ("" when it cannot be read), and its lines without their ends.
std::string ReadFileBytes(const std::string& Path);
std::vector<std::string> ReadFileLines(const std::string& Path);
