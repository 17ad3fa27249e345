// Stand-ins for the operating-system calls the game makes, and the random
// generator. Each call behaves as the game expects of its namesake.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>

typedef void* HMODULE;
typedef void* HGLOBAL;
typedef uint32_t HWND;

struct TPoint {
    int32_t X, Y;
};
struct TRect {
    int32_t Left, Top, Right, Bottom;
};

enum {
    MB_OK = 0x0,
    MB_ICONERROR = 0x10,
    CF_TEXT = 1,
    GMEM_MOVEABLE = 0x2,
    GMEM_DDESHARE = 0x2000,
};

// Library loading. A Windows-style path ("Data\Engine\KESTA.dll") is mapped to
// this system's convention ("Data/Engine/KESTA.so").
HMODULE LoadLibraryA(const char* FileName);
void* GetProcAddress(HMODULE Module, const char* Name);

// Shows Text in a box with Caption (code page 1251) and prints it on standard
// error, so the message survives where there is no display. Answers 1 (OK).
// The box's text is wrapped to MessageBoxColumns characters a line, so the
// box fits any screen; a line break in Text starts a line of its own.
int32_t MessageBoxA(HWND Owner, const char* Text, const char* Caption, uint32_t Type);
enum { MessageBoxColumns = 72 };

// Cursor and window rectangle, both in the 800 by 600 logical screen's pixels,
// so their difference is the cursor's position on the game's picture.
bool GetCursorPos(TPoint* Point);
bool GetWindowRect(HWND Window, TRect* Rect);
// The cursor's spot on the game's picture: the cursor less the window's
// corner. A failed read leaves X and Y as they were and answers false.
bool Plat_PointerOnWindow(HWND Window, int32_t* X, int32_t* Y);

// Clipboard, plain text in code page 1251.
bool OpenClipboard(HWND Owner);
bool CloseClipboard(void);
bool EmptyClipboard(void);
void* GetClipboardData(uint32_t Format);
void* SetClipboardData(uint32_t Format, void* Memory);
HGLOBAL GlobalAlloc(uint32_t Flags, size_t Bytes);
void* GlobalLock(HGLOBAL Memory);
bool GlobalUnlock(HGLOBAL Memory);
size_t GlobalSize(HGLOBAL Memory);
HGLOBAL GlobalFree(HGLOBAL Memory);
char* lstrcpyA(char* Dest, const char* Source);

// Random numbers: Randomize seeds from the clock; Random(n) is uniform in
// 0..n-1 (0 when n <= 0). RandSeed makes a sequence repeatable.
void Randomize(void);
void RandSeed(uint32_t Seed);
// Where Randomize takes its seed: the clock (Plat_ClockSeed), unless a test
// fixes it to replay a run's random draws.
uint32_t Plat_ClockSeed(void);
extern uint32_t (*Plat_RandomizeSeed)(void);
int32_t Random(int32_t N);
// The generator's state, for the world hash: two runs that drew alike agree on it.
uint64_t Plat_RandomState(void);

// The window system behind the cursor, window and clipboard calls. BindEngine
// takes it from the engine library; tests install their own.
struct TWindowSystem {
    int32_t (*GetCursorPos)(int32_t* X, int32_t* Y);
    int32_t (*GetWindowRect)(uint32_t Window, int32_t* Left, int32_t* Top, int32_t* Right, int32_t* Bottom);
    int32_t (*GetClipboardText)(char* Buffer, int32_t Size);
    int32_t (*SetClipboardText)(const char* Text);
};
extern TWindowSystem Plat_WindowSystem;

// The loader and the message box behind LoadLibraryA, GetProcAddress and
// MessageBoxA; tests replace them to watch the binding.
struct TLoaderHooks {
    void* (*Open)(const char* Path);
    void* (*Symbol)(void* Module, const char* Name);
    void (*Message)(const char* Text, const char* Caption);
};
extern TLoaderHooks Plat_Loader;
void Plat_RestoreLoader(void);

// Code page 1251 text to UTF-8, for the places where the system wants UTF-8.
// Writes at most Size bytes including the terminating zero.
void Plat_Cp1251ToUtf8(const char* Text, char* Out, size_t Size);
// UTF-8 to code page 1251; characters the code page lacks become '?'.
void Plat_Utf8ToCp1251(const char* Text, char* Out, size_t Size);

// UTF-8 text broken into lines of at most Width characters: at spaces, or
// inside a word (a path) longer than a line; its own line breaks stay.
std::string Plat_WrapText(const std::string& Utf8, size_t Width);
