// Level maps: the grid read from a level image, and the tile query.
#pragma once
#include <stdint.h>

#include "fpu.h"

enum {
    TileFloor = 0,
    TileWall = 1,
    TileMagazine = 2,
    TileWeapon = 3,
    TileAntidote = 4,
};

struct TMapCell {
    int32_t Kind;
    uint8_t Variant;    // wall material 1..13, or the weapon 0..4 of a pickup
    int32_t Value;      // wall hit points, or clips left in a box
};

extern int32_t MapWidth;
extern int32_t MapHeight;
// MapWidth columns of MapHeight cells each; use MapCell to address one.
extern TMapCell* MapGrid;

// The cell at column C, row R; C and R must be inside the map.
inline TMapCell& MapCell(int32_t C, int32_t R)
{
    return MapGrid[(int64_t)C * MapHeight + R];
}

// Reads "Data/Maps/" + Name + ".bmp" into the grid, the lifts and the spawn
// points, and sets the player's start, level and health. Answers false, with
// the grid left empty and a reason in LevelError, when the image is missing
// or damaged.
bool LoadLevel(const char* Name);
extern char LevelError[256];

// The cell a world coordinate lies in: Round(V - 0.5).
inline int32_t CellOf(long double V)
{
    return Round(V - 0.5L);
}

// True when the cell lies outside the map or is a wall.
inline bool IsSolidCell(int32_t C, int32_t R)
{
    if (C < 0 || R < 0 || C >= MapWidth || R >= MapHeight)
        return true;
    return MapCell(C, R).Kind == TileWall;
}

// True when the world point (X, Y) lies outside the map or in a wall cell.
// Inline, as the rounding is: every particle asks it every tick.
inline bool IsWall(float X, float Y)
{
    return IsSolidCell(CellOf(X), CellOf(Y));
}

// Frees the grid (end of program, and tests).
void FreeLevel(void);
