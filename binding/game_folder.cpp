#include "game_folder.h"

#include <unistd.h>

#include <climits>
#include <cstring>

void EnterGameFolder(void)
{
    if (access("Data", F_OK) == 0)
        return;
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    exe[n] = 0;
    char* slash = strrchr(exe, '/');
    if (slash == nullptr)
        return;
    *slash = 0;
    if (chdir(exe) != 0)
        return;
}
