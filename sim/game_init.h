// The world's start: what the game's initialise procedure does for the
// world, a new game, the levels, and the reset that puts everything back for
// tests.
#pragma once

#include "level_image.h"

// The world's part of the game's start (the program's initialise procedure
// runs it once the random generator is seeded and the GUI toolkit, which
// switches the sound on, has started): places the rain, loads every asset,
// gives the player the pistol, starts the music and loads the level.
void StartWorld(void);

// A new game after the statistics screen, as a fresh program would start
// it: every list, the player with his pistol, the statistics and the lifts as
// at start, the level as its file gave it (walls shot away and pickups taken
// come back), the attack music and the rain stopped and the game's music from
// its start; then the difficulty choice. The assets stay loaded and the
// random generator goes on. No disk access: the level was kept as loaded.
void NewGame(void);

// Set by GameInit when the level could not be loaded: it has shown why and
// asked the engine to quit, and the program ends with a failure code.
extern bool GameInitFailed;

// The level the game comes with, by its name in Data/Maps/.
constexpr const char* ShippedLevelName = "First";

// Loads "Data/Maps/" + Name + ".bmp" and puts the player at its start (where
// he stands when it marks none), on the first level with that level's health. False (LevelError says why) when the
// level cannot be read; the player is then left as he was.
bool StartLevel(const char* Name);
// The same for a level picture already read (a player's own), named Name in
// LevelError; it takes the picture (LoadLevelImage).
bool StartLevelImage(TLevelImage& Image, const char* Name);

// The level GameInit plays instead of the shipped one (the command line's
// --level): its path (absolute; empty for the shipped level), and its
// picture, read from the file once before the window opened and checked.
// GameInit plays that picture, not the file again, and takes it.
enum { ChosenLevelSize = 4096 };
extern char ChosenLevel[ChosenLevelSize];
extern TLevelImage ChosenLevelImage;

// Everything StartWorld fills and every world global back to its
// program-start value: the world, the map, the tables' handles and frames,
// the asset handles and the player's files (none found yet), and no level
// chosen.
void ResetSim(void);
