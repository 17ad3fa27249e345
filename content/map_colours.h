// The level image's colour legend: what each pixel colour of a map means.
// The level loader reads it, the data generator writes it, the tests draw
// their small maps with it. Colours are red + 256 * green + 65536 * blue, as
// the engine takes them; wall colours are the materials' own (MapLegend).
#pragma once
#include <stdint.h>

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
