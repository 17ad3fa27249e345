// The INI reader on any bytes, as the reload animation file is read: every
// weapon's frames, and single values into buffers of several sizes.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "fuzz_support.h"
#include "reload.h"
#include "u_const.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratch("ini", "Data/Weapons");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    WriteInput("Data/Weapons/ReloadAnimation.ini", Data, Size);
    for (int32_t w = 0; w < WeaponCount; w++) {
        TWeapon weapon = Weapons[w];
        weapon.ReloadFrames = nullptr;
        LoadReloadFrames(weapon);
        // Never more frames than the file has bytes, every one readable.
        if (weapon.ReloadFrameCount < 0 || (size_t)weapon.ReloadFrameCount > Size)
            abort();
        int64_t sum = 0;
        for (int32_t f = 0; f < weapon.ReloadFrameCount; f++)
            sum += weapon.ReloadFrames[f].h + weapon.ReloadFrames[f].p;
        if (sum == INT64_MAX)
            abort();
        free(weapon.ReloadFrames);
    }
    for (size_t size : {(size_t)1, (size_t)4, (size_t)64}) {
        char out[64];
        memset(out, 'x', sizeof out);
        ReadIniString("Data/Weapons/ReloadAnimation.ini", "Pistol", "Count", "none", out, size);
        if (memchr(out, 0, size) == nullptr)
            abort();    // the value always ends inside the buffer
    }
    return 0;
}
