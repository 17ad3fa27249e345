#include "reload.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

static const char* const ReloadFile = "Data/Weapons/ReloadAnimation.ini";

// ---------------------------------------------------------------- the INI reader

static bool IsBlank(char C)
{
    return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\v' || C == '\f';
}

static std::string Trim(const std::string& Text, size_t From, size_t To)
{
    while (From < To && IsBlank(Text[From]))
        From++;
    while (To > From && IsBlank(Text[To - 1]))
        To--;
    return Text.substr(From, To - From);
}

static bool SameName(const std::string& A, const char* B)
{
    const size_t n = strlen(B);
    if (A.size() != n)
        return false;
    for (size_t i = 0; i < n; i++) {
        const unsigned char a = (unsigned char)A[i], b = (unsigned char)B[i];
        if (a != b && !(a < 128 && b < 128 && tolower(a) == tolower(b)))
            return false;
    }
    return true;
}

// One line of any length, without its end; false at the end of the file.
static bool ReadLine(FILE* File, std::string& Line)
{
    Line.clear();
    int c = getc(File);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        Line += (char)c;
        c = getc(File);
    }
    return true;
}

// Calls Visit(name, value) for every key of Section, in file order, until it
// answers false; sections match in any letter case. False when the file
// cannot be opened. Size gets the file's length in bytes.
template <typename F>
static bool WalkIniSection(const char* FileName, const char* Section, F Visit, long* Size = nullptr)
{
    FILE* file = fopen(FileName, "rb");
    if (file == nullptr)
        return false;
    std::string line;
    bool inSection = false, going = true;
    bool first = true;
    while (going && ReadLine(file, line)) {
        // A byte-order mark from an editor is not part of the first name.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        first = false;
        const std::string text = Trim(line, 0, line.size());
        if (text.empty() || text[0] == ';')
            continue;
        if (text[0] == '[') {
            const size_t close = text.find(']');
            inSection = close != std::string::npos && SameName(Trim(text, 1, close), Section);
            continue;
        }
        const size_t equals = text.find('=');
        if (inSection && equals != std::string::npos)
            going = Visit(Trim(text, 0, equals), Trim(text, equals + 1, text.size()));
    }
    if (Size != nullptr && fseek(file, 0, SEEK_END) == 0)
        *Size = ftell(file);
    fclose(file);
    return true;
}

// The value of Key in Section, as it stands in the file. The first matching
// key wins; names match in any letter case.
static bool FindIniValue(const char* FileName, const char* Section, const char* Key, std::string& Value, long* Size = nullptr)
{
    bool found = false;
    WalkIniSection(FileName, Section, [&](const std::string& Name, const std::string& Text) {
        if (!SameName(Name, Key))
            return true;
        Value = Text;
        found = true;
        return false;
    }, Size);
    return found;
}

void ReadIniString(const char* FileName, const char* Section, const char* Key, const char* Default, char* Out, size_t Size)
{
    if (Size == 0)
        return;
    std::string value;
    if (!FindIniValue(FileName, Section, Key, value))
        value = Default;
    const size_t kept = value.size() < Size - 1 ? value.size() : Size - 1;
    memcpy(Out, value.data(), kept);
    Out[kept] = 0;
}

// ---------------------------------------------------------------- the reload frames

// A decimal integer with an optional sign that fits 32 bits; anything else is 0.
static int32_t DecimalOrZero(const std::string& Text)
{
    size_t i = 0;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-'))
        negative = Text[i++] == '-';
    if (i == Text.size())
        return 0;
    int64_t value = 0;
    for (; i < Text.size(); i++) {
        if (Text[i] < '0' || Text[i] > '9')
            return 0;
        value = value * 10 + (Text[i] - '0');
        if (value > (int64_t)INT32_MAX + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return 0;
    return (int32_t)value;
}

// Frame and letter of a key "<frame>h" or "<frame>p" (in any letter case, the
// number written as Count would be); false for any other key.
static bool FrameKey(const std::string& Name, int32_t& Frame, char& Letter)
{
    if (Name.size() < 2)
        return false;
    Letter = (char)tolower((unsigned char)Name.back());
    if (Letter != 'h' && Letter != 'p')
        return false;
    const std::string number = Name.substr(0, Name.size() - 1);
    Frame = DecimalOrZero(number);
    return Frame > 0 && std::to_string(Frame) == number;
}

void LoadReloadFrames(TWeapon& Weapon)
{
    free(Weapon.ReloadFrames);
    Weapon.ReloadFrames = nullptr;
    Weapon.ReloadFrameCount = 0;
    std::string text;
    long size = -1;
    if (!FindIniValue(ReloadFile, Weapon.Folder, "Count", text, &size)) {
        // Reloads still work without the file, only the arm stays still: say so.
        if (size < 0)
            fprintf(stderr, "nightshaft: cannot read %s (%s): weapon %s reloads without moving the arm\n", ReloadFile,
                    strerror(errno), Weapon.Folder);
        return;
    }
    // Every frame the file counts is kept, however many; but a file cannot
    // count more frames than it has bytes, so a damaged Count cannot claim
    // the memory of billions of frames that are not there.
    int32_t count = DecimalOrZero(text);
    if (count > size)
        count = (int32_t)size;
    if (count <= 0)
        return;
    Weapon.ReloadFrames = (TReloadFrame*)calloc((size_t)count, sizeof(TReloadFrame));
    if (Weapon.ReloadFrames == nullptr)
        return;
    Weapon.ReloadFrameCount = count;
    // One pass over the section; the first key of a frame wins, as in every read.
    std::vector<bool> seen(2 * (size_t)count, false);
    WalkIniSection(ReloadFile, Weapon.Folder, [&](const std::string& Name, const std::string& Value) {
        int32_t frame = 0;
        char letter = 0;
        if (!FrameKey(Name, frame, letter) || frame > count)
            return true;
        const size_t slot = 2 * (size_t)(frame - 1) + (letter == 'p');
        if (!seen[slot]) {
            seen[slot] = true;
            (letter == 'h' ? Weapon.ReloadFrames[frame - 1].h : Weapon.ReloadFrames[frame - 1].p) = DecimalOrZero(Value);
        }
        return true;
    });
}
