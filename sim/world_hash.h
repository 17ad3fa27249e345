// A hash of the whole world, field by field: two runs that hash alike after
// every tick went the same way. Recordings carry it as their checkpoint, and
// the determinism tests compare it tick by tick.
#pragma once
#include <stdint.h>

// Player with inventory, every list's live entries, rain, lifts, spawn
// points, statistics, the scalars, the cursor the tick sees, the random
// generator's state (unless left out: two games of one program, which drew
// differently before, compare without it) and the map grid. Padding bytes
// never count.
uint64_t WorldHash(bool WithRandomState = true);

// The 64-bit hash folded to the 32 bits a recording's checkpoint holds.
uint32_t FoldHash(uint64_t Hash);
