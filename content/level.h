// Level maps: the grid read from a level image, and the tile query.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "fpu.h"
#include "level_image.h"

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

// Eight bytes: the grid of the largest level is the most memory the game
// takes, and a smaller cell is quicker to look up.
struct TMapCell {
    uint8_t Kind;       // TileFloor .. TileAntidote
    uint8_t Variant;    // wall material 1..13, or the weapon 0..4 of a pickup
    int32_t Value;      // wall hit points, or clips left in a box
};
static_assert(sizeof(TMapCell) == 8, "the grid of the largest level stays under 100 MB with its codes");

extern WORLD_CONST int32_t MapWidth;
extern WORLD_CONST int32_t MapHeight;
// MapWidth columns of MapHeight cells each; use MapCell to address one.
extern WORLD_CONST TMapCell* WORLD_CONST MapGrid;

// The cell at column C, row R; C and R must be inside the map.
inline WORLD_CONST TMapCell& MapCell(int32_t C, int32_t R)
{
    return MapGrid[(int64_t)C * MapHeight + R];
}

// The cell the loader makes of a pixel of that colour, as a new game finds
// it (a wall's full hit points, a box's clips); marks that leave their cell
// open (the start, spawn places, lift stops) make an open cell.
TMapCell MapCellOfColour(int32_t Colour);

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

// A lift's upper stop is the nearest upper-stop mark above its lower stop
// in its column, looking no higher than row 2; with none, its shaft reaches
// row 1. A pass over a picture row by row keeps that row so far for each
// column, starting from LiftShaftTop.
enum { LiftShaftTop = 1 };
inline void SeeUpperStop(int32_t* StopAbove, int32_t C, int32_t R)
{
    if (R > LiftShaftTop)
        StopAbove[C] = R;
}
inline bool HasUpperStop(const int32_t* StopAbove, int32_t C)
{
    return StopAbove[C] > LiftShaftTop;
}

// The cab rides a shaft LiftCabColumns wide, centred on the lift's column,
// and is LiftCabRows tall with its floor in its stop's row.
enum { LiftCabColumns = 5, LiftCabRows = 6 };
// Tiles from its stop within which a waiting lift hears the call (and offers the ride).
constexpr float LiftCallReach = 2.0f;

struct TSpawnPoint {
    int32_t X, Y;
    int32_t Kind;           // zombie class
};

// A new zombie comes at a spawn point more than SpawnFarX tiles to the side
// of the player and less than SpawnNearY rows above or below him, out of his
// sight, when the spawner finds one.
constexpr long double SpawnFarX = 50;
constexpr long double SpawnNearY = 9;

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
// in LevelError ("path: reason"), when the image is missing or damaged, or
// marks more lifts or spawn places than the game takes.
bool LoadLevel(const char* Name);
// That file's path, from the game's folder.
void MapFilePath(const char* Name, char* Out, size_t Size);
// The same for a level picture file anywhere, read once.
bool LoadLevelFile(const char* Path);
// The same for a picture already read (a player's own, --level): Name names
// it in LevelError. Takes the picture: its colours are freed as soon as they
// are read, before the grid is made (the level keeps its own compact copy
// for new games), so Image is empty afterwards, loaded or not.
bool LoadLevelImage(TLevelImage& Image, const char* Name);
// The grid, the lifts and the spawn points back as the last load left them
// (a new game), with no disk access and no allocation.
void RestoreLevel(void);
// Room for a whole path and its reason.
enum { LevelErrorSize = 4096 + 256 };
extern char LevelError[LevelErrorSize];
// Sets LevelError to "Name: reason", the reason Format (English, a text of
// the catalogs) in the player's language, UTF-8, with its arguments; answers
// false. Every refusal of a level names the file and the reason alike.
bool RefuseLevel(const char* Name, const char* Format, ...) __attribute__((format(printf, 2, 3)));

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
