// The bullets' flight: the head test against the engine's distance, and the
// quick flight (broad phase, open cell blocks, float strides) against the
// reference flight on hand-built worlds, tick by tick by the world hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bullets.h"
#include "flow.h"
#include "kesta_bind.h"
#include "level.h"
#include "play_fixture.h"
#include "world.h"
#include "world_hash.h"

namespace {

// The head test asks the engine's distance only within a square of the
// head's radius: outside it, the distance must never have been below the
// radius. Points on and around the square's edges and corners, a float's
// breadth either side, and a cloud about the head.
TEST(HeadTest, AgreesWithTheEngineDistanceEverywhere)
{
    Rec_Install();
    const float hx = 1234.5f, hy = 455.25f;
    std::vector<float> offsets = {0.0f, 1.0f, 2.82842712f, 2.82842737f, 3.0f, 3.99999976f, 4.0f, 4.00000048f, 5.0f};
    for (float& o : std::vector<float>(offsets))
        offsets.push_back(-o);
    std::vector<std::pair<float, float>> points;
    for (float dx : offsets)
        for (float dy : offsets)
            points.push_back({hx + dx, hy + dy});
    uint32_t s = 7;
    for (int32_t i = 0; i < 200000; i++) {
        s = s * 1664525u + 1013904223u;
        const float dx = ((int32_t)(s >> 8) % 1000) / 100.0f - 5.0f;
        s = s * 1664525u + 1013904223u;
        const float dy = ((int32_t)(s >> 8) % 1000) / 100.0f - 5.0f;
        points.push_back({hx + dx, hy + dy});
    }
    int32_t inside = 0;
    for (const auto& p : points) {
        const bool engine = M_Distance(p.first, p.second, hx, hy) < 4.0f;
        ASSERT_EQ(InHead(p.first, p.second, hx, hy), engine) << p.first - hx << ", " << p.second - hy;
        inside += engine ? 1 : 0;
    }
    EXPECT_GT(inside, 1000);
}

// An open room of Rows by Columns walled all round, the player at (Column, Rows - 2).
std::vector<std::string> WalledRoom(int32_t Rows, int32_t Columns, int32_t Column)
{
    std::vector<std::string> rows((size_t)Rows, std::string((size_t)Columns, '.'));
    rows.front() = rows.back() = std::string((size_t)Columns, '#');
    for (std::string& r : rows)
        r.front() = r.back() = '#';
    rows[(size_t)Rows - 2][(size_t)Column] = 'P';
    return rows;
}

// One world run both ways: Setup fills it once, Refill before every tick,
// Check looks at it after the last tick.
struct TFlightRun {
    std::vector<std::string> Rows;
    int32_t Ticks;
    std::function<void()> Setup;
    std::function<void(int32_t Tick)> Refill;
    std::function<void()> Check = [] {};
};

class Flight : public SeededPlayFixture {
protected:
    Flight() : SeededPlayFixture(1234567) {}

    void TearDown() override
    {
        ReferenceTick = false;
        SeededPlayFixture::TearDown();
    }

    // The world's hash after every tick, flown the reference way or the quick one.
    std::vector<uint64_t> Fly(const TFlightRun& Run, bool Reference)
    {
        StartGame(Run.Rows);
        GameState = StatePlay;
        ReferenceTick = Reference;
        Run.Setup();
        std::vector<uint64_t> hashes;
        for (int32_t t = 0; t < Run.Ticks; t++) {
            Run.Refill(t);
            GameTick();
            hashes.push_back(WorldHash());
            Rec_Clear();
        }
        if (Reference)
            Run.Check();
        TearDown();
        return hashes;
    }

    // The quick flight gives the very world the reference flight gives, tick by tick.
    void ExpectSameWorlds(const TFlightRun& Run)
    {
        const std::vector<uint64_t> reference = Fly(Run, true);
        const std::vector<uint64_t> quick = Fly(Run, false);
        ASSERT_EQ(quick.size(), reference.size());
        for (size_t t = 0; t < quick.size(); t++)
            ASSERT_EQ(quick[t], reference[t]) << "the worlds part at tick " << t + 1;
    }
};

// Cells that are walls in Rows but open in the map now: the walls shot through.
int32_t BrokenWalls(const std::vector<std::string>& Rows)
{
    int32_t n = 0;
    for (int32_t r = 0; r < MapHeight; r++)
        for (int32_t c = 0; c < MapWidth; c++)
            n += Rows[(size_t)r][(size_t)c] == '#' && MapCell(c, r).Kind == TileFloor;
    return n;
}

// A small busy world: inner walls that break ('#') and hold ('B'), the top
// and the right edge of the map open, so that bullets fly off it, a crowd of
// zombies of every class among the walls (walking, falling and dying between
// ticks), and a full list of bullets every tick at every angle, the four
// axes among them, from inside the map and from beyond its edges.
TEST_F(Flight, ABusyLittleWorldFliesAsTheReferenceDoes)
{
    const int32_t width = 48, height = 20;
    std::vector<std::string> rows((size_t)height, std::string((size_t)width, '.'));
    rows.back() = std::string((size_t)width, '#');
    for (int32_t r = 0; r < height; r++) {
        std::string& row = rows[(size_t)r];
        row[0] = 'B';
        for (int32_t c = 1; c < width - 1; c++) {
            const bool ledge = r % 5 == 0 && r > 0 && (c % 24) > 3 && (c % 24) < 20;
            const bool pillar = (c == 12 && r % 5 > 1) || (c == 31 && r > 10);
            const bool speck = r > 0 && r < height - 1 && (c * 7 + r * 3) % 23 == 0;
            if (ledge || pillar || speck)
                row[(size_t)c] = (c + r) % 4 == 0 ? 'B' : '#';
        }
    }
    rows[(size_t)height - 2][2] = 'P';
    int32_t hits = 0, headshots = 0, broken = 0;
    const TFlightRun run = {
        rows, 40,
        [this] {
            for (int32_t i = 0; i < 150; i++) {
                const int32_t kind = i % 3;
                TZombie& z = PlaceZombie(kind, 1.6f + (float)(i * 37 % 440) / 10.0f, 2.0f + (float)(i * 11 % 17),
                                         i % 4 == 0 ? 150 : 3000);
                z.Mode = i % 2 == 0 ? ModeChasing : ModeWandering;
                z.FacingRight = i % 3 == 0;
            }
        },
        [](int32_t Tick) {
            const int32_t weapons[] = {WeaponPistol, WeaponAk47, WeaponM4a1, WeaponKnock};
            while (BulletCount < BulletCapacity) {
                const int32_t k = BulletCount + BulletCapacity * Tick;
                const int32_t angle = k % 10 == 0 ? k / 10 % 4 * 90 : k * 7 % 360;
                AddBullet(weapons[k % 4], -1.0f + (float)(k * 37 % 500) / 10.0f,
                          -0.5f + (float)(k * 13 % 210) / 10.0f, angle);
            }
        },
        [&] {
            hits = Stats.Hits;
            headshots = Stats.Headshots;
            broken = BrokenWalls(rows);
        },
    };
    ExpectSameWorlds(run);
    EXPECT_GT(hits, 300) << "bullets meet zombies";
    EXPECT_GT(headshots, 5);
    EXPECT_GT(broken, 10) << "walls break under fire";
}

// The bullets' quick flight on a wide open map where the bullets cross the
// binades of both coordinates (64, 128, 256 across; 4, 8, 16 down) and pass
// through and between zombies at every angle.
TEST_F(Flight, TheQuickFlightGivesTheReferenceWorldAcrossTheBinades)
{
    std::vector<std::string> rows = WalledRoom(40, 300, 150);
    for (int32_t c = 20; c < 300; c += 37)
        rows[20][(size_t)c] = '#';
    int32_t hits = 0;
    const TFlightRun run = {
        rows, 60,
        [this] {
            for (int32_t i = 0; i < 40; i++) {
                TZombie& z = PlaceZombie(i % 3, 8.0f + i * 7.13f, 2.5f + (i * 5 % 36), 100000);
                z.Mode = i % 2 == 0 ? ModeChasing : ModeWandering;
            }
        },
        [](int32_t Tick) {
            while (BulletCount < BulletCapacity) {
                const int32_t k = BulletCount + 100 * Tick;
                AddBullet(WeaponAk47, 1.5f + (k * 37 % 2970) / 10.0f, 1.5f + (k * 13 % 365) / 10.0f, k * 7 % 360);
            }
        },
        [&] { hits = Stats.Hits; },
    };
    ExpectSameWorlds(run);
    EXPECT_GT(hits, 100);
}

// Leftwards across 128, where the floats' spacing halves: a landing on 128
// itself by the stride of the binade above would be a rounding the long way
// does not make. Bullets start a whole number of that binade's spacings
// above 128, each number five times over (the step is drawn at random), so
// that strides land there exactly.
TEST_F(Flight, BulletsCrossingABinadeEdgeFlyAsTheReferenceDoes)
{
    const TFlightRun run = {
        WalledRoom(10, 300, 250), 300, [] {},
        [](int32_t Tick) {
            BulletCount = 0;
            for (int32_t k = 100 * Tick % 6000; BulletCount < BulletCapacity; k++)
                AddBullet(WeaponAk47, 128.0f + k * 0x1p-16f, 4.5f, 180);
        },
    };
    ExpectSameWorlds(run);
}

}  // namespace
