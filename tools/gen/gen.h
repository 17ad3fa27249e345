// The generator's units: each writes one part of the Data/ tree.
#pragma once
#include <string>
#include <vector>

#include "image.h"

// Every picture written, in order, for the contact sheet.
struct TPicture {
    std::string Path;      // relative to Data/, e.g. "Textures/mark.tga"
    TImage Img;
    int32_t FrameW = 0;    // frame size when the game cuts it into frames
    int32_t FrameH = 0;
};
extern std::vector<TPicture> Pictures;

// Writes Img as the TGA DataDir + "/" + Rel and records it for the sheet.
bool SavePicture(const std::string& DataDir, const std::string& Rel, const TImage& Img, int32_t FrameW = 0, int32_t FrameH = 0);

bool GenerateFigures(const std::string& DataDir);    // player and zombie parts
bool GenerateWorld(const std::string& DataDir);      // walls and lifts
bool GenerateItems(const std::string& DataDir);      // weapons, pickups, effects, HUD marks
bool GenerateScreens(const std::string& DataDir);    // intro logo and difficulty pictures
bool GenerateGui(const std::string& DataDir);        // the GUI sheet
bool GenerateFonts(const std::string& DataDir);      // GUI font and game font
bool GenerateReload(const std::string& DataDir);     // reload animations
// Reads the text level at Source and writes it as the 24-bit BMP at Path.
bool GenerateLevel(const std::string& Source, const std::string& Path);
// The desktop icons: Dir/<size>x<size>/apps/nightshaft.png at every size.
bool GenerateIcons(const std::string& Dir);

// A line of UTF-8 text in the bold title face, white on clear, as tall as
// the face's line at PixelSize.
TImage TextPicture(const std::string& Utf8, int32_t PixelSize);

// The figures assembled from their parts, for the contact sheet.
TImage FigurePreview(void);

// A picture of the level: every cell drawn at Scale pixels with the wall frames.
TImage LevelPicture(const std::string& Source, int32_t Scale);
