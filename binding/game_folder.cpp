#include "game_folder.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

// From the installed program's folder to the data's and to the engine
// library, as the install rules lay them out (CMake passes them in).
#ifndef NIGHTSHAFT_DATA_FROM_BIN
#define NIGHTSHAFT_DATA_FROM_BIN "../share/games/nightshaft"
#endif
#ifndef NIGHTSHAFT_ENGINE_FROM_BIN
#define NIGHTSHAFT_ENGINE_FROM_BIN "../lib/games/nightshaft/KESTA.so"
#endif

static const char* const BuildEngine = "Data\\Engine\\KESTA.dll";
static char InstalledEngine[PATH_MAX];

// The folder of the running program, without a slash at the end.
static bool ProgramFolder(char* Out)
{
    const ssize_t n = readlink("/proc/self/exe", Out, PATH_MAX - 1);
    if (n <= 0)
        return false;
    Out[n] = 0;
    char* slash = strrchr(Out, '/');
    if (slash == nullptr)
        return false;
    *slash = 0;
    return true;
}

// Installed, the program trusts only its own prefix: a Data/ folder where it
// was started (with an engine library in it) is nothing of the game's.
static bool EnterInstalledFolder(const char* Program)
{
    char data[PATH_MAX], engine[PATH_MAX];
    if ((size_t)snprintf(data, sizeof data, "%s/%s", Program, NIGHTSHAFT_DATA_FROM_BIN) >= sizeof data ||
        (size_t)snprintf(engine, sizeof engine, "%s/%s", Program, NIGHTSHAFT_ENGINE_FROM_BIN) >= sizeof engine)
        return false;
    char probe[PATH_MAX];
    if ((size_t)snprintf(probe, sizeof probe, "%s/Data", data) >= sizeof probe || access(probe, F_OK) != 0 ||
        access(engine, F_OK) != 0 || chdir(data) != 0)
        return false;
    memcpy(InstalledEngine, engine, sizeof engine);
    return true;
}

void EnterGameFolder(void)
{
    InstalledEngine[0] = 0;
    char program[PATH_MAX];
    const bool known = ProgramFolder(program);
    if (known && EnterInstalledFolder(program))
        return;
    if (access("Data", F_OK) == 0 || !known)
        return;
    if (chdir(program) != 0)
        return;
}

const char* GameEngineLibrary(void)
{
    return InstalledEngine[0] != 0 ? InstalledEngine : BuildEngine;
}
