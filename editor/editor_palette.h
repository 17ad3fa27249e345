// The level editor's palette: every colour the level legend gives a meaning,
// grouped for the screen and named for the player, and the naming of any
// colour a cell may hold, as the level loader reads it.
#pragma once
#include <stdint.h>

#include "u_const.h"

// TPaletteEntry.Group: how the screen groups the entries.
enum {
    PaletteGroupSpace = 0,      // open space
    PaletteGroupWall = 1,       // the wall materials
    PaletteGroupStart = 2,      // the player's start
    PaletteGroupPickup = 3,     // antidote, weapons, boxes of clips
    PaletteGroupSpawn = 4,      // where zombies appear
    PaletteGroupLift = 5,       // lift stops
    PaletteGroupCount = 6,
};

struct TPaletteEntry {
    int32_t Colour;         // red + 256 * green + 65536 * blue
    int32_t Group;          // PaletteGroup...
    const char* Name;       // English, for the catalogs (Tr): short enough for a status line
};

// Open space, the 13 wall materials in MapLegend's order, the start, the
// antidote, the 5 weapons, the 5 boxes of clips, one spawn place, the two
// kinds of lift lower stop and the lift upper stop.
enum {
    PaletteOpenSpace = 0,
    PaletteFirstWall = 1,       // material m is at PaletteFirstWall + m - 1
    PaletteStart = PaletteFirstWall + MaterialCount,
    PaletteAntidote,
    PaletteFirstWeapon,         // weapon row n at PaletteFirstWeapon + n
    PaletteFirstClips = PaletteFirstWeapon + WeaponCount,
    PaletteSpawn = PaletteFirstClips + WeaponCount,
    PaletteLiftAtBottom,
    PaletteLiftAtTop,
    PaletteLiftStop,
    PaletteSize,
};

extern const TPaletteEntry Palette[PaletteSize];

// The palette entry a colour is read as: its own; the spawn entry for any
// spawn place's colour (the game picks each zombie's kind itself); concrete
// for a colour the legend does not name, as the loader makes it a wall.
int32_t PaletteEntryOf(int32_t Colour);
// The name of what a cell of that colour holds, for the status line.
const char* CellColourName(int32_t Colour);
// True when the loader makes a cell of that colour a wall.
bool IsWallColour(int32_t Colour);
