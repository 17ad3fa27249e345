/*
 * Holds straight-alpha float RGBA pictures and the tools that build them: compositing, resampling,
 * signed distance shapes, seeded randomness and noise, and byte-level TGA, PNG and BMP writers.
 * Blend is the one compositing step; Paste and Outline go through it, while Put and Crop copy
 * pixels unblended. Resize works in premultiplied colour so clear texels add no hue to the result.
 * The writers build the whole file in memory and then hand it to WriteBytes, which creates missing
 * folders first; the PNG writer uses zlib only for its checksums and stores the pixel data
 * uncompressed.
 */
#include "image.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <zlib.h>

TImage NewImage(int32_t W, int32_t H, TColour Fill)
{
    TImage img;
    img.W = W;
    img.H = H;
    // The count is taken as size_t before multiplying, so a large W times H is not computed in
    // 32-bit int.
    img.Px.assign((size_t)W * H, Fill);
    return img;
}

TColour Rgb(int32_t R, int32_t G, int32_t B, float A)
{
    // Maps 0..255 to 0..1 without clamping, e.g. 255 gives 1.0 and 128 gives about 0.502.
    return {R / 255.0f, G / 255.0f, B / 255.0f, A};
}

TColour Grey(float V, float A)
{
    return {V, V, V, A};
}

TColour Mix(TColour A, TColour B, float T)
{
    // T is not clamped: 0 gives A, 1 gives B, and values outside 0..1 extrapolate; alpha is mixed
    // along with the colour.
    return {A.r + (B.r - A.r) * T, A.g + (B.g - A.g) * T, A.b + (B.b - A.b) * T, A.a + (B.a - A.a) * T};
}

TColour Shade(TColour C, float Factor)
{
    // The channels are clamped, so a Factor above 1 brightens without going past 1; alpha is left
    // unchanged.
    return {Clamp01(C.r * Factor), Clamp01(C.g * Factor), Clamp01(C.b * Factor), C.a};
}

TColour WithAlpha(TColour C, float A)
{
    C.a = A;
    return C;
}

float Clamp01(float V)
{
    return V < 0 ? 0 : V > 1 ? 1 : V;
}

float SmoothStep(float E0, float E1, float X)
{
    // E0 = 0.55, E1 = 0.8, X = 0.675 gives t = 0.5 and the result 0.5; X at or beyond either edge
    // gives exactly 0 or 1.
    const float t = Clamp01((X - E0) / (E1 - E0));
    return t * t * (3 - 2 * t);
}

void Blend(TImage& Img, int32_t X, int32_t Y, TColour C, float Cover)
{
    if (X < 0 || Y < 0 || X >= Img.W || Y >= Img.H)
        return;
    TColour& d = At(Img, X, Y);
    // Straight-alpha source-over. Red at Cover 0.5 over a clear pixel gives sa 0.5, keep 0, so the
    // result is pure red at alpha 0.5; over opaque white, keep is 0.5, oa is 1, and green becomes
    // 0.5.
    const float sa = Clamp01(C.a * Cover);
    // Returning here also keeps oa from being zero, which would otherwise divide by zero when the
    // destination is clear too.
    if (sa <= 0)
        return;
    const float keep = d.a * (1 - sa);
    const float oa = sa + keep;
    d.r = (C.r * sa + d.r * keep) / oa;
    d.g = (C.g * sa + d.g * keep) / oa;
    d.b = (C.b * sa + d.b * keep) / oa;
    d.a = oa;
}

void Paste(TImage& Dst, const TImage& Src, int32_t X, int32_t Y)
{
    for (int32_t y = 0; y < Src.H; y++)
        for (int32_t x = 0; x < Src.W; x++)
            Blend(Dst, X + x, Y + y, At(Src, x, y));
}

// Unlike Paste, alpha is replaced rather than composited, so clear Src pixels clear Dst.
void Put(TImage& Dst, const TImage& Src, int32_t X, int32_t Y)
{
    for (int32_t y = 0; y < Src.H; y++)
        for (int32_t x = 0; x < Src.W; x++)
            if (X + x >= 0 && Y + y >= 0 && X + x < Dst.W && Y + y < Dst.H)
                At(Dst, X + x, Y + y) = At(Src, x, y);
}

TImage Crop(const TImage& Src, int32_t X, int32_t Y, int32_t W, int32_t H)
{
    // Pixels that fall outside Src stay fully clear, from NewImage's default fill.
    TImage out = NewImage(W, H);
    for (int32_t y = 0; y < H; y++)
        for (int32_t x = 0; x < W; x++)
            if (X + x >= 0 && Y + y >= 0 && X + x < Src.W && Y + y < Src.H)
                At(out, x, y) = At(Src, X + x, Y + y);
    return out;
}

TImage Enlarge(const TImage& Src, int32_t Factor)
{
    TImage out = NewImage(Src.W * Factor, Src.H * Factor);
    for (int32_t y = 0; y < out.H; y++)
        for (int32_t x = 0; x < out.W; x++)
            At(out, x, y) = At(Src, x / Factor, y / Factor);
    return out;
}

// Premultiplied sample at a texel, clamped to the edges.
static TColour Premul(const TImage& Src, int32_t X, int32_t Y)
{
    // Clamping repeats the edge texels, so bilinear taps just past the border read the border
    // itself.
    X = std::clamp(X, 0, Src.W - 1);
    Y = std::clamp(Y, 0, Src.H - 1);
    const TColour c = At(Src, X, Y);
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

static TColour Unpremul(TColour S)
{
    // A near-zero alpha would blow the division up, so such samples come back as transparent
    // black.
    if (S.a <= 1e-6f)
        return {};
    return {S.r / S.a, S.g / S.a, S.b / S.a, S.a};
}

TImage Resize(const TImage& Src, int32_t W, int32_t H)
{
    TImage out = NewImage(W, H);
    const float sx = (float)Src.W / W, sy = (float)Src.H / H;
    for (int32_t y = 0; y < H; y++)
        for (int32_t x = 0; x < W; x++) {
            TColour acc{};
            // Box averaging is used only when both axes shrink; any axis that enlarges sends the
            // whole pixel down the bilinear branch.
            if (sx >= 1 && sy >= 1) {
                // Source span for output column x. Going from 256 to 64, sx is 4, so x = 3 covers
                // columns 12..15 and n is 16; the max keeps at least one texel for uneven ratios.
                const int32_t x0 = (int32_t)(x * sx), x1 = std::max(x0 + 1, (int32_t)((x + 1) * sx));
                const int32_t y0 = (int32_t)(y * sy), y1 = std::max(y0 + 1, (int32_t)((y + 1) * sy));
                for (int32_t v = y0; v < y1; v++)
                    for (int32_t u = x0; u < x1; u++) {
                        const TColour p = Premul(Src, u, v);
                        acc.r += p.r, acc.g += p.g, acc.b += p.b, acc.a += p.a;
                    }
                const float n = (float)((x1 - x0) * (y1 - y0));
                acc = {acc.r / n, acc.g / n, acc.b / n, acc.a / n};
            } else {
                // Maps pixel centres to pixel centres. Enlarging 2 to 4 gives sx 0.5, so x = 0
                // reads fx = -0.25: ix is -1, clamped to column 0, with tx 0.75.
                const float fx = (x + 0.5f) * sx - 0.5f, fy = (y + 0.5f) * sy - 0.5f;
                const int32_t ix = (int32_t)std::floor(fx), iy = (int32_t)std::floor(fy);
                const float tx = fx - ix, ty = fy - iy;
                const TColour a = Premul(Src, ix, iy), b = Premul(Src, ix + 1, iy);
                const TColour c = Premul(Src, ix, iy + 1), d = Premul(Src, ix + 1, iy + 1);
                acc = Mix(Mix(a, b, tx), Mix(c, d, tx), ty);
            }
            // Averaging premultiplied values and dividing once means a clear neighbour lowers
            // alpha but does not darken the colour.
            At(out, x, y) = Unpremul(acc);
        }
    return out;
}

void Outline(TImage& Img, TColour C, float Strength)
{
    // The rim takes, at each pixel, the largest neighbouring alpha in the 3 by 3 block, with
    // diagonals weighted 0.6; the original is then pasted over it, so the rim shows only where the
    // shape is not opaque.
    TImage rim = NewImage(Img.W, Img.H);
    for (int32_t y = 0; y < Img.H; y++)
        for (int32_t x = 0; x < Img.W; x++) {
            float m = 0;
            for (int32_t dy = -1; dy <= 1; dy++)
                for (int32_t dx = -1; dx <= 1; dx++) {
                    const int32_t u = x + dx, v = y + dy;
                    if (u < 0 || v < 0 || u >= Img.W || v >= Img.H)
                        continue;
                    const float w = (dx != 0 && dy != 0) ? 0.6f : 1.0f;
                    m = std::max(m, At(Img, u, v).a * w);
                }
            At(rim, x, y) = WithAlpha(C, C.a * m * Strength);
        }
    Paste(rim, Img, 0, 0);
    Img = rim;
}

// ---- distance functions ------------------------------------------------------------

float SdCircle(float X, float Y, float Cx, float Cy, float R)
{
    return std::hypot(X - Cx, Y - Cy) - R;
}

float SdEllipse(float X, float Y, float Cx, float Cy, float Rx, float Ry)
{
    // Scaled circle distance: exact enough for the small ellipses drawn here.
    const float dx = (X - Cx) / Rx, dy = (Y - Cy) / Ry;
    const float k = std::hypot(dx, dy);
    // Zero exactly on the ellipse and signed correctly, but scaled by the smaller radius: with Rx
    // 4 and Ry 2, the point 8 to the right of the centre gives 2 while its true distance is 4.
    return (k - 1) * std::min(Rx, Ry);
}

float SdCapsule(float X, float Y, float Ax, float Ay, float Bx, float By, float Ra, float Rb)
{
    const float px = X - Ax, py = Y - Ay, bx = Bx - Ax, by = By - Ay;
    const float len2 = bx * bx + by * by;
    // t projects the point onto the segment, clamped to its ends; a zero-length segment becomes a
    // circle of radius Ra.
    const float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - bx * t, py - by * t) - (Ra + (Rb - Ra) * t);
}

float SdBox(float X, float Y, float X0, float Y0, float X1, float Y1, float Round)
{
    const float cx = (X0 + X1) / 2, cy = (Y0 + Y1) / 2;
    // The half-extents shrink by Round and Round is subtracted at the end, so the outer box stays
    // X0..X1 with rounded corners. For the box 0..10 with Round 2, the corner point (10, 10) gives
    // q = (2, 2) and a distance of about 0.83, outside.
    const float hx = (X1 - X0) / 2 - Round, hy = (Y1 - Y0) / 2 - Round;
    const float qx = std::fabs(X - cx) - hx, qy = std::fabs(Y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // Inside, the first term is zero and this term is minus the distance to the nearest side.
    return outside + std::min(std::max(qx, qy), 0.0f) - Round;
}

float SdPolygon(float X, float Y, const float* Pts, int32_t N)
{
    // Squared distances are compared and the square root is taken once at the end; the first
    // vertex only seeds the minimum.
    float d = (X - Pts[0]) * (X - Pts[0]) + (Y - Pts[1]) * (Y - Pts[1]);
    bool inside = false;
    for (int32_t i = 0, j = N - 1; i < N; j = i, i++) {
        const float xi = Pts[2 * i], yi = Pts[2 * i + 1], xj = Pts[2 * j], yj = Pts[2 * j + 1];
        const float ex = xj - xi, ey = yj - yi, wx = X - xi, wy = Y - yi;
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // An edge flips inside when it crosses the horizontal line through the point to its right;
        // the straddle test leaves out horizontal edges, so yj - yi is never zero here.
        if (((yi > Y) != (yj > Y)) && (X < (xj - xi) * (Y - yi) / (yj - yi) + xi))
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

// ---- noise -----------------------------------------------------------------------------

TRandom NewRandom(uint64_t Seed)
{
    // The multiplier is odd, so distinct seeds always give distinct starting states.
    return {Seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull};
}

uint32_t NextU32(TRandom& R)
{
    // splitmix64
    uint64_t z = (R.State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (uint32_t)((z ^ (z >> 31)) >> 32);
}

float NextFloat(TRandom& R)
{
    // The top 24 bits over 2^24 give steps of 2^-24 that a float holds exactly; the largest value
    // is (2^24 - 1) / 2^24, below 1.
    return (NextU32(R) >> 8) / 16777216.0f;
}

float NextRange(TRandom& R, float Lo, float Hi)
{
    return Lo + (Hi - Lo) * NextFloat(R);
}

int32_t NextInt(TRandom& R, int32_t N)
{
    // N must be positive; zero would divide by zero.
    return (int32_t)(NextU32(R) % (uint32_t)N);
}

static uint32_t HashU32(int32_t X, int32_t Y, uint32_t Seed)
{
    // The two coordinates and the seed are folded into one word, and the shift-multiply rounds
    // that follow spread each input bit across the result.
    uint32_t h = (uint32_t)X * 0x8DA6B343u ^ (uint32_t)Y * 0xD8163841u ^ Seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Hash01(int32_t X, int32_t Y, uint32_t Seed)
{
    return (HashU32(X, Y, Seed) >> 8) / 16777216.0f;
}

float ValueNoise(float X, float Y, float Scale, uint32_t Seed)
{
    const float fx = X / Scale, fy = Y / Scale;
    const int32_t ix = (int32_t)std::floor(fx), iy = (int32_t)std::floor(fy);
    float tx = fx - ix, ty = fy - iy;
    // Smooth fade: X = 10 with Scale 4 gives fx 2.5, cell 2 and weight 0.5; the fade has zero
    // slope at cell edges, so no creases appear.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash01(ix, iy, Seed), b = Hash01(ix + 1, iy, Seed);
    const float c = Hash01(ix, iy + 1, Seed), d = Hash01(ix + 1, iy + 1, Seed);
    // This is a bilinear blend of the four corner hashes: top row, bottom row, then between them
    // by ty.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float X, float Y, float Scale, int32_t Octaves, uint32_t Seed)
{
    // Each octave has half the amplitude and half the cell size of the one before, and its own
    // seed. Three octaves weigh 0.5, 0.25 and 0.125, and dividing by their total of 0.875 keeps
    // the sum in 0..1.
    float sum = 0, amp = 0.5f, total = 0;
    for (int32_t i = 0; i < Octaves; i++) {
        sum += ValueNoise(X, Y, Scale, Seed + 101u * i) * amp;
        total += amp;
        amp *= 0.5f;
        Scale *= 0.5f;
    }
    return sum / total;
}

float TileNoise(float X, float Y, int32_t Cells, int32_t Period, uint32_t Seed)
{
    // With Cells 4 and Period 64, X = 80 falls in cell 5, which wraps to cell 1, the same cell as
    // X = 16, so the pattern repeats.
    const float fx = X * Cells / Period, fy = Y * Cells / Period;
    const int32_t ix = (int32_t)std::floor(fx), iy = (int32_t)std::floor(fy);
    float tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // The double modulo keeps negative cells in range: -1 with Cells 4 becomes 3.
    auto wrap = [Cells](int32_t V) { return ((V % Cells) + Cells) % Cells; };
    const float a = Hash01(wrap(ix), wrap(iy), Seed), b = Hash01(wrap(ix + 1), wrap(iy), Seed);
    const float c = Hash01(wrap(ix), wrap(iy + 1), Seed), d = Hash01(wrap(ix + 1), wrap(iy + 1), Seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float TileFbm(float X, float Y, int32_t Cells, int32_t Octaves, int32_t Period, uint32_t Seed)
{
    float sum = 0, amp = 0.5f, total = 0;
    for (int32_t i = 0; i < Octaves; i++) {
        sum += TileNoise(X, Y, Cells, Period, Seed + 77u * i) * amp;
        total += amp;
        amp *= 0.5f;
        // Doubling keeps each octave a whole number of cells per period, so the sum still tiles.
        Cells *= 2;
    }
    return sum / total;
}

// ---- files ----------------------------------------------------------------------------

uint8_t ToByte(float V)
{
    // Rounds to nearest, so 0.5 becomes 127.5 and then 128.
    return (uint8_t)std::lround(Clamp01(V) * 255.0f);
}

bool MakeParents(const std::string& Path)
{
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(Path).parent_path();
    // A bare file name has no parent, and ec stays clear; folders that already exist are not an
    // error.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    return !ec;
}

bool WriteBytes(const std::string& Path, const std::vector<uint8_t>& Bytes)
{
    if (!MakeParents(Path))
        return false;
    FILE* f = std::fopen(Path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(Bytes.data(), 1, Bytes.size(), f) == Bytes.size();
    // The file is closed even after a short write, and a failed close also counts as failure.
    return std::fclose(f) == 0 && ok;
}

bool WriteText(const std::string& Path, const std::string& Text)
{
    return WriteBytes(Path, std::vector<uint8_t>(Text.begin(), Text.end()));
}

// Little-endian, low byte first; Put32 uses it twice, while Put32Be writes big-endian for PNG.
static void Put16(std::vector<uint8_t>& B, uint32_t V)
{
    B.push_back((uint8_t)V);
    B.push_back((uint8_t)(V >> 8));
}

static void Put32(std::vector<uint8_t>& B, uint32_t V)
{
    Put16(B, V & 0xFFFF);
    Put16(B, V >> 16);
}

static void Put32Be(std::vector<uint8_t>& B, uint32_t V)
{
    for (int32_t s = 24; s >= 0; s -= 8)
        B.push_back((uint8_t)(V >> s));
}

bool SaveTga(const TImage& Img, const std::string& Path)
{
    std::vector<uint8_t> b;
    b.reserve(18 + Img.Px.size() * 4);
    b.push_back(0);        // no image id
    b.push_back(0);        // no colour map
    b.push_back(2);        // uncompressed true colour
    for (int32_t i = 0; i < 5; i++)
        b.push_back(0);    // colour map origin, length, depth: unused
    Put16(b, 0);           // x origin
    Put16(b, 0);           // y origin
    Put16(b, (uint32_t)Img.W);
    Put16(b, (uint32_t)Img.H);
    b.push_back(32);
    b.push_back(0x28);     // top-left origin, 8 alpha bits
    // Pixels go out as blue, green, red, alpha, one byte each, straight after the 18-byte header.
    for (const TColour& c : Img.Px) {
        // Fully clear texels keep no colour, so filtering never bleeds stray hues.
        const uint8_t a = ToByte(c.a);
        b.push_back(a ? ToByte(c.b) : 0);
        b.push_back(a ? ToByte(c.g) : 0);
        b.push_back(a ? ToByte(c.r) : 0);
        b.push_back(a);
    }
    return WriteBytes(Path, b);
}

static void PngChunk(std::vector<uint8_t>& Out, const char* Type, const std::vector<uint8_t>& Data)
{
    // The length counts only Data, while the CRC covers the four type letters and the data.
    Put32Be(Out, (uint32_t)Data.size());
    std::vector<uint8_t> body(Type, Type + 4);
    body.insert(body.end(), Data.begin(), Data.end());
    Out.insert(Out.end(), body.begin(), body.end());
    Put32Be(Out, (uint32_t)crc32(0, body.data(), (uInt)body.size()));
}

bool SavePng(const TImage& Img, const std::string& Path)
{
    std::vector<uint8_t> raw;
    raw.reserve((size_t)Img.H * (1 + Img.W * 4));
    for (int32_t y = 0; y < Img.H; y++) {
        // Each scanline opens with its filter-type byte, so a row takes 1 + 4W bytes.
        raw.push_back(0);   // no filter
        for (int32_t x = 0; x < Img.W; x++) {
            const TColour& c = At(Img, x, y);
            raw.push_back(ToByte(c.r));
            raw.push_back(ToByte(c.g));
            raw.push_back(ToByte(c.b));
            raw.push_back(ToByte(c.a));
        }
    }
    // The zlib header comes first; the blocks after it are stored, each with a final-block flag,
    // its length and that length's one's complement.
    std::vector<uint8_t> z = {0x78, 0x01};
    // Blocks hold at most 65535 bytes. A 256 by 256 image has 262400 raw bytes, which gives four
    // full blocks and a final block of 260. The pos == 0 test still writes one empty final block
    // for an empty image.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        z.push_back(pos + n >= raw.size() ? 1 : 0);
        Put16(z, (uint32_t)n);
        Put16(z, (uint32_t)(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (n == 0)
            break;
    }
    // The zlib stream ends with the Adler-32 of the uncompressed bytes, big-endian.
    Put32Be(z, (uint32_t)adler32(1, raw.data(), (uInt)raw.size()));

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    Put32Be(ihdr, (uint32_t)Img.W);
    Put32Be(ihdr, (uint32_t)Img.H);
    // Bit depth 8, colour type 6 (RGBA), and the default compression, filter and interlace
    // methods.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    PngChunk(out, "IHDR", ihdr);
    PngChunk(out, "IDAT", z);
    PngChunk(out, "IEND", {});
    return WriteBytes(Path, out);
}

bool SaveBmp24(const TImage& Img, const std::string& Path)
{
    // Rows are padded to four bytes: a width of 5 needs 15 bytes and is stored as 16.
    const uint32_t stride = ((uint32_t)Img.W * 3 + 3) & ~3u;
    const uint32_t dataSize = stride * (uint32_t)Img.H;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, 54 + dataSize);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);                 // BITMAPINFOHEADER
    Put32(b, (uint32_t)Img.W);
    Put32(b, (uint32_t)Img.H);    // positive: bottom-up
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);                  // no compression
    Put32(b, dataSize);
    // These are the horizontal and vertical resolution fields, in pixels per metre.
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    // Rows are written bottom first, and colour is kept as it is whatever its alpha, since alpha
    // is dropped.
    for (int32_t y = Img.H - 1; y >= 0; y--) {
        for (int32_t x = 0; x < Img.W; x++) {
            const TColour& c = At(Img, x, y);
            b.push_back(ToByte(c.b));
            b.push_back(ToByte(c.g));
            b.push_back(ToByte(c.r));
        }
        for (uint32_t p = (uint32_t)Img.W * 3; p < stride; p++)
            b.push_back(0);
    }
    return WriteBytes(Path, b);
}
