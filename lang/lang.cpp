#include "lang.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "cp1251.h"

int32_t Language = LanguageEnglish;

enum : size_t {
    MaxCatalogBytes = 256 * 1024,   // a .mo file; the game's are a few tens of KB
    ArenaBytes = 128 * 1024,        // a language's texts as kept
    TableSize = 2048,               // slots of a language's table (a power of two)
    MaxMisses = 64,
};

static const char* const Codes[LanguageCount] = {"en", "ru"};
// The game's line break: character 13.
static const char LineBreak = '\r';

// A language's messages: each original (UTF-8) with its text in code page
// 1251, found by the original's hash.
struct TEntry {
    const char* Msgid;
    const char* Text;       // code page 1251
    const char* Utf8;
};

struct TCatalog {
    TEntry Table[TableSize];
    int32_t Count;
    char Arena[ArenaBytes];
    size_t Used;
    const char* Misses[MaxMisses];
    int32_t MissCount;
};

static TCatalog Catalogs[LanguageCount];
// The English of texts no catalog holds, in code page 1251: a catalog of its own.
static TCatalog Fallback;

const char* LanguageCode(int32_t L)
{
    return L >= 0 && L < LanguageCount ? Codes[L] : "";
}

int32_t LanguageOfCode(const char* Code)
{
    for (int32_t l = 0; l < LanguageCount; l++)
        if (Code != nullptr && strcmp(Code, Codes[l]) == 0)
            return l;
    return -1;
}

// "ru", "ru_RU.UTF-8", "ru:en" (LANGUAGE's list: its first entry counts):
// the language whose code it starts with, else English.
static int32_t LanguageOfLocale(const char* Locale)
{
    for (int32_t l = 0; l < LanguageCount; l++)
        if (strncmp(Locale, Codes[l], strlen(Codes[l])) == 0)
            return l;
    return LanguageEnglish;
}

int32_t LanguageFromEnvironment(void)
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value != nullptr && value[0] != 0)
            return LanguageOfLocale(value);
    }
    return LanguageEnglish;
}

// ---------------------------------------------------------------- the table

static uint32_t Hash(const char* Text)
{
    uint32_t h = 2166136261u;
    for (const unsigned char* p = (const unsigned char*)Text; *p != 0; p++)
        h = (h ^ *p) * 16777619u;
    return h;
}

static TEntry* Slot(TCatalog& C, const char* Msgid)
{
    for (uint32_t i = Hash(Msgid) & (TableSize - 1);; i = (i + 1) & (TableSize - 1)) {
        TEntry& e = C.Table[i];
        if (e.Msgid == nullptr || strcmp(e.Msgid, Msgid) == 0)
            return &e;
    }
}

// Room in the arena for Bytes; nullptr when it is full.
static char* Room(TCatalog& C, size_t Bytes)
{
    if (C.Used + Bytes > sizeof C.Arena)
        return nullptr;
    char* at = C.Arena + C.Used;
    C.Used += Bytes;
    return at;
}

// The UTF-8 text in code page 1251; characters it lacks become '?'.
static char* Cp1251Copy(TCatalog& C, const char* Utf8)
{
    char* out = Room(C, strlen(Utf8) + 1);
    if (out == nullptr)
        return nullptr;
    size_t pos = 0, n = 0;
    while (Utf8[pos] != 0) {
        const int32_t b = UnicodeToCp1251(Utf8Next(Utf8, &pos));
        out[n++] = (char)(b == '\n' ? LineBreak : b < 0 ? '?' : b);
    }
    out[n] = 0;
    return out;
}

// Keeps a message; false when the catalog has no room left.
static bool Keep(TCatalog& C, const char* Msgid, const char* Utf8Text)
{
    if ((size_t)C.Count >= TableSize * 3 / 4)
        return false;
    TEntry* e = Slot(C, Msgid);
    if (e->Msgid != nullptr)
        return true;   // the first of two alike stands
    const size_t n = strlen(Msgid) + 1, u = strlen(Utf8Text) + 1;
    char* id = Room(C, n);
    char* utf8 = id != nullptr ? Room(C, u) : nullptr;
    char* text = utf8 != nullptr ? Cp1251Copy(C, Utf8Text) : nullptr;
    if (text == nullptr)
        return false;
    memcpy(id, Msgid, n);
    memcpy(utf8, Utf8Text, u);
    e->Msgid = id;
    e->Text = text;
    e->Utf8 = utf8;
    C.Count++;
    return true;
}

// ---------------------------------------------------------------- .mo files

static uint32_t Word(const uint8_t* P, bool Swapped)
{
    return Swapped ? (uint32_t)P[3] | (uint32_t)P[2] << 8 | (uint32_t)P[1] << 16 | (uint32_t)P[0] << 24
                   : (uint32_t)P[0] | (uint32_t)P[1] << 8 | (uint32_t)P[2] << 16 | (uint32_t)P[3] << 24;
}

// A string of the file: its table entry's length and offset, inside the
// file, ending in a zero byte.
static const char* StringAt(const uint8_t* Bytes, size_t Length, size_t Entry, bool Swapped)
{
    if (Entry > Length || Length - Entry < 8)
        return nullptr;
    const uint32_t n = Word(Bytes + Entry, Swapped), at = Word(Bytes + Entry + 4, Swapped);
    if (at > Length || n >= Length - at || Bytes[at + n] != 0)
        return nullptr;
    return (const char*)Bytes + at;
}

bool ParseCatalog(const uint8_t* Bytes, size_t Length, void (*Take)(const char*, const char*, void*), void* Context)
{
    if (Bytes == nullptr || Length < 28)
        return false;
    const uint32_t magic = Word(Bytes, false);
    const bool swapped = magic == 0xde120495u;
    if (magic != 0x950412deu && !swapped)
        return false;
    // Major revisions other than 0 and 1 are no format this reader knows.
    if ((Word(Bytes + 4, swapped) >> 16) > 1)
        return false;
    const uint32_t count = Word(Bytes + 8, swapped), originals = Word(Bytes + 12, swapped),
                   translations = Word(Bytes + 16, swapped);
    if (count > Length / 16 || originals > Length || translations > Length || (Length - originals) / 8 < count ||
        (Length - translations) / 8 < count)
        return false;
    for (uint32_t i = 0; i < count; i++) {
        const char* id = StringAt(Bytes, Length, originals + 8 * (size_t)i, swapped);
        const char* text = StringAt(Bytes, Length, translations + 8 * (size_t)i, swapped);
        if (id == nullptr || text == nullptr)
            return false;
        // The header (the empty original), and originals with a context,
        // are no text of the game's.
        if (id[0] != 0 && strchr(id, '\x04') == nullptr && text[0] != 0)
            Take(id, text, Context);
    }
    return true;
}

// What printf takes from its arguments for Text, in order, into Out: for
// each conversion its stars, '$' where it names its argument, its length
// modifier and its letter ("%-5.2f" gives "f", "%*ld" "*ld", "%%" nothing);
// a '%' that ends the text is a conversion of its own. False when Out has no
// room for them all.
static bool Conversions(const char* Text, char* Out, size_t Size)
{
    size_t n = 0;
    const auto put = [&](char C) {
        if (n + 1 >= Size)
            return false;
        Out[n++] = C;
        return true;
    };
    for (const char* p = Text; *p != 0; p++) {
        if (*p != '%')
            continue;
        p++;
        if (*p == '%')
            continue;
        for (; *p != 0 && strchr("-+ #0'123456789.*$", *p) != nullptr; p++)
            if ((*p == '*' || *p == '$') && !put(*p))
                return false;
        for (; *p != 0 && strchr("hlLqjzt", *p) != nullptr; p++)
            if (!put(*p))
                return false;
        if (!put(*p == 0 ? '%' : *p))
            return false;
        if (*p == 0)
            break;
    }
    Out[n] = 0;
    return true;
}

// A catalog being read: where its messages go, and whether its room ran out.
struct TLoading {
    TCatalog* Catalog;
    bool Full;
};

// A translation is used only with the very conversions of its original: the
// game hands the texts to printf, and a catalog is a file.
static void TakeInto(const char* Msgid, const char* Msgstr, void* Context)
{
    TLoading& loading = *(TLoading*)Context;
    char a[64], b[64];
    if (loading.Full || !Conversions(Msgid, a, sizeof a) || !Conversions(Msgstr, b, sizeof b) || strcmp(a, b) != 0)
        return;
    if (!Keep(*loading.Catalog, Msgid, Msgstr))
        loading.Full = true;
}

static uint8_t FileBytes[MaxCatalogBytes];

static void Clear(TCatalog& C)
{
    memset(C.Table, 0, sizeof C.Table);
    C.Count = 0;
    C.Used = 0;
    C.MissCount = 0;
}

// A catalog is taken whole or not at all: one that is damaged, or too large
// for its room, leaves the language English.
static void LoadCatalog(int32_t L, const char* Folder)
{
    TCatalog& c = Catalogs[L];
    Clear(c);
    char path[4096];
    snprintf(path, sizeof path, "%s/%s.mo", Folder, Codes[L]);
    FILE* f = fopen(path, "rb");
    if (f == nullptr) {
        fprintf(stderr, "nightshaft: no texts for the language '%s' (%s: %s): its texts stay English\n", Codes[L], path,
                strerror(errno));
        return;
    }
    const size_t n = fread(FileBytes, 1, sizeof FileBytes, f);
    const bool bad = ferror(f) != 0;
    const bool tooLarge = !bad && n == sizeof FileBytes && fgetc(f) != EOF;
    fclose(f);
    TLoading loading = {&c, false};
    const char* trouble = bad                                                   ? "cannot be read"
                          : tooLarge                                            ? "are too large for the game"
                          : !ParseCatalog(FileBytes, n, TakeInto, &loading)     ? "are damaged"
                          : loading.Full                                        ? "are too many for the game"
                                                                                : nullptr;
    if (trouble != nullptr) {
        Clear(c);
        fprintf(stderr, "nightshaft: the texts of the language '%s' (%s) %s: its texts stay English\n", Codes[L], path,
                trouble);
    }
}

void LoadCatalogs(const char* Folder)
{
    for (int32_t l = 0; l < LanguageCount; l++)
        LoadCatalog(l, Folder);
}

// ---------------------------------------------------------------- lookup

static void NoteMiss(TCatalog& C, const char* Msgid)
{
    for (int32_t i = 0; i < C.MissCount; i++)
        if (strcmp(C.Misses[i], Msgid) == 0)
            return;
    if ((size_t)C.MissCount < MaxMisses)
        C.Misses[C.MissCount++] = Msgid;
}

// A text no catalog holds, in its English: once converted, kept.
static const char* English(const char* Msgid)
{
    bool plain = true;
    for (const unsigned char* p = (const unsigned char*)Msgid; *p != 0 && plain; p++)
        plain = *p < 0x80 && *p != '\n';
    if (plain)
        return Msgid;
    TEntry* e = Slot(Fallback, Msgid);
    if (e->Msgid != nullptr)
        return e->Text;
    if (!Keep(Fallback, Msgid, Msgid))
        return "?";
    return Slot(Fallback, Msgid)->Text;
}

// Msgid's entry in language L's catalog (any other L is English's), or
// null: a miss, noted.
static const TEntry* Found(int32_t L, const char* Msgid)
{
    if (L < 0 || L >= LanguageCount)
        L = LanguageEnglish;
    TCatalog& c = Catalogs[L];
    const TEntry* e = Slot(c, Msgid);
    if (e->Msgid != nullptr)
        return e;
    NoteMiss(c, Msgid);
    return nullptr;
}

const char* TrIn(int32_t L, const char* Msgid)
{
    if (Msgid == nullptr)
        return "";
    const TEntry* e = Found(L, Msgid);
    return e != nullptr ? e->Text : English(Msgid);
}

const char* Tr(const char* Msgid)
{
    return TrIn(Language, Msgid);
}

const char* TrUtf8In(int32_t L, const char* Msgid)
{
    if (Msgid == nullptr)
        return "";
    const TEntry* e = Found(L, Msgid);
    return e != nullptr ? e->Utf8 : Msgid;
}

const char* TrUtf8(const char* Msgid)
{
    return TrUtf8In(Language, Msgid);
}

int32_t CatalogMisses(int32_t L)
{
    return L >= 0 && L < LanguageCount ? Catalogs[L].MissCount : 0;
}

const char* CatalogMiss(int32_t L, int32_t Index)
{
    return CatalogMisses(L) > Index && Index >= 0 ? Catalogs[L].Misses[Index] : "";
}

void ResetCatalogMisses(void)
{
    for (TCatalog& c : Catalogs)
        c.MissCount = 0;
}

void ResetLanguages(void)
{
    for (TCatalog& c : Catalogs)
        Clear(c);
    Clear(Fallback);
    Language = LanguageEnglish;
}
