// Real files for tests: a temporary folder that is the working directory
// while it lives, and writers for text files and bitmaps.
//
//   TTempFolder folder;                       // cd into a fresh folder
//   TPixels map(4, 3, RgbWhite);
//   map.Set(1, 1, Rgb(128, 0, 0));
//   WriteFile("Data/Maps/First.bmp", BmpBytes(map));
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "environment.h"

// A fresh, empty folder under the system's temporary folder, made the working
// directory; the previous one is restored and the folder removed at the end.
struct TTempFolder {
    std::filesystem::path Path;
    std::filesystem::path Previous;

    TTempFolder()
    {
        Previous = std::filesystem::current_path();
        std::string name = (std::filesystem::temp_directory_path() / "nightshaft-test-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        Path = name;
        std::filesystem::current_path(Path);
    }
    ~TTempFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(Previous, ignored);
        std::filesystem::remove_all(Path, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
};


// Writes Bytes to Path (relative to the working directory), making its folders.
inline void WriteFile(const std::string& Path, const std::string& Bytes)
{
    const std::filesystem::path p(Path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), (std::streamsize)Bytes.size());
}

// A colour as the level reads it: red + 256 * green + 65536 * blue.
constexpr uint32_t Rgb(uint32_t R, uint32_t G, uint32_t B) { return R | G << 8 | B << 16; }
constexpr uint32_t RgbWhite = Rgb(255, 255, 255);

// An image, row 0 at the top.
struct TPixels {
    int32_t Width, Height;
    std::vector<uint32_t> Colours;
    TPixels(int32_t W, int32_t H, uint32_t Fill) : Width(W), Height(H), Colours((size_t)W * H, Fill) {}
    void Set(int32_t C, int32_t R, uint32_t Colour) { Colours.at((size_t)R * Width + C) = Colour; }
    uint32_t At(int32_t C, int32_t R) const { return Colours.at((size_t)R * Width + C); }
};

struct TBmpShape {
    int32_t Bits = 24;              // 24 or 32
    bool TopDown = false;           // rows stored from the top (negative height)
    bool Bitfields = false;         // 32-bit with colour masks after a 40-byte header
    bool DropLastPadding = false;   // the file ends right after the last pixel
};

inline void PutLE(std::string& Bytes, size_t At, uint32_t Value, int Size)
{
    for (int i = 0; i < Size; i++)
        Bytes[At + i] = (char)(uint8_t)(Value >> (8 * i));
}

// The file bytes of an uncompressed bitmap of Image.
inline std::string BmpBytes(const TPixels& Image, TBmpShape Shape = {})
{
    const uint32_t bytesPerPixel = (uint32_t)Shape.Bits / 8;
    const uint32_t stride = ((uint32_t)Image.Width * Shape.Bits + 31) / 32 * 4;
    const uint32_t headers = 54 + (Shape.Bitfields ? 12 : 0);
    std::string f(headers + stride * (uint32_t)Image.Height, '\0');
    f[0] = 'B';
    f[1] = 'M';
    PutLE(f, 2, (uint32_t)f.size(), 4);
    PutLE(f, 10, headers, 4);
    PutLE(f, 14, 40, 4);
    PutLE(f, 18, (uint32_t)Image.Width, 4);
    PutLE(f, 22, (uint32_t)(Shape.TopDown ? -Image.Height : Image.Height), 4);
    PutLE(f, 26, 1, 2);
    PutLE(f, 28, (uint32_t)Shape.Bits, 2);
    PutLE(f, 30, Shape.Bitfields ? 3 : 0, 4);
    PutLE(f, 34, stride * (uint32_t)Image.Height, 4);
    if (Shape.Bitfields) {
        PutLE(f, 54, 0x00FF0000, 4);
        PutLE(f, 58, 0x0000FF00, 4);
        PutLE(f, 62, 0x000000FF, 4);
    }
    for (int32_t r = 0; r < Image.Height; r++) {
        const int32_t fileRow = Shape.TopDown ? r : Image.Height - 1 - r;
        for (int32_t c = 0; c < Image.Width; c++) {
            const uint32_t v = Image.At(c, r);
            const size_t at = headers + (size_t)fileRow * stride + (size_t)c * bytesPerPixel;
            f[at + 0] = (char)(uint8_t)(v >> 16);   // blue
            f[at + 1] = (char)(uint8_t)(v >> 8);    // green
            f[at + 2] = (char)(uint8_t)v;           // red
            if (bytesPerPixel == 4)
                f[at + 3] = (char)0xFF;
        }
    }
    // The last row of the file, whichever way up, ends its pixels here.
    if (Shape.DropLastPadding)
        f.resize(headers + (size_t)(Image.Height - 1) * stride + (size_t)Image.Width * bytesPerPixel);
    return f;
}
