// The desktop's icons of the game, drawn from shapes at every size the
// freedesktop.org icon theme asks for, so each one is crisp: a night-blue
// tile, the shaft's lift cab in its level-picture yellow, a zombie's head
// in it, and the red aiming mark.
#include "gen.h"

static const int32_t IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

static TImage Icon(int32_t Size)
{
    const float s = (float)Size;
    TImage img = NewImage(Size, Size);
    // The tile, darker towards the bottom, with a faint rim.
    FillShape(img, [&](float x, float y) { return SdBox(x, y, 0, 0, s, s, s * 0.18f); },
              [&](float, float y, float d) {
                  const TColour c = Mix(Rgb(34, 42, 70), Rgb(10, 12, 22), y / s);
                  return d > -s / 32 - 0.5f ? Mix(c, Rgb(90, 100, 140), 0.6f) : c;
              });
    // The lift cab: a frame from the top third to near the bottom.
    const float x0 = s * 0.27f, x1 = s * 0.73f, y0 = s * 0.16f, y1 = s * 0.84f, stroke = s * 0.045f + 0.5f;
    FillSolid(img, [&](float x, float y) { return std::fabs(SdBox(x, y, x0, y0, x1, y1)) - stroke / 2; }, Rgb(255, 220, 80));
    // The zombie's head with its two dark eyes.
    const float hx = s * 0.5f, hy = s * 0.44f, hr = s * 0.15f;
    FillSolid(img, [&](float x, float y) { return SdEllipse(x, y, hx, hy, hr, hr * 1.15f); }, Rgb(112, 156, 88));
    for (const float ex : {hx - hr * 0.42f, hx + hr * 0.42f})
        FillSolid(img, [&](float x, float y) { return SdCircle(x, y, ex, hy - hr * 0.1f, hr * 0.22f + 0.3f); }, Rgb(30, 10, 10));
    // The aiming mark over the lower right: a ring and its cross.
    const float mx = s * 0.66f, my = s * 0.66f, mr = s * 0.16f, line = s * 0.035f + 0.5f;
    const TColour red = Rgb(235, 45, 40);
    FillSolid(img, [&](float x, float y) { return std::fabs(SdCircle(x, y, mx, my, mr)) - line / 2; }, red);
    FillSolid(img, [&](float x, float y) { return SdBox(x, y, mx - mr * 1.4f, my - line / 2, mx + mr * 1.4f, my + line / 2); }, red);
    FillSolid(img, [&](float x, float y) { return SdBox(x, y, mx - line / 2, my - mr * 1.4f, mx + line / 2, my + mr * 1.4f); }, red);
    return img;
}

bool GenerateIcons(const std::string& Dir)
{
    bool ok = true;
    for (const int32_t size : IconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::string path = Dir + "/" + name + "/apps/nightshaft.png";
        if (!SavePng(Icon(size), path)) {
            std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}
