#include "fpu.h"

#include <cfenv>
#include <cmath>

void SetFloatEnvironment(void)
{
    // Exceptions are masked by default on this platform; say so anyway, so a
    // division by zero yields an infinity instead of a signal.
    fenv_t env;
    feholdexcept(&env);
    fesetround(FE_TONEAREST);
#if defined(__x86_64__) || defined(__i386__)
    // x87 control word: all exceptions masked, 64-bit mantissa, round to nearest.
    unsigned short cw = 0x037F;
    __asm__ volatile("fldcw %0" : : "m"(cw));
#endif
}

#if !GAME_X87
int32_t Round(long double Value)
{
    if (!std::isfinite(Value))
        return INT32_MIN;
    // rintl rounds in the current mode (to nearest, set at start) as
    // nearbyintl does, without saving and restoring the whole environment
    // around it, which costs ten times the rounding; the inexact flag it may
    // raise is masked. Every cell lookup of every particle comes through here.
    long double r = std::rintl(Value);
    if (!(r >= -2147483648.0L && r <= 2147483647.0L))
        return INT32_MIN;
    return (int32_t)r;
}
#endif
