// A gettext catalog (.mo) made for tests, laid out as msgfmt lays one out:
// the header, the originals' table, the translations' table, no hash table,
// then the strings. The header entry (the empty original) comes first.
//
//   WriteFile("Locale/ru.mo", MoFile({{"Options", "Настройки"}}));
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> TMessages;

enum : size_t { MoHeaderBytes = 28 };

inline std::string MoFile(const TMessages& Messages, bool BigEndian = false, uint32_t Revision = 0)
{
    TMessages all = {{"", "Content-Type: text/plain; charset=UTF-8\n"}};
    all.insert(all.end(), Messages.begin(), Messages.end());
    const uint32_t n = (uint32_t)all.size();
    const uint32_t originals = MoHeaderBytes, translations = originals + 8 * n, strings = translations + 8 * n;
    std::string out;
    const auto word = [&](uint32_t V) {
        for (int i = 0; i < 4; i++)
            out += (char)(uint8_t)(V >> (BigEndian ? 24 - 8 * i : 8 * i));
    };
    word(0x950412deu);
    word(Revision);
    word(n);
    word(originals);
    word(translations);
    word(0);            // no hash table
    word(strings);
    std::string text;
    std::vector<std::pair<uint32_t, uint32_t>> ids, strs;
    for (const auto& m : all) {
        ids.push_back({(uint32_t)m.first.size(), strings + (uint32_t)text.size()});
        text += m.first + '\0';
    }
    for (const auto& m : all) {
        strs.push_back({(uint32_t)m.second.size(), strings + (uint32_t)text.size()});
        text += m.second + '\0';
    }
    for (const auto& e : ids) {
        word(e.first);
        word(e.second);
    }
    for (const auto& e : strs) {
        word(e.first);
        word(e.second);
    }
    return out + text;
}

// The little-endian word at At of a catalog's bytes changed to V.
inline std::string WithWord(std::string Bytes, size_t At, uint32_t V)
{
    for (int i = 0; i < 4; i++)
        Bytes.at(At + i) = (char)(uint8_t)(V >> (8 * i));
    return Bytes;
}
