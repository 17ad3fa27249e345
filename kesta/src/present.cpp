// The software path's present: the finished logical picture handed to the
// window's own surface (on X11 a shared-memory image the server copies from:
// no GPU driver, no texture, no renderer of the window's), copied row by row
// where the window is the picture's size, else scaled into the letterbox
// with the bilinear filter a GPU applies, between black bars. F3's overlay
// goes on top. Only what changed is handed to the window system.
#include <string.h>

#include <algorithm>
#include <vector>

#include "core.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

enum { WEIGHT_ONE = 256 };  // bilinear weights in 256ths

// The texels each column and row of the scaled picture takes: the left (or
// upper) one and the right (or lower) one's weight, 0..256. The first is
// never the last texel, so its neighbour is always there.
struct KTaps {
    std::vector<int32_t> First;
    std::vector<uint16_t> Weight;
};

struct KScaling {
    int32_t SrcW = 0, SrcH = 0, DstW = 0, DstH = 0;
    KTaps X, Y;
    // Per column, eight 16-bit lanes: 256 - w for the left texel's channels, w for the right one's.
    std::vector<uint16_t> XWeights;
    std::vector<uint32_t> Rows[2];  // source rows scaled across, by source row
    int32_t RowOf[2] = {-1, -1};
};

static KScaling Scaling;
static SDL_Surface* LastSurface = nullptr;
static SDL_Rect LastBox = {};
static bool Whole = true;     // the next present hands over the whole window
static bool OverlayWas = false;
static SDL_Rect LastOverlay = {};  // where the overlay was last shown

// Texel centres, as a GPU samples: destination pixel d looks at source
// position (d + 0.5) * Src / Dst - 0.5, clamped to the picture's edge.
static KTaps TapsOf(int32_t Src, int32_t Dst)
{
    KTaps t;
    t.First.resize((size_t)Dst);
    t.Weight.resize((size_t)Dst);
    for (int32_t d = 0; d < Dst; d++) {
        double s = ((double)d + 0.5) * Src / Dst - 0.5;
        s = std::min(std::max(s, 0.0), (double)(Src - 1));
        int32_t first = (int32_t)s;
        int32_t w = (int32_t)((s - first) * (double)WEIGHT_ONE + 0.5);
        if (w == WEIGHT_ONE) {
            first++;
            w = 0;
        }
        if (first == Src - 1) {
            first--;
            w = WEIGHT_ONE;
        }
        t.First[(size_t)d] = first;
        t.Weight[(size_t)d] = (uint16_t)w;
    }
    return t;
}

static void Prepare(int32_t SrcW, int32_t SrcH, int32_t DstW, int32_t DstH)
{
    KScaling& s = Scaling;
    if (s.SrcW == SrcW && s.SrcH == SrcH && s.DstW == DstW && s.DstH == DstH)
        return;
    s.SrcW = SrcW, s.SrcH = SrcH, s.DstW = DstW, s.DstH = DstH;
    s.X = TapsOf(SrcW, DstW);
    s.Y = TapsOf(SrcH, DstH);
    s.XWeights.resize((size_t)DstW * 8);
    for (size_t d = 0; d < (size_t)DstW; d++)
        for (size_t lane = 0; lane < 8; lane++)
            s.XWeights[d * 8 + lane] = (uint16_t)(lane < 4 ? WEIGHT_ONE - s.X.Weight[d] : s.X.Weight[d]);
    for (std::vector<uint32_t>& row : s.Rows)
        row.resize((size_t)DstW);
    s.RowOf[0] = s.RowOf[1] = -1;
}

// Each byte of A and B weighed by 256 - W and W, rounded.
static inline uint32_t Mix(uint32_t A, uint32_t B, uint32_t W)
{
    const uint32_t keep = WEIGHT_ONE - W;
    const uint32_t rb = ((A & 0x00FF00FFu) * keep + (B & 0x00FF00FFu) * W + 0x00800080u) >> 8 & 0x00FF00FFu;
    const uint32_t ag = (((A >> 8) & 0x00FF00FFu) * keep + ((B >> 8) & 0x00FF00FFu) * W + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

// One source row scaled across.
static void ScaleAcross(const uint32_t* Src, uint32_t* Out)
{
    const KScaling& s = Scaling;
    int32_t d = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(WEIGHT_ONE / 2);
    for (; d + 2 <= s.DstW; d += 2) {
        // Each pixel's two texels side by side, weighed, then the halves summed.
        const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64((const __m128i*)(Src + s.X.First[(size_t)d])), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64((const __m128i*)(Src + s.X.First[(size_t)d + 1])), zero);
        const __m128i wa = _mm_mullo_epi16(a, _mm_loadu_si128((const __m128i*)&s.XWeights[(size_t)d * 8]));
        const __m128i wb = _mm_mullo_epi16(b, _mm_loadu_si128((const __m128i*)&s.XWeights[(size_t)d * 8 + 8]));
        const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(wa, wb), _mm_unpackhi_epi64(wa, wb));
        const __m128i px = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
        _mm_storel_epi64((__m128i*)(Out + d), _mm_packus_epi16(px, zero));
    }
#endif
    for (; d < s.DstW; d++) {
        const int32_t f = s.X.First[(size_t)d];
        Out[d] = Mix(Src[f], Src[f + 1], s.X.Weight[(size_t)d]);
    }
}

// Two scaled rows mixed down into one of the window's.
static void ScaleDown(const uint32_t* A, const uint32_t* B, uint32_t W, uint32_t* Out, int32_t Count)
{
    if (W == 0 || W == WEIGHT_ONE) {
        memcpy(Out, W == 0 ? A : B, (size_t)Count * 4);
        return;
    }
    int32_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(WEIGHT_ONE / 2);
    const __m128i wb = _mm_set1_epi16((short)W), wa = _mm_set1_epi16((short)(WEIGHT_ONE - W));
    for (; i + 4 <= Count; i += 4) {
        const __m128i a = _mm_loadu_si128((const __m128i*)(A + i)), b = _mm_loadu_si128((const __m128i*)(B + i));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wa),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wa),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb));
        _mm_storeu_si128((__m128i*)(Out + i), _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(lo, half), 8),
                                                               _mm_srli_epi16(_mm_add_epi16(hi, half), 8)));
    }
#endif
    for (; i < Count; i++)
        Out[i] = Mix(A[i], B[i], W);
}

static const uint32_t* PixelRow(const SDL_Surface* S, int32_t Y)
{
    return (const uint32_t*)((const uint8_t*)S->pixels + (size_t)Y * (size_t)S->pitch);
}

// Source row Y scaled across, from the two kept or made now.
static const uint32_t* Across(SDL_Surface* Frame, int32_t Y)
{
    KScaling& s = Scaling;
    for (int32_t k = 0; k < 2; k++)
        if (s.RowOf[k] == Y)
            return s.Rows[k].data();
    // The rows are asked for downwards: the one kept longer goes.
    const int32_t k = s.RowOf[0] < s.RowOf[1] ? 0 : 1;
    ScaleAcross(PixelRow(Frame, Y), s.Rows[k].data());
    s.RowOf[k] = Y;
    return s.Rows[k].data();
}

void K_ScaleBilinear(SDL_Surface* Frame, SDL_Surface* To, const SDL_Rect& Into)
{
    Prepare(Frame->w, Frame->h, Into.w, Into.h);
    Scaling.RowOf[0] = Scaling.RowOf[1] = -1;  // the frame is new
    for (int32_t y = 0; y < Into.h; y++) {
        const int32_t first = Scaling.Y.First[(size_t)y];
        const uint32_t w = Scaling.Y.Weight[(size_t)y];
        const uint32_t* upper = w == WEIGHT_ONE ? nullptr : Across(Frame, first);
        const uint32_t* lower = w == 0 ? nullptr : Across(Frame, first + 1);
        uint32_t* out = (uint32_t*)PixelRow(To, Into.y + y) + Into.x;
        ScaleDown(upper, lower, w, out, Into.w);
    }
}

// ---------------------------------------------------------------- the present

// A window surface whose pixels are the frame's bytes (X11's 24-bit visual,
// or a 32-bit one): the frame's pixels go there as they are.
static bool SameLayout(const SDL_Surface* S)
{
    const SDL_PixelFormat* f = S->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu;
}

// The letterbox in whole window pixels.
static SDL_Rect BoxIn(const SDL_Surface* Out, const SDL_Surface* Frame)
{
    const KLetterbox b = K_Letterbox(Out->w, Out->h, Frame->w, Frame->h);
    const int32_t x = (int32_t)SDL_lroundf(b.X), y = (int32_t)SDL_lroundf(b.Y);
    const int32_t w = std::max(1, (int32_t)SDL_lroundf(b.X + b.W) - x), h = std::max(1, (int32_t)SDL_lroundf(b.Y + b.H) - y);
    return SDL_Rect{x, y, std::min(w, Out->w - x), std::min(h, Out->h - y)};
}

static void Place(SDL_Surface* Frame, SDL_Surface* Out, const SDL_Rect& Box)
{
    const bool same = Box.w == Frame->w && Box.h == Frame->h;
    if (!SameLayout(Out) || Frame->w < 2 || Frame->h < 2) {
        // Any other display: SDL converts (and scales by the nearest texel).
        SDL_Rect box = Box;
        if (same)
            SDL_BlitSurface(Frame, nullptr, Out, &box);
        else
            SDL_BlitScaled(Frame, nullptr, Out, &box);
        return;
    }
    if (SDL_MUSTLOCK(Out) && SDL_LockSurface(Out) != 0)
        return;
    if (!same)
        K_ScaleBilinear(Frame, Out, Box);
    else
        for (int32_t y = 0; y < Box.h; y++)
            memcpy((uint32_t*)PixelRow(Out, Box.y + y) + Box.x, PixelRow(Frame, y), (size_t)Box.w * 4);
    if (SDL_MUSTLOCK(Out))
        SDL_UnlockSurface(Out);
}

// Black around the letterbox.
static void FillBars(SDL_Surface* Out, const SDL_Rect& Box)
{
    const int32_t right = Box.x + Box.w, bottom = Box.y + Box.h;
    const SDL_Rect bars[4] = {
        {0, 0, Out->w, Box.y},
        {0, bottom, Out->w, Out->h - bottom},
        {0, Box.y, Box.x, Box.h},
        {right, Box.y, Out->w - right, Box.h},
    };
    SDL_FillRects(Out, bars, 4, SDL_MapRGB(Out->format, 0, 0, 0));
}

void K_PresentSoftware(SDL_Window* Window, SDL_Surface* Frame, SDL_Surface* Overlay)
{
    SDL_Surface* out = SDL_GetWindowSurface(Window);
    if (out == nullptr)
        return;
    const SDL_Rect box = BoxIn(out, Frame);
    // A new surface (the window resized or uncovered): the bars are painted
    // and the whole window handed over. The overlay, shown or just hidden,
    // may lie on a bar.
    const bool fresh = Whole || out != LastSurface || !SDL_RectEquals(&box, &LastBox);
    const bool overlaid = Overlay != nullptr || OverlayWas;
    if (fresh || overlaid)
        FillBars(out, box);
    Place(Frame, out, box);
    SDL_Rect rects[2] = {box, LastOverlay};
    if (Overlay != nullptr) {
        rects[1] = SDL_Rect{K_OVERLAY_MARGIN, K_OVERLAY_MARGIN, Overlay->w, Overlay->h};
        SDL_Rect at = rects[1];
        SDL_BlitSurface(Overlay, nullptr, out, &at);
        SDL_UnionRect(&rects[1], &LastOverlay, &rects[1]);
    }
    if (fresh)
        SDL_UpdateWindowSurface(Window);
    else
        SDL_UpdateWindowSurfaceRects(Window, rects, overlaid ? 2 : 1);
    Whole = false;
    LastSurface = out;
    LastBox = box;
    OverlayWas = Overlay != nullptr;
    LastOverlay = Overlay != nullptr ? SDL_Rect{K_OVERLAY_MARGIN, K_OVERLAY_MARGIN, Overlay->w, Overlay->h} : SDL_Rect{};
}

void K_PresentWhole(void)
{
    Whole = true;
}

void K_PresentFree(void)
{
    Scaling = KScaling{};
    LastSurface = nullptr;
    Whole = true;
    OverlayWas = false;
    LastOverlay = SDL_Rect{};
}
