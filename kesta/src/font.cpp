// Bitmap fonts: a picture of white glyphs with alpha and a metrics text.
//
//   KESTA-FONT 1
//   height <line height in pixels>
//   char <code 0..255> <x> <y> <w> <h> <xoffset> <yoffset> <advance>
//
// One glyph per char line; blank lines and lines starting with '#' are
// ignored; a line that does not read as one of these is skipped.
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "core.h"

// Pairs a font picture with its parsed metrics. Texture is set only when K_TextureLoad returns an
// image whose StandIn flag is clear; otherwise Text_Draw moves the pen as usual but draws no
// pixels.
struct TFont {
    KTexture* Texture;   // null when the picture is missing: nothing is drawn
    KFontMetrics Metrics;
};

// K_FontsFree deletes every entry and empties the list, but it leaves the textures alone.
static std::vector<TFont*> Fonts;    // every font loaded; the engine owns them

// A line longer than MAX_LINE bytes is counted bad without being parsed. MAX_TOKENS covers "char"
// plus its eight numbers. A metrics file larger than 1 MiB is not read at all.
enum { MAX_LINE = 256, MAX_TOKENS = 9, MAX_METRICS_BYTES = 1 << 20, STAND_IN_ADVANCE = 8, STAND_IN_HEIGHT = 16 };

// Whole-number token within Min..Max.
static bool Number(const char* Token, int32_t Min, int32_t Max, int32_t* Out)
{
    // Base-10 strtol. Checking end against Token rejects an empty token, and checking *end rejects
    // trailing text: "12px" fails, and so does "-5" when Min is 0.
    char* end = nullptr;
    const long v = strtol(Token, &end, 10);
    if (end == Token || *end != 0 || v < Min || v > Max)
        return false;
    *Out = (int32_t)v;
    return true;
}

static int32_t Split(char* Line, char** Tokens)
{
    int32_t n = 0;
    for (char* t = strtok(Line, " \t\r"); t != nullptr; t = strtok(nullptr, " \t\r")) {
        // A tenth token returns MAX_TOKENS + 1, so ParseLine's exact counts (2 or 9) reject lines
        // that carry extra words. strtok also writes zeros into Line.
        if (n == MAX_TOKENS)
            return MAX_TOKENS + 1;
        Tokens[n++] = t;
    }
    return n;
}

static bool ParseChar(char** T, KFontMetrics* Out)
{
    int32_t code;
    KGlyph g = {};
    // The code 0..255 indexes Glyphs directly. A later char line with the same code overwrites the
    // earlier one.
    if (!Number(T[1], 0, 255, &code) || !Number(T[2], 0, 16384, &g.X) || !Number(T[3], 0, 16384, &g.Y) ||
        !Number(T[4], 0, 4096, &g.W) || !Number(T[5], 0, 4096, &g.H) || !Number(T[6], -4096, 4096, &g.XOffset) ||
        !Number(T[7], -4096, 4096, &g.YOffset) || !Number(T[8], 0, 4096, &g.Advance))
        return false;
    g.Present = true;
    Out->Glyphs[code] = g;
    return true;
}

static bool ParseLine(char* Line, KFontMetrics* Out)
{
    char* t[MAX_TOKENS];
    const int32_t n = Split(Line, t);
    int32_t value;
    // The header may appear on any line. If it is missing, the loader only warns.
    if (n == 2 && strcmp(t[0], "KESTA-FONT") == 0 && strcmp(t[1], "1") == 0)
        return Out->Header = true;
    if (n == 2 && strcmp(t[0], "height") == 0 && Number(t[1], 1, 4096, &value)) {
        Out->Height = value;
        return true;
    }
    return n == 9 && strcmp(t[0], "char") == 0 && ParseChar(t, Out);
}

void K_FontParse(const char* Text, size_t Length, KFontMetrics* Out)
{
    *Out = KFontMetrics{};
    size_t pos = 0;
    // Lines are split on '\n'. A final line without a newline is still parsed, and a trailing
    // newline adds no empty line: for "a\nb\n", pos steps 0 → 2 → 4 and stops.
    while (pos < Length) {
        size_t end = pos;
        while (end < Length && Text[end] != '\n')
            end++;
        char line[MAX_LINE + 1];
        const size_t size = end - pos;
        bool ok = size <= MAX_LINE;
        if (ok) {
            memcpy(line, Text + pos, size);
            line[size] = 0;
            // A zero byte would silently cut the line short, so such a line is counted bad
            // instead.
            ok = memchr(line, 0, size) == nullptr;  // no stray zero bytes
            const size_t lead = strspn(line, " \t\r");
            // Blank lines and '#' lines are accepted without parsing. '\r' counts as whitespace,
            // so files with CRLF line endings read the same.
            if (ok && line[lead] != 0 && line[lead] != '#')
                ok = ParseLine(line, Out);
        }
        if (!ok)
            Out->BadLines++;
        pos = end + 1;
    }
}

static bool ReadFile(const char* Path, char** Data, size_t* Size)
{
    SDL_RWops* f = Path ? SDL_RWFromFile(Path, "rb") : nullptr;
    if (f == nullptr)
        return false;
    const Sint64 size = SDL_RWsize(f);
    bool ok = size >= 0 && size <= MAX_METRICS_BYTES;
    *Data = ok ? (char*)malloc((size_t)size + 1) : nullptr;
    ok = ok && *Data != nullptr && SDL_RWread(f, *Data, 1, (size_t)size) == (size_t)size;
    SDL_RWclose(f);
    // On any failure the buffer is freed and *Data is left null, so the caller frees nothing.
    if (!ok) {
        free(*Data);
        *Data = nullptr;
        return false;
    }
    *Size = (size_t)size;
    return true;
}

// Used when the metrics cannot be read: height 16 and all 256 glyphs present, with zero size and
// advance 8. Text then measures 8 pixels per byte and draws nothing.
static void StandInMetrics(KFontMetrics* M)
{
    *M = KFontMetrics{};
    M->Height = STAND_IN_HEIGHT;
    for (KGlyph& g : M->Glyphs)
        g = KGlyph{0, 0, 0, 0, 0, 0, STAND_IN_ADVANCE, true};
}

// Glyphs reaching outside the picture would draw other glyphs' pixels.
static void DropOutside(KFontMetrics* M, const TTexture* Image)
{
    // Example: X=120 and W=16 on a 128-wide picture gives 136 > 128, so the glyph is cleared and
    // GlyphOf falls back to '?'.
    for (KGlyph& g : M->Glyphs)
        if (g.Present && (g.X + g.W > Image->Width || g.Y + g.H > Image->Height))
            g = KGlyph{};
}

PFont Text_LoadFontFromFile(const char* Texture, const char* Info, int32_t TransparentColor, int32_t Flags)
{
    // The font is registered before anything is loaded, so even a failed load returns a non-null
    // handle that K_FontsFree will free.
    TFont* font = new TFont{};
    Fonts.push_back(font);
    char* text = nullptr;
    size_t size = 0;
    if (ReadFile(Info, &text, &size)) {
        K_FontParse(text, size, &font->Metrics);
        free(text);
        if (!font->Metrics.Header || font->Metrics.BadLines > 0)
            K_Warn("font metrics '%s': %s%d bad lines skipped", Info, font->Metrics.Header ? "" : "no KESTA-FONT 1 header, ",
                   (int)font->Metrics.BadLines);
    } else {
        K_Warn("cannot read the font metrics '%s'", Info ? Info : "(null)");
        StandInMetrics(&font->Metrics);
    }
    KTexture* image = K_TextureLoad(Texture, TransparentColor, Flags);
    if (!image->StandIn) {
        font->Texture = image;
        DropOutside(&font->Metrics, &image->Pub);
    }
    return font;
}

// The glyph that stands for Byte: its own, else '?', else none.
// The pictures go with the textures.
void K_FontsFree(void)
{
    for (TFont* f : Fonts)
        delete f;
    Fonts.clear();
}

// Falls back to the glyph's own entry, then to '?', then to null.
static const KGlyph* GlyphOf(const KFontMetrics& M, uint8_t Byte)
{
    if (M.Glyphs[Byte].Present)
        return &M.Glyphs[Byte];
    if (M.Glyphs[(uint8_t)'?'].Present)
        return &M.Glyphs[(uint8_t)'?'];
    return nullptr;
}

static float Advance(const KFontMetrics& M, const KGlyph* Glyph)
{
    if (Glyph != nullptr)
        return (float)Glyph->Advance;
    // A byte with no glyph advances by the space's width, or by 0 if there is no space glyph.
    return M.Glyphs[(uint8_t)' '].Present ? (float)M.Glyphs[(uint8_t)' '].Advance : 0;
}

float Text_GetWidth(PFont Font, const char* Text, float Scale, float Step)
{
    if (Font == nullptr || Text == nullptr || Text[0] == 0)
        return 0;
    float width = 0;
    for (const char* p = Text; *p != 0; p++)
        width += (Advance(Font->Metrics, GlyphOf(Font->Metrics, (uint8_t)*p)) + Step) * Scale;
    // Each byte adds (advance + Step) × Scale, and the last Step is removed. Example: two glyphs
    // with advance 8, Step 2, Scale 1 give 20 − 2 = 18.
    return width - Step * Scale;
}

void Text_Draw(PFont Font, float X, float Y, const char* Text, float Scale, float Step, int32_t Alpha, int32_t Color)
{
    if (Font == nullptr || Text == nullptr)
        return;
    float pen = X;
    for (const char* p = Text; *p != 0; p++) {
        const KGlyph* g = GlyphOf(Font->Metrics, (uint8_t)*p);
        // Zero-sized glyphs such as a space are skipped here but still move the pen below.
        if (g != nullptr && g->W > 0 && g->H > 0 && Font->Texture != nullptr)
            K_DrawTexels(Font->Texture, pen + (float)g->XOffset * Scale, Y + (float)g->YOffset * Scale, (float)g->W * Scale,
                         (float)g->H * Scale, (float)g->X, (float)g->Y, (float)g->W, (float)g->H, Alpha, 0, 0, Color);
        pen += (Advance(Font->Metrics, g) + Step) * Scale;
    }
}
