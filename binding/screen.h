// The logical screen the game and the gallery ask the engine for (their
// drawing fills it, the cursor lies on it), and the rest of what they ask of
// the engine at start.
#pragma once
#include <stdint.h>

constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;

// KE_ChangeScreenOptions's other arguments: colour depth, a window rather
// than the full screen, resizable, at the display's own refresh rate.
constexpr int32_t ScreenBitDepth = 32;
constexpr int32_t ScreenFullscreen = 0;
constexpr int32_t ScreenResizable = 1;
constexpr int32_t ScreenRefreshRate = 0;

// KE_Init's arguments.
constexpr int32_t EngineInitFlags = 16;
constexpr int32_t EngineInitReserved = 0;
