/*
 * Starts the game binary as a child process with a prepared environment, a working folder and
 * redirected output, then polls it until it ends or a deadline passes, and collects its exit code,
 * peak memory and printed text. RunGame first copies the inherited environment, dropping every
 * variable it manages and each one ExtraEnv names, then appends its defaults and finally the
 * ExtraEnv entries. Standard output and error go to files in WorkDir that are read back after the
 * wait, so WorkDir must already exist and be writable; MakeTempDir provides such a folder.
 */
#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

// mkdtemp rewrites the trailing six X's in place, so it needs a writable, NUL-terminated copy of
// the pattern; if it fails, the result is an empty string.
std::string MakeTempDir(const std::string& Tag)
{
    std::string pattern = "/tmp/nightshaft-" + Tag + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    const char* dir = mkdtemp(buf.data());
    return dir ? dir : "";
}

std::string ReadFileBytes(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> ReadFileLines(const std::string& Path)
{
    std::ifstream in(Path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// "-NAME" in the extra environment takes NAME away.
static bool Unset(const std::string& Entry)
{
    // An empty entry does not count as a removal.
    return !Entry.empty() && Entry[0] == '-';
}

// Whether the extra environment sets or takes away Name.
static bool Mentions(const std::vector<std::string>& ExtraEnv, const std::string& Name)
{
    // rfind(..., 0) is a prefix test, and the required "=" keeps "LANG" from matching
    // "LANGUAGE=en".
    for (const std::string& e : ExtraEnv)
        if (e == "-" + Name || e.rfind(Name + "=", 0) == 0)
            return true;
    return false;
}

TGameRun RunGame(const std::string& Binary, const std::string& WorkDir, const std::string& Script,
                 double TimeoutSeconds, const std::vector<std::string>& ExtraEnv, const std::vector<std::string>& Args,
                 const std::function<void(int Pid)>& Watch)
{
    TGameRun run;
    std::vector<std::string> env;
    // Inherited values of these variables are always dropped, so nothing from the tester's shell
    // reaches the game; NIGHTSHAFT_HASH_LOG is added back only if ExtraEnv sets it.
    const char* const own[] = {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "KESTA_SCRIPT=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=",
                               "NIGHTSHAFT_HASH_LOG=", "LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="};
    for (char** e = environ; *e; e++) {
        const std::string v = *e;
        bool ours = false;
        for (const char* o : own)
            ours = ours || v.rfind(o, 0) == 0;
        for (const std::string& x : ExtraEnv)
            ours = ours || v.rfind(Unset(x) ? x.substr(1) + "=" : x.substr(0, x.find('=') + 1), 0) == 0;
        if (!ours)
            env.push_back(v);
    }
    if (!Mentions(ExtraEnv, "SDL_VIDEODRIVER"))
        env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    // The game's language is the run's, never the tester's.
    if (!Mentions(ExtraEnv, "LANGUAGE") && !Mentions(ExtraEnv, "LC_ALL") && !Mentions(ExtraEnv, "LC_MESSAGES") &&
        !Mentions(ExtraEnv, "LANG"))
        env.push_back("LANGUAGE=en");
    if (!Mentions(ExtraEnv, "XDG_DATA_HOME"))
        env.push_back("XDG_DATA_HOME=" + WorkDir + "/data");
    if (!Mentions(ExtraEnv, "XDG_CONFIG_HOME"))
        env.push_back("XDG_CONFIG_HOME=" + WorkDir + "/config");
    // The script file is written before the spawn, at a path under WorkDir.
    if (!Script.empty()) {
        const std::string path = WorkDir + "/script.txt";
        std::ofstream(path) << Script;
        env.push_back("KESTA_SCRIPT=" + path);
    }
    for (const std::string& e : ExtraEnv)
        if (!Unset(e))
            env.push_back(e);
    // envp points into the strings in env, which stay alive until posix_spawn returns.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string outPath = WorkDir + "/stdout.txt", errPath = WorkDir + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard input is /dev/null, so the game never waits on a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // File actions run in order, so the output files are opened before the chdir and a relative
    // WorkDir still resolves against the test's own directory.
    posix_spawn_file_actions_addchdir_np(&actions, WorkDir.c_str());

    std::vector<std::string> args = {Binary};
    args.insert(args.end(), Args.begin(), Args.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // If the spawn fails, the run comes back with ExitCode -1, TimedOut false and empty output.
    if (posix_spawn(&pid, Binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutSeconds);
    int status = 0;
    struct rusage usage = {};
    for (;;) {
        // WNOHANG lets the loop check the deadline and call Watch about every 10 ms.
        const pid_t r = wait4(pid, &status, WNOHANG, &usage);
        if (r == pid)
            break;
        if (Watch)
            Watch(pid);
        if (std::chrono::steady_clock::now() > deadline) {
            // The blocking wait after SIGKILL reaps the child and fills in usage.
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            run.TimedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A death by signal or a timeout leaves ExitCode at -1.
    if (!run.TimedOut && WIFEXITED(status))
        run.ExitCode = WEXITSTATUS(status);
    run.PeakRssKb = usage.ru_maxrss;
    // The output is read even after a timeout, so whatever the game printed before the kill is
    // still kept.
    run.Out = ReadFileBytes(outPath);
    run.Err = ReadFileBytes(errPath);
    return run;
}
