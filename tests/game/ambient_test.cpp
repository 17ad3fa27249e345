// The living night on a small map: rain, lightning and its thunder, gibs
// with their blood trail, particles that stick to walls, barrel smoke on the
// 64 ms timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ambient.h"
#include "flow.h"
#include "play_fixture.h"

namespace {

class Ambient : public PlayFixture {
protected:
    // A room with a pillar at column 5, rows 2 to 4; the floor is row 5.
    void SetUp() override
    {
        StartGame({"##########",
                   "#........#",
                   "#....#...#",
                   "#....#...#",
                   "#P...#...#",
                   "##########"});
        GameState = StatePlay;
    }
    static size_t Thunders(void)
    {
        size_t n = 0;
        for (const char* s : {"Data/Sound/lighting1.wav", "Data/Sound/lighting2.wav", "Data/Sound/lighting3.wav"})
            n += CallsOn("Snd_Play", s).size();
        return n;
    }
};

// ------------------------------------------------------------ rain

TEST_F(Ambient, RainFallsDiagonallyAndComesBackAboveTheScreen)
{
    RainDrops[0] = {100, 100};
    RainDrops[1] = {795, 100};     // leaves on the right
    RainDrops[2] = {100, 590};     // leaves at the bottom
    RainDrops[3] = {790, 580};     // reaches the corner exactly: still on screen
    MoveRain();
    EXPECT_EQ(RainDrops[0].X, 110);
    EXPECT_EQ(RainDrops[0].Y, 120);
    for (int32_t i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RainDrops[i].Y, -100);
        EXPECT_GE(RainDrops[i].X, -600);
        EXPECT_LT(RainDrops[i].X, 800);
    }
    EXPECT_EQ(RainDrops[3].X, 800);
    EXPECT_EQ(RainDrops[3].Y, 600);
}

// Over a long night every drop keeps falling within its band and comes back.
TEST_F(Ambient, EveryDropStaysInItsBandAndIsRecycled)
{
    int32_t lowestX = 800;
    std::vector<int32_t> respawns(RainDropCount, 0);
    for (int32_t t = 0; t < 2000; t++) {
        GameTick();
        for (int32_t i = 0; i < RainDropCount; i++) {
            const TRainDrop& d = RainDrops[i];
            ASSERT_GE(d.X, -600);
            ASSERT_LE(d.X, 800);
            ASSERT_GE(d.Y, -100);
            ASSERT_LE(d.Y, 600);
            respawns[i] += d.Y == -100;
            lowestX = std::min(lowestX, d.X);
        }
    }
    for (int32_t i = 0; i < RainDropCount; i++)
        EXPECT_GE(respawns[i], 50) << "drop " << i;     // one pass is 35 ticks at most
    EXPECT_LT(lowestX, -400) << "drops start far left to cover the screen";
}

// ------------------------------------------------------------ lightning

TEST_F(Ambient, TheFirstFlashComesFiveToTenSecondsIn)
{
    EXPECT_GE(LightningTimer, 500);
    EXPECT_LT(LightningTimer, 1000);
}

TEST_F(Ambient, ThunderSoundsOnceTenTicksBeforeTheTimerRestarts)
{
    LightningTimer = 12;
    GameTick();
    EXPECT_EQ(Thunders(), 0u);
    GameTick();
    EXPECT_EQ(LightningTimer, FlashLength);
    EXPECT_EQ(Thunders(), 1u);
    for (int32_t i = 0; i < 9; i++)
        GameTick();
    EXPECT_EQ(LightningTimer, 1);
    GameTick();
    EXPECT_GE(LightningTimer, 500);
    EXPECT_LT(LightningTimer, 1000);
    EXPECT_EQ(Thunders(), 1u);
}

// Over many cycles: one clap each, 500 to 999 ticks apart.
TEST_F(Ambient, EveryCycleHasExactlyOneThunder)
{
    std::vector<int32_t> claps;
    int32_t restarts = 0, before = LightningTimer;
    for (int32_t t = 0; t < 30000; t++) {
        Rec_Clear();
        GameTick();
        if (Thunders() == 1)
            claps.push_back(t);
        ASSERT_LE(Thunders(), 1u);
        restarts += LightningTimer > before;
        before = LightningTimer;
    }
    ASSERT_GE(claps.size(), 30u);
    EXPECT_NEAR((double)claps.size(), (double)restarts, 1);
    for (size_t i = 1; i < claps.size(); i++) {
        EXPECT_GE(claps[i] - claps[i - 1], 500);
        EXPECT_LE(claps[i] - claps[i - 1], 999);
    }
}

// ------------------------------------------------------------ gibs

// A smoking gib dropped at (2.5, 1.5) falls to the floor, leaving a drop on
// every tick its life is a multiple of four, and none once it lies there.
TEST_F(Ambient, ASmokingGibBleedsEveryFourthTickUntilItLands)
{
    SpawnGib(false, true, nullptr, 2.5f, 1.5f);
    Gibs[0].VX = 0;
    Gibs[0].Angle = 0;
    int32_t expectedDrops = 0, flyingTicks = 0;
    float lastY = Gibs[0].Y;
    for (int32_t t = 0; t < 300; t++) {
        const bool flying = !IsWall(Gibs[0].X, Gibs[0].Y);
        if (flying) {
            flyingTicks++;
            expectedDrops += Gibs[0].Life % 4 == 0;
        }
        FlyGibs();
        ASSERT_EQ(ParticleCount, expectedDrops) << t;
        if (!flying) {
            ASSERT_EQ(Gibs[0].Y, lastY) << "a landed gib stays put";
        }
        lastY = Gibs[0].Y;
    }
    EXPECT_GT(flyingTicks, 20);
    EXPECT_LT(flyingTicks, 100);
    EXPECT_GT(Gibs[0].Y, 5.0f) << "it lies in the floor's top row";
    EXPECT_EQ(Gibs[0].Angle, 4 * flyingTicks);
    EXPECT_EQ(Gibs[0].Life, GibLife - 300);
    EXPECT_EQ(Particles[0].Color, BloodColour);
    EXPECT_EQ(Particles[0].Radius, 2);
    EXPECT_EQ(Particles[0].Life, 1024);
}

TEST_F(Ambient, APlainGibLeavesNoTrailAndFadesAfterItsLife)
{
    SpawnGib(true, false, nullptr, 2.5f, 1.5f);
    for (int32_t t = 0; t < GibLife; t++)
        FlyGibs();
    EXPECT_EQ(ParticleCount, 0);
    ASSERT_EQ(GibCount, 1);
    EXPECT_EQ(Gibs[0].Life, 0);
    FlyGibs();
    EXPECT_EQ(GibCount, 0);
}

// ------------------------------------------------------------ particles

TEST_F(Ambient, ADropThatHitsAWallSticksThereUntilItFades)
{
    Particles[0] = {3.5f, 3.5f, 0.1f, 0, 100, 100, BloodColour, 2};
    ParticleCount = 1;
    for (int32_t t = 0; t < 30; t++)
        MoveParticles();
    const TParticle stuck = Particles[0];
    EXPECT_TRUE(IsWall(stuck.X, stuck.Y));
    EXPECT_LT(stuck.X, 5.2f) << "it got just inside the pillar";
    EXPECT_EQ(stuck.VX, 0.0f);
    EXPECT_EQ(stuck.VY, 0.0f);
    for (int32_t t = 30; t < 99; t++)
        MoveParticles();
    ASSERT_EQ(ParticleCount, 1);
    EXPECT_EQ(Particles[0].X, stuck.X);
    EXPECT_EQ(Particles[0].Y, stuck.Y);
    EXPECT_EQ(Particles[0].Life, 1);
    MoveParticles();
    EXPECT_EQ(ParticleCount, 0);
}

TEST_F(Ambient, ADropInTheOpenFallsFasterEachTick)
{
    Particles[0] = {2.5f, 1.5f, 0, 0, 100, 100, BloodColour, 2};
    ParticleCount = 1;
    for (int32_t t = 0; t < 20; t++)
        MoveParticles();
    // 0 + 0.00125 + ... + 19 * 0.00125
    EXPECT_NEAR(Particles[0].Y, 1.5 + 0.00125 * 190, 1e-5);
    EXPECT_NEAR(Particles[0].VY, 0.00125 * 20, 1e-6);
}

// The fall is added in double for speed; it must give what the long double
// sum gives. Every 251st float pattern (both signs, all magnitudes, NaN and
// the infinities left out) and every float of one binade of the speeds a drop
// really has, either way.
TEST(ParticleFall, TheDoubleSumIsTheLongDoubleSumForEveryFloat)
{
    int64_t wrong = 0, tried = 0;
    auto check = [&](float v) {
        if (!std::isfinite(v))
            return;
        tried++;
        const float want = (float)(v + ParticleGravity), got = FallParticle(v);
        if (memcmp(&want, &got, sizeof want) != 0 && wrong++ < 5)
            ADD_FAILURE() << std::hexfloat << v << " falls to " << got << ", not " << want;
    };
    for (uint64_t bits = 0; bits < (1ull << 32); bits += 251) {
        float v;
        const uint32_t b = (uint32_t)bits;
        memcpy(&v, &b, sizeof v);
        check(v);
    }
    for (float v = 0x1p-4f; v < 0x1p-3f; v = nextafterf(v, 1.0f)) {
        check(v);
        check(-v);
    }
    EXPECT_EQ(wrong, 0) << "of " << tried;
}

// Removed while the list is walked, every entry still ages once a tick.
TEST_F(Ambient, EveryParticleAgesOnceAlsoWhenOthersAreRemoved)
{
    const int32_t lives[] = {1, 5, 1, 7, 1, 1, 9};
    for (int32_t life : lives)
        Particles[ParticleCount++] = {2.5f, 1.5f, 0, 0, life, life, BloodColour, 2};
    MoveParticles();
    ASSERT_EQ(ParticleCount, 3);
    std::vector<int32_t> left;
    for (int32_t i = 0; i < ParticleCount; i++)
        left.push_back(Particles[i].Life);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<int32_t>{4, 6, 8}));
}

// ------------------------------------------------------------ smoke

TEST_F(Ambient, SmokeRisesAPixelAStepAndThinsOutInPlayOnly)
{
    SmokePuffs[0] = {40, 60, SmokePuffLife, 2};
    SmokePuffs[1] = {80, 60, 1, 3};
    SmokePuffCount = 2;
    for (int32_t state : {StateIntro, StateChoice, StateGameOver}) {
        GameState = state;
        GameTimer64();
    }
    EXPECT_EQ(SmokePuffCount, 2);
    EXPECT_EQ(SmokePuffs[0].Y, 60);

    GameState = StatePlay;
    GameTimer64();
    ASSERT_EQ(SmokePuffCount, 1);
    EXPECT_EQ(SmokePuffs[0].X, 40);
    EXPECT_EQ(SmokePuffs[0].Y, 59);
    EXPECT_EQ(SmokePuffs[0].Life, SmokePuffLife - 1);
    for (int32_t i = 1; i < SmokePuffLife - 1; i++)
        GameTimer64();
    ASSERT_EQ(SmokePuffCount, 1);
    EXPECT_EQ(SmokePuffs[0].Y, 60 - (SmokePuffLife - 1));
    GameTimer64();
    EXPECT_EQ(SmokePuffCount, 0);
}

}  // namespace
