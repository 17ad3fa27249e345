// The levels: text pictures in tools/levels, one character per map cell,
// turned into the 24-bit BMPs the game reads ("Maps/First.bmp", and the
// players' example beside the documentation), one pixel per cell. Lines starting with ';' are comments; every other non-empty line is a
// row of the map, top row first, all of the same length.
//
// Legend (the pixel colour each character becomes):
//   .  floor, empty                         (255, 255, 255)
//   @  player start                         (255, 0, 0)
//   +  antidote                             (127, 106, 0)
//   0..4  weapon n lying on the floor       (n, 255, 33)
//   a..e  box of clips for weapon 0..4      (n, 38, 255)
//   x y z spawn point of zombie class 0, 1, 2   (n, 170, 127)
//   L  lift, lower stop, cab waiting below  (178, 0, 255)
//   U  lift, lower stop, cab waiting above  (127, 63, 91)
//   ^  lift, upper stop (same column)       (127, 0, 55)
//   walls by material:
//   #  1 concrete      %  2 brick          -  3 plaster (breakable)
//   =  4 boards (breakable)                H  5 steel plate
//   R  6 rock          E  7 earth          Y  8 sandstone
//   M  9 mossy stone   K 10 dark brick     I 11 tiles
//   :  12 mesh (breaks at one hit)         V 13 painted metal
//
// Rules a level keeps (the map tests check them): a closed wall around it;
// a figure is 3 rows tall, so corridors leave at least 4 free rows above a
// floor; markers that stand on a floor (start, spawns, lifts, pickups) sit in
// the row right above it; a lift's upper stop is straight above its lower
// stop, and the cab (5 cells wide, 6 rows tall) fits at both stops.
#include <cstdio>
#include <fstream>

#include "gen.h"
#include "map_colours.h"
#include "u_const.h"

// Each character's pixel colour comes from the game's own legend: the
// markers' named colours and the wall materials' colours.
struct TLegendChar {
    char Ch;
    int32_t Colour;     // red + 256 * green + 65536 * blue
    int32_t Material;   // wall material drawn in the level picture, 0 for none
};

static const TLegendChar Legend[] = {
    {'.', ColourFloor, 0},           {'@', ColourPlayerStart, 0},     {'+', ColourAntidote, 0},
    {'0', ColourWeapon + 0, 0},      {'1', ColourWeapon + 1, 0},      {'2', ColourWeapon + 2, 0},
    {'3', ColourWeapon + 3, 0},      {'4', ColourWeapon + 4, 0},      {'a', ColourMagazine + 0, 0},
    {'b', ColourMagazine + 1, 0},    {'c', ColourMagazine + 2, 0},    {'d', ColourMagazine + 3, 0},
    {'e', ColourMagazine + 4, 0},    {'x', ColourSpawnPoint + 0, 0},  {'y', ColourSpawnPoint + 1, 0},
    {'z', ColourSpawnPoint + 2, 0},  {'L', ColourLiftAtBottom, 0},    {'U', ColourLiftAtTop, 0},
    {'^', ColourLiftStop, 0},        {'#', MapLegend[1].Colour, 1},   {'%', MapLegend[2].Colour, 2},
    {'-', MapLegend[3].Colour, 3},   {'=', MapLegend[4].Colour, 4},   {'H', MapLegend[5].Colour, 5},
    {'R', MapLegend[6].Colour, 6},   {'E', MapLegend[7].Colour, 7},   {'Y', MapLegend[8].Colour, 8},
    {'M', MapLegend[9].Colour, 9},   {'K', MapLegend[10].Colour, 10}, {'I', MapLegend[11].Colour, 11},
    {':', MapLegend[12].Colour, 12}, {'V', MapLegend[13].Colour, 13},
};

// The picture colour of a legend entry.
static TColour PixelOf(const TLegendChar& L)
{
    return Rgb(L.Colour & 0xFF, L.Colour >> 8 & 0xFF, L.Colour >> 16 & 0xFF);
}

static const TLegendChar* FindLegend(char Ch)
{
    for (const TLegendChar& l : Legend)
        if (l.Ch == Ch)
            return &l;
    return nullptr;
}

// The map rows of the text at Source; empty with a message on a fault.
static std::vector<std::string> ReadRows(const std::string& Source)
{
    std::ifstream in(Source);
    if (!in) {
        std::fprintf(stderr, "datagen: cannot read the level %s\n", Source.c_str());
        return {};
    }
    std::vector<std::string> rows;
    std::string line;
    int32_t lineNo = 0;
    while (std::getline(in, line)) {
        lineNo++;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        for (size_t i = 0; i < line.size(); i++)
            if (!FindLegend(line[i])) {
                std::fprintf(stderr, "%s:%d: unknown cell '%c' at column %zu\n", Source.c_str(), lineNo, line[i], i);
                return {};
            }
        if (!rows.empty() && line.size() != rows[0].size()) {
            std::fprintf(stderr, "%s:%d: row of %zu cells, the first has %zu\n", Source.c_str(), lineNo, line.size(), rows[0].size());
            return {};
        }
        rows.push_back(line);
    }
    if (rows.empty())
        std::fprintf(stderr, "datagen: the level %s has no rows\n", Source.c_str());
    return rows;
}

bool GenerateLevel(const std::string& Source, const std::string& Path)
{
    const std::vector<std::string> rows = ReadRows(Source);
    if (rows.empty())
        return false;
    TImage map = NewImage((int32_t)rows[0].size(), (int32_t)rows.size());
    for (int32_t r = 0; r < map.H; r++)
        for (int32_t c = 0; c < map.W; c++) {
            const TLegendChar* l = FindLegend(rows[r][c]);
            At(map, c, r) = PixelOf(*l);
        }
    return SaveBmp24(map, Path);
}

// The wall frames as the game draws them, for the level picture.
static const TImage* WorldSheet(void)
{
    for (const TPicture& p : Pictures)
        if (p.Path == "Textures/world.tga")
            return &p.Img;
    return nullptr;
}

TImage LevelPicture(const std::string& Source, int32_t Scale)
{
    const std::vector<std::string> rows = ReadRows(Source);
    if (rows.empty())
        return NewImage(1, 1);
    const int32_t w = (int32_t)rows[0].size(), h = (int32_t)rows.size();
    TImage pic = NewImage(w * Scale, h * Scale, Rgb(22, 24, 30));
    const TImage* world = WorldSheet();
    std::vector<TImage> tiles;
    for (int32_t m = 1; world && m <= 13; m++)
        tiles.push_back(Resize(Crop(*world, ((m - 1) % 8) * 32, ((m - 1) / 8) * 32, 32, 32), 2 * Scale, 2 * Scale));
    // Walls first, as 2x2-cell frames centred on their cells like the game does.
    for (int32_t r = 0; r < h; r++)
        for (int32_t c = 0; c < w; c++) {
            const TLegendChar* l = FindLegend(rows[r][c]);
            if (l->Material == 0)
                continue;
            if (world)
                Paste(pic, tiles[l->Material - 1], c * Scale - Scale / 2, r * Scale - Scale / 2);
            else
                Put(pic, NewImage(Scale, Scale, PixelOf(*l)), c * Scale, r * Scale);
        }
    // Markers as bright dots in their own colours.
    for (int32_t r = 0; r < h; r++)
        for (int32_t c = 0; c < w; c++) {
            const TLegendChar* l = FindLegend(rows[r][c]);
            if (l->Material != 0 || l->Ch == '.')
                continue;
            const float cx = (c + 0.5f) * Scale, cy = (r + 0.5f) * Scale;
            FillShapeIn(pic, cx - Scale, cy - Scale, cx + Scale, cy + Scale, [&](float x, float y) { return SdCircle(x, y, cx, cy, Scale * 0.45f); },
                        [&](float, float, float) { return PixelOf(*l); });
        }
    // Lift cabs at their starting stops: a frame five cells wide, six tall.
    for (int32_t r = 0; r < h; r++)
        for (int32_t c = 0; c < w; c++) {
            const char ch = rows[r][c];
            if (ch != 'L' && ch != 'U')
                continue;
            int32_t k = 1;
            while (r - k > 1 && rows[r - k][c] != '^')
                k++;
            const int32_t stop = ch == 'U' ? r - k : r;
            const float x0 = (c - 2) * Scale, x1 = (c + 3) * Scale, y0 = (stop - 5) * Scale, y1 = (stop + 1) * Scale;
            FillShapeIn(pic, x0 - 2, y0 - 2, x1 + 2, y1 + 2, [&](float x, float y) { return std::fabs(SdBox(x, y, x0, y0, x1, y1)) - 1.0f; },
                        [](float, float, float) { return Rgb(255, 220, 80); });
            const float sx0 = (c - 2) * Scale, sx1 = (c + 3) * Scale, sy0 = (r - k + 1) * Scale, sy1 = (r + 1) * Scale;
            FillShapeIn(pic, sx0 - 2, sy0 - 2, sx1 + 2, sy1 + 2, [&](float x, float y) { return std::fabs(SdBox(x, y, sx0, sy0, sx1, sy1)) - 0.5f; },
                        [](float, float, float) { return Rgb(255, 220, 80, 0.5f); });
        }
    return pic;
}
