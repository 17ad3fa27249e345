// Level maps: the grid read from a level image, and the tile query.
#pragma once
#include <stdint.h>

#include "fpu.h"

// The level is the world's too: the drawing sees it read-only. The check
// that no drawing unit writes the world compiles them with WORLD_READ_ONLY
// (tests/layers), which makes every world global const.
#ifdef WORLD_READ_ONLY
#define WORLD_CONST const
#else
#define WORLD_CONST
#endif

enum {
    TileFloor = 0,
    TileWall = 1,
    TileMagazine = 2,
    TileWeapon = 3,
    TileAntidote = 4,
};

// Pixels along a tile's side: the scale from the world (tiles) to world and
// screen pixels.
constexpr int32_t TilePixels = 16;

// A length in tiles as pixels, and back, worked out in long double.
inline long double TilesToPixels(long double Tiles)
{
    return TilePixels * Tiles;
}

inline long double PixelsToTiles(long double Pixels)
{
    return Pixels / TilePixels;
}

struct TMapCell {
    int32_t Kind;
    uint8_t Variant;    // wall material 1..13, or the weapon 0..4 of a pickup
    int32_t Value;      // wall hit points, or clips left in a box
};

extern WORLD_CONST int32_t MapWidth;
extern WORLD_CONST int32_t MapHeight;
// MapWidth columns of MapHeight cells each; use MapCell to address one.
extern WORLD_CONST TMapCell* WORLD_CONST MapGrid;

// The cell at column C, row R; C and R must be inside the map.
inline WORLD_CONST TMapCell& MapCell(int32_t C, int32_t R)
{
    return MapGrid[(int64_t)C * MapHeight + R];
}

// The lifts the level marks. TLift.State: the cycle runs waiting -> closing ->
// travelling -> opening -> waiting; the tick runs it, the drawing shows it.
enum {
    LiftWaiting = 0,
    LiftOpening = 1,
    LiftClosing = 2,
    LiftTravelling = 3,
};

struct TLift {
    int32_t X, Y;           // column and row of the bottom stop
    int32_t Height;         // rows from the bottom stop to the top stop
    float Doors;            // 0 open .. 1 shut
    float Travel;           // 0 bottom .. 1 top, while moving
    int32_t State;          // LiftWaiting, LiftOpening, LiftClosing, LiftTravelling
    bool AtTop;
};

struct TSpawnPoint {
    int32_t X, Y;
    int32_t Kind;           // zombie class
};

// The lifts and spawn points the level marks, as many as it marks: these two
// lists grow while the level loads and never in play.
extern WORLD_CONST TLift* WORLD_CONST Lifts;
extern WORLD_CONST int32_t LiftCount;
extern WORLD_CONST TSpawnPoint* WORLD_CONST SpawnPoints;
extern WORLD_CONST int32_t SpawnPointCount;

// The cell the level marks as the player's start: the last one marked, if
// it marks one.
extern bool LevelHasStart;
extern int32_t LevelStartX, LevelStartY;

// Reads "Data/Maps/" + Name + ".bmp" into the grid, the lifts, the spawn
// points and the start. Answers false, with the grid left empty and a reason
// in LevelError ("path: reason"), when the image is missing or damaged.
bool LoadLevel(const char* Name);
// The same for a level image anywhere: a player's own (--level).
bool LoadLevelFile(const char* Path);
// The grid, the lifts and the spawn points back as the last load left them
// (a new game), with no disk access and no allocation.
void RestoreLevel(void);
// Room for a whole path and its reason.
enum { LevelErrorSize = 4096 + 256 };
extern char LevelError[LevelErrorSize];

// A hand-made level must give the player somewhere to stand: a start, and a
// wall below it in its column for him to land on. Checks the level loaded
// from Path; false with the reason in LevelError. (The shipped level and the
// tests' small maps are not held to it: the game plays on any map.)
bool LevelPlayable(const char* Path);

// The CRC-32 of the file's bytes (zlib's), naming a level in a recording.
bool LevelFileCrc(const char* Path, uint32_t* Crc);

// The cell a world coordinate lies in: Round(V - 0.5).
inline int32_t CellOf(long double V)
{
    return Round(V - 0.5L);
}

// True when the cell lies outside the map or is a wall.
inline bool IsSolidCell(int32_t C, int32_t R)
{
    // Unsigned, a negative column or row is past the end: one test an axis.
    if ((uint32_t)C >= (uint32_t)MapWidth || (uint32_t)R >= (uint32_t)MapHeight)
        return true;
    return MapCell(C, R).Kind == TileWall;
}

// CellOf for a float, the quick way where it is the same: for 1 <= |V| <
// 2^30, V - 0.5 is exact in double as in long double, and the processor's
// double-to-integer conversion rounds it in the same mode (to nearest, set at
// start for both units) without ever overflowing. Elsewhere (near 0, where
// the double would round V - 0.5 itself, and far off the map) the long way.
inline int32_t FloatCellOf(float V)
{
#if GAME_SSE2
    const float a = __builtin_fabsf(V);
    if (a >= 1.0f && a < 0x1p30f)
        return RoundInRange((double)V - 0.5);
#endif
    return CellOf(V);
}

// True when the world point (X, Y) lies outside the map or in a wall cell.
// Inline, as the rounding is: every particle asks it every tick.
inline bool IsWall(float X, float Y)
{
    return IsSolidCell(FloatCellOf(X), FloatCellOf(Y));
}

// A new zeroed lift or spawn point at the end of its list, which grows to
// take it; nullptr only when memory runs out. For the loader (and tests that
// build a level by hand).
TLift* NewLift(void);
TSpawnPoint* NewSpawnPoint(void);

// Frees the grid and the level's lifts and spawn points (end of program, a
// new level, and tests).
void FreeLevel(void);
