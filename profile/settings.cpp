#include "settings.h"

#include <stdio.h>
#include <string.h>


// Full volumes, a window, and the name offered before any was given:
// "Игрок" (a player), in code page 1251.
const TSettings DefaultSettings = {VolumeMax, VolumeMax, false, "\xC8\xE3\xF0\xEE\xEA"};

TSettings Settings = DefaultSettings;
TProfileFile SettingsFile = {FolderConfig, "settings.ini", "settings", "", false, TroubleNone, "", 0};

static const char* const Header = "nightshaft-settings 1";
// What was last read or written: a change from it is written.
static TSettings Kept = DefaultSettings;

bool SameSettings(const TSettings& A, const TSettings& B)
{
    return A.MusicVolume == B.MusicVolume && A.EffectsVolume == B.EffectsVolume && A.Fullscreen == B.Fullscreen &&
           strcmp(A.Name, B.Name) == 0;
}

enum TKey { KeyMusic, KeyEffects, KeyFullscreen, KeyName, KeyCount };
static const char* const KeyNames[KeyCount] = {"music_volume", "effects_volume", "fullscreen", "name"};

static void Trim(const char** Text, size_t* Length)
{
    while (*Length > 0 && (**Text == ' ' || **Text == '\t')) {
        (*Text)++;
        (*Length)--;
    }
    while (*Length > 0 && ((*Text)[*Length - 1] == ' ' || (*Text)[*Length - 1] == '\t'))
        (*Length)--;
}

static bool TakeValue(TKey Key, const char* Value, size_t Length, TSettings& Out)
{
    int32_t number = 0;
    switch (Key) {
    case KeyMusic: return ParseNumber(Value, Length, VolumeMax, &Out.MusicVolume);
    case KeyEffects: return ParseNumber(Value, Length, VolumeMax, &Out.EffectsVolume);
    case KeyFullscreen:
        if (Length != 1 || !ParseNumber(Value, Length, 1, &number))
            return false;
        Out.Fullscreen = number == 1;
        return true;
    case KeyName: return NameFromUtf8(Value, Length, Out.Name);
    default: return false;
    }
}

bool ParseSettings(const char* Text, size_t Length, TSettings& Out, char* Why, size_t WhySize)
{
    TLineReader lines;
    if (!ReadHeader(lines, Text, Length, Header, "settings", Why, WhySize))
        return false;
    const char* line = nullptr;
    size_t n = 0;
    bool cut = false;
    TSettings read = DefaultSettings;
    bool seen[KeyCount] = {};
    while (NextLine(lines, &line, &n, &cut)) {
        Trim(&line, &n);
        if (n == 0 || line[0] == '#')
            continue;
        const char* equals = (const char*)memchr(line, '=', n);
        if (equals == nullptr)
            return RefuseText(Why, WhySize, lines.Number, "is no \"key = value\"");
        const char* key = line;
        size_t keyLength = (size_t)(equals - line);
        const char* value = equals + 1;
        size_t valueLength = n - keyLength - 1;
        Trim(&key, &keyLength);
        Trim(&value, &valueLength);
        int32_t k = 0;
        while (k < KeyCount && (strlen(KeyNames[k]) != keyLength || memcmp(KeyNames[k], key, keyLength) != 0))
            k++;
        if (k == KeyCount)
            return RefuseText(Why, WhySize, lines.Number, "has a key this game does not know");
        if (seen[k])
            return RefuseText(Why, WhySize, lines.Number, "gives a key a second time");
        if (!TakeValue((TKey)k, value, valueLength, read))
            return RefuseText(Why, WhySize, lines.Number, "gives a value this game does not take");
        seen[k] = true;
    }
    if (cut)
        return RefuseText(Why, WhySize, lines.Number + 1, "is cut short");
    for (int32_t k = 0; k < KeyCount; k++)
        if (!seen[k]) {
            char what[64];
            snprintf(what, sizeof what, "it lacks %s", KeyNames[k]);
            return RefuseText(Why, WhySize, 0, what);
        }
    Out = read;
    return true;
}

size_t FormatSettings(const TSettings& From, char* Out, size_t Size)
{
    char name[3 * NameLength + 1];
    NameToUtf8(From.Name, name, sizeof name);
    const int n = snprintf(Out, Size, "%s\n%s = %d\n%s = %d\n%s = %d\n%s = %s\n", Header, KeyNames[KeyMusic],
                           (int)From.MusicVolume, KeyNames[KeyEffects], (int)From.EffectsVolume,
                           KeyNames[KeyFullscreen], From.Fullscreen ? 1 : 0, KeyNames[KeyName], name);
    return n > 0 && (size_t)n < Size ? (size_t)n : 0;
}

void LoadSettings(void)
{
    Settings = DefaultSettings;
    static char text[SettingsTextCapacity * 8];
    size_t length = 0;
    if (ReadProfileFile(SettingsFile, text, sizeof text, &length) == ReadOk) {
        char why[160];
        TSettings read;
        if (ParseSettings(text, length, read, why, sizeof why))
            Settings = read;
        else
            SetAsideDamaged(SettingsFile, why);
    }
    Kept = Settings;
}

void SaveSettingsIfChanged(void)
{
    if (SameSettings(Settings, Kept))
        return;
    Kept = Settings;
    char text[SettingsTextCapacity];
    const size_t length = FormatSettings(Settings, text, sizeof text);
    if (length > 0)
        WriteProfileFile(SettingsFile, text, length);
}
