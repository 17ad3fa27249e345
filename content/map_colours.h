// The level image's colour legend: what each pixel colour of a map means.
// The level loader reads it, the level checker judges by it, the data
// generator writes it, the tests draw their small maps with it. Colours are
// red + 256 * green + 65536 * blue, as the engine takes them; wall colours are
// the materials' own (MapLegend).
#pragma once
#include <stdint.h>

#include "u_const.h"

constexpr int32_t PackColour(int32_t R, int32_t G, int32_t B)
{
    return R + 256 * G + 65536 * B;
}

constexpr int32_t ColourFloor = PackColour(255, 255, 255);
constexpr int32_t ColourPlayerStart = PackColour(255, 0, 0);
constexpr int32_t ColourAntidote = PackColour(127, 106, 0);
constexpr int32_t ColourWeapon = PackColour(0, 255, 33);        // + the weapon's row 0..4 in red
constexpr int32_t ColourMagazine = PackColour(0, 38, 255);      // + the weapon's row 0..4 in red
constexpr int32_t ColourSpawnPoint = PackColour(0, 170, 127);   // + the zombie class 0..2 in red
constexpr int32_t ColourLiftAtBottom = PackColour(178, 0, 255); // a lift's lower stop, the cab below
constexpr int32_t ColourLiftAtTop = PackColour(127, 63, 91);    // a lift's lower stop, the cab above
constexpr int32_t ColourLiftStop = PackColour(127, 0, 55);      // a lift's upper stop

// What a pixel marks: the one rule its colour matches. Every mark but
// MarkWall leaves its cell open.
enum TLevelMark : uint8_t {
    MarkWall,           // any colour no other rule names
    MarkOpen,           // white
    MarkStart,          // the player's start
    MarkAntidote,
    MarkWeapon,         // a weapon lying there: the variant is its row
    MarkMagazine,       // a box of clips: the variant is its weapon's row
    MarkSpawnPoint,     // a place where zombies appear: the variant is the class
    MarkLiftAtBottom,   // a lift's lower stop, the cab waiting there
    MarkLiftAtTop,      // a lift's lower stop, the cab waiting at the upper stop
    MarkLiftStop,       // a lift's upper stop
};

constexpr bool ColourInRange(int32_t Colour, int32_t First, int32_t Count)
{
    return Colour >= First && Colour < First + Count;
}

// The mark of Colour; Variant gets the row a weapon, a box or a spawn place
// names (0 for the other marks). White comes first: most of a level is open.
inline TLevelMark MarkOfColour(int32_t Colour, int32_t& Variant)
{
    Variant = 0;
    if (Colour == ColourFloor)
        return MarkOpen;
    if (Colour == ColourPlayerStart)
        return MarkStart;
    if (Colour == ColourAntidote)
        return MarkAntidote;
    if (ColourInRange(Colour, ColourWeapon, WeaponCount)) {
        Variant = Colour - ColourWeapon;
        return MarkWeapon;
    }
    if (Colour == ColourLiftStop)
        return MarkLiftStop;
    if (ColourInRange(Colour, ColourSpawnPoint, ZombieClassCount)) {
        Variant = Colour - ColourSpawnPoint;
        return MarkSpawnPoint;
    }
    if (Colour == ColourLiftAtTop)
        return MarkLiftAtTop;
    if (Colour == ColourLiftAtBottom)
        return MarkLiftAtBottom;
    if (ColourInRange(Colour, ColourMagazine, WeaponCount)) {
        Variant = Colour - ColourMagazine;
        return MarkMagazine;
    }
    return MarkWall;
}
