// Every drawing call ends here: triangles with per-vertex colour (tint and
// alpha) gathered into one buffer and handed to the renderer in one call,
// until the texture changes or the buffer fills.
#include <math.h>

#include "core.h"

enum { MAX_VERTICES = 32768, MAX_INDICES = MAX_VERTICES * 3 };

static SDL_Vertex Vertices[MAX_VERTICES];
static int Indices[MAX_INDICES];
static int32_t VertexCount = 0, IndexCount = 0;
static SDL_Texture* BatchTexture = nullptr;

SDL_Color K_Colour(int32_t Color, int32_t Alpha)
{
    const uint8_t a = (uint8_t)(Alpha < 0 ? 0 : Alpha > 255 ? 255 : Alpha);
    return SDL_Color{(uint8_t)(Color & 0xFF), (uint8_t)((Color >> 8) & 0xFF), (uint8_t)((Color >> 16) & 0xFF), a};
}

void K_BatchFlush(void)
{
    if (IndexCount > 0 && K_Renderer != nullptr) {
        SDL_RenderGeometry(K_Renderer, BatchTexture, Vertices, VertexCount, Indices, IndexCount);
        K_RendererBehind = true;
    }
    VertexCount = 0;
    IndexCount = 0;
}

void K_BatchReset(void)
{
    VertexCount = 0;
    IndexCount = 0;
    BatchTexture = nullptr;
}

// Room for Vertices and Indices more, with Texture; answers the first new
// vertex's number.
static int32_t Reserve(SDL_Texture* Texture, int32_t VertexNeed, int32_t IndexNeed)
{
    if (Texture != BatchTexture || VertexCount + VertexNeed > MAX_VERTICES || IndexCount + IndexNeed > MAX_INDICES) {
        K_BatchFlush();
        BatchTexture = Texture;
    }
    return VertexCount;
}

static void Put(float X, float Y, float U, float V, SDL_Color Color)
{
    Vertices[VertexCount++] = SDL_Vertex{{X, Y}, Color, {U, V}};
}

void K_BatchQuad(SDL_Texture* Texture, const float Xy[8], const float Uv[8], SDL_Color Color)
{
    if (!K_InFrame)
        return;
    const int32_t base = Reserve(Texture, 4, 6);
    for (int32_t i = 0; i < 4; i++)
        Put(Xy[2 * i], Xy[2 * i + 1], Uv[2 * i], Uv[2 * i + 1], Color);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int o : order)
        Indices[IndexCount++] = base + o;
}

// ---------------------------------------------------------------- primitives

static void Box(float X, float Y, float W, float H, SDL_Color Color)
{
    const float xy[8] = {X, Y, X + W, Y, X + W, Y + H, X, Y + H};
    const float uv[8] = {};
    K_BatchQuad(nullptr, xy, uv, Color);
}

void Pr2D_Pixel(float X, float Y, int32_t Color, int32_t Alpha)
{
    if (Alpha > 0)
        Box(X, Y, 1, 1, K_Colour(Color, Alpha));
}

// A one-pixel-wide band from (X1, Y1) to (X2, Y2).
static void Band(float X1, float Y1, float X2, float Y2, SDL_Color Color)
{
    const float dx = X2 - X1, dy = Y2 - Y1;
    const float length = SDL_sqrtf(dx * dx + dy * dy);
    if (length < 0.001f) {
        Box(X1, Y1, 1, 1, Color);
        return;
    }
    const float nx = -dy / length * 0.5f, ny = dx / length * 0.5f;
    // Pixel centres, so an axis line covers whole pixels.
    X1 += 0.5f, Y1 += 0.5f, X2 += 0.5f, Y2 += 0.5f;
    const float xy[8] = {X1 + nx, Y1 + ny, X2 + nx, Y2 + ny, X2 - nx, Y2 - ny, X1 - nx, Y1 - ny};
    const float uv[8] = {};
    K_BatchQuad(nullptr, xy, uv, Color);
}

void Pr2D_Line(float X1, float Y1, float X2, float Y2, int32_t Color, int32_t Alpha, int32_t)
{
    if (Alpha > 0)
        Band(X1, Y1, X2, Y2, K_Colour(Color, Alpha));
}

void Pr2D_Rect(float X, float Y, float W, float H, int32_t Color, int32_t Alpha, int32_t FX)
{
    if (Alpha <= 0)
        return;
    const SDL_Color c = K_Colour(Color, Alpha);
    if (FX & 1) {
        Box(X, Y, W, H, c);
        return;
    }
    // Without the fill flag: the outline, one pixel inside the box.
    Box(X, Y, W, 1, c);
    Box(X, Y + H - 1, W, 1, c);
    Box(X, Y + 1, 1, H - 2, c);
    Box(X + W - 1, Y + 1, 1, H - 2, c);
}

enum { MAX_SEGMENTS = 96, DISCS = 6 };
static const float DiscSubsamples = 4;

// Filled circles are one textured quad each, cut from a sheet of white discs
// of several sizes: far fewer triangles than a fan, and the software renderer
// draws an upright quad as a plain blit.
static const int32_t DiscDiameter[DISCS] = {4, 8, 16, 32, 64, 128};
static int32_t DiscX[DISCS];
static KTexture* DiscSheet = nullptr;

void K_DiscSheetForget(void)
{
    DiscSheet = nullptr;
}

static SDL_Surface* DrawDiscs(void)
{
    int32_t width = 0;
    for (int32_t i = 0; i < DISCS; i++) {
        DiscX[i] = width + 1;  // a clear texel around each disc keeps smoothing from bleeding
        width += DiscDiameter[i] + 2;
    }
    const int32_t height = DiscDiameter[DISCS - 1] + 2;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr)
        return nullptr;
    SDL_FillRect(s, nullptr, 0x00FFFFFF);
    for (int32_t i = 0; i < DISCS; i++) {
        const int32_t d = DiscDiameter[i];
        const float r = (float)d / 2;
        for (int32_t y = 0; y < d; y++)
            for (int32_t x = 0; x < d; x++) {
                // Coverage of the texel, from a grid of samples.
                int32_t inside = 0;
                for (int32_t sy = 0; sy < (int32_t)DiscSubsamples; sy++)
                    for (int32_t sx = 0; sx < (int32_t)DiscSubsamples; sx++) {
                        const float px = (float)x + ((float)sx + 0.5f) / DiscSubsamples - r;
                        const float py = (float)y + ((float)sy + 0.5f) / DiscSubsamples - r;
                        inside += px * px + py * py <= r * r;
                    }
                const uint32_t alpha = (uint32_t)((float)inside * 255 / (DiscSubsamples * DiscSubsamples));
                ((uint32_t*)((uint8_t*)s->pixels + (y + 1) * s->pitch))[DiscX[i] + x] = alpha << 24 | 0xFFFFFF;
            }
    }
    return s;
}

static void DrawDisc(float X, float Y, float Radius, SDL_Color Color)
{
    if (DiscSheet == nullptr)
        DiscSheet = K_TextureFromSurface(DrawDiscs(), true);
    SDL_Texture* gpu = K_TextureGpu(DiscSheet);
    if (gpu == nullptr)
        return;
    int32_t i = 0;
    while (i < DISCS - 1 && (float)DiscDiameter[i] < 2 * Radius)
        i++;
    const float xy[8] = {X - Radius, Y - Radius, X + Radius, Y - Radius, X + Radius, Y + Radius, X - Radius, Y + Radius};
    const SDL_Rect source = {DiscX[i], 1, DiscDiameter[i], DiscDiameter[i]};
    if (K_SoftwareReady() && K_SoftwareDisc(DiscSheet->Image, i, source, xy, Color))
        return;
    const float w = (float)DiscSheet->Pub.Width, h = (float)DiscSheet->Pub.Height, d = (float)DiscDiameter[i];
    const float u0 = (float)DiscX[i] / w, u1 = ((float)DiscX[i] + d) / w, v0 = 1 / h, v1 = (1 + d) / h;
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    K_BatchQuad(gpu, xy, uv, Color);
}

// Enough segments that an outline looks round at its size.
static int32_t Segments(float Radius)
{
    const int32_t n = (int32_t)(Radius * 1.5f) + 8;
    return n > MAX_SEGMENTS ? MAX_SEGMENTS : n;
}

// Points of the unit circle for N segments, worked out once per N.
static const float* UnitCircle(int32_t N)
{
    static float table[MAX_SEGMENTS + 1][MAX_SEGMENTS * 2];
    static bool ready[MAX_SEGMENTS + 1];
    if (!ready[N]) {
        for (int32_t i = 0; i < N; i++) {
            const double a = (double)i * 2 * M_PI / (double)N;
            table[N][2 * i] = (float)cos(a);
            table[N][2 * i + 1] = (float)sin(a);
        }
        ready[N] = true;
    }
    return table[N];
}

void Pr2D_Circle(float X, float Y, float Radius, int32_t Color, int32_t Alpha, int32_t, int32_t FX)
{
    if (Alpha <= 0 || !(Radius > 0) || Radius > 100000)
        return;
    const SDL_Color c = K_Colour(Color, Alpha);
    if (FX & 1) {
        DrawDisc(X, Y, Radius, c);
        return;
    }
    const int32_t n = Segments(Radius);
    const float* unit = UnitCircle(n);
    float rim[MAX_SEGMENTS * 2];
    for (int32_t i = 0; i < 2 * n; i += 2) {
        rim[i] = X + Radius * unit[i];
        rim[i + 1] = Y + Radius * unit[i + 1];
    }
    for (int32_t i = 0; i < n; i++) {
        const int32_t j = (i + 1) % n;
        Band(rim[2 * i] - 0.5f, rim[2 * i + 1] - 0.5f, rim[2 * j] - 0.5f, rim[2 * j + 1] - 0.5f, c);
    }
}
