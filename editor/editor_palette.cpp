/*
 * Holds the editor's palette table and maps any cell colour to one of its entries. PaletteEntryOf
 * is the single lookup: CellColourName and IsWallColour both read the entry it picks. As a result,
 * a colour the legend does not name shows as concrete and counts as a wall.
 */
#include "editor_palette.h"

#include "lang.h"
#include "map_colours.h"

// The wall colours are the materials' own; MapLegend is constant data, ready
// before this table is filled at start.
const TPaletteEntry Palette[PaletteSize] = {
    {ColourFloor, PaletteGroupSpace, N_("Open space")},
    {MapLegend[1].Colour, PaletteGroupWall, N_("Wall (concrete)")},
    {MapLegend[2].Colour, PaletteGroupWall, N_("Wall (brick)")},
    {MapLegend[3].Colour, PaletteGroupWall, N_("Wall (plaster)")},
    {MapLegend[4].Colour, PaletteGroupWall, N_("Wall (boards)")},
    {MapLegend[5].Colour, PaletteGroupWall, N_("Wall (steel plate)")},
    {MapLegend[6].Colour, PaletteGroupWall, N_("Wall (rock)")},
    {MapLegend[7].Colour, PaletteGroupWall, N_("Wall (earth)")},
    {MapLegend[8].Colour, PaletteGroupWall, N_("Wall (sandstone)")},
    {MapLegend[9].Colour, PaletteGroupWall, N_("Wall (mossy stone)")},
    {MapLegend[10].Colour, PaletteGroupWall, N_("Wall (dark brick)")},
    {MapLegend[11].Colour, PaletteGroupWall, N_("Wall (tiles)")},
    {MapLegend[12].Colour, PaletteGroupWall, N_("Wall (wire mesh)")},
    {MapLegend[13].Colour, PaletteGroupWall, N_("Wall (painted metal)")},
    {ColourPlayerStart, PaletteGroupStart, N_("Player's start")},
    {ColourAntidote, PaletteGroupPickup, N_("Antidote")},
    {ColourWeapon + WeaponPistol, PaletteGroupPickup, N_("Weapon: PM")},
    {ColourWeapon + WeaponAk47, PaletteGroupPickup, N_("Weapon: Ak47")},
    {ColourWeapon + WeaponM4a1, PaletteGroupPickup, N_("Weapon: M4a1")},
    {ColourWeapon + WeaponGrenade, PaletteGroupPickup, N_("Weapon: grenades")},
    {ColourWeapon + WeaponKnock, PaletteGroupPickup, N_("Weapon: Knock")},
    {ColourMagazine + WeaponPistol, PaletteGroupPickup, N_("Clips: PM")},
    {ColourMagazine + WeaponAk47, PaletteGroupPickup, N_("Clips: Ak47")},
    {ColourMagazine + WeaponM4a1, PaletteGroupPickup, N_("Clips: M4a1")},
    {ColourMagazine + WeaponGrenade, PaletteGroupPickup, N_("Clips: grenades")},
    {ColourMagazine + WeaponKnock, PaletteGroupPickup, N_("Clips: Knock")},
    {ColourSpawnPoint, PaletteGroupSpawn, N_("Zombies appear here")},
    {ColourLiftAtBottom, PaletteGroupLift, N_("Lift: lower stop, cab below")},
    {ColourLiftAtTop, PaletteGroupLift, N_("Lift: lower stop, cab above")},
    {ColourLiftStop, PaletteGroupLift, N_("Lift: upper stop")},
};

int32_t PaletteEntryOf(int32_t Colour)
{
    // Spawn colours run from ColourSpawnPoint across ZombieClassCount values, but the table holds
    // only the first of them, so the range is tested before the scan.
    if (Colour >= ColourSpawnPoint && Colour < ColourSpawnPoint + ZombieClassCount)
        return PaletteSpawn;
    // Scans in table order, and the first match wins.
    for (int32_t i = 0; i < PaletteSize; i++)
        if (Palette[i].Colour == Colour)
            return i;
    // Colours found in no entry fall back to the first wall entry, material 1.
    return PaletteFirstWall;
}

const char* CellColourName(int32_t Colour)
{
    return Palette[PaletteEntryOf(Colour)].Name;
}

bool IsWallColour(int32_t Colour)
{
    return Palette[PaletteEntryOf(Colour)].Group == PaletteGroupWall;
}
