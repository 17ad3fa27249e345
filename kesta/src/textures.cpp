// Textures and sprites. An image is kept in memory as loaded and becomes a
// renderer texture on first use, so loading works before the window opens
// and textures survive a new renderer.
#include <SDL_image.h>

#include <math.h>

#include <atomic>
#include <vector>

#include "core.h"

int32_t K_ColorMix = 0xFFFFFF;

static std::vector<KTexture*> Textures;  // every texture ever loaded; the engine owns them

enum { CHECKER = 32, CHECKER_CELL = 8 };

// The stand-in for a picture that could not be read: plainly wrong on screen.
static SDL_Surface* Checker(void)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, CHECKER, CHECKER, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr)
        return nullptr;
    for (int32_t y = 0; y < CHECKER; y++) {
        uint32_t* row = (uint32_t*)((uint8_t*)s->pixels + y * s->pitch);
        for (int32_t x = 0; x < CHECKER; x++)
            row[x] = ((x / CHECKER_CELL + y / CHECKER_CELL) & 1) ? 0xFF000000u : 0xFFFF00FFu;
    }
    return s;
}

// Pixels of the colour Key (red in the low byte) become transparent.
static void ApplyColourKey(SDL_Surface* Image, int32_t Key)
{
    const uint32_t rgb = (uint32_t)(Key & 0xFF) << 16 | (uint32_t)(Key & 0xFF00) | (uint32_t)((Key >> 16) & 0xFF);
    for (int32_t y = 0; y < Image->h; y++) {
        uint32_t* row = (uint32_t*)((uint8_t*)Image->pixels + y * Image->pitch);
        for (int32_t x = 0; x < Image->w; x++)
            if ((row[x] & 0xFFFFFF) == rgb)
                row[x] = 0;
    }
}

// ---------------------------------------------------------------- the decoding limit

// SDL's own allocator, wrapped: the wrappers pass everything through but,
// while a file is decoded, refuse one request beyond what the file can hold.
static SDL_malloc_func SdlMalloc;
static SDL_calloc_func SdlCalloc;
static SDL_realloc_func SdlRealloc;
static std::atomic<size_t> Limit{SIZE_MAX};   // the mixer's thread allocates too

static void* LimitedMalloc(size_t Size)
{
    return Size > Limit ? nullptr : SdlMalloc(Size);
}

static void* LimitedCalloc(size_t Count, size_t Size)
{
    if (Count != 0 && Size > Limit / Count)
        return nullptr;
    return SdlCalloc(Count, Size);
}

static void* LimitedRealloc(void* Block, size_t Size)
{
    return Size > Limit ? nullptr : SdlRealloc(Block, Size);
}

void K_DecodeLimit(int64_t FileBytes)
{
    // Installed once, over whatever SDL had: blocks from before still go to
    // the same free.
    if (SdlMalloc == nullptr) {
        SDL_free_func free;
        SDL_GetMemoryFunctions(&SdlMalloc, &SdlCalloc, &SdlRealloc, &free);
        SDL_SetMemoryFunctions(LimitedMalloc, LimitedCalloc, LimitedRealloc, free);
    }
    if (FileBytes < 0) {
        Limit = SIZE_MAX;
        return;
    }
    const uint64_t byRatio = (uint64_t)FileBytes * K_DECODE_RATIO + K_DECODE_SLACK;
    Limit = byRatio < K_MAX_DECODED_BYTES ? (size_t)byRatio : K_MAX_DECODED_BYTES;
}

static int64_t FileBytes(const char* Path)
{
    SDL_RWops* file = SDL_RWFromFile(Path, "rb");
    if (file == nullptr)
        return 0;
    const int64_t size = SDL_RWsize(file);
    SDL_RWclose(file);
    return size < 0 ? 0 : size;
}

// ---------------------------------------------------------------- loading

static SDL_Surface* ReadImage(const char* Path, int32_t TransparentColor)
{
    // The limit holds for the picture as read and as converted.
    K_DecodeLimit(FileBytes(Path));
    SDL_Surface* raw = IMG_Load(Path);
    const bool hasAlpha = raw != nullptr && (SDL_ISPIXELFORMAT_ALPHA(raw->format->format) || raw->format->palette != nullptr);
    SDL_Surface* image = raw != nullptr ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    K_DecodeLimit(-1);
    if (raw == nullptr)
        return nullptr;
    SDL_FreeSurface(raw);
    // A header may name a picture without pixels; nothing could be drawn of it.
    if (image != nullptr && (image->w <= 0 || image->h <= 0)) {
        SDL_FreeSurface(image);
        SDL_SetError("the picture is empty");
        return nullptr;
    }
    // A picture with its own alpha needs no key colour.
    if (image != nullptr && !hasAlpha && TransparentColor >= 0)
        ApplyColourKey(image, TransparentColor);
    return image;
}

KTexture* K_TextureFromSurface(SDL_Surface* Image, bool Linear)
{
    KTexture* t = new KTexture{};
    t->Image = Image;
    t->Pub.Width = Image ? Image->w : CHECKER;
    t->Pub.Height = Image ? Image->h : CHECKER;
    t->Linear = Linear;
    Textures.push_back(t);
    return t;
}

KTexture* K_TextureLoad(const char* Path, int32_t TransparentColor, int32_t Flags)
{
    SDL_Surface* image = Path != nullptr ? ReadImage(Path, TransparentColor) : nullptr;
    const bool standIn = image == nullptr;
    if (standIn) {
        K_Warn("cannot load the texture '%s': %s", Path ? Path : "(null)", SDL_GetError());
        image = Checker();
    }
    // Pictures loaded with flags are smoothed when scaled or turned; the
    // rest (the toolkit's sheets) stay crisp.
    KTexture* t = K_TextureFromSurface(image, Flags != 0);
    t->StandIn = standIn;
    return t;
}

SDL_Texture* K_TextureGpu(KTexture* Texture)
{
    if (Texture->Gpu != nullptr && Texture->Generation == K_RendererGeneration)
        return Texture->Gpu;
    Texture->Gpu = nullptr;
    if (K_Renderer == nullptr || Texture->Image == nullptr)
        return nullptr;
    Texture->Gpu = SDL_CreateTextureFromSurface(K_Renderer, Texture->Image);
    if (Texture->Gpu == nullptr)
        return nullptr;
    SDL_SetTextureBlendMode(Texture->Gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(Texture->Gpu, Texture->Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    Texture->Generation = K_RendererGeneration;
    return Texture->Gpu;
}

void K_TexturesFree(void)
{
    K_TexturesReleaseGpu();
    for (KTexture* t : Textures) {
        if (t->Image != nullptr)
            SDL_FreeSurface(t->Image);
        delete t;
    }
    Textures.clear();
    K_DiscSheetForget();
}

void K_TexturesReleaseGpu(void)
{
    for (KTexture* t : Textures) {
        if (t->Gpu != nullptr && t->Generation == K_RendererGeneration)
            SDL_DestroyTexture(t->Gpu);
        t->Gpu = nullptr;
    }
}

bool K_FrameRect(const TTexture* Texture, int32_t Frame, float* X, float* Y, float* W, float* H)
{
    int32_t fw = Texture->FrameWidth, fh = Texture->FrameHeight;
    if (fw <= 0 || fh <= 0) {
        fw = Texture->Width;
        fh = Texture->Height;
    }
    const int32_t across = fw > 0 ? Texture->Width / fw : 0;
    const int32_t down = fh > 0 ? Texture->Height / fh : 0;
    if (Frame < 1 || across <= 0 || Frame > across * down)
        return false;
    *X = (float)((Frame - 1) % across * fw);
    *Y = (float)((Frame - 1) / across * fh);
    *W = (float)fw;
    *H = (float)fh;
    return true;
}

// Texture coordinates of Start..Start+Size texels out of Total; an empty
// strip stands for the one texel line it starts on.
static void Span(float Start, float Size, float Total, float* A, float* B)
{
    if (Size == 0)
        Size = 1;
    *A = Start / Total;
    *B = (Start + Size) / Total;
}

// Only turned sprites need it, and few textures are turned: found on the
// first such draw, not for every picture loaded.
static const SDL_Rect& Seen(KTexture* Texture)
{
    if (!Texture->SeenKnown) {
        Texture->Seen = Texture->Image ? K_SeenBox(Texture->Image) : SDL_Rect{};
        Texture->SeenKnown = true;
    }
    return Texture->Seen;
}

void K_DrawTexels(KTexture* Texture, float X, float Y, float W, float H, float Sx, float Sy, float Sw, float Sh,
                  int32_t Alpha, float Angle, int32_t FX, int32_t Color)
{
    if (Texture == nullptr || Alpha <= 0 || !K_InFrame)
        return;
    SDL_Texture* gpu = K_TextureGpu(Texture);
    if (gpu == nullptr)
        return;
    float u0, u1, v0, v1;
    Span(Sx, Sw, (float)Texture->Pub.Width, &u0, &u1);
    Span(Sy, Sh, (float)Texture->Pub.Height, &v0, &v1);
    if (FX & FX_MIRROR) {
        const float u = u0;
        u0 = u1;
        u1 = u;
    }
    const float hw = W / 2, hh = H / 2, cx = X + hw, cy = Y + hh;
    const float corners[8] = {-hw, -hh, hw, -hh, hw, hh, -hw, hh};
    float xy[8];
    if (Angle == 0) {
        for (int32_t i = 0; i < 8; i += 2) {
            xy[i] = cx + corners[i];
            xy[i + 1] = cy + corners[i + 1];
        }
    } else {
        // y grows downwards, so a positive angle turns clockwise on screen.
        const double rad = (double)Angle * M_PI / 180.0;
        const float c = (float)cos(rad), s = (float)sin(rad);
        for (int32_t i = 0; i < 8; i += 2) {
            xy[i] = cx + corners[i] * c - corners[i + 1] * s;
            xy[i + 1] = cy + corners[i] * s + corners[i + 1] * c;
        }
    }
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    const SDL_Color colour = K_Colour(Color, Alpha);
    if (Angle != 0 && K_SoftwareReady() && K_SoftwareQuad(Texture->Image, Seen(Texture), xy, uv, colour))
        return;
    K_BatchQuad(gpu, xy, uv, colour);
}

static KTexture* Internal(PTexture Texture)
{
    // The handle is the first member of the engine's record.
    return reinterpret_cast<KTexture*>(Texture);
}

static int32_t Tint(int32_t FX)
{
    return (FX & FX_COLORMIX) ? K_ColorMix : 0xFFFFFF;
}

PTexture Tex_LoadFromFile(const char* FileName, int32_t TransparentColor, int32_t Flags)
{
    return &K_TextureLoad(FileName, TransparentColor, Flags)->Pub;
}

void Tex_SetFramesSize(PTexture Texture, int32_t FrameWidth, int32_t FrameHeight)
{
    if (Texture == nullptr || FrameWidth <= 0 || FrameHeight <= 0)
        return;
    Texture->FrameWidth = FrameWidth;
    Texture->FrameHeight = FrameHeight;
}

void FX_SetColorMix(int32_t Color)
{
    K_ColorMix = Color;
}

void SSprite_Draw(PTexture Texture, float X, float Y, float W, float H, int32_t Alpha, float Angle, int32_t FX)
{
    if (Texture == nullptr)
        return;
    K_DrawTexels(Internal(Texture), X, Y, W, H, 0, 0, (float)Texture->Width, (float)Texture->Height, Alpha, Angle, FX, Tint(FX));
}

void ASprite_Draw(PTexture Texture, float X, float Y, float W, float H, int32_t Frame, int32_t Alpha, float Angle, int32_t FX)
{
    float sx, sy, sw, sh;
    if (Texture == nullptr || !K_FrameRect(Texture, Frame, &sx, &sy, &sw, &sh))
        return;
    K_DrawTexels(Internal(Texture), X, Y, W, H, sx, sy, sw, sh, Alpha, Angle, FX, Tint(FX));
}

void CSprite_Draw(PTexture Texture, float X, float Y, float W, float H, TKERect Source, int32_t Alpha, float Angle, int32_t FX)
{
    if (Texture == nullptr)
        return;
    K_DrawTexels(Internal(Texture), X, Y, W, H, Source.X, Source.Y, Source.W, Source.H, Alpha, Angle, FX, Tint(FX));
}

enum { MAX_TILES = 1 << 16 };

void STile_Draw(PTexture Texture, float X, float Y, float W, float H, int32_t Across, int32_t Down, int32_t Alpha, int32_t FX)
{
    if (Texture == nullptr || Across <= 0 || Down <= 0 || (int64_t)Across * Down > MAX_TILES)
        return;
    for (int32_t row = 0; row < Down; row++)
        for (int32_t col = 0; col < Across; col++)
            K_DrawTexels(Internal(Texture), X + (float)col * W, Y + (float)row * H, W, H, 0, 0, (float)Texture->Width,
                         (float)Texture->Height, Alpha, 0, FX, Tint(FX));
}
