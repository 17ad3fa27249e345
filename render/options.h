// The player's settings on screen, and kept: what the options screen and
// Alt+Enter change is applied at once and written to the settings file.
#pragma once

// The settings the program starts with, handed to the engine: fullscreen
// before the window opens, and the two volumes.
void ApplySettings(void);
// Once a frame: the fullscreen that Alt+Enter may have changed is taken in,
// and changed settings are written (not while a slider is dragged).
void KeepSettings(void);
