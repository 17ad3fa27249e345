// The palette against the legend the level loader reads.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cp1251.h"
#include "editor_palette.h"
#include "files.h"
#include "level.h"
#include "map_colours.h"
#include "u_const.h"

namespace {

// Putting colours and names into sets proves them distinct: each set reaches PaletteSize only if
// no two entries share a colour or a name. The per-group tallies then fix how many entries each
// group holds.
TEST(Palette, HoldsEveryColourOfTheLegendOnceWithAName)
{
    std::set<int32_t> colours;
    std::set<std::string> names;
    int32_t groups[PaletteGroupCount] = {};
    for (const TPaletteEntry& e : Palette) {
        colours.insert(e.Colour);
        ASSERT_NE(e.Name, nullptr);
        EXPECT_GT(strlen(e.Name), 0u);
        names.insert(e.Name);
        ASSERT_GE(e.Group, 0);
        ASSERT_LT(e.Group, PaletteGroupCount);
        groups[e.Group]++;
    }
    EXPECT_EQ(colours.size(), (size_t)PaletteSize);
    EXPECT_EQ(names.size(), (size_t)PaletteSize);
    // Group 1 holds one entry per material, and group 3 holds one entry plus a weapon and a
    // magazine entry per weapon kind; five kinds, for instance, give 11.
    const int32_t expected[PaletteGroupCount] = {1, MaterialCount, 1, 1 + 2 * WeaponCount, 1, 3};
    for (int32_t g = 0; g < PaletteGroupCount; g++)
        EXPECT_EQ(groups[g], expected[g]) << "group " << g;

    // Walls sit next to each other in legend order from PaletteFirstWall, and the legend is read
    // from index 1, so material m sits at offset m - 1; material 1 is at PaletteFirstWall itself.
    for (int32_t m = 1; m <= MaterialCount; m++)
        EXPECT_EQ(Palette[PaletteFirstWall + m - 1].Colour, MapLegend[m].Colour) << "material " << m;
    for (int32_t n = 0; n < WeaponCount; n++) {
        EXPECT_EQ(Palette[PaletteFirstWeapon + n].Colour, ColourWeapon + n);
        EXPECT_EQ(Palette[PaletteFirstClips + n].Colour, ColourMagazine + n);
    }
}

// PaletteEntryOf always gives an entry. A colour with no entry of its own falls back to the first
// wall (concrete), and a whole family of spawn colours maps to one entry.
TEST(Palette, NamesAnyColourAsTheLoaderReadsIt)
{
    const struct {
        int32_t Colour;
        int32_t Entry;
    } cases[] = {
        {ColourFloor, PaletteOpenSpace},
        {PackColour(0, 0, 0), PaletteFirstWall + 11},         // wire mesh
        {PackColour(128, 0, 0), PaletteFirstWall + 2},        // plaster
        {ColourSpawnPoint + 2, PaletteSpawn},                 // any zombie kind
        {ColourWeapon + 4, PaletteFirstWeapon + 4},
        {ColourWeapon + WeaponCount, PaletteFirstWall},       // no sixth weapon: a wall
        {ColourSpawnPoint + ZombieClassCount, PaletteFirstWall},
        {PackColour(12, 34, 56), PaletteFirstWall},           // no name at all: concrete
        {ColourLiftAtTop, PaletteLiftAtTop},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PaletteEntryOf(c.Colour), c.Entry) << c.Colour;
        EXPECT_STREQ(CellColourName(c.Colour), Palette[c.Entry].Name);
    }
    EXPECT_STREQ(CellColourName(PackColour(1, 2, 3)), "Wall (concrete)");
    EXPECT_STREQ(CellColourName(ColourPlayerStart), "Player's start");
}

// Every palette colour and a few the legend does not name, through the real
// loader: what it makes of each is what the palette says.
TEST(Palette, AgreesWithTheLevelLoader)
{
    TTempFolder folder;
    // None of these is an entry's own colour: one with no name, one past the last weapon, and a
    // spawn colour with an offset.
    const int32_t unnamed[] = {PackColour(12, 34, 56), ColourWeapon + WeaponCount, ColourSpawnPoint + 1};
    const int32_t count = PaletteSize + 3;
    TPixels image(count, 3, RgbWhite);
    for (int32_t c = 0; c < count; c++) {
        // In the first PaletteSize columns the column index equals the palette entry index, and
        // the MapCell checks after the loop rely on that.
        image.Set(c, 0, (uint32_t)(c < PaletteSize ? Palette[c].Colour : unnamed[c - PaletteSize]));
        image.Set(c, 2, Rgb(64, 0, 0));
    }
    WriteFile("level.bmp", BmpBytes(image));
    ASSERT_TRUE(LoadLevelFile("level.bmp")) << LevelError;

    int32_t lifts = 0, spawns = 0;
    for (int32_t c = 0; c < count; c++) {
        const int32_t colour = (int32_t)image.At(c, 0);
        const int32_t entry = PaletteEntryOf(colour);
        const TMapCell& cell = MapCell(c, 0);
        EXPECT_EQ(cell.Kind == TileWall, IsWallColour(colour)) << "column " << c;
        switch (Palette[entry].Group) {
        case PaletteGroupWall:
            // A wall's Variant indexes MapLegend, and its colour must be that of the entry the
            // palette picked, so the unnamed colour loads as concrete.
            EXPECT_EQ(MapLegend[cell.Variant].Colour, Palette[entry].Colour) << "column " << c;
            break;
        case PaletteGroupStart:
            EXPECT_TRUE(LevelHasStart);
            EXPECT_EQ(LevelStartX, c);
            break;
        case PaletteGroupSpawn:
            spawns++;
            break;
        case PaletteGroupLift:
            // The stop colour adds no lift, and each other lift-group colour counts one.
            lifts += colour != ColourLiftStop;
            break;
        }
    }
    EXPECT_EQ(SpawnPointCount, spawns);
    EXPECT_EQ(LiftCount, lifts);
    EXPECT_EQ(MapCell(PaletteAntidote, 0).Kind, TileAntidote);
    EXPECT_EQ(MapCell(PaletteFirstWeapon + 3, 0).Kind, TileWeapon);
    EXPECT_EQ(MapCell(PaletteFirstWeapon + 3, 0).Variant, 3);
    EXPECT_EQ(MapCell(PaletteFirstClips + 2, 0).Kind, TileMagazine);
    EXPECT_EQ(MapCell(PaletteFirstClips + 2, 0).Variant, 2);
    // Releases the loaded level so that later tests start without it.
    FreeLevel();
}

}  // namespace
