// The engine's own software drawing. Without a GPU the logical screen is a
// surface of the engine's own (K_Frame). SDL's software renderer is slow at
// two shapes a fight is full of: a small disc is a scaled, smoothed copy that
// makes a temporary picture each time, and a turned sprite is two triangles
// through its generic rasterizer. These two go straight into K_Frame's pixels
// here, sampled and blended by SDL's own rules, so the picture stays the same.
#include "core.h"

// Four pixels at once where the processor has SSE2; KESTA_PORTABLE builds the
// plain loops every other processor takes, so that they are tested here too.
#if defined(__SSE2__) && !defined(KESTA_PORTABLE)
#define K_SSE2 1
#include <emmintrin.h>
#endif

SDL_Surface* K_Frame = nullptr;
bool K_OwnSoftwarePaths = true;
bool K_RendererBehind = false;

enum { MASK_MAX = 16, SHEET_MAX = 8 };

// A disc's coverage at one drawn size: the sheet's disc as SDL takes it (its
// texels as they are at their own size, else shrunk as SDL shrinks them), kept
// for the next drop of that size.
struct KDiscMask {
    const uint32_t* Sheet;  // the sheet picture it was cut from
    SDL_Surface* Mask;
    bool White;             // every texel white, only its alpha varies
    int8_t Solid[MASK_MAX][2];  // each row's first run of opaque texels, from..to (exclusive)
};
static KDiscMask Masks[SHEET_MAX][MASK_MAX + 1][MASK_MAX + 1];

bool K_SoftwareReady(void)
{
    return K_Frame != nullptr && K_OwnSoftwarePaths && K_InFrame;
}

// Whatever SDL still holds goes onto the frame first, so the painter's order stays.
static void CatchUp(void)
{
    K_BatchFlush();
    if (K_RendererBehind)
        SDL_RenderFlush(K_Renderer);
    K_RendererBehind = false;
}

static uint32_t* Row(SDL_Surface* S, int32_t Y)
{
    return (uint32_t*)((uint8_t*)S->pixels + (size_t)Y * (size_t)S->pitch);
}

// Two 8-bit channels at once, in the low bytes of a word's two halves (red
// and blue, or alpha and green): each product stays below 65536.
static inline uint32_t Pairs(uint32_t Argb)
{
    return Argb & 0x00FF00FFu;
}

// All four channels at once, each in the low byte of a 16-bit quarter of a
// long word: red and blue below, alpha and green above.
static inline uint64_t Quarters(uint32_t Argb)
{
    return Pairs(Argb) | (uint64_t)Pairs(Argb >> 8) << 32;
}

// Every quarter over 255, exactly: (x + 1 + x / 256) / 256 is x / 255 for
// every x up to 255 * 255, and never carries into the next quarter.
static inline uint64_t QuartersOver255(uint64_t X)
{
    const uint64_t low = 0x00FF00FF00FF00FFull;
    return ((X + 0x0001000100010001ull + ((X >> 8) & low)) >> 8) & low;
}

// SDL's blend of an opaque source colour (alpha in the top byte, 255) at
// alpha A over the frame: each channel of the source weighs A, of the pixel
// 255 - A, each over 255. Exact at both ends, without a branch: alpha 0
// leaves the pixel as it was, and what comes out opaque replaces it, as
// SDL's blend gives then.
static inline void BlendOpaqueOver(uint32_t* Dst, uint32_t Source, uint32_t A)
{
    const uint64_t sum = QuartersOver255(Quarters(Source) * A) + QuartersOver255(Quarters(*Dst) * (255 - A));
    *Dst = (uint32_t)sum | (uint32_t)(sum >> 32) << 8;
}

static inline void BlendOver(uint32_t* Dst, uint32_t R, uint32_t G, uint32_t B, uint32_t A)
{
    BlendOpaqueOver(Dst, 0xFF000000u | R << 16 | G << 8 | B, A);
}

// SDL's blend of a colour- and alpha-modulated source texel over the frame.
static inline void BlendTexel(uint32_t* Dst, uint32_t Texel, SDL_Color Mod)
{
    const uint32_t a = (Texel >> 24) * Mod.a / 255;
    uint32_t r = (Texel >> 16) & 0xFF, g = (Texel >> 8) & 0xFF, b = Texel & 0xFF;
    if (Mod.r != 255 || Mod.g != 255 || Mod.b != 255) {
        r = r * Mod.r / 255;
        g = g * Mod.g / 255;
        b = b * Mod.b / 255;
    }
    BlendOver(Dst, r, g, b, a);
}

// A texel drawn untinted and opaque: its own alpha is the blend's.
static inline void BlendPlain(uint32_t* Dst, uint32_t Texel)
{
    BlendOpaqueOver(Dst, Texel | 0xFF000000u, Texel >> 24);
}

#if K_SSE2
// Eight 16-bit lanes over 255, exactly, as QuartersOver255 does it.
static inline __m128i LanesOver255(__m128i X)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(X, _mm_set1_epi16(1)), _mm_srli_epi16(X, 8)), 8);
}

// BlendTexel for four pixels at once: each channel in a 16-bit lane, the
// same products and the same exact division by 255. Plain: drawn untinted
// and opaque, the texels as they are.
template <bool Plain>
static inline void BlendFour(uint32_t* To, const uint32_t* Texels, SDL_Color Color)
{
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i texels = _mm_loadu_si128((const __m128i*)Texels);
    const __m128i pixels = _mm_loadu_si128((const __m128i*)To);
    // The tint and fading in the lanes of one pixel (blue, green, red, alpha), twice.
    const __m128i mod = _mm_setr_epi16(Color.b, Color.g, Color.r, Color.a, Color.b, Color.g, Color.r, Color.a);
    const __m128i opaque = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    __m128i half[2];
    for (int32_t h = 0; h < 2; h++) {
        __m128i t = h == 0 ? _mm_unpacklo_epi8(texels, zero) : _mm_unpackhi_epi8(texels, zero);
        const __m128i d = h == 0 ? _mm_unpacklo_epi8(pixels, zero) : _mm_unpackhi_epi8(pixels, zero);
        if (!Plain)
            t = LanesOver255(_mm_mullo_epi16(t, mod));
        // Each texel's alpha in all four lanes of its pixel; the source itself opaque.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
        const __m128i s = _mm_or_si128(t, opaque);
        const __m128i keep = _mm_sub_epi16(full, a);
        half[h] = _mm_add_epi16(LanesOver255(_mm_mullo_epi16(s, a)), LanesOver255(_mm_mullo_epi16(d, keep)));
    }
    _mm_storeu_si128((__m128i*)To, _mm_packus_epi16(half[0], half[1]));
}
#endif

// SDL's own quicker blend for a copy made without tint or fading (its x86
// blitter): each channel of the texel and of the pixel weighed by alpha and
// 255 - alpha, each product over 256 on its own; alpha itself weighs 255.
static inline void BlendUntinted(uint32_t* Dst, uint32_t Texel)
{
    const uint32_t a = Texel >> 24;
    if (a == 0)
        return;
    if (a == 255) {
        *Dst = Texel;
        return;
    }
    const uint32_t d = *Dst, keep = 255 - a;
    const uint32_t redBlue = Pairs((Pairs(Texel) * a) >> 8) + Pairs((Pairs(d) * keep) >> 8);
    const uint32_t green = ((((Texel >> 8) & 0xFF) * a) >> 8) + ((((d >> 8) & 0xFF) * keep) >> 8);
    const uint32_t alpha = ((a * 255) >> 8) + (((d >> 24) * keep) >> 8);
    *Dst = alpha << 24 | redBlue | green << 8;
}

static const KDiscMask* DiscMask(SDL_Surface* Sheet, int32_t Disc, const SDL_Rect& Source, int32_t W, int32_t H)
{
    KDiscMask& m = Masks[Disc][W][H];
    if (m.Mask != nullptr && m.Sheet == (const uint32_t*)Sheet->pixels)
        return &m;
    SDL_FreeSurface(m.Mask);
    m.Mask = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    m.Sheet = (const uint32_t*)Sheet->pixels;
    if (m.Mask == nullptr)
        return nullptr;
    SDL_Rect to = {0, 0, W, H};
    if (W == Source.w && H == Source.h) {
        for (int32_t y = 0; y < H; y++)
            SDL_memcpy(Row(m.Mask, y), Row(Sheet, Source.y + y) + Source.x, (size_t)W * 4);
    } else {
        SDL_SoftStretchLinear(Sheet, &Source, m.Mask, &to);
    }
    m.White = true;
    for (int32_t y = 0; y < H; y++) {
        const uint32_t* row = Row(m.Mask, y);
        int32_t from = 0;
        while (from < W && row[from] < 0xFF000000u)
            from++;
        int32_t to = from;
        while (to < W && row[to] >= 0xFF000000u)
            to++;
        m.Solid[y][0] = (int8_t)from, m.Solid[y][1] = (int8_t)to;
        for (int32_t x = 0; x < W; x++)
            m.White = m.White && (row[x] & 0xFFFFFF) == 0xFFFFFF;
    }
    return &m;
}

// The ways a disc is drawn: untinted and opaque (SDL's quicker blitter),
// a white disc tinted or faded (the tint is the colour, only the alpha
// varies), any other.
enum KDiscWay { DISC_UNTINTED, DISC_WHITE, DISC_ANY };

// One row of a disc: Count pixels from To on over the mask's texels From.
// Solid: every texel of the run opaque.
template <KDiscWay Way, bool Solid>
static inline void DiscRun(uint32_t* To, const uint32_t* From, int32_t Count, SDL_Color Color)
{
    const uint32_t tint = (uint32_t)Color.r << 16 | (uint32_t)Color.g << 8 | Color.b;
    if (Way == DISC_UNTINTED && Solid) {
        SDL_memcpy(To, From, (size_t)Count * 4);
    } else if (Way == DISC_WHITE && Solid && Color.a == 255) {
        for (int32_t x = 0; x < Count; x++)
            To[x] = 0xFF000000u | tint;
    } else {
        for (int32_t x = 0; x < Count; x++) {
            if (Way == DISC_UNTINTED)
                BlendUntinted(&To[x], From[x]);
            else if (Way == DISC_WHITE)
                BlendOver(&To[x], Color.r, Color.g, Color.b, Solid ? Color.a : (From[x] >> 24) * Color.a / 255);
            else
                BlendTexel(&To[x], From[x], Color);
        }
    }
}

// The rows Top..Bottom of a disc at (X0, Y0), their pixels Left..Right.
// Tinted or faded with SSE2, four pixels at once; else the opaque run of
// each row at once, its faint edges pixel by pixel.
template <KDiscWay Way>
static void DiscRows(const KDiscMask& Disc, int32_t X0, int32_t Y0, int32_t Left, int32_t Right, int32_t Top,
                     int32_t Bottom, SDL_Color Color)
{
    for (int32_t y = Top; y < Bottom; y++) {
        const uint32_t* from = Row(Disc.Mask, y);
        uint32_t* to = Row(K_Frame, Y0 + y) + X0;
#if K_SSE2
        // Tinted or faded, a row four pixels at once: the mask's clear
        // texels leave their pixels as they are.
        if (Way != DISC_UNTINTED) {
            int32_t x = Left;
            for (; x + 4 <= Right; x += 4)
                BlendFour<false>(to + x, from + x, Color);
            for (; x < Right; x++)
                BlendTexel(&to[x], from[x], Color);
            continue;
        }
#endif
        const int32_t solidFrom = SDL_min(SDL_max((int32_t)Disc.Solid[y][0], Left), Right);
        const int32_t solidTo = SDL_min(SDL_max((int32_t)Disc.Solid[y][1], solidFrom), Right);
        DiscRun<Way, false>(to + Left, from + Left, solidFrom - Left, Color);
        DiscRun<Way, Way != DISC_ANY>(to + solidFrom, from + solidFrom, solidTo - solidFrom, Color);
        DiscRun<Way, false>(to + solidTo, from + solidTo, Right - solidTo, Color);
    }
}

bool K_SoftwareDisc(SDL_Surface* Sheet, int32_t Disc, const SDL_Rect& Source, const float Xy[8], SDL_Color Color)
{
    // The box as SDL's software renderer takes it: corners to whole pixels
    // by truncation.
    const float w = Xy[4] - Xy[0], h = Xy[5] - Xy[1];
    const int32_t x0 = (int32_t)Xy[0], y0 = (int32_t)Xy[1], dw = (int32_t)w, dh = (int32_t)h;
    if (Sheet == nullptr || Disc >= SHEET_MAX || dw > MASK_MAX || dh > MASK_MAX)
        return false;
    if (dw <= 0 || dh <= 0 || Color.a == 0)
        return true;
    CatchUp();
    const KDiscMask* disc = DiscMask(Sheet, Disc, Source, dw, dh);
    if (disc == nullptr)
        return false;
    // The part of the box on the frame.
    const int32_t left = SDL_max(0, -x0), right = SDL_min(dw, K_Frame->w - x0);
    const int32_t top = SDL_max(0, -y0), bottom = SDL_min(dh, K_Frame->h - y0);
    if (left >= right || top >= bottom)
        return true;
    // A copy without tint or fading takes SDL's quicker blitter. A white
    // texel tinted is the tint itself: only the alpha is left to modulate.
    if (Color.r == 255 && Color.g == 255 && Color.b == 255 && Color.a == 255)
        DiscRows<DISC_UNTINTED>(*disc, x0, y0, left, right, top, bottom, Color);
    else if (disc->White)
        DiscRows<DISC_WHITE>(*disc, x0, y0, left, right, top, bottom, Color);
    else
        DiscRows<DISC_ANY>(*disc, x0, y0, left, right, top, bottom, Color);
    return true;
}

// Points of SDL's software rasterizer: whole pixels (or texels) truncated
// from the floats; on the frame with one fractional bit, so a pixel's centre
// is 2x + 1.
struct KPoint {
    int64_t X, Y;
};

// (B - A) x (C - A)
static int64_t Cross(const KPoint& A, const KPoint& B, int64_t CX, int64_t CY)
{
    return (B.X - A.X) * (CY - A.Y) - (B.Y - A.Y) * (CX - A.X);
}

// The top-left rule: pixel centres on a top or left edge belong to the triangle.
static bool TopLeft(const KPoint& A, const KPoint& B, bool Clockwise)
{
    if (Clockwise)
        return (A.Y == B.Y && A.X < B.X) || B.Y < A.Y;
    return (A.Y == B.Y && B.X < A.X) || A.Y < B.Y;
}

// A divisor used many times: dividing goes through the double of its
// inverse, a multiplication, and is then put right, so the floor is exact.
struct KDivisor {
    int64_t By;
    double Inverse;
};

static KDivisor Divisor(int64_t By)
{
    return {By, 1.0 / (double)By};
}

// The floor of A / D.By, for D.By > 0.
static inline int64_t FloorDiv(int64_t A, const KDivisor& D)
{
    int64_t q = (int64_t)((double)A * D.Inverse);
    while (q * D.By > A)
        q--;
    while ((q + 1) * D.By <= A)
        q++;
    return q;
}

// A texel coordinate along a row: the quotient of a numerator that grows by
// a fixed step over the area, kept as quotient and remainder so a pixel
// costs no division.
struct KWalk {
    int64_t At, Rest;
};

static inline KWalk StartWalk(int64_t Numerator, const KDivisor& Area)
{
    const int64_t at = FloorDiv(Numerator, Area);
    return {at, Numerator - at * Area.By};
}

// Without a branch: which way it goes changes from pixel to pixel.
static inline void Step(KWalk* W, const KWalk& By, int64_t Area)
{
    W->Rest += By.Rest;
    const int64_t carry = W->Rest >= Area;
    W->At += By.At + carry;
    W->Rest -= Area & -carry;
}

// One edge of a triangle: its weight, W at a row's left pixel, grows by
// Across per pixel and by Down per row. The row's pixels on its inner side
// start or end at W / |Across| (floored), walked from row to row like a texel.
// An edge along the rows (Across 0) walks nothing: its Bound stays 0.
struct KEdge {
    int64_t W, Across, Down;
    int64_t Size;      // |Across|, or 1 along the rows
    KWalk Bound, BoundStep;
};

static KEdge EdgeOf(int64_t W, int64_t Across, int64_t Down)
{
    KEdge e = {W, Across, Down, Across < 0 ? -Across : Across, {}, {}};
    if (e.Size != 0) {
        const KDivisor size = Divisor(e.Size);
        e.Bound = StartWalk(W, size);
        e.BoundStep = StartWalk(Down, size);
    } else {
        e.Size = 1;
    }
    return e;
}

static inline void NextRow(KEdge* E)
{
    E->W += E->Down;
    Step(&E->Bound, E->BoundStep, E->Size);
}

// Narrows First..Last (pixels from the row's left) to those on the edge's
// inner side; false when none is left.
static inline bool InsideSpan(const KEdge& E, int64_t* First, int64_t* Last)
{
    if (E.Across > 0)
        *First = SDL_max(*First, -E.Bound.At);
    else if (E.Across < 0)
        *Last = SDL_min(*Last, E.Bound.At);
    else if (E.W < 0)
        return false;
    return *First <= *Last;
}

// The texel coordinate whose numerator (over Area) is N at a row's left
// pixel, growing by NX per pixel and NY per row, kept within Low..High: two
// edges more for a row's span. A clear texel leaves the pixel as it is, so
// the pixels that take one outside the picture's seen box are skipped.
static void TexelBounds(KEdge* Low, KEdge* High, int64_t N, int64_t NX, int64_t NY, int64_t Area, int64_t Lowest,
                        int64_t Highest)
{
    *Low = EdgeOf(N - Lowest * Area, NX, NY);
    *High = EdgeOf((Highest + 1) * Area - 1 - N, -NX, -NY);
}

// The texel walk of a turned sprite's row, without a division per pixel.
struct KTexelSteps {
    int64_t URest, VRest;  // remainders added per pixel
    int64_t Area;          // the divisor
    int64_t Texels;        // the texel address's step without carries
    int64_t Pitch;         // texels per row of the picture: a carry of v
};

// Count pixels from To on, the first taking Texel; U and V hold the
// remainders there. Plain: drawn untinted and opaque.
// The texel of the next pixel along the row.
static inline void NextTexel(const uint32_t** Texel, int64_t* U, int64_t* V, const KTexelSteps& Step)
{
    *U += Step.URest;
    *V += Step.VRest;
    const int64_t carryU = *U >= Step.Area, carryV = *V >= Step.Area;
    *U -= Step.Area & -carryU;
    *V -= Step.Area & -carryV;
    *Texel += Step.Texels + carryU + (Step.Pitch & -carryV);
}

template <bool Plain>
static void TexturedSpan(uint32_t* To, int64_t Count, const uint32_t* Texel, int64_t U, int64_t V,
                         const KTexelSteps Step, const SDL_Color Color)
{
    int64_t j = 0;
#if K_SSE2
    // Four at a time while more than four are left: the texel is never
    // stepped past the span's last pixel.
    for (; j + 4 < Count; j += 4) {
        uint32_t texels[4];
        for (int32_t k = 0; k < 4; k++) {
            texels[k] = *Texel;
            NextTexel(&Texel, &U, &V, Step);
        }
        BlendFour<Plain>(To + j, texels, Color);
    }
#endif
    for (;; j++) {
        if (Plain)
            BlendPlain(&To[j], *Texel);
        else
            BlendTexel(&To[j], *Texel, Color);
        if (j == Count - 1)
            break;
        NextTexel(&Texel, &U, &V, Step);
    }
}

// One textured triangle by SDL's software rules: the pixels whose centres
// lie inside, each taking the texel its barycentric weights point at
// (truncated), the far texel row and column pulled one in. The texel corners
// lie in the picture, so every texel between them does.
static void TexturedTriangle(SDL_Surface* Image, const SDL_Rect& Seen, const KPoint (&D)[3], KPoint (&S)[3],
                             SDL_Color Color)
{
    int64_t area = Cross(D[0], D[1], D[2].X, D[2].Y);
    if (area == 0)
        return;
    const int64_t maxU = SDL_max(S[0].X, SDL_max(S[1].X, S[2].X)), minU = SDL_min(S[0].X, SDL_min(S[1].X, S[2].X));
    const int64_t maxV = SDL_max(S[0].Y, SDL_max(S[1].Y, S[2].Y)), minV = SDL_min(S[0].Y, SDL_min(S[1].Y, S[2].Y));
    for (KPoint& s : S) {
        if (maxU > minU && s.X == maxU)
            s.X--;
        if (maxV > minV && s.Y == maxV)
            s.Y--;
        if (s.X < 0 || s.Y < 0 || s.X >= Image->w || s.Y >= Image->h)
            return;
    }
    const int64_t minX = SDL_min(D[0].X, SDL_min(D[1].X, D[2].X)), maxX = SDL_max(D[0].X, SDL_max(D[1].X, D[2].X));
    const int64_t minY = SDL_min(D[0].Y, SDL_min(D[1].Y, D[2].Y)), maxY = SDL_max(D[0].Y, SDL_max(D[1].Y, D[2].Y));
    int64_t left = minX >> 1, top = minY >> 1;
    int64_t right = left + ((maxX - minX) >> 1), bottom = top + ((maxY - minY) >> 1);  // exclusive
    left = SDL_max(left, 0), top = SDL_max(top, 0);
    right = SDL_min(right, (int64_t)K_Frame->w), bottom = SDL_min(bottom, (int64_t)K_Frame->h);
    if (left >= right || top >= bottom)
        return;

    const bool clockwise = area > 0;
    const int64_t turn = clockwise ? 1 : -1;
    area *= turn;
    // Steps of the three weights per pixel across and down.
    const int64_t w0X = 2 * (D[1].Y - D[2].Y) * turn, w1X = 2 * (D[2].Y - D[0].Y) * turn, w2X = 2 * (D[0].Y - D[1].Y) * turn;
    const int64_t w0Y = 2 * (D[2].X - D[1].X) * turn, w1Y = 2 * (D[0].X - D[2].X) * turn, w2Y = 2 * (D[1].X - D[0].X) * turn;
    const int64_t cx = 2 * left + 1, cy = 2 * top + 1;
    int64_t w0Row = Cross(D[1], D[2], cx, cy) * turn, w1Row = Cross(D[2], D[0], cx, cy) * turn, w2Row = Cross(D[0], D[1], cx, cy) * turn;
    const int64_t bias0 = TopLeft(D[1], D[2], clockwise) ? 0 : -1;
    const int64_t bias1 = TopLeft(D[2], D[0], clockwise) ? 0 : -1;
    const int64_t bias2 = TopLeft(D[0], D[1], clockwise) ? 0 : -1;
    // The texel coordinates times the area, and their steps per pixel across.
    const int64_t u0 = S[0].X - S[2].X, u1 = S[1].X - S[2].X, v0 = S[0].Y - S[2].Y, v1 = S[1].Y - S[2].Y;
    const KDivisor byArea = Divisor(area);
    const KWalk uStep = StartWalk(w0X * u0 + w1X * u1, byArea), vStep = StartWalk(w0X * v0 + w1X * v1, byArea);
    KEdge edge0 = EdgeOf(w0Row + bias0, w0X, w0Y), edge1 = EdgeOf(w1Row + bias1, w1X, w1Y);
    KEdge edge2 = EdgeOf(w2Row + bias2, w2X, w2Y);
    // The texel coordinates' numerators at the first row's left pixel.
    const int64_t uRow = w0Row * u0 + w1Row * u1 + S[2].X * area, vRow = w0Row * v0 + w1Row * v1 + S[2].Y * area;
    KEdge uLow, uHigh, vLow, vHigh;
    TexelBounds(&uLow, &uHigh, uRow, w0X * u0 + w1X * u1, w0Y * u0 + w1Y * u1, area, Seen.x, Seen.x + Seen.w - 1);
    TexelBounds(&vLow, &vHigh, vRow, w0X * v0 + w1X * v1, w0Y * v0 + w1Y * v1, area, Seen.y, Seen.y + Seen.h - 1);
    // Kept apart from the surface: the frame's stores could alias its fields.
    const uint8_t* texels = (const uint8_t*)Image->pixels;
    const int64_t pitch = Image->pitch, pitchTexels = pitch / 4;
    const KTexelSteps steps = {uStep.Rest, vStep.Rest, area, uStep.At + vStep.At * pitchTexels, pitchTexels};
    const bool plain = Color.r == 255 && Color.g == 255 && Color.b == 255 && Color.a == 255;
    for (int64_t y = top; y < bottom; y++) {
        int64_t first = 0, last = right - 1 - left;
        const bool any = InsideSpan(edge0, &first, &last) && InsideSpan(edge1, &first, &last) &&
                         InsideSpan(edge2, &first, &last) && InsideSpan(uLow, &first, &last) &&
                         InsideSpan(uHigh, &first, &last) && InsideSpan(vLow, &first, &last) &&
                         InsideSpan(vHigh, &first, &last);
        const int64_t w0Left = w0Row, w1Left = w1Row;
        w0Row += w0Y, w1Row += w1Y;
        NextRow(&edge0), NextRow(&edge1), NextRow(&edge2);
        NextRow(&uLow), NextRow(&uHigh), NextRow(&vLow), NextRow(&vHigh);
        if (!any)
            continue;
        const int64_t w0 = w0Left + first * w0X, w1 = w1Left + first * w1X;
        KWalk u = StartWalk(w0 * u0 + w1 * u1 + S[2].X * area, byArea);
        KWalk v = StartWalk(w0 * v0 + w1 * v1 + S[2].Y * area, byArea);
        uint32_t* to = Row(K_Frame, (int32_t)y) + left;
        // The texel walked by its address: a step of u moves it along a row
        // of texels, a step of v down the rows; each carry one further.
        const uint32_t* texel = (const uint32_t*)(texels + v.At * pitch) + u.At;
        if (plain)
            TexturedSpan<true>(to + first, last - first + 1, texel, u.Rest, v.Rest, steps, Color);
        else
            TexturedSpan<false>(to + first, last - first + 1, texel, u.Rest, v.Rest, steps, Color);
    }
}

bool K_SoftwareQuad(SDL_Surface* Image, const SDL_Rect& Seen, const float Xy[8], const float Uv[8], SDL_Color Color)
{
    // An upright quad is a plain copy for SDL, and texels from outside the
    // picture are SDL's business: neither is one for this path.
    if (Image == nullptr || Xy[0] == Xy[2] || Xy[1] == Xy[3])
        return false;
    for (int32_t i = 0; i < 8; i++)
        if (!(Uv[i] >= 0 && Uv[i] <= 1))
            return false;
    CatchUp();
    KPoint d[4], s[4];
    for (int32_t i = 0; i < 4; i++) {
        d[i] = {2 * (int64_t)(int32_t)Xy[2 * i], 2 * (int64_t)(int32_t)Xy[2 * i + 1]};
        s[i] = {(int64_t)(int32_t)(Uv[2 * i] * (float)Image->w), (int64_t)(int32_t)(Uv[2 * i + 1] * (float)Image->h)};
    }
    const KPoint first[3] = {d[0], d[1], d[2]}, second[3] = {d[0], d[2], d[3]};
    KPoint firstTexels[3] = {s[0], s[1], s[2]}, secondTexels[3] = {s[0], s[2], s[3]};
    TexturedTriangle(Image, Seen, first, firstTexels, Color);
    TexturedTriangle(Image, Seen, second, secondTexels, Color);
    return true;
}

SDL_Rect K_SeenBox(const SDL_Surface* Image)
{
    int32_t left = Image->w, right = -1, top = Image->h, bottom = -1;
    for (int32_t y = 0; y < Image->h; y++) {
        const uint32_t* row = (const uint32_t*)((const uint8_t*)Image->pixels + (size_t)y * (size_t)Image->pitch);
        for (int32_t x = 0; x < Image->w; x++)
            if (row[x] >= 0x01000000u) {
                left = SDL_min(left, x), right = SDL_max(right, x);
                top = SDL_min(top, y), bottom = y;
            }
    }
    if (right < 0)
        return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

void K_SoftwareFree(void)
{
    for (auto& sheet : Masks)
        for (auto& column : sheet)
            for (KDiscMask& m : column) {
                SDL_FreeSurface(m.Mask);
                m = KDiscMask{};
            }
}
