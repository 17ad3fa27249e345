// A level as a picture: one colour a cell, before the loader makes the map
// of it. The loader, the level checker and the level editor share it.
#pragma once
#include <stdint.h>

// The largest level: the reader refuses a larger picture (a few hundred
// cells a side is a real level; near these it is a damaged or hostile file),
// and the editor makes none larger.
enum {
    LevelMaxSide = 16384,
    LevelMaxCells = 16 * 1024 * 1024,
};

struct TLevelImage {
    int32_t Width, Height;
    // Width * Height colours, row by row from the top row, each red + 256 *
    // green + 65536 * blue (map_colours.h); owned by whoever filled it.
    int32_t* Colours;
};

// The colour at column C, row R (row 0 at the top); both inside the picture.
inline int32_t& LevelColour(const TLevelImage& Image, int32_t C, int32_t R)
{
    return Image.Colours[(int64_t)R * Image.Width + C];
}
