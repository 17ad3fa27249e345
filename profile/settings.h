// The player's settings, kept in settings.ini in the config folder:
//
//   nightshaft-settings 1
//   music_volume = 80
//   effects_volume = 100
//   fullscreen = 0
//   name = Игрок
//
// UTF-8, one "key = value" line for each of the four keys, each once, in any
// order; blank lines and lines starting with '#' are passed over. Anything
// else (another first line, an unknown or missing key, a value out of range,
// a last line without its end) makes it a damaged file.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "profile.h"

enum { VolumeMax = 100 };   // volumes are per cent, 0 to this

struct TSettings {
    int32_t MusicVolume;
    int32_t EffectsVolume;
    bool Fullscreen;
    TName Name;             // the last name a run was kept under (code page 1251)
};

extern const TSettings DefaultSettings;
// What the game runs with; the options screen changes it.
extern TSettings Settings;
extern TProfileFile SettingsFile;

bool SameSettings(const TSettings& A, const TSettings& B);
// The text of a settings file to its settings; false with Why when the text
// is not one this game wrote (or could have).
bool ParseSettings(const char* Text, size_t Length, TSettings& Out, char* Why, size_t WhySize);
// The settings as the file's text; answers its length (Size must hold
// SettingsTextCapacity bytes).
enum { SettingsTextCapacity = 512 };
size_t FormatSettings(const TSettings& From, char* Out, size_t Size);

// Reads the settings file into Settings: its settings, or the defaults.
void LoadSettings(void);
// Writes Settings when they differ from what was last read or written (a
// write that failed is not tried again until they change again).
void SaveSettingsIfChanged(void);
