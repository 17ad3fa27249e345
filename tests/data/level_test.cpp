// The first level as the game loads it: big, closed, with a start, lifts that
// work at both stops, spawn points where the spawner can use them, every
// kind of pickup, breakable and solid walls, and every marker reachable on
// foot from the start by walking, jumping, falling and riding the lifts.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "assets.h"
#include "data_support.h"
#include "game_init.h"
#include "game_start.h"
#include "level.h"
#include "u_const.h"
#include "world.h"

namespace {

// The level image's pixels read straight from the file: the BMP must be
// uncompressed 24-bit and bottom-up.
struct TLevelImage {
    int32_t W = 0, H = 0;
    std::vector<uint32_t> Colour;   // red + 256 * green + 65536 * blue, row 0 on top
    std::string Error;
    uint32_t At(int32_t C, int32_t R) const { return Colour[(size_t)R * W + C]; }
};

uint32_t Le(const std::vector<uint8_t>& B, size_t At, int Size)
{
    uint32_t v = 0;
    for (int i = 0; i < Size; i++)
        v |= (uint32_t)B[At + i] << (8 * i);
    return v;
}

TLevelImage ReadLevelImage(void)
{
    TLevelImage img;
    std::ifstream in(fs::path(GAME_DIR) / "Data/Maps/First.bmp", std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        img.Error = "not a BMP";
        return img;
    }
    const int32_t height = (int32_t)Le(b, 22, 4);
    if (Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0 || height <= 0) {
        img.Error = "not an uncompressed bottom-up 24-bit BMP";
        return img;
    }
    img.W = (int32_t)Le(b, 18, 4);
    img.H = height;
    const size_t stride = ((size_t)img.W * 3 + 3) & ~(size_t)3, offset = Le(b, 10, 4);
    if (offset + stride * img.H > b.size()) {
        img.Error = "pixels run past the end";
        return img;
    }
    img.Colour.resize((size_t)img.W * img.H);
    for (int32_t r = 0; r < img.H; r++)
        for (int32_t c = 0; c < img.W; c++) {
            const size_t p = offset + stride * (size_t)(img.H - 1 - r) + 3 * (size_t)c;
            img.Colour[(size_t)r * img.W + c] = b[p + 2] | b[p + 1] << 8 | b[p] << 16;
        }
    return img;
}

constexpr uint32_t Colour(uint32_t R, uint32_t G, uint32_t B) { return R | G << 8 | B << 16; }

class FirstLevel : public ::testing::Test {
protected:
    fs::path Previous;
    TLevelImage Image;

    void SetUp() override
    {
        Rec_Install();
        ResetGame();
        Previous = fs::current_path();
        fs::current_path(GAME_DIR);
        ASSERT_TRUE(StartLevel("First")) << LevelError;
        Image = ReadLevelImage();
        ASSERT_EQ(Image.Error, "");
    }
    void TearDown() override
    {
        ResetGame();
        fs::current_path(Previous);
    }

    static bool Solid(int32_t C, int32_t R)
    {
        return C < 0 || R < 0 || C >= MapWidth || R >= MapHeight || MapCell(C, R).Kind == TileWall;
    }
    // A figure 3 rows tall fits with its feet in row R, with one more row of
    // headroom so it can jump.
    static bool Headroom(int32_t C, int32_t R)
    {
        return !Solid(C, R) && !Solid(C, R - 1) && !Solid(C, R - 2) && !Solid(C, R - 3);
    }
    static bool OnFloor(int32_t C, int32_t R) { return Solid(C, R + 1); }
    int32_t CountPixels(uint32_t C) const
    {
        int32_t n = 0;
        for (uint32_t v : Image.Colour)
            n += v == C;
        return n;
    }
};

TEST_F(FirstLevel, IsLargeAndClosed)
{
    EXPECT_GE(MapWidth, 200);
    EXPECT_GE(MapHeight, 50);
    for (int32_t c = 0; c < MapWidth; c++)
        for (int32_t r : {0, MapHeight - 1}) {
            ASSERT_EQ(MapCell(c, r).Kind, TileWall) << c << "," << r;
            EXPECT_EQ(MapLegend[MapCell(c, r).Variant].HitPoints, 90000) << "breakable border at " << c << "," << r;
        }
    for (int32_t r = 0; r < MapHeight; r++)
        for (int32_t c : {0, MapWidth - 1}) {
            ASSERT_EQ(MapCell(c, r).Kind, TileWall) << c << "," << r;
            EXPECT_EQ(MapLegend[MapCell(c, r).Variant].HitPoints, 90000) << "breakable border at " << c << "," << r;
        }
}

TEST_F(FirstLevel, HasOnePlayerStartOnAFloor)
{
    EXPECT_EQ(CountPixels(Colour(255, 0, 0)), 1);
    const int32_t c = (int32_t)Player.X, r = (int32_t)Player.Y;
    EXPECT_TRUE(Headroom(c, r));
    EXPECT_TRUE(OnFloor(c, r));
}

TEST_F(FirstLevel, LiftsWorkAtBothStops)
{
    ASSERT_GE(LiftCount, 3);
    int32_t atTop = 0;
    for (int32_t i = 0; i < LiftCount; i++) {
        const TLift& l = Lifts[i];
        SCOPED_TRACE("lift at column " + std::to_string(l.X) + ", row " + std::to_string(l.Y));
        atTop += l.AtTop;
        // Its upper stop is marked, not the top of the map by default.
        ASSERT_GT(l.Y - l.Height, 1);
        EXPECT_EQ(Image.At(l.X, l.Y - l.Height), Colour(127, 0, 55));
        for (int32_t stop : {l.Y, l.Y - l.Height}) {
            EXPECT_TRUE(OnFloor(l.X, stop)) << "stop row " << stop;
            // The cab, five cells wide and six tall, fits at the stop.
            for (int32_t c = l.X - 2; c <= l.X + 2; c++)
                for (int32_t r = stop - 5; r <= stop; r++) {
                    EXPECT_FALSE(Solid(c, r)) << "cab at stop row " << stop << " meets a wall at " << c << "," << r;
                }
        }
    }
    EXPECT_GE(atTop, 1);
}

TEST_F(FirstLevel, SpawnPointsStandOnFloorsAndSomeAreWhereTheSpawnerLooks)
{
    ASSERT_GE(SpawnPointCount, 10);
    int32_t farOnStartFloor = 0;
    std::set<int32_t> rows;
    for (int32_t i = 0; i < SpawnPointCount; i++) {
        const TSpawnPoint& s = SpawnPoints[i];
        EXPECT_TRUE(Headroom(s.X, s.Y) && OnFloor(s.X, s.Y)) << "spawn point at " << s.X << "," << s.Y;
        rows.insert(s.Y);
        // The spawner wants points more than 50 columns away and within 8 rows.
        farOnStartFloor += std::abs(s.X - Player.X) > 50 && std::abs(s.Y - Player.Y) < 9;
    }
    EXPECT_GE(farOnStartFloor, 3);
    EXPECT_GE(rows.size(), 4u) << "spawn points on too few floors";
}

TEST_F(FirstLevel, HasEveryPickupOnAFloor)
{
    int32_t weapons[WeaponCount] = {}, boxes[WeaponCount] = {}, antidotes = 0;
    std::set<int32_t> materials;
    for (int32_t c = 0; c < MapWidth; c++)
        for (int32_t r = 0; r < MapHeight; r++) {
            const TMapCell& cell = MapCell(c, r);
            if (cell.Kind == TileWall) {
                materials.insert(cell.Variant);
                continue;
            }
            if (cell.Kind == TileFloor)
                continue;
            EXPECT_TRUE(OnFloor(c, r) && !Solid(c, r - 1) && !Solid(c, r - 2)) << "pickup in the air or walled in at " << c << "," << r;
            if (cell.Kind == TileWeapon)
                weapons[cell.Variant]++;
            if (cell.Kind == TileMagazine)
                boxes[cell.Variant]++;
            antidotes += cell.Kind == TileAntidote;
        }
    for (int32_t w = 1; w <= 4; w++) {
        EXPECT_GE(weapons[w], 1) << "weapon " << w;
    }
    EXPECT_GE(weapons[3], 3) << "grenades";
    for (int32_t w : {1, 2, 4}) {
        EXPECT_GE(boxes[w], 2) << "clips for weapon " << w;
    }
    EXPECT_GE(antidotes, 3);
    for (int32_t m : {3, 4, 12}) {
        EXPECT_TRUE(materials.count(m)) << "breakable material " << m;
    }
    EXPECT_GE(materials.size(), 8u);
    // Every wall colour is one of the materials: none fell back to material 1.
    for (uint32_t v : Image.Colour) {
        const uint8_t r = v & 255, g = (v >> 8) & 255, b = v >> 16;
        const bool marker = v == Colour(255, 255, 255) || v == Colour(255, 0, 0) || v == Colour(127, 106, 0) ||
                            v == Colour(127, 0, 55) || v == Colour(127, 63, 91) || v == Colour(178, 0, 255) ||
                            (r <= 4 && g == 255 && b == 33) || (r <= 2 && g == 170 && b == 127) || (r <= 4 && g == 38 && b == 255);
        bool material = false;
        for (int32_t m = 1; m <= MaterialCount; m++)
            material = material || (int32_t)v == MapLegend[m].Colour;
        EXPECT_TRUE(marker || material) << "stray colour " << (int)r << "," << (int)g << "," << (int)b;
    }
}

// The map as a figure meets it: a figure stands on any of the three columns
// under its feet, as the floor probe looks, and needs three free rows; with
// ShootThrough, the breakable walls are shot away first.
struct TFigureMap {
    bool ShootThrough = false;
    bool Solid(int32_t C, int32_t R) const
    {
        if (C < 0 || R < 0 || C >= MapWidth || R >= MapHeight)
            return true;
        const TMapCell& cell = MapCell(C, R);
        return cell.Kind == TileWall && !(ShootThrough && MapLegend[cell.Variant].HitPoints < 90000);
    }
    bool Fits(int32_t C, int32_t R) const { return !Solid(C, R) && !Solid(C, R - 1) && !Solid(C, R - 2); }
    bool Supported(int32_t C, int32_t R) const { return Solid(C - 1, R + 1) || Solid(C, R + 1) || Solid(C + 1, R + 1); }
    // Where a figure let go at (C, R) comes to stand; false when it would fall
    // into a wall.
    bool Land(int32_t C, int32_t& R) const
    {
        while (!Supported(C, R)) {
            if (!Fits(C, R + 1))
                return false;
            R++;
        }
        return true;
    }
};

typedef std::pair<int32_t, int32_t> TCell;

// Every standing cell reachable from the starts by Moves(cell, add).
template <typename TMoves>
std::set<TCell> Spread(const TFigureMap& Map, const std::vector<TCell>& Starts, TMoves Moves)
{
    std::set<TCell> seen;
    std::deque<TCell> queue;
    auto land = [&](int32_t C, int32_t R) {
        if (Map.Land(C, R) && seen.insert({C, R}).second)
            queue.push_back({C, R});
    };
    for (const TCell& s : Starts)
        land(s.first, s.second);
    while (!queue.empty()) {
        const TCell at = queue.front();
        queue.pop_front();
        Moves(at, land);
    }
    return seen;
}

// The player walks a column, jumps up to two rows and across up to three
// columns wherever he likes, falls, and rides each lift both ways.
std::set<TCell> Reachable(int32_t StartC, int32_t StartR, bool ShootThrough)
{
    const TFigureMap map{ShootThrough};
    return Spread(map, {{StartC, StartR}}, [&](const TCell& At, auto Land) {
        const auto [c, r] = At;
        for (int32_t d : {-1, 1}) {
            if (map.Fits(c + d, r))
                Land(c + d, r);
            for (int32_t rise = 1; rise <= 2 && map.Fits(c, r - rise); rise++)
                for (int32_t k = 1; k <= 3 && map.Fits(c + d * k, r - rise); k++)
                    Land(c + d * k, r - rise);
        }
        for (int32_t i = 0; i < LiftCount; i++) {
            const TLift& l = Lifts[i];
            if (c == l.X && r == l.Y)
                Land(l.X, l.Y - l.Height);
            if (c == l.X && r == l.Y - l.Height)
                Land(l.X, l.Y);
        }
    });
}

// A zombie walks a column and falls, but jumps only when a wall stops it
// (up to three rows, one or two columns on), and never rides a lift.
void ZombieMoves(const TFigureMap& Map, const TCell& At, const std::function<void(int32_t, int32_t)>& Land)
{
    const auto [c, r] = At;
    for (int32_t d : {-1, 1}) {
        if (Map.Fits(c + d, r)) {
            Land(c + d, r);
            continue;
        }
        for (int32_t rise = 1; rise <= 3 && Map.Fits(c, r - rise); rise++)
            for (int32_t k = 1; k <= 2 && Map.Fits(c + d * k, r - rise); k++)
                Land(c + d * k, r - rise);
    }
}

TEST_F(FirstLevel, EveryMarkerCanBeReachedFromTheStart)
{
    const auto reach = Reachable((int32_t)Player.X, (int32_t)Player.Y, false);
    for (int32_t r = 0; r < MapHeight; r++)
        for (int32_t c = 0; c < MapWidth; c++) {
            const TMapCell& cell = MapCell(c, r);
            const bool pickup = cell.Kind == TileWeapon || cell.Kind == TileMagazine || cell.Kind == TileAntidote;
            if (pickup) {
                EXPECT_TRUE(reach.count({c, r})) << "pickup at " << c << "," << r << " cannot be reached";
            }
        }
    for (int32_t i = 0; i < SpawnPointCount; i++) {
        EXPECT_TRUE(reach.count({SpawnPoints[i].X, SpawnPoints[i].Y})) << "spawn point at " << SpawnPoints[i].X << "," << SpawnPoints[i].Y;
    }
    for (int32_t i = 0; i < LiftCount; i++) {
        EXPECT_TRUE(reach.count({Lifts[i].X, Lifts[i].Y})) << "lower stop of lift " << i;
        EXPECT_TRUE(reach.count({Lifts[i].X, Lifts[i].Y - Lifts[i].Height})) << "upper stop of lift " << i;
    }
}

// A zombie that falls where it cannot walk back to a lift stop (where the
// player comes and goes) is lost to the game: it can neither reach him nor
// be met, and in the end it is removed for its distance. From every place
// zombies can get to from a spawn point, some lift stop can be walked to.
TEST_F(FirstLevel, NoZombieIsTrappedAwayFromTheLiftStops)
{
    const TFigureMap map;
    std::vector<TCell> spawns, stops;
    for (int32_t i = 0; i < SpawnPointCount; i++)
        spawns.push_back({SpawnPoints[i].X, SpawnPoints[i].Y});
    for (int32_t i = 0; i < LiftCount; i++) {
        stops.push_back({Lifts[i].X, Lifts[i].Y});
        stops.push_back({Lifts[i].X, Lifts[i].Y - Lifts[i].Height});
    }
    auto moves = [&](const TCell& At, auto Land) { ZombieMoves(map, At, Land); };
    const std::set<TCell> roamed = Spread(map, spawns, moves);
    ASSERT_GT(roamed.size(), 100u);
    std::map<int32_t, std::pair<int32_t, int32_t>> trappedRows;   // row: first and last column
    for (const TCell& place : roamed) {
        const std::set<TCell> onward = Spread(map, {place}, moves);
        bool meets = false;
        for (const TCell& s : stops)
            meets = meets || onward.count(s) > 0;
        if (meets)
            continue;
        auto [it, fresh] = trappedRows.insert({place.second, {place.first, place.first}});
        it->second.first = std::min(it->second.first, place.first);
        it->second.second = std::max(it->second.second, place.first);
    }
    for (const auto& [row, cols] : trappedRows) {
        ADD_FAILURE() << "zombies are trapped in row " << row << ", columns " << cols.first << " to " << cols.second;
    }
}

// Every floor is joined to the next by a climb as well as a lift: with the
// lifts out of order (a cab waits where the player cannot call it), every
// lift stop can still be reached, if need be by shooting a way through.
TEST_F(FirstLevel, FloorsAreJoinedByClimbsAsWellAsLifts)
{
    const int32_t lifts = LiftCount;
    LiftCount = 0;
    const auto reach = Reachable((int32_t)Player.X, (int32_t)Player.Y, true);
    LiftCount = lifts;
    for (int32_t i = 0; i < LiftCount; i++) {
        EXPECT_TRUE(reach.count({Lifts[i].X, Lifts[i].Y})) << "lower stop of lift " << i;
        EXPECT_TRUE(reach.count({Lifts[i].X, Lifts[i].Y - Lifts[i].Height})) << "upper stop of lift " << i;
    }
}

}  // namespace
