// The tick's quick paths against the straightforward ones they replace: the
// stress world from one seed, run both ways for 10,000 ticks with the zombies
// chasing and the refill between ticks, must hash alike after every tick.
//
// The straightforward run costs what the quick paths were made to save (every
// bullet sub-step against every zombie), so it runs in a child process beside
// the quick run, on the machine's other core, and hands its hashes over in
// shared memory.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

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

class ReferenceTickTest : public ShippedGameTest {
protected:
    void TearDown() override
    {
        ReferenceTick = false;
        ShippedGameTest::TearDown();
    }
};

// Runs the stress world and writes the hash after every tick into Hashes;
// false when the world cannot be built.
bool RunStress(bool Reference, uint64_t* Hashes)
{
    ReferenceTick = Reference;
    if (!StressWorldBuild(Seed))
        return false;
    for (int32_t t = 0; t < ComparedTicks; t++) {
        GameTick();
        Hashes[t] = WorldHash();
        StressWorldRefill();
        Rec_Clear();
    }
    return true;
}

TEST_F(ReferenceTickTest, QuickTickGivesTheReferenceWorld)
{
    const size_t bytes = ComparedTicks * sizeof(uint64_t);
    void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    uint64_t* reference = static_cast<uint64_t*>(shared);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(RunStress(true, reference) ? 0 : 1);

    std::vector<uint64_t> quick(ComparedTicks);
    const bool built = RunStress(false, quick.data());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(built) << LevelError;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reference run failed";
    for (int32_t t = 0; t < ComparedTicks; t++)
        ASSERT_EQ(quick[t], reference[t]) << "the worlds part at tick " << t + 1;
    munmap(shared, bytes);
}

}  // namespace
