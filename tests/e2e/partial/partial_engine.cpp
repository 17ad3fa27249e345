// An engine library that exports only part of what the game calls: the game
// must refuse it at start instead of crashing at the first missing call.
#include <stdint.h>

extern "C" __attribute__((visibility("default"))) void KE_Init(int32_t, int32_t) {}
extern "C" __attribute__((visibility("default"))) void KE_Quit(void) {}
extern "C" __attribute__((visibility("default"))) void Pr2D_Line(float, float, float, float, int32_t, int32_t, int32_t) {}
