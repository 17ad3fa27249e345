// Level pictures as players make them: every kind of BMP, PNG and TGA a
// paint program writes reads to the same exact colours, every damaged, cut,
// foreign, lossy or oversized file is refused with its name and the reason,
// and a level written as a BMP or a PNG reads back the same, in the game's
// reader and in SDL's.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "in_english.h"
#include "files.h"
#include "level.h"
#include "level_image.h"

namespace {

// ---------------------------------------------------------------- pictures as bytes

void Put(std::string& B, uint32_t V, int Size)
{
    // Appends the low Size bytes of V, least significant first, as BMP and TGA headers store
    // numbers; Put(b, 0x1234, 2) adds 0x34 then 0x12.
    for (int i = 0; i < Size; i++)
        B += (char)(uint8_t)(V >> (8 * i));
}

void PutBe(std::string& B, uint32_t V)
{
    // Four bytes, most significant first, the order PNG uses for its lengths, sizes and CRCs.
    for (int s = 24; s >= 0; s -= 8)
        B += (char)(uint8_t)(V >> s);
}

uint32_t Crc32(const std::string& Bytes)
{
    // The CRC-32 that PNG puts after each chunk, worked bit by bit with no table: it starts from
    // all ones and is inverted at the end.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : Bytes) {
        crc ^= b;
        // The mask 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only then.
        for (int k = 0; k < 8; k++)
            crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

uint32_t Adler32(const std::string& Bytes)
{
    // Adler-32, which ends a zlib stream: a sums the bytes plus one, b sums each running a, both
    // modulo 65521, and b goes in the high half.
    uint32_t a = 1, b = 0;
    for (unsigned char c : Bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

std::string Chunk(const char* Type, const std::string& Data)
{
    // A PNG chunk is Data's length alone, then the type and data, then a CRC over type and data
    // but not the length; an empty Data, as for IEND, gives a length of zero and a CRC of the type
    // only.
    std::string c;
    PutBe(c, (uint32_t)Data.size());
    const std::string body = std::string(Type, 4) + Data;
    c += body;
    PutBe(c, Crc32(body));
    return c;
}

// Stored (uncompressed) deflate blocks in a zlib stream.
std::string Zlib(const std::string& Raw)
{
    // Two header bytes, then stored blocks, then the Adler-32 of the raw bytes; nothing is
    // compressed, so a decoder only has to copy.
    std::string z = "\x78\x01";
    size_t at = 0;
    do {
        // A stored block holds at most 65535 bytes, so 70000 raw bytes make one block of 65535 and
        // a final one of 4465.
        const size_t n = std::min<size_t>(65535, Raw.size() - at);
        // The first byte of each block marks whether it is the last; the do loop makes an empty
        // Raw still give one final block of length zero.
        z += (char)(at + n >= Raw.size() ? 1 : 0);
        Put(z, (uint32_t)n, 2);
        // The length's one's complement follows it, both in two little-endian bytes, as stored
        // blocks require.
        Put(z, (uint32_t)(~n & 0xFFFF), 2);
        z += Raw.substr(at, n);
        at += n;
    } while (at < Raw.size());
    PutBe(z, Adler32(Raw));
    return z;
}

// A PNG built by hand: the IHDR fields, the pixel data given either as Pixels or as ready-made
// Rows, and any chunks to put before IDAT.
struct TPng {
    int32_t W, H;
    int ColourType, Depth;
    // Each pixel's bytes as the colour type and depth store them, left to
    // right, top to bottom; or whole rows (packed, for depths under 8).
    std::vector<std::string> Pixels;
    // When not empty, Rows are used in place of Pixels and need not agree with W and H, so a PNG
    // can hold less data than its header says.
    std::vector<std::string> Rows;
    std::string Before;         // chunks between IHDR and IDAT
    bool Interlaced = false;

    TPng(int32_t W, int32_t H, int ColourType, int Depth, std::vector<std::string> Pixels,
         std::vector<std::string> Rows = {}, std::string Before = "")
        : W(W), H(H), ColourType(ColourType), Depth(Depth), Pixels(Pixels), Rows(Rows), Before(Before)
    {
    }
};

std::string PngBytes(const TPng& P)
{
    // IHDR's thirteen bytes: width, height, depth, colour type, compression and filter method both
    // zero, then the interlace flag.
    std::string ihdr;
    PutBe(ihdr, (uint32_t)P.W);
    PutBe(ihdr, (uint32_t)P.H);
    ihdr += (char)P.Depth;
    ihdr += (char)P.ColourType;
    ihdr += std::string("\0\0", 2);
    ihdr += (char)(P.Interlaced ? 1 : 0);
    std::string raw;
    // Each row gets a leading zero, filter type None, so the bytes after it are the samples as
    // they stand.
    if (!P.Rows.empty()) {
        for (const std::string& row : P.Rows)
            raw += '\0' + row;
    } else if (!P.Interlaced) {
        for (int32_t y = 0; y < P.H; y++) {
            raw += '\0';
            for (int32_t x = 0; x < P.W; x++)
                raw += P.Pixels[(size_t)y * P.W + x];
        }
    } else {
        // Adam7: seven passes over the pixels, each its own little picture.
        const int32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        // Each pass entry is start column, start row, column step, row step.
        for (const auto& p : passes) {
            // A pass with no pixel in so small a picture is left out entirely, filter bytes and
            // all; at 5 by 3 only the pass starting at row 4 is skipped.
            if (p[0] >= P.W || p[1] >= P.H)
                continue;
            // Within a pass, every row its row step reaches begins with its own filter byte,
            // followed by the pixels its column step reaches.
            for (int32_t y = p[1]; y < P.H; y += p[3]) {
                raw += '\0';
                for (int32_t x = p[0]; x < P.W; x += p[2])
                    raw += P.Pixels[(size_t)y * P.W + x];
            }
        }
    }
    // The eight-byte PNG signature, IHDR, the Before chunks, one IDAT and an empty IEND.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + P.Before + Chunk("IDAT", Zlib(raw)) +
           Chunk("IEND", "");
}

// Rgb3 gives a colour's bytes lowest first, the red, green, blue order the PNG cases use; Bgr3
// gives the reverse, the order BMP palettes and TGA pixels take.
std::string Rgb3(uint32_t C) { return std::string{(char)(uint8_t)C, (char)(uint8_t)(C >> 8), (char)(uint8_t)(C >> 16)}; }
std::string Bgr3(uint32_t C) { return std::string{(char)(uint8_t)(C >> 16), (char)(uint8_t)(C >> 8), (char)(uint8_t)C}; }

// A TGA: the header's fields, an optional colour map, then the pixels.
struct TTgaShape {
    // Type is the TGA image type (1 colour-mapped, 2 true-colour, 3 grey, 10 run-length
    // true-colour in the cases below), Depth the bits a pixel, and Descriptor the header's last
    // byte with its alpha-bit count and origin bits.
    int Type, Depth, Descriptor;
    std::string Map;            // the colour map's bytes
    int MapFirst, MapLength, MapBits;
    std::string Id;

    // The defaults give an uncompressed 24-bit true-colour TGA with rows from the bottom, no map
    // and no id; the cases list only the fields they change.
    TTgaShape(int Type = 2, int Depth = 24, int Descriptor = 0, std::string Map = "", int MapFirst = 0,
              int MapLength = 0, int MapBits = 0, std::string Id = "")
        : Type(Type), Depth(Depth), Descriptor(Descriptor), Map(Map), MapFirst(MapFirst), MapLength(MapLength),
          MapBits(MapBits), Id(Id)
    {
    }
};

std::string TgaBytes(int32_t W, int32_t H, const TTgaShape& S, const std::string& Data)
{
    std::string b;
    // The 18-byte header: id length, whether a map is present (judged from Map alone), type, map
    // start and length, map entry bits, four zero bytes of origin, width, height, depth and
    // descriptor.
    b += (char)S.Id.size();
    b += (char)(S.Map.empty() ? 0 : 1);
    b += (char)S.Type;
    Put(b, (uint32_t)S.MapFirst, 2);
    Put(b, (uint32_t)S.MapLength, 2);
    b += (char)S.MapBits;
    Put(b, 0, 4);
    Put(b, (uint32_t)W, 2);
    Put(b, (uint32_t)H, 2);
    b += (char)S.Depth;
    b += (char)S.Descriptor;
    // The id and the map come between the header and the pixels, in that order, and the map fields
    // are written as given whatever Map holds.
    return b + S.Id + S.Map + Data;
}

// A bitmap with a palette (Bits 1, 4 or 8): Indices a pixel, rows from the
// bottom; or Data as it stands (run-length coded) with Compression.
std::string PaletteBmpBytes(int32_t W, int32_t H, int Bits, const std::vector<uint32_t>& Palette,
                            const std::vector<int>& Indices, int Compression = 0, const std::string& Data = "")
{
    // With Compression set, Data is taken as the pixel bytes unchanged and Indices are not used.
    std::string pixels = Data;
    if (Compression == 0) {
        // Rows are padded to a multiple of four bytes: five pixels take 8 bytes at 8 bits, and 4
        // bytes at 4 bits or at 1 bit.
        const size_t stride = ((size_t)W * Bits + 31) / 32 * 4;
        // A positive height means rows stored from the bottom, so the picture's last row goes
        // first.
        for (int32_t r = H - 1; r >= 0; r--) {
            std::string row(stride, '\0');
            for (int32_t c = 0; c < W; c++) {
                // Pixels are packed from the high bits of each byte: at 4 bits column 0 lands in
                // the top nibble (shift 4) and column 1 in the low nibble (shift 0).
                const int bit = c * Bits;
                row[bit / 8] = (char)(row[bit / 8] | Indices[(size_t)r * W + c] << (8 - Bits - bit % 8));
            }
            pixels += row;
        }
    }
    std::string pal;
    for (uint32_t c : Palette)
        pal += Bgr3(c) + '\0';
    // 54 is the 14-byte file header plus the 40-byte information header; the palette follows them
    // and then the pixels.
    const uint32_t offset = 54 + (uint32_t)pal.size();
    std::string b = "BM";
    // The file's total size, a reserved zero, then where the pixels start.
    Put(b, offset + (uint32_t)pixels.size(), 4);
    Put(b, 0, 4);
    Put(b, offset, 4);
    Put(b, 40, 4);
    Put(b, (uint32_t)W, 4);
    // Height, one plane, bits a pixel, compression, the pixel bytes' size, two resolution fields,
    // the palette's entry count and an important-colours count of zero.
    Put(b, (uint32_t)H, 4);
    Put(b, 1, 2);
    Put(b, (uint32_t)Bits, 2);
    Put(b, (uint32_t)Compression, 4);
    Put(b, (uint32_t)pixels.size(), 4);
    Put(b, 2835, 4);
    Put(b, 2835, 4);
    Put(b, (uint32_t)Palette.size(), 4);
    Put(b, 0, 4);
    return b + pal + pixels;
}

// ---------------------------------------------------------------- the pictures

const uint32_t Colours4[4] = {RgbWhite, Rgb(2, 255, 33), Rgb(178, 0, 255), Rgb(127, 51, 0)};

// Five by three, four colours, no two rows or columns alike.
const std::vector<int> Indices = {0, 1, 2, 3, 0, 3, 3, 1, 0, 2, 2, 0, 0, 1, 1};

TPixels FourColours(void)
{
    TPixels p(5, 3, RgbWhite);
    // Index i is column i % 5 and row i / 5, so Indices reads as three rows of five.
    for (int32_t i = 0; i < 15; i++)
        p.Set(i % 5, i / 5, Colours4[Indices[i]]);
    return p;
}

TPixels Greys(void)
{
    TPixels p(5, 3, RgbWhite);
    // Each index becomes an equal grey of 40 times it: 0, 40, 80 or 120.
    for (int32_t i = 0; i < 15; i++)
        p.Set(i % 5, i / 5, Rgb(40 * Indices[i], 40 * Indices[i], 40 * Indices[i]));
    return p;
}

TPixels TwoColours(void)
{
    TPixels p(5, 3, RgbWhite);
    // Only the first two colours, by each index's parity, for the 1-bit bitmap.
    for (int32_t i = 0; i < 15; i++)
        p.Set(i % 5, i / 5, Colours4[Indices[i] % 2]);
    return p;
}

// Each pixel's bytes by Form, for the PNG and TGA writers.
template <typename F>
std::vector<std::string> EachPixel(const TPixels& P, F Form)
{
    // Form gets each colour with its row-major index r * Width + c, so a form can look up Indices
    // for the palette cases.
    std::vector<std::string> out;
    for (int32_t r = 0; r < P.Height; r++)
        for (int32_t c = 0; c < P.Width; c++)
            out.push_back(Form(P.At(c, r), r * P.Width + c));
    return out;
}

// The pixels in the file's order for a TGA: rows from the bottom (or the
// top) and each row from the left (or the right).
template <typename F>
std::string TgaPixels(const TPixels& P, bool TopDown, bool RightToLeft, F Form)
{
    std::string s;
    for (int32_t k = 0; k < P.Height; k++) {
        // With TopDown false the bottom row comes first; RightToLeft reverses each row's columns.
        const int32_t r = TopDown ? k : P.Height - 1 - k;
        for (int32_t j = 0; j < P.Width; j++) {
            const int32_t c = RightToLeft ? P.Width - 1 - j : j;
            // Form still gets the pixel's own index in the picture, not its place in the file.
            s += Form(P.At(c, r), r * P.Width + c);
        }
    }
    return s;
}

std::string Palette24(void)
{
    std::string m;
    for (uint32_t c : Colours4)
        m += Bgr3(c);
    return m;
}

struct TRead {
    bool Ok;
    TLevelImage Image;
};

TRead Read(const std::string& Bytes, const std::string& Name)
{
    // Zero-initialised, so Image's fields begin empty before ReadLevelImage sees them.
    TRead r{};
    r.Ok = ReadLevelImage((const uint8_t*)Bytes.data(), Bytes.size(), Name.c_str(), r.Image);
    return r;
}

void ExpectColours(const TLevelImage& Image, const TPixels& Want, const std::string& What)
{
    // An ASSERT here ends only this helper, so a wrong size skips the pixel comparison and the
    // caller still frees the image.
    ASSERT_EQ(Image.Width, Want.Width) << What;
    ASSERT_EQ(Image.Height, Want.Height) << What;
    for (int32_t r = 0; r < Want.Height; r++)
        for (int32_t c = 0; c < Want.Width; c++)
            EXPECT_EQ((uint32_t)LevelColour(Image, c, r), Want.At(c, r)) << What << " at " << c << ", " << r;
}

// ---------------------------------------------------------------- reading

TEST(LevelImage, EveryKindOfPictureReadsToTheSameColours)
{
    const TPixels four = FourColours(), greys = Greys(), two = TwoColours();
    // Gives a pixel's palette index as one byte, whatever its colour.
    auto index = [](uint32_t, int32_t i) { return std::string(1, (char)Indices[i]); };
    // Runs for the bottom row (2 0 0 1 1), then the others whole, each row ended.
    std::string rle8;
    // The bottom row is stored first as count and index pairs: 2 0 0 1 1 becomes one 2, two 0s and
    // two 1s, then 0 0 ends the row.
    for (int32_t r = 2; r >= 0; r--) {
        if (r == 2) {
            rle8 += std::string{1, 2, 2, 0, 2, 1, 0, 0};
        } else {
            // Absolute mode: a zero then a count of 5 takes the next five bytes as indices.
            rle8 += std::string{0, 5};
            for (int32_t c = 0; c < 5; c++)
                rle8 += (char)Indices[(size_t)r * 5 + c];
            rle8 += std::string{0, 0, 0};   // a byte to keep the pixels even, then the end of the row
        }
    }
    // 0 1 ends the bitmap.
    rle8 += std::string{0, 1};
    // Runs of one colour across the end of a row, and raw packets, in a TGA.
    std::string tgaRle;
    {
        // The picture as 24-bit pixels from the bottom row, 45 bytes, which the loop cuts into
        // packets.
        const std::string all = TgaPixels(four, false, false, [](uint32_t c, int32_t) { return Bgr3(c); });
        for (size_t at = 0; at < all.size();) {
            size_t run = 1;
            // Counts how many following three-byte pixels equal the one at position at.
            while (at + 3 * run < all.size() && all.compare(at + 3 * run, 3, all, at, 3) == 0)
                run++;
            if (run > 1) {
                // A run packet: the high bit set plus the count less one, then one pixel; a run of
                // 2 gives 0x81.
                tgaRle += (char)(0x80 | (run - 1));
                tgaRle += all.substr(at, 3);
            } else {
                // A raw packet header of zero means a single pixel follows.
                tgaRle += '\0';
                tgaRle += all.substr(at, 3);
            }
            at += 3 * run;
        }
    }
    TPng rgba{5, 3, 6, 8, EachPixel(four, [](uint32_t c, int32_t) { return Rgb3(c) + '\xff'; }), {}};
    // Each channel's byte is written twice, so every sample is the 8-bit value times 257 and its
    // high byte is that value.
    TPng rgb16{5, 3, 2, 16, EachPixel(four, [](uint32_t c, int32_t) {
                   std::string s;
                   for (int k = 0; k < 3; k++)
                       s += std::string(2, (char)(uint8_t)(c >> (8 * k)));
                   return s;
               }), {}};
    // Palette indices with a PLTE chunk of the four colours in index order; palette4 reuses the
    // same chunk.
    TPng palette8{5, 3, 3, 8, EachPixel(four, index), {}, Chunk("PLTE", Rgb3(Colours4[0]) + Rgb3(Colours4[1]) + Rgb3(Colours4[2]) + Rgb3(Colours4[3]))};
    TPng palette4{5, 3, 3, 4, {}, {}, palette8.Before};
    for (int32_t r = 0; r < 3; r++) {
        // Five 4-bit indices take three bytes a row, the last nibble zero: the top row 0 1 2 3 0
        // packs to 0x01, 0x23, 0x00.
        std::string row(3, '\0');
        for (int32_t c = 0; c < 5; c++)
            row[c / 2] = (char)(row[c / 2] | Indices[(size_t)r * 5 + c] << (c % 2 == 0 ? 4 : 0));
        palette4.Rows.push_back(row);
    }
    // A grey's three channels are equal, so its lowest byte serves as the one grey sample.
    TPng grey{5, 3, 0, 8, EachPixel(greys, [](uint32_t c, int32_t) { return std::string(1, (char)(uint8_t)c); }), {}};
    TPng greyAlpha{5, 3, 4, 8, EachPixel(greys, [](uint32_t c, int32_t) { return std::string{(char)(uint8_t)c, '\xff'}; }), {}};
    TPng rgb{5, 3, 2, 8, EachPixel(four, [](uint32_t c, int32_t) { return Rgb3(c); }), {}};
    // Copies of rgb that differ in one thing only: interlaced pixel order, or chunks before IDAT
    // that must leave the colours read unchanged.
    TPng interlaced = rgb;
    interlaced.Interlaced = true;
    TPng gamma = rgb;
    gamma.Before = Chunk("gAMA", std::string("\0\x01\x86\xa0", 4)) + Chunk("tEXt", std::string("Comment\0a level", 15));
    TPng keyed = rgb;       // a transparent colour no pixel has
    keyed.Before = Chunk("tRNS", std::string("\0\x01\0\x02\0\x03", 6));

    // Want points at one of the three pictures above, which outlive the table.
    const struct {
        const char* What;
        std::string Name, Bytes;
        const TPixels* Want;
    } cases[] = {
        {"BMP, 24 bits", "a.bmp", BmpBytes(four), &four},
        {"BMP, 32 bits, masks in another order", "a.bmp",
         [&] {
             // The writer's 32-bit bitmap, with its three colour masks rewritten so red and blue
             // trade places.
             std::string f = BmpBytes(four, {32, false, true});
             PutLE(f, 54, 0x000000FF, 4);
             PutLE(f, 58, 0x0000FF00, 4);
             PutLE(f, 62, 0x00FF0000, 4);
             // Swapping the first and third byte of every four-byte group after the masks keeps
             // each pixel's colour the same under the swapped masks.
             for (size_t at = 66; at + 4 <= f.size(); at += 4)
                 std::swap(f[at], f[at + 2]);
             return f;
         }(),
         &four},
        {"BMP, 8-bit palette", "a.bmp", PaletteBmpBytes(5, 3, 8, {Colours4, Colours4 + 4}, Indices), &four},
        {"BMP, 4-bit palette", "a.bmp", PaletteBmpBytes(5, 3, 4, {Colours4, Colours4 + 4}, Indices), &four},
        {"BMP, 1-bit palette", "a.bmp",
         PaletteBmpBytes(5, 3, 1, {Colours4[0], Colours4[1]}, [] {
             // Indices cut to 0 or 1 to fit a two-entry palette, matching TwoColours.
             std::vector<int> v;
             for (int i : Indices)
                 v.push_back(i % 2);
             return v;
         }()),
         &two},
        {"BMP, 8-bit run-length coded", "a.bmp", PaletteBmpBytes(5, 3, 8, {Colours4, Colours4 + 4}, {}, 1, rle8), &four},
        {"PNG, RGB", "a.png", PngBytes(rgb), &four},
        {"PNG, RGBA, opaque", "a.png", PngBytes(rgba), &four},
        {"PNG, 16 bits a channel", "a.png", PngBytes(rgb16), &four},
        {"PNG, 8-bit palette", "a.png", PngBytes(palette8), &four},
        {"PNG, 4-bit palette", "a.png", PngBytes(palette4), &four},
        {"PNG, grey", "a.png", PngBytes(grey), &greys},
        {"PNG, grey and alpha, opaque", "a.png", PngBytes(greyAlpha), &greys},
        {"PNG, interlaced", "a.png", PngBytes(interlaced), &four},
        {"PNG, gamma 1 and a text: colours as stored", "a.png", PngBytes(gamma), &four},
        {"PNG, a transparent colour no pixel has", "a.png", PngBytes(keyed), &four},
        {"PNG named .bmp: the bytes say what it is", "a.bmp", PngBytes(rgb), &four},
        {"TGA, 24 bits from the bottom", "a.tga", TgaBytes(5, 3, {}, TgaPixels(four, false, false, [](uint32_t c, int32_t) { return Bgr3(c); })), &four},
        {"TGA, 32 bits from the top, opaque alpha", "a.TGA",
         TgaBytes(5, 3, {2, 32, 0x28}, TgaPixels(four, true, false, [](uint32_t c, int32_t) { return Bgr3(c) + '\xff'; })), &four},
        {"TGA, 32 bits with no alpha bits: the fourth byte is not alpha", "a.tga",
         TgaBytes(5, 3, {2, 32, 0x20}, TgaPixels(four, true, false, [](uint32_t c, int32_t) { return Bgr3(c) + '\0'; })), &four},
        {"TGA, rows from the right", "a.tga",
         TgaBytes(5, 3, {2, 24, 0x10}, TgaPixels(four, false, true, [](uint32_t c, int32_t) { return Bgr3(c); })), &four},
        {"TGA, run-length coded, runs across rows", "a.tga", TgaBytes(5, 3, {10, 24, 0}, tgaRle), &four},
        {"TGA, colour-mapped from entry 2, with an id", "a.tga",
         [&] {
             // The map starts at entry 2 and holds 6 entries of 24 bits: two filler entries of
             // 0x55 bytes, then the four colours as entries 4 to 7, so each pixel's index is its
             // Indices value plus 4.
             TTgaShape s{1, 8, 0, std::string(6, '\x55') + Palette24(), 2, 6, 24, "made by hand"};
             return TgaBytes(5, 3, s, TgaPixels(four, false, false, [](uint32_t, int32_t i) { return std::string(1, (char)(Indices[i] + 4)); }));
         }(),
         &four},
        {"TGA, grey", "a.tga", TgaBytes(5, 3, {3, 8, 0x20}, TgaPixels(greys, true, false, [](uint32_t c, int32_t) { return std::string(1, (char)(uint8_t)c); })), &greys},
    };
    // The ASSERT stops the test at the first picture refused, showing LevelError; each image read
    // is freed before the next.
    for (const auto& c : cases) {
        TRead r = Read(c.Bytes, c.Name);
        ASSERT_TRUE(r.Ok) << c.What << ": " << LevelError;
        ExpectColours(r.Image, *c.Want, c.What);
        FreeLevelImage(r.Image);
    }
}

TEST(LevelImage, DamagedForeignLossyAndOversizedPicturesAreRefusedWithTheReason)
{
    const TInEnglish english;
    const TPixels four = FourColours();
    TPng rgb{5, 3, 2, 8, EachPixel(four, [](uint32_t c, int32_t) { return Rgb3(c); }), {}};
    const std::string png = PngBytes(rgb);
    // A copy of rgb with a new size and a single empty row of data, for cases refused by their
    // size before the pixels matter.
    auto pngSized = [&](uint32_t W, uint32_t H) {
        TPng p = rgb;
        p.W = (int32_t)W;
        p.H = (int32_t)H;
        p.Pixels.clear();
        p.Rows.assign(1, std::string());
        return PngBytes(p);
    };
    // Pixel 7, column 2 of row 1, has alpha 0x80, so the picture is refused there.
    TPng seeThrough{5, 3, 6, 8, EachPixel(four, [](uint32_t c, int32_t i) { return Rgb3(c) + (i == 7 ? '\x80' : '\xff'); }), {}};
    TPng keyed = rgb;
    keyed.Before = Chunk("tRNS", std::string("\0\x7f\0\x33\0\0", 6));   // the earth's colour, at column 3 of the top row
    std::string badCrc = png;
    // Flipping a byte a few places into the IDAT chunk breaks its CRC without changing any length.
    badCrc[png.find("IDAT") + 6] ^= 0x55;
    // One row of 15 bytes, enough for five RGB pixels, where the header asks for three rows.
    const TPng shortData{5, 3, 2, 8, {}, {std::string(15, '\x10')}};     // says 5 by 3, holds one row
    const std::string notEnough = PngBytes(shortData);
    // A TGA of W by H white pixels, (Depth + 7) / 8 bytes each: 3 at 24 bits, 2 at 16, 1 at 8.
    auto tga = [&](TTgaShape S, int32_t W = 5, int32_t H = 3) {
        return TgaBytes(W, H, S, std::string((size_t)W * H * ((S.Depth + 7) / 8), '\xff'));
    };
    const std::string tga24 = tga({});
    const std::string Lossy =
        "a JPEG picture, which changes colours as it packs them: a level needs them exact (save it as a PNG or a "
        "24-bit BMP)";
    const std::string Inexact = "16-bit colours cannot hold the level's exact colours (save it as a 24-bit BMP or a PNG)";
    const std::string UnreadTga = "a kind of TGA the game does not read (save it as a PNG or a 24-bit BMP)";
    const std::string TooLarge = "image too large (at most 16384 pixels a side and 8388608 in all)";
    const std::string Transparent = "a transparent pixel (a level's colours must be opaque)";
    const std::string jpeg = std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + std::string(100, '\0');
    const std::string palette8 = PaletteBmpBytes(5, 3, 8, {Colours4, Colours4 + 4}, Indices);
    const struct {
        const char* What;
        std::string Name, Bytes, Reason;
        bool Prefix;        // the reason's end is the decoder's own words
    } cases[] = {
        {"JPEG", "a.jpg", jpeg, Lossy, false},
        {"JPEG named .bmp", "a.bmp", jpeg, Lossy, false},
        {"GIF", "a.gif", "GIF89a" + std::string(40, '\0'), "not a picture the game reads (a PNG, BMP or TGA)", false},
        {"text named .png", "a.png", "just some words, not a picture", "not a picture the game reads (a PNG, BMP or TGA)", false},
        {"a few bytes", "a.png", "\x89PN", "truncated header", false},
        {"PNG cut in its header", "a.png", png.substr(0, 20), "truncated header", false},
        {"PNG cut in its pixels", "a.png", png.substr(0, png.size() / 2), "damaged PNG (truncated)", false},
        {"PNG whose first chunk is not IHDR", "a.png", png.substr(0, 12) + "IHDX" + png.substr(16),
         "damaged PNG (its first chunk is not IHDR)", false},
        {"PNG with a damaged chunk", "a.png", badCrc, "damaged PNG (", true},
        {"PNG holding less than its size", "a.png", notEnough, "damaged PNG (", true},
        {"PNG too wide", "a.png", pngSized(20000, 1), TooLarge, false},
        {"PNG of too many pixels", "a.png", pngSized(4096, 4096), TooLarge, false},
        {"PNG of no pixels", "a.png", pngSized(0, 3), "empty or negative image size", false},
        {"PNG with a transparent pixel", "a.png", PngBytes(seeThrough), Transparent + " at column 2, row 1", false},
        {"PNG with a transparent colour a pixel has", "a.png", PngBytes(keyed), Transparent + " at column 3, row 0", false},
        {"BMP, 8-bit palette, cut", "a.bmp", palette8.substr(0, palette8.size() - 5), "truncated pixel data", false},
        {"BMP, 8-bit, a colour outside the palette", "a.bmp",
         PaletteBmpBytes(5, 3, 8, {Colours4, Colours4 + 2}, Indices), "damaged bitmap (", true},
        {"BMP, run-length coded, cut", "a.bmp",
         PaletteBmpBytes(5, 3, 8, {Colours4, Colours4 + 4}, {}, 1, std::string{5, 1}), "damaged bitmap (", true},
        {"BMP, 16 bits", "a.bmp", [] { std::string f = BmpBytes(TPixels(2, 2, RgbWhite)); PutLE(f, 28, 16, 2); return f; }(), Inexact, false},
        {"TGA, 16 bits", "a.tga", tga({2, 16}), Inexact, false},
        {"TGA, colour map of 16-bit colours", "a.tga", tga({1, 8, 0, std::string(8, '\0'), 0, 4, 16}), Inexact, false},
        {"TGA, no picture in it", "a.tga", tga({0, 24}), UnreadTga, false},
        {"TGA, a type there is none of", "a.tga", tga({32, 24}), UnreadTga, false},
        {"TGA, interleaved rows", "a.tga", tga({2, 24, 0x40}), UnreadTga, false},
        {"TGA, colour-mapped without a map", "a.tga", tga({1, 8}), UnreadTga, false},
        {"TGA, cut in its header", "a.tga", tga24.substr(0, 10), "truncated header", false},
        {"TGA, cut in its colour map", "a.tga", tga({1, 8, 0, Palette24(), 0, 4, 24}).substr(0, 25), "truncated header", false},
        {"TGA, cut in its pixels", "a.tga", tga24.substr(0, tga24.size() - 1), "truncated pixel data", false},
        {"TGA, run-length coded, cut in a packet", "a.tga", TgaBytes(5, 3, {10, 24}, std::string("\x8e\xff\xff", 3)), "truncated pixel data", false},
        {"TGA, run-length coded, packets end early", "a.tga", TgaBytes(5, 3, {10, 24}, std::string("\x8d\xff\xff\xff", 4)), "truncated pixel data", false},
        {"TGA, a colour index outside the map", "a.tga",
         TgaBytes(5, 3, {1, 8, 0x20, Palette24(), 0, 4, 24}, std::string(7, '\x01') + '\x04' + std::string(7, '\x01')),
         "a colour index outside the colour map at column 2, row 1", false},
        {"TGA, a transparent pixel", "a.tga",
         TgaBytes(2, 1, {2, 32, 0x28}, std::string("\0\0\0\xff\0\0\0\0", 8)), Transparent + " at column 1, row 0", false},
        {"TGA, too wide", "a.tga", tga({}, 20000, 1), TooLarge, false},
        {"TGA, no rows", "a.tga", tga({}, 5, 0), "empty or negative image size", false},
    };
    for (const auto& c : cases) {
        TRead r = Read(c.Bytes, c.Name);
        EXPECT_FALSE(r.Ok) << c.What;
        // A refused picture must leave no colours and a zero width behind.
        EXPECT_EQ(r.Image.Colours, nullptr) << c.What;
        EXPECT_EQ(r.Image.Width, 0) << c.What;
        // The expected message is the file's name, a colon and a space, then the reason.
        const std::string said = LevelError, want = c.Name + ": " + c.Reason;
        // With Prefix, the message must start with the name and reason and end with a closing
        // parenthesis; the decoder's words between are not checked.
        if (c.Prefix) {
            EXPECT_EQ(said.rfind(want, 0), 0u) << c.What << ": " << said;
            EXPECT_EQ(said.back(), ')') << c.What << ": " << said;
        } else {
            EXPECT_EQ(said, want) << c.What;
        }
        // Freed after a refusal as well, so freeing the empty image left by a failed read must be
        // allowed.
        FreeLevelImage(r.Image);
    }
}

// Read once: the file's bytes are taken in one go (a pipe can be read only
// once), and the CRC is theirs.
TEST(LevelImage, AFileIsReadWholeOnceWithTheCrcOfItsBytes)
{
    TTempFolder folder;
    const TPixels four = FourColours();
    const std::string bytes = BmpBytes(four);
    // Opening a named pipe for writing blocks until a reader opens it, so the writer runs on its
    // own thread while ReadLevelFile reads.
    ASSERT_EQ(mkfifo("pipe.bmp", 0600), 0);
    std::thread writer([&] { WriteFile("pipe.bmp", bytes); });
    TLevelImage image{};
    uint32_t crc = 0;
    // crc receives the CRC-32 of the bytes read, which must equal Crc32 over the whole file.
    const bool read = ReadLevelFile("pipe.bmp", image, &crc);
    writer.join();
    ASSERT_TRUE(read) << LevelError;
    ExpectColours(image, four, "through a pipe");
    EXPECT_EQ(crc, Crc32(bytes));
    FreeLevelImage(image);

    // A plain file must give the same CRC as the pipe did.
    WriteFile("plain.bmp", bytes);
    ASSERT_TRUE(ReadLevelFile("plain.bmp", image, &crc)) << LevelError;
    EXPECT_EQ(crc, Crc32(bytes));
    FreeLevelImage(image);
}

// A file past the limit is refused by its size before it is read.
TEST(LevelImage, AFileTooLargeIsRefusedUnread)
{
    const TInEnglish english;
    TTempFolder folder;
    WriteFile("huge.bmp", BmpBytes(TPixels(2, 2, RgbWhite)));
    // Growing the file with truncate to one byte past MaxLevelFileBytes writes no data, so the
    // refusal can only come from its size.
    ASSERT_EQ(truncate("huge.bmp", (off_t)MaxLevelFileBytes + 1), 0);   // sparse: no disk taken
    TLevelImage image{};
    uint32_t crc = 0;
    EXPECT_FALSE(ReadLevelFile("huge.bmp", image, &crc));
    EXPECT_STREQ(LevelError, "huge.bmp: file too large (at most 48 MB)");
    EXPECT_EQ(image.Colours, nullptr);
}

// ---------------------------------------------------------------- writing

// Every colour of the legend and some that are none, in a picture whose rows
// need padding in a bitmap.
TPixels Everything(int32_t W)
{
    // Seven rows, each cell picking from the fourteen colours by (r * 5 + c * 3) % 14; row 1,
    // column 2 gives 11, the colour Rgb(197, 112, 255).
    TPixels p(W, 7, RgbWhite);
    const uint32_t some[] = {RgbWhite, Rgb(255, 0, 0), Rgb(127, 106, 0), Rgb(0, 255, 33), Rgb(4, 38, 255),
                             Rgb(2, 170, 127), Rgb(178, 0, 255), Rgb(127, 63, 91), Rgb(127, 0, 55),
                             Rgb(64, 0, 0), Rgb(0, 0, 0), Rgb(197, 112, 255), Rgb(1, 2, 3), Rgb(254, 253, 252)};
    for (int32_t r = 0; r < p.Height; r++)
        for (int32_t c = 0; c < W; c++)
            p.Set(c, r, some[(size_t)(r * 5 + c * 3) % (sizeof some / sizeof some[0])]);
    return p;
}

TLevelImage ImageOf(const TPixels& P, std::vector<int32_t>& Store)
{
    // The colours are copied into Store and the image points at Store's data, so Store must
    // outlive the image and not be resized while it is used.
    Store.assign(P.Colours.begin(), P.Colours.end());
    return TLevelImage{P.Width, P.Height, Store.data()};
}

std::string Written(const TLevelImage& Image, const char* Name)
{
    // Returns an empty string if writing fails; otherwise the bytes are copied out and the
    // writer's buffer released with free.
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!WriteLevelImage(Image, Name, &bytes, &size))
        return "";
    std::string s((const char*)bytes, size);
    free(bytes);
    return s;
}

// What SDL's readers make of the bytes (its BMP reader, SDL_image for PNG).
TPixels ReadBySdl(const std::string& Bytes, bool Png)
{
    // Neither loader closes the RWops here (SDL_LoadBMP_RW is told not to), so it is closed by
    // hand after loading.
    SDL_RWops* from = SDL_RWFromConstMem(Bytes.data(), (int)Bytes.size());
    SDL_Surface* raw = Png ? IMG_LoadPNG_RW(from) : SDL_LoadBMP_RW(from, 0);
    SDL_RWclose(from);
    // A picture SDL cannot read comes back 0 by 0, which fails the width check in the test.
    if (raw == nullptr)
        return TPixels(0, 0, 0);
    // Converted to RGBA32 so each pixel's bytes lie red, green, blue, alpha in memory; alpha is
    // not compared.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    TPixels p(s->w, s->h, 0);
    for (int32_t r = 0; r < s->h; r++)
        for (int32_t c = 0; c < s->w; c++) {
            // Rows are pitch bytes apart, which may be more than 4 * w.
            const uint8_t* px = (const uint8_t*)s->pixels + r * s->pitch + 4 * c;
            p.Set(c, r, Rgb(px[0], px[1], px[2]));
        }
    SDL_FreeSurface(s);
    return p;
}

TEST(LevelImage, AWrittenLevelReadsBackTheSameHereAndInSdl)
{
    // Widths 1, 2, 3, 4 and 9 give rows of different lengths, and so different row padding in a
    // bitmap; the upper-case name checks the ending is matched either way.
    for (const char* name : {"level.bmp", "level.png", "LEVEL.PNG"})
        for (int32_t w : {1, 2, 3, 4, 9}) {
            const std::string what = std::string(name) + ", " + std::to_string(w) + " wide";
            const TPixels want = Everything(w);
            std::vector<int32_t> store;
            const TLevelImage image = ImageOf(want, store);
            const std::string bytes = Written(image, name);
            ASSERT_FALSE(bytes.empty()) << what << ": " << LevelError;
            TRead back = Read(bytes, name);
            ASSERT_TRUE(back.Ok) << what << ": " << LevelError;
            ExpectColours(back.Image, want, what);
            // Writing the image read back must give the very same bytes, so the bytes written
            // depend only on the colours.
            EXPECT_EQ(Written(back.Image, name), bytes) << what << ": saved again, the same bytes";
            FreeLevelImage(back.Image);
            // The name's ending, not the bytes, picks SDL's PNG or BMP reader.
            const TPixels sdl = ReadBySdl(bytes, std::string(name).find("png") != std::string::npos ||
                                                     std::string(name).find("PNG") != std::string::npos);
            EXPECT_EQ(sdl.Width, w) << what;
            // SDL must see the exact colours too, compared whole as colour vectors.
            EXPECT_EQ(sdl.Colours, want.Colours) << what << ": as SDL reads it";
        }
}

TEST(LevelImage, WritingRefusesWhatCannotBeRead)
{
    const TInEnglish english;
    // store holds FourColours' 15 colours and is shared by every case, so the too-wide and
    // too-many cases pass only if the size is refused before any colour is read.
    std::vector<int32_t> store;
    const TLevelImage small = ImageOf(FourColours(), store);
    const struct {
        const char* What;
        TLevelImage Image;
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"another ending", small, "level.tga", "a level is saved as a .png or a .bmp"},
        {"no ending", small, "level", "a level is saved as a .png or a .bmp"},
        {"too wide", TLevelImage{20000, 1, store.data()}, "level.png", "image too large (at most 16384 pixels a side and 8388608 in all)"},
        {"too many cells", TLevelImage{4096, 4096, store.data()}, "level.bmp", "image too large (at most 16384 pixels a side and 8388608 in all)"},
        {"empty", TLevelImage{0, 3, store.data()}, "level.bmp", "empty or negative image size"},
        {"no colours", TLevelImage{5, 3, nullptr}, "level.png", "no picture"},
    };
    for (const auto& c : cases) {
        // bytes and size start as a non-null pointer and 7, so the test sees the writer reset them
        // to null and zero on refusal.
        uint8_t* bytes = (uint8_t*)&store;
        size_t size = 7;
        EXPECT_FALSE(WriteLevelImage(c.Image, c.Name, &bytes, &size)) << c.What;
        EXPECT_EQ(bytes, nullptr) << c.What;
        EXPECT_EQ(size, 0u) << c.What;
        EXPECT_EQ(std::string(LevelError), std::string(c.Name) + ": " + c.Reason) << c.What;
    }
}

}  // namespace
