// Level pictures in and out: the BMP, PNG and TGA files a level is painted
// in, read into a TLevelImage with their colours exact, and a TLevelImage as
// the bytes of a BMP or a PNG. Every reader checks the picture's size in its
// header before it allocates anything for it, and every read checks that the
// bytes are there before it takes them.
#include "level_image.h"

#include <SDL.h>
#include <malloc.h>
#include <png.h>
#include <strings.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lang.h"
#include "level.h"

// Why a picture is refused; the file's name goes before each.
static const char* const TruncatedHeader = N_("truncated header");
static const char* const TruncatedPixels = N_("truncated pixel data");
static const char* const OutOfMemory = N_("out of memory");
static const char* const InexactColours =
    N_("16-bit colours cannot hold the level's exact colours (save it as a 24-bit BMP or a PNG)");
static const char* const UnreadBitmap = N_("a kind of bitmap the game does not read (save it as a 24-bit BMP or a PNG)");
static const char* const UnreadTga = N_("a kind of TGA the game does not read (save it as a PNG or a 24-bit BMP)");
static const char* const LossyPicture = N_("a JPEG picture, which changes colours as it packs them: a level needs them "
                                           "exact (save it as a PNG or a 24-bit BMP)");
static const char* const NotAPicture = N_("not a picture the game reads (a PNG, BMP or TGA)");
static const char* const TooLargeFile = N_("file too large (at most 48 MB)");
static_assert(MaxLevelFileBytes == 48 * 1024 * 1024, "TooLargeFile names the limit");

static uint32_t U16(const uint8_t* B) { return (uint32_t)B[0] | (uint32_t)B[1] << 8; }
static uint32_t U32(const uint8_t* B) { return U16(B) | U16(B + 2) << 16; }
static int32_t S32(const uint8_t* B) { return (int32_t)U32(B); }
static uint32_t U32Be(const uint8_t* B) { return (uint32_t)B[0] << 24 | (uint32_t)B[1] << 16 | (uint32_t)B[2] << 8 | B[3]; }

static int32_t Rgb(uint32_t R, uint32_t G, uint32_t B)
{
    return (int32_t)(R | G << 8 | B << 16);
}


bool LevelSizeAllowed(int64_t Width, int64_t Height, const char* Name)
{
    if (Width <= 0 || Height <= 0)
        return RefuseLevel(Name, N_("empty or negative image size"));
    if (!LevelSizeFits(Width, Height))
        return RefuseLevel(Name, N_("image too large (at most %d pixels a side and %d in all)"), MaxLevelSide,
                           MaxLevelCells);
    return true;
}

// Room in Image for Width by Height colours, once that size is allowed.
static bool MakeImage(TLevelImage& Image, int64_t Width, int64_t Height, const char* Name)
{
    if (!LevelSizeAllowed(Width, Height, Name))
        return false;
    Image.Colours = (int32_t*)malloc((size_t)(Width * Height) * sizeof(int32_t));
    if (Image.Colours == nullptr)
        return RefuseLevel(Name, OutOfMemory);
    Image.Width = (int32_t)Width;
    Image.Height = (int32_t)Height;
    return true;
}

void FreeLevelImage(TLevelImage& Image)
{
    free(Image.Colours);
    Image = TLevelImage{};
}

void GiveBackMemory(void)
{
    // glibc keeps a large block freed in its heap once it has freed one as
    // large before (its threshold for mapping a block of its own grows with
    // the largest freed): tens of megabytes the level's grid would come on top of.
    malloc_trim(0);
}

// A refusal once Image has been made: it goes, and the reason stays.
static bool RefuseImage(TLevelImage& Image, const char* Name, const char* Reason, const char* Detail = "")
{
    FreeLevelImage(Image);
    return RefuseLevel(Name, Reason, Detail);
}

// The same for a fault at one pixel: "Name: reason at column C, row R".
static bool RefuseImageAt(TLevelImage& Image, const char* Name, const char* Reason, int32_t C, int32_t R)
{
    FreeLevelImage(Image);
    return RefuseLevel(Name, N_("%s at column %d, row %d"), TrUtf8(Reason), C, R);
}

static bool EndsWith(const char* Name, const char* Ending)
{
    const size_t n = strlen(Name), e = strlen(Ending);
    return n >= e && strcasecmp(Name + n - e, Ending) == 0;
}

// ---------------------------------------------------------------- BMP

enum {
    BmpFileHeaderSize = 14,
    BmpRgb = 0,
    BmpRle8 = 1,
    BmpRle4 = 2,
    BmpBitfields = 3,
};

// What a bitmap's headers say.
struct TBmpHeader {
    int32_t Width, Height;
    bool TopDown;
    uint32_t Bits, Compression;
    int64_t Offset;         // of the pixels in the file
    int32_t Shifts[3];      // of red, green and blue in a 24- or 32-bit pixel
};

// The shift of a mask that is one whole byte, or -1.
static int32_t ByteShift(uint32_t Mask)
{
    for (int32_t s = 0; s < 32; s += 8)
        if (Mask == 0xFFu << s)
            return s;
    return -1;
}

// Reads and checks the headers; on a refusal LevelError says why.
static bool ReadBmpHeader(const uint8_t* B, size_t Size, const char* Name, TBmpHeader& H)
{
    if (Size < BmpFileHeaderSize + 4)
        return RefuseLevel(Name, TruncatedHeader);
    const uint32_t infoSize = U32(B + BmpFileHeaderSize);
    if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return RefuseLevel(Name, N_("unsupported bitmap header"));
    int64_t headerEnd = BmpFileHeaderSize + (int64_t)infoSize;
    if ((int64_t)Size < headerEnd)
        return RefuseLevel(Name, TruncatedHeader);
    const uint8_t* info = B + BmpFileHeaderSize;
    const int32_t width = S32(info + 4), height = S32(info + 8);
    const uint32_t planes = U16(info + 12);
    H.Bits = U16(info + 14);
    H.Compression = U32(info + 16);
    // Blue in the lowest byte, as a plain bitmap keeps it.
    H.Shifts[0] = 16, H.Shifts[1] = 8, H.Shifts[2] = 0;
    bool masksRead = true;
    if (H.Compression == BmpBitfields) {
        // A 40-byte header keeps its three masks just after itself.
        if (infoSize == 40) {
            headerEnd += 12;
            if ((int64_t)Size < headerEnd)
                return RefuseLevel(Name, TruncatedHeader);
        }
        for (int32_t k = 0; k < 3; k++) {
            H.Shifts[k] = ByteShift(U32(info + 40 + 4 * k));
            masksRead = masksRead && H.Shifts[k] >= 0;
        }
        masksRead = masksRead && H.Shifts[0] != H.Shifts[1] && H.Shifts[1] != H.Shifts[2] && H.Shifts[0] != H.Shifts[2];
    }
    const bool plain = (H.Bits == 24 && H.Compression == BmpRgb) ||
                       (H.Bits == 32 && (H.Compression == BmpRgb || (H.Compression == BmpBitfields && masksRead)));
    const bool palette = ((H.Bits == 1 || H.Bits == 4 || H.Bits == 8) && H.Compression == BmpRgb) ||
                         (H.Bits == 8 && H.Compression == BmpRle8) || (H.Bits == 4 && H.Compression == BmpRle4);
    if (planes == 1 && H.Bits == 16)
        return RefuseLevel(Name, InexactColours);
    if (planes != 1 || !(plain || palette))
        return RefuseLevel(Name, UnreadBitmap);
    const int64_t rows = height < 0 ? -(int64_t)height : height;
    if (!LevelSizeAllowed(width, rows, Name))
        return false;
    H.Width = width;
    H.Height = (int32_t)rows;
    H.TopDown = height < 0;
    H.Offset = U32(B + 10);
    if (H.Offset < headerEnd)
        return RefuseLevel(Name, N_("pixel data overlaps the header"));
    // Rows are padded to 4 bytes; the last one may lack its padding.
    if (H.Compression == BmpRgb || H.Compression == BmpBitfields) {
        const int64_t stride = ((int64_t)H.Width * H.Bits + 31) / 32 * 4;
        const int64_t needed = (rows - 1) * stride + ((int64_t)H.Width * H.Bits + 7) / 8;
        if (H.Offset > (int64_t)Size || (int64_t)Size - H.Offset < needed)
            return RefuseLevel(Name, TruncatedPixels);
    }
    return true;
}

// 24 and 32 bits a pixel, read here as they lie.
static bool ReadPlainBmp(const uint8_t* B, const TBmpHeader& H, const char* Name, TLevelImage& Image)
{
    if (!MakeImage(Image, H.Width, H.Height, Name))
        return false;
    const int64_t bytesPerPixel = H.Bits / 8;
    const int64_t stride = ((int64_t)H.Width * H.Bits + 31) / 32 * 4;
    for (int32_t r = 0; r < H.Height; r++) {
        const uint8_t* p = B + H.Offset + (H.TopDown ? r : H.Height - 1 - r) * stride;
        int32_t* out = &LevelColour(Image, 0, r);
        for (int32_t c = 0; c < H.Width; c++, p += bytesPerPixel) {
            const uint32_t word = bytesPerPixel == 4 ? U32(p) : U16(p) | (uint32_t)p[2] << 16;
            out[c] = Rgb(word >> H.Shifts[0] & 0xFF, word >> H.Shifts[1] & 0xFF, word >> H.Shifts[2] & 0xFF);
        }
    }
    return true;
}

// The palette's colours of an indexed surface, or the colours of any other.
static bool TakeSurface(SDL_Surface* S, const char* Name, TLevelImage& Image)
{
    const SDL_Palette* palette = S->format->palette;
    if (palette == nullptr || S->format->BitsPerPixel != 8) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(S, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba == nullptr)
            return RefuseImage(Image, Name, OutOfMemory);
        for (int32_t r = 0; r < Image.Height; r++) {
            const uint8_t* p = (const uint8_t*)rgba->pixels + (int64_t)r * rgba->pitch;
            for (int32_t c = 0; c < Image.Width; c++, p += 4)
                LevelColour(Image, c, r) = Rgb(p[0], p[1], p[2]);
        }
        SDL_FreeSurface(rgba);
        return true;
    }
    for (int32_t r = 0; r < Image.Height; r++) {
        const uint8_t* p = (const uint8_t*)S->pixels + (int64_t)r * S->pitch;
        for (int32_t c = 0; c < Image.Width; c++) {
            if (p[c] >= palette->ncolors)
                return RefuseImageAt(Image, Name, N_("a colour outside the palette"), c, r);
            const SDL_Color k = palette->colors[p[c]];
            LevelColour(Image, c, r) = Rgb(k.r, k.g, k.b);
        }
    }
    return true;
}

// 1, 4 and 8 bits a pixel with a palette, plain or run-length coded: SDL's
// reader, once the headers have been checked here.
static bool ReadPaletteBmp(const uint8_t* B, size_t Size, const TBmpHeader& H, const char* Name, TLevelImage& Image)
{
    SDL_RWops* from = SDL_RWFromConstMem(B, (int)Size);
    SDL_Surface* s = from != nullptr ? SDL_LoadBMP_RW(from, 1) : nullptr;
    if (s == nullptr) {
        return RefuseLevel(Name, N_("damaged bitmap (%s)"), SDL_GetError());
    }
    bool ok = s->w == H.Width && s->h == H.Height;
    if (!ok)
        RefuseLevel(Name, UnreadBitmap);
    ok = ok && MakeImage(Image, H.Width, H.Height, Name) && TakeSurface(s, Name, Image);
    SDL_FreeSurface(s);
    return ok;
}

static bool ReadBmp(const uint8_t* B, size_t Size, const char* Name, TLevelImage& Image)
{
    TBmpHeader h{};
    if (!ReadBmpHeader(B, Size, Name, h))
        return false;
    if (h.Bits >= 24)
        return ReadPlainBmp(B, h, Name, Image);
    return ReadPaletteBmp(B, Size, h, Name, Image);
}

// ---------------------------------------------------------------- PNG

static const uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// libpng reads from the file's bytes and says what went wrong here, never
// on standard error.
struct TPngRead {
    const uint8_t* At;
    size_t Left;
    char Error[128];
};

static void PngReadBytes(png_structp Png, png_bytep Out, size_t Count)
{
    TPngRead* from = (TPngRead*)png_get_io_ptr(Png);
    if (Count > from->Left)
        png_error(Png, "truncated");
    memcpy(Out, from->At, Count);
    from->At += Count;
    from->Left -= Count;
}

static void PngFail(png_structp Png, png_const_charp Message)
{
    TPngRead* from = (TPngRead*)png_get_error_ptr(Png);
    snprintf(from->Error, sizeof from->Error, "%s", Message);
    png_longjmp(Png, 1);
}

// The warnings are about ancillary chunks passed over; the picture is whole.
static void PngPassOver(png_structp, png_const_charp)
{
}

// Decodes the PNG into Rows, each with room for its row as red, green, blue
// and alpha bytes; colours as they are stored (no gamma). On its own in a
// function that holds nothing a longjmp from libpng could leave behind.
static bool DecodePng(TPngRead& From, png_uint_32 Width, png_uint_32 Height, png_bytep* Rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &From, PngFail, PngPassOver);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &From, PngReadBytes);
    png_set_user_limits(png, MaxLevelSide, MaxLevelSide);
    png_set_chunk_malloc_max(png, 4 * 1024 * 1024);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != Width || png_get_image_height(png, info) != Height)
        png_error(png, "its size is not the one its header gave");
    const bool alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (!alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (size_t)Width * 4)
        png_error(png, "a kind of pixel not expected");
    png_read_image(png, Rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

static bool ReadPng(const uint8_t* B, size_t Size, const char* Name, TLevelImage& Image)
{
    // The first chunk, IHDR, gives the size before libpng allocates anything.
    if (Size < sizeof PngSignature + 8 + 13)
        return RefuseLevel(Name, TruncatedHeader);
    if (memcmp(B + 12, "IHDR", 4) != 0)
        return RefuseLevel(Name, N_("damaged PNG (its first chunk is not IHDR)"));
    const png_uint_32 width = U32Be(B + 16), height = U32Be(B + 20);
    if (!MakeImage(Image, width, height, Name))
        return false;
    // Read straight into the colours, four bytes a pixel, then made colours in place.
    png_bytep* rows = (png_bytep*)malloc((size_t)height * sizeof(png_bytep));
    if (rows == nullptr)
        return RefuseImage(Image, Name, OutOfMemory);
    for (png_uint_32 r = 0; r < height; r++)
        rows[r] = (png_bytep)&LevelColour(Image, 0, (int32_t)r);
    TPngRead from{B, Size, ""};
    const bool decoded = DecodePng(from, width, height, rows);
    free(rows);
    if (!decoded) {
        return RefuseImage(Image, Name, N_("damaged PNG (%s)"), from.Error[0] != 0 ? from.Error : TrUtf8(OutOfMemory));
    }
    for (int32_t r = 0; r < Image.Height; r++)
        for (int32_t c = 0; c < Image.Width; c++) {
            int32_t& colour = LevelColour(Image, c, r);
            const uint8_t* p = (const uint8_t*)&colour;
            if (p[3] != 0xFF)
                return RefuseImageAt(Image, Name, N_("a transparent pixel (a level's colours must be opaque)"), c, r);
            colour = Rgb(p[0], p[1], p[2]);
        }
    return true;
}

// ---------------------------------------------------------------- TGA

enum {
    TgaHeaderSize = 18,
    TgaColourMapped = 1,
    TgaTrueColour = 2,
    TgaGrey = 3,
    TgaRunLength = 8,       // added to the kind
};

// How a TGA's pixels are read.
struct TTga {
    int32_t Kind;
    int32_t PixelBytes;
    bool Alpha;             // the pixels (or the map's entries) carry alpha that counts
    const uint8_t* Map;     // the colour map, for a colour-mapped picture
    int32_t MapFirst, MapLength, MapEntryBytes;
};

// The colour of the pixel P; false when it cannot be one.
static bool TgaColour(const TTga& T, const uint8_t* P, int32_t& Colour, const char*& Why)
{
    const uint8_t* bgra = P;
    int32_t bytes = T.PixelBytes;
    if (T.Kind == TgaGrey) {
        Colour = Rgb(P[0], P[0], P[0]);
        return true;
    }
    if (T.Kind == TgaColourMapped) {
        const int32_t index = P[0] - T.MapFirst;
        if (index < 0 || index >= T.MapLength) {
            Why = N_("a colour index outside the colour map");
            return false;
        }
        bgra = T.Map + (int64_t)index * T.MapEntryBytes;
        bytes = T.MapEntryBytes;
    }
    if (T.Alpha && bytes == 4 && bgra[3] != 0xFF) {
        Why = N_("a transparent pixel (a level's colours must be opaque)");
        return false;
    }
    Colour = Rgb(bgra[2], bgra[1], bgra[0]);
    return true;
}

static bool ReadTga(const uint8_t* B, size_t Size, const char* Name, TLevelImage& Image)
{
    if (Size < TgaHeaderSize)
        return RefuseLevel(Name, TruncatedHeader);
    const int32_t idLength = B[0], mapType = B[1], type = B[2], mapEntryBits = B[7];
    const int32_t width = (int32_t)U16(B + 12), height = (int32_t)U16(B + 14), depth = B[16], descriptor = B[17];
    TTga t{type & ~TgaRunLength, depth / 8, (descriptor & 0x0F) != 0, nullptr, (int32_t)U16(B + 3),
           (int32_t)U16(B + 5), (mapEntryBits + 7) / 8};
    const bool runLength = (type & TgaRunLength) != 0;
    const bool mapped = t.Kind == TgaColourMapped;
    if ((mapped && (depth == 15 || depth == 16 || mapEntryBits == 15 || mapEntryBits == 16)) ||
        (t.Kind == TgaTrueColour && (depth == 15 || depth == 16)))
        return RefuseLevel(Name, InexactColours);
    const bool known = (type & ~(TgaRunLength | 3)) == 0 && mapType <= 1 && (descriptor & 0xC0) == 0 &&
                       ((mapped && mapType == 1 && depth == 8 && (mapEntryBits == 24 || mapEntryBits == 32)) ||
                        (t.Kind == TgaTrueColour && (depth == 24 || depth == 32)) || (t.Kind == TgaGrey && depth == 8));
    if (!known)
        return RefuseLevel(Name, UnreadTga);
    const int64_t mapBytes = mapType == 1 ? (int64_t)t.MapLength * t.MapEntryBytes : 0;
    const int64_t start = TgaHeaderSize + idLength + mapBytes;
    if ((int64_t)Size < start)
        return RefuseLevel(Name, TruncatedHeader);
    t.Map = B + TgaHeaderSize + idLength;
    const int64_t pixels = (int64_t)width * height;
    if (!LevelSizeAllowed(width, height, Name))
        return false;
    if (!runLength && (int64_t)Size - start < pixels * t.PixelBytes)
        return RefuseLevel(Name, TruncatedPixels);
    if (!MakeImage(Image, width, height, Name))
        return false;
    // Pixels in the file's order: rows from the bottom unless the picture
    // says from the top, and each row from the left unless it says otherwise.
    const bool topDown = (descriptor & 0x20) != 0, rightToLeft = (descriptor & 0x10) != 0;
    const uint8_t* at = B + start;
    const uint8_t* const end = B + Size;
    int32_t colour = 0;
    int32_t left = runLength ? 0 : INT32_MAX;  // pixels of the packet still to come
    bool raw = true;                            // each pixel its own, not a run of one
    for (int64_t i = 0; i < pixels; i++, left--) {
        const int32_t fileRow = (int32_t)(i / width), fileColumn = (int32_t)(i % width);
        const int32_t r = topDown ? fileRow : height - 1 - fileRow;
        const int32_t c = rightToLeft ? width - 1 - fileColumn : fileColumn;
        bool fresh = raw;   // the pixel's bytes come next: a raw pixel, or the first of a run
        if (left == 0) {
            if (at >= end)
                return RefuseImage(Image, Name, TruncatedPixels);
            raw = (*at & 0x80) == 0;
            left = (*at++ & 0x7F) + 1;
            fresh = true;
        }
        if (fresh) {
            if (end - at < t.PixelBytes)
                return RefuseImage(Image, Name, TruncatedPixels);
            const char* why = nullptr;
            if (!TgaColour(t, at, colour, why))
                return RefuseImageAt(Image, Name, why, c, r);
            at += t.PixelBytes;
        }
        LevelColour(Image, c, r) = colour;
    }
    return true;
}

// ---------------------------------------------------------------- reading

bool ReadLevelImage(const uint8_t* Bytes, size_t Size, const char* Name, TLevelImage& Image)
{
    Image = TLevelImage{};
    LevelError[0] = 0;
    if (Size > MaxLevelFileBytes)
        return RefuseLevel(Name, TooLargeFile);
    if (Size >= 2 && Bytes[0] == 'B' && Bytes[1] == 'M')
        return ReadBmp(Bytes, Size, Name, Image);
    if (Size >= sizeof PngSignature && memcmp(Bytes, PngSignature, sizeof PngSignature) == 0)
        return ReadPng(Bytes, Size, Name, Image);
    if (Size >= 3 && Bytes[0] == 0xFF && Bytes[1] == 0xD8 && Bytes[2] == 0xFF)
        return RefuseLevel(Name, LossyPicture);
    // A TGA has no mark of its own: its name says what it is.
    if (EndsWith(Name, ".tga"))
        return ReadTga(Bytes, Size, Name, Image);
    return RefuseLevel(Name, Size < sizeof PngSignature ? TruncatedHeader : NotAPicture);
}

// The whole of an open file, at most MaxLevelFileBytes; the reason when not.
static const char* ReadWhole(FILE* File, uint8_t*& Bytes, size_t& Size)
{
    size_t capacity = 64 * 1024;
    struct stat about;
    if (fstat(fileno(File), &about) == 0 && S_ISREG(about.st_mode)) {
        if (about.st_size > MaxLevelFileBytes)
            return TooLargeFile;
        capacity = (size_t)about.st_size + 1;   // one more, to see a file that grew meanwhile
    }
    Size = 0;
    Bytes = (uint8_t*)malloc(capacity);
    while (Bytes != nullptr) {
        const size_t got = fread(Bytes + Size, 1, capacity - Size, File);
        Size += got;
        if (got == 0)
            return ferror(File) ? N_("cannot be read") : nullptr;
        if (Size > MaxLevelFileBytes)
            return TooLargeFile;
        if (Size == capacity) {
            capacity = capacity * 2 > (size_t)MaxLevelFileBytes + 1 ? (size_t)MaxLevelFileBytes + 1 : capacity * 2;
            uint8_t* grown = (uint8_t*)realloc(Bytes, capacity);
            if (grown == nullptr)
                break;
            Bytes = grown;
        }
    }
    return OutOfMemory;
}

uint32_t LevelBytesCrc(const uint8_t* Bytes, size_t Size)
{
    return (uint32_t)crc32(crc32(0, nullptr, 0), Bytes, (uInt)Size);
}

bool ReadLevelFileKeeping(const char* Path, TLevelImage& Image, uint32_t* Crc, uint8_t** Bytes, size_t* Size)
{
    Image = TLevelImage{};
    LevelError[0] = 0;
    if (Bytes != nullptr) {
        *Bytes = nullptr;
        *Size = 0;
    }
    // Short enough that the reason always fits LevelError.
    if (strlen(Path) >= LevelErrorSize - 256)
        return RefuseLevel(TrUtf8("the level"), N_("its path is too long"));
    FILE* file = fopen(Path, "rb");
    if (file == nullptr)
        return RefuseLevel(Path, errno == ENOENT ? N_("file not found") : N_("cannot be opened"));
    uint8_t* bytes = nullptr;
    size_t size = 0;
    const char* why = ReadWhole(file, bytes, size);
    fclose(file);
    if (why != nullptr) {
        free(bytes);
        return RefuseLevel(Path, why);
    }
    *Crc = LevelBytesCrc(bytes, size);
    const bool read = ReadLevelImage(bytes, size, Path, Image);
    if (read && Bytes != nullptr) {
        *Bytes = bytes;
        *Size = size;
    } else {
        free(bytes);
    }
    GiveBackMemory();
    return read;
}

bool ReadLevelFile(const char* Path, TLevelImage& Image, uint32_t* Crc)
{
    return ReadLevelFileKeeping(Path, Image, Crc, nullptr, nullptr);
}

// ---------------------------------------------------------------- writing

// Bytes that grow as they are written; Failed once memory ran out.
struct TByteBuffer {
    uint8_t* Data;
    size_t Size, Capacity;
    bool Failed;
};

// Room for Count more bytes at the end.
static bool Reserve(TByteBuffer& Out, size_t Count)
{
    if (Out.Failed)
        return false;
    if (Out.Size + Count <= Out.Capacity)
        return true;
    size_t capacity = Out.Capacity < 4096 ? 4096 : Out.Capacity;
    while (capacity < Out.Size + Count)
        capacity *= 2;
    uint8_t* grown = (uint8_t*)realloc(Out.Data, capacity);
    if (grown == nullptr) {
        Out.Failed = true;
        return false;
    }
    Out.Data = grown;
    Out.Capacity = capacity;
    return true;
}

static void PutBytes(TByteBuffer& Out, const void* Bytes, size_t Count)
{
    if (Reserve(Out, Count)) {
        memcpy(Out.Data + Out.Size, Bytes, Count);
        Out.Size += Count;
    }
}

static void PutLe(TByteBuffer& Out, uint32_t Value, int32_t Size)
{
    const uint8_t b[4] = {(uint8_t)Value, (uint8_t)(Value >> 8), (uint8_t)(Value >> 16), (uint8_t)(Value >> 24)};
    PutBytes(Out, b, (size_t)Size);
}

static void PutBe32(TByteBuffer& Out, uint32_t Value)
{
    const uint8_t b[4] = {(uint8_t)(Value >> 24), (uint8_t)(Value >> 16), (uint8_t)(Value >> 8), (uint8_t)Value};
    PutBytes(Out, b, 4);
}

// A 24-bit bitmap, rows from the bottom, every header field as the data
// generator writes it: the same picture gives the same bytes.
static void WriteBmp(const TLevelImage& Image, TByteBuffer& Out)
{
    const uint32_t stride = ((uint32_t)Image.Width * 3 + 3) & ~3u;
    const uint32_t dataSize = stride * (uint32_t)Image.Height;
    if (!Reserve(Out, 54 + (size_t)dataSize))
        return;
    PutBytes(Out, "BM", 2);
    PutLe(Out, 54 + dataSize, 4);
    PutLe(Out, 0, 4);
    PutLe(Out, 54, 4);
    PutLe(Out, 40, 4);                          // BITMAPINFOHEADER
    PutLe(Out, (uint32_t)Image.Width, 4);
    PutLe(Out, (uint32_t)Image.Height, 4);      // positive: bottom-up
    PutLe(Out, 1, 2);
    PutLe(Out, 24, 2);
    PutLe(Out, BmpRgb, 4);
    PutLe(Out, dataSize, 4);
    PutLe(Out, 2835, 4);                        // 72 dots an inch
    PutLe(Out, 2835, 4);
    PutLe(Out, 0, 4);
    PutLe(Out, 0, 4);
    for (int32_t r = Image.Height - 1; r >= 0; r--) {
        uint8_t* p = Out.Data + Out.Size;
        for (int32_t c = 0; c < Image.Width; c++, p += 3) {
            const int32_t colour = LevelColour(Image, c, r);
            p[0] = (uint8_t)(colour >> 16);
            p[1] = (uint8_t)(colour >> 8);
            p[2] = (uint8_t)colour;
        }
        memset(p, 0, stride - (uint32_t)Image.Width * 3);
        Out.Size += stride;
    }
}

// A chunk's length, type, data and CRC; the data is already at Out's end,
// from At (where its length and type were kept room for).
static void EndPngChunk(TByteBuffer& Out, size_t At)
{
    if (Out.Failed)
        return;
    const size_t length = Out.Size - At - 8;
    for (int32_t k = 0; k < 4; k++)
        Out.Data[At + k] = (uint8_t)(length >> (24 - 8 * k));
    PutBe32(Out, (uint32_t)crc32(crc32(0, nullptr, 0), Out.Data + At + 4, (uInt)(length + 4)));
}

static size_t BeginPngChunk(TByteBuffer& Out, const char* Type)
{
    const size_t at = Out.Size;
    PutBe32(Out, 0);
    PutBytes(Out, Type, 4);
    return at;
}

// Deflates Count bytes (with Flush) onto Out's end.
static bool Deflate(z_stream& Z, TByteBuffer& Out, const uint8_t* Bytes, size_t Count, int Flush)
{
    Z.next_in = (Bytef*)Bytes;
    Z.avail_in = (uInt)Count;
    for (;;) {
        if (!Reserve(Out, 65536))
            return false;
        Z.next_out = Out.Data + Out.Size;
        Z.avail_out = 65536;
        const int result = deflate(&Z, Flush);
        Out.Size += 65536 - Z.avail_out;
        if (result == Z_STREAM_END || (result == Z_OK && Z.avail_in == 0 && Z.avail_out > 0 && Flush != Z_FINISH))
            return true;
        if (result != Z_OK && result != Z_BUF_ERROR)
            return false;
    }
}

// An 8-bit RGB PNG, each row but the first filtered against the one above
// (a level's rows are much alike), deflated as it goes.
static void WritePng(const TLevelImage& Image, TByteBuffer& Out)
{
    PutBytes(Out, PngSignature, sizeof PngSignature);
    size_t chunk = BeginPngChunk(Out, "IHDR");
    PutBe32(Out, (uint32_t)Image.Width);
    PutBe32(Out, (uint32_t)Image.Height);
    const uint8_t form[5] = {8, 2, 0, 0, 0};    // 8 bits, RGB, deflate, filters, no interlace
    PutBytes(Out, form, sizeof form);
    EndPngChunk(Out, chunk);

    // Each row as it is, the one above it, and the row filtered (a filter
    // byte first, then the bytes).
    const size_t rowBytes = (size_t)Image.Width * 3;
    uint8_t* rows = (uint8_t*)malloc(3 * rowBytes + 1);
    z_stream z{};
    if (rows == nullptr || deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) {
        free(rows);
        Out.Failed = true;
        return;
    }
    chunk = BeginPngChunk(Out, "IDAT");
    uint8_t *row = rows, *above = rows + rowBytes, *filtered = rows + 2 * rowBytes;
    bool ok = !Out.Failed;
    for (int32_t r = 0; ok && r < Image.Height; r++) {
        for (int32_t c = 0; c < Image.Width; c++) {
            const int32_t colour = LevelColour(Image, c, r);
            row[3 * c] = (uint8_t)colour;
            row[3 * c + 1] = (uint8_t)(colour >> 8);
            row[3 * c + 2] = (uint8_t)(colour >> 16);
        }
        filtered[0] = r > 0 ? 2 : 0;    // Up, or None for the first row
        for (size_t k = 0; k < rowBytes; k++)
            filtered[1 + k] = (uint8_t)(r > 0 ? row[k] - above[k] : row[k]);
        ok = Deflate(z, Out, filtered, rowBytes + 1, r + 1 == Image.Height ? Z_FINISH : Z_NO_FLUSH);
        uint8_t* done = above;
        above = row;
        row = done;
    }
    deflateEnd(&z);
    free(rows);
    if (!ok)
        Out.Failed = true;
    EndPngChunk(Out, chunk);
    chunk = BeginPngChunk(Out, "IEND");
    EndPngChunk(Out, chunk);
}

bool WriteLevelImage(const TLevelImage& Image, const char* Name, uint8_t** Bytes, size_t* Size)
{
    *Bytes = nullptr;
    *Size = 0;
    LevelError[0] = 0;
    const bool png = EndsWith(Name, ".png");
    if (!png && !EndsWith(Name, ".bmp"))
        return RefuseLevel(Name, N_("a level is saved as a .png or a .bmp"));
    if (!LevelSizeAllowed(Image.Width, Image.Height, Name))
        return false;
    if (Image.Colours == nullptr)
        return RefuseLevel(Name, N_("no picture"));
    TByteBuffer out{};
    if (png)
        WritePng(Image, out);
    else
        WriteBmp(Image, out);
    if (out.Failed) {
        free(out.Data);
        return RefuseLevel(Name, OutOfMemory);
    }
    *Bytes = out.Data;
    *Size = out.Size;
    return true;
}
