// The articulated figures: six part sprites each for the player and the three
// zombie classes. Every part is drawn centred on its joint: the image centre
// is the pivot, and a limb lies in the right half, pointing right from the
// centre, its far joint 10 pixels out (shoulder to elbow, elbow to grip, hip
// to knee). A shin turned 90 degrees hangs down with its boot pointing along
// the image's -y, which is forward once turned. Faces look right (+x).
#include <algorithm>

#include "gen.h"

constexpr float LimbLength = 10;

struct TFigureStyle {
    const char* Folder;       // "Textures" for the player, "Zombie/<Name>" for a class
    uint32_t Seed;
    TColour Skin, SkinDark;
    TColour Top, TopDark;     // jacket, shirt or rags
    TColour Legs;             // trousers
    TColour Boots;
    TColour Eye;              // eye colour; glowing when Glow
    bool Glow;
    bool Zombie;
    float Scale;              // 1 for a normal build; the boss is heavier
    float ArmR, ForeR, ThighR, ShinR;   // half thicknesses
    float HeadR;
    float BodyHalfW, BodyTop, BodyBottom; // torso box from the body centre
    float Rot;                // 0..1: torn cloth, exposed flesh, blood
    bool Cracked;             // a stony hide split by glowing cracks
    float HeadUp, HeadForward;  // the skull's offset from its pivot, so the
                                // body drawn over the head leaves the face clear
};

// Pixel noise in -1..1 for grime.
static float Grain(float X, float Y, uint32_t Seed, float Scale = 2.0f)
{
    return (Fbm(X, Y, Scale, 2, Seed) - 0.5f) * 2.0f;
}

// Cylindrical shading across a limb: dark edges, light crest a bit above the axis.
static float Roundness(float D, float R)
{
    const float depth = Clamp01(-D / std::max(R, 0.5f));
    return 0.62f + 0.48f * std::sqrt(depth);
}

static TColour Grimy(TColour C, float X, float Y, uint32_t Seed, float Amount)
{
    const float n = Grain(X, Y, Seed);
    return Shade(C, 1.0f + n * Amount);
}

// A shaded limb segment from (Ax, Ay) to (Bx, By).
static void Limb(TImage& Img, float Ax, float Ay, float Bx, float By, float Ra, float Rb, TColour C, uint32_t Seed, float Dirt)
{
    FillShape(
        Img, [&](float x, float y) { return SdCapsule(x, y, Ax, Ay, Bx, By, Ra, Rb); },
        [&](float x, float y, float d) {
            const float r = Ra + (Rb - Ra) * Clamp01((x - Ax) / std::max(1.0f, Bx - Ax));
            return Grimy(Shade(C, Roundness(d, r)), x, y, Seed, Dirt);
        });
}

// Dark blotches of blood and rot.
static void Stains(TImage& Img, uint32_t Seed, float Amount, TColour C)
{
    if (Amount <= 0)
        return;
    for (int32_t y = 0; y < Img.H; y++)
        for (int32_t x = 0; x < Img.W; x++) {
            TColour& p = At(Img, x, y);
            if (p.a <= 0)
                continue;
            const float n = Fbm((float)x, (float)y, 4.0f, 2, Seed);
            const float k = SmoothStep(0.72f - 0.25f * Amount, 0.8f - 0.2f * Amount, n);
            const float a = p.a;
            p = Mix(p, C, k * 0.85f);
            p.a = a;
        }
}

// Glowing cracks across a stony hide.
static void Cracks(TImage& Img, const TFigureStyle& S)
{
    if (!S.Cracked)
        return;
    for (int32_t y = 0; y < Img.H; y++)
        for (int32_t x = 0; x < Img.W; x++) {
            TColour& p = At(Img, x, y);
            if (p.a < 0.9f)
                continue;
            const float n = std::fabs(ValueNoise((float)x, (float)y, 5.0f, S.Seed + 90) - 0.5f);
            if (n < 0.032f) {
                p = Mix(Rgb(255, 120, 40), Rgb(200, 30, 10), n / 0.032f);
            } else if (n < 0.064f) {
                const float a = p.a;
                p = Mix(p, Rgb(120, 40, 20), 0.5f * (1 - (n - 0.032f) / 0.032f));
                p.a = a;
            }
        }
}

// ---- parts ------------------------------------------------------------------------------

static TImage Head(const TFigureStyle& S)
{
    const int32_t size = (int32_t)std::ceil(S.HeadR * 2 + 6) | 1;
    TImage img = NewImage(size + 1, size + 1);
    const float c = (size + 1) / 2.0f, r = S.HeadR;
    // Neck stub first, hidden under the collar.
    Limb(img, c - 1, c + r * 0.4f, c - 1.5f, c + r + 2, r * 0.45f, r * 0.42f, S.SkinDark, S.Seed + 1, 0.1f);
    // Skull and jaw: the jaw juts forward, further and lower on a zombie.
    const float jawX = c + r * (S.Zombie ? 0.55f : 0.45f), jawY = c + r * (S.Zombie ? 0.55f : 0.45f);
    FillShape(
        img,
        [&](float x, float y) {
            const float skull = SdEllipse(x, y, c, c - r * 0.05f, r, r * 0.98f);
            const float jaw = SdCapsule(x, y, c, c + r * 0.2f, jawX, jawY, r * 0.55f, r * 0.38f);
            return std::min(skull, jaw);
        },
        [&](float x, float y, float d) {
            const float light = 0.75f + 0.35f * Clamp01((c - y) / r + 0.4f) * Clamp01(-d / 2.0f) + 0.15f * Clamp01((x - c) / r);
            return Grimy(Shade(S.Skin, light), x, y, S.Seed + 2, S.Zombie ? 0.25f : 0.08f);
        });
    // Nose on the front.
    FillSolid(img, [&](float x, float y) { return SdCapsule(x, y, c + r * 0.8f, c - r * 0.15f, c + r * 1.12f, c + r * 0.15f, 1.0f * S.Scale, 0.9f * S.Scale); },
              Shade(S.Skin, 0.92f));
    if (!S.Zombie) {
        // Short dark hair and a knit cap pulled low.
        FillShape(
            img,
            [&](float x, float y) {
                return std::max(SdEllipse(x, y, c - 0.3f, c - r * 0.1f, r * 1.04f, r * 1.02f), y - (c - r * 0.22f));
            },
            [&](float x, float y, float) { return Grimy(Mix(Rgb(48, 52, 46), Rgb(70, 76, 62), Clamp01((c - y) / r)), x, y, S.Seed + 3, 0.15f); });
        FillSolid(img, [&](float x, float y) { return SdBox(x, y, c - r * 1.05f, c - r * 0.35f, c + r * 0.85f, c - r * 0.15f, 0.8f); }, Rgb(36, 40, 34));
        // Ear, eye and a firm mouth.
        FillSolid(img, [&](float x, float y) { return SdEllipse(x, y, c - r * 0.15f, c + r * 0.1f, r * 0.22f, r * 0.3f); }, Shade(S.Skin, 0.75f));
        FillSolid(img, [&](float x, float y) { return SdCircle(x, y, c + r * 0.6f, c + r * 0.02f, 0.85f); }, Rgb(30, 28, 26));
        FillSolid(img, [&](float x, float y) { return SdCapsule(x, y, c + r * 0.55f, c + r * 0.6f, c + r * 0.85f, c + r * 0.58f, 0.4f, 0.4f); }, Rgb(90, 50, 45));
    } else {
        // Sunken eye socket with a glowing eye, a gaping mouth, torn scalp.
        FillSolid(img, [&](float x, float y) { return SdEllipse(x, y, c + r * 0.55f, c - r * 0.05f, r * 0.32f, r * 0.26f); }, Rgb(20, 16, 14));
        FillShape(
            img, [&](float x, float y) { return SdCircle(x, y, c + r * 0.6f, c - r * 0.03f, 0.9f * S.Scale); },
            [&](float, float, float) { return S.Eye; });
        FillSolid(img, [&](float x, float y) { return SdEllipse(x, y, c + r * 0.75f, c + r * 0.62f, r * 0.3f, r * 0.18f * (1 + S.Rot)); }, Rgb(40, 8, 8));
        // Teeth along the mouth's top.
        for (int32_t t = 0; t < 3; t++) {
            const float tx = c + r * (0.55f + 0.17f * t);
            FillSolid(img, [&](float x, float y) { return SdBox(x, y, tx, c + r * 0.48f, tx + 0.8f * S.Scale, c + r * 0.62f); }, Rgb(200, 190, 150));
        }
        // Wisps of hair and a wound on the scalp.
        for (int32_t i = 0; i < 4; i++) {
            const float hx = c - r * 0.6f + i * r * 0.35f;
            FillSolid(img, [&](float x, float y) { return SdCapsule(x, y, hx, c - r * 0.85f, hx - 1.5f, c - r * 0.3f, 0.5f, 0.3f); }, Rgb(40, 36, 30, 0.8f));
        }
        FillSolid(img, [&](float x, float y) { return SdEllipse(x, y, c - r * 0.35f, c - r * 0.55f, r * 0.28f, r * 0.16f); }, Rgb(120, 20, 20, 0.9f));
    }
    if (S.Glow) {
        // A soft halo round the eye.
        FillShape(
            img, [&](float x, float y) { return SdCircle(x, y, c + r * 0.6f, c - r * 0.03f, 2.6f * S.Scale); },
            [&](float x, float y, float) {
                const float k = Clamp01(1 - std::hypot(x - (c + r * 0.6f), y - (c - r * 0.03f)) / (2.6f * S.Scale));
                return WithAlpha(S.Eye, 0.5f * k);
            });
    }
    Outline(img, Rgb(12, 10, 10, 0.9f));
    // Shift the skull up and forward from the pivot at the image centre.
    const int32_t pad = (int32_t)std::ceil(std::max(S.HeadUp, S.HeadForward));
    TImage out = NewImage(img.W + 2 * pad, img.H + 2 * pad);
    Paste(out, img, pad + (int32_t)std::lround(S.HeadForward), pad - (int32_t)std::lround(S.HeadUp));
    return out;
}

static TImage Body(const TFigureStyle& S)
{
    const int32_t w = (int32_t)std::ceil(S.BodyHalfW * 2 + 6), h = (int32_t)std::ceil(std::max(-S.BodyTop, S.BodyBottom) * 2 + 4);
    TImage img = NewImage(w + (w & 1), h + (h & 1));
    const float cx = img.W / 2.0f, cy = img.H / 2.0f;
    const float top = cy + S.BodyTop, bottom = cy + S.BodyBottom, hw = S.BodyHalfW;
    // The torso: chest forward (+x), a hunch for the zombies.
    const float hunch = S.Zombie ? hw * 0.25f : 0.0f;
    FillShape(
        img,
        [&](float x, float y) {
            const float t = Clamp01((y - top) / (bottom - top));
            const float lean = hunch * (1 - t);
            const float chest = SdBox(x - lean, y, cx - hw, top, cx + hw * 0.95f, bottom - hw * 0.4f, hw * 0.55f);
            const float hips = SdBox(x, y, cx - hw * 0.85f, top + (bottom - top) * 0.55f, cx + hw * 0.8f, bottom, hw * 0.4f);
            return std::min(chest, hips);
        },
        [&](float x, float y, float d) {
            const float side = 0.8f + 0.3f * Clamp01((x - (cx - hw)) / (2 * hw));
            const float edge = 0.75f + 0.3f * Clamp01(-d / 2.5f);
            TColour cloth = Mix(S.Top, S.TopDark, Clamp01((y - top) / (bottom - top)) * 0.6f);
            return Grimy(Shade(cloth, side * edge), x, y, S.Seed + 10, 0.18f);
        });
    if (!S.Zombie) {
        // Jacket details: zip, pocket flaps, a strap across the chest, a belt.
        FillSolid(img, [&](float x, float y) { return SdCapsule(x, y, cx + hw * 0.55f, top + 1.5f, cx + hw * 0.5f, bottom - 3.0f, 0.45f, 0.45f); }, Shade(S.TopDark, 0.6f));
        FillSolid(img, [&](float x, float y) { return SdBox(x, y, cx - hw * 0.2f, top + 4.5f, cx + hw * 0.45f, top + 6.5f, 0.5f); }, Shade(S.Top, 0.72f));
        FillSolid(img, [&](float x, float y) { return SdCapsule(x, y, cx - hw * 0.9f, top + 1.5f, cx + hw * 0.8f, bottom - 5.5f, 0.9f, 0.9f); }, Rgb(40, 34, 26));
        FillSolid(img, [&](float x, float y) { return SdBox(x, y, cx - hw * 0.95f, bottom - 3.6f, cx + hw * 0.9f, bottom - 1.8f, 0.4f); }, Rgb(34, 28, 22));
        FillSolid(img, [&](float x, float y) { return SdBox(x, y, cx + hw * 0.2f, bottom - 3.8f, cx + hw * 0.55f, bottom - 1.6f, 0.2f); }, Rgb(150, 140, 100));
        // Collar.
        FillSolid(img, [&](float x, float y) { return SdCapsule(x, y, cx - hw * 0.55f, top + 1.0f, cx + hw * 0.5f, top + 1.2f, 1.2f, 1.2f); }, Shade(S.Top, 1.15f));
        // A pouch at the back of the belt, where the clips come from.
        FillSolid(img, [&](float x, float y) { return SdBox(x, y, cx - hw - 1.5f, bottom - 6.5f, cx - hw + 2.0f, bottom - 1.5f, 0.8f); }, Rgb(60, 56, 40));
    } else {
        // Torn cloth showing ribs and rotten flesh, a rope belt.
        const float gx = cx + hw * 0.2f, gy = top + (bottom - top) * 0.38f;
        FillShape(
            img,
            [&](float x, float y) {
                const float hole = SdEllipse(x, y, gx, gy, hw * (0.35f + 0.4f * S.Rot), (bottom - top) * (0.16f + 0.12f * S.Rot));
                return hole + (Fbm(x, y, 2.0f, 2, S.Seed + 11) - 0.5f) * 3.0f;
            },
            [&](float x, float y, float) {
                const float rib = 0.5f + 0.5f * std::sin((y - gy) * 2.2f);
                return Grimy(Mix(S.SkinDark, Shade(S.Skin, 1.15f), rib * 0.7f), x, y, S.Seed + 12, 0.2f);
            });
        for (int32_t i = 0; i < 5; i++) {
            const float tx = cx - hw + 1 + i * (2 * hw - 2) / 4.0f;
            const float len = 2.0f + 2.0f * Hash01(i, 3, S.Seed);
            FillSolid(img, [&](float x, float y) { return SdCapsule(x, y, tx, bottom - 1, tx + 0.5f, bottom + len - 1, 1.1f, 0.2f); }, Shade(S.TopDark, 0.9f));
        }
        FillSolid(img, [&](float x, float y) { return SdCapsule(x, y, cx - hw * 0.9f, bottom - 3.0f, cx + hw * 0.85f, bottom - 2.5f, 0.8f, 0.8f); }, Rgb(70, 60, 40));
        Stains(img, S.Seed + 13, S.Rot, Rgb(90, 14, 12));
    }
    Outline(img, Rgb(12, 10, 10, 0.9f));
    return img;
}

// An upper arm: shoulder cap at the centre, elbow 10 px to the right.
static TImage UpperArm(const TFigureStyle& S)
{
    const float r = S.ArmR;
    const int32_t w = 2 * (LimbLength + (int32_t)std::ceil(r) + 2), h = 2 * ((int32_t)std::ceil(r) + 2);
    TImage img = NewImage(w, h);
    const float c = w / 2.0f, m = h / 2.0f;
    Limb(img, c, m, c + LimbLength, m, r * 1.05f, r * 0.85f, S.Top, S.Seed + 20, 0.15f);
    if (S.Zombie) {
        // A torn sleeve ends halfway: bare skin towards the elbow.
        Limb(img, c + LimbLength * 0.55f, m, c + LimbLength, m, r * 0.75f, r * 0.7f, S.Skin, S.Seed + 21, 0.25f);
        Stains(img, S.Seed + 22, S.Rot, Rgb(90, 14, 12));
    } else {
        // A patch on the sleeve.
        FillSolid(img, [&](float x, float y) { return SdBox(x, y, c + 2, m - r * 0.6f, c + 5, m + r * 0.2f, 0.5f); }, Shade(S.Top, 0.7f));
    }
    Outline(img, Rgb(12, 10, 10, 0.85f));
    return img;
}

// A forearm: elbow at the centre, the hand 10 px out at the grip.
static TImage Forearm(const TFigureStyle& S)
{
    const float r = S.ForeR;
    const int32_t w = 2 * (LimbLength + (int32_t)std::ceil(r * 1.4f) + 3), h = 2 * ((int32_t)std::ceil(r * 1.3f) + 2);
    TImage img = NewImage(w, h);
    const float c = w / 2.0f, m = h / 2.0f;
    if (S.Zombie) {
        Limb(img, c, m, c + LimbLength - 1, m, r, r * 0.8f, S.Skin, S.Seed + 30, 0.25f);
        // Clawed fingers reaching forward.
        for (int32_t i = -1; i <= 1; i++) {
            const float fy = m + i * r * 0.55f;
            Limb(img, c + LimbLength - 2, m + i * r * 0.3f, c + LimbLength + r * 1.6f, fy + i * 0.6f, r * 0.38f, r * 0.22f, S.SkinDark, S.Seed + 31, 0.1f);
        }
        Stains(img, S.Seed + 32, S.Rot * 0.8f, Rgb(90, 14, 12));
    } else {
        Limb(img, c, m, c + LimbLength - 2.5f, m, r, r * 0.9f, S.Top, S.Seed + 30, 0.15f);
        // Cuff, then a gloved fist round the grip.
        FillSolid(img, [&](float x, float y) { return SdBox(x, y, c + LimbLength - 4.5f, m - r, c + LimbLength - 2.5f, m + r, 0.4f); }, Shade(S.TopDark, 0.7f));
        FillShape(
            img, [&](float x, float y) { return SdBox(x, y, c + LimbLength - 2.6f, m - r * 1.15f, c + LimbLength + r * 1.1f, m + r * 1.15f, r * 0.7f); },
            [&](float x, float y, float d) { return Grimy(Shade(Rgb(52, 46, 40), Roundness(d, r)), x, y, S.Seed + 33, 0.1f); });
    }
    Outline(img, Rgb(12, 10, 10, 0.85f));
    return img;
}

// A thigh: hip at the centre, knee 10 px to the right.
static TImage Thigh(const TFigureStyle& S)
{
    const float r = S.ThighR;
    const int32_t w = 2 * (LimbLength + (int32_t)std::ceil(r) + 2), h = 2 * ((int32_t)std::ceil(r) + 2);
    TImage img = NewImage(w, h);
    const float c = w / 2.0f, m = h / 2.0f;
    Limb(img, c, m, c + LimbLength, m, r, r * 0.8f, S.Legs, S.Seed + 40, 0.16f);
    if (!S.Zombie)
        FillSolid(img, [&](float x, float y) { return SdBox(x, y, c + 3, m - r * 0.2f, c + 7, m + r * 0.75f, 0.6f); }, Shade(S.Legs, 0.75f));  // side pocket
    else
        Stains(img, S.Seed + 41, S.Rot, Rgb(60, 30, 20));
    Outline(img, Rgb(12, 10, 10, 0.85f));
    return img;
}

// A shin: knee at the centre, the ankle 11 px out, the boot's toe pointing -y.
static TImage Shin(const TFigureStyle& S)
{
    const float r = S.ShinR;
    const float ankle = LimbLength + 1.0f;
    const int32_t w = 2 * ((int32_t)std::ceil(ankle + r * 1.1f) + 2);
    const int32_t h = 2 * ((int32_t)std::ceil(r * 2.6f) + 2);
    TImage img = NewImage(w, h);
    const float c = w / 2.0f, m = h / 2.0f;
    Limb(img, c, m, c + ankle - 1, m, r, r * 0.85f, S.Legs, S.Seed + 50, 0.16f);
    if (S.Zombie) {
        // Bare, bony feet: heel and toes.
        Limb(img, c + ankle - 1.5f, m + r * 0.2f, c + ankle - 0.5f, m - r * 2.3f, r * 0.75f, r * 0.45f, S.SkinDark, S.Seed + 51, 0.2f);
        Stains(img, S.Seed + 52, S.Rot * 0.7f, Rgb(60, 30, 20));
    } else {
        // A boot: shaft over the ankle, sole along the outer edge, toe forward.
        FillShape(
            img,
            [&](float x, float y) {
                const float shaft = SdBox(x, y, c + ankle - 5.0f, m - r * 1.05f, c + ankle + r * 0.8f, m + r * 1.1f, 1.0f);
                const float toe = SdCapsule(x, y, c + ankle - 0.8f, m, c + ankle - 0.4f, m - r * 2.4f, r * 0.95f, r * 0.8f);
                return std::min(shaft, toe);
            },
            [&](float x, float y, float d) { return Grimy(Shade(S.Boots, 0.75f + 0.35f * Clamp01(-d / 2)), x, y, S.Seed + 53, 0.12f); });
        FillSolid(img, [&](float x, float y) { return SdBox(x, y, c + ankle + r * 0.2f, m - r * 3.1f, c + ankle + r * 1.0f, m + r * 1.1f, 0.4f); }, Rgb(24, 22, 20));
        FillSolid(img, [&](float x, float y) { return SdBox(x, y, c + ankle - 5.5f, m - r * 1.1f, c + ankle - 4.2f, m + r * 1.1f, 0.3f); }, Shade(S.Legs, 0.7f));
    }
    Outline(img, Rgb(12, 10, 10, 0.85f));
    return img;
}

static bool WriteFigure(const std::string& DataDir, const TFigureStyle& S)
{
    const std::string dir = std::string(S.Folder) + "/";
    const struct {
        const char* File;
        TImage (*Draw)(const TFigureStyle&);
    } parts[] = {{"ghead.tga", Head}, {"gbody.tga", Body}, {"ghand.tga", UpperArm},
                 {"gpalm.tga", Forearm}, {"gleg.tga", Thigh}, {"gfoot.tga", Shin}};
    bool ok = true;
    for (const auto& part : parts) {
        TImage img = part.Draw(S);
        Cracks(img, S);
        ok = SavePicture(DataDir, dir + part.File, img) && ok;
    }
    return ok;
}

bool GenerateFigures(const std::string& DataDir)
{
    // The player: olive field jacket, dark trousers, boots, a knit cap.
    TFigureStyle player{"Textures", 100, Rgb(214, 170, 132), Rgb(170, 128, 98), Rgb(104, 116, 74), Rgb(70, 80, 52),
                        Rgb(58, 62, 74), Rgb(66, 50, 38), Rgb(30, 28, 26), false, false, 1.0f,
                        2.6f, 2.3f, 3.1f, 2.6f, 6.0f, 5.5f, -8.0f, 8.5f, 0.0f, false, 1, 0};
    // Ossmarch: gaunt, grey-green skin, brown rags, yellow eyes.
    TFigureStyle ossmarch{"Zombie/Ossmarch", 200, Rgb(138, 156, 112), Rgb(92, 108, 74), Rgb(104, 88, 66), Rgb(70, 58, 44),
                          Rgb(64, 60, 54), Rgb(50, 44, 38), Rgb(250, 230, 90), true, true, 1.0f,
                          2.2f, 1.9f, 2.7f, 2.2f, 6.0f, 4.8f, -8.0f, 8.5f, 0.6f, false, 2, 2};
    // Vorkanth: swollen, bruised violet skin, orange work overalls, red eyes.
    TFigureStyle vorkanth{"Zombie/Vorkanth", 300, Rgb(142, 112, 160), Rgb(96, 70, 112), Rgb(196, 110, 40), Rgb(140, 70, 26),
                          Rgb(170, 92, 34), Rgb(40, 36, 34), Rgb(255, 80, 40), true, true, 1.0f,
                          2.9f, 2.6f, 3.4f, 2.8f, 6.5f, 6.2f, -8.5f, 8.5f, 0.9f, false, 2, 2};
    // Stone: the boss, a hulk of grey hide split by glowing cracks, red eyes.
    TFigureStyle stone{"Zombie/Stone", 400, Rgb(128, 126, 120), Rgb(84, 82, 80), Rgb(70, 66, 64), Rgb(46, 44, 44),
                       Rgb(60, 58, 58), Rgb(40, 38, 36), Rgb(255, 40, 30), true, true, 1.4f,
                       4.8f, 4.2f, 5.2f, 4.4f, 9.5f, 10.5f, -11.0f, 10.0f, 0.5f, true, 4, 3};
    bool ok = WriteFigure(DataDir, player);
    ok = WriteFigure(DataDir, ossmarch) && ok;
    ok = WriteFigure(DataDir, vorkanth) && ok;
    ok = WriteFigure(DataDir, stone) && ok;
    return ok;
}
