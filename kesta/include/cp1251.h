// Code page 1251, the encoding of every text the game shows, and its
// conversions to and from UTF-8. Usable at compile time.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Unicode code points of the bytes 0x80..0xFF; 0 marks the one unassigned byte.
inline constexpr uint16_t Cp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Code point of a byte.
constexpr uint32_t Cp1251ToUnicode(uint8_t Byte)
{
    return Byte < 0x80 ? Byte : Cp1251High[Byte - 0x80];
}

// Byte of a code point, or -1 when the code page lacks it.
constexpr int32_t UnicodeToCp1251(uint32_t CodePoint)
{
    if (CodePoint < 0x80)
        return (int32_t)CodePoint;
    for (int32_t i = 0; i < 128; i++)
        if (Cp1251High[i] == CodePoint)
            return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at Text[*Pos] and advances *Pos; a malformed
// byte decodes as itself (one byte), so no input stalls the decoder.
constexpr uint32_t Utf8Next(const char* Text, size_t* Pos)
{
    const uint8_t b0 = (uint8_t)Text[*Pos];
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? (b0 & 0x07u) : extra == 2 ? (b0 & 0x0Fu) : extra == 1 ? (b0 & 0x1Fu) : b0;
    for (int i = 1; i <= extra; i++) {
        const uint8_t b = (uint8_t)Text[*Pos + i];
        if ((b & 0xC0) != 0x80) {
            *Pos += 1;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    *Pos += 1 + extra;
    return cp;
}

// Appends the UTF-8 form of CodePoint at Out[*Pos] if it fits below Size.
constexpr void Utf8Put(uint32_t CodePoint, char* Out, size_t Size, size_t* Pos)
{
    char buf[4] = {};
    size_t n = 0;
    if (CodePoint < 0x80) {
        buf[n++] = (char)CodePoint;
    } else if (CodePoint < 0x800) {
        buf[n++] = (char)(0xC0 | (CodePoint >> 6));
        buf[n++] = (char)(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
        buf[n++] = (char)(0xE0 | (CodePoint >> 12));
        buf[n++] = (char)(0x80 | ((CodePoint >> 6) & 0x3F));
        buf[n++] = (char)(0x80 | (CodePoint & 0x3F));
    } else {
        buf[n++] = (char)(0xF0 | (CodePoint >> 18));
        buf[n++] = (char)(0x80 | ((CodePoint >> 12) & 0x3F));
        buf[n++] = (char)(0x80 | ((CodePoint >> 6) & 0x3F));
        buf[n++] = (char)(0x80 | (CodePoint & 0x3F));
    }
    if (*Pos + n >= Size)
        return;
    for (size_t i = 0; i < n; i++)
        Out[(*Pos)++] = buf[i];
}

// A UTF-8 string literal turned into code page 1251 bytes by the compiler:
// CP1251("Здоровье ") is a zero-terminated const char* with static storage.
template <size_t N>
struct TUtf8Literal {
    char Text[N] = {};
    constexpr TUtf8Literal(const char (&Source)[N])
    {
        for (size_t i = 0; i < N; i++)
            Text[i] = Source[i];
    }
};

template <size_t N>
struct TCp1251Text {
    char Text[N] = {};
};

template <size_t N>
constexpr TCp1251Text<N> Utf8LiteralToCp1251(const TUtf8Literal<N>& Source)
{
    TCp1251Text<N> out;
    size_t in = 0, o = 0;
    while (in < N && Source.Text[in] != 0) {
        const int32_t b = UnicodeToCp1251(Utf8Next(Source.Text, &in));
        out.Text[o++] = (char)(b < 0 ? '?' : b);
    }
    return out;
}

template <TUtf8Literal L>
struct TCp1251Literal {
    static constexpr TCp1251Text<sizeof(L.Text)> Value = Utf8LiteralToCp1251(L);
};

#define CP1251(Literal) (TCp1251Literal<Literal>::Value.Text)
