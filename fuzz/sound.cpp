// The sound loading path on any bytes, as the engine takes a file: a sound
// effect through Snd_LoadFromFile and the music through Media_Play, under
// the dummy audio driver; then every sound is let go (the mixer stays open
// between inputs, and closes at the end as at quit).
#include <stdlib.h>

#include "core.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EnterScratch("sound", "");
    atexit(K_SoundShutdown);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    WriteInput("fuzz.wav", Data, Size);
    if (Snd_LoadFromFile("fuzz.wav", 2) == nullptr)
        abort();
    Media_Play("fuzz.wav", false);
    Media_Stop();
    K_SoundsFree();
    return 0;
}
