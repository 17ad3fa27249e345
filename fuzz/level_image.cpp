// The level picture reader on any bytes, under each name a player's file
// may have (the first byte chooses: a TGA is known by its name only): a
// picture painted, converted, cut short or hand-edited must be refused with
// a reason, or read to colours that the writers, the checker and the loader
// all take.
#include <stdlib.h>
#include <string.h>

#include "fuzz_support.h"
#include "level.h"
#include "level_check.h"
#include "level_image.h"

static TLevelProblems Problems;

// Written as Name's kind and read back, the colours are the same.
static void RoundTrip(const TLevelImage& Image, const char* Name)
{
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!WriteLevelImage(Image, Name, &bytes, &size))
        abort();
    TLevelImage back{};
    if (!ReadLevelImage(bytes, size, Name, back) || back.Width != Image.Width || back.Height != Image.Height ||
        memcmp(back.Colours, Image.Colours, (size_t)Image.Width * Image.Height * sizeof(int32_t)) != 0)
        abort();
    FreeLevelImage(back);
    free(bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    static const char* const Names[] = {"level.bmp", "level.png", "level.tga", "level"};
    const char* name = Names[Data[0] % 4];
    TLevelImage image{};
    if (!ReadLevelImage(Data + 1, Size - 1, name, image)) {
        if (LevelError[0] == 0 || image.Colours != nullptr)
            abort();    // a refusal says why, and keeps nothing
        return 0;
    }
    if (!LevelSizeFits(image.Width, image.Height))
        abort();
    const int64_t cells = (int64_t)image.Width * image.Height;
    for (int64_t i = 0; i < cells; i++)
        if ((uint32_t)image.Colours[i] > 0xFFFFFF)
            abort();
    // The rest takes time a cell: on the pictures that fit a quick run.
    if (cells <= 256 * 1024) {
        RoundTrip(image, "again.bmp");
        RoundTrip(image, "again.png");
        CheckLevelImage(image, Problems);
        if (Problems.Count < 0 || Problems.Count > LevelProblemCapacity ||
            Problems.Errors + Problems.Warnings < Problems.Count)
            abort();
        for (int32_t i = 0; i < Problems.Count; i++)
            if (strlen(Problems.List[i].Text) == 0 || Problems.List[i].Column >= image.Width ||
                Problems.List[i].Row >= image.Height)
                abort();
        // The loader takes what the checker lets play.
        if (Problems.Errors == 0 && !LoadLevelImage(image, name))
            abort();
    }
    FreeLevelImage(image);
    FreeLevel();
    return 0;
}
