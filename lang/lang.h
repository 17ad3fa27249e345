// The game's languages: every text it draws or prints is written in the code
// in English (UTF-8) and looked up in the catalog of the language in use
// (gettext's .mo files, made at build time from po/*.po and kept under
// Data/Locale/). The texts come back in code page 1251, the game's own.
//
//   GUI_DrawText(Tr("Zombies"), ...);
//   snprintf(text, sizeof text, Tr("Press %d"), i);
//
// N_("...") marks a text for the catalogs where it is stored, to be looked up
// later (a table of messages): Tr(Messages[kind]).
#pragma once
#include <stddef.h>
#include <stdint.h>

#define N_(Text) Text

enum TLanguage : int32_t {
    LanguageEnglish = 0,
    LanguageRussian = 1,
    LanguageCount
};

// The language texts are shown in.
extern int32_t Language;

// The language's code as settings keep it and catalogs are named ("en", "ru").
const char* LanguageCode(int32_t Language);
// The language of a code, or -1 for none of them.
int32_t LanguageOfCode(const char* Code);
// The language a Linux program would take: the first of LANGUAGE (its first
// entry), LC_ALL, LC_MESSAGES and LANG that is set and not empty names it;
// "ru..." is Russian, anything else (and none) English. No locale needs to
// be installed for it.
int32_t LanguageFromEnvironment(void);

// Reads every language's catalog from Folder (Data/Locale): each <code>.mo.
// A catalog that is missing or damaged leaves its language with the English
// texts, and says so once on standard error. Reads into fixed room: no
// allocation, and no disk access after it (switching language is instant).
void LoadCatalogs(const char* Folder);

// The text of Msgid (English, UTF-8) in the language in use, in code page
// 1251, its line breaks ("\n", as the catalogs keep them) the game's own
// (character 13). A text no catalog holds comes back as its English. The
// answer stays valid for the whole run.
const char* Tr(const char* Msgid);
// The same in any language.
const char* TrIn(int32_t Language, const char* Msgid);
// The text in UTF-8, its line breaks "\n": for what is printed, shown in a
// box or kept in a file's words (LevelError) rather than drawn.
const char* TrUtf8(const char* Msgid);
const char* TrUtf8In(int32_t Language, const char* Msgid);

// Texts asked for that the language's catalog lacks, since the last reset
// (for the tests that hold every screen to its catalog).
int32_t CatalogMisses(int32_t Language);
const char* CatalogMiss(int32_t Language, int32_t Index);
void ResetCatalogMisses(void);

// As at program start: English, no catalog read.
void ResetLanguages(void);

// A .mo file's bytes to the messages it holds, for the reader and its fuzz
// target: false when they are no catalog (or a damaged one). Each message's
// original and translation are handed to Take (UTF-8, zero-terminated within
// the bytes' copy the caller owns).
bool ParseCatalog(const uint8_t* Bytes, size_t Length, void (*Take)(const char* Msgid, const char* Msgstr, void* Context),
                  void* Context);
