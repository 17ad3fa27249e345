// The settings reader on any bytes: what it takes is in range, and written
// out and read again it is the same settings, in the same bytes.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TSettings read = DefaultSettings;
    char why[160];
    if (!ParseSettings((const char*)Data, Size, read, why, sizeof why)) {
        if (memchr(why, 0, sizeof why) == nullptr || why[0] == 0)
            abort();    // a refusal always says why
        return 0;
    }
    // No name is a player not yet named (the game offers one); a name kept
    // is a tidy one.
    TName tidy;
    if (read.MusicVolume < 0 || read.MusicVolume > VolumeMax || read.EffectsVolume < 0 ||
        read.EffectsVolume > VolumeMax || (read.Name[0] != 0 && (!TidyName(read.Name, tidy) || strcmp(tidy, read.Name) != 0)))
        abort();
    char text[SettingsTextCapacity], again[SettingsTextCapacity];
    const size_t length = FormatSettings(read, text, sizeof text);
    TSettings back = DefaultSettings;
    if (length == 0 || !ParseSettings(text, length, back, why, sizeof why) || !SameSettings(back, read))
        abort();
    if (FormatSettings(back, again, sizeof again) != length || memcmp(text, again, length) != 0)
        abort();
    return 0;
}
