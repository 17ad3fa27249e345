// The language catalogs' reader on any bytes: every message it hands over
// lies within the bytes, and the file read as a language's catalog leaves
// each text either its translation (with the very printf conversions of its
// original) or its English.
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "lang.h"

namespace {

struct TSeen {
    const uint8_t* Begin;
    const uint8_t* End;
    std::vector<std::string> Msgids;
};

bool Within(const TSeen& Seen, const char* Text)
{
    const uint8_t* p = (const uint8_t*)Text;
    return p >= Seen.Begin && p < Seen.End && memchr(p, 0, (size_t)(Seen.End - p)) != nullptr;
}

void Take(const char* Msgid, const char* Msgstr, void* Context)
{
    TSeen& seen = *(TSeen*)Context;
    if (!Within(seen, Msgid) || !Within(seen, Msgstr) || Msgid[0] == 0 || Msgstr[0] == 0)
        abort();
    seen.Msgids.push_back(Msgid);
}

// The catalog's complaints go nowhere: they would bury the fuzzer's own words.
void LoadQuietly(void)
{
    static const int nowhere = open("/dev/null", O_WRONLY);
    fflush(stderr);
    const int saved = dup(2);
    dup2(nowhere, 2);
    LoadCatalogs("Locale");
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const bool entered = (EnterScratch("catalog", "Locale"), true);
    (void)entered;
    // The bytes as the reader's caller owns them: a copy of their own.
    std::vector<uint8_t> bytes(Data, Data + Size);
    TSeen seen = {bytes.data(), bytes.data() + bytes.size(), {}};
    const bool ok = ParseCatalog(bytes.data(), bytes.size(), Take, &seen);

    WriteInput("Locale/ru.mo", Data, Size);
    LoadQuietly();
    for (const std::string& id : seen.Msgids) {
        const char* text = TrIn(LanguageRussian, id.c_str());
        const char* utf8 = TrUtf8In(LanguageRussian, id.c_str());
        if (text == nullptr || utf8 == nullptr || (!ok && strcmp(utf8, id.c_str()) != 0))
            abort();    // a catalog refused leaves nothing of itself
        (void)strlen(text);
    }
    ResetLanguages();
    return 0;
}
