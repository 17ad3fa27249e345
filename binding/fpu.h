// The floating-point environment and the game's one rounding rule.
#pragma once
#include <stdint.h>

// The processor's own instructions where it has them: the x87 store and the
// SSE2 conversions on x86. NIGHTSHAFT_PORTABLE builds the plain C++ that
// every other processor takes instead, so that it is tested here too.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(NIGHTSHAFT_PORTABLE)
#define GAME_X87 1
#endif
#if (defined(__x86_64__) || defined(__SSE2__)) && !defined(NIGHTSHAFT_PORTABLE)
#define GAME_SSE2 1
#include <emmintrin.h>
#endif

// Masks every floating-point exception and rounds to nearest, ties to even.
// Runs once, before any game code.
void SetFloatEnvironment(void);

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4). NaN, the infinities and
// values outside the 32-bit range give INT32_MIN, the processor's "integer
// indefinite", so an off-map point stays off the map. Every float-to-integer
// conversion in the game goes through here, but for the hot loops' values
// bounded by construction (RoundInRange, below).
//
// On x86 the x87 integer store rounds in the current mode (to nearest, set
// at start) in one instruction. What cannot round into range (NaN fails both
// comparisons) is answered before it, so the store never raises the invalid
// flag, which a program that later unmasks it would trip over. Inline: the
// cell lookups that FloatCellOf cannot take the quick way (near 0, far off
// the map) and most of the tick's other roundings come through here.
#if GAME_X87
inline int32_t Round(long double Value)
{
    // The quiet comparisons: a plain > on a NaN would raise the flag itself.
    if (!(__builtin_isgreater(Value, -2147483648.5L) && __builtin_isless(Value, 2147483647.5L)))
        return INT32_MIN;
    int32_t r;
    __asm__("fistpl %0" : "=m"(r) : "t"(Value) : "st");
    return r;
}
#else
int32_t Round(long double Value);
#endif

// Round for a double known to lie inside (-2^30, 2^30): on x86 the SSE
// conversion, which rounds in the same mode (set at start for both units)
// and never overflows there, without the x87 unit's round trip through
// memory. For the hot loops whose values are bounded by construction.
inline int32_t RoundInRange(double Value)
{
#if GAME_SSE2
    return _mm_cvtsd_si32(_mm_set_sd(Value));
#else
    return Round(Value);
#endif
}
