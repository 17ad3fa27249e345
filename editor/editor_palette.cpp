#include "editor_palette.h"

#include "cp1251.h"
#include "map_colours.h"

// The wall colours are the materials' own; MapLegend is constant data, ready
// before this table is filled at start.
const TPaletteEntry Palette[PaletteSize] = {
    {ColourFloor, PaletteGroupSpace, CP1251("Пустое место")},                      // open space
    {MapLegend[1].Colour, PaletteGroupWall, CP1251("Стена (бетон)")},              // wall (concrete)
    {MapLegend[2].Colour, PaletteGroupWall, CP1251("Стена (кирпич)")},             // wall (brick)
    {MapLegend[3].Colour, PaletteGroupWall, CP1251("Стена (штукатурка)")},         // wall (plaster)
    {MapLegend[4].Colour, PaletteGroupWall, CP1251("Стена (доски)")},              // wall (boards)
    {MapLegend[5].Colour, PaletteGroupWall, CP1251("Стена (стальной лист)")},      // wall (steel plate)
    {MapLegend[6].Colour, PaletteGroupWall, CP1251("Стена (скала)")},              // wall (rock)
    {MapLegend[7].Colour, PaletteGroupWall, CP1251("Стена (земля)")},              // wall (earth)
    {MapLegend[8].Colour, PaletteGroupWall, CP1251("Стена (песчаник)")},           // wall (sandstone)
    {MapLegend[9].Colour, PaletteGroupWall, CP1251("Стена (мшистый камень)")},     // wall (mossy stone)
    {MapLegend[10].Colour, PaletteGroupWall, CP1251("Стена (тёмный кирпич)")},     // wall (dark brick)
    {MapLegend[11].Colour, PaletteGroupWall, CP1251("Стена (плитка)")},            // wall (tiles)
    {MapLegend[12].Colour, PaletteGroupWall, CP1251("Стена (сетка)")},             // wall (wire mesh)
    {MapLegend[13].Colour, PaletteGroupWall, CP1251("Стена (крашеный металл)")},   // wall (painted metal)
    {ColourPlayerStart, PaletteGroupStart, CP1251("Старт игрока")},               // player's start
    {ColourAntidote, PaletteGroupPickup, CP1251("Антидот")},                      // antidote
    {ColourWeapon + WeaponPistol, PaletteGroupPickup, CP1251("Оружие: ПМ")},       // weapon: pistol
    {ColourWeapon + WeaponAk47, PaletteGroupPickup, CP1251("Оружие: Ak47")},       // weapon: Ak47
    {ColourWeapon + WeaponM4a1, PaletteGroupPickup, CP1251("Оружие: M4a1")},       // weapon: M4a1
    {ColourWeapon + WeaponGrenade, PaletteGroupPickup, CP1251("Оружие: гранаты")}, // weapon: grenades
    {ColourWeapon + WeaponKnock, PaletteGroupPickup, CP1251("Оружие: Knock")},     // weapon: Knock
    {ColourMagazine + WeaponPistol, PaletteGroupPickup, CP1251("Обоймы: ПМ")},     // clips: pistol
    {ColourMagazine + WeaponAk47, PaletteGroupPickup, CP1251("Обоймы: Ak47")},     // clips: Ak47
    {ColourMagazine + WeaponM4a1, PaletteGroupPickup, CP1251("Обоймы: M4a1")},     // clips: M4a1
    {ColourMagazine + WeaponGrenade, PaletteGroupPickup, CP1251("Обоймы: гранаты")}, // clips: grenades
    {ColourMagazine + WeaponKnock, PaletteGroupPickup, CP1251("Обоймы: Knock")},   // clips: Knock
    {ColourSpawnPoint, PaletteGroupSpawn, CP1251("Появление зомби")},             // zombies appear here
    {ColourLiftAtBottom, PaletteGroupLift, CP1251("Лифт: низ, кабина внизу")},    // lift lower stop, cab below
    {ColourLiftAtTop, PaletteGroupLift, CP1251("Лифт: низ, кабина вверху")},      // lift lower stop, cab above
    {ColourLiftStop, PaletteGroupLift, CP1251("Лифт: верх")},                     // lift upper stop
};

int32_t PaletteEntryOf(int32_t Colour)
{
    if (Colour >= ColourSpawnPoint && Colour < ColourSpawnPoint + ZombieClassCount)
        return PaletteSpawn;
    for (int32_t i = 0; i < PaletteSize; i++)
        if (Palette[i].Colour == Colour)
            return i;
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
