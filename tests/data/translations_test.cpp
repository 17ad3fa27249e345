// The catalogs as translators keep them, held by gettext's own tools
// (msgfmt and xgettext, Debian's gettext package): every catalog passes
// msgfmt's checks, the template is what xgettext makes from the code now,
// every language translates every text of it, and the English catalog holds
// each text as the code writes it.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The catalogs and the template are read from the source tree (SOURCE_DIR), not the build tree, so
// the tests check the files as they are kept.
const fs::path PoDir = fs::path(SOURCE_DIR) / "po";

// What a command printed (standard error too) and its exit status.
struct TRun {
    int Status = -1;
    std::string Out;
};
// Standard error is joined to the output by the shell, and the pipe is read until fread gives
// nothing. Status stays -1 when popen fails or when the command ended without exiting normally,
// for example on a signal.
TRun RunTool(const std::string& Command)
{
    TRun run;
    FILE* p = popen((Command + " 2>&1").c_str(), "r");
    if (p == nullptr)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        run.Out.append(buffer, n);
    const int status = pclose(p);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Single quotes keep a path with spaces as one word for the shell that popen starts.
std::string Quoted(const fs::path& Path)
{
    return "'" + Path.string() + "'";
}

// One message of a .po or .pot file.
struct TPoEntry {
    std::string Context, Msgid, Plural;
    std::vector<std::string> Msgstr;
    bool Fuzzy = false;
    // A message with a context is keyed as context, the \x04 byte, then msgid, so one msgid under
    // two contexts gives two keys.
    std::string Key() const { return Context.empty() ? Msgid : Context + "\x04" + Msgid; }
};

// Takes the text between the first quote at or after From and the last quote on the line. \n, \t,
// \r and \a become their characters, and any other escaped character stands for itself. For
// example, msgid "a\"b" read from 5 gives a"b. A line with no quote gives an empty string.
std::string Unquote(const std::string& Line, size_t From)
{
    std::string out;
    const size_t open = Line.find('"', From), close = Line.rfind('"');
    for (size_t i = open + 1; open != std::string::npos && i < close; i++) {
        if (Line[i] != '\\' || i + 1 >= close) {
            out += Line[i];
            continue;
        }
        const char c = Line[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 'a' ? '\a' : c;
    }
    return out;
}

// The messages of a catalog, its header (the empty msgid) and the ones
// msgmerge keeps as obsolete ("#~") left out.
std::map<std::string, TPoEntry> ReadPo(const fs::path& Path)
{
    std::map<std::string, TPoEntry> out;
    TPoEntry entry;
    bool obsolete = false;
    std::string* field = nullptr;
    // An entry is kept only if its msgid is not empty and it is not obsolete, so the header is
    // dropped. A later entry with the same key replaces an earlier one.
    const auto finish = [&] {
        if (!entry.Msgid.empty() && !obsolete)
            out[entry.Key()] = entry;
        entry = TPoEntry{};
        field = nullptr;
        obsolete = false;
    };
    std::ifstream in(Path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            finish();
        } else if (line.rfind("#~", 0) == 0) {
            obsolete = true;
        } else if (line.rfind("#,", 0) == 0) {
            entry.Fuzzy = entry.Fuzzy || line.find("fuzzy") != std::string::npos;
        } else if (line[0] == '#') {
            continue;
        } else if (line[0] == '"') {
            // A continuation line adds to the field named last. After an unknown keyword the field
            // is null, so its continuation lines are dropped.
            if (field != nullptr)
                *field += Unquote(line, 0);
        } else {
            const std::string keyword = line.substr(0, line.find(' '));
            // A msgctxt or msgid after a msgstr starts a new message even without a blank line
            // between them. A msgctxt before its msgid leaves Msgstr empty, so the context stays
            // with its own message.
            if ((keyword == "msgctxt" || keyword == "msgid") && !entry.Msgstr.empty())
                finish();
            if (keyword == "msgctxt") {
                field = &entry.Context;
            } else if (keyword == "msgid") {
                field = &entry.Msgid;
            } else if (keyword == "msgid_plural") {
                field = &entry.Plural;
            } else if (keyword.rfind("msgstr", 0) == 0) {
                entry.Msgstr.emplace_back();
                field = &entry.Msgstr.back();
            } else {
                ADD_FAILURE() << Path << ": a line this reader does not know: " << line;
                field = nullptr;
                continue;
            }
            *field = Unquote(line, keyword.size());
        }
    }
    // The last message is finished here when the file does not end with a blank line.
    finish();
    return out;
}

std::vector<fs::path> Catalogs(void)
{
    std::vector<fs::path> out;
    for (const fs::directory_entry& e : fs::directory_iterator(PoDir))
        if (e.path().extension() == ".po")
            out.push_back(e.path());
    // Sorting gives the catalogs, and their failures, the same order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Translations, EveryCatalogPassesMsgfmtsChecks)
{
    const std::vector<fs::path> catalogs = Catalogs();
    ASSERT_GE(catalogs.size(), 2u) << "po/en.po and po/ru.po at least";
    for (const fs::path& po : catalogs) {
        SCOPED_TRACE(po.filename());
        // The compiled catalog goes to /dev/null. The statistics and any check failures reach Out
        // through the 2>&1 that RunTool adds.
        const TRun run = RunTool(std::string(MSGFMT) + " --check --statistics -o /dev/null " + Quoted(po));
        EXPECT_EQ(run.Status, 0) << run.Out;
        // Nothing left fuzzy or untranslated: the statistics name only the translated.
        EXPECT_EQ(run.Out.find("fuzzy"), std::string::npos) << run.Out;
        EXPECT_EQ(run.Out.find("untranslated"), std::string::npos) << run.Out;
    }
}

// A text added to the code (or changed, or taken out) without running
// scripts/update-po.sh is named here.
TEST(Translations, TheTemplateIsWhatXgettextMakesFromTheCode)
{
    // The process id in the name keeps template files made by runs at the same time apart.
    const fs::path made = fs::temp_directory_path() / ("nightshaft-pot-" + std::to_string(getpid()) + ".pot");
    // bash sources scripts/po-sources.sh for the XGETTEXT_OPTIONS and PO_SOURCES arrays, so
    // xgettext runs with the options and sources that script lists.
    const TRun run = RunTool("bash -c 'source " + (fs::path(SOURCE_DIR) / "scripts/po-sources.sh").string() + " && " +
                         XGETTEXT + " \"${XGETTEXT_OPTIONS[@]}\" -o " + made.string() + " \"${PO_SOURCES[@]}\"'");
    ASSERT_EQ(run.Status, 0) << run.Out;
    const std::map<std::string, TPoEntry> fromCode = ReadPo(made), kept = ReadPo(PoDir / "nightshaft.pot");
    fs::remove(made);
    // ReadPo gives an empty map for a file it cannot open, so this bound keeps the loops below
    // from passing with nothing compared.
    ASSERT_GT(fromCode.size(), 100u);
    for (const auto& [key, entry] : fromCode)
        EXPECT_EQ(kept.count(key), 1u) << "the code's text \"" << key
                                       << "\" is not in po/nightshaft.pot: run scripts/update-po.sh and translate it";
    for (const auto& [key, entry] : kept)
        EXPECT_EQ(fromCode.count(key), 1u) << "po/nightshaft.pot holds \"" << key
                                           << "\", which the code no longer has: run scripts/update-po.sh";
    // Only keys found in both files are compared here, since the loops above already report the
    // missing ones.
    for (const auto& [key, entry] : fromCode)
        if (kept.count(key) == 1)
            EXPECT_EQ(kept.at(key).Plural, entry.Plural) << key;
}

TEST(Translations, EveryCatalogTranslatesEveryTextOfTheTemplate)
{
    const std::map<std::string, TPoEntry> pot = ReadPo(PoDir / "nightshaft.pot");
    ASSERT_GT(pot.size(), 100u);
    for (const fs::path& po : Catalogs()) {
        SCOPED_TRACE(po.filename());
        const std::map<std::string, TPoEntry> catalog = ReadPo(po);
        for (const auto& [key, entry] : pot) {
            const auto found = catalog.find(key);
            if (found == catalog.end()) {
                ADD_FAILURE() << "\"" << key << "\" is not in it: run scripts/update-po.sh and translate it";
                continue;
            }
            const TPoEntry& e = found->second;
            EXPECT_FALSE(e.Fuzzy) << "\"" << key << "\" is marked fuzzy: check its translation and take the mark away";
            // An entry with no msgstr line at all would pass the loop below, so it is checked on
            // its own.
            EXPECT_FALSE(e.Msgstr.empty()) << key;
            for (const std::string& s : e.Msgstr)
                EXPECT_FALSE(s.empty()) << "\"" << key << "\" has no translation";
        }
        // Checked the other way as well: an entry that the template no longer holds is reported.
        for (const auto& [key, entry] : catalog)
            EXPECT_EQ(pot.count(key), 1u) << "\"" << key << "\" is no longer in the template: run scripts/update-po.sh";
    }
}

TEST(Translations, TheEnglishCatalogHoldsEachTextAsTheCodeWritesIt)
{
    const std::map<std::string, TPoEntry> english = ReadPo(PoDir / "en.po");
    ASSERT_GT(english.size(), 100u);
    for (const auto& [key, e] : english) {
        // An entry without a plural must have one msgstr, and one with a plural must have two. The
        // ASSERT ends the test before Msgstr[1] could be read past the end.
        ASSERT_EQ(e.Msgstr.size(), e.Plural.empty() ? 1u : 2u) << key;
        EXPECT_EQ(e.Msgstr[0], e.Msgid);
        if (!e.Plural.empty())
            EXPECT_EQ(e.Msgstr[1], e.Plural);
    }
}

}  // namespace
