// The monkey player: a long random script for the engine's scripted mode from
// a seed, for soak runs. It hammers the game's keys, buttons, wheel and
// cursor, leaves the intro and chooses a difficulty again and again (the keys
// do nothing where they mean nothing), never presses Escape until the end,
// then quits. The same seed always gives the same script.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

struct TMonkeyOptions {
    uint64_t Seed = 1;
    int64_t Minutes = 5;            // virtual minutes before Escape and quit
    int64_t ShotEveryMinutes = 1;   // a screenshot at every such minute mark; 0 for none
    std::string ShotPrefix = "monkey";  // screenshots go to <prefix>-<minute>.png
    std::vector<std::string> Extra;     // more "<ms> <command>" lines, merged in time order
};

std::string MonkeyScript(const TMonkeyOptions& Options);
