// The player's settings, kept in settings.ini in the config folder:
//
//   nightshaft-settings 2
//   music_volume = 80
//   effects_volume = 100
//   fullscreen = 0
//   name = Игрок
//   language = ru
//   keyboard = en
//   controls_shown = 1
//   bind.jump = key:26 pad:a
//
// UTF-8, one "key = value" line a key, each once, in any order; blank lines
// and lines starting with '#' are passed over. The first four keys must be
// there; language (en, ru, or empty for the system's), keyboard (the layout
// a name is typed in: en, ru, or empty for the language's), controls_shown
// (the first game showed the main keys) and the bindings ("bind." and an
// action's name, its value the input layer's to read: one bad binding costs
// only that action's own) may be left out. A version 1 file (the first four
// keys alone) is read as it was. Anything else (another first line, an
// unknown or missing key, a value out of range, a last line without its end)
// makes it a damaged file.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "profile.h"

enum { VolumeMax = 100 };   // volumes are per cent, 0 to this

enum {
    SettingsBindings = 32,      // binding lines kept
    BindingNameLength = 23,     // an action's name in "bind.<name>"
    BindingValueLength = 95,
    LanguageSystem = -1,        // Language, Keyboard: none chosen
};

struct TSettingsBinding {
    char Action[BindingNameLength + 1];
    char Value[BindingValueLength + 1];
};

struct TSettings {
    int32_t MusicVolume;
    int32_t EffectsVolume;
    bool Fullscreen;
    TName Name;             // the last name a run was kept under (code page 1251); "": none yet
    int32_t Language;       // the language chosen in the options (0 en, 1 ru), LanguageSystem: the system's
    int32_t Keyboard;       // the layout names are typed in (0 en, 1 ru), LanguageSystem: the language's
    bool ControlsShown;     // the first game has shown the main keys
    TSettingsBinding Bindings[SettingsBindings];
    int32_t BindingCount;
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
enum { SettingsTextCapacity = 512 + SettingsBindings * (BindingNameLength + BindingValueLength + 16) };
size_t FormatSettings(const TSettings& From, char* Out, size_t Size);

// Reads the settings file into Settings: its settings, or the defaults.
void LoadSettings(void);
// Writes Settings when they differ from what was last read or written (a
// write that failed is not tried again until they change again).
void SaveSettingsIfChanged(void);
