// The level loader and the tile query, on real bitmap files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "assets.h"
#include "files.h"
#include "game_init.h"
#include "game_start.h"
#include "in_english.h"
#include "level.h"
#include "u_const.h"
#include "world.h"

namespace {

// Marker colours the loader reads specially; each of them loads as a floor cell (see
// EachColourMakesItsCell), while it also fills the lift list, the spawn list, a lift's height or
// the player's start.
const uint32_t LiftBottom = Rgb(178, 0, 255);
const uint32_t LiftTop = Rgb(127, 63, 91);
const uint32_t LiftStop = Rgb(127, 0, 55);
const uint32_t PlayerStart = Rgb(255, 0, 0);
const uint32_t Spawn = Rgb(0, 170, 127);

// ResetGame runs before and after each test; cases that load several maps in one loop call it
// again each time, so lists from the previous case cannot add up.
class Level : public ::testing::Test {
protected:
    TTempFolder Folder;
    void SetUp() override { ResetGame(); }
    void TearDown() override { ResetGame(); }

    // Writes the picture as a bitmap at Data/Maps/Test.bmp and starts the level named Test, so
    // StartLevel looks a name up under Data/Maps with a .bmp ending, as the error texts below
    // show; an empty Shape is the 24-bit bottom-up layout.
    bool Load(const TPixels& Image, TBmpShape Shape = {})
    {
        WriteFile("Data/Maps/Test.bmp", BmpBytes(Image, Shape));
        return StartLevel("Test");
    }
};

// ---------------------------------------------------------------- the tile query

// Walls in every odd column and every odd row: a point that lands in the
// wrong neighbour of an even cell finds a wall.
TEST_F(Level, IsWallRoundsHalvesToEvenAndAnswersTrueOutside)
{
    // A 6 by 6 map where a cell is floor only when both its column and its row are even and
    // material 3 wall otherwise, so along row 0 only columns 0, 2 and 4 are open.
    TPixels map(6, 6, RgbWhite);
    for (int32_t r = 0; r < 6; r++)
        for (int32_t c = 0; c < 6; c++)
            if (c % 2 == 1 || r % 2 == 1)
                map.Set(c, r, Rgb(128, 0, 0));
    ASSERT_TRUE(Load(map));

    // Each X is tried as a column and as a row; the comments show the point is moved back half a
    // cell and rounded half to even, so 3.0 gives 2.5 and column 2, where rounding halves up would
    // land in the walled column 3.
    struct {
        float X;
        bool Wall;
    } columns[] = {
        {3.0f, false},   // 2.5 -> column 2
        {4.0f, false},   // 3.5 -> column 4
        {0.0f, false},   // -0.5 -> column 0
        {-0.2f, true},   // -0.7 -> column -1, outside
        {1.0f, false},   // 0.5 -> column 0
        {2.0f, false},   // 1.5 -> column 2
        {1.2f, true},    // column 1
        {5.6f, true},    // column 5
        {6.0f, true},    // 5.5 -> column 6, outside
        {7.0f, true},
    };
    // The other coordinate is 0, which becomes -0.5 and rounds to cell 0, an open row or column.
    for (const auto& c : columns) {
        EXPECT_EQ(IsWall(c.X, 0.0f), c.Wall) << "X " << c.X;
        EXPECT_EQ(IsWall(0.0f, c.X), c.Wall) << "Y " << c.X;
    }
    // Points with no cell at all, NaN, infinity and a huge negative, answer wall instead of
    // reaching into the grid.
    EXPECT_TRUE(IsWall(std::numeric_limits<float>::quiet_NaN(), 0.0f));
    EXPECT_TRUE(IsWall(0.0f, std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(IsWall(-1e30f, 2.0f));
}

TEST_F(Level, OneByOneMapIsSolidEverywhereOutsideItsCell)
{
    ASSERT_TRUE(Load(TPixels(1, 1, RgbWhite)));
    EXPECT_EQ(MapWidth, 1);
    EXPECT_EQ(MapHeight, 1);
    for (float inside : {0.0f, 0.5f, 1.0f})
        EXPECT_FALSE(IsWall(inside, inside)) << inside;
    for (float outside : {-0.01f, 1.01f, 2.0f, -5.0f})
        EXPECT_TRUE(IsWall(outside, 0.5f) && IsWall(0.5f, outside)) << outside;
}

// No level is loaded after ResetGame, so the grid is null and every point answers wall.
TEST_F(Level, EmptyMapIsSolidEverywhere)
{
    EXPECT_EQ(MapGrid, nullptr);
    EXPECT_TRUE(IsWall(0.0f, 0.0f));
    EXPECT_TRUE(IsWall(0.5f, 0.5f));
}

// ---------------------------------------------------------------- colour rules

TEST_F(Level, EachColourMakesItsCell)
{
    // Kind, Variant and Value the loader gives each colour. The red channel picks the weapon of a
    // magazine or floor weapon and the kind of a spawn; weapon or magazine 5 and spawn kind 3,
    // like a colour not in the legend, become a material 1 wall with Value 90000.
    struct {
        const char* What;
        uint32_t Colour;
        int32_t Kind, Variant, Value;
    } cases[] = {
        {"black: material 12", Rgb(0, 0, 0), TileWall, 12, 1},
        {"material 3", Rgb(128, 0, 0), TileWall, 3, 100},
        {"material 1", Rgb(64, 0, 0), TileWall, 1, 90000},
        {"material 13", Rgb(197, 112, 255), TileWall, 13, 90000},
        {"unknown colour", Rgb(1, 2, 3), TileWall, 1, 90000},
        {"magazine of weapon 2", Rgb(2, 38, 255), TileMagazine, 2, 4},
        {"magazine of weapon 4", Rgb(4, 38, 255), TileMagazine, 4, 4},
        {"magazine of weapon 5 is a wall", Rgb(5, 38, 255), TileWall, 1, 90000},
        {"grenade on the floor", Rgb(3, 255, 33), TileWeapon, 3, 0},
        {"weapon 5 is a wall", Rgb(5, 255, 33), TileWall, 1, 90000},
        {"antidote", Rgb(127, 106, 0), TileAntidote, 0, 0},
        {"white", RgbWhite, TileFloor, 0, 0},
        {"player start", PlayerStart, TileFloor, 0, 0},
        {"lift's upper stop", LiftStop, TileFloor, 0, 0},
        {"spawn point", Rgb(2, 170, 127), TileFloor, 0, 0},
        {"spawn kind 3 is a wall", Rgb(3, 170, 127), TileWall, 1, 90000},
        {"lift", LiftBottom, TileFloor, 0, 0},
        {"lift at the top", LiftTop, TileFloor, 0, 0},
    };
    // A fresh 3 by 3 white map with the colour in its centre; IsWall(1.5, 1.5) falls on cell (1,
    // 1), and the corner staying floor shows the colour touched only its own cell.
    for (const auto& c : cases) {
        ResetGame();
        TPixels map(3, 3, RgbWhite);
        map.Set(1, 1, c.Colour);
        ASSERT_TRUE(Load(map)) << c.What;
        const TMapCell& cell = MapCell(1, 1);
        EXPECT_EQ(cell.Kind, c.Kind) << c.What;
        EXPECT_EQ(cell.Variant, c.Variant) << c.What;
        EXPECT_EQ(cell.Value, c.Value) << c.What;
        EXPECT_EQ(IsWall(1.5f, 1.5f), c.Kind == TileWall) << c.What;
        EXPECT_EQ(MapCell(0, 0).Kind, TileFloor) << c.What;
    }
}

// Starting a level sets the player's Level and Health whatever they held before.
TEST_F(Level, LoadingStartsThePlayerAtLevelZeroWithFullHealth)
{
    Player.Level = 3;
    Player.Health = 1;
    ASSERT_TRUE(Load(TPixels(2, 2, RgbWhite)));
    EXPECT_EQ(Player.Level, 0);
    EXPECT_EQ(Player.Health, 500);
}

// Of three starts the one in row 3 is kept, the last in a scan row by row from the top; the
// position is the cell's column and row themselves, 0 and 3, not its centre.
TEST_F(Level, LastPlayerStartWinsAndNoneKeepsThePosition)
{
    TPixels map(5, 4, RgbWhite);
    map.Set(1, 1, PlayerStart);
    map.Set(0, 3, PlayerStart);
    map.Set(4, 0, PlayerStart);
    ASSERT_TRUE(Load(map));
    EXPECT_EQ(Player.X, 0.0f);
    EXPECT_EQ(Player.Y, 3.0f);

    // A map without a start leaves the player where the test put them, here even outside the 5 by
    // 4 map.
    Player.X = 7.5f;
    Player.Y = 2.5f;
    ASSERT_TRUE(Load(TPixels(5, 4, RgbWhite)));
    EXPECT_EQ(Player.X, 7.5f);
    EXPECT_EQ(Player.Y, 2.5f);
}

// After FreeLevel every size, count, list pointer and the start flag are back to empty, and any
// point answers wall as with no level.
TEST_F(Level, FreeingTheLevelForgetsItsGridListsAndStart)
{
    TPixels map(5, 4, RgbWhite);
    map.Set(1, 1, PlayerStart);
    map.Set(2, 3, LiftBottom);
    map.Set(3, 3, Spawn);
    ASSERT_TRUE(Load(map));
    ASSERT_EQ(LiftCount, 1);
    ASSERT_EQ(SpawnPointCount, 1);
    ASSERT_TRUE(LevelHasStart);

    FreeLevel();
    EXPECT_EQ(MapGrid, nullptr);
    EXPECT_EQ(MapWidth + MapHeight, 0);
    EXPECT_EQ(LiftCount + SpawnPointCount, 0);
    EXPECT_EQ(Lifts, nullptr);
    EXPECT_EQ(SpawnPoints, nullptr);
    EXPECT_FALSE(LevelHasStart);
    EXPECT_TRUE(IsWall(1, 1));
}

// Spawn points are listed in scan order, row 0 first and left to right within a row, so (3, 0)
// comes before (0, 1) though it was set later; Kind is the red channel.
TEST_F(Level, SpawnPointsComeRowByRowFromTheTop)
{
    TPixels map(4, 3, RgbWhite);
    map.Set(2, 1, Rgb(1, 170, 127));
    map.Set(3, 0, Rgb(2, 170, 127));
    map.Set(0, 1, Rgb(0, 170, 127));
    map.Set(1, 2, Rgb(2, 170, 127));
    ASSERT_TRUE(Load(map));
    ASSERT_EQ(SpawnPointCount, 4);
    const int32_t expected[4][3] = {{3, 0, 2}, {0, 1, 0}, {2, 1, 1}, {1, 2, 2}};
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(SpawnPoints[i].X, expected[i][0]) << i;
        EXPECT_EQ(SpawnPoints[i].Y, expected[i][1]) << i;
        EXPECT_EQ(SpawnPoints[i].Kind, expected[i][2]) << i;
    }
}

// ---------------------------------------------------------------- lifts

TEST_F(Level, LiftReachesUpToItsStopMarker)
{
    // The lift in row 8 reaches the nearest stop above it, row 2, so Height is 8 - 2 = 6; the
    // stop's cell is floor that can be walked through.
    TPixels map(3, 10, RgbWhite);
    map.Set(1, 8, LiftBottom);
    map.Set(1, 2, LiftStop);
    map.Set(1, 1, LiftStop);    // a second marker higher up is not reached
    ASSERT_TRUE(Load(map));
    ASSERT_EQ(LiftCount, 1);
    const TLift& lift = Lifts[0];
    EXPECT_EQ(lift.X, 1);
    EXPECT_EQ(lift.Y, 8);
    EXPECT_EQ(lift.Height, 6);
    // A lift starts at rest: not AtTop, State 0, Doors and Travel 0.
    EXPECT_FALSE(lift.AtTop);
    EXPECT_EQ(lift.State, 0);
    EXPECT_EQ(lift.Doors, 0.0f);
    EXPECT_EQ(lift.Travel, 0.0f);
    EXPECT_EQ(MapCell(1, 2).Kind, TileFloor);
    EXPECT_FALSE(IsWall(1.5f, 2.5f));
}

TEST_F(Level, LiftHeights)
{
    // Without a stop a lift reaches row 1, so Height is Row - 1 (8 gives 7); stops in rows 0 and 1
    // are never searched, and Height is never below 1, so rows 0, 1 and 2 all give 1 while row 3
    // gives 2.
    struct {
        const char* What;
        int32_t Row;
        int32_t StopRow;    // -1: none
        bool AtTop;
        int32_t Height;
    } cases[] = {
        {"no stop: up to row 1", 8, -1, false, 7},
        {"no stop, waiting at the top", 8, -1, true, 7},
        {"stop right above", 8, 7, false, 1},
        {"stop in row 2", 9, 2, true, 7},
        {"stop in row 1 is not looked at", 9, 1, false, 8},
        {"stop in row 0 is not looked at", 9, 0, false, 8},
        {"lift in row 0", 0, -1, false, 1},
        {"lift in row 1", 1, -1, false, 1},
        {"lift in row 2", 2, -1, false, 1},
        {"lift in row 3", 3, -1, false, 2},
    };
    for (const auto& c : cases) {
        ResetGame();
        TPixels map(2, 10, RgbWhite);
        // LiftTop marks a lift waiting at the top; AtTop comes from the colour and Height is
        // reckoned the same way.
        map.Set(0, c.Row, c.AtTop ? LiftTop : LiftBottom);
        if (c.StopRow >= 0)
            map.Set(0, c.StopRow, LiftStop);
        ASSERT_TRUE(Load(map)) << c.What;
        ASSERT_EQ(LiftCount, 1) << c.What;
        EXPECT_EQ(Lifts[0].Height, c.Height) << c.What;
        EXPECT_EQ(Lifts[0].AtTop, c.AtTop) << c.What;
        EXPECT_EQ(Lifts[0].Y, c.Row) << c.What;
    }
}

// Stops and lifts stacked in one column, and a column beside it: each lift
// reaches the nearest upper stop above it (rows 0 and 1 are not looked at),
// whatever lies between, and another column's stops are not its.
TEST_F(Level, LiftsInOneColumnEachReachTheNearestStopAbove)
{
    // The expected order is scan order, so the column 1 lift in row 2 comes first. Heights: row 5
    // to the stop in row 3 is 2, row 9 to row 6 is 3, row 12 passes the lift in row 9 and reaches
    // row 6 too for 6, and (1, 19) reaches column 1's stop in row 4 for 15.
    TPixels map(2, 20, RgbWhite);
    map.Set(0, 1, LiftStop);
    map.Set(0, 3, LiftStop);
    map.Set(0, 5, LiftBottom);      // up to row 3
    map.Set(0, 6, LiftStop);
    map.Set(0, 9, LiftTop);         // up to row 6
    map.Set(0, 12, LiftBottom);     // up to row 6 too: a lift between is no stop
    map.Set(1, 4, LiftStop);
    map.Set(1, 2, LiftBottom);      // row 2: height 1
    map.Set(1, 19, LiftBottom);     // up to row 4
    map.Set(0, 19, LiftStop);       // below every lift: no one's
    ASSERT_TRUE(Load(map));
    const struct {
        int32_t X, Y, Height;
    } expected[] = {{1, 2, 1}, {0, 5, 2}, {0, 9, 3}, {0, 12, 6}, {1, 19, 15}};
    ASSERT_EQ(LiftCount, 5);
    for (int32_t i = 0; i < 5; i++) {
        EXPECT_EQ(Lifts[i].X, expected[i].X) << i;
        EXPECT_EQ(Lifts[i].Y, expected[i].Y) << i;
        EXPECT_EQ(Lifts[i].Height, expected[i].Height) << i;
    }
}

// The game takes MaxLevelLifts lifts and MaxLevelSpawnPoints spawn places:
// one more is refused with the file's name, the reason and where it is.
TEST_F(Level, OneLiftOrSpawnPlaceTooManyIsRefused)
{
    const TInEnglish english;
    const struct {
        const char* What;
        uint32_t Colour;
        int32_t Most;
        const char* Reason;
    } cases[] = {
        {"lifts", LiftBottom, MaxLevelLifts, "too many lifts (at most 1024; one more at column 0, row 4)"},
        {"lifts waiting at the top", LiftTop, MaxLevelLifts, "too many lifts (at most 1024; one more at column 0, row 4)"},
        {"spawn places", Spawn, MaxLevelSpawnPoints,
         "too many spawn places (at most 65536; one more at column 0, row 256)"},
    };
    // Marks fill rows of 256 from (0, 0), so the one past 1024 lifts is index 1024, column 0 and
    // row 4, and the one past 65536 spawn places is row 256, as the reasons say. The map has one
    // white row more than the marks need: 1025 marks need 5 rows, so 6.
    for (const auto& c : cases) {
        const int32_t w = 256;
        for (int32_t extra = 0; extra <= 1; extra++) {
            ResetGame();
            const int32_t marks = c.Most + extra;
            TPixels map(w, (marks + w - 1) / w + 1, RgbWhite);
            for (int32_t i = 0; i < marks; i++)
                map.Set(i % w, i / w, c.Colour);
            // Exactly the limit loads; only one more is refused.
            if (extra == 0) {
                ASSERT_TRUE(Load(map)) << c.What << ": " << LevelError;
                // Only one kind of mark is placed, so the sum is that kind's count.
                EXPECT_EQ(LiftCount + SpawnPointCount, c.Most) << c.What;
            } else {
                // A refused load keeps no grid and no partial lists, not even the first 1024 or
                // 65536 entries.
                EXPECT_FALSE(Load(map)) << c.What;
                EXPECT_EQ(std::string(LevelError), std::string("Data/Maps/Test.bmp: ") + c.Reason) << c.What;
                EXPECT_EQ(MapGrid, nullptr) << c.What;
                EXPECT_EQ(LiftCount + SpawnPointCount, 0) << c.What;
            }
        }
    }
}

// A new game gives back every cell as the picture made it, whatever play
// did to the grid, and the lists as they were.
TEST_F(Level, RestoringGivesBackEveryCellAsLoaded)
{
    // One cell of each colour in row 1: the markers, an unknown colour, a floor weapon and a
    // magazine for every weapon number, every legend material, then one lift and one spawn; column
    // 2 is the antidote and column 4 the unknown colour.
    std::vector<uint32_t> colours = {RgbWhite, PlayerStart, Rgb(127, 106, 0), LiftStop, Rgb(1, 2, 3)};
    for (int32_t n = 0; n < WeaponCount; n++) {
        colours.push_back(Rgb((uint32_t)n, 255, 33));
        colours.push_back(Rgb((uint32_t)n, 38, 255));
    }
    for (int32_t m = 1; m <= MaterialCount; m++)
        colours.push_back((uint32_t)MapLegend[m].Colour);
    colours.push_back(LiftBottom);
    colours.push_back(Spawn);
    TPixels map((int32_t)colours.size(), 3, RgbWhite);
    for (size_t i = 0; i < colours.size(); i++)
        map.Set((int32_t)i, 1, colours[i]);
    ASSERT_TRUE(Load(map));
    // Snapshots taken right after loading; the grid copy is compared below at c * MapHeight + r,
    // so the grid keeps each column's cells together.
    const std::vector<TMapCell> loaded(MapGrid, MapGrid + (size_t)MapWidth * MapHeight);
    const std::vector<TLift> lifts(Lifts, Lifts + LiftCount);
    // Damage as play might do it: every cell becomes a wall no colour makes, the lift is flipped
    // and set travelling, the spawn list is emptied.
    for (int32_t c = 0; c < MapWidth; c++)
        for (int32_t r = 0; r < MapHeight; r++)
            MapCell(c, r) = TMapCell{TileWall, 7, -5};
    Lifts[0].AtTop = !Lifts[0].AtTop;
    Lifts[0].State = LiftTravelling;
    SpawnPointCount = 0;
    // Every grid cell was overwritten, yet each must come back as loaded, and the lift with its
    // loaded AtTop and waiting.
    RestoreLevel();
    for (int32_t c = 0; c < MapWidth; c++)
        for (int32_t r = 0; r < MapHeight; r++) {
            const TMapCell& want = loaded[(size_t)c * MapHeight + r];
            EXPECT_EQ(MapCell(c, r).Kind, want.Kind) << c << "," << r;
            EXPECT_EQ(MapCell(c, r).Variant, want.Variant) << c << "," << r;
            EXPECT_EQ(MapCell(c, r).Value, want.Value) << c << "," << r;
        }
    EXPECT_EQ(MapCell(2, 1).Kind, TileAntidote);
    EXPECT_EQ(MapCell(4, 1).Value, 90000);
    ASSERT_EQ(LiftCount, 1);
    EXPECT_EQ(Lifts[0].AtTop, lifts[0].AtTop);
    EXPECT_EQ(Lifts[0].State, LiftWaiting);
    EXPECT_EQ(SpawnPointCount, 1);
}

TEST_F(Level, EveryLiftAndSpawnPointIsKeptHoweverMany)
{
    // More than any fixed list this game ever had room for, and reading a
    // second level starts both lists afresh.
    const int32_t lifts = 300, points = 5000;
    // 5000 spawn points across row 0 and 300 lifts in row 2 of a 5000-wide map, loaded twice: the
    // second load gives 300 and 5000 again rather than doubling, and the last entries sit in the
    // last marked columns.
    TPixels map(points, 3, RgbWhite);
    for (int32_t c = 0; c < points; c++)
        map.Set(c, 0, Spawn);
    for (int32_t c = 0; c < lifts; c++)
        map.Set(c, 2, LiftBottom);
    for (int32_t pass = 0; pass < 2; pass++) {
        ASSERT_TRUE(Load(map));
        ASSERT_EQ(LiftCount, lifts) << pass;
        ASSERT_EQ(SpawnPointCount, points) << pass;
        EXPECT_EQ(Lifts[lifts - 1].X, lifts - 1);
        EXPECT_EQ(Lifts[lifts - 1].Y, 2);
        EXPECT_EQ(SpawnPoints[points - 1].X, points - 1);
        EXPECT_EQ(SpawnPoints[points - 1].Y, 0);
    }
}

// ---------------------------------------------------------------- the bitmap reader

// An image where every cell is told apart by its material.
TPixels Asymmetric(int32_t W, int32_t H)
{
    // Cell (c, r) gets material 1 + (r * W + c) % 13, one of materials 1 to 13; on a 5-wide map
    // (2, 1) gets 1 + 7 = 8, so a flipped, shifted or wrongly padded row shows as a wrong Variant.
    TPixels map(W, H, RgbWhite);
    for (int32_t r = 0; r < H; r++)
        for (int32_t c = 0; c < W; c++)
            map.Set(c, r, (uint32_t)MapLegend[1 + (r * W + c) % 13].Colour);
    return map;
}

TEST_F(Level, ReadsEveryLayoutTheSameWay)
{
    // TBmpShape's fields as these case names use them: bits a pixel, rows stored top-down, colour
    // masks written, last row without its padding. At 24 bits widths 1, 2 and 3 make rows of 3, 6
    // and 9 bytes, padded to 4, 8 and 12, so 1, 2 and 3 padding bytes.
    struct {
        const char* What;
        int32_t W, H;
        TBmpShape Shape;
    } cases[] = {
        {"24-bit bottom-up", 5, 3, {}},
        {"24-bit top-down", 5, 3, {24, true}},
        {"24-bit, rows padded by 1", 1, 4, {}},
        {"24-bit, rows padded by 2", 2, 4, {}},
        {"24-bit, rows padded by 3", 3, 4, {}},
        {"32-bit bottom-up", 3, 4, {32}},
        {"32-bit top-down", 3, 4, {32, true}},
        {"32-bit with standard masks", 4, 3, {32, false, true}},
        {"last row without its padding", 5, 3, {24, false, false, true}},
        {"top-down, last row without its padding", 5, 3, {24, true, false, true}},
    };
    for (const auto& c : cases) {
        ResetGame();
        const TPixels image = Asymmetric(c.W, c.H);
        ASSERT_TRUE(Load(image, c.Shape)) << c.What << ": " << LevelError;
        ASSERT_EQ(MapWidth, c.W) << c.What;
        ASSERT_EQ(MapHeight, c.H) << c.What;
        for (int32_t r = 0; r < c.H; r++)
            for (int32_t col = 0; col < c.W; col++)
                EXPECT_EQ(MapCell(col, r).Variant, 1 + (r * c.W + col) % 13) << c.What << " at " << col << ", " << r;
    }
}

// A damaged or foreign file is refused with its name and the reason; the map
// stays empty and nothing else changes.
TEST_F(Level, DamagedFilesAreRefusedWithAReason)
{
    // A good 4 by 3 bitmap with one header field overwritten at a time; the offsets are the usual
    // BMP fields: 10 pixel data offset, 14 info header size, 18 width, 22 height, 26 planes, 28
    // bits a pixel, 30 compression.
    const TInEnglish english;
    const std::string good = BmpBytes(TPixels(4, 3, RgbWhite));
    auto with = [&](size_t At, uint32_t Value, int Size) {
        std::string f = good;
        PutLE(f, At, Value, Size);
        return f;
    };
    const char* const TooLarge = "image too large (at most 16384 pixels a side and 8388608 in all)";
    const char* const Unread = "a kind of bitmap the game does not read (save it as a 24-bit BMP or a PNG)";
    // A 32-bit file with masks, whose red, green and blue masks at 54, 58 and 62 follow the
    // 14-byte file header and the 40-byte info header.
    auto with32Masks = [&](uint32_t R, uint32_t G, uint32_t B) {
        std::string f = BmpBytes(TPixels(4, 3, RgbWhite), {32, false, true});
        PutLE(f, 54, R, 4);
        PutLE(f, 58, G, 4);
        PutLE(f, 62, B, 4);
        return f;
    };
    auto withSize = [&](uint32_t W, uint32_t H) {
        std::string f = good;
        PutLE(f, 18, W, 4);
        PutLE(f, 22, H, 4);
        return f;
    };
    // The limits in numbers: 16384 by 513 is 8404992 cells and 8192 by 1025 is 8396800, both past
    // 8388608 = 8192 * 1024, while 8192 by 1024 passes the size check and fails only because its
    // pixels are not in the file. The most negative height, 0x80000000, is reported as too large,
    // not as empty or negative.
    struct {
        const char* What;
        std::string Bytes;
        const char* Reason;
    } cases[] = {
        {"empty file", "", "truncated header"},
        {"cut in the file header", good.substr(0, 10), "truncated header"},
        {"cut in the info header", good.substr(0, 30), "truncated header"},
        {"not a bitmap", "GIF89a" + good.substr(6), "not a picture the game reads (a PNG, BMP or TGA)"},
        {"core header", with(14, 12, 4), "unsupported bitmap header"},
        {"16-bit", with(28, 16, 2),
         "16-bit colours cannot hold the level's exact colours (save it as a 24-bit BMP or a PNG)"},
        {"run-length coded 24-bit", with(30, 1, 4), Unread},
        {"masks on 24 bits", with(30, 3, 4), Unread},
        {"masks on 32 bits that are not whole bytes", with32Masks(0x00FF0000, 0x0000FF00, 0x000003FF), Unread},
        {"two masks on one byte", with32Masks(0x00FF0000, 0x00FF0000, 0x000000FF), Unread},
        {"JPEG-coded", with(30, 4, 4), Unread},
        {"2 bits a pixel", with(28, 2, 2), Unread},
        {"two planes", with(26, 2, 2), Unread},
        {"zero width", with(18, 0, 4), "empty or negative image size"},
        {"negative width", with(18, (uint32_t)-4, 4), "empty or negative image size"},
        {"zero height", with(22, 0, 4), "empty or negative image size"},
        {"most negative height", with(22, 0x80000000u, 4), TooLarge},
        {"huge width", with(18, 20000, 4), TooLarge},
        {"too many cells", withSize(5000, 5000), TooLarge},
        {"at the side limit but too many cells", withSize(16384, 513), TooLarge},
        {"one row past the cell limit", withSize(8192, 1025), TooLarge},
        {"at the cell limit (the pixels not there)", withSize(8192, 1024), "truncated pixel data"},
        {"pixel data past the end", with(10, 1000, 4), "truncated pixel data"},
        {"pixel data far past the end", with(10, 0xFFFFFFF0u, 4), "truncated pixel data"},
        {"pixel data inside the header", with(10, 20, 4), "pixel data overlaps the header"},
        {"one byte short", good.substr(0, good.size() - 1), "truncated pixel data"},
        {"taller than its pixels", with(22, 4, 4), "truncated pixel data"},
    };
    // Each case starts with no level and a player Health of 7, so a refused file must leave the
    // map empty, IsWall solid and the player untouched.
    for (const auto& c : cases) {
        ResetGame();
        Player.Health = 7;
        WriteFile("Data/Maps/First.bmp", c.Bytes);
        EXPECT_FALSE(LoadLevel("First")) << c.What;
        EXPECT_EQ(std::string(LevelError), std::string("Data/Maps/First.bmp: ") + c.Reason) << c.What;
        EXPECT_EQ(MapGrid, nullptr) << c.What;
        EXPECT_EQ(MapWidth, 0) << c.What;
        EXPECT_EQ(MapHeight, 0) << c.What;
        EXPECT_EQ(Player.Health, 7) << c.What;
        EXPECT_TRUE(IsWall(0.5f, 0.5f)) << c.What;
    }
}

TEST_F(Level, MissingOrUnreadableFileIsRefused)
{
    const TInEnglish english;
    // A missing file and a directory standing at the file's path give two different reasons.
    EXPECT_FALSE(LoadLevel("First"));
    EXPECT_STREQ(LevelError, "Data/Maps/First.bmp: file not found");

    std::filesystem::create_directories("Data/Maps/First.bmp");
    EXPECT_FALSE(LoadLevel("First"));
    EXPECT_STREQ(LevelError, "Data/Maps/First.bmp: cannot be read");
}

// A failed load after a good one keeps no grid, so the old walls are no longer answered.
TEST_F(Level, AFailedLoadLeavesNoOldMapBehind)
{
    ASSERT_TRUE(Load(TPixels(3, 3, Rgb(128, 0, 0))));
    ASSERT_TRUE(IsWall(1.5f, 1.5f));
    EXPECT_FALSE(LoadLevel("Missing"));
    EXPECT_EQ(MapWidth, 0);
    EXPECT_EQ(MapGrid, nullptr);
}

// The quick cell of a float (the processor's double conversion) must be
// CellOf's cell for every float: a sweep through all of them in strides, the
// halves and whole numbers either side, the ends of the quick range, zeros,
// the smallest and the unrepresentable.
TEST(FloatCell, IsCellOfForEveryFloat)
{
    // Special values: signed zeros, plus and minus 1 and 2^30 at the ends of the quick range, the
    // smallest subnormals, near-largest finites, infinities, NaN and the int32 ends.
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 0x1p30f, -0x1p30f, 1e-45f, -1e-45f, 3e38f, -3e38f,
                                 INFINITY, -INFINITY, NAN, 2147483647.0f, -2147483648.0f};
    // Every 997th of all 2^32 bit patterns, about 4.3 million floats, spread over every exponent
    // of both signs and over NaN patterns.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 997) {
        const uint32_t b = (uint32_t)bits;
        float f;
        memcpy(&f, &b, sizeof f);
        values.push_back(f);
    }
    // Each whole number and half from -300 to 300 with its two neighbouring floats, where rounding
    // half to even decides the cell.
    for (int32_t k = -300; k <= 300; k++)
        for (float base : {(float)k, k + 0.5f})
            for (float v : {std::nextafter(base, -INFINITY), base, std::nextafter(base, INFINITY)})
                values.push_back(v);
    // Four floats at and just below 1 and 2^30 in size, of each sign, stepping toward zero, to
    // cover both sides of the quick range's ends.
    for (float edge : {1.0f, 0x1p30f})
        for (float sign : {1.0f, -1.0f})
            for (float v = edge * sign, n = 0; n < 4; n++, v = std::nextafter(v, 0.0f))
                values.push_back(v);
    for (float v : values)
        ASSERT_EQ(FloatCellOf(v), CellOf(v)) << v;
}

}  // namespace
