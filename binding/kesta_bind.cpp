#include "kesta_bind.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"
#include "screen.h"

#define KE_ENTRY(ret, name, args) ret(*name) args = nullptr;
#define KE_SPARE(name) void (*name)(void) = nullptr;
#include "kesta_entries.inc"
#undef KE_ENTRY
#undef KE_SPARE

void* EngineLibrary = nullptr;

struct TEntrySlot {
    const char* Name;
    void** Slot;
    bool Called;  // the game calls it, so the engine must export it
};

#define KE_ENTRY(ret, name, args) {#name, reinterpret_cast<void**>(&name), true},
#define KE_SPARE(name) {#name, reinterpret_cast<void**>(&name), false},
static const TEntrySlot EntrySlots[] = {
#include "kesta_entries.inc"
};
#undef KE_ENTRY
#undef KE_SPARE

static_assert(sizeof(EntrySlots) / sizeof(EntrySlots[0]) == KE_ENTRY_COUNT, "every entry point has a slot");

// The window system the platform layer stands on (cursor, clipboard) comes
// from the same library, and is bound and checked with the entry points.
static TWindowSystem BoundWindowSystem;
static const TEntrySlot WindowSlots[] = {
    {"WS_GetCursorPos", reinterpret_cast<void**>(&BoundWindowSystem.GetCursorPos), true},
    {"WS_GetWindowRect", reinterpret_cast<void**>(&BoundWindowSystem.GetWindowRect), true},
    {"WS_GetClipboardText", reinterpret_cast<void**>(&BoundWindowSystem.GetClipboardText), true},
    {"WS_SetClipboardText", reinterpret_cast<void**>(&BoundWindowSystem.SetClipboardText), true},
};
static_assert(sizeof(WindowSlots) / sizeof(WindowSlots[0]) == WindowEntryCount, "every window-system export has a slot");

static const char* const LoadError = "Error while loading KESTA Engine";

const char* EngineEntryName(int32_t Index)
{
    if (Index < 0 || Index >= KE_ENTRY_COUNT)
        return nullptr;
    return EntrySlots[Index].Name;
}

template <int N>
static void ListMissing(const TEntrySlot (&Slots)[N], const char** Names, int32_t Max, int32_t& Count)
{
    for (const TEntrySlot& e : Slots)
        if (e.Called && *e.Slot == nullptr) {
            if (Count < Max)
                Names[Count] = e.Name;
            Count++;
        }
}

int32_t MissingEngineEntries(const char** Names, int32_t Max)
{
    int32_t n = 0;
    ListMissing(EntrySlots, Names, Max, n);
    ListMissing(WindowSlots, Names, Max, n);
    return n;
}

bool BindEngine(const char* Path)
{
    EngineLibrary = LoadLibraryA(Path);
    if (EngineLibrary == nullptr) {
        MessageBoxA(0, LoadError, "Error", MB_OK | MB_ICONERROR);
        return false;
    }
    for (const TEntrySlot& e : EntrySlots)
        *e.Slot = GetProcAddress(EngineLibrary, e.Name);
    for (const TEntrySlot& e : WindowSlots)
        *e.Slot = GetProcAddress(EngineLibrary, e.Name);

    // A library that lacks an entry point the game calls would crash the game
    // later, at the first call; say so now, by name, and stop.
    const char* missing[KE_ENTRY_COUNT + WindowEntryCount];
    const int32_t count = MissingEngineEntries(missing, KE_ENTRY_COUNT + WindowEntryCount);
    if (count > 0) {
        // Room for every name the game binds, so the list is never cut short.
        static char text[(KE_ENTRY_COUNT + WindowEntryCount) * 48 + 256];
        size_t used = (size_t)snprintf(text, sizeof text, "%s\nMissing entry points:", LoadError);
        for (int32_t i = 0; i < count && used < sizeof text; i++)
            used += (size_t)snprintf(text + used, sizeof text - used, "%s %s", i ? "," : "", missing[i]);
        MessageBoxA(0, text, "Error", MB_OK | MB_ICONERROR);
        return false;
    }
    Plat_WindowSystem = BoundWindowSystem;
    return true;
}

int32_t PercentToVolume(uint8_t Percent)
{
    return ((int32_t)Percent - 100) * 50;
}

// The engine's messages are UTF-8 (they name paths); the box takes code page
// 1251, which never needs more bytes than UTF-8, so the whole text fits.
void ShowError(const char* Utf8)
{
    const size_t size = strlen(Utf8) + 1;
    char* text = (char*)malloc(size);
    if (text == nullptr) {
        MessageBoxA(0, Utf8, GameName, MB_OK | MB_ICONERROR);
        return;
    }
    Plat_Utf8ToCp1251(Utf8, text, size);
    MessageBoxA(0, text, GameName, MB_OK | MB_ICONERROR);
    free(text);
}

void AskForGameScreen(void)
{
    KE_ChangeScreenOptions(ScreenWidth, ScreenHeight, ScreenBitDepth, ScreenFullscreen, ScreenResizable,
                           ScreenRefreshRate);
}
