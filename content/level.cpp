#include "level.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <type_traits>

#include <zlib.h>

#include "fpu.h"
#include "level_image.h"
#include "map_colours.h"
#include "u_const.h"

int32_t MapWidth = 0;
int32_t MapHeight = 0;
TMapCell* MapGrid = nullptr;
char LevelError[LevelErrorSize] = "";

// ---------------------------------------------------------------- the bitmap reader

enum {
    FileHeaderSize = 14,
    BI_RGB = 0,
    BI_BITFIELDS = 3,
};

// The pixels of an image as they lie in the file, rows padded to 4 bytes.
struct TBitmap {
    int32_t Width, Height;
    int32_t BytesPerPixel;
    int64_t Stride;
    bool TopDown;
    uint8_t* Pixels;    // the pixel block, Height rows of Stride bytes (the last may lack its padding)
};

static uint32_t U16(const uint8_t* B) { return (uint32_t)B[0] | (uint32_t)B[1] << 8; }
static uint32_t U32(const uint8_t* B) { return U16(B) | U16(B + 2) << 16; }
static int32_t S32(const uint8_t* B) { return (int32_t)U32(B); }

static bool Refuse(const char* Path, const char* Reason)
{
    snprintf(LevelError, sizeof LevelError, "%s: %s", Path, Reason);
    return false;
}

static bool ReadExactly(FILE* File, void* Buffer, size_t Bytes)
{
    return fread(Buffer, 1, Bytes, File) == Bytes;
}

// 32-bit pixels with colour masks are accepted when the masks are the usual
// byte order, which is what an uncompressed 32-bit image holds anyway.
static bool StandardMasks(const uint8_t* Masks)
{
    return U32(Masks) == 0x00FF0000u && U32(Masks + 4) == 0x0000FF00u && U32(Masks + 8) == 0x000000FFu;
}

// Reads the headers of the open file and checks that its pixel block is all
// there; fills everything of Image but the pixels.
static bool ReadBitmapHeader(FILE* File, const char* Path, int64_t FileSize, TBitmap& Image, int64_t& Offset)
{
    uint8_t head[FileHeaderSize + 124 + 12] = {};
    if (!ReadExactly(File, head, FileHeaderSize + 4))
        return Refuse(Path, ferror(File) ? "cannot be read" : "truncated header");
    if (head[0] != 'B' || head[1] != 'M')
        return Refuse(Path, "not a bitmap");
    const uint32_t infoSize = U32(head + FileHeaderSize);
    if (infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return Refuse(Path, "unsupported bitmap header");
    if (!ReadExactly(File, head + FileHeaderSize + 4, infoSize - 4))
        return Refuse(Path, "truncated header");
    const uint8_t* info = head + FileHeaderSize;
    const int32_t width = S32(info + 4);
    const int32_t height = S32(info + 8);
    const uint32_t planes = U16(info + 12);
    const uint32_t bits = U16(info + 14);
    const uint32_t compression = U32(info + 16);

    bool plain = planes == 1 && (bits == 24 || bits == 32) && compression == BI_RGB;
    int64_t headerEnd = FileHeaderSize + (int64_t)infoSize;
    if (planes == 1 && bits == 32 && compression == BI_BITFIELDS) {
        // A 40-byte header keeps its three masks just after itself.
        if (infoSize == 40) {
            if (!ReadExactly(File, head + FileHeaderSize + 40, 12))
                return Refuse(Path, "truncated header");
            headerEnd += 12;
        }
        plain = StandardMasks(info + 40);
    }
    if (!plain)
        return Refuse(Path, "not an uncompressed 24- or 32-bit bitmap");

    const int64_t rows = height < 0 ? -(int64_t)height : height;
    if (width <= 0 || rows == 0)
        return Refuse(Path, "empty or negative image size");
    // Refused before anything is allocated for it.
    if (width > LevelMaxSide || rows > LevelMaxSide || (int64_t)width * rows > LevelMaxCells) {
        char reason[96];
        snprintf(reason, sizeof reason, "image too large (at most %d pixels a side and %d in all)", LevelMaxSide, LevelMaxCells);
        return Refuse(Path, reason);
    }

    Image.Width = width;
    Image.Height = (int32_t)rows;
    Image.BytesPerPixel = (int32_t)bits / 8;
    Image.Stride = ((int64_t)width * bits + 31) / 32 * 4;
    Image.TopDown = height < 0;
    Offset = U32(head + 10);
    if (Offset < headerEnd)
        return Refuse(Path, "pixel data overlaps the header");
    const int64_t needed = (rows - 1) * Image.Stride + (int64_t)width * Image.BytesPerPixel;
    if (Offset > FileSize || FileSize - Offset < needed)
        return Refuse(Path, "truncated pixel data");
    return true;
}

// Opens and checks Path and reads its pixel block. On failure, LevelError
// says why and nothing is left allocated.
static bool ReadBitmap(const char* Path, TBitmap& Image)
{
    Image = TBitmap{};
    FILE* file = fopen(Path, "rb");
    if (file == nullptr)
        return Refuse(Path, errno == ENOENT ? "file not found" : "cannot be opened");
    int64_t fileSize = -1;
    if (fseek(file, 0, SEEK_END) == 0)
        fileSize = ftell(file);
    if (fileSize < 0 || fseek(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return Refuse(Path, "cannot be read");
    }
    int64_t offset = 0;
    bool ok = ReadBitmapHeader(file, Path, fileSize, Image, offset);
    if (ok) {
        const size_t bytes = (size_t)((Image.Height - 1) * Image.Stride + (int64_t)Image.Width * Image.BytesPerPixel);
        Image.Pixels = (uint8_t*)malloc(bytes);
        if (Image.Pixels == nullptr)
            ok = Refuse(Path, "out of memory");
        else if (fseek(file, (long)offset, SEEK_SET) != 0 || !ReadExactly(file, Image.Pixels, bytes))
            ok = Refuse(Path, "truncated pixel data");
    }
    fclose(file);
    if (!ok) {
        free(Image.Pixels);
        Image.Pixels = nullptr;
    }
    return ok;
}

// The colour at column C, row R (row 0 at the top): red + 256 * green + 65536 * blue.
static int32_t PixelAt(const TBitmap& Image, int32_t C, int32_t R)
{
    const int64_t row = Image.TopDown ? R : Image.Height - 1 - R;
    const uint8_t* p = Image.Pixels + row * Image.Stride + (int64_t)C * Image.BytesPerPixel;
    return p[2] + 256 * p[1] + 65536 * p[0];
}

// ---------------------------------------------------------------- the level

TLift* Lifts = nullptr;
int32_t LiftCount = 0;
static int32_t LiftCapacity = 0;
TSpawnPoint* SpawnPoints = nullptr;
int32_t SpawnPointCount = 0;
static int32_t SpawnPointCapacity = 0;
bool LevelHasStart = false;
int32_t LevelStartX = 0, LevelStartY = 0;

// Doubles the list's room when it is full; the entries move, so nobody keeps
// a pointer into these lists across a load. Answers the new zeroed entry, or
// nullptr when memory runs out.
template <typename T>
static T* GrowEntry(T*& List, int32_t& Count, int32_t& Capacity)
{
    static_assert(std::is_trivially_copyable<T>::value, "moved by realloc");
    if (Count < 0 || Count == INT32_MAX)
        return nullptr;
    if (Count >= Capacity) {
        const int32_t room = Capacity < 64 ? 64 : (Capacity > INT32_MAX / 2 ? INT32_MAX : Capacity * 2);
        T* grown = (T*)realloc(List, (size_t)room * sizeof(T));
        if (grown == nullptr)
            return nullptr;
        List = grown;
        Capacity = room;
    }
    T* entry = &List[Count++];
    *entry = T{};
    return entry;
}

TLift* NewLift(void)
{
    return GrowEntry(Lifts, LiftCount, LiftCapacity);
}

TSpawnPoint* NewSpawnPoint(void)
{
    return GrowEntry(SpawnPoints, SpawnPointCount, SpawnPointCapacity);
}

static void FreeLevelLists(void)
{
    free(Lifts);
    free(SpawnPoints);
    Lifts = nullptr;
    SpawnPoints = nullptr;
    LiftCount = LiftCapacity = SpawnPointCount = SpawnPointCapacity = 0;
}

enum { ClipsPerBox = 4 };

// Rows from a lift's bottom stop up to its top stop: the stop marker, or the
// second row of the map when there is none.
static int32_t LiftHeight(const TBitmap& Image, int32_t C, int32_t R)
{
    int32_t k = 1;
    while (R - k > 1 && PixelAt(Image, C, R - k) != ColourLiftStop)
        k++;
    return k;
}

static void AddLift(const TBitmap& Image, int32_t C, int32_t R, bool AtTop)
{
    TLift* lift = NewLift();
    if (lift == nullptr)
        return;
    lift->X = C;
    lift->Y = R;
    lift->Height = LiftHeight(Image, C, R);
    lift->AtTop = AtTop;
}

static void AddSpawnPoint(int32_t C, int32_t R, int32_t Kind)
{
    TSpawnPoint* point = NewSpawnPoint();
    if (point == nullptr)
        return;
    point->X = C;
    point->Y = R;
    point->Kind = Kind;
}

// A colour no rule names is a wall: of the material with that colour, or of
// the first material when none has it.
static void MakeWall(TMapCell& Cell, int32_t Colour)
{
    Cell.Kind = TileWall;
    Cell.Variant = 1;
    Cell.Value = MapLegend[1].HitPoints;
    for (int32_t m = 1; m <= MaterialCount; m++)
        if (MapLegend[m].Colour == Colour) {
            Cell.Variant = (uint8_t)m;
            Cell.Value = MapLegend[m].HitPoints;
            return;
        }
}

static bool InRange(int32_t Colour, int32_t First, int32_t Count)
{
    return Colour >= First && Colour < First + Count;
}

static void ReadCell(const TBitmap& Image, int32_t C, int32_t R)
{
    const int32_t v = PixelAt(Image, C, R);
    TMapCell& cell = MapCell(C, R);
    if (v == ColourPlayerStart) {
        LevelHasStart = true;
        LevelStartX = C;
        LevelStartY = R;
    } else if (v == ColourAntidote) {
        cell.Kind = TileAntidote;
    } else if (InRange(v, ColourWeapon, WeaponCount)) {
        cell.Kind = TileWeapon;
        cell.Variant = (uint8_t)(v - ColourWeapon);
    } else if (v == ColourLiftStop) {
        // the top of a shaft: open floor
    } else if (InRange(v, ColourSpawnPoint, ZombieClassCount)) {
        AddSpawnPoint(C, R, v - ColourSpawnPoint);
    } else if (v == ColourLiftAtTop || v == ColourLiftAtBottom) {
        AddLift(Image, C, R, v == ColourLiftAtTop);
    } else if (InRange(v, ColourMagazine, WeaponCount)) {
        cell.Kind = TileMagazine;
        cell.Variant = (uint8_t)(v - ColourMagazine);
        cell.Value = ClipsPerBox;
    } else if (v == ColourFloor) {
        cell.Kind = TileFloor;
    } else {
        MakeWall(cell, v);
    }
}

// The level as its file gave it, for a new game: walls shot away and pickups
// taken come back, and the lifts stand where they stood, without reading the
// file again (a frame has no time for the disk, and the file may have changed
// since the recording named its bytes).
static TMapCell* LoadedGrid = nullptr;
static TLift* LoadedLifts = nullptr;
static TSpawnPoint* LoadedSpawnPoints = nullptr;
static int32_t LoadedLiftCount = 0, LoadedSpawnPointCount = 0;

static size_t LevelGridBytes(void)
{
    return (size_t)MapWidth * (size_t)MapHeight * sizeof(TMapCell);
}

static void ForgetAsLoaded(void)
{
    free(LoadedGrid);
    free(LoadedLifts);
    free(LoadedSpawnPoints);
    LoadedGrid = nullptr;
    LoadedLifts = nullptr;
    LoadedSpawnPoints = nullptr;
    LoadedLiftCount = LoadedSpawnPointCount = 0;
}

// malloc(0) may answer nullptr: one byte at the least.
static void* CopyOf(const void* From, size_t Bytes)
{
    void* to = malloc(Bytes > 0 ? Bytes : 1);
    if (to != nullptr && Bytes > 0)
        memcpy(to, From, Bytes);
    return to;
}

static bool KeepAsLoaded(void)
{
    ForgetAsLoaded();
    LoadedGrid = (TMapCell*)CopyOf(MapGrid, LevelGridBytes());
    LoadedLifts = (TLift*)CopyOf(Lifts, (size_t)LiftCount * sizeof(TLift));
    LoadedSpawnPoints = (TSpawnPoint*)CopyOf(SpawnPoints, (size_t)SpawnPointCount * sizeof(TSpawnPoint));
    LoadedLiftCount = LiftCount;
    LoadedSpawnPointCount = SpawnPointCount;
    return LoadedGrid != nullptr && LoadedLifts != nullptr && LoadedSpawnPoints != nullptr;
}

bool LoadLevel(const char* Name)
{
    char path[160];
    snprintf(path, sizeof path, "Data/Maps/%s.bmp", Name);
    return LoadLevelFile(path);
}

bool LoadLevelFile(const char* Path)
{
    FreeLevel();
    LevelError[0] = 0;
    // Short enough that the reason always fits LevelError.
    if (strlen(Path) >= LevelErrorSize - 128)
        return Refuse("the level", "its path is too long");
    TBitmap image;
    if (!ReadBitmap(Path, image))
        return false;

    MapGrid = (TMapCell*)calloc((size_t)image.Width * (size_t)image.Height, sizeof(TMapCell));
    if (MapGrid == nullptr) {
        free(image.Pixels);
        return Refuse(Path, "out of memory");
    }
    MapWidth = image.Width;
    MapHeight = image.Height;
    for (int32_t r = 0; r < MapHeight; r++)
        for (int32_t c = 0; c < MapWidth; c++)
            ReadCell(image, c, r);
    free(image.Pixels);
    if (!KeepAsLoaded()) {
        FreeLevel();
        return Refuse(Path, "out of memory");
    }
    return true;
}

void RestoreLevel(void)
{
    if (LoadedGrid == nullptr)
        return;
    memcpy(MapGrid, LoadedGrid, LevelGridBytes());
    LiftCount = LoadedLiftCount;
    SpawnPointCount = LoadedSpawnPointCount;
    if (LiftCount > 0)
        memcpy(Lifts, LoadedLifts, (size_t)LiftCount * sizeof(TLift));
    if (SpawnPointCount > 0)
        memcpy(SpawnPoints, LoadedSpawnPoints, (size_t)SpawnPointCount * sizeof(TSpawnPoint));
}

bool LevelPlayable(const char* Path)
{
    if (!LevelHasStart)
        return Refuse(Path, "no start (paint one pixel red, 255 0 0, where the player begins)");
    for (int32_t r = LevelStartY + 1; r < MapHeight; r++)
        if (MapCell(LevelStartX, r).Kind == TileWall)
            return true;
    char reason[160];
    snprintf(reason, sizeof reason, "no floor under the start (column %d, row %d, counted from 0 at the top left): "
             "the player would fall out of the map", LevelStartX, LevelStartY);
    return Refuse(Path, reason);
}

bool LevelFileCrc(const char* Path, uint32_t* Crc)
{
    FILE* file = fopen(Path, "rb");
    if (file == nullptr)
        return Refuse(Path, "cannot be opened");
    uLong crc = crc32(0, nullptr, 0);
    unsigned char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0)
        crc = crc32(crc, chunk, (uInt)n);
    const bool bad = ferror(file) != 0;
    fclose(file);
    if (bad)
        return Refuse(Path, "cannot be read");
    *Crc = (uint32_t)crc;
    return true;
}

void FreeLevel(void)
{
    ForgetAsLoaded();
    free(MapGrid);
    MapGrid = nullptr;
    MapWidth = 0;
    MapHeight = 0;
    FreeLevelLists();
    LevelHasStart = false;
    LevelStartX = LevelStartY = 0;
}
