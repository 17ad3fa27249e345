// Shared by the engine's tests: a fresh engine and a scratch folder per test,
// scripts run through the real loop, and small picture files.
#pragma once
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core.h"
#include "picture_file.h"

// Run by hand, the tests still need no display and no sound card.
inline const bool KDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

class KestaTest : public ::testing::Test {
protected:
    std::filesystem::path Dir;

    void SetUp() override
    {
        K_Reset();
        char pattern[] = "/tmp/kesta-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
    }

    void TearDown() override
    {
        unsetenv("KESTA_SCRIPT");
        K_Reset();
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }

    std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }

    std::string Write(const std::string& Name, const std::string& Bytes) const
    {
        const std::string path = PathOf(Name);
        std::ofstream(path, std::ios::binary) << Bytes;
        return path;
    }

    // Runs the engine's loop under a script, as KE_Init does for the game.
    void RunScript(const std::string& Script)
    {
        setenv("KESTA_SCRIPT", Write("run.script", Script).c_str(), 1);
        KE_Init(16, 0);
    }

    // A PNG of W by H pixels from ARGB words, row by row.
    std::string WritePng(const std::string& Name, int W, int H, const std::vector<uint32_t>& Argb) const
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                ((uint32_t*)((uint8_t*)s->pixels + y * s->pitch))[x] = Argb[(size_t)(y * W + x)];
        const std::string path = PathOf(Name);
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        return path;
    }
};

// A PNG read back as 32-bit pixels (the caller frees it).
inline SDL_Surface* ReadPng(const std::string& Path)
{
    return ReadPictureFile(Path, SDL_PIXELFORMAT_ARGB8888);
}

// Colour of a pixel as 0xRRGGBB.
inline uint32_t PixelOf(SDL_Surface* Image, int X, int Y)
{
    const uint32_t* row = (const uint32_t*)((const uint8_t*)Image->pixels + Y * Image->pitch);
    return row[X] & 0xFFFFFF;
}
