// A screenshot of a scripted run, read back as pixels.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "picture_file.h"

// A screenshot as 800 by 600 RGBA pixels.
class TPicture {
public:
    explicit TPicture(const std::string& Path)
    {
        Surface = ReadPictureFile(Path, SDL_PIXELFORMAT_RGBA32);
    }
    ~TPicture()
    {
        if (Surface != nullptr)
            SDL_FreeSurface(Surface);
    }
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    bool Loaded() const { return Surface != nullptr && Surface->w == 800 && Surface->h == 600; }

    // Red, green and blue of (X, Y).
    uint32_t Rgb(int32_t X, int32_t Y) const
    {
        const uint8_t* p = (const uint8_t*)Surface->pixels + Y * Surface->pitch + X * 4;
        return p[0] | p[1] << 8 | p[2] << 16;
    }
    bool Dark(int32_t X, int32_t Y) const
    {
        const uint32_t c = Rgb(X, Y);
        return (c & 0xFF) < 8 && (c >> 8 & 0xFF) < 8 && (c >> 16 & 0xFF) < 8;
    }
    // Share of pixels in the box that are not black, 0 to 1.
    double Lit(int32_t X, int32_t Y, int32_t W, int32_t H) const
    {
        return Share(X, Y, W, H, [this](int32_t x, int32_t y) { return !Dark(x, y); });
    }
    // Share of pixels in the box that are (near) white.
    double White(int32_t X, int32_t Y, int32_t W, int32_t H) const
    {
        return Share(X, Y, W, H, [](int R, int G, int B) { return R > 200 && G > 200 && B > 200; });
    }
    // Share of pixels in the box whose red, green and blue Match accepts.
    template <typename F>
    double Share(int32_t X, int32_t Y, int32_t W, int32_t H, F Match) const
    {
        int64_t hits = 0;
        for (int32_t y = Y; y < Y + H; y++)
            for (int32_t x = X; x < X + W; x++)
                hits += Accepts(Match, x, y);
        return (double)hits / ((int64_t)W * H);
    }
    // Pixels in the box whose colour differs from Other's.
    int32_t Unlike(const TPicture& Other, int32_t X, int32_t Y, int32_t W, int32_t H) const
    {
        int32_t n = 0;
        for (int32_t y = Y; y < Y + H; y++)
            for (int32_t x = X; x < X + W; x++)
                n += Rgb(x, y) != Other.Rgb(x, y);
        return n;
    }

private:
    template <typename F>
    bool Accepts(F Match, int32_t X, int32_t Y) const
    {
        if constexpr (std::is_invocable_v<F, int32_t, int32_t>) {
            return Match(X, Y);
        } else {
            const uint32_t c = Rgb(X, Y);
            return Match((int)(c & 0xFF), (int)(c >> 8 & 0xFF), (int)(c >> 16 & 0xFF));
        }
    }
    SDL_Surface* Surface = nullptr;
};
