// The floating-point environment and the game's one rounding rule.
#pragma once
#include <stdint.h>

// Masks every floating-point exception and rounds to nearest, ties to even.
// Runs once, before any game code.
void SetFloatEnvironment(void);

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4). NaN, the infinities and
// values outside the 32-bit range give INT32_MIN, the processor's "integer
// indefinite", so an off-map point stays off the map. Every float-to-integer
// conversion in the game goes through here.
int32_t Round(long double Value);
