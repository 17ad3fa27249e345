// The overlay in the window's top-left corner: the bar of a replay being
// watched, and F3's frame figures: frames a second, the frame's time (median
// and worst of the last second) and the drawing path. It is laid over the
// window's picture when it is presented, never on the logical screen, so
// screenshots, the program and recordings never see it.
// Its font is a 5 by 7 bitmap made here, capitals, digits and a few signs.
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "core.h"

enum {
    SAMPLES = 1024,         // the last frames kept; more than a second holds at the loop's pace
    SECOND_US = 1000000,
    REFRESH_US = 250000,    // the text is made anew this often, so it can be read
    GLYPH_W = 5, GLYPH_H = 7, CELL_W = 6, CELL_H = 9,
    SCALE = 2,              // font dots per window pixel
    PAD = 6,
};
constexpr uint32_t BACKDROP = 0xB0000000u;  // black, mostly opaque
constexpr uint32_t INK = 0xFFFFFFFFu;

// One presented frame: the real time its drawing ended and how long the drawing took, in
// microseconds.
struct KSample {
    int64_t EndUs;
    int32_t TookUs;
};
// Ring is circular: RingNext is the slot written next and RingCount how many slots hold samples,
// at most SAMPLES, after which the oldest is overwritten.
static KSample Ring[SAMPLES];
static int32_t RingNext = 0, RingCount = 0;
static bool Shown = false;
// Picture is kept between calls and redrawn in place. PictureVersion rises on each redraw, so a
// caller holding an older number knows the pixels changed.
static SDL_Surface* Picture = nullptr;
static uint32_t PictureVersion = 0;
// Zero forces a new text on the next K_OverlayPicture call, whatever the time.
static int64_t MadeAtUs = 0;

void K_OverlayToggle(void)
{
    Shown = !Shown;
    MadeAtUs = 0;  // a fresh text at once
}

bool K_OverlayShown(void)
{
    return Shown;
}

void K_OverlayFrame(int64_t StartUs, int64_t EndUs)
{
    // The duration is capped at INT32_MAX so a very long stall still fits the 32-bit field.
    Ring[RingNext] = {EndUs, (int32_t)std::min<int64_t>(EndUs - StartUs, INT32_MAX)};
    RingNext = (RingNext + 1) % SAMPLES;
    RingCount = std::min(RingCount + 1, (int32_t)SAMPLES);
}

// Walks the samples from newest to oldest and stops at the first one that ended a second or more
// before NowUs. Frames then equals frames a second, and the median and worst cover only that
// window.
KFrameStats K_FrameStats(int64_t NowUs)
{
    // A scratch copy is needed because nth_element reorders it. It is static, so its SAMPLES
    // values are reused by every call rather than built anew.
    static int32_t took[SAMPLES];
    int32_t n = 0;
    for (int32_t i = 0; i < RingCount; i++) {
        // The newest sample sits just before RingNext. With RingNext 0 and i 0 this gives (0 - 1 +
        // 1024) % 1024 = 1023.
        const KSample& s = Ring[(RingNext - 1 - i + SAMPLES) % SAMPLES];
        if (NowUs - s.EndUs >= SECOND_US)
            break;
        took[n++] = s.TookUs;
    }
    KFrameStats stats = {n, 0, 0};
    if (n == 0)
        return stats;
    // Only the element at n / 2 is put in place. With n 5 that is the middle one; with n 4 it is
    // index 2, the upper of the two middle values.
    std::nth_element(took, took + n / 2, took + n);
    stats.MedianUs = took[n / 2];
    stats.WorstUs = *std::max_element(took, took + n);
    return stats;
}

void K_OverlayText(const KFrameStats& Stats, bool Software, char* Out, size_t Size)
{
    snprintf(Out, Size, "%d FPS\nFRAME %.1f MS, WORST %.1f MS\nDRAWING: %s\n", Stats.Frames,
             (double)Stats.MedianUs / 1000, (double)Stats.WorstUs / 1000, Software ? "SOFTWARE" : "GPU");
}

// ---------------------------------------------------------------- the font

struct KDots {
    char Code;
    // Each row uses the low five bits, one per dot across.
    uint8_t Rows[GLYPH_H];  // bit 4 is the leftmost dot
};

static const KDots Font[] = {
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},                {',', {0, 0, 0, 0, 0x0C, 0x04, 0x08}},
    {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},          {'-', {0, 0, 0, 0x1F, 0, 0, 0}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'/', {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0}},       {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0, 0x04}},
};

// Lower case maps to the capitals. Any character not in Font falls back to its last entry, so that
// entry must stay a visible sign.
static const KDots& DotsOf(char C)
{
    const char upper = (char)toupper((unsigned char)C);
    for (const KDots& d : Font)
        if (d.Code == upper)
            return d;
    return Font[sizeof Font / sizeof Font[0] - 1];
}

void K_OverlayFontSize(const char* Text, int32_t Scale, int32_t* W, int32_t* H)
{
    // widest counts characters in the longest line. A trailing newline leaves column at 0 and adds
    // no line.
    int32_t widest = 0, column = 0, lines = 0;
    for (const char* c = Text; *c != 0; c++) {
        if (*c == '\n') {
            lines++;
            column = 0;
            continue;
        }
        widest = std::max(widest, ++column);
    }
    if (column > 0)
        lines++;
    *W = widest > 0 ? (widest * CELL_W - (CELL_W - GLYPH_W)) * Scale : 0;
    *H = lines > 0 ? (lines * CELL_H - (CELL_H - GLYPH_H)) * Scale : 0;
}

void K_OverlayFontDraw(SDL_Surface* Picture, int32_t X, int32_t Y, const char* Text, int32_t Scale, uint32_t Argb)
{
    // Each lit font dot becomes a Scale by Scale square.
    SDL_Rect dot = {0, 0, Scale, Scale};
    int32_t penX = X, penY = Y;
    for (const char* c = Text; *c != 0; c++) {
        if (*c == '\n') {
            penX = X;
            penY += CELL_H * Scale;
            continue;
        }
        const KDots& d = DotsOf(*c);
        for (int32_t row = 0; row < GLYPH_H; row++)
            for (int32_t col = 0; col < GLYPH_W; col++)
                if (d.Rows[row] & (0x10 >> col)) {
                    dot.x = penX + col * Scale;
                    dot.y = penY + row * Scale;
                    SDL_FillRect(Picture, &dot, Argb);
                }
        penX += CELL_W * Scale;
    }
}

// ---------------------------------------------------------------- the picture

static void MakePicture(const char* Text)
{
    int32_t w, h;
    K_OverlayFontSize(Text, SCALE, &w, &h);
    w += 2 * PAD;
    h += 2 * PAD;
    // A surface of the same size is reused. If creation fails, Picture stays null and the version
    // is unchanged, so the next call tries again.
    if (Picture == nullptr || Picture->w != w || Picture->h != h) {
        SDL_FreeSurface(Picture);
        Picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (Picture == nullptr)
            return;
        // Blending lets the backdrop's alpha show the window's picture through when laid over it.
        SDL_SetSurfaceBlendMode(Picture, SDL_BLENDMODE_BLEND);
    }
    // Filling the whole surface first clears the previous text.
    SDL_FillRect(Picture, nullptr, BACKDROP);
    K_OverlayFontDraw(Picture, PAD, PAD, Text, SCALE, INK);
    PictureVersion++;
}

void K_OverlayChanged(void)
{
    MadeAtUs = 0;
}

SDL_Surface* K_OverlayPicture(uint32_t* Version)
{
    char bar[160];
    // K_ViewerText answers whether a replay bar exists. With neither a bar nor the figures,
    // nothing is drawn.
    const bool replay = K_ViewerText(bar, sizeof bar);
    if (!Shown && !replay)
        return nullptr;
    const int64_t now = K_RealUs();
    if (Picture == nullptr || MadeAtUs == 0 || now - MadeAtUs >= REFRESH_US) {
        // The buffer takes a full bar and full figures: 159 + 1 + 159 characters and the
        // terminator make 320.
        char text[320] = "", figures[160] = "";
        if (Shown)
            K_OverlayText(K_FrameStats(now), K_DrawingSoftware(), figures, sizeof figures);
        // The bar comes first, then the figures on the next line when both show. The figures' own
        // trailing newline adds no height.
        snprintf(text, sizeof text, "%s%s%s", replay ? bar : "", replay && Shown ? "\n" : "", figures);
        MakePicture(text);
        MadeAtUs = now;
    }
    if (Version != nullptr)
        *Version = PictureVersion;
    return Picture;
}

void K_OverlayReset(void)
{
    Shown = false;
    // The old samples stay in memory; zeroing the counters makes the ring empty.
    RingNext = RingCount = 0;
    MadeAtUs = 0;
    SDL_FreeSurface(Picture);
    Picture = nullptr;
}
