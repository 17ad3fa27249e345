// The tick's quick paths against the straightforward ones they replace: the
// stress world from one seed, run both ways for 10,000 ticks with the zombies
// chasing and the refill between ticks, must hash alike after every tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "assets.h"
#include "data_support.h"
#include "flow.h"
#include "level.h"
#include "stress_world.h"
#include "world.h"
#include "world_hash.h"

namespace {

enum { ComparedTicks = 10000 };

constexpr uint32_t Seed = 4242;

class ReferenceTickTest : public ::testing::Test {
protected:
    fs::path Previous;

    void SetUp() override
    {
        Rec_Install();
        ResetGame();
        Previous = fs::current_path();
        fs::current_path(GAME_DIR);
    }
    void TearDown() override
    {
        ReferenceTick = false;
        ResetGame();
        fs::current_path(Previous);
    }
};

// The hash after every tick of one run.
std::vector<uint64_t> RunStress(bool Reference)
{
    std::vector<uint64_t> hashes;
    hashes.reserve(ComparedTicks);
    ReferenceTick = Reference;
    if (!StressWorldBuild(Seed))
        return hashes;
    for (int32_t t = 0; t < ComparedTicks; t++) {
        GameTick();
        hashes.push_back(WorldHash());
        StressWorldRefill();
        Rec_Clear();
    }
    return hashes;
}

TEST_F(ReferenceTickTest, QuickTickGivesTheReferenceWorld)
{
    const std::vector<uint64_t> reference = RunStress(true);
    const std::vector<uint64_t> quick = RunStress(false);
    ASSERT_EQ(reference.size(), (size_t)ComparedTicks) << LevelError;
    ASSERT_EQ(quick.size(), (size_t)ComparedTicks);
    for (int32_t t = 0; t < ComparedTicks; t++)
        ASSERT_EQ(quick[t], reference[t]) << "the worlds part at tick " << t + 1;
}

}  // namespace
