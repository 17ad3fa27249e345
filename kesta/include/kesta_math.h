// The engine's trigonometry and conversions, defined once for the engine and
// for the test double that stands in for it.
#pragma once
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

// Cosine of a whole number of degrees 0..359; exact at the multiples of 90.
inline float KM_CosOfDegrees(int32_t A)
{
    switch (A) {
    case 0: return 1.0f;
    case 90: return 0.0f;
    case 180: return -1.0f;
    case 270: return 0.0f;
    default: return (float)cos((double)A * M_PI / 180.0);
    }
}

struct KCosTable {
    float Value[360];
};

inline KCosTable KM_MakeCosTable(void)
{
    KCosTable t;
    for (int32_t a = 0; a < 360; a++)
        t.Value[a] = KM_CosOfDegrees(a);
    return t;
}

// Cosine and sine of a whole number of degrees, any sign and size: the angle
// is brought into 0..359 first, so one table made by the rule above answers
// every angle as the rule would (the game asks thousands of times a tick).
inline float KM_Cos(int32_t Angle)
{
    static const KCosTable table = KM_MakeCosTable();
    int64_t a = (int64_t)Angle % 360;
    if (a < 0)
        a += 360;
    return table.Value[a];
}

inline float KM_Sin(int32_t Angle)
{
    return KM_Cos((int32_t)(((int64_t)Angle % 360) - 90));
}

inline float KM_Distance(float X1, float Y1, float X2, float Y2)
{
    const double dx = (double)X1 - X2, dy = (double)Y1 - Y2;
    return (float)sqrt(dx * dx + dy * dy);
}

// Whole degrees 0..359 of the direction from (X2, Y2) towards (X1, Y1), with
// y growing downwards; 0 when the points coincide.
inline int32_t KM_FindAngle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    const double dx = (double)X1 - X2, dy = (double)Y1 - Y2;
    if (dx == 0 && dy == 0)
        return 0;
    double deg = atan2(dy, dx) * 180.0 / M_PI;
    int32_t a = (int32_t)nearbyint(deg);
    a %= 360;
    if (a < 0)
        a += 360;
    return a;
}

// Decimal text of Value into Out (at least 12 bytes).
inline void KM_IntToStr(int32_t Value, char* Out)
{
    snprintf(Out, 12, "%d", Value);
}

// The decimal number that Text holds (blanks around it allowed); 0 when it
// holds anything else or a number that does not fit 32 bits.
inline int32_t KM_StrToInt(const char* Text)
{
    if (Text == nullptr)
        return 0;
    char* end = nullptr;
    const long long v = strtoll(Text, &end, 10);
    if (end == Text || v < INT32_MIN || v > INT32_MAX)
        return 0;
    while (*end == ' ' || *end == '\t')
        end++;
    return *end == 0 ? (int32_t)v : 0;
}
