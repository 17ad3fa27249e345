// Level pictures the benchmarks share: a plain level of storeys, walls of
// every material, lifts, spawn places and pickups, of any size.
#pragma once
#include <stdint.h>

#include <vector>

#include "level_image.h"
#include "map_colours.h"
#include "u_const.h"

// Colours of a picture, row by row.
struct TPicture {
    int32_t W, H;
    std::vector<int32_t> Colours;
    int32_t& At(int32_t C, int32_t R) { return Colours[(size_t)R * W + C]; }
};

// Storeys 8 rows high under walls of the materials in turn; the start at the
// bottom left; a lift every 1024 columns up to each storey from the one below
// (as many as the game takes); a spawn place every 32 columns and pickups
// between them.
inline TPicture PlainLevel(int32_t W, int32_t H)
{
    TPicture p{W, H, std::vector<int32_t>((size_t)W * H, ColourFloor)};
    int32_t lifts = 0, spawns = 0;
    for (int32_t floor = 8; floor < H; floor += 8) {
        const int32_t material = 1 + (floor / 8) % MaterialCount;
        for (int32_t c = 0; c < W; c++)
            p.At(c, floor) = MapLegend[material].Colour;
        const int32_t stand = floor - 1;
        for (int32_t c = 8; c + 8 < W; c += 32) {
            if (floor >= 16 && c % 1024 == (floor % 16 == 0 ? 8 : 520) && lifts < MaxLevelLifts) {
                p.At(c, stand) = ColourLiftAtBottom;
                p.At(c, stand - 8) = ColourLiftStop;
                lifts++;
            } else if (spawns < MaxLevelSpawnPoints) {
                p.At(c, stand) = ColourSpawnPoint + c % ZombieClassCount;
                spawns++;
            }
            p.At(c + 4, stand) = ColourWeapon + c % WeaponCount;
            p.At(c + 6, stand) = ColourMagazine + c % WeaponCount;
            p.At(c + 10, stand) = ColourAntidote;
        }
    }
    for (int32_t c = 0; c < W; c++)
        p.At(c, 0) = p.At(c, H - 1) = MapLegend[1].Colour;
    for (int32_t r = 0; r < H; r++)
        p.At(0, r) = p.At(W - 1, r) = MapLegend[1].Colour;
    p.At(2, H - 10) = ColourPlayerStart;
    return p;
}

