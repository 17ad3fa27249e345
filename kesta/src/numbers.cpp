// Trigonometry, distances and number texts.
#include "core.h"
#include "kesta_math.h"

enum { RING = 16, NUMBER_TEXT = 12 };

float M_Cos(int32_t Angle)
{
    return KM_Cos(Angle);
}

float M_Sin(int32_t Angle)
{
    return KM_Sin(Angle);
}

float M_Distance(float X1, float Y1, float X2, float Y2)
{
    return KM_Distance(X1, Y1, X2, Y2);
}

int32_t M_FindAngle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    return KM_FindAngle(X1, Y1, X2, Y2);
}

// A ring of buffers, so a few texts from here can be used at once.
const char* U_IntToStr(int32_t Value)
{
    static char ring[RING][NUMBER_TEXT];
    static int32_t next = 0;
    char* out = ring[next];
    next = (next + 1) % RING;
    KM_IntToStr(Value, out);
    return out;
}

int32_t U_StrToInt(const char* Text)
{
    return KM_StrToInt(Text);
}
