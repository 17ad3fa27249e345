// The level reader on any bytes: a map drawn in a paint program, cut short or
// hand-edited, must be refused with a reason or read into a sound grid.
#include <string.h>

#include "fuzz_support.h"
#include "level.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratch("level", "Data/Maps");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    WriteInput("Data/Maps/Fuzz.bmp", Data, Size);
    FreeLevel();
    if (LoadLevel("Fuzz")) {
        // Every cell the reader filled must be one the queries know.
        for (int32_t c = 0; c < MapWidth; c++)
            for (int32_t r = 0; r < MapHeight; r++)
                if (MapCell(c, r).Kind < TileFloor || MapCell(c, r).Kind > TileAntidote)
                    abort();
        // Every lift and spawn point stands on the map, one a cell at most.
        if (LiftCount < 0 || SpawnPointCount < 0 || (int64_t)LiftCount + SpawnPointCount > (int64_t)MapWidth * MapHeight)
            abort();
        for (int32_t i = 0; i < LiftCount; i++)
            if (Lifts[i].X < 0 || Lifts[i].X >= MapWidth || Lifts[i].Y < 0 || Lifts[i].Y >= MapHeight)
                abort();
        for (int32_t i = 0; i < SpawnPointCount; i++)
            if (SpawnPoints[i].X < 0 || SpawnPoints[i].X >= MapWidth || SpawnPoints[i].Y < 0 || SpawnPoints[i].Y >= MapHeight)
                abort();
        if (LevelHasStart && (LevelStartX < 0 || LevelStartX >= MapWidth || LevelStartY < 0 || LevelStartY >= MapHeight))
            abort();
    } else if (LevelError[0] == 0) {
        abort();    // a refusal always says why
    }
    FreeLevel();
    return 0;
}
