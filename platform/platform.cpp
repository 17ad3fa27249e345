#include "platform.h"

#include <dlfcn.h>
#include <strings.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cp1251.h"

// ---------------------------------------------------------------- text

void Plat_Cp1251ToUtf8(const char* Text, char* Out, size_t Size)
{
    if (Size == 0)
        return;
    size_t o = 0;
    for (size_t i = 0; Text[i] != 0; i++) {
        uint32_t cp = Cp1251ToUnicode((uint8_t)Text[i]);
        Utf8Put(cp ? cp : '?', Out, Size, &o);
    }
    Out[o] = 0;
}

void Plat_Utf8ToCp1251(const char* Text, char* Out, size_t Size)
{
    if (Size == 0)
        return;
    size_t i = 0, o = 0;
    while (Text[i] != 0 && o + 1 < Size) {
        int32_t b = UnicodeToCp1251(Utf8Next(Text, &i));
        Out[o++] = (char)(b < 0 ? '?' : b);
    }
    Out[o] = 0;
}

// ---------------------------------------------------------------- loader

static void* RealOpen(const char* Path)
{
    // RTLD_LOCAL keeps the engine's exports out of the program's own names.
    return dlopen(Path, RTLD_NOW | RTLD_LOCAL);
}

static void* RealSymbol(void* Module, const char* Name)
{
    return dlsym(Module, Name);
}

// A code page 1251 text in UTF-8, whole: each byte takes at most three.
static std::string Utf8Of(const char* Text)
{
    std::string out(strlen(Text) * 3 + 1, '\0');
    Plat_Cp1251ToUtf8(Text, out.data(), out.size());
    out.resize(strlen(out.c_str()));
    return out;
}

// A box needs a display. Without one SDL still tries its window systems, and
// its X11 try forks the program first: a child of a program with threads may
// hang for good on a lock another thread held (seen under the sanitizers).
static bool DisplayPresent(void)
{
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (strcasecmp(driver, "dummy") == 0 || strcasecmp(driver, "offscreen") == 0))
        return false;
    const char* x11 = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != 0) || (wayland != nullptr && wayland[0] != 0);
}

// Characters of UTF-8 text (its lead bytes).
static size_t Characters(const std::string& Utf8, size_t From, size_t To)
{
    size_t n = 0;
    for (size_t i = From; i < To; i++)
        n += ((unsigned char)Utf8[i] & 0xC0) != 0x80;
    return n;
}

// The byte where Width characters from From end (or the end).
static size_t AfterCharacters(const std::string& Utf8, size_t From, size_t Width)
{
    size_t i = From, n = 0;
    while (i < Utf8.size() && n < Width) {
        i++;
        while (i < Utf8.size() && ((unsigned char)Utf8[i] & 0xC0) == 0x80)
            i++;
        n++;
    }
    return i;
}

std::string Plat_WrapText(const std::string& Utf8, size_t Width)
{
    std::string out;
    size_t start = 0;
    while (start <= Utf8.size()) {
        size_t end = Utf8.find('\n', start);
        if (end == std::string::npos)
            end = Utf8.size();
        // One line of the text, broken at spaces; a word longer than a line
        // (a path) is broken where the line is full.
        size_t at = start;
        while (Characters(Utf8, at, end) > Width) {
            const size_t full = AfterCharacters(Utf8, at, Width);
            size_t cut = Utf8.rfind(' ', full);
            if (cut == std::string::npos || cut <= at) {
                out += Utf8.substr(at, full - at) + "\n";
                at = full;
            } else {
                out += Utf8.substr(at, cut - at) + "\n";
                at = cut + 1;
            }
        }
        out += Utf8.substr(at, end - at);
        if (end == Utf8.size())
            break;
        out += "\n";
        start = end + 1;
    }
    return out;
}

static void RealMessage(const char* Text, const char* Caption)
{
    const std::string text = Utf8Of(Text), caption = Utf8Of(Caption);
    fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // Without a display the line above has said it all. A box's line does
    // not wrap by itself: a long one would grow wider than the screen.
    if (DisplayPresent())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), Plat_WrapText(text, MessageBoxColumns).c_str(),
                                 nullptr);
}

TLoaderHooks Plat_Loader = {RealOpen, RealSymbol, RealMessage};
TWindowSystem Plat_WindowSystem = {};

void Plat_RestoreLoader(void)
{
    Plat_Loader = {RealOpen, RealSymbol, RealMessage};
}

// "Data\Engine\KESTA.dll" -> "Data/Engine/KESTA.so"
static std::string NativeLibraryPath(const char* FileName)
{
    std::string path(FileName);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        std::string ext = path.substr(dot);
        for (char& c : ext)
            c = (char)tolower((unsigned char)c);
        if (ext == ".dll")
            path = path.substr(0, dot) + ".so";
    }
    // A relative path names a file under the working directory, not a system
    // library that happens to share its name.
    if (path.find('/') == std::string::npos)
        path = "./" + path;
    return path;
}

HMODULE LoadLibraryA(const char* FileName)
{
    if (FileName == nullptr)
        return nullptr;
    return Plat_Loader.Open(NativeLibraryPath(FileName).c_str());
}

void* GetProcAddress(HMODULE Module, const char* Name)
{
    if (Module == nullptr || Name == nullptr)
        return nullptr;
    return Plat_Loader.Symbol(Module, Name);
}

int32_t MessageBoxA(HWND, const char* Text, const char* Caption, uint32_t)
{
    Plat_Loader.Message(Text ? Text : "", Caption ? Caption : "");
    return 1;
}

// ---------------------------------------------------------------- window

bool GetCursorPos(TPoint* Point)
{
    if (Point == nullptr || Plat_WindowSystem.GetCursorPos == nullptr)
        return false;
    return Plat_WindowSystem.GetCursorPos(&Point->X, &Point->Y) != 0;
}

bool GetWindowRect(HWND Window, TRect* Rect)
{
    if (Rect == nullptr || Plat_WindowSystem.GetWindowRect == nullptr)
        return false;
    return Plat_WindowSystem.GetWindowRect(Window, &Rect->Left, &Rect->Top, &Rect->Right, &Rect->Bottom) != 0;
}

bool Plat_PointerOnWindow(HWND Window, int32_t* X, int32_t* Y)
{
    TRect window;
    TPoint cursor;
    if (!GetWindowRect(Window, &window) || !GetCursorPos(&cursor))
        return false;
    *X = cursor.X - window.Left;
    *Y = cursor.Y - window.Top;
    return true;
}

// ---------------------------------------------------------------- clipboard

// A global memory block: its size, then its bytes.
struct TGlobalBlock {
    size_t Size;
    char Bytes[1];
};

static bool ClipboardOpen = false;
static HGLOBAL ClipboardData = nullptr;  // the block last read or handed over

HGLOBAL GlobalAlloc(uint32_t, size_t Bytes)
{
    auto* block = static_cast<TGlobalBlock*>(calloc(1, sizeof(TGlobalBlock) + Bytes));
    if (block != nullptr)
        block->Size = Bytes;
    return block;
}

void* GlobalLock(HGLOBAL Memory)
{
    return Memory ? static_cast<TGlobalBlock*>(Memory)->Bytes : nullptr;
}

bool GlobalUnlock(HGLOBAL Memory)
{
    return Memory != nullptr;
}

size_t GlobalSize(HGLOBAL Memory)
{
    return Memory ? static_cast<TGlobalBlock*>(Memory)->Size : 0;
}

HGLOBAL GlobalFree(HGLOBAL Memory)
{
    free(Memory);
    return nullptr;
}

char* lstrcpyA(char* Dest, const char* Source)
{
    if (Dest == nullptr || Source == nullptr)
        return nullptr;
    return strcpy(Dest, Source);
}

bool OpenClipboard(HWND)
{
    if (ClipboardOpen)
        return false;
    ClipboardOpen = true;
    return true;
}

bool CloseClipboard(void)
{
    if (!ClipboardOpen)
        return false;
    ClipboardOpen = false;
    return true;
}

bool EmptyClipboard(void)
{
    if (!ClipboardOpen)
        return false;
    if (Plat_WindowSystem.SetClipboardText)
        Plat_WindowSystem.SetClipboardText("");
    return true;
}

void* GetClipboardData(uint32_t Format)
{
    if (!ClipboardOpen || Format != CF_TEXT || Plat_WindowSystem.GetClipboardText == nullptr)
        return nullptr;
    const int32_t length = Plat_WindowSystem.GetClipboardText(nullptr, 0);
    if (length < 0)
        return nullptr;
    // The system keeps ownership of what it hands out: one block, reused.
    GlobalFree(ClipboardData);
    ClipboardData = GlobalAlloc(GMEM_MOVEABLE, (size_t)length + 1);
    if (ClipboardData == nullptr)
        return nullptr;
    Plat_WindowSystem.GetClipboardText(static_cast<char*>(GlobalLock(ClipboardData)), length + 1);
    return ClipboardData;
}

void* SetClipboardData(uint32_t Format, void* Memory)
{
    if (!ClipboardOpen || Format != CF_TEXT || Memory == nullptr || Plat_WindowSystem.SetClipboardText == nullptr)
        return nullptr;
    auto* block = static_cast<TGlobalBlock*>(Memory);
    std::string text(block->Bytes, strnlen(block->Bytes, block->Size));
    if (Plat_WindowSystem.SetClipboardText(text.c_str()) == 0)
        return nullptr;
    // Accepted: the clipboard owns the block now.
    if (ClipboardData != Memory)
        GlobalFree(ClipboardData);
    ClipboardData = Memory;
    return Memory;
}

// ---------------------------------------------------------------- random

// xorshift64*: small, fast, and the same sequence for the same seed everywhere.
static uint64_t RandState = 0x9E3779B97F4A7C15ull;

void RandSeed(uint32_t Seed)
{
    RandState = 0x9E3779B97F4A7C15ull ^ ((uint64_t)Seed * 0xD1B54A32D192ED03ull);
    if (RandState == 0)
        RandState = 0x9E3779B97F4A7C15ull;
}

uint32_t Plat_ClockSeed(void)
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return (uint32_t)now ^ (uint32_t)((uint64_t)now >> 32);
}

uint32_t (*Plat_RandomizeSeed)(void) = Plat_ClockSeed;

void Randomize(void)
{
    RandSeed(Plat_RandomizeSeed());
}

static uint64_t RandNext(void)
{
    RandState ^= RandState >> 12;
    RandState ^= RandState << 25;
    RandState ^= RandState >> 27;
    return RandState * 0x2545F4914F6CDD1Dull;
}

int32_t Random(int32_t N)
{
    if (N <= 0)
        return 0;
    // Rejection keeps every value equally likely.
    const uint64_t n = (uint64_t)N;
    const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    uint64_t r;
    do
        r = RandNext();
    while (r >= limit);
    return (int32_t)(r % n);
}

uint64_t Plat_RandomState(void)
{
    return RandState;
}
