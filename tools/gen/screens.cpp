// The pictures of the full screens: the intro logo "Textures/logos.tga" (256
// by 256) and the four difficulty pictures "Textures/imgdiff.tga" (64 by 64
// frames, a growing menace from a calm night to a skull).
#include <algorithm>

#include "gen.h"

// Diagonal rain streaks, falling the way the game's rain falls (40 across for
// 80 down).
static void Rain(TImage& Img, int32_t Count, uint32_t Seed, float Alpha)
{
    // The generator is seeded, so the same Seed always gives the same streaks. Starts reach 40
    // pixels left of and 20 above the image so that slanted streaks can enter across those edges.
    TRandom rnd = NewRandom(Seed);
    for (int32_t i = 0; i < Count; i++) {
        const float x = NextRange(rnd, -40, (float)Img.W), y = NextRange(rnd, -20, (float)Img.H);
        const float len = NextRange(rnd, 6, 14);
        const float a = Alpha * NextRange(rnd, 0.4f, 1.0f);
        // Each streak runs 0.45 × len across for 0.9 × len down, the 1:2 slant of the rain. For
        // len 10 it ends 4.5 right and 9 down. The fill box pads the capsule by 2 pixels so its
        // rounded ends are not clipped.
        FillShapeIn(Img, x - 2, y - 2, x + len * 0.45f + 2, y + len * 0.9f + 2,
                    [&](float px, float py) { return SdCapsule(px, py, x, y, x + len * 0.45f, y + len * 0.9f, 0.35f, 0.35f); },
                    [&](float, float, float) { return Rgb(170, 180, 200, a); });
    }
}

// A shambling figure's silhouette standing at (X, Y) (feet), H pixels tall,
// arms reaching towards Dir (+1 right, -1 left).
static void Shambler(TImage& Img, float X, float Y, float H, float Dir, float Lean, TColour C)
{
    // The figure is laid out on a 48-unit grid scaled by s, so H 70 gives s ≈ 1.46. Hips sit 20
    // units above the feet, and shoulders sit 34 units up, pushed Lean units towards Dir.
    const float s = H / 48;
    const float hipX = X, hipY = Y - 20 * s;
    const float shX = X + Dir * Lean * s, shY = Y - 34 * s;
    // The silhouette is the union (min of signed distances) of a head circle, a torso capsule, two
    // two-piece arms and two two-piece legs. The front leg bends towards Dir and the back leg away
    // from it.
    auto shape = [&](float x, float y) {
        float d = SdCircle(x, y, shX + Dir * 3 * s, shY - 7 * s, 5 * s);
        d = std::min(d, SdCapsule(x, y, hipX, hipY, shX, shY, 5 * s, 6 * s));
        d = std::min(d, SdCapsule(x, y, shX, shY + 1 * s, shX + Dir * 15 * s, shY + 2 * s, 2.2f * s, 1.8f * s));
        d = std::min(d, SdCapsule(x, y, shX + Dir * 15 * s, shY + 2 * s, shX + Dir * 22 * s, shY + 5 * s, 1.8f * s, 1.2f * s));
        d = std::min(d, SdCapsule(x, y, shX - Dir * 1 * s, shY + 2 * s, shX + Dir * 10 * s, shY + 9 * s, 2.0f * s, 1.6f * s));
        d = std::min(d, SdCapsule(x, y, shX + Dir * 10 * s, shY + 9 * s, shX + Dir * 17 * s, shY + 8 * s, 1.6f * s, 1.2f * s));
        d = std::min(d, SdCapsule(x, y, hipX, hipY, hipX + Dir * 6 * s, Y - 10 * s, 2.8f * s, 2.4f * s));
        d = std::min(d, SdCapsule(x, y, hipX + Dir * 6 * s, Y - 10 * s, hipX + Dir * 4 * s, Y, 2.4f * s, 2.0f * s));
        d = std::min(d, SdCapsule(x, y, hipX, hipY, hipX - Dir * 5 * s, Y - 9 * s, 2.8f * s, 2.4f * s));
        d = std::min(d, SdCapsule(x, y, hipX - Dir * 5 * s, Y - 9 * s, hipX - Dir * 9 * s, Y, 2.4f * s, 2.0f * s));
        return d;
    };
    // The fill box spans ±30 units sideways and 50 units up, which covers the reach of the arms
    // and the head; it ends 2 pixels below the feet.
    FillShapeIn(Img, X - 30 * s, Y - 50 * s, X + 30 * s, Y + 2, shape, [&](float, float, float) { return C; });
}

static void GlowDot(TImage& Img, float X, float Y, float R, TColour C)
{
    // Alpha is full out to 0.3 R, then falls linearly. At r = 0.8 R it is 0.5 × C.a, and it is 0.3
    // × C.a at the rim, where the circle ends.
    FillShapeIn(Img, X - R - 1, Y - R - 1, X + R + 1, Y + R + 1, [&](float x, float y) { return SdCircle(x, y, X, Y, R); },
                [&](float x, float y, float) { return WithAlpha(C, C.a * Clamp01(1.3f - std::hypot(x - X, y - Y) / R)); });
}

// White text with a dark rim and a colour wash from top to bottom.
static void Title(TImage& Img, const std::string& Text, int32_t Size, float Cx, float Top, TColour Upper, TColour Lower)
{
    TImage t = TextPicture(Text, Size);
    // A 4-pixel margin on every side leaves room for the 3-pixel rim grown around the glyphs.
    TImage rimmed = NewImage(t.W + 8, t.H + 8);
    for (int32_t y = 0; y < rimmed.H; y++)
        for (int32_t x = 0; x < rimmed.W; x++) {
            float m = 0;
            // Rim strength is the strongest nearby glyph alpha, weighted by Clamp01(3.5 -
            // distance). Offsets up to 2.5 away count fully and 3 straight away counts half. The
            // diagonal corners (about 4.24 away) drop out, so the rim is rounded.
            for (int32_t dy = -3; dy <= 3; dy++)
                for (int32_t dx = -3; dx <= 3; dx++) {
                    const int32_t u = x - 4 + dx, v = y - 4 + dy;
                    if (u >= 0 && v >= 0 && u < t.W && v < t.H)
                        m = std::max(m, At(t, u, v).a * Clamp01(3.5f - std::hypot((float)dx, (float)dy)));
                }
            At(rimmed, x, y) = Rgb(6, 4, 6, 0.9f * m);
        }
    for (int32_t y = 0; y < t.H; y++)
        for (int32_t x = 0; x < t.W; x++) {
            // The colour runs from Upper at the top row to Lower at the bottom. Noise darkens it
            // slightly, and each pixel is blended by its glyph alpha over the rim.
            const float k = (float)y / t.H;
            const float grit = 0.85f + 0.15f * Fbm((float)x, (float)y, 3, 2, 950);
            Blend(rimmed, x + 4, y + 4, Shade(Mix(Upper, Lower, k), grit), At(t, x, y).a);
        }
    // The text is centred on Cx. Subtracting the 4-pixel margin puts the glyph rows at Top.
    Paste(Img, rimmed, (int32_t)std::lround(Cx - rimmed.W / 2.0f), (int32_t)std::lround(Top) - 4);
}

static TImage Logo(void)
{
    TImage img = NewImage(256, 256);
    for (int32_t y = 0; y < 256; y++)
        for (int32_t x = 0; x < 256; x++) {
            const float u = x + 0.5f, v = y + 0.5f;
            // Vertical stretching of the noise flattens the clouds. Their weight fades downwards
            // by (1 - v / 300), so it is about 0.15 at the bottom row.
            const float cloud = Fbm(u, v * 1.6f, 40, 4, 900);
            TColour sky = Mix(Rgb(10, 14, 24), Rgb(34, 44, 58), Clamp01(cloud * 1.3f - 0.2f) * (1 - v / 300));
            // The moon's glow through the clouds.
            const float moon = Clamp01(1 - std::hypot(u - 222, v - 130) / 60);
            // The glow reaches 60 pixels with a squared falloff at half strength. At 30 pixels,
            // moon is 0.5 and the mix is 0.125.
            sky = Mix(sky, Rgb(120, 130, 140), moon * moon * 0.5f);
            At(img, x, y) = sky;
        }
    GlowDot(img, 222, 130, 13, Rgb(210, 214, 200, 0.9f));
    // Clouds drifting across the moon.
    for (int32_t y = 110; y < 150; y++)
        for (int32_t x = 190; x < 256; x++) {
            // Cloud bands are drawn only over the box around the moon (x 190 to 255, y 110 to
            // 149). Stretching y by 2.2 makes them streak sideways.
            const float c = Fbm((float)x, y * 2.2f, 18, 3, 901);
            Blend(img, x, y, Rgb(20, 26, 36), SmoothStep(0.5f, 0.7f, c) * 0.9f);
        }
    // The tower: a dark block with a lit lift shaft running down its middle.
    FillSolid(img, [](float x, float y) { return SdBox(x, y, 70, 120, 186, 256); }, Rgb(16, 18, 22));
    // A cap 10 pixels wider than the tower on each side runs across its top.
    FillSolid(img, [](float x, float y) { return SdBox(x, y, 60, 112, 196, 122, 1); }, Rgb(22, 24, 28));
    for (int32_t fl = 0; fl < 6; fl++)
        for (int32_t w = 0; w < 6; w++) {
            // Columns 2 and 3 would land on the shaft (x 114 to 140 against 118 to 138), so they
            // are left out.
            if (w == 2 || w == 3)
                continue;
            const float wx = 80 + w * 17, wy = 130 + fl * 21;
            // The hash is fixed per window, so the same windows light on every run.
            const bool lit = Hash01(w, fl, 902) > 0.75f;
            FillSolid(img, [&](float x, float y) { return SdBox(x, y, wx, wy, wx + 9, wy + 11, 0.5f); }, lit ? Rgb(150, 120, 60) : Rgb(30, 34, 40));
        }
    FillShape(
        img, [](float x, float y) { return SdBox(x, y, 118, 122, 138, 256); },
        [](float x, float y, float) {
            // The beam weight is 1 on the centre line at x 128 and falls to 0 at the shaft walls,
            // 10 pixels either side.
            const float beam = 1 - std::fabs(x - 128) / 10;
            return Mix(Rgb(40, 36, 24), Rgb(255, 216, 120), beam * (0.4f + 0.3f * std::sin(y * 0.3f) * 0.2f));
        });
    FillSolid(img, [](float x, float y) { return SdBox(x, y, 119, 176, 137, 198, 1); }, Rgb(60, 52, 30));   // the cab
    // The lit inside of the cab is inset 2 pixels from its frame.
    FillSolid(img, [](float x, float y) { return SdBox(x, y, 121, 178, 135, 196, 1); }, Rgb(255, 236, 170));
    // The horde below, lit from behind by the shaft.
    Shambler(img, 40, 256, 70, 1, 5, Rgb(8, 8, 10));
    // Feet below row 256 crop the nearer, taller figures at the bottom edge. H 86 gives s ≈ 1.79.
    Shambler(img, 92, 262, 86, 1, 7, Rgb(6, 6, 8));
    Shambler(img, 170, 262, 80, -1, 6, Rgb(6, 6, 8));
    Shambler(img, 222, 256, 66, -1, 4, Rgb(8, 8, 10));
    GlowDot(img, 95.5f, 205.5f, 1.6f, Rgb(255, 230, 90));
    GlowDot(img, 167, 208, 1.6f, Rgb(255, 60, 40));
    // Rain is drawn after the figures so it falls over them, and before the titles so the
    // lettering stays on top.
    Rain(img, 260, 903, 0.45f);
    Title(img, "NIGHT", 44, 128, 10, Rgb(230, 236, 240), Rgb(150, 160, 170));
    Title(img, "SHAFT", 52, 128, 52, Rgb(230, 60, 40), Rgb(110, 10, 10));
    // Fade the picture's border into the black screen.
    FadeAlpha(img, [](float x, float y) {
        // e is the distance to the nearest border. Alpha ramps from 0 at the edge to full 14
        // pixels in, and is about half at 7 pixels.
        const float e = std::min(std::min(x, 256 - x), std::min(y, 256 - y));
        return SmoothStep(0, 14, e);
    });
    return img;
}

// ---- difficulty pictures ---------------------------------------------------------------

static void Backdrop(TImage& F, TColour Top, TColour Bottom, uint32_t Seed)
{
    // Each difficulty frame is 64 by 64. The colour blends from Top to Bottom by row, and noise
    // varies its brightness by 0.8 to 1.2 times.
    for (int32_t y = 0; y < 64; y++)
        for (int32_t x = 0; x < 64; x++) {
            const float n = Fbm((float)x, (float)y, 16, 3, Seed);
            At(F, x, y) = Shade(Mix(Top, Bottom, y / 64.0f), 0.8f + 0.4f * n);
        }
}

static void Frame(TImage& F, TColour Edge)
{
    // The absolute box distance minus 1.2 leaves a band about 2.4 pixels wide along a rounded
    // square inset 1 pixel.
    FillSolid(F, [](float x, float y) { return std::fabs(SdBox(x, y, 1, 1, 63, 63, 5)) - 1.2f; }, Edge);
    // Alpha is full inside the rounded 64-pixel square, half on its outline and zero past 0.5
    // pixels outside, which rounds off the frame's corners.
    FadeAlpha(F, [](float x, float y) { return SdBox(x, y, 0, 0, 64, 64, 6) < 0.5f ? Clamp01(0.5f - SdBox(x, y, 0, 0, 64, 64, 6)) : 0.0f; });
}

// 1: a quiet night, the moon over still roofs.
static TImage Calm(void)
{
    TImage f = NewImage(64, 64);
    Backdrop(f, Rgb(20, 36, 48), Rgb(40, 64, 70), 910);
    GlowDot(f, 44, 18, 9, Rgb(230, 234, 210, 0.95f));
    // The min of three boxes joins the roofs into a single skyline.
    FillSolid(f, [](float x, float y) { return std::min(std::min(SdBox(x, y, 0, 44, 20, 64), SdBox(x, y, 18, 38, 34, 64)), SdBox(x, y, 32, 48, 64, 64)); }, Rgb(10, 16, 20));
    FillSolid(f, [](float x, float y) { return SdBox(x, y, 23, 44, 27, 49, 0.5f); }, Rgb(220, 190, 100));
    Rain(f, 20, 911, 0.3f);
    Frame(f, Rgb(120, 190, 140));
    return f;
}

// 2: a dead hand breaks out of the ground.
static TImage Uneasy(void)
{
    TImage f = NewImage(64, 64);
    Backdrop(f, Rgb(40, 40, 30), Rgb(70, 62, 36), 920);
    // Adding noise to the distance makes the edge of the ground ragged.
    FillSolid(f, [](float x, float y) { return SdBox(x, y, 0, 48, 64, 64) + (Fbm(x, y, 4, 2, 921) - 0.5f) * 4; }, Rgb(36, 26, 16));
    const TColour skin = Rgb(130, 146, 104);
    FillSolid(f, [](float x, float y) { return SdCapsule(x, y, 30, 56, 32, 34, 4.5f, 4.0f); }, skin);
    FillSolid(f, [](float x, float y) { return SdBox(x, y, 26, 24, 38, 36, 3); }, skin);
    for (int32_t i = 0; i < 4; i++) {
        const float fx = 27 + i * 3.3f;
        // The fingers start 3.3 apart. Their tips rise to 13 + |i - 1.5| × 2: the outer fingers
        // reach 16 and the middle two reach 14, so the middle ones stand highest.
        FillSolid(f, [&](float x, float y) { return SdCapsule(x, y, fx, 26, fx - 1 + i * 0.6f, 13 + std::fabs(i - 1.5f) * 2, 1.4f, 0.9f); }, skin);
    }
    FillSolid(f, [](float x, float y) { return SdCapsule(x, y, 38, 32, 44, 25, 1.6f, 1.0f); }, skin);
    FillSolid(f, [](float x, float y) { return SdEllipse(x, y, 31, 44, 2.5f, 1.5f); }, Rgb(120, 20, 20, 0.9f));
    // The outline is traced after every solid part and before the rain, so the streaks are not
    // outlined.
    Outline(f, Rgb(10, 10, 8, 0.7f));
    Rain(f, 20, 922, 0.3f);
    Frame(f, Rgb(220, 200, 90));
    return f;
}

// 3: a rotting face with burning eyes.
static TImage Menace(void)
{
    TImage f = NewImage(64, 64);
    Backdrop(f, Rgb(60, 26, 12), Rgb(30, 12, 8), 930);
    const TColour skin = Rgb(120, 134, 96);
    FillShape(
        f, [](float x, float y) { return std::min(SdEllipse(x, y, 32, 30, 17, 20), SdBox(x, y, 21, 38, 43, 56, 6)); },
        [&](float x, float y, float d) { return Shade(skin, (0.7f + 0.4f * Clamp01(-d / 5)) * (0.8f + 0.4f * Fbm(x, y, 5, 2, 931))); });
    FillSolid(f, [](float x, float y) { return SdEllipse(x, y, 25, 28, 5, 4); }, Rgb(16, 10, 8));
    FillSolid(f, [](float x, float y) { return SdEllipse(x, y, 39, 28, 5, 4); }, Rgb(16, 10, 8));
    // The glows sit inside the dark sockets drawn just before them, so each eye has a black ring.
    GlowDot(f, 25, 28, 4.0f, Rgb(255, 150, 40));
    GlowDot(f, 39, 28, 4.0f, Rgb(255, 150, 40));
    FillSolid(f, [](float x, float y) { return SdEllipse(x, y, 32, 47, 8, 5); }, Rgb(40, 6, 6));
    for (int32_t i = 0; i < 5; i++)
        FillSolid(f, [i](float x, float y) { return SdBox(x, y, 25.5f + i * 2.8f, 42.5f, 27.2f + i * 2.8f, 45.5f, 0.4f); }, Rgb(210, 200, 160));
    FillSolid(f, [](float x, float y) { return SdCapsule(x, y, 22, 14, 30, 22, 1.2f, 0.6f); }, Rgb(110, 20, 20));
    Outline(f, Rgb(10, 6, 4, 0.8f));
    Frame(f, Rgb(240, 140, 50));
    return f;
}

// 4: the skull.
static TImage Doom(void)
{
    TImage f = NewImage(64, 64);
    Backdrop(f, Rgb(90, 8, 8), Rgb(30, 0, 0), 940);
    const TColour bone = Rgb(224, 216, 190);
    auto skull = [](float x, float y) {
        float d = std::min(SdCircle(x, y, 32, 27, 17), SdBox(x, y, 22, 32, 42, 50, 5));
        // max(d, -hole) cuts each eye socket and the nose out of the cranium-and-jaw union.
        d = std::max(d, -SdEllipse(x, y, 25, 29, 5, 5.5f));
        d = std::max(d, -SdEllipse(x, y, 39, 29, 5, 5.5f));
        const float nose[] = {32, 35, 35, 41, 29, 41};
        d = std::max(d, -SdPolygon(x, y, nose, 3));
        return d;
    };
    // The bone is darkest on the edge and brightens over 4 pixels inwards.
    FillShape(f, skull, [&](float x, float y, float d) { return Shade(bone, (0.6f + 0.5f * Clamp01(-d / 4)) * (0.85f + 0.2f * Fbm(x, y, 4, 2, 941))); });
    for (int32_t i = 0; i < 5; i++)
        FillSolid(f, [i](float x, float y) { return SdBox(x, y, 23.5f + i * 3.6f, 44, 24.5f + i * 3.6f, 51); }, Rgb(40, 10, 10));
    GlowDot(f, 25, 29, 3.2f, Rgb(255, 30, 20));
    GlowDot(f, 39, 29, 3.2f, Rgb(255, 30, 20));
    FillSolid(f, [](float x, float y) { return SdCapsule(x, y, 36, 11, 40, 19, 0.6f, 0.4f); }, Rgb(60, 30, 20));   // a crack
    FillSolid(f, [](float x, float y) { return SdCapsule(x, y, 40, 19, 38, 23, 0.5f, 0.3f); }, Rgb(60, 30, 20));
    Outline(f, Rgb(10, 0, 0, 0.8f));
    for (int32_t i = 0; i < 6; i++) {
        // There are six drips, 10 pixels apart from x 8, hanging from the top edge. Each is 4 to
        // 10 pixels long, set by a fixed hash.
        const float dx = 8 + i * 10.0f, len = 4 + 6 * Hash01(i, 0, 942);
        FillSolid(f, [&](float x, float y) { return SdCapsule(x, y, dx, 0, dx, len, 1.4f, 0.8f); }, Rgb(150, 0, 0, 0.9f));   // dripping blood
    }
    // The frame goes on last so its border lies over the drips.
    Frame(f, Rgb(255, 60, 50));
    return f;
}

bool GenerateScreens(const std::string& DataDir)
{
    // The four pictures sit side by side, 64 pixels apart, running from calm at x 0 to the skull
    // at x 192.
    TImage diff = NewImage(256, 64);
    Put(diff, Calm(), 0, 0);
    Put(diff, Uneasy(), 64, 0);
    Put(diff, Menace(), 128, 0);
    Put(diff, Doom(), 192, 0);
    bool ok = SavePicture(DataDir, "Textures/logos.tga", Logo());
    // The save is called before && ok, so the strip is still written when the logo fails; the
    // result is false if either save failed.
    ok = SavePicture(DataDir, "Textures/imgdiff.tga", diff, 64, 64) && ok;
    return ok;
}
