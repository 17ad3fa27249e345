// Previews for a person judging the pictures: the figures assembled from
// their part sprites the way the game's rig draws them (centred on the
// joints, turned about their centres, the far side tinted grey, mirrored when
// facing left), standing and in mid-stride, each with its weapon or claws.
#include <algorithm>

#include "gen.h"

static const TImage* FindPicture(const std::string& Rel)
{
    for (const TPicture& p : Pictures)
        if (p.Path == Rel)
            return &p.Img;
    return nullptr;
}

static float CosD(float A) { return std::cos(A * Pi / 180); }
static float SinD(float A) { return std::sin(A * Pi / 180); }

// Bilinear sample of Src at (U, V) in texel coordinates; clear outside.
static TColour Sample(const TImage& Src, float U, float V)
{
    const float fx = U - 0.5f, fy = V - 0.5f;
    const int32_t ix = (int32_t)std::floor(fx), iy = (int32_t)std::floor(fy);
    const float tx = fx - ix, ty = fy - iy;
    TColour acc{};
    for (int32_t j = 0; j < 2; j++)
        for (int32_t i = 0; i < 2; i++) {
            const int32_t x = ix + i, y = iy + j;
            if (x < 0 || y < 0 || x >= Src.W || y >= Src.H)
                continue;
            const float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            const TColour c = At(Src, x, y);
            acc.r += c.r * c.a * w, acc.g += c.g * c.a * w, acc.b += c.b * c.a * w, acc.a += c.a * w;
        }
    if (acc.a <= 0)
        return {};
    return {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a};
}

// Draws Src centred on (Cx, Cy), mirrored first when Mirror, then turned by
// Angle degrees clockwise, its colour multiplied by Tint.
static void DrawPart(TImage& Dst, const TImage* Src, float Cx, float Cy, float Angle, bool Mirror, float Tint)
{
    if (!Src)
        return;
    const float reach = std::hypot((float)Src->W, (float)Src->H) / 2 + 1;
    const float c = CosD(Angle), s = SinD(Angle);
    for (int32_t y = (int32_t)(Cy - reach); y <= (int32_t)(Cy + reach); y++)
        for (int32_t x = (int32_t)(Cx - reach); x <= (int32_t)(Cx + reach); x++) {
            const float dx = x + 0.5f - Cx, dy = y + 0.5f - Cy;
            float u = dx * c + dy * s, v = -dx * s + dy * c;
            if (Mirror)
                u = -u;
            TColour p = Sample(*Src, u + Src->W / 2.0f, v + Src->H / 2.0f);
            if (p.a <= 0)
                continue;
            Blend(Dst, x, y, Shade(p, Tint));
        }
}

struct TPose {
    float Hand1, Palm1, Hand2, Palm2, Leg1, Foot1, Leg2, Foot2;
};

// One figure at anchor (Sx, Sy), as the rig lays it out.
static void DrawFigure(TImage& Dst, const std::string& Dir, const TPose& P, bool Right, float Sx, float Sy, const TImage* Weapon)
{
    const float base = Right ? 0.0f : 180.0f, s = Right ? 1.0f : -1.0f;
    const bool mirror = !Right;
    auto dx = [&](float a) { return CosD(s * a + base); };
    auto dy = [&](float a) { return SinD(s * a + base); };
    const TImage* head = FindPicture(Dir + "ghead.tga");
    const TImage* body = FindPicture(Dir + "gbody.tga");
    const TImage* hand = FindPicture(Dir + "ghand.tga");
    const TImage* palm = FindPicture(Dir + "gpalm.tga");
    const TImage* leg = FindPicture(Dir + "gleg.tga");
    const TImage* foot = FindPicture(Dir + "gfoot.tga");
    const float shY = Sy - 4, hipY = Sy + 6;
    const float far = 0x77 / 255.0f;
    // The player's head turns towards the cursor (180 when looking left) plus
    // the base angle; a zombie's head is never turned.
    const bool player = Dir == "Textures/";
    DrawPart(Dst, head, Sx, Sy - 10, player ? (Right ? 0.0f : 360.0f) : 0.0f, mirror, 1);
    DrawPart(Dst, leg, Sx, hipY, s * P.Leg1, mirror, far);
    DrawPart(Dst, foot, Sx + 10 * dx(P.Leg1), hipY + 10 * dy(P.Leg1), s * P.Foot1, mirror, far);
    DrawPart(Dst, hand, Sx, shY, s * P.Hand2, mirror, far);
    DrawPart(Dst, palm, Sx + 10 * dx(P.Hand2), shY + 10 * dy(P.Hand2), s * P.Palm2, mirror, far);
    DrawPart(Dst, body, Sx, Sy, 0, mirror, 1);
    DrawPart(Dst, leg, Sx, hipY, s * P.Leg2, mirror, 1);
    DrawPart(Dst, foot, Sx + 10 * dx(P.Leg2), hipY + 10 * dy(P.Leg2), s * P.Foot2, mirror, 1);
    const float ex = Sx + 10 * dx(P.Hand1), ey = shY + 10 * dy(P.Hand1);
    if (Weapon)
        DrawPart(Dst, Weapon, ex + 10 * dx(P.Palm1), ey + 10 * dy(P.Palm1), 0, mirror, 1);
    DrawPart(Dst, hand, Sx, shY, s * P.Hand1, mirror, 1);
    DrawPart(Dst, palm, ex, ey, s * P.Palm1, mirror, 1);
}

// Leg angles of the walk for a phase, amplitude and knee bend.
static void Stride(TPose& P, float Phase, float Amp, float Knee)
{
    P.Leg1 = std::round(SinD(Phase) * Amp) + 90;
    P.Foot1 = std::round(CosD(Phase + 180) * Amp) + P.Leg1 + Knee;
    P.Leg2 = std::round(SinD(Phase + 180) * Amp) + 90;
    P.Foot2 = std::round(CosD(Phase) * Amp) + P.Leg2 + Knee;
}

TImage FigurePreview(void)
{
    // A strip of floor, 3 tiles of headroom per figure, on a dark backdrop.
    const int32_t cell = 64;
    TImage img = NewImage(cell * 8, 80, Rgb(24, 26, 32));
    const TImage* world = FindPicture("Textures/world.tga");
    const float floorY = 60;
    for (int32_t x = -8; x < img.W; x += 16)
        if (world)
            Paste(img, Crop(*world, 0, 0, 32, 32), x - 8, (int32_t)floorY - 8);
    TPose stand{45, -45, 0, 0, 115, 90, 60, 90};
    TPose walk = stand;
    Stride(walk, 60, 45, 45);
    TPose zstand{0, 15, 0, -15, 0, 0, 0, 0};
    Stride(zstand, 0, 22.5f, 30);
    TPose zwalk = zstand;
    Stride(zwalk, 250, 22.5f, 30);
    // Feet stand in the row above the floor; the anchor is 1.15 tiles higher.
    const float anchorY = floorY - 16 - 16 * 1.15f;
    const TImage* rifle = FindPicture("Weapons/Ak47.tga");
    const TImage* pistol = FindPicture("Weapons/Pistol.tga");
    DrawFigure(img, "Textures/", stand, true, cell * 0.5f, anchorY + 2, rifle);
    TPose pistolPose{15, -15, 30, -30, 115, 90, 60, 90};
    DrawFigure(img, "Textures/", pistolPose, false, cell * 1.5f, anchorY + 2, pistol);
    DrawFigure(img, "Textures/", walk, true, cell * 2.5f, anchorY, rifle);
    const char* classes[3] = {"Zombie/Ossmarch/", "Zombie/Vorkanth/", "Zombie/Stone/"};
    for (int32_t k = 0; k < 3; k++) {
        DrawFigure(img, classes[k], zstand, false, cell * (3.5f + 1.5f * k), anchorY, nullptr);
        DrawFigure(img, classes[k], zwalk, true, cell * (4.2f + 1.5f * k), anchorY, nullptr);
    }
    return img;
}
