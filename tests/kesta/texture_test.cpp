// Loading pictures: natural size, the key colour, the stand-in for a picture
// that cannot be read, and frame numbering.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kesta_fixture.h"

namespace {

// An uncompressed TGA, top row first, pixels as B, G, R (and A) bytes.
std::string Tga(int W, int H, int Bits, const std::vector<uint8_t>& Pixels)
{
    std::string t(18, '\0');
    t[2] = 2;
    t[12] = (char)(W & 0xFF), t[13] = (char)(W >> 8);
    t[14] = (char)(H & 0xFF), t[15] = (char)(H >> 8);
    t[16] = (char)Bits;
    t[17] = (char)(0x20 | (Bits == 32 ? 8 : 0));
    t.append(Pixels.begin(), Pixels.end());
    return t;
}

uint32_t Pixel(const KTexture* T, int X, int Y)
{
    return ((const uint32_t*)((const uint8_t*)T->Image->pixels + Y * T->Image->pitch))[X];
}

KTexture* Loaded(PTexture Handle)
{
    return reinterpret_cast<KTexture*>(Handle);
}

class Textures : public KestaTest {};

TEST_F(Textures, TgaKeepsItsNaturalSize)
{
    std::vector<uint8_t> pixels(3 * 2 * 4, 0xFF);
    PTexture t = Tex_LoadFromFile(Write("three.tga", Tga(3, 2, 32, pixels)).c_str(), -1, 0x10A);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width, 3);
    EXPECT_EQ(t->Height, 2);
    EXPECT_EQ(t->FrameWidth, 0);
    EXPECT_FALSE(Loaded(t)->StandIn);
}

TEST_F(Textures, KeyColourAppliesOnlyToPicturesWithoutAlpha)
{
    // Black, then red.
    const std::string rgb = Write("rgb.tga", Tga(2, 1, 24, {0, 0, 0, 0, 0, 255}));
    const std::string rgba = Write("rgba.tga", Tga(2, 1, 32, {0, 0, 0, 255, 0, 0, 255, 255}));
    KTexture* keyed = Loaded(Tex_LoadFromFile(rgb.c_str(), 0, 0));
    EXPECT_EQ(Pixel(keyed, 0, 0) >> 24, 0u);
    EXPECT_EQ(Pixel(keyed, 1, 0), 0xFFFF0000u);
    KTexture* unkeyed = Loaded(Tex_LoadFromFile(rgb.c_str(), -1, 0));
    EXPECT_EQ(Pixel(unkeyed, 0, 0), 0xFF000000u);
    KTexture* ownAlpha = Loaded(Tex_LoadFromFile(rgba.c_str(), 0, 0));
    EXPECT_EQ(Pixel(ownAlpha, 0, 0), 0xFF000000u);
}

// A run-length TGA of W by H grey pixels: a few bytes a row, whatever its size.
std::string RleTga(int W, int H)
{
    std::string t = Tga(W, H, 24, {});
    t[2] = 10;
    for (int y = 0; y < H; y++)
        for (int left = W; left > 0; left -= 128) {
            const int run = std::min(left, 128);
            t += {(char)(0x80 | (run - 1)), (char)0x80, (char)0x80, (char)0x80};
        }
    return t;
}

// A header may ask for any size: past 8192 by 8192, or far past what the
// file's bytes can hold, the picture is refused before its pixels are made
// (a 22-byte file once asked for 230 MB and took seconds to fill them), and
// the next picture loads as ever.
TEST_F(Textures, APictureLargerThanTheLimitIsAStandIn)
{
    std::string tiny = Tga(59904, 1279, 24, {0x82, 10, 20, 30});
    tiny[2] = 10;
    const std::string cases[] = {Write("huge.tga", RleTga(10000, 10000)), Write("tiny.tga", tiny)};
    for (const std::string& path : cases) {
        testing::internal::CaptureStderr();
        PTexture t = Tex_LoadFromFile(path.c_str(), -1, 0);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(Loaded(t)->StandIn) << path;
        EXPECT_EQ(t->Width, 32) << path;
        EXPECT_NE(err.find(path), std::string::npos) << err;
    }

    PTexture wide = Tex_LoadFromFile(Write("wide.tga", RleTga(8192, 2)).c_str(), -1, 0);
    EXPECT_FALSE(Loaded(wide)->StandIn);
    EXPECT_EQ(wide->Width, 8192);
    EXPECT_EQ(Pixel(Loaded(wide), 8191, 1), 0xFF808080u);
    // Outside loading, SDL allocates as much as it is asked for.
    void* big = SDL_malloc(K_MAX_DECODED_BYTES + 1);
    EXPECT_NE(big, nullptr);
    SDL_free(big);
}

TEST_F(Textures, UnreadablePictureGivesACheckerAndOneWarning)
{
    std::filesystem::create_directory(Dir / "folder.tga");
    const std::string cases[] = {
        PathOf("missing.tga"),
        Write("garbage.png", "this is not a picture"),
        Write("empty.bmp", ""),
        Write("no-width.tga", Tga(0, 1, 24, {})),
        Write("no-height.tga", RleTga(4, 0)),
        PathOf("folder.tga"),
    };
    for (const std::string& path : cases) {
        testing::internal::CaptureStderr();
        PTexture t = Tex_LoadFromFile(path.c_str(), -1, 0x10A);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_NE(t, nullptr) << path;
        EXPECT_EQ(t->Width, 32) << path;
        EXPECT_EQ(t->Height, 32) << path;
        EXPECT_TRUE(Loaded(t)->StandIn) << path;
        EXPECT_EQ(Pixel(Loaded(t), 0, 0), 0xFFFF00FFu) << path;
        EXPECT_EQ(Pixel(Loaded(t), 8, 0), 0xFF000000u) << path;
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(Frames, NumberedFromOneLeftToRightTopToBottom)
{
    TTexture sheet = {112, 140, 7, 10};
    const struct {
        int32_t Frame;
        bool Exists;
        float X, Y;
    } cases[] = {
        {1, true, 0, 0}, {2, true, 7, 0}, {16, true, 105, 0}, {17, true, 0, 10}, {224, true, 105, 130},
        {0, false, 0, 0}, {-3, false, 0, 0}, {225, false, 0, 0},
    };
    for (const auto& c : cases) {
        float x = -1, y = -1, w = -1, h = -1;
        EXPECT_EQ(K_FrameRect(&sheet, c.Frame, &x, &y, &w, &h), c.Exists) << c.Frame;
        if (c.Exists) {
            EXPECT_EQ(x, c.X) << c.Frame;
            EXPECT_EQ(y, c.Y) << c.Frame;
            EXPECT_EQ(w, 7);
            EXPECT_EQ(h, 10);
        }
    }
    // A sheet never cut has one frame: the whole picture.
    TTexture whole = {30, 20, 0, 0};
    float x, y, w, h;
    EXPECT_TRUE(K_FrameRect(&whole, 1, &x, &y, &w, &h));
    EXPECT_EQ(w, 30);
    EXPECT_FALSE(K_FrameRect(&whole, 2, &x, &y, &w, &h));
}

TEST(Frames, BadFrameSizesAreIgnored)
{
    TTexture t = {64, 64, 0, 0};
    Tex_SetFramesSize(&t, 0, 8);
    Tex_SetFramesSize(&t, 8, -1);
    EXPECT_EQ(t.FrameWidth, 0);
    Tex_SetFramesSize(&t, 16, 8);
    EXPECT_EQ(t.FrameWidth, 16);
    EXPECT_EQ(t.FrameHeight, 8);
    Tex_SetFramesSize(nullptr, 8, 8);
}

}  // namespace
