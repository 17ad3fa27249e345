// The generator's canvas: float RGBA pictures, antialiased shapes drawn from
// distance functions, seeded noise, and the TGA, PNG and BMP writers.
// Everything here is deterministic: no clock, no global random state.
#pragma once
#include <stdint.h>

#include <cmath>
#include <string>
#include <vector>

// Straight (not premultiplied) colour, each channel 0..1.
struct TColour {
    float r = 0, g = 0, b = 0, a = 0;
};

struct TImage {
    int32_t W = 0;
    int32_t H = 0;
    std::vector<TColour> Px;   // row by row from the top
};

TImage NewImage(int32_t W, int32_t H, TColour Fill = {});
TColour Rgb(int32_t R, int32_t G, int32_t B, float A = 1.0f);
TColour Grey(float V, float A = 1.0f);
TColour Mix(TColour A, TColour B, float T);
TColour Shade(TColour C, float Factor);          // scales r, g, b
TColour WithAlpha(TColour C, float A);

inline TColour& At(TImage& Img, int32_t X, int32_t Y) { return Img.Px[(size_t)Y * Img.W + X]; }
inline const TColour& At(const TImage& Img, int32_t X, int32_t Y) { return Img.Px[(size_t)Y * Img.W + X]; }

// Paints C over the pixel with extra coverage Cover (0..1); outside pixels are ignored.
void Blend(TImage& Img, int32_t X, int32_t Y, TColour C, float Cover = 1.0f);
// Pastes Src over Dst with its top-left at (X, Y).
void Paste(TImage& Dst, const TImage& Src, int32_t X, int32_t Y);
// Copies Src into Dst at (X, Y), replacing the pixels.
void Put(TImage& Dst, const TImage& Src, int32_t X, int32_t Y);
TImage Crop(const TImage& Src, int32_t X, int32_t Y, int32_t W, int32_t H);
// Scales by a whole factor (pixel copies) for the preview sheets.
TImage Enlarge(const TImage& Src, int32_t Factor);
// Resamples to W by H with box filtering (down) or bilinear (up).
TImage Resize(const TImage& Src, int32_t W, int32_t H);
// A dark rim of the given colour around every opaque shape (1 px, soft).
void Outline(TImage& Img, TColour C, float Strength = 1.0f);
// Multiplies every alpha by F(x, y).
template <typename F>
void FadeAlpha(TImage& Img, F Factor)
{
    for (int32_t y = 0; y < Img.H; y++)
        for (int32_t x = 0; x < Img.W; x++)
            At(Img, x, y).a *= Factor((float)x + 0.5f, (float)y + 0.5f);
}

// ---- distance functions (negative inside), in pixels -----------------------

float SdCircle(float X, float Y, float Cx, float Cy, float R);
float SdEllipse(float X, float Y, float Cx, float Cy, float Rx, float Ry);
// A segment from (Ax, Ay) to (Bx, By) whose radius runs from Ra to Rb.
float SdCapsule(float X, float Y, float Ax, float Ay, float Bx, float By, float Ra, float Rb);
float SdBox(float X, float Y, float X0, float Y0, float X1, float Y1, float Round = 0);
// A convex or concave polygon of N points (even-odd inside test).
float SdPolygon(float X, float Y, const float* Pts, int32_t N);

// Covers every pixel whose distance is below zero, antialiased over one pixel;
// Paint(x, y, d) gives the colour at a pixel centre with its distance d. Only
// pixels in the box X0..X1, Y0..Y1 (clipped to the image) are visited.
template <typename SD, typename PAINT>
void FillShapeIn(TImage& Img, float X0, float Y0, float X1, float Y1, SD Dist, PAINT Paint)
{
    const int32_t xa = X0 < 0 ? 0 : (int32_t)X0, ya = Y0 < 0 ? 0 : (int32_t)Y0;
    const int32_t xb = X1 + 1 > Img.W ? Img.W : (int32_t)X1 + 1, yb = Y1 + 1 > Img.H ? Img.H : (int32_t)Y1 + 1;
    for (int32_t y = ya; y < yb; y++)
        for (int32_t x = xa; x < xb; x++) {
            const float px = (float)x + 0.5f, py = (float)y + 0.5f;
            const float d = Dist(px, py);
            if (d >= 0.5f)
                continue;
            const float cover = d <= -0.5f ? 1.0f : 0.5f - d;
            Blend(Img, x, y, Paint(px, py, d), cover);
        }
}

template <typename SD, typename PAINT>
void FillShape(TImage& Img, SD Dist, PAINT Paint)
{
    FillShapeIn(Img, 0, 0, (float)Img.W, (float)Img.H, Dist, Paint);
}

template <typename SD>
void FillSolid(TImage& Img, SD Dist, TColour C)
{
    FillShape(Img, Dist, [&](float, float, float) { return C; });
}

// ---- seeded noise ------------------------------------------------------------

// A small generator with its own state; the same seed gives the same stream.
struct TRandom {
    uint64_t State;
};
TRandom NewRandom(uint64_t Seed);
uint32_t NextU32(TRandom& R);
float NextFloat(TRandom& R);                    // 0 <= f < 1
float NextRange(TRandom& R, float Lo, float Hi);
int32_t NextInt(TRandom& R, int32_t N);         // 0..N-1

// Smooth value noise in 0..1 at (X, Y) with cells of Scale pixels.
float ValueNoise(float X, float Y, float Scale, uint32_t Seed);
// Sum of Octaves value-noise layers, 0..1.
float Fbm(float X, float Y, float Scale, int32_t Octaves, uint32_t Seed);
// Value noise that repeats every Period pixels in both directions, with
// Cells lattice cells per period, 0..1.
float TileNoise(float X, float Y, int32_t Cells, int32_t Period, uint32_t Seed);
// Sum of octaves of TileNoise starting at Cells, 0..1.
float TileFbm(float X, float Y, int32_t Cells, int32_t Octaves, int32_t Period, uint32_t Seed);
// White noise in 0..1 for a pixel.
float Hash01(int32_t X, int32_t Y, uint32_t Seed);

float Clamp01(float V);
float SmoothStep(float E0, float E1, float X);
constexpr float Pi = 3.14159265358979f;

// ---- files ---------------------------------------------------------------------

// Creates the folders above Path.
bool MakeParents(const std::string& Path);
bool WriteBytes(const std::string& Path, const std::vector<uint8_t>& Bytes);
bool WriteText(const std::string& Path, const std::string& Text);
// 32-bit uncompressed TGA, top-left origin, 8 bits of alpha.
bool SaveTga(const TImage& Img, const std::string& Path);
// RGBA PNG (stored deflate blocks), for the preview sheets.
bool SavePng(const TImage& Img, const std::string& Path);
// 24-bit uncompressed BMP, bottom-up rows; alpha is dropped.
bool SaveBmp24(const TImage& Img, const std::string& Path);
uint8_t ToByte(float V);
