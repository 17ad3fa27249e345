// The busiest ambient step: a full list of 10,000 particles (blood, sparks,
// chips) moved and aged for one tick over a grid the size of the shipped
// level, with a floor band every ten rows; as the run goes on most of them
// come to rest in the walls. Reports microseconds per tick (the tick has 10,000).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "ambient.h"
#include "level.h"
#include "world.h"

namespace {

void BuildGrid(int32_t Width, int32_t Height)
{
    FreeLevel();
    MapGrid = (TMapCell*)calloc((size_t)Width * Height, sizeof(TMapCell));
    MapWidth = Width;
    MapHeight = Height;
    for (int32_t c = 0; c < Width; c++)
        for (int32_t r = 0; r < Height; r++)
            if (r % 10 >= 8 || c < 2 || c >= Width - 2)
                MapCell(c, r).Kind = TileWall;
}

void FillParticles(void)
{
    uint32_t s = 12345;
    auto next = [&s](uint32_t n) {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) % n;
    };
    ParticleCount = 0;
    while (ParticleCount < ParticleCapacity) {
        TParticle& p = Particles[ParticleCount++];
        p.X = 2 + next(22000) / 100.0f;
        p.Y = next(5600) / 100.0f;
        p.VX = ((int32_t)next(200) - 100) / 1000.0f;
        p.VY = ((int32_t)next(200) - 100) / 1000.0f;
        p.Life = p.MaxLife = 1 << 30;   // none dies during the run
        p.Color = 255;
        p.Radius = 2;
    }
}

void BM_MoveParticles(benchmark::State& State)
{
    BuildGrid(224, 56);
    FillParticles();
    for (auto _ : State)
        MoveParticles();
    State.SetItemsProcessed(State.iterations() * ParticleCount);
    FreeLevel();
}
BENCHMARK(BM_MoveParticles)->Unit(benchmark::kMicrosecond);

}  // namespace
