// The library's face. The entry points live in the engine's units with C
// linkage and default visibility (everything else is hidden); this unit holds
// each of them to the exact signature the program binds.
#include <type_traits>

#include "kesta.h"

#define KE_ENTRY(ret, name, args) static_assert(std::is_same_v<decltype(&name), ret(*) args>, #name " keeps its signature");
#define KE_SPARE(name)
#include "kesta_entries.inc"
#undef KE_ENTRY
#undef KE_SPARE

static_assert(std::is_same_v<decltype(&WS_GetCursorPos), int32_t (*)(int32_t*, int32_t*)>);
static_assert(std::is_same_v<decltype(&WS_GetWindowRect), int32_t (*)(uint32_t, int32_t*, int32_t*, int32_t*, int32_t*)>);
static_assert(std::is_same_v<decltype(&WS_GetClipboardText), int32_t (*)(char*, int32_t)>);
static_assert(std::is_same_v<decltype(&WS_SetClipboardText), int32_t (*)(const char*)>);
