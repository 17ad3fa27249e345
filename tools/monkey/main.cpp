// monkey <seed> <virtual minutes> [screenshot every N minutes] [screenshot prefix]
// Prints a monkey player's script for the engine's scripted mode.
#include <stdio.h>
#include <stdlib.h>

#include "monkey.h"

int main(int Argc, char** Argv)
{
    if (Argc < 3 || Argc > 5) {
        fprintf(stderr, "usage: %s <seed> <virtual minutes> [screenshot every N minutes] [screenshot prefix]\n", Argv[0]);
        return 2;
    }
    TMonkeyOptions options;
    options.Seed = strtoull(Argv[1], nullptr, 10);
    options.Minutes = atoll(Argv[2]);
    if (Argc > 3)
        options.ShotEveryMinutes = atoll(Argv[3]);
    if (Argc > 4)
        options.ShotPrefix = Argv[4];
    if (options.Minutes < 1) {
        fprintf(stderr, "the run needs at least one virtual minute\n");
        return 2;
    }
    fputs(MonkeyScript(options).c_str(), stdout);
    return 0;
}
