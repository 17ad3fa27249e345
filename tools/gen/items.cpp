// Weapons and their HUD thumbnails, the pickups, the effects and the small
// HUD marks.
//
// A weapon sprite is drawn centred on the grip, barrel to the right. The
// weapon is modelled in "units" (pixels of the in-game sprite) with the grip
// at (0, 0) and the bore 4 units above it, the muzzle BarrelLength units
// ahead: the same point the game puts the muzzle flash and the bullets at.
// The thumbnails draw the same model larger.
#include <algorithm>
#include <functional>

#include "gen.h"

typedef std::function<float(float, float)> TShape;   // distance in units

// Where a weapon model lands in a picture: unit (x, y) is pixel (Ox + x S, Oy + y S).
struct TView {
    float Ox, Oy, S;
};

// Fills a part of the model: a flat colour lit from above, darker at its
// edges, with grime. Top and Bottom (units) span the light gradient.
static void Part(TImage& Img, const TView& V, TShape Shape, TColour C, float Top, float Bottom, uint32_t Seed = 0)
{
    FillShape(
        Img, [&](float x, float y) { return Shape((x - V.Ox) / V.S, (y - V.Oy) / V.S) * V.S; },
        [&](float x, float y, float d) {
            const float uy = (y - V.Oy) / V.S;
            const float light = 1.25f - 0.45f * Clamp01((uy - Top) / std::max(0.5f, Bottom - Top));
            const float edge = 0.78f + 0.22f * Clamp01(-d / std::max(1.0f, 0.8f * V.S));
            const float grime = Seed ? 0.92f + 0.16f * Fbm(x / V.S * 3, y / V.S * 3, 1.5f, 2, Seed) : 1.0f;
            return Shade(C, light * edge * grime);
        });
}

// Clears the pixels inside a shape (holes through the model).
static void Cut(TImage& Img, const TView& V, TShape Shape)
{
    for (int32_t y = 0; y < Img.H; y++)
        for (int32_t x = 0; x < Img.W; x++) {
            const float d = Shape((x + 0.5f - V.Ox) / V.S, (y + 0.5f - V.Oy) / V.S) * V.S;
            At(Img, x, y).a *= Clamp01(0.5f + d);
        }
}

static TShape Box(float X0, float Y0, float X1, float Y1, float R = 0.3f)
{
    return [=](float x, float y) { return SdBox(x, y, X0, Y0, X1, Y1, R); };
}

static TShape Poly(std::vector<float> Pts)
{
    return [Pts](float x, float y) { return SdPolygon(x, y, Pts.data(), (int32_t)Pts.size() / 2); };
}

static TShape Capsule(float Ax, float Ay, float Bx, float By, float Ra, float Rb)
{
    return [=](float x, float y) { return SdCapsule(x, y, Ax, Ay, Bx, By, Ra, Rb); };
}

static const TColour Metal = Rgb(64, 68, 74);
static const TColour DarkMetal = Rgb(38, 40, 44);
static const TColour Wood = Rgb(128, 76, 40);
static const TColour Polymer = Rgb(46, 46, 44);

// ---- weapon models -------------------------------------------------------------------

static void PistolModel(TImage& Img, const TView& V)
{
    Part(Img, V, Poly({-2.5f, -2.5f, 2.5f, -2.5f, 1.8f, 4.8f, -3.5f, 4.8f}), Polymer, -2.5f, 5, 1);       // grip
    Part(Img, V, Capsule(3.5f, -0.3f, 3.5f, -0.3f, 1.6f, 1.6f), DarkMetal, -2, 1.5f);                      // guard
    Cut(Img, V, [](float x, float y) { return SdCircle(x, y, 3.5f, -0.3f, 0.8f); });
    Part(Img, V, Box(-3.5f, -2.8f, 9.5f, -1.2f), DarkMetal, -3, -1);                                        // frame
    Part(Img, V, Box(-4.0f, -6.4f, 12.0f, -2.6f, 0.6f), Metal, -6.4f, -2.6f, 2);                            // slide
    for (int32_t i = 0; i < 3; i++)
        Part(Img, V, Box(-3.2f + i * 1.1f, -6.0f, -2.7f + i * 1.1f, -3.2f, 0.1f), DarkMetal, -6, -3);       // serrations
    Part(Img, V, Box(10.5f, -7.0f, 11.3f, -6.2f, 0.1f), DarkMetal, -7, -6);                                 // sight
}

// The rifles share a layout: stock, receiver, grip, magazine, fore-end, barrel.
static void AkModel(TImage& Img, const TView& V)
{
    Part(Img, V, Poly({-25, -5.5f, -6, -5.2f, -6, -2.8f, -12, -2.2f, -25, 1.8f}), Wood, -5.5f, 2, 3);       // stock
    Part(Img, V, Poly({4.0f, -2, 8.5f, -2, 10.5f, 4.5f, 9.0f, 8.5f, 5.5f, 7.5f, 6.5f, 4.0f}), Rgb(150, 84, 40), -2, 8, 4);   // banana clip
    Part(Img, V, Poly({-3, -2.5f, 1.5f, -2.5f, 0.5f, 5.0f, -3.8f, 5.0f}), Wood, -2.5f, 5, 5);              // grip
    Part(Img, V, Box(-6.5f, -6.5f, 9.0f, -1.8f, 0.5f), Metal, -6.5f, -1.8f, 6);                            // receiver
    Part(Img, V, Box(9.0f, -6.0f, 17.0f, -2.2f, 0.8f), Wood, -6, -2.2f, 7);                                 // fore-end
    Part(Img, V, Box(9.0f, -7.6f, 19.0f, -6.2f, 0.5f), DarkMetal, -7.6f, -6.2f);                            // gas tube
    Part(Img, V, Box(16.5f, -4.8f, 24.0f, -3.2f, 0.3f), DarkMetal, -5, -3);                                 // barrel
    Part(Img, V, Box(20.5f, -7.8f, 21.5f, -4.6f, 0.2f), DarkMetal, -8, -4.5f);                              // front sight
    Part(Img, V, Box(22.2f, -5.3f, 24.0f, -2.7f, 0.3f), Metal, -5.3f, -2.7f);                               // muzzle brake
    Part(Img, V, Box(1.0f, -5.5f, 2.5f, -4.0f, 0.2f), Rgb(150, 150, 150), -5.5f, -4);                       // selector
}

static void M4Model(TImage& Img, const TView& V)
{
    Part(Img, V, Poly({-24, -6.0f, -14, -5.0f, -7, -5.0f, -7, -3.0f, -14, -3.0f, -24, 1.5f}), Polymer, -6, 1.5f, 8);   // stock
    Part(Img, V, Box(-14, -4.6f, -7, -3.4f, 0.2f), DarkMetal, -5, -3);                                                   // buffer tube
    Part(Img, V, Box(4.0f, -2, 8.0f, 8.0f, 0.6f), DarkMetal, -2, 8, 9);                                                  // straight clip
    Part(Img, V, Poly({-3, -2.5f, 1.5f, -2.5f, 0.5f, 5.0f, -3.8f, 5.0f}), Polymer, -2.5f, 5);                           // grip
    Part(Img, V, Box(-7.0f, -6.5f, 9.0f, -1.6f, 0.6f), Rgb(70, 72, 70), -6.5f, -1.6f, 10);                              // receiver
    Part(Img, V, Box(-4.5f, -9.0f, 6.0f, -6.3f, 0.6f), Polymer, -9, -6.3f);                                              // carry handle
    Part(Img, V, Box(9.0f, -6.6f, 18.0f, -1.8f, 1.0f), Polymer, -6.6f, -1.8f, 11);                                       // handguard
    for (int32_t i = 0; i < 4; i++)
        Part(Img, V, Box(10.0f + i * 2, -5.0f, 11.0f + i * 2, -3.4f, 0.3f), Rgb(20, 20, 20), -5, -3);                  // vents
    Part(Img, V, Box(17.5f, -4.8f, 24.0f, -3.2f, 0.3f), DarkMetal, -5, -3);                                              // barrel
    Part(Img, V, Poly({18.5f, -3.5f, 19.5f, -8.5f, 20.5f, -8.5f, 21.0f, -3.5f}), Polymer, -8.5f, -3.5f);                 // front sight
    Part(Img, V, Box(22.5f, -5.2f, 24.0f, -2.8f, 0.3f), Metal, -5.2f, -2.8f);                                            // flash hider
}

// The heavy gun: skeleton stock, box of belted rounds, perforated barrel jacket.
static void KnockModel(TImage& Img, const TView& V)
{
    Part(Img, V, Poly({-25, -6.5f, -8, -5.5f, -8, -2.5f, -17, -2.0f, -25, 2.5f}), Rgb(58, 60, 54), -6.5f, 2.5f, 12);   // stock
    Cut(Img, V, [](float x, float y) { return SdCircle(x, y, -19, -2.5f, 1.6f); });
    Part(Img, V, Box(1.5f, -2.0f, 11.5f, 8.5f, 1.0f), Rgb(84, 92, 60), -2, 8.5f, 13);                                    // ammo box
    Part(Img, V, Box(3.0f, 1.0f, 10.0f, 2.0f, 0.2f), Rgb(60, 66, 44), 1, 2);                                             // box rib
    Part(Img, V, Poly({-3.5f, -2.5f, 1.0f, -2.5f, 0.0f, 5.5f, -4.3f, 5.5f}), Polymer, -2.5f, 5.5f);                     // grip
    Part(Img, V, Box(-8.5f, -7.5f, 12.0f, -1.5f, 0.8f), Rgb(56, 58, 56), -7.5f, -1.5f, 14);                              // receiver
    Part(Img, V, Box(-4.0f, -9.0f, 8.0f, -7.2f, 0.4f), DarkMetal, -9, -7.2f);                                            // feed cover
    Part(Img, V, Box(12.0f, -6.2f, 22.0f, -1.8f, 1.2f), Rgb(70, 72, 72), -6.2f, -1.8f);                                  // jacket
    for (int32_t i = 0; i < 4; i++)
        Part(Img, V, [i](float x, float y) { return SdCircle(x, y, 13.8f + i * 2.3f, -4.0f, 0.75f); }, Rgb(16, 16, 16), -5, -3);   // holes
    Part(Img, V, Box(21.0f, -5.0f, 25.0f, -3.0f, 0.3f), DarkMetal, -5, -3);                                              // barrel
    Part(Img, V, Capsule(13.0f, -1.5f, 20.0f, 0.8f, 0.55f, 0.55f), DarkMetal, -1.5f, 1);                                 // folded bipod
    Part(Img, V, Capsule(13.0f, -1.5f, 19.0f, 1.8f, 0.55f, 0.55f), Metal, -1.5f, 2);
}

// The hand grenade, held at its middle.
static void GrenadeModel(TImage& Img, const TView& V)
{
    Part(Img, V, [](float x, float y) { return SdEllipse(x, y, 0, 0.5f, 3.2f, 3.8f); }, Rgb(86, 98, 56), -3.3f, 4.3f, 15);   // body
    for (int32_t i = -1; i <= 1; i++)
        Part(Img, V, [i](float x, float y) { return std::max(SdBox(x, y, -3.4f, 0.5f + i * 2.0f - 0.25f, 3.4f, 0.5f + i * 2.0f + 0.25f), SdEllipse(x, y, 0, 0.5f, 3.2f, 3.8f)); },
             Rgb(50, 58, 32), -2, 3);                                                                                            // segments
    Part(Img, V, Box(-1.4f, -4.6f, 1.4f, -2.9f, 0.3f), Metal, -4.6f, -3);                                                     // fuse head
    Part(Img, V, Capsule(1.2f, -4.0f, 3.0f, 1.5f, 0.5f, 0.45f), Rgb(120, 124, 120), -4, 2);                                 // lever
    Part(Img, V, [](float x, float y) { return std::fabs(SdCircle(x, y, -2.2f, -4.6f, 1.2f)) - 0.35f; }, Rgb(170, 170, 160), -6, -3);   // pin ring
}

struct TWeaponArt {
    const char* Folder;
    int32_t W, H;   // sprite size; the grip sits at the centre
    void (*Model)(TImage&, const TView&);
    float Length;   // units from stock to muzzle, for the thumbnail
    float Left;     // units from the grip back to the stock's end
};

static const TWeaponArt WeaponArts[5] = {
    {"Pistol", 26, 16, PistolModel, 17, 4.5f},
    {"Ak47", 52, 18, AkModel, 50, 25.5f},
    {"M4a1", 52, 20, M4Model, 49, 24.5f},
    {"HE", 10, 12, GrenadeModel, 9, 4.5f},
    {"Knock", 52, 20, KnockModel, 51, 25.5f},
};

static TImage WeaponSprite(const TWeaponArt& A)
{
    TImage img = NewImage(A.W, A.H);
    A.Model(img, {A.W / 2.0f, A.H / 2.0f, 1.0f});
    Outline(img, Rgb(8, 8, 10, 0.7f));
    return img;
}

// The HUD thumbnail: the model filling the 64 by 64 square, with a shadow.
static TImage WeaponThumb(const TWeaponArt& A)
{
    TImage img = NewImage(64, 64);
    const float s = std::min(58.0f / A.Length, 5.5f);
    const float ox = 32 - (A.Length / 2 - A.Left) * s, oy = 34 + 1.5f * s;
    TImage shadow = NewImage(64, 64);
    A.Model(shadow, {ox + 2, oy + 2, s});
    for (TColour& c : shadow.Px)
        c = Grey(0, c.a * 0.5f);
    Paste(img, shadow, 0, 0);
    A.Model(img, {ox, oy, s});
    Outline(img, Rgb(8, 8, 10, 0.8f));
    return img;
}

// ---- ammunition boxes -----------------------------------------------------------------

// Frame = weapon + 1: a box of clips for each weapon, marked in its colour.
static TImage MagazineSheet(void)
{
    TImage sheet = NewImage(80, 16);
    const TColour marks[5] = {Rgb(200, 200, 190), Rgb(220, 130, 50), Rgb(90, 170, 230), Rgb(120, 200, 80), Rgb(230, 70, 60)};
    for (int32_t w = 0; w < 5; w++) {
        TImage f = NewImage(16, 16);
        const TView v{0, 0, 1};
        // A green ammunition can with a lid, a handle and the weapon's clip on top.
        Part(f, v, Box(1.5f, 6.5f, 14.5f, 15.5f, 1.0f), Rgb(74, 84, 52), 6.5f, 15.5f, 300 + w);
        Part(f, v, Box(1.0f, 5.5f, 15.0f, 8.0f, 0.6f), Rgb(92, 102, 64), 5.5f, 8);
        Part(f, v, Box(5.5f, 10.0f, 10.5f, 13.0f, 0.3f), marks[w], 10, 13);
        if (w == 1)
            Part(f, v, Poly({4, 6, 8, 6, 10, 2, 7.5f, 0.8f}), Rgb(150, 84, 40), 0.8f, 6);       // curved clip
        else if (w == 3)
            Part(f, v, [](float x, float y) { return SdEllipse(x, y, 8, 3.2f, 2.4f, 2.8f); }, Rgb(86, 98, 56), 0.5f, 6);
        else if (w == 4)
            Part(f, v, Box(3.0f, 1.5f, 13.0f, 5.5f, 0.5f), Rgb(190, 150, 60), 1.5f, 5.5f);     // belt of rounds
        else
            Part(f, v, Box(5.5f, w == 0 ? 2.5f : 0.8f, 9.5f, 5.5f, 0.4f), w == 0 ? Polymer : DarkMetal, 0.8f, 5.5f);
        if (w == 4)
            for (int32_t i = 0; i < 5; i++)
                Part(f, v, Box(3.6f + i * 2, 1.0f, 4.6f + i * 2, 2.5f, 0.4f), Rgb(220, 190, 110), 1, 2.5f);
        Outline(f, Rgb(8, 8, 10, 0.8f));
        Put(sheet, f, w * 16, 0);
    }
    return sheet;
}

// ---- effects --------------------------------------------------------------------------

// Four muzzle flashes, each centred on the muzzle and blazing to the right.
static TImage FireSheet(void)
{
    TImage sheet = NewImage(256, 16);
    for (int32_t k = 0; k < 4; k++) {
        TImage f = NewImage(64, 16);
        TRandom rnd = NewRandom(500 + k);
        const float reach = 20 + 6 * k % 11;
        // Tongues of flame fanning out.
        for (int32_t t = 0; t < 5; t++) {
            const float ang = NextRange(rnd, -0.35f, 0.35f);
            const float len = reach * NextRange(rnd, 0.5f, 1.0f);
            const float ex = 33 + std::cos(ang) * len, ey = 8 + std::sin(ang) * len * 0.8f;
            FillShape(
                f, [&](float x, float y) { return SdCapsule(x, y, 32, 8, ex, ey, 2.6f, 0.3f); },
                [&](float x, float, float d) {
                    const float heat = Clamp01(1 - (x - 32) / (len + 2));
                    return WithAlpha(Mix(Rgb(255, 120, 30), Rgb(255, 240, 170), heat * Clamp01(-d)), 0.85f);
                });
        }
        // Side jets from the muzzle brake and a white-hot core.
        FillSolid(f, [&](float x, float y) { return SdCapsule(x, y, 33, 8, 37, 2.5f + k % 2, 1.2f, 0.2f); }, Rgb(255, 200, 90, 0.8f));
        FillSolid(f, [&](float x, float y) { return SdCapsule(x, y, 33, 8, 37, 13.5f - k % 2, 1.2f, 0.2f); }, Rgb(255, 200, 90, 0.8f));
        FillShape(
            f, [](float x, float y) { return SdEllipse(x, y, 34, 8, 5, 3.2f); },
            [](float x, float y, float) { return WithAlpha(Rgb(255, 255, 235), Clamp01(1.2f - std::hypot((x - 34) / 5, (y - 8) / 3.2f))); });
        Put(sheet, f, k * 64, 0);
    }
    return sheet;
}

// Four puffs of grey gun smoke.
static TImage SmokeSheet(void)
{
    TImage sheet = NewImage(32, 8);
    for (int32_t k = 0; k < 4; k++)
        for (int32_t y = 0; y < 8; y++)
            for (int32_t x = 0; x < 8; x++) {
                const float u = x + 0.5f, v = y + 0.5f;
                const float r = std::hypot(u - 4, v - 4) / 4;
                const float n = Fbm(u + k * 13, v + k * 7, 2.5f, 2, 600 + k);
                const float a = Clamp01((1 - r) * 1.6f) * (0.35f + 0.5f * n);
                At(sheet, k * 8 + x, y) = Grey(0.55f + 0.3f * n, a);
            }
    return sheet;
}

// ---- pickups and HUD marks -------------------------------------------------------------

static TImage GrenadePicture(void)
{
    TImage img = NewImage(8, 10);
    GrenadeModel(img, {4, 5.2f, 0.95f});
    Outline(img, Rgb(8, 8, 10, 0.6f));
    return img;
}

// A stoppered glass flask of glowing green antidote.
static TImage AntidotePicture(void)
{
    TImage img = NewImage(12, 16);
    const TView v{0, 0, 1};
    auto flask = [](float x, float y) { return std::min(SdCircle(x, y, 6, 10.5f, 4.6f), SdBox(x, y, 4.3f, 2.5f, 7.7f, 8.0f, 0.6f)); };
    FillShape(img, flask, [](float, float, float d) { return WithAlpha(Rgb(170, 200, 210), 0.45f + 0.3f * Clamp01(1 + d)); });
    FillShape(
        img, [&](float x, float y) { return std::max(flask(x, y) + 0.9f, 8.2f - y); },
        [](float x, float y, float) { return Mix(Rgb(150, 255, 120), Rgb(40, 160, 60), Clamp01((y - 8) / 7) + 0.2f * Clamp01((x - 6) / 4)); });
    Part(img, v, Box(4.0f, 0.5f, 8.0f, 3.0f, 0.5f), Rgb(140, 100, 60), 0.5f, 3);                                   // cork
    FillSolid(img, [](float x, float y) { return SdBox(x, y, 3.3f, 9.3f, 8.7f, 11.9f, 0.3f); }, Rgb(230, 230, 220));   // label
    FillSolid(img, [](float x, float y) { return std::min(SdBox(x, y, 5.4f, 9.6f, 6.6f, 11.6f), SdBox(x, y, 4.4f, 10.0f, 7.6f, 11.2f)); }, Rgb(200, 30, 30));
    FillSolid(img, [](float x, float y) { return SdCapsule(x, y, 3.5f, 8.5f, 3.0f, 11.5f, 0.5f, 0.4f); }, Rgb(255, 255, 255, 0.7f));   // shine
    Outline(img, Rgb(10, 14, 12, 0.7f));
    return img;
}

// The HUD's medkit: a scuffed field case with the cross and an antidote vial.
static TImage MedkitPicture(void)
{
    TImage img = NewImage(48, 48);
    const TView v{0, 0, 1};
    Part(img, v, [](float x, float y) { return std::fabs(SdBox(x, y, 17, 5, 31, 14, 3)) - 1.3f; }, Rgb(60, 60, 58), 5, 14);      // handle
    Part(img, v, Box(4, 11, 44, 42, 4), Rgb(214, 210, 196), 11, 42, 700);                                                          // case
    Part(img, v, Box(4, 24, 44, 27, 0.5f), Rgb(150, 146, 136), 24, 27);                                                            // lid seam
    Part(img, v, [](float x, float y) { return std::min(SdBox(x, y, 20, 14, 28, 38, 1), SdBox(x, y, 12, 22, 36, 30, 1)); }, Rgb(200, 34, 30), 14, 38);
    Part(img, v, Box(6, 13, 9, 16, 0.5f), Rgb(120, 120, 114), 13, 16);                                                              // latches
    Part(img, v, Box(39, 13, 42, 16, 0.5f), Rgb(120, 120, 114), 13, 16);
    // Scuffs and rain-streaked dirt.
    for (int32_t y = 0; y < 48; y++)
        for (int32_t x = 0; x < 48; x++) {
            TColour& p = At(img, x, y);
            if (p.a <= 0)
                continue;
            const float dirt = Fbm((float)x, (float)y * 0.4f, 6, 3, 701);
            const float a = p.a;
            p = Mix(p, Rgb(80, 70, 56), SmoothStep(0.55f, 0.8f, dirt) * 0.6f);
            p.a = a;
        }
    Outline(img, Rgb(10, 10, 10, 0.8f));
    return img;
}

// The unlimited-clips mark: a small infinity sign.
static TImage UnlimitedPicture(void)
{
    TImage img = NewImage(21, 4);
    FillSolid(img, [](float x, float y) {
        const float a = std::fabs(SdEllipse(x, y, 6.0f, 2.0f, 4.6f, 1.6f)) - 0.45f;
        const float b = std::fabs(SdEllipse(x, y, 15.0f, 2.0f, 4.6f, 1.6f)) - 0.45f;
        return std::min(a, b);
    }, Rgb(255, 255, 255));
    return img;
}

// The aiming mark: a broken ring with a centre dot and a notch on its right,
// which the game turns to face the player.
static TImage MarkPicture(void)
{
    TImage img = NewImage(16, 16);
    auto ring = [](float x, float y) {
        const float r = std::fabs(SdCircle(x, y, 8, 8, 5.2f)) - 0.7f;
        const float gaps = std::min(std::fabs(x - 8), std::fabs(y - 8)) - 1.2f;
        return std::max(r, -gaps);
    };
    auto ticks = [](float x, float y) {
        return std::min(std::min(SdBox(x, y, 7.4f, 0.8f, 8.6f, 4.5f), SdBox(x, y, 7.4f, 11.5f, 8.6f, 15.2f)), SdBox(x, y, 0.8f, 7.4f, 4.5f, 8.6f));
    };
    const float notch[] = {11.5f, 6.2f, 15.4f, 8.0f, 11.5f, 9.8f};
    FillSolid(img, [&](float x, float y) { return std::min(std::min(ring(x, y), ticks(x, y)), SdPolygon(x, y, notch, 3)) - 0.9f; }, Rgb(0, 0, 0, 0.6f));
    FillSolid(img, [&](float x, float y) { return std::min(ring(x, y), ticks(x, y)); }, Rgb(235, 240, 235));
    FillSolid(img, [&](float x, float y) { return SdPolygon(x, y, notch, 3); }, Rgb(255, 70, 50));
    FillSolid(img, [](float x, float y) { return SdCircle(x, y, 8, 8, 1.1f); }, Rgb(255, 70, 50));
    return img;
}

bool GenerateItems(const std::string& DataDir)
{
    bool ok = true;
    for (const TWeaponArt& a : WeaponArts) {
        ok = SavePicture(DataDir, std::string("Weapons/") + a.Folder + ".tga", WeaponSprite(a)) && ok;
        ok = SavePicture(DataDir, std::string("Weapons/") + a.Folder + "Thumb.tga", WeaponThumb(a)) && ok;
    }
    ok = SavePicture(DataDir, "Textures/mgz.tga", MagazineSheet(), 16, 16) && ok;
    ok = SavePicture(DataDir, "Textures/fire.tga", FireSheet(), 64, 16) && ok;
    ok = SavePicture(DataDir, "Textures/smoke.tga", SmokeSheet(), 8, 8) && ok;
    ok = SavePicture(DataDir, "Textures/granade.tga", GrenadePicture()) && ok;
    ok = SavePicture(DataDir, "Textures/antidot.tga", AntidotePicture()) && ok;
    ok = SavePicture(DataDir, "Textures/medkit.tga", MedkitPicture()) && ok;
    ok = SavePicture(DataDir, "Textures/unlim.tga", UnlimitedPicture()) && ok;
    ok = SavePicture(DataDir, "Textures/mark.tga", MarkPicture()) && ok;
    return ok;
}
