// The engine's font metrics parser on any bytes.
#include "core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static KFontMetrics metrics;
    K_FontParse((const char*)Data, Size, &metrics);
    for (const KGlyph& g : metrics.Glyphs)
        if (g.Present && (g.W < 0 || g.H < 0 || g.Advance < 0))
            __builtin_trap();
    return 0;
}
