// The scripted-mode parser on any bytes: the script is read as KESTA_SCRIPT
// names it, and every command it yields runs against the engine's input.
#include <stdlib.h>

#include "core.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratch("script", "");
    setenv("KESTA_SCRIPT", "fuzz.script", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    WriteInput("fuzz.script", Data, Size);
    if (!K_ScriptLoad())
        abort();
    // Times never go back, and the script always ends.
    int64_t last = 0;
    while (K_ScriptNextDue() != INT64_MAX) {
        const int64_t due = K_ScriptNextDue();
        if (due < last)
            abort();
        last = due;
        K_ScriptRunNext();
    }
    K_ScriptReset();
    K_InputReset();
    return 0;
}
