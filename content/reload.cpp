#include "reload.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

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

// The value of Key in Section, as it stands in the file. The first matching
// key wins; names match in any letter case.
static bool FindIniValue(const char* FileName, const char* Section, const char* Key, std::string& Value)
{
    FILE* file = fopen(FileName, "rb");
    if (file == nullptr)
        return false;
    std::string line;
    bool inSection = false, found = false;
    bool first = true;
    while (!found && ReadLine(file, line)) {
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
        if (!inSection || equals == std::string::npos)
            continue;
        if (SameName(Trim(text, 0, equals), Key)) {
            Value = Trim(text, equals + 1, text.size());
            found = true;
        }
    }
    fclose(file);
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

static int32_t ReloadValue(const char* Section, const char* Key)
{
    std::string value;
    if (!FindIniValue(ReloadFile, Section, Key, value))
        return 0;
    return DecimalOrZero(value);
}

void LoadReloadFrames(TWeapon& Weapon)
{
    int32_t count = ReloadValue(Weapon.Folder, "Count");
    // A negative count means nothing; more frames than the animation can hold
    // keep the first ones.
    if (count < 0)
        count = 0;
    if (count > ReloadFrameCapacity)
        count = ReloadFrameCapacity;
    for (TReloadFrame& frame : Weapon.ReloadFrames)
        frame = {0, 0};
    Weapon.ReloadFrameCount = count;
    for (int32_t i = 1; i <= count; i++) {
        char key[16];
        snprintf(key, sizeof key, "%dh", i);
        Weapon.ReloadFrames[i - 1].h = ReloadValue(Weapon.Folder, key);
        snprintf(key, sizeof key, "%dp", i);
        Weapon.ReloadFrames[i - 1].p = ReloadValue(Weapon.Folder, key);
    }
}
