// The GUI sheet "Gui/Gui.tga" (256 by 128). The toolkit cuts fixed texel
// rectangles out of it:
//   112..143 x 0..31   the panel: a 32 by 32 framed panel whose quarters are
//                      the corners and whose middle row, column and pixel are
//                      the stretched edges and the fill
//   112..143 x 32..47  hover highlight bar (caps, middle column 128)
//   112..143 x 48..63  selected-row highlight bar
//   8..71 x 72..81     language buttons (US, RU), actions button, hover overlay
//   144..167 x 0..52   list scroll arrows, thumbs and track
#include "gen.h"

// Shared by Panel's bands: the light line sits between two dark bands so the frame reads against
// both light and dark backgrounds.
static const TColour FrameLight = Rgb(196, 204, 196);
static const TColour FrameDark = Rgb(20, 24, 26);

// A framed panel W by H: dark translucent fill, a light line inside a dark rim.
static TImage Panel(int32_t W, int32_t H, float Radius)
{
    TImage img = NewImage(W, H);
    // Colours each pixel by d, its signed depth from the rounded box edge, where more negative
    // means further inside: above -1 is the one-pixel dark rim, down to -2.2 the light line, down
    // to -3.2 a dark inner line, and anything deeper is the fill.
    FillShape(
        img, [&](float x, float y) { return SdBox(x, y, 0.5f, 0.5f, W - 0.5f, H - 0.5f, Radius); },
        [&](float x, float y, float d) {
            // Hash01 sees only the parity of x and y, so the fill's grain is a two-by-two pattern
            // that repeats across the whole panel.
            const float grain = 0.9f + 0.2f * Hash01((int32_t)x & 1, (int32_t)y & 1, 7);
            if (d > -1.0f)
                return WithAlpha(FrameDark, 0.9f);
            if (d > -2.2f)
                return WithAlpha(FrameLight, 0.95f);
            if (d > -3.2f)
                return WithAlpha(FrameDark, 0.85f);
            return WithAlpha(Shade(Rgb(30, 36, 38), grain), 0.78f);
        });
    return img;
}

// A highlight bar 32 by 16, its middle column the stretchable part.
static TImage Bar(TColour C)
{
    TImage img = NewImage(32, 16);
    FillShape(
        img, [](float x, float y) { return SdBox(x, y, 1, 1, 31, 15, 4); },
        [&](float, float y, float d) {
            // Brightness falls linearly from 1.2 at the top row to 0.7 at y = 16, so the bar is
            // lit from above.
            const float light = 1.2f - 0.5f * (y / 16);
            // The rim pixels are nearly opaque at 0.9, while the inside stays see-through at 0.55
            // so the row beneath still shows.
            return WithAlpha(Shade(C, light), d > -1.0f ? 0.9f : 0.55f);
        });
    return img;
}

// Three-by-five pixel letters for the little buttons.
static void TinyText(TImage& Img, const char* Text, int32_t X, int32_t Y, TColour C)
{
    static const struct {
        char Ch;
        const char* Rows[5];
    } glyphs[] = {
        {'E', {"###", "#..", "##.", "#..", "###"}},
        {'N', {"#.#", "###", "###", "#.#", "#.#"}},
        {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
        {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    };
    // Each character takes a four-pixel step: three columns plus one gap. A character missing from
    // the table leaves a blank step, so "EN" at X = 4 puts E in columns 4..6 and N in 8..10.
    for (int32_t i = 0; Text[i]; i++)
        for (const auto& g : glyphs)
            if (g.Ch == Text[i])
                for (int32_t r = 0; r < 5; r++)
                    for (int32_t c = 0; c < 3; c++)
                        if (g.Rows[r][c] == '#')
                            Blend(Img, X + i * 4 + c, Y + r, C);
}

static TImage Button(const char* Label, bool Menu)
{
    TImage img = NewImage(16, 10);
    FillShape(
        img, [](float x, float y) { return SdBox(x, y, 0.5f, 0.5f, 15.5f, 9.5f, 2); },
        [](float, float y, float d) { return d > -1.0f ? Rgb(150, 160, 150) : Shade(Rgb(50, 58, 60), 1.2f - y / 20); });
    // The menu button gets three dots of radius 1 on row 5, centred at x 4.5, 8 and 11.5, instead
    // of a label.
    if (Menu)
        for (int32_t i = 0; i < 3; i++)
            FillSolid(img, [i](float x, float y) { return SdCircle(x, y, 4.5f + 3.5f * i, 5, 1.0f); }, Rgb(230, 236, 230));
    else
        TinyText(img, Label, 4, 2, Rgb(230, 236, 230));
    return img;
}

static TImage HoverOverlay(void)
{
    TImage img = NewImage(16, 10);
    FillShape(
        img, [](float x, float y) { return SdBox(x, y, 0.5f, 0.5f, 15.5f, 9.5f, 2); },
        [](float, float, float d) { return d > -1.0f ? Rgb(255, 255, 220, 0.9f) : Rgb(255, 255, 220, 0.18f); });
    return img;
}

static TImage Arrow(bool Up, bool Pressed)
{
    TImage img = NewImage(12, 12);
    FillShape(
        img, [](float x, float y) { return SdBox(x, y, 0.5f, 0.5f, 11.5f, 11.5f, 2); },
        [&](float, float y, float d) {
            if (d > -1.0f)
                return Rgb(150, 160, 150, 0.95f);
            // A pressed arrow turns the vertical gradient upside down, darker at the top, so it
            // looks pushed in.
            return Shade(Rgb(48, 56, 58), Pressed ? 0.7f + y / 30 : 1.25f - y / 30);
        });
    // The triangle's corners are laid out as x, y pairs: the up arrow has its tip at (6, 3.5) and
    // its base on y = 7.5, and the down arrow mirrors both.
    const float tri[] = {6, Up ? 3.5f : 8.5f, 9, Up ? 7.5f : 4.5f, 3, Up ? 7.5f : 4.5f};
    // Pressing moves the triangle half a pixel down and right.
    const float o = Pressed ? 0.5f : 0;
    const float moved[] = {tri[0] + o, tri[1] + o, tri[2] + o, tri[3] + o, tri[4] + o, tri[5] + o};
    FillSolid(img, [&](float x, float y) { return SdPolygon(x, y, moved, 3); }, Rgb(230, 236, 230));
    return img;
}

static TImage Thumb(bool Dragged)
{
    TImage img = NewImage(12, 25);
    FillShape(
        img, [](float x, float y) { return SdBox(x, y, 1.5f, 0.5f, 10.5f, 24.5f, 3); },
        [&](float x, float, float d) {
            if (d > -1.0f)
                return Rgb(170, 180, 170);
            return Shade(Dragged ? Rgb(110, 130, 120) : Rgb(80, 92, 90), 1.2f - x / 24);
        });
    // Draws three grip lines one pixel tall, centred on rows 9, 12 and 15, each spanning x 4..8.
    for (int32_t i = -1; i <= 1; i++)
        FillSolid(img, [i](float x, float y) { return SdBox(x, y, 4, 12 + i * 3 - 0.5f, 8, 12 + i * 3 + 0.5f); }, Rgb(30, 34, 34));
    return img;
}

static TImage Track(void)
{
    // A 12 by 4 strip with light edge columns and a dark translucent middle.
    TImage img = NewImage(12, 4);
    for (int32_t y = 0; y < 4; y++)
        for (int32_t x = 0; x < 12; x++)
            At(img, x, y) = (x == 0 || x == 11) ? Rgb(120, 128, 120, 0.8f) : Rgb(20, 24, 26, 0.7f);
    return img;
}

bool GenerateGui(const std::string& DataDir)
{
    TImage sheet = NewImage(256, 128);
    Put(sheet, Panel(32, 32, 6), 112, 0);
    Put(sheet, Bar(Rgb(120, 140, 130)), 112, 32);
    Put(sheet, Bar(Rgb(200, 150, 60)), 112, 48);
    // Four 16-wide pieces at x 8, 24, 40 and 56 fill the 8..71 by 72..81 block.
    Put(sheet, Button("EN", false), 8, 72);
    Put(sheet, Button("RU", false), 24, 72);
    Put(sheet, Button("", true), 40, 72);
    Put(sheet, HoverOverlay(), 56, 72);
    // In the column at 144 the normal states go: up arrow at 0..11, thumb at 12..36, down arrow at
    // 37..48, track at 49..52. The pressed or dragged states sit beside them at 156.
    Put(sheet, Arrow(true, false), 144, 0);
    Put(sheet, Arrow(true, true), 156, 0);
    Put(sheet, Thumb(false), 144, 12);
    Put(sheet, Thumb(true), 156, 12);
    Put(sheet, Arrow(false, false), 144, 37);
    Put(sheet, Arrow(false, true), 156, 37);
    Put(sheet, Track(), 144, 49);
    return SavePicture(DataDir, "Gui/Gui.tga", sheet);
}
