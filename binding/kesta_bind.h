// The binding unit: the game's only road to the engine library. Every entry
// point is a procedure variable filled by BindEngine from the library's exports.
#pragma once
#include <stdint.h>
#include "kesta_types.h"

#define KE_ENTRY(ret, name, args) extern ret(*name) args;
#define KE_SPARE(name) extern void (*name)(void);
#include "kesta_entries.inc"
#undef KE_ENTRY
#undef KE_SPARE

// The engine's original 201 names, then recording and replay, then the
// reason a start failed, then the recording's note (what the game plays),
// then the choice of drawing path, then the focus-lost latch, the recorded
// decision, holding all sound, the two master volumes, the fullscreen switch and
// the pad's click, then the keyboard's places (scancodes) and names, then the
// window's close key.
enum { KE_ENTRY_COUNT = 221 };
// Bound after them: the four window-system exports (WS_*) the platform layer
// stands on, installed in Plat_WindowSystem once all are there.
constexpr int32_t WindowEntryCount = 4;

extern void* EngineLibrary;

// Loads the library at Path and binds every name in order, then the
// window-system exports. On a missing library, or one that lacks an entry
// point the game calls or a window-system export, shows the error box naming
// them and answers false: the program must then end without touching the engine.
bool BindEngine(const char* Path);

// Asks the bound engine for the game's logical screen and window (screen.h),
// before KE_Init.
void AskForGameScreen(void);

// Fills Names with up to Max names of called entry points and window-system
// exports that are still unbound; answers how many there are.
int32_t MissingEngineEntries(const char** Names, int32_t Max);

// Name of binding slot i (0..KE_ENTRY_COUNT - 1), in binding order.
const char* EngineEntryName(int32_t Index);

// A volume in percent to the engine's volume value (hundredths of a decibel).
int32_t PercentToVolume(uint8_t Percent);

// The game's name: its window's title and its error box's caption.
constexpr const char* GameName = "Night Shaft";

// Shows a UTF-8 text (the engine's messages name paths), whole, in the error box.
void ShowError(const char* Utf8);
