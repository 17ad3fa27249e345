// The world hash on the fullest world the lists allow (every zombie, bullet,
// grenade, particle, gib, text and puff slot live) and a 512 by 256 map: what
// one checkpoint a second costs the tick, and what the per-tick hash log of
// the determinism tests costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "level.h"
#include "world.h"
#include "world_hash.h"

namespace {

void FullWorld(std::vector<TMapCell>& Grid)
{
    ZombieCount = ZombieCapacity;
    BulletCount = BulletCapacity;
    GrenadeCount = GrenadeCapacity;
    ParticleCount = ParticleCapacity;
    GibCount = GibCapacity;
    FloatTextCount = FloatTextCapacity;
    SmokePuffCount = SmokePuffCapacity;
    for (int32_t i = 0; i < ParticleCapacity; i++)
        Particles[i].X = (float)i;
    MapWidth = 512;
    MapHeight = 256;
    Grid.assign((size_t)MapWidth * MapHeight, TMapCell{});
    MapGrid = Grid.data();
}

void BM_WorldHashFullWorld(benchmark::State& State)
{
    std::vector<TMapCell> grid;
    FullWorld(grid);
    for (auto _ : State)
        benchmark::DoNotOptimize(WorldHash());
    MapGrid = nullptr;
    State.SetLabel("every list full, 512x256 map");
}
BENCHMARK(BM_WorldHashFullWorld)->Unit(benchmark::kMicrosecond);

}  // namespace

