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
    if (IndexCount > 0 && K_Renderer != nullptr)
        SDL_RenderGeometry(K_Renderer, BatchTexture, Vertices, VertexCount, Indices, IndexCount);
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

void K_BatchFan(float Cx, float Cy, const float* RimXy, int32_t Count, SDL_Color Color)
{
    if (!K_InFrame || Count < 2 || Count + 1 > MAX_VERTICES)
        return;
    const int32_t base = Reserve(nullptr, Count + 1, Count * 3);
    Put(Cx, Cy, 0, 0, Color);
    for (int32_t i = 0; i < Count; i++)
        Put(RimXy[2 * i], RimXy[2 * i + 1], 0, 0, Color);
    for (int32_t i = 0; i < Count; i++) {
        Indices[IndexCount++] = base;
        Indices[IndexCount++] = base + 1 + i;
        Indices[IndexCount++] = base + 1 + (i + 1) % Count;
    }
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

enum { MAX_SEGMENTS = 96 };

// Enough segments that the rim looks round at its size.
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
    const int32_t n = Segments(Radius);
    const float* unit = UnitCircle(n);
    float rim[MAX_SEGMENTS * 2];
    for (int32_t i = 0; i < 2 * n; i += 2) {
        rim[i] = X + Radius * unit[i];
        rim[i + 1] = Y + Radius * unit[i + 1];
    }
    if (FX & 1) {
        K_BatchFan(X, Y, rim, n, c);
        return;
    }
    for (int32_t i = 0; i < n; i++) {
        const int32_t j = (i + 1) % n;
        Band(rim[2 * i] - 0.5f, rim[2 * i + 1] - 0.5f, rim[2 * j] - 0.5f, rim[2 * j + 1] - 0.5f, c);
    }
}
