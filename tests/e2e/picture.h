// A screenshot of a scripted run, read back as pixels.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>

// A screenshot as 800 by 600 RGBA pixels.
class TPicture {
public:
    explicit TPicture(const std::string& Path)
    {
        SDL_Surface* loaded = IMG_Load(Path.c_str());
        if (loaded != nullptr) {
            Surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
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
        int64_t lit = 0;
        for (int32_t y = Y; y < Y + H; y++)
            for (int32_t x = X; x < X + W; x++)
                lit += !Dark(x, y);
        return (double)lit / ((int64_t)W * H);
    }
    // Share of pixels in the box that are (near) white.
    double White(int32_t X, int32_t Y, int32_t W, int32_t H) const
    {
        int64_t white = 0;
        for (int32_t y = Y; y < Y + H; y++)
            for (int32_t x = X; x < X + W; x++) {
                const uint32_t c = Rgb(x, y);
                white += (c & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c >> 16 & 0xFF) > 200;
            }
        return (double)white / ((int64_t)W * H);
    }

private:
    SDL_Surface* Surface = nullptr;
};
