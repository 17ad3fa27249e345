/*
 * Reads and writes the player's settings file. ParseSettings turns the file's text into a
 * TSettings, one trimmed "key = value" line at a time, into a scratch copy. FormatSettings writes
 * a TSettings back in the version 2 layout. LoadSettings and SaveSettingsIfChanged connect these
 * to the profile file through the shared Kept copy. Because LoadSettings sets Kept, a save made
 * right after a load writes nothing until Settings change.
 */
#include "settings.h"

#include <stdio.h>
#include <string.h>


// Full volumes, a window, no name given yet (the game offers its word for
// a player, in the language in use); the system's language, the main keys
// not shown yet, the game's own bindings.
const TSettings DefaultSettings = {VolumeMax, VolumeMax, false, "", LanguageSystem, LanguageSystem, false, {}, 0};

TSettings Settings = DefaultSettings;
TProfileFile SettingsFile = {FolderConfig, "settings.ini", "settings", "", false, TroubleNone, "", 0};

// Only this header is ever written; a version 1 header is still accepted when reading.
static const char* const Header = "nightshaft-settings 2";
static const char* const HeaderVersion1 = "nightshaft-settings 1";
// What was last read or written: a change from it is written.
static TSettings Kept = DefaultSettings;

// Order matters: the same bindings in another order count as a change. Entries past BindingCount
// are ignored.
static bool SameBindings(const TSettings& A, const TSettings& B)
{
    if (A.BindingCount != B.BindingCount)
        return false;
    for (int32_t i = 0; i < A.BindingCount; i++)
        if (strcmp(A.Bindings[i].Action, B.Bindings[i].Action) != 0 || strcmp(A.Bindings[i].Value, B.Bindings[i].Value) != 0)
            return false;
    return true;
}

bool SameSettings(const TSettings& A, const TSettings& B)
{
    return A.MusicVolume == B.MusicVolume && A.EffectsVolume == B.EffectsVolume && A.Fullscreen == B.Fullscreen &&
           strcmp(A.Name, B.Name) == 0 && A.Language == B.Language && A.Keyboard == B.Keyboard &&
           A.ControlsShown == B.ControlsShown && SameBindings(A, B);
}

// The first four are in every file; a version 1 file holds them alone.
enum TKey { KeyMusic, KeyEffects, KeyFullscreen, KeyName, KeyLanguage, KeyKeyboard, KeyControlsShown, KeyCount };
// This is 4, the index of language: the keys before it are required, and they are all a version 1
// file may hold.
enum { KeysRequired = KeyLanguage };
static const char* const KeyNames[KeyCount] = {"music_volume", "effects_volume", "fullscreen", "name",
                                               "language", "keyboard", "controls_shown"};
static const char* const BindingPrefix = "bind.";
static const char* const LanguageCodes[] = {"en", "ru"};

// "", "en" or "ru" to LanguageSystem, 0 or 1.
static bool ParseLanguage(const char* Value, size_t Length, int32_t* Out)
{
    if (Length == 0) {
        *Out = LanguageSystem;
        return true;
    }
    for (int32_t l = 0; l < 2; l++)
        if (Length == 2 && memcmp(Value, LanguageCodes[l], 2) == 0) {
            *Out = l;
            return true;
        }
    return false;
}

static const char* LanguageValue(int32_t Language)
{
    // LanguageSystem (-1) and any out-of-range value are written as "", which ParseLanguage reads
    // back as LanguageSystem.
    return Language >= 0 && Language < 2 ? LanguageCodes[Language] : "";
}

// A binding line: its action's name and value are kept as they stand, for
// the input layer to read; only their room is checked here.
static bool TakeBinding(const char* Action, size_t ActionLength, const char* Value, size_t ValueLength, TSettings& Out)
{
    // The name must be non-empty and fit with its terminator; a value may be empty. A binding past
    // SettingsBindings is refused, not dropped.
    if (ActionLength == 0 || ActionLength > BindingNameLength || ValueLength > BindingValueLength ||
        Out.BindingCount >= SettingsBindings)
        return false;
    // An action name may hold only lowercase letters, digits and '_'.
    for (size_t i = 0; i < ActionLength; i++)
        if (!((Action[i] >= 'a' && Action[i] <= 'z') || (Action[i] >= '0' && Action[i] <= '9') || Action[i] == '_'))
            return false;
    for (size_t i = 0; i < ValueLength; i++)
        if ((unsigned char)Value[i] < ' ')
            return false;
    TSettingsBinding& b = Out.Bindings[Out.BindingCount];
    // A second line for the same action is refused. The length is compared first because the
    // incoming name has no terminator.
    for (int32_t i = 0; i < Out.BindingCount; i++)
        if (strlen(Out.Bindings[i].Action) == ActionLength && memcmp(Out.Bindings[i].Action, Action, ActionLength) == 0)
            return false;
    memcpy(b.Action, Action, ActionLength);
    b.Action[ActionLength] = 0;
    memcpy(b.Value, Value, ValueLength);
    b.Value[ValueLength] = 0;
    Out.BindingCount++;
    return true;
}

static void Trim(const char** Text, size_t* Length)
{
    // Trim only moves the start and shrinks the length; the text stays in the caller's buffer.
    while (*Length > 0 && (**Text == ' ' || **Text == '\t')) {
        (*Text)++;
        (*Length)--;
    }
    while (*Length > 0 && ((*Text)[*Length - 1] == ' ' || (*Text)[*Length - 1] == '\t'))
        (*Length)--;
}

static bool TakeValue(TKey Key, const char* Value, size_t Length, TSettings& Out)
{
    int32_t number = 0;
    switch (Key) {
    case KeyMusic: return ParseNumber(Value, Length, VolumeMax, &Out.MusicVolume);
    case KeyEffects: return ParseNumber(Value, Length, VolumeMax, &Out.EffectsVolume);
    case KeyFullscreen:
        // Exactly one character, and ParseNumber caps it at 1.
        if (Length != 1 || !ParseNumber(Value, Length, 1, &number))
            return false;
        Out.Fullscreen = number == 1;
        return true;
    case KeyName:
        // Empty: no name given yet.
        if (Length == 0) {
            Out.Name[0] = 0;
            return true;
        }
        return NameFromUtf8(Value, Length, Out.Name);
    case KeyLanguage: return ParseLanguage(Value, Length, &Out.Language);
    case KeyKeyboard: return ParseLanguage(Value, Length, &Out.Keyboard);
    case KeyControlsShown:
        if (Length != 1 || !ParseNumber(Value, Length, 1, &number))
            return false;
        Out.ControlsShown = number == 1;
        return true;
    default: return false;
    }
}

bool ParseSettings(const char* Text, size_t Length, TSettings& Out, char* Why, size_t WhySize)
{
    TLineReader lines;
    // A version 1 file is read as version 1: the first four keys, no more.
    const bool version1 = Length >= strlen(HeaderVersion1) && memcmp(Text, HeaderVersion1, strlen(HeaderVersion1)) == 0;
    if (!ReadHeader(lines, Text, Length, version1 ? HeaderVersion1 : Header, "settings", Why, WhySize))
        return false;
    // In a version 1 file the key search stops at KeysRequired, so a language or keyboard line
    // there is refused as an unknown key.
    const int32_t known = version1 ? (int32_t)KeysRequired : (int32_t)KeyCount;
    const char* line = nullptr;
    size_t n = 0;
    bool cut = false;
    // Everything is parsed into this copy, and keys left out keep their defaults. Out changes only
    // if the whole text passes.
    TSettings read = DefaultSettings;
    bool seen[KeyCount] = {};
    while (NextLine(lines, &line, &n, &cut)) {
        Trim(&line, &n);
        if (n == 0 || line[0] == '#')
            continue;
        const char* equals = (const char*)memchr(line, '=', n);
        if (equals == nullptr)
            return RefuseText(Why, WhySize, lines.Number, "is no \"key = value\"");
        const char* key = line;
        size_t keyLength = (size_t)(equals - line);
        const char* value = equals + 1;
        // The value is the rest of the line after '='. For "fullscreen = 1", n is 14 and '=' is at
        // 11, so keyLength is 11 and valueLength is 2. Trimming then leaves "fullscreen" and "1".
        size_t valueLength = n - keyLength - 1;
        Trim(&key, &keyLength);
        Trim(&value, &valueLength);
        const size_t prefix = strlen(BindingPrefix);
        // Requiring more than the prefix means a bare "bind." line is looked up as a key and
        // refused. Version 1 files never take bindings.
        if (!version1 && keyLength > prefix && memcmp(key, BindingPrefix, prefix) == 0) {
            if (!TakeBinding(key + prefix, keyLength - prefix, value, valueLength, read))
                return RefuseText(Why, WhySize, lines.Number, "gives a binding this game cannot keep");
            continue;
        }
        int32_t k = 0;
        while (k < known && (strlen(KeyNames[k]) != keyLength || memcmp(KeyNames[k], key, keyLength) != 0))
            k++;
        if (k == known)
            return RefuseText(Why, WhySize, lines.Number, "has a key this game does not know");
        if (seen[k])
            return RefuseText(Why, WhySize, lines.Number, "gives a key a second time");
        // Every version 1 file named a player.
        if (!TakeValue((TKey)k, value, valueLength, read) || (version1 && k == KeyName && valueLength == 0))
            return RefuseText(Why, WhySize, lines.Number, "gives a value this game does not take");
        seen[k] = true;
    }
    // A last line with no line end is counted as cut short, and the line after the last complete
    // one is reported.
    if (cut)
        return RefuseText(Why, WhySize, lines.Number + 1, "is cut short");
    // Only the first four keys must appear; the rest keep their defaults.
    for (int32_t k = 0; k < KeysRequired; k++)
        if (!seen[k]) {
            char what[64];
            snprintf(what, sizeof what, "it lacks %s", KeyNames[k]);
            return RefuseText(Why, WhySize, 0, what);
        }
    Out = read;
    return true;
}

size_t FormatSettings(const TSettings& From, char* Out, size_t Size)
{
    // This leaves room for three UTF-8 bytes per name character, plus the terminator.
    char name[3 * NameLength + 1];
    NameToUtf8(From.Name, name, sizeof name);
    int n = snprintf(Out, Size, "%s\n%s = %d\n%s = %d\n%s = %d\n%s = %s\n%s = %s\n%s = %s\n%s = %d\n", Header,
                     KeyNames[KeyMusic], (int)From.MusicVolume, KeyNames[KeyEffects], (int)From.EffectsVolume,
                     KeyNames[KeyFullscreen], From.Fullscreen ? 1 : 0, KeyNames[KeyName], name,
                     KeyNames[KeyLanguage], LanguageValue(From.Language), KeyNames[KeyKeyboard],
                     LanguageValue(From.Keyboard), KeyNames[KeyControlsShown], From.ControlsShown ? 1 : 0);
    // snprintf returns the length it wanted, so n >= Size means the text was cut off, and no more
    // bindings are added.
    for (int32_t i = 0; i < From.BindingCount && n > 0 && (size_t)n < Size; i++)
        n += snprintf(Out + n, Size - (size_t)n, "%s%s = %s\n", BindingPrefix, From.Bindings[i].Action,
                      From.Bindings[i].Value);
    // A result of 0 means a formatting failure or cut-off text, and the caller then writes
    // nothing.
    return n > 0 && (size_t)n < Size ? (size_t)n : 0;
}

void LoadSettings(void)
{
    // Settings are reset first, so a missing or unreadable file leaves the defaults in place.
    Settings = DefaultSettings;
    // The buffer is static, which keeps it off the stack. It holds eight times what FormatSettings
    // can produce.
    static char text[SettingsTextCapacity * 8];
    size_t length = 0;
    if (ReadProfileFile(SettingsFile, text, sizeof text, &length) == ReadOk) {
        char why[160];
        TSettings read;
        if (ParseSettings(text, length, read, why, sizeof why))
            Settings = read;
        else
            SetAsideDamaged(SettingsFile, why);
    }
    // Kept is set whatever the outcome, so defaults taken after a missing or damaged file are not
    // written until something changes.
    Kept = Settings;
}

void SaveSettingsIfChanged(void)
{
    if (SameSettings(Settings, Kept))
        return;
    // Kept is updated before the write, so a write that fails is not tried again until Settings
    // change again.
    Kept = Settings;
    char text[SettingsTextCapacity];
    const size_t length = FormatSettings(Settings, text, sizeof text);
    // A zero length means formatting failed, and nothing is written.
    if (length > 0)
        WriteProfileFile(SettingsFile, text, length);
}
