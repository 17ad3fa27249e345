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

}  // namespace

BENCHMARK_MAIN();
