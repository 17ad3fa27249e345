// The texture loading path on any bytes, as Tex_LoadFromFile takes a file:
// the picture is decoded, converted and keyed, or replaced by the stand-in.
// The file is named .tga, as the game's font sheet is, so the one format
// without a signature is tried too; the others are known by their bytes.
#include <stdlib.h>

#include "core.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EnterScratch("texture", "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    WriteInput("fuzz.tga", Data, Size);
    // The key colour the game's calls use: none, and black.
    for (int32_t key : {-1, 0}) {
        const TTexture* t = Tex_LoadFromFile("fuzz.tga", key, 1);
        if (t == nullptr || t->Width <= 0 || t->Height <= 0)
            abort();
    }
    K_TexturesFree();
    return 0;
}
