// The walls ("Textures/world.tga", one 32 by 32 frame per material, frame =
// material) and the lift pictures.
//
// A wall frame is drawn centred on its 16-pixel cell and overlaps each
// neighbour by 8 pixels. Every material is therefore painted as a pattern that
// repeats every 16 pixels, sampled at the frame's offset from the cell, so that
// neighbouring frames line up exactly inside a wall, and its alpha falls off
// softly towards the frame border, so the outside of a wall mass frays into
// the dark instead of ending in a hard square.
#include <algorithm>

#include "gen.h"

constexpr int32_t Period = 16, FrameSize = 32, MaterialCount = 13;

static float Wrap(float V)
{
    V = std::fmod(V, (float)Period);
    return V < 0 ? V + Period : V;
}

// Distance to the nearest line of a grid of Step pixels (with an offset).
static float GridDist(float V, float Step, float Offset = 0)
{
    const float t = std::fmod(V - Offset + 1000 * Step, Step);
    return std::min(t, Step - t);
}

// ---- the thirteen materials, each a 16-periodic pattern at (u, v) ---------------

static TColour Concrete(float u, float v)
{
    const float n = TileFbm(u, v, 2, 3, Period, 11);
    const float pits = Hash01((int32_t)u, (int32_t)v, 12) > 0.93f ? 0.7f : 1.0f;
    const float streak = 0.85f + 0.15f * TileNoise(u, 0, 4, Period, 13) * (0.5f + v / 32);
    const float seam = GridDist(v, 16, 2) < 0.6f ? 0.7f : 1.0f;   // form-work line
    return Shade(Mix(Rgb(74, 76, 82), Rgb(104, 104, 106), n), pits * streak * seam);
}

// Bricks W by H with mortar, rows staggered by half a brick.
static TColour Bricks(float u, float v, float W, float H, TColour Brick, TColour Mortar, uint32_t Seed)
{
    const int32_t row = (int32_t)(v / H);
    const float su = u + (row % 2) * W / 2;
    const int32_t col = (int32_t)(Wrap(su) / W);
    const float du = GridDist(su, W), dv = GridDist(v, H);
    const float edge = std::min(du, dv);
    if (edge < 0.7f)
        return Shade(Mortar, 0.85f + 0.3f * TileNoise(u, v, 8, Period, Seed));
    const float tone = 0.8f + 0.35f * Hash01(col, row, Seed);
    const float grain = 0.88f + 0.24f * TileFbm(u, v, 4, 2, Period, Seed + 1);
    const float bevel = edge < 1.6f && (dv == edge ? std::fmod(v, H) < H / 2 : false) ? 1.12f : 1.0f;
    return Shade(Brick, tone * grain * bevel);
}

static TColour Brick(float u, float v)
{
    return Bricks(u, v, 8, 4, Rgb(120, 52, 40), Rgb(64, 60, 56), 21);
}

// Breakable plaster: pale, cracked, the laths showing through where it fell off.
static TColour Plaster(float u, float v)
{
    const float n = TileFbm(u, v, 2, 3, Period, 31);
    TColour c = Mix(Rgb(150, 142, 124), Rgb(182, 174, 156), n);
    const float crack = std::fabs(TileNoise(u, v, 2, Period, 32) - 0.5f);
    const float crack2 = std::fabs(TileNoise(u + 5, v * 1.0f, 4, Period, 33) - 0.5f);
    if (crack < 0.025f || crack2 < 0.02f)
        c = Rgb(58, 52, 44);
    if (TileNoise(u, v, 2, Period, 34) > 0.72f) {
        // Bare laths: thin boards with dark gaps between.
        const float lath = GridDist(v, 4, 1);
        c = lath < 0.8f ? Rgb(30, 26, 22, 0.6f) : Shade(Rgb(120, 88, 56), 0.8f + 0.3f * TileNoise(u, v, 8, Period, 35));
    }
    return c;
}

// Breakable boards: rough planks with dark gaps you can see through.
static TColour Boards(float u, float v)
{
    const int32_t plank = (int32_t)(v / 4);
    const float gap = GridDist(v, 4);
    if (gap < 0.55f)
        return Rgb(10, 8, 6, 0.45f);
    const float grain = 0.8f + 0.35f * TileNoise(u * 0.25f, v * 2.0f + plank * 3, 4, Period, 41);
    const float tone = 0.75f + 0.4f * Hash01(plank, 0, 42);
    TColour c = Shade(Rgb(122, 86, 52), grain * tone);
    const float nailU = plank % 2 ? 3.5f : 11.5f;
    if (std::hypot(u - nailU, std::fmod(v, 4.0f) - 2.0f) < 0.8f)
        c = Rgb(40, 40, 44);
    const float knot = std::hypot(u - (plank % 2 ? 9.0f : 5.0f), std::fmod(v, 4.0f) - 2.0f);
    if (knot < 1.0f && plank % 3 == 1)
        c = Shade(c, 0.6f);
    return c;
}

// Riveted steel plates.
static TColour Steel(float u, float v)
{
    const float brushed = 0.9f + 0.15f * TileNoise(u * 0.2f, v * 3, 8, Period, 51);
    TColour c = Shade(Mix(Rgb(82, 92, 104), Rgb(110, 120, 130), v / 16), brushed);
    const float seam = std::min(GridDist(u, 16), GridDist(v, 16));
    if (seam < 0.8f)
        c = Rgb(40, 44, 50);
    else if (seam < 1.8f)
        c = Shade(c, GridDist(u, 16) < 1.8f ? 1.25f : 0.85f);
    const float rivet = std::hypot(GridDist(u, 16, 0) - 3, GridDist(v, 16, 0) - 3);
    if (rivet < 1.3f)
        c = rivet < 0.6f ? Rgb(170, 176, 184) : Rgb(56, 60, 66);
    const float rust = TileFbm(u, v, 2, 2, Period, 52);
    return Mix(c, Rgb(110, 62, 34), SmoothStep(0.62f, 0.8f, rust) * 0.7f);
}

static TColour Rock(float u, float v)
{
    const float n = TileFbm(u, v, 2, 4, Period, 61);
    const float ridge = 1 - std::fabs(TileNoise(u, v, 4, Period, 62) - 0.5f) * 2;
    TColour c = Mix(Rgb(58, 52, 50), Rgb(110, 100, 92), n);
    return Shade(c, 0.8f + 0.35f * ridge * ridge);
}

static TColour Earth(float u, float v)
{
    const float n = TileFbm(u, v, 4, 3, Period, 71);
    TColour c = Mix(Rgb(70, 44, 26), Rgb(112, 76, 44), n);
    const float pebble = TileNoise(u, v, 8, Period, 72);
    if (pebble > 0.78f)
        c = Shade(Rgb(120, 112, 100), 0.7f + pebble * 0.4f);
    const float root = std::fabs(TileNoise(u, v, 2, Period, 73) - 0.5f);
    if (root < 0.02f)
        c = Rgb(48, 30, 18);
    return c;
}

static TColour Sandstone(float u, float v)
{
    const int32_t row = (int32_t)(v / 8);
    const float su = u + (row % 2) * 8;
    const float edge = std::min(GridDist(su, 16), GridDist(v, 8));
    const float strata = 0.9f + 0.12f * std::sin(v * 2.2f + TileNoise(u, v, 2, Period, 81) * 4);
    TColour c = Shade(Mix(Rgb(176, 150, 100), Rgb(204, 180, 126), TileFbm(u, v, 4, 2, Period, 82)), strata);
    if (edge < 0.8f)
        c = Rgb(96, 80, 56);
    else if (edge < 1.6f)
        c = Shade(c, 0.88f);
    return c;
}

static TColour Mossy(float u, float v)
{
    TColour stone = Bricks(u, v, 16, 8, Rgb(88, 94, 88), Rgb(44, 50, 42), 91);
    const float moss = TileFbm(u, v, 4, 3, Period, 92) + 0.25f * (1 - std::fmod(v, 8.0f) / 8);
    const float drip = TileNoise(u, 0, 8, Period, 93);
    stone = Mix(stone, Rgb(64, 100, 48), SmoothStep(0.55f, 0.75f, moss));
    return Shade(stone, drip > 0.7f ? 0.75f : 1.0f);
}

static TColour DarkBrick(float u, float v)
{
    return Bricks(u, v, 4, 4, Rgb(96, 58, 62), Rgb(34, 30, 32), 101);
}

static TColour Tiles(float u, float v)
{
    const float grout = std::min(GridDist(u, 8), GridDist(v, 8));
    const int32_t tu = (int32_t)(u / 8), tv = (int32_t)(v / 8);
    if (grout < 0.6f)
        return Rgb(70, 64, 62);
    TColour c = Shade(Rgb(196, 170, 168), 0.85f + 0.2f * Hash01(tu, tv, 111));
    const float grime = TileFbm(u, v, 2, 3, Period, 112);
    c = Mix(c, Rgb(96, 84, 62), SmoothStep(0.5f, 0.8f, grime) * 0.8f);
    if (grout < 1.5f && std::fmod(u, 8.0f) < 1.5f)
        c = Shade(c, 1.1f);
    if (tu == 1 && tv == 0 && std::fabs((std::fmod(u, 8.0f)) - (std::fmod(v, 8.0f)) * 0.7f - 1) < 0.5f)
        c = Rgb(60, 54, 50);   // a cracked tile
    return c;
}

// Breakable wire mesh: thin dark wires with the dark showing through.
static TColour Mesh(float u, float v)
{
    const float d1 = GridDist(u + v, 4), d2 = GridDist(u - v, 4);
    const float wire = std::min(d1, d2) / 1.414f;
    const float frame = std::min(GridDist(u, 16), GridDist(v, 16));
    if (frame < 1.0f)
        return Rgb(40, 42, 46);
    if (wire < 0.45f)
        return Rgb(70, 74, 80);
    if (wire < 0.9f)
        return Rgb(20, 22, 26, 0.8f);
    return Rgb(8, 10, 14, 0.28f);
}

// Painted metal panels with vents and a worn hazard stripe.
static TColour PaintedMetal(float u, float v)
{
    TColour c = Shade(Rgb(86, 70, 104), 0.85f + 0.2f * TileFbm(u, v, 4, 2, Period, 131));
    const float seam = std::min(GridDist(u, 16), GridDist(v, 16));
    if (seam < 0.7f)
        return Rgb(34, 28, 40);
    if (v > 3 && v < 8 && u > 3 && u < 13 && GridDist(v, 1.5f) < 0.4f)
        c = Rgb(30, 26, 36);   // vent slots
    if (v >= 11 && v < 14) {
        const bool yellow = std::fmod(u + v + 32, 6.0f) < 3;
        c = yellow ? Rgb(190, 160, 40) : Rgb(30, 28, 30);
    }
    const float wear = TileFbm(u, v, 4, 2, Period, 132);
    return Mix(c, Rgb(120, 110, 110), SmoothStep(0.7f, 0.85f, wear) * 0.6f);
}

static TColour Material(int32_t M, float u, float v)
{
    switch (M) {
        case 1: return Concrete(u, v);
        case 2: return Brick(u, v);
        case 3: return Plaster(u, v);
        case 4: return Boards(u, v);
        case 5: return Steel(u, v);
        case 6: return Rock(u, v);
        case 7: return Earth(u, v);
        case 8: return Sandstone(u, v);
        case 9: return Mossy(u, v);
        case 10: return DarkBrick(u, v);
        case 11: return Tiles(u, v);
        case 12: return Mesh(u, v);
        default: return PaintedMetal(u, v);
    }
}

// One frame: the pattern at the frame's offset from its cell, fraying out
// over the outer pixels.
static TImage WallFrame(int32_t M)
{
    TImage img = NewImage(FrameSize, FrameSize);
    for (int32_t y = 0; y < FrameSize; y++)
        for (int32_t x = 0; x < FrameSize; x++) {
            const float u = Wrap(x + 0.5f - 8), v = Wrap(y + 0.5f - 8);
            TColour c = Material(M, u, v);
            const float edge = std::min(std::min(x + 0.5f, FrameSize - x - 0.5f), std::min(y + 0.5f, FrameSize - y - 0.5f));
            const float fray = (TileNoise(u, v, 2, Period, 900) - 0.5f) * 2.0f;
            const float alpha = SmoothStep(0.5f, 6.5f, edge + fray);
            // The rain-soaked grime darkens the outside of every wall.
            const float rim = 0.7f + 0.3f * SmoothStep(2.0f, 7.0f, edge);
            c = Shade(c, rim);
            c.a *= alpha;
            At(img, x, y) = c;
        }
    return img;
}

static TImage WorldSheet(void)
{
    TImage sheet = NewImage(8 * FrameSize, 2 * FrameSize);
    for (int32_t m = 1; m <= MaterialCount; m++)
        Put(sheet, WallFrame(m), ((m - 1) % 8) * FrameSize, ((m - 1) / 8) * FrameSize);
    return sheet;
}

// ---- lifts --------------------------------------------------------------------------

// One 16-pixel storey of the shaft, tiled down the whole height: dark walls,
// two guide rails, the cables, a cross brace.
static TImage LiftTunnel(void)
{
    TImage img = NewImage(80, 16);
    for (int32_t y = 0; y < 16; y++)
        for (int32_t x = 0; x < 80; x++) {
            const float u = x + 0.5f, v = y + 0.5f;
            const float depth = 1 - std::fabs(u - 40) / 40;
            TColour c = Shade(Mix(Rgb(26, 28, 32), Rgb(44, 46, 52), depth), 0.85f + 0.25f * TileFbm(u, v, 2, 2, 16, 201));
            if (std::fabs(v - 8) < 1.2f && u > 6 && u < 74)
                c = Rgb(50, 52, 58);   // brace
            if (std::fabs(u - 6) < 2.5f || std::fabs(u - 74) < 2.5f) {
                const float r = std::fabs(u - (u < 40 ? 6 : 74)) / 2.5f;
                c = Shade(Rgb(96, 100, 108), 1.15f - r * 0.6f);   // rails
                if (std::fabs(v - 8) < 1.0f)
                    c = Rgb(150, 156, 160);   // bolt
            }
            if (std::fabs(u - 36) < 0.7f || std::fabs(u - 44) < 0.7f)
                c = Rgb(120, 120, 116);   // cables
            if (u < 1.5f || u > 78.5f)
                c = Rgb(12, 12, 14);
            At(img, x, y) = c;
        }
    return img;
}

// The cab, five cells wide and six tall, its floor plate at the bottom: a lit
// cage with a back wall, a lamp and hand rails.
static TImage LiftCab(void)
{
    TImage img = NewImage(80, 96);
    for (int32_t y = 0; y < 96; y++)
        for (int32_t x = 0; x < 80; x++) {
            const float u = x + 0.5f, v = y + 0.5f;
            // The lamp's light falls from the top centre.
            const float light = 1.0f + 0.6f * Clamp01(1 - std::hypot((u - 40) / 40, (v - 10) / 70));
            TColour back = Shade(Mix(Rgb(58, 62, 60), Rgb(76, 80, 74), TileFbm(u, v, 4, 2, 32, 211)), light);
            if (GridDist(u, 16, 8) < 0.6f)
                back = Shade(back, 0.7f);   // panel seams
            At(img, x, y) = back;
        }
    FillSolid(img, [](float x, float y) { return SdBox(x, y, 0, 0, 80, 6); }, Rgb(44, 46, 50));            // ceiling
    FillSolid(img, [](float x, float y) { return SdBox(x, y, 30, 5, 50, 8, 1.5f); }, Rgb(250, 240, 200));  // lamp
    FillSolid(img, [](float x, float y) { return SdBox(x, y, 0, 88, 80, 96); }, Rgb(54, 54, 58));          // floor plate
    FillShape(
        img, [](float x, float y) { return SdBox(x, y, 0, 88, 80, 90); }, [](float, float, float) { return Rgb(150, 150, 140); });
    for (int32_t i = 0; i < 10; i++) {
        const float hx = 4 + i * 8;
        FillSolid(img, [&](float x, float y) { return SdBox(x, y, hx, 92, hx + 4, 94, 0.5f); }, Rgb(36, 36, 40));  // tread
    }
    // Hand rail and a call panel on the back wall.
    FillSolid(img, [](float x, float y) { return SdCapsule(x, y, 8, 60, 72, 60, 1.2f, 1.2f); }, Rgb(150, 146, 136));
    FillSolid(img, [](float x, float y) { return SdBox(x, y, 62, 36, 70, 52, 1.0f); }, Rgb(36, 38, 40));
    FillSolid(img, [](float x, float y) { return SdCircle(x, y, 66, 41, 1.6f); }, Rgb(255, 90, 60));
    FillSolid(img, [](float x, float y) { return SdCircle(x, y, 66, 47, 1.6f); }, Rgb(110, 220, 90));
    // The side frames of the cage.
    FillSolid(img, [](float x, float y) { return std::min(SdBox(x, y, 0, 0, 4, 96), SdBox(x, y, 76, 0, 80, 96)); }, Rgb(84, 88, 96));
    FillSolid(img, [](float x, float y) { return std::min(SdBox(x, y, 1, 0, 2, 96), SdBox(x, y, 78, 0, 79, 96)); }, Rgb(130, 136, 144));
    return img;
}

// A door leaf, drawn squeezed to any width from 0 to 40: ribbed steel,
// symmetric so it serves both sides, a hazard band at the foot.
static TImage LiftDoor(void)
{
    TImage img = NewImage(40, 96);
    for (int32_t y = 0; y < 96; y++)
        for (int32_t x = 0; x < 40; x++) {
            const float u = x + 0.5f, v = y + 0.5f;
            const float rib = 0.9f + 0.15f * std::cos(u * 2 * Pi / 10);
            TColour c = Shade(Rgb(104, 110, 118), rib * (0.88f + 0.2f * TileFbm(u, v, 4, 2, 40, 221)));
            if (v > 80 && v < 88)
                c = std::fmod(u + v, 8.0f) < 4 ? Rgb(200, 166, 40) : Rgb(30, 30, 32);
            if (u < 2 || u > 38 || v < 2 || v > 94)
                c = Rgb(54, 58, 64);
            // A small wired window.
            if (u > 12 && u < 28 && v > 20 && v < 40)
                c = (GridDist(u + v, 4) < 0.5f || GridDist(u - v, 4) < 0.5f) ? Rgb(90, 96, 100) : Rgb(30, 44, 52);
            At(img, x, y) = c;
        }
    FillSolid(img, [](float x, float y) { return std::fabs(SdBox(x, y, 11.5f, 19.5f, 28.5f, 40.5f, 1)) - 0.6f; }, Rgb(60, 64, 70));
    return img;
}

bool GenerateWorld(const std::string& DataDir)
{
    bool ok = SavePicture(DataDir, "Textures/world.tga", WorldSheet(), FrameSize, FrameSize);
    ok = SavePicture(DataDir, "Textures/lifttunnel.tga", LiftTunnel()) && ok;
    ok = SavePicture(DataDir, "Textures/lift.tga", LiftCab()) && ok;
    ok = SavePicture(DataDir, "Textures/liftdoor.tga", LiftDoor()) && ok;
    return ok;
}
