// For the tests that read the game's words in English: the game's unit tests
// otherwise see it in Russian (the catalog's own words are checked there).
#pragma once
#include "lang.h"

struct TInEnglish {
    int32_t Was = Language;
    TInEnglish() { Language = LanguageEnglish; }
    ~TInEnglish() { Language = Was; }
};
