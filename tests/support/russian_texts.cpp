// The game's unit tests see the game as a Russian player does: every text
// through the Russian catalog, as built beside the game. (The tests of the
// languages themselves choose their own.)
#include "lang.h"

static const bool RussianTexts = [] {
    LoadCatalogs(GAME_DIR "/Data/Locale");
    Language = LanguageRussian;
    return true;
}();
