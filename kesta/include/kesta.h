// The engine library's exported entry points, with C linkage.
#pragma once
#include "kesta_types.h"

#if defined(KESTA_BUILD)
#define KESTA_API extern "C" __attribute__((visibility("default")))
#else
#define KESTA_API extern "C"
#endif

#define KE_ENTRY(ret, name, args) KESTA_API ret name args;
#define KE_SPARE(name)
#include "kesta_entries.inc"
#undef KE_ENTRY
#undef KE_SPARE

// The window system the engine stands in for: cursor and window rectangle in
// the 800 by 600 logical screen's pixels, and a code page 1251 clipboard.
// Programs reach these through the platform layer, never directly.
KESTA_API int32_t WS_GetCursorPos(int32_t* X, int32_t* Y);
KESTA_API int32_t WS_GetWindowRect(uint32_t Window, int32_t* Left, int32_t* Top, int32_t* Right, int32_t* Bottom);
// Answers the clipboard text's length in bytes (-1 when it holds no text) and,
// when Buffer is given, copies at most Size - 1 bytes of it and a zero.
KESTA_API int32_t WS_GetClipboardText(char* Buffer, int32_t Size);
KESTA_API int32_t WS_SetClipboardText(const char* Text);             // 1 on success

// One frame as the main loop draws it (the draw procedure, the batch's flush,
// the present), called from inside the init procedure; with a path, the
// logical picture is also written there as a PNG. For the frame benchmark and
// the picture tests, which reach it by name: the game never binds it.
KESTA_API void KE_DrawOneFrame(const char* ScreenshotPath);
// The drawing path of the open window and why it was chosen, in one line
// ("software: ..." or "GPU: ..."), as printed at start; "" before a window
// opened. For the window benchmark and tests, which reach it by name.
KESTA_API const char* KE_DrawingInUse(void);
