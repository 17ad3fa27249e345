// The engine's drawing under the dummy video driver (software renderer): one
// busy frame of 20,000 small circles, 1,000 turned sprites and 100 lines,
// begun, drawn, shown. Reports milliseconds per frame, for the whole frame
// and for each kind of shape alone.
#include <benchmark/benchmark.h>
#include <SDL_image.h>

#include <stdlib.h>

#include <chrono>
#include <vector>

#include "core.h"

namespace {

struct TShape {
    float X, Y, Size, Angle;
    int32_t Color, Alpha;
};

std::vector<TShape> Shapes(int Count, uint32_t Seed)
{
    std::vector<TShape> out((size_t)Count);
    uint32_t s = Seed;
    auto next = [&s](uint32_t n) {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) % n;
    };
    for (TShape& t : out)
        t = TShape{(float)next(800), (float)next(600), (float)(2 + next(4)), (float)next(360),
                   (int32_t)(next(0x1000000)), (int32_t)(64 + next(192))};
    return out;
}

PTexture SpriteTexture(void)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xC0FFA040);
    const char* path = "/tmp/kesta-bench-sprite.png";
    IMG_SavePNG(s, path);
    SDL_FreeSurface(s);
    return Tex_LoadFromFile(path, -1, 0x10A);
}

void BM_BusyFrame(benchmark::State& State)
{
    // Bits of the argument: 1 circles, 2 sprites, 4 lines.
    const int64_t parts = State.range(0);
    State.SetLabel(parts == 7 ? "whole frame" : parts == 1 ? "circles" : parts == 2 ? "sprites" : "lines");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!K_VideoOpen()) {
        State.SkipWithError("no video");
        return;
    }
    const PTexture sprite = SpriteTexture();
    const std::vector<TShape> circles = Shapes(20000, 1), sprites = Shapes(1000, 2), lines = Shapes(100, 3);
    for (auto _ : State) {
        const auto start = std::chrono::steady_clock::now();
        K_FrameBegin();
        if (parts & 1)
            for (const TShape& c : circles)
                Pr2D_Circle(c.X, c.Y, c.Size, c.Color, c.Alpha, 6, 1);
        if (parts & 2)
            for (const TShape& p : sprites)
                SSprite_Draw(sprite, p.X, p.Y, 32, 32, p.Alpha, p.Angle, 1);
        if (parts & 4)
            for (const TShape& l : lines)
                Pr2D_Line(l.X, l.Y, l.X + 80, l.Y + l.Size * 10, l.Color, 255, 0);
        K_FrameEnd();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        State.SetIterationTime(took.count());
    }
    K_VideoClose();
}
BENCHMARK(BM_BusyFrame)->Arg(7)->Arg(1)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

// The software path's scaling of the finished 800 by 600 picture into a
// window's letterbox: 1920 by 1080 (a full HD screen, 1440 by 1080 of
// picture) and 1024 by 768.
void BM_ScaleToWindow(benchmark::State& State)
{
    const int32_t w = (int32_t)State.range(0), h = (int32_t)State.range(1);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    for (int32_t y = 0; y < 600; y++)
        for (int32_t x = 0; x < 800; x++)
            ((uint32_t*)((uint8_t*)frame->pixels + y * frame->pitch))[x] = (uint32_t)(x * 2654435761u ^ y * 40503u);
    const KLetterbox b = K_Letterbox(w, h, 800, 600);
    const SDL_Rect into = {(int)b.X, (int)b.Y, (int)b.W, (int)b.H};
    for (auto _ : State)
        K_ScaleBilinear(frame, window, into);
    SDL_FreeSurface(frame);
    SDL_FreeSurface(window);
}
BENCHMARK(BM_ScaleToWindow)->Args({1920, 1080})->Args({1024, 768})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
