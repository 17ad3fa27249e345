// datagen: writes the game's whole Data/ tree from code and the sources in
// tools/levels, the same bytes on every run.
//
//   datagen <DataDir>
//   datagen --contact-sheet <sheet.png> <DataDir>    also a PNG of every picture
//   datagen --level-picture <level.png> <DataDir>    also a PNG of the level
//   datagen --figure-picture <figures.png> <DataDir> also the figures assembled
//   datagen --icons <dir> <DataDir>                  also the desktop icons (<dir>/<n>x<n>/apps/)
//   datagen --example-level <dir> <DataDir>          also the players' example level,
//                                                    <dir>/example.bmp and its picture example.png
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "gen.h"
#include "sounds.h"

#ifndef LEVEL_SOURCE_DIR
// The relative path is resolved against the working directory, so datagen must be run from the
// directory that holds tools/levels unless the build defines another path.
#define LEVEL_SOURCE_DIR "tools/levels"
#endif

// Every picture saved so far, in the order written: the contact sheet lays them out in this order,
// and the level picture finds the wall frames in "Textures/world.tga" here, so those steps need
// the generators to have run first.
std::vector<TPicture> Pictures;

bool SavePicture(const std::string& DataDir, const std::string& Rel, const TImage& Img, int32_t FrameW, int32_t FrameH)
{
    // The picture is recorded before the write, so one that fails to save still appears on the
    // contact sheet; a FrameW of 0 means no frame borders are marked there.
    Pictures.push_back({Rel, Img, FrameW, FrameH});
    if (SaveTga(Img, DataDir + "/" + Rel))
        return true;
    std::fprintf(stderr, "datagen: cannot write %s/%s\n", DataDir.c_str(), Rel.c_str());
    return false;
}

// Draws Text with the GUI font's 7 by 10 cells (white glyphs) at (X, Y).
static void SheetLabel(TImage& Sheet, const TImage& Font, const std::string& Text, int32_t X, int32_t Y)
{
    // The glyph position follows the character index, so a skipped control character leaves a
    // blank 7-pixel gap.
    for (size_t i = 0; i < Text.size(); i++) {
        const int32_t code = (uint8_t)Text[i];
        if (code < 32)
            continue;
        const int32_t cell = code - 32;
        // The font sheet holds 16 glyphs per row, starting at code 32: 'A' (65) is cell 33, so
        // column 1 and row 2, cropped at (7, 20).
        const TImage glyph = Crop(Font, (cell % 16) * 7, (cell / 16) * 10, 7, 10);
        Paste(Sheet, glyph, X + (int32_t)i * 7, Y);
    }
}

// Every picture on one page, enlarged so small ones can be judged, frame
// borders marked, each with its file name.
static TImage ContactSheet(void)
{
    const int32_t pageW = 1800, gap = 14;
    const TImage* font = nullptr;
    for (const TPicture& p : Pictures)
        if (p.Path == "Gui/Thefont.tga")
            font = &p.Img;

    struct TSlot {
        const TPicture* Pic;
        int32_t Scale, X, Y;
    };
    std::vector<TSlot> slots;
    int32_t x = gap, y = gap, rowH = 0;
    for (const TPicture& p : Pictures) {
        // Small pictures get the most enlargement: a 48x48 icon is drawn at 4x, a 200x120 frame
        // sheet at 2x, a 640x480 screen at 1x; the loop then lowers the scale until the width fits
        // the page.
        int32_t scale = p.Img.W <= 64 && p.Img.H <= 64 ? 4 : p.Img.W <= 300 && p.Img.H <= 300 ? 2 : 1;
        while (scale > 1 && p.Img.W * scale > pageW - 2 * gap)
            scale--;
        // A slot is as wide as its picture or its label (7 pixels a character), whichever is
        // wider, and 14 pixels taller for the label above it.
        const int32_t w = std::max(p.Img.W * scale, (int32_t)p.Path.size() * 7), h = p.Img.H * scale + 14;
        if (x + w > pageW - gap) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        slots.push_back({&p, scale, x, y});
        x += w + gap;
        rowH = std::max(rowH, h);
    }
    // The page height is known only after every slot is placed, so layout and drawing are separate
    // passes.
    TImage sheet = NewImage(pageW, y + rowH + gap, Rgb(40, 44, 52));
    for (const TSlot& s : slots) {
        const TImage& img = s.Pic->Img;
        // A checker under each picture shows its transparency.
        for (int32_t v = 0; v < img.H * s.Scale; v++)
            for (int32_t u = 0; u < img.W * s.Scale; u++)
                At(sheet, s.X + u, s.Y + 14 + v) = ((u / 8 + v / 8) % 2) ? Rgb(70, 74, 80) : Rgb(90, 94, 100);
        Paste(sheet, Enlarge(img, s.Scale), s.X, s.Y + 14);
        // Only the top edge of each frame gets a half-transparent yellow line.
        if (s.Pic->FrameW > 0)
            for (int32_t fy = 0; fy < img.H; fy += s.Pic->FrameH)
                for (int32_t fx = 0; fx < img.W; fx += s.Pic->FrameW)
                    for (int32_t k = 0; k < s.Pic->FrameW * s.Scale; k++)
                        Blend(sheet, s.X + fx * s.Scale + k, s.Y + 14 + fy * s.Scale, Rgb(255, 255, 0, 0.5f));
        if (font)
            SheetLabel(sheet, *font, s.Pic->Path, s.X, s.Y);
    }
    return sheet;
}

static int Usage(void)
{
    std::fprintf(stderr,
                 "usage: datagen <DataDir>\n"
                 "       datagen --contact-sheet <sheet.png> <DataDir>\n"
                 "       datagen --level-picture <level.png> <DataDir>\n"
                 "       datagen --figure-picture <figures.png> <DataDir>\n"
                 "       datagen --icons <dir> <DataDir>\n"
                 "       datagen --example-level <dir> <DataDir>\n");
    return 2;
}

int main(int argc, char** argv)
{
    std::string sheetPath, levelPicturePath, figurePicturePath, iconDir, exampleDir, dataDir;
    // An option that takes a value but comes last has nothing to consume, so it falls through to
    // the '-' test and prints the usage; a second positional argument does the same.
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc)
            sheetPath = argv[++i];
        else if (std::strcmp(argv[i], "--level-picture") == 0 && i + 1 < argc)
            levelPicturePath = argv[++i];
        else if (std::strcmp(argv[i], "--figure-picture") == 0 && i + 1 < argc)
            figurePicturePath = argv[++i];
        else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc)
            iconDir = argv[++i];
        else if (std::strcmp(argv[i], "--example-level") == 0 && i + 1 < argc)
            exampleDir = argv[++i];
        else if (argv[i][0] == '-' || !dataDir.empty())
            return Usage();
        else
            dataDir = argv[i];
    }
    if (dataDir.empty())
        return Usage();

    const std::string levelSource = std::string(LEVEL_SOURCE_DIR) + "/First.txt";
    // Each generator runs even after an earlier one fails, because the call comes before "&& ok";
    // ok only gathers the failures.
    bool ok = GenerateFonts(dataDir);
    ok = GenerateGui(dataDir) && ok;
    ok = GenerateFigures(dataDir) && ok;
    ok = GenerateWorld(dataDir) && ok;
    ok = GenerateItems(dataDir) && ok;
    ok = GenerateScreens(dataDir) && ok;
    ok = GenerateReload(dataDir) && ok;
    ok = GenerateLevel(levelSource, dataDir + "/Maps/First.bmp") && ok;
    ok = GenerateSounds(dataDir) && ok;

    if (!figurePicturePath.empty())
        ok = SavePng(Enlarge(FigurePreview(), 4), figurePicturePath) && ok;
    if (!sheetPath.empty()) {
        // It is put first so it heads the contact sheet.
        Pictures.insert(Pictures.begin(), {"(figures assembled, standing and walking)", Enlarge(FigurePreview(), 2)});
        ok = SavePng(ContactSheet(), sheetPath) && ok;
    }
    if (!levelPicturePath.empty())
        ok = SavePng(LevelPicture(levelSource, 8), levelPicturePath) && ok;
    if (!iconDir.empty())
        ok = GenerateIcons(iconDir) && ok;
    if (!exampleDir.empty()) {
        const std::string exampleSource = std::string(LEVEL_SOURCE_DIR) + "/Example.txt";
        ok = GenerateLevel(exampleSource, exampleDir + "/example.bmp") && ok;
        ok = SavePng(LevelPicture(exampleSource, 6), exampleDir + "/example.png") && ok;
    }
    if (!ok)
        std::fprintf(stderr, "datagen: the Data tree is incomplete\n");
    // 0 means every output was written, 1 means at least one failed; Usage returns 2.
    return ok ? 0 : 1;
}
