// The window system the program's platform layer stands on: the cursor and
// the window rectangle in logical pixels, whatever size the window has, and a
// code page 1251 clipboard.
#include <string.h>

#include <string>

#include "core.h"
#include "cp1251.h"

// Without video SDL has no clipboard; the text then stays here.
static std::string LocalClipboard;
// Set only by WS_SetClipboardText when video is down; an empty text leaves the local clipboard
// reading as empty.
static bool LocalHasText = false;

static bool VideoUp(void)
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

int32_t WS_GetCursorPos(int32_t* X, int32_t* Y)
{
    if (X == nullptr || Y == nullptr)
        return 0;
    K_CursorPos(X, Y);
    return 1;
}

// The window argument is ignored: the rectangle is always the logical screen, from (0, 0) to
// (K_LogicalW, K_LogicalH), whatever the window's real size.
int32_t WS_GetWindowRect(uint32_t, int32_t* Left, int32_t* Top, int32_t* Right, int32_t* Bottom)
{
    if (Left == nullptr || Top == nullptr || Right == nullptr || Bottom == nullptr)
        return 0;
    *Left = 0;
    *Top = 0;
    *Right = K_LogicalW;
    *Bottom = K_LogicalH;
    return 1;
}

// Characters with no code page 1251 byte come back negative and become '?'.
static std::string ToCp1251(const char* Utf8)
{
    std::string out;
    size_t pos = 0;
    while (Utf8[pos] != 0) {
        const int32_t b = UnicodeToCp1251(Utf8Next(Utf8, &pos));
        out.push_back((char)(b < 0 ? '?' : b));
    }
    return out;
}

static std::string ToUtf8(const char* Cp1251)
{
    std::string out;
    for (size_t i = 0; Cp1251[i] != 0; i++) {
        const uint32_t cp = Cp1251ToUnicode((uint8_t)Cp1251[i]);
        char buf[5] = {};
        size_t n = 0;
        // A byte whose code point comes back as zero is written as '?'.
        Utf8Put(cp ? cp : '?', buf, sizeof buf, &n);
        out.append(buf, n);
    }
    return out;
}

// Returns -1 when there is no text, else the whole converted length, even when Buffer took less:
// "abcdef" with Size 4 fills "abc" and returns 6. A null Buffer or Size 0 only asks for the
// length.
int32_t WS_GetClipboardText(char* Buffer, int32_t Size)
{
    std::string text;
    if (VideoUp()) {
        if (!SDL_HasClipboardText())
            return -1;
        char* utf8 = SDL_GetClipboardText();
        text = ToCp1251(utf8 ? utf8 : "");
        SDL_free(utf8);
    } else {
        if (!LocalHasText)
            return -1;
        text = LocalClipboard;
    }
    if (Buffer != nullptr && Size > 0) {
        const size_t n = text.size() < (size_t)Size - 1 ? text.size() : (size_t)Size - 1;
        memcpy(Buffer, text.data(), n);
        Buffer[n] = 0;
    }
    return (int32_t)text.size();
}

int32_t WS_SetClipboardText(const char* Text)
{
    if (Text == nullptr)
        return 0;
    // With video up, the text goes to SDL in UTF-8; 1 on success, 0 when SDL fails.
    if (VideoUp())
        return SDL_SetClipboardText(ToUtf8(Text).c_str()) == 0 ? 1 : 0;
    LocalClipboard = Text;
    LocalHasText = Text[0] != 0;
    return 1;
}
