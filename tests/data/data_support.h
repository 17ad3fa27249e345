// Reading the built Data/ tree as the game and the engine read it.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets.h"
#include "game_init.h"
#include "game_start.h"
#include "picture_file.h"
#include "recorder.h"

namespace fs = std::filesystem;

// A picture as the engine's image reader delivers it, RGBA per pixel.
struct TPicture {
    int32_t W = 0, H = 0;
    std::vector<uint32_t> Px;   // 0xAABBGGRR
    uint8_t Alpha(int32_t X, int32_t Y) const { return (uint8_t)(Px[(size_t)Y * W + X] >> 24); }
    bool Visible(int32_t X, int32_t Y, int32_t RW, int32_t RH) const
    {
        for (int32_t y = Y; y < Y + RH; y++)
            for (int32_t x = X; x < X + RW; x++)
                if (x >= 0 && y >= 0 && x < W && y < H && Alpha(x, y) > 0)
                    return true;
        return false;
    }
};

// Loads Path (relative to the game folder); W stays 0 when it fails.
inline TPicture LoadPicture(const std::string& Path)
{
    TPicture p;
    SDL_Surface* rgba = ReadPictureFile((fs::path(GAME_DIR) / Path).string(), SDL_PIXELFORMAT_ABGR8888);
    if (!rgba)
        return p;
    p.W = rgba->w;
    p.H = rgba->h;
    p.Px.resize((size_t)p.W * p.H);
    for (int32_t y = 0; y < p.H; y++)
        memcpy(&p.Px[(size_t)y * p.W], (const uint8_t*)rgba->pixels + (size_t)y * rgba->pitch, (size_t)p.W * 4);
    SDL_FreeSurface(rgba);
    return p;
}

// The text of a recorded string argument, without its quotes.
inline std::string Unquoted(const std::string& Text)
{
    if (Text.size() >= 2 && Text.front() == '"' && Text.back() == '"')
        return Text.substr(1, Text.size() - 2);
    return Text;
}

// Runs the game's initialise procedure against the recording engine with the
// game folder as the working directory, and keeps its calls.
std::vector<TRecCall> GameInitCalls(void);

// A test on the shipped game: the recording engine installed, the game reset,
// and the game folder as the working directory, all put back afterwards.
class ShippedGameTest : public ::testing::Test {
protected:
    fs::path Previous;

    void SetUp() override
    {
        Rec_Install();
        ResetGame();
        Previous = fs::current_path();
        fs::current_path(GAME_DIR);
    }
    void TearDown() override
    {
        ResetGame();
        fs::current_path(Previous);
    }
};
