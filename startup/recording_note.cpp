/*
 * Writes a TRecordingNote as lines of key and value and reads them back. An optional level line
 * comes first, then name, day, edit, autosave, listed and bind lines, with runs last because the
 * reader takes everything after the runs line as the scores text. Escaped and Unescaped carry
 * paths and listed names across line boundaries.
 */
#include "recording_note.h"

#include <stdio.h>
#include <string.h>

// Doubles each backslash and turns each line break into backslash-n, so the value stays on one
// line.
static std::string Escaped(const std::string& Path)
{
    std::string out;
    for (const char c : Path) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// False for an escape the writer never makes.
static bool Unescaped(const std::string& Text, std::string& Out)
{
    Out.clear();
    for (size_t i = 0; i < Text.size(); i++) {
        if (Text[i] != '\\') {
            Out += Text[i];
            continue;
        }
        // A backslash at the end, or before anything but a backslash or n, fails; Out keeps the
        // text up to it.
        if (++i >= Text.size() || (Text[i] != '\\' && Text[i] != 'n'))
            return false;
        Out += Text[i] == 'n' ? '\n' : '\\';
    }
    return true;
}

std::string FormatRecordingNote(const TRecordingNote& Note)
{
    std::string out;
    if (Note.PlayerLevel) {
        char crc[16];
        // %08x always gives 8 digits (0xbadf00d as 0badf00d), which ParseLevel needs before the
        // path.
        snprintf(crc, sizeof crc, "%08x", (unsigned)Note.LevelCrc);
        out += "level " + std::string(crc) + " " + Escaped(Note.LevelPath) + "\n";
    }
    out += "name " + Note.Name + "\n";
    if (!Note.Day.empty())
        out += "day " + Note.Day + "\n";
    if (Note.Edit)
        out += Note.EditPath.empty() ? "edit\n" : "edit " + Escaped(Note.EditPath) + "\n";
    if (Note.Autosave)
        out += Note.AutosaveSavedAs.empty() ? "autosave\n" : "autosave " + Escaped(Note.AutosaveSavedAs) + "\n";
    // Writes one listed line per newline-ended name; a last name without its newline is still
    // written.
    for (size_t at = 0; at < Note.Listed.size();) {
        size_t end = Note.Listed.find('\n', at);
        if (end == std::string::npos)
            end = Note.Listed.size();
        out += "listed " + Escaped(Note.Listed.substr(at, end - at)) + "\n";
        at = end + 1;
    }
    for (const std::string& binding : Note.Bindings)
        out += "bind " + binding + "\n";
    if (Note.HasRuns)
        out += "runs\n" + Note.Runs;
    return out;
}

// "<crc> <path>" of a level line.
static bool ParseLevel(const char* Value, bool Escapes, TRecordingNote& Out)
{
    unsigned crc = 0;
    int pathAt = 0;
    // Needs exactly 8 hex digits and one separator before a non-empty path, so pathAt is 9.
    if (sscanf(Value, "%8x %n", &crc, &pathAt) != 1 || pathAt != 9 || Value[pathAt] == 0)
        return false;
    Out.PlayerLevel = true;
    Out.LevelCrc = crc;
    if (!Escapes) {
        Out.LevelPath = Value + pathAt;
        return true;
    }
    return Unescaped(Value + pathAt, Out.LevelPath);
}

bool ParseRecordingNote(const char* Text, TRecordingNote& Out)
{
    // Reset so nothing from an earlier parse survives; on false Out keeps what was read.
    Out = TRecordingNote{};
    if (Text == nullptr || Text[0] == 0)
        return true;
    // The first kind: one line, naming a player's level.
    if (strchr(Text, '\n') == nullptr)
        return strncmp(Text, "level ", 6) == 0 && ParseLevel(Text + 6, false, Out);
    const char* at = Text;
    while (*at != 0) {
        const char* end = strchr(at, '\n');
        // A multi-line note whose last line lacks its break is refused.
        if (end == nullptr)
            return false;   // every line ends
        const std::string line(at, end);
        at = end + 1;
        if (line == "runs") {
            Out.HasRuns = true;
            Out.Runs = at;
            // Runs are accepted only after a name line has been read.
            return Out.HasName;
        }
        if (line.rfind("level ", 0) == 0) {
            if (Out.PlayerLevel || !ParseLevel(line.c_str() + 6, true, Out))
                return false;
        } else if (line.rfind("day ", 0) == 0) {
            // 14 is "day " plus the ten characters of YYYY-MM-DD; only the length is checked.
            if (!Out.Day.empty() || line.size() != 14)
                return false;
            Out.Day = line.substr(4);
        } else if (line == "edit" || line.rfind("edit ", 0) == 0) {
            // A bare "edit" leaves EditPath empty; a second edit line fails.
            if (Out.Edit || (line.size() > 4 && !Unescaped(line.substr(5), Out.EditPath)))
                return false;
            Out.Edit = true;
        } else if (line == "autosave" || line.rfind("autosave ", 0) == 0) {
            if (Out.Autosave || (line.size() > 8 && !Unescaped(line.substr(9), Out.AutosaveSavedAs)))
                return false;
            Out.Autosave = true;
        } else if (line.rfind("listed ", 0) == 0) {
            std::string file;
            // Each name is stored with a newline ending, so FormatRecordingNote can split them
            // again.
            if (!Unescaped(line.substr(7), file) || file.empty() || file.find('\n') != std::string::npos)
                return false;
            Out.Listed += file + "\n";
        } else if (line.rfind("bind ", 0) == 0) {
            // Binding values are kept as written, with no unescaping.
            Out.Bindings.push_back(line.substr(5));
        } else if (line.rfind("name ", 0) == 0) {
            if (Out.HasName)
                return false;
            Out.HasName = true;
            Out.Name = line.substr(5);
        } else {
            return false;
        }
    }
    return Out.HasName;
}
