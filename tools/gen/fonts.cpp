// The two fonts, both in code page 1251:
//  - "Gui/Thefont.tga": the GUI writer's 7 by 10 cells, 16 to a row, the cell
//    of code c at index c - 32 (the engine's frame c - 31), from the X11
//    6x10 bitmap font;
//  - "Fonts/Font.tga" with "Fonts/FontInfo.ofi": the bold title font, glyphs
//    packed into one sheet with their metrics, from DejaVu Sans Bold.
// FreeType reads both fonts; the glyphs are white with alpha (the engine tints
// the title font), with a dark rim so they read over rain and lightning.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>

#include "cp1251.h"
#include "gen.h"

static const char* const BitmapFontPath = "/usr/share/fonts/X11/misc/6x10.pcf.gz";
static const char* const TitleFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

enum {
    CellW = 7,
    CellH = 10,
    CellsPerRow = 16,
    FirstCode = 32,
    TitlePixelSize = 27,   // em size; gives a line of 32 pixels
    TitleRim = 2,          // pixels of dark rim around each title glyph
    TitleSheetW = 512,
};

// A glyph's coverage, 0..1 per pixel, with its placement from the pen.
struct TGlyph {
    int32_t W = 0, H = 0;
    int32_t Left = 0;      // bitmap left from the pen
    int32_t Top = 0;       // bitmap top above the baseline
    int32_t Advance = 0;
    std::vector<float> Cover;
};

static bool LoadGlyph(FT_Face Face, uint32_t CodePoint, TGlyph& Out)
{
    const FT_UInt index = FT_Get_Char_Index(Face, CodePoint);
    if (index == 0)
        return false;
    if (FT_Load_Glyph(Face, index, FT_LOAD_DEFAULT) || FT_Render_Glyph(Face->glyph, FT_RENDER_MODE_NORMAL))
        return false;
    const FT_Bitmap& bm = Face->glyph->bitmap;
    Out.W = (int32_t)bm.width;
    Out.H = (int32_t)bm.rows;
    Out.Left = Face->glyph->bitmap_left;
    Out.Top = Face->glyph->bitmap_top;
    Out.Advance = (int32_t)(Face->glyph->advance.x >> 6);
    Out.Cover.assign((size_t)Out.W * Out.H, 0.0f);
    for (int32_t y = 0; y < Out.H; y++)
        for (int32_t x = 0; x < Out.W; x++) {
            float v;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (bm.buffer[y * bm.pitch + x / 8] >> (7 - x % 8)) & 1 ? 1.0f : 0.0f;
            else
                v = bm.buffer[y * bm.pitch + x] / 255.0f;
            Out.Cover[(size_t)y * Out.W + x] = v;
        }
    return true;
}

// The character a code page 1251 byte stands for, 0 for the unassigned byte.
static uint32_t CodePointOf(int32_t Code)
{
    return Cp1251ToUnicode((uint8_t)Code);
}

// Paints a glyph's coverage into Img as white, over a soft dark rim of
// Rim pixels, with the coverage's top-left at (X, Y).
static void PaintGlyph(TImage& Img, const TGlyph& G, int32_t X, int32_t Y, int32_t Rim, float RimAlpha)
{
    if (Rim > 0) {
        for (int32_t y = -Rim; y < G.H + Rim; y++)
            for (int32_t x = -Rim; x < G.W + Rim; x++) {
                float m = 0;
                for (int32_t v = std::max(0, y - Rim); v <= std::min(G.H - 1, y + Rim); v++)
                    for (int32_t u = std::max(0, x - Rim); u <= std::min(G.W - 1, x + Rim); u++) {
                        const float dist = std::hypot((float)(u - x), (float)(v - y));
                        const float fall = Clamp01(Rim + 0.5f - dist);
                        m = std::max(m, G.Cover[(size_t)v * G.W + u] * fall);
                    }
                Blend(Img, X + x, Y + y, Grey(0.0f, RimAlpha), m);
            }
    }
    for (int32_t y = 0; y < G.H; y++)
        for (int32_t x = 0; x < G.W; x++)
            Blend(Img, X + x, Y + y, Grey(1.0f), G.Cover[(size_t)y * G.W + x]);
}

// Code page 1251 glyphs in 7 by 10 cells.
static bool GuiFont(FT_Library Lib, const std::string& DataDir)
{
    FT_Face face;
    if (FT_New_Face(Lib, BitmapFontPath, 0, &face)) {
        std::fprintf(stderr, "datagen: cannot read %s (package xfonts-base)\n", BitmapFontPath);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, 10);
    const int32_t ascent = (int32_t)(face->size->metrics.ascender >> 6);
    const int32_t rows = (256 - FirstCode + CellsPerRow - 1) / CellsPerRow;
    TImage sheet = NewImage(CellsPerRow * CellW, rows * CellH);
    bool ok = true;
    for (int32_t code = FirstCode; code < 256; code++) {
        const uint32_t cp = CodePointOf(code);
        TGlyph g;
        if (cp == 0 || !LoadGlyph(face, cp, g))
            continue;
        const int32_t cell = code - FirstCode;
        const int32_t cx = (cell % CellsPerRow) * CellW, cy = (cell / CellsPerRow) * CellH;
        TImage cellImg = NewImage(CellW, CellH);
        // A shadow one pixel down-right, then the glyph on the font's baseline.
        TImage ink = NewImage(CellW, CellH);
        for (int32_t y = 0; y < g.H; y++)
            for (int32_t x = 0; x < g.W; x++)
                Blend(ink, g.Left + x, ascent - g.Top + y, Grey(1.0f), g.Cover[(size_t)y * g.W + x]);
        for (int32_t y = 0; y < CellH; y++)
            for (int32_t x = 0; x < CellW; x++)
                if (x > 0 && y > 0)
                    Blend(cellImg, x, y, Grey(0.0f, 0.55f), At(ink, x - 1, y - 1).a);
        Paste(cellImg, ink, 0, 0);
        Put(sheet, cellImg, cx, cy);
        if (cp > 32 && cp != 0xA0 && cp != 0xAD) {
            float sum = 0;
            for (const TColour& c : cellImg.Px)
                sum += c.a;
            if (sum <= 0) {
                std::fprintf(stderr, "datagen: the GUI font has no glyph for code %d\n", code);
                ok = false;
            }
        }
    }
    FT_Done_Face(face);
    return SavePicture(DataDir, "Gui/Thefont.tga", sheet, CellW, CellH) && ok;
}

// The title font: glyphs packed in rows of a 512-wide sheet, metrics beside.
static bool TitleFont(FT_Library Lib, const std::string& DataDir)
{
    FT_Face face;
    if (FT_New_Face(Lib, TitleFontPath, 0, &face)) {
        std::fprintf(stderr, "datagen: cannot read %s (package fonts-dejavu-core)\n", TitleFontPath);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, TitlePixelSize);
    const int32_t ascent = (int32_t)((face->size->metrics.ascender + 63) >> 6);
    const int32_t descent = (int32_t)((-face->size->metrics.descender + 63) >> 6);
    const int32_t lineH = ascent + descent;

    struct TPlaced {
        int32_t Code;
        TGlyph G;
        int32_t X = 0, Y = 0;
    };
    std::vector<TPlaced> glyphs;
    for (int32_t code = FirstCode; code < 256; code++) {
        const uint32_t cp = CodePointOf(code);
        TPlaced p;
        p.Code = code;
        if (cp == 0 || !LoadGlyph(face, cp, p.G))
            continue;
        glyphs.push_back(p);
    }
    // Shelf packing in code order, each glyph with its rim and a pixel of air.
    int32_t x = 1, y = 1, shelfH = 0;
    for (TPlaced& p : glyphs) {
        const int32_t w = p.G.W > 0 ? p.G.W + 2 * TitleRim : 0;
        const int32_t h = p.G.H > 0 ? p.G.H + 2 * TitleRim : 0;
        if (x + w + 1 > TitleSheetW) {
            x = 1;
            y += shelfH + 1;
            shelfH = 0;
        }
        p.X = x;
        p.Y = y;
        x += w + 1;
        shelfH = std::max(shelfH, h);
    }
    int32_t sheetH = 64;
    while (sheetH < y + shelfH + 1)
        sheetH *= 2;
    TImage sheet = NewImage(TitleSheetW, sheetH);
    std::string info = "KESTA-FONT 1\nheight " + std::to_string(lineH) + "\n";
    for (const TPlaced& p : glyphs) {
        int32_t w = 0, h = 0, xoff = 0, yoff = 0;
        if (p.G.W > 0 && p.G.H > 0) {
            PaintGlyph(sheet, p.G, p.X + TitleRim, p.Y + TitleRim, TitleRim, 0.85f);
            w = p.G.W + 2 * TitleRim;
            h = p.G.H + 2 * TitleRim;
            xoff = p.G.Left - TitleRim;
            yoff = ascent - p.G.Top - TitleRim;
        }
        // The rim widens every glyph by a pixel on each side: so does the step.
        const int32_t advance = p.G.Advance + 1;
        char line[96];
        std::snprintf(line, sizeof line, "char %d %d %d %d %d %d %d %d\n", p.Code, w ? p.X : 0, h ? p.Y : 0, w, h, xoff, yoff, advance);
        info += line;
    }
    FT_Done_Face(face);
    bool ok = SavePicture(DataDir, "Fonts/Font.tga", sheet);
    ok = WriteText(DataDir + "/Fonts/FontInfo.ofi", info) && ok;
    return ok;
}

TImage TextPicture(const std::string& Utf8, int32_t PixelSize)
{
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib))
        return NewImage(1, 1);
    if (FT_New_Face(lib, TitleFontPath, 0, &face)) {
        FT_Done_FreeType(lib);
        return NewImage(1, 1);
    }
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)PixelSize);
    const int32_t ascent = (int32_t)((face->size->metrics.ascender + 63) >> 6);
    const int32_t lineH = ascent + (int32_t)((-face->size->metrics.descender + 63) >> 6);
    std::vector<TGlyph> glyphs;
    int32_t width = 0;
    for (size_t pos = 0; pos < Utf8.size();) {
        TGlyph g;
        if (LoadGlyph(face, Utf8Next(Utf8.c_str(), &pos), g)) {
            width += g.Advance;
            glyphs.push_back(g);
        }
    }
    TImage img = NewImage(std::max(1, width + 2), lineH);
    int32_t pen = 1;
    for (const TGlyph& g : glyphs) {
        PaintGlyph(img, g, pen + g.Left, ascent - g.Top, 0, 0);
        pen += g.Advance;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return img;
}

bool GenerateFonts(const std::string& DataDir)
{
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) {
        std::fprintf(stderr, "datagen: FreeType does not start\n");
        return false;
    }
    bool ok = GuiFont(lib, DataDir);
    ok = TitleFont(lib, DataDir) && ok;
    FT_Done_FreeType(lib);
    return ok;
}
