#include "level.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <type_traits>

#include "fpu.h"
#include "lang.h"
#include "map_colours.h"
#include "u_const.h"

int32_t MapWidth = 0;
int32_t MapHeight = 0;
TMapCell* MapGrid = nullptr;
char LevelError[LevelErrorSize] = "";

bool RefuseLevel(const char* Name, const char* Format, ...)
{
    const int n = snprintf(LevelError, sizeof LevelError, "%s: ", Name);
    if (n < 0 || (size_t)n >= sizeof LevelError)
        return false;
    va_list args;
    va_start(args, Format);
    vsnprintf(LevelError + n, sizeof LevelError - (size_t)n, TrUtf8(Format), args);
    va_end(args);
    return false;
}

// ---------------------------------------------------------------- the lists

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

// ---------------------------------------------------------------- the cells as loaded

// The level as its picture gave it, for a new game (walls shot away and
// pickups taken come back, the lifts stand where they stood) without reading
// the file again: a frame has no time for the disk, and the file may have
// changed since the recording named its bytes. A loaded cell is one of a few
// kinds, so one byte a cell keeps it (in the grid's order), a code:
enum {
    CodeFloor = 0,
    CodeWall = 1,                               // + material - 1: 1..13
    CodeAntidote = CodeWall + MaterialCount,
    CodeWeapon = CodeAntidote + 1,              // + the weapon's row
    CodeMagazine = CodeWeapon + WeaponCount,    // + the weapon's row
    CodeCount = CodeMagazine + WeaponCount,
};
static_assert(CodeCount <= 256, "a code is one byte");

enum { ClipsPerBox = 4 };

static uint8_t* LoadedCodes = nullptr;
static TLift* LoadedLifts = nullptr;
static TSpawnPoint* LoadedSpawnPoints = nullptr;
static int32_t LoadedLiftCount = 0, LoadedSpawnPointCount = 0;

// The cell a code stands for.
static TMapCell CellOfCode(int32_t Code)
{
    if (Code >= CodeMagazine)
        return TMapCell{TileMagazine, (uint8_t)(Code - CodeMagazine), ClipsPerBox};
    if (Code >= CodeWeapon)
        return TMapCell{TileWeapon, (uint8_t)(Code - CodeWeapon), 0};
    if (Code == CodeAntidote)
        return TMapCell{TileAntidote, 0, 0};
    if (Code >= CodeWall) {
        const int32_t material = Code - CodeWall + 1;
        return TMapCell{TileWall, (uint8_t)material, MapLegend[material].HitPoints};
    }
    return TMapCell{};
}

// A colour no rule names is a wall: of the material with that colour, or of
// the first material when none has it.
static uint8_t WallCode(int32_t Colour)
{
    for (int32_t m = 1; m <= MaterialCount; m++)
        if (MapLegend[m].Colour == Colour)
            return (uint8_t)(CodeWall + m - 1);
    return CodeWall;
}

TMapCell MapCellOfColour(int32_t Colour)
{
    int32_t variant = 0;
    switch (MarkOfColour(Colour, variant)) {
    case MarkAntidote: return CellOfCode(CodeAntidote);
    case MarkWeapon: return CellOfCode(CodeWeapon + variant);
    case MarkMagazine: return CellOfCode(CodeMagazine + variant);
    case MarkWall: return CellOfCode(WallCode(Colour));
    default: return CellOfCode(CodeFloor);
    }
}

static void ForgetAsLoaded(void)
{
    free(LoadedCodes);
    free(LoadedLifts);
    free(LoadedSpawnPoints);
    LoadedCodes = nullptr;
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

static bool KeepListsAsLoaded(void)
{
    LoadedLifts = (TLift*)CopyOf(Lifts, (size_t)LiftCount * sizeof(TLift));
    LoadedSpawnPoints = (TSpawnPoint*)CopyOf(SpawnPoints, (size_t)SpawnPointCount * sizeof(TSpawnPoint));
    LoadedLiftCount = LiftCount;
    LoadedSpawnPointCount = SpawnPointCount;
    return LoadedLifts != nullptr && LoadedSpawnPoints != nullptr;
}

void RestoreLevel(void)
{
    if (LoadedCodes == nullptr || MapGrid == nullptr)
        return;
    TMapCell cells[CodeCount];
    for (int32_t code = 0; code < CodeCount; code++)
        cells[code] = CellOfCode(code);
    const int64_t count = (int64_t)MapWidth * MapHeight;
    for (int64_t i = 0; i < count; i++)
        MapGrid[i] = cells[LoadedCodes[i]];
    LiftCount = LoadedLiftCount;
    SpawnPointCount = LoadedSpawnPointCount;
    if (LiftCount > 0)
        memcpy(Lifts, LoadedLifts, (size_t)LiftCount * sizeof(TLift));
    if (SpawnPointCount > 0)
        memcpy(SpawnPoints, LoadedSpawnPoints, (size_t)SpawnPointCount * sizeof(TSpawnPoint));
}

// ---------------------------------------------------------------- the loader

// What the pass over the picture keeps besides the codes.
struct TLoadPass {
    const char* Name;
    int32_t* StopAbove;     // each column's upper stop so far (SeeUpperStop)
};

// Rows from a lift's lower stop up to its upper stop; at least 1.
static int32_t LiftHeight(const TLoadPass& Pass, int32_t C, int32_t R)
{
    const int32_t height = R - Pass.StopAbove[C];
    return height > 1 ? height : 1;
}

// A list the game keeps is full at Most: the mark at (C, R) is one too many.
// Format says what, with %d for the most, the column and the row.
static bool RefuseOneTooMany(const TLoadPass& Pass, const char* Format, int32_t Most, int32_t C, int32_t R)
{
    return RefuseLevel(Pass.Name, Format, Most, C, R);
}

static bool AddLift(const TLoadPass& Pass, int32_t C, int32_t R, bool AtTop)
{
    if (LiftCount >= MaxLevelLifts)
        return RefuseOneTooMany(Pass, N_("too many lifts (at most %d; one more at column %d, row %d)"), MaxLevelLifts, C, R);
    TLift* lift = NewLift();
    if (lift == nullptr)
        return RefuseLevel(Pass.Name, N_("out of memory"));
    lift->X = C;
    lift->Y = R;
    lift->Height = LiftHeight(Pass, C, R);
    lift->AtTop = AtTop;
    return true;
}

static bool AddSpawnPoint(const TLoadPass& Pass, int32_t C, int32_t R, int32_t Kind)
{
    if (SpawnPointCount >= MaxLevelSpawnPoints)
        return RefuseOneTooMany(Pass, N_("too many spawn places (at most %d; one more at column %d, row %d)"),
                                MaxLevelSpawnPoints, C, R);
    TSpawnPoint* point = NewSpawnPoint();
    if (point == nullptr)
        return RefuseLevel(Pass.Name, N_("out of memory"));
    point->X = C;
    point->Y = R;
    point->Kind = Kind;
    return true;
}

// The code of the pixel at column C, row R, with what it marks besides
// (start, spawn place, lift) taken down; false when a list is full.
static bool ReadPixel(TLoadPass& Pass, int32_t Colour, int32_t C, int32_t R, uint8_t& Code)
{
    int32_t variant = 0;
    Code = CodeFloor;
    switch (MarkOfColour(Colour, variant)) {
    case MarkOpen:
        return true;
    case MarkStart:
        LevelHasStart = true;
        LevelStartX = C;
        LevelStartY = R;
        return true;
    case MarkAntidote:
        Code = CodeAntidote;
        return true;
    case MarkWeapon:
        Code = (uint8_t)(CodeWeapon + variant);
        return true;
    case MarkMagazine:
        Code = (uint8_t)(CodeMagazine + variant);
        return true;
    case MarkLiftStop:
        // The top of a shaft, open floor.
        SeeUpperStop(Pass.StopAbove, C, R);
        return true;
    case MarkSpawnPoint:
        return AddSpawnPoint(Pass, C, R, variant);
    case MarkLiftAtTop:
    case MarkLiftAtBottom:
        return AddLift(Pass, C, R, Colour == ColourLiftAtTop);
    case MarkWall:
        break;
    }
    Code = WallCode(Colour);
    return true;
}

// One pass over the picture, row by row from the top (the order the lists
// keep), into the codes; every column remembers its nearest upper stop, so
// the pass is linear in the pixels whatever the lifts.
static bool ReadPicture(const TLevelImage& Image, const char* Name)
{
    const int32_t w = Image.Width, h = Image.Height;
    LoadedCodes = (uint8_t*)malloc((size_t)w * (size_t)h);
    TLoadPass pass{Name, (int32_t*)malloc((size_t)w * sizeof(int32_t))};
    bool ok = LoadedCodes != nullptr && pass.StopAbove != nullptr;
    if (!ok)
        RefuseLevel(Name, N_("out of memory"));
    for (int32_t c = 0; ok && c < w; c++)
        pass.StopAbove[c] = LiftShaftTop;
    for (int32_t r = 0; ok && r < h; r++) {
        const int32_t* row = &LevelColour(Image, 0, r);
        for (int32_t c = 0; ok && c < w; c++)
            ok = ReadPixel(pass, row[c], c, r, LoadedCodes[(int64_t)c * h + r]);
    }
    free(pass.StopAbove);
    return ok;
}

bool LoadLevelImage(TLevelImage& Image, const char* Name)
{
    FreeLevel();
    LevelError[0] = 0;
    if (Image.Colours == nullptr || !LevelSizeAllowed(Image.Width, Image.Height, Name)) {
        if (LevelError[0] == 0)
            RefuseLevel(Name, N_("no picture"));
        FreeLevelImage(Image);
        return false;
    }
    bool ok = ReadPicture(Image, Name);
    const int32_t w = Image.Width, h = Image.Height;
    // The picture goes before the grid comes: the two together are the most
    // memory a large level would ever take.
    FreeLevelImage(Image);
    GiveBackMemory();
    if (ok) {
        MapGrid = (TMapCell*)malloc((size_t)w * (size_t)h * sizeof(TMapCell));
        ok = MapGrid != nullptr && KeepListsAsLoaded();
        if (!ok)
            RefuseLevel(Name, N_("out of memory"));
    }
    if (!ok) {
        FreeLevel();
        return false;
    }
    MapWidth = w;
    MapHeight = h;
    RestoreLevel();
    return true;
}

bool LoadLevelFile(const char* Path)
{
    FreeLevel();
    LevelError[0] = 0;
    TLevelImage image{};
    uint32_t crc = 0;
    return ReadLevelFile(Path, image, &crc) && LoadLevelImage(image, Path);
}

void MapFilePath(const char* Name, char* Out, size_t Size)
{
    snprintf(Out, Size, "Data/Maps/%s.bmp", Name);
}

bool LoadLevel(const char* Name)
{
    char path[160];
    MapFilePath(Name, path, sizeof path);
    return LoadLevelFile(path);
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
