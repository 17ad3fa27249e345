/*
 * Stands in for the engine: Rec_Install points every engine entry at an F_ fake here, and each
 * fake logs its name and arguments into Calls and answers from state that tests set through the
 * Rec_ input functions. Handles given to the game are addresses of entries in deques, and
 * HandleNames maps each one back to its file, so a logged handle reads as the file it was loaded
 * from. Tests then read the log as strings or rebuild what reached the screen from it
 * (Rec_GuiTexts, Rec_TextBoxes, Rec_Panels). Rec_MeasureTextWithEngine must come after
 * Rec_Install, which clears the measure, and before fonts load.
 */
#include "recorder.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <set>

#include "kesta_bind.h"
#include "kesta_math.h"
#include "platform.h"

namespace {

// The record a sound handle points at: Path names the handle in the log, and MaxPlays is kept as
// it was passed in.
struct TFakeSound {
    std::string Path;
    int32_t MaxPlays;
};
struct TFakeFont {
    std::string Path;
};

// Every logged call in the order made; Rec_Install and Rec_Clear empty it.
std::vector<TRecCall> Calls;
// A held key or button stays down until released, while a pressed key is taken back by the first
// Key_Press that asks about it.
std::set<int32_t> HeldKeys, PressedKeys, HeldButtons;
// Any number of wheel turns reads as a single true, after which the count goes back to 0.
int32_t WheelUps = 0, WheelDowns = 0;
int32_t CursorX = 0, CursorY = 0;
bool QuitCalled = false;
bool FocusWasLost = false;
bool Fullscreen = false;
std::string Clipboard;
bool ClipboardHasText = false;
// The fake text measure: width is bytes times this times the scale, so "Play" at scale 2 measures
// 4 * 10 * 2 = 80.
float TextWidthPerByte = 10.0f;
std::string ReadText;
// Snd_Play hands out 1, 2, 3 and so on, one channel per play.
int32_t NextChannel = 1;

// Sizes set by a test for a path; a texture loaded from a path without one is 32 by 32.
std::map<std::string, std::pair<int32_t, int32_t>> TextureSizes;
std::deque<TTexture> Textures;          // stable addresses
// Any handle's address to the file it came from, shared by textures, sounds and fonts.
std::map<const void*, std::string> HandleNames;
// The latest texture loaded from each path; loading a path again replaces the entry.
std::map<std::string, PTexture> TexturesByPath;
std::deque<TFakeSound> Sounds;
std::map<std::string, PSound> SoundsByPath;
std::deque<TFakeFont> Fonts;

// The engine's own text measure, when a test asks for it.
struct TEngineText {
    // Opened once per process; Rec_Install leaves it open and clears only the two functions.
    void* Library = nullptr;
    PFont (*Load)(const char*, const char*, int32_t, int32_t) = nullptr;
    float (*Width)(PFont, const char*, float, float) = nullptr;
    std::string DataRoot;
};
TEngineText EngineText;
// A real engine font and its line height in pixels at scale 1, from the metrics file's "height"
// word.
struct TRealFont {
    PFont Font;
    float LineHeight;
};
std::map<const void*, TRealFont> RealFonts;   // by the fake handle the game holds
// The engine's fonts, each loaded once a process: the engine owns them until
// its loop ends, which a test never runs, so they are held here (on purpose
// never freed, and reachable to the leak checker) instead of loaded anew by
// every game a test starts.
std::map<std::string, PFont>& EngineFonts = *new std::map<std::string, PFont>;

// The "height" line of a font's metrics, as the engine reads it.
float MetricsLineHeight(const std::string& Path)
{
    // Reads the file word by word; a missing file or one with no "height" followed by a number
    // gives 0.
    std::ifstream in(Path);
    std::string word;
    float height = 0;
    while (in >> word)
        if (word == "height" && in >> height)
            return height;
    return 0;
}
// The block P_GetParams returns for every index.
uint32_t ParamsBlock[4] = {1, 0, 0, 0};
// Eight buffers used in turn, so up to eight results of U_IntToStr stay valid at once and the
// ninth reuses the first; 12 bytes hold "-2147483648" and its terminator.
char IntText[8][12];
int32_t IntTextNext = 0;

std::string Num(double V)
{
    if (V == 0)
        V = 0;  // no "-0"
    char b[64];
    // Nine significant digits print a float exactly enough to tell it apart: 0.1f gives
    // "0.100000001", and whole numbers such as 3 print as "3".
    snprintf(b, sizeof b, "%.9g", V);
    return b;
}

// Each argument keeps a number for Num and a text for Str: ints, floats and bools print as
// numbers, strings are quoted after conversion from CP1251 to UTF-8, a null string prints as null
// and a handle prints as its file.
TRecArg A(int32_t V) { return {(double)V, Num(V)}; }
TRecArg A(float V) { return {(double)V, Num(V)}; }
TRecArg A(bool V) { return {V ? 1.0 : 0.0, V ? "1" : "0"}; }
TRecArg A(const char* V) { return {0, V ? "\"" + Utf8(V) + "\"" : "null"}; }
TRecArg A(const void* Handle) { return {0, Rec_HandleName(Handle)}; }
// The procedure itself is kept in the argument, with its text only "proc".
TRecArg A(TKEProc V) { return {0, "proc", V}; }

template <typename T>
void PutOne(std::vector<TRecArg>& Out, T Value)
{
    Out.push_back(A(Value));
}
// A rectangle spreads into four arguments, so CSprite_Draw's source rectangle sits at arguments 5
// to 8, where Rec_Panels reads it.
void PutOne(std::vector<TRecArg>& Out, TKERect R)
{
    for (float v : {R.X, R.Y, R.W, R.H})
        Out.push_back(A(v));
}

template <typename... T>
void Log(const char* Name, T... Args)
{
    TRecCall c;
    c.Name = Name;
    (PutOne(c.Args, Args), ...);
    Calls.push_back(std::move(c));
}

// The deque keeps earlier textures where they are, so handles already given out stay valid as more
// load.
PTexture FakeTexture(const std::string& Path)
{
    Textures.push_back({});
    TTexture& t = Textures.back();
    auto size = TextureSizes.find(Path);
    t.Width = size != TextureSizes.end() ? size->second.first : 32;
    t.Height = size != TextureSizes.end() ? size->second.second : 32;
    HandleNames[&t] = Path;
    TexturesByPath[Path] = &t;
    return &t;
}

// ------------------------------------------------------------ the fakes

void F_KE_Init(int32_t Flags, int32_t Reserved) { Log("KE_Init", Flags, Reserved); }
void F_KE_Quit(void) { Log("KE_Quit"); QuitCalled = true; }
void F_KE_RegProcedure(int32_t Kind, TKEProc Proc) { Log("KE_RegProcedure", Kind, Proc); }
PTimer F_Timer_Create(TKEProc Proc, int32_t Period, int32_t Flags)
{
    Log("Timer_Create", Proc, Period, Flags);
    // The timer handle is just a distinct non-null address; no fake reads through it.
    return reinterpret_cast<PTimer>(&ParamsBlock[1]);
}
void F_KE_ShowCursor(bool Show) { Log("KE_ShowCursor", Show); }
bool F_KE_RecordStart(const char* FileName, uint32_t Seed)
{
    Log("KE_RecordStart", FileName, (int32_t)Seed);
    return true;
}
// No replay ever opens: the seed is set to 0 and null comes back.
const char* F_KE_ReplayOpen(const char* FileName, uint32_t* Seed)
{
    Log("KE_ReplayOpen", FileName);
    if (Seed != nullptr)
        *Seed = 0;
    return nullptr;
}
const char* F_KE_ReplayError(void) { return nullptr; }
bool F_KE_RecordNote(const char* Note)
{
    Log("KE_RecordNote", Note);
    return true;
}
std::string ReplayNote;
const char* F_KE_ReplayNote(void) { return ReplayNote.c_str(); }
std::string StartError;
// An empty start error reads as none (null).
const char* F_KE_StartError(void) { return StartError.empty() ? nullptr : StartError.c_str(); }
void F_KE_Checkpoint(uint32_t Hash) { Log("KE_Checkpoint", (int32_t)Hash); }
void F_KE_SetDrawing(int32_t Path) { Log("KE_SetDrawing", Path); }
void F_KE_ChangeScreenOptions(int32_t W, int32_t H, int32_t B, int32_t F, int32_t R, int32_t Rf)
{
    Log("KE_ChangeScreenOptions", W, H, B, F, R, Rf);
}
const void* F_P_GetParams(int32_t Index)
{
    Log("P_GetParams", Index);
    return ParamsBlock;
}
PTexture F_Tex_LoadFromFile(const char* FileName, int32_t Transparent, int32_t Flags)
{
    Log("Tex_LoadFromFile", FileName, Transparent, Flags);
    // A null file name becomes the path "".
    return FakeTexture(FileName ? FileName : "");
}
void F_Tex_SetFramesSize(PTexture T, int32_t W, int32_t H)
{
    Log("Tex_SetFramesSize", (const void*)T, W, H);
    // A null handle is logged as null and changes nothing.
    if (T) {
        T->FrameWidth = W;
        T->FrameHeight = H;
    }
}
PFont F_Text_LoadFontFromFile(const char* Texture, const char* Info, int32_t Transparent, int32_t Flags)
{
    Log("Text_LoadFontFromFile", Texture, Info, Transparent, Flags);
    // The game holds the address of this entry; with the engine's measure on, the same entry is
    // tied to a real font.
    Fonts.push_back({Texture ? Texture : ""});
    HandleNames[&Fonts.back()] = Fonts.back().Path;
    if (EngineText.Load != nullptr && Texture != nullptr && Info != nullptr) {
        const std::string info = EngineText.DataRoot + "/" + Info;
        const std::string texture = EngineText.DataRoot + "/" + Texture;
        // The flags belong to the key, so the same files loaded with other flags get a font of
        // their own.
        const std::string key = texture + "\n" + info + "\n" + std::to_string(Transparent) + " " + std::to_string(Flags);
        auto loaded = EngineFonts.find(key);
        if (loaded == EngineFonts.end())
            loaded = EngineFonts.emplace(key, EngineText.Load(texture.c_str(), info.c_str(), Transparent, Flags)).first;
        // Several fake handles can share one engine font through the same key.
        RealFonts[&Fonts.back()] = {loaded->second, MetricsLineHeight(info)};
    }
    return reinterpret_cast<PFont>(&Fonts.back());
}
float F_Text_GetWidth(PFont Font, const char* Text, float Scale, float Step)
{
    Log("Text_GetWidth", (const void*)Font, Text, Scale, Step);
    const auto real = RealFonts.find(Font);
    if (real != RealFonts.end())
        return EngineText.Width(real->second.Font, Text, Scale, Step);
    // Without a real font, the fake measure; a null text measures 0.
    return Text ? (float)strlen(Text) * TextWidthPerByte * Scale : 0.0f;
}
void F_Text_Draw(PFont Font, float X, float Y, const char* Text, float Scale, float Step, int32_t Alpha, int32_t Color)
{
    Log("Text_Draw", (const void*)Font, X, Y, Text, Scale, Step, Alpha, Color);
}
void F_SSprite_Draw(PTexture T, float X, float Y, float W, float H, int32_t Alpha, float Angle, int32_t FX)
{
    Log("SSprite_Draw", (const void*)T, X, Y, W, H, Alpha, Angle, FX);
}
void F_ASprite_Draw(PTexture T, float X, float Y, float W, float H, int32_t Frame, int32_t Alpha, float Angle, int32_t FX)
{
    Log("ASprite_Draw", (const void*)T, X, Y, W, H, Frame, Alpha, Angle, FX);
}
void F_CSprite_Draw(PTexture T, float X, float Y, float W, float H, TKERect Src, int32_t Alpha, float Angle, int32_t FX)
{
    Log("CSprite_Draw", (const void*)T, X, Y, W, H, Src, Alpha, Angle, FX);
}
void F_STile_Draw(PTexture T, float X, float Y, float W, float H, int32_t Across, int32_t Down, int32_t Alpha, int32_t FX)
{
    Log("STile_Draw", (const void*)T, X, Y, W, H, Across, Down, Alpha, FX);
}
void F_FX_SetColorMix(int32_t Color) { Log("FX_SetColorMix", Color); }
void F_Pr2D_Pixel(float X, float Y, int32_t Color, int32_t Alpha) { Log("Pr2D_Pixel", X, Y, Color, Alpha); }
void F_Pr2D_Line(float X1, float Y1, float X2, float Y2, int32_t Color, int32_t Alpha, int32_t FX)
{
    Log("Pr2D_Line", X1, Y1, X2, Y2, Color, Alpha, FX);
}
void F_Pr2D_Rect(float X, float Y, float W, float H, int32_t Color, int32_t Alpha, int32_t FX)
{
    Log("Pr2D_Rect", X, Y, W, H, Color, Alpha, FX);
}
void F_Pr2D_Circle(float X, float Y, float R, int32_t Color, int32_t Alpha, int32_t Quality, int32_t FX)
{
    Log("Pr2D_Circle", X, Y, R, Color, Alpha, Quality, FX);
}
bool F_Snd_Init(void)
{
    Log("Snd_Init");
    return true;
}
PSound F_Snd_LoadFromFile(const char* FileName, int32_t MaxPlays)
{
    Log("Snd_LoadFromFile", FileName, MaxPlays);
    Sounds.push_back({FileName ? FileName : "", MaxPlays});
    HandleNames[&Sounds.back()] = Sounds.back().Path;
    PSound s = reinterpret_cast<PSound>(&Sounds.back());
    SoundsByPath[Sounds.back().Path] = s;
    return s;
}
int32_t F_Snd_Play(PSound S, int32_t Pan, int32_t Volume, int32_t Frequency, bool Loop)
{
    Log("Snd_Play", (const void*)S, Pan, Volume, Frequency, Loop);
    return NextChannel++;
}
void F_Snd_ChangeParam(PSound S, int32_t ID, int32_t Pan, int32_t Volume, int32_t Frequency)
{
    Log("Snd_ChangeParam", (const void*)S, ID, Pan, Volume, Frequency);
}
void F_Snd_Stop(PSound S) { Log("Snd_Stop", (const void*)S); }
void F_Media_Play(const char* FileName, bool Repeat) { Log("Media_Play", FileName, Repeat); }
void F_Media_Stop(void) { Log("Media_Stop"); }
void F_Media_Replay(void) { Log("Media_Replay"); }
void F_Snd_PauseAll(bool Paused) { Log("Snd_PauseAll", Paused); }
void F_Snd_SetMasterVolume(int32_t Percent) { Log("Snd_SetMasterVolume", Percent); }
void F_Media_SetMasterVolume(int32_t Percent) { Log("Media_SetMasterVolume", Percent); }
void F_KE_SetFullscreen(bool On)
{
    Log("KE_SetFullscreen", On);
    Fullscreen = On;
}
bool F_KE_GetFullscreen(void) { return Fullscreen; }
void F_KE_SetWndName(const char* Name) { Log("KE_SetWndName", Name); }
void F_KE_SetPadClick(int32_t Key) { Log("KE_SetPadClick", Key); }
// The keyboard's places, as the USB tables number them, for the keys the
// tests bind; a layout's names as a test sets them.
static const struct {
    // Only the keys listed here have a place; any other key or scancode maps to 0.
    int32_t Key, Scancode;
} Places[] = {{'A', 4}, {'D', 7}, {'E', 8}, {'M', 16}, {'O', 18}, {'P', 19}, {'Q', 20}, {'R', 21}, {'W', 26}, {'Z', 29},
              {'1', 30}, {'2', 31}, {'3', 32}, {'4', 33}, {'0', 39}, {13, 40}, {27, 41}, {32, 44}, {112, 58},
              {114, 60}, {19, 72}, {37, 80}, {39, 79}, {38, 82}, {40, 81}, {17, 224}};
static std::map<int32_t, std::string> LayoutNames;
int32_t F_KE_KeyScancode(int32_t Key)
{
    for (const auto& p : Places)
        if (p.Key == Key)
            return p.Scancode;
    return 0;
}
int32_t F_KE_ScancodeKey(int32_t Scancode)
{
    for (const auto& p : Places)
        if (p.Scancode == Scancode)
            return p.Key;
    return 0;
}
int32_t F_KE_KeyName(int32_t Key, char* Name, int32_t Size)
{
    const auto named = LayoutNames.find(Key);
    const std::string name = named == LayoutNames.end() ? "" : named->second;
    // Size 0 or less, or a name that does not fit with its terminator, writes nothing and returns
    // 0; an unnamed key copies "" and also returns 0.
    if (Size <= 0 || name.size() >= (size_t)Size)
        return 0;
    memcpy(Name, name.c_str(), name.size() + 1);
    return (int32_t)name.size();
}
void F_KE_SetCloseKey(int32_t Key) { Log("KE_SetCloseKey", Key); }
// Not recorded: asked every tick, like a clock.
bool F_KE_FocusLost(void)
{
    // A loss of focus is reported by one call only.
    const bool lost = FocusWasLost;
    FocusWasLost = false;
    return lost;
}
// No recording here: the live answer.
bool F_KE_Recorded(bool Live)
{
    Log("KE_Recorded", Live);
    return Live;
}
bool F_Key_Down(int32_t Key)
{
    Log("Key_Down", Key);
    return HeldKeys.count(Key) > 0;
}
bool F_Key_Press(int32_t Key)
{
    Log("Key_Press", Key);
    // Erasing returns whether the key had been pressed, so a second query on the same press
    // answers false.
    return PressedKeys.erase(Key) > 0;
}
void F_Key_LoadLayout(const char* Layout) { Log("Key_LoadLayout", Layout); }
void F_Key_BeginReadText(const char* Text)
{
    Log("Key_BeginReadText", Text);
    ReadText = Text ? Text : "";
}
const char* F_Key_EndReadText(void)
{
    Log("Key_EndReadText");
    // The text lives in ReadText and stays valid until a test types, deletes or a new read begins.
    return ReadText.c_str();
}
bool F_Mouse_Down(int32_t Button)
{
    Log("Mouse_Down", Button);
    return HeldButtons.count(Button) > 0;
}
bool F_Mouse_WheelUp(void)
{
    Log("Mouse_WheelUp");
    const bool turned = WheelUps > 0;
    WheelUps = 0;
    return turned;
}
bool F_Mouse_WheelDown(void)
{
    Log("Mouse_WheelDown");
    const bool turned = WheelDowns > 0;
    WheelDowns = 0;
    return turned;
}
// The maths answers like the engine and is not recorded: it is arithmetic, not output.
float F_M_Cos(int32_t Angle) { return KM_Cos(Angle); }
float F_M_Sin(int32_t Angle) { return KM_Sin(Angle); }
float F_M_Distance(float X1, float Y1, float X2, float Y2) { return KM_Distance(X1, Y1, X2, Y2); }
int32_t F_M_FindAngle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { return KM_FindAngle(X1, Y1, X2, Y2); }
const char* F_U_IntToStr(int32_t Value)
{
    // Advance the ring before writing, so the buffer just returned is the last one reused.
    char* out = IntText[IntTextNext];
    IntTextNext = (IntTextNext + 1) % 8;
    KM_IntToStr(Value, out);
    return out;
}
int32_t F_U_StrToInt(const char* Text) { return KM_StrToInt(Text); }

// ------------------------------------------------------------ window system

int32_t W_GetCursorPos(int32_t* X, int32_t* Y)
{
    *X = CursorX;
    *Y = CursorY;
    return 1;
}
int32_t W_GetWindowRect(uint32_t, int32_t* L, int32_t* T, int32_t* R, int32_t* B)
{
    *L = 0;
    *T = 0;
    *R = 800;
    *B = 600;
    // The window is always taken as 800 by 600 at the origin.
    return 1;
}
int32_t W_GetClipboardText(char* Buffer, int32_t Size)
{
    // With no text on the clipboard the answer is -1, even for a null buffer.
    if (!ClipboardHasText)
        return -1;
    if (Buffer != nullptr && Size > 0) {
        // The copy is cut to fit with its terminator, yet the full length comes back: "hello" with
        // Size 3 writes "he" and returns 5.
        const size_t n = std::min(Clipboard.size(), (size_t)Size - 1);
        memcpy(Buffer, Clipboard.data(), n);
        Buffer[n] = 0;
    }
    return (int32_t)Clipboard.size();
}
int32_t W_SetClipboardText(const char* Text)
{
    Clipboard = Text ? Text : "";
    ClipboardHasText = true;
    return 1;
}

}  // namespace

// ------------------------------------------------------------ test side

std::string TRecCall::Str() const
{
    // Formats as Name(a, b), the argument texts joined by comma and space.
    std::string s = Name + "(";
    for (size_t i = 0; i < Args.size(); i++)
        s += (i ? ", " : "") + Args[i].Text;
    return s + ")";
}

void Rec_Install(void)
{
// Each line of kesta_entries.inc becomes an assignment of the engine pointer of that name to its
// F_ fake; spare entries are set to null.
#define KE_ENTRY(ret, name, args) name = F_##name;
#define KE_SPARE(name) name = nullptr;
#include "kesta_entries.inc"
#undef KE_ENTRY
#undef KE_SPARE
    Plat_WindowSystem = {W_GetCursorPos, W_GetWindowRect, W_GetClipboardText, W_SetClipboardText};
    // All input, log and handles go back to their starting state; handles from before no longer
    // name any file.
    Calls.clear();
    HeldKeys.clear();
    PressedKeys.clear();
    HeldButtons.clear();
    WheelUps = WheelDowns = 0;
    CursorX = CursorY = 0;
    QuitCalled = false;
    FocusWasLost = false;
    Fullscreen = false;
    StartError.clear();
    ReplayNote.clear();
    Clipboard.clear();
    ClipboardHasText = false;
    TextWidthPerByte = 10.0f;
    LayoutNames.clear();
    ReadText.clear();
    NextChannel = 1;
    TextureSizes.clear();
    Textures.clear();
    HandleNames.clear();
    TexturesByPath.clear();
    Sounds.clear();
    SoundsByPath.clear();
    Fonts.clear();
    // The engine's fonts stay loaded in it (it owns them); only the measure goes.
    EngineText.Load = nullptr;
    EngineText.Width = nullptr;
    RealFonts.clear();
}

bool Rec_MeasureTextWithEngine(const std::string& EngineLibrary, const std::string& DataRoot)
{
    // Opened once; RTLD_LOCAL keeps the library's names out of the global lookup, where they would
    // share names with the engine entries.
    if (EngineText.Library == nullptr)
        EngineText.Library = dlopen(EngineLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (EngineText.Library == nullptr)
        return false;
    EngineText.Load = (PFont(*)(const char*, const char*, int32_t, int32_t))dlsym(EngineText.Library,
                                                                                  "Text_LoadFontFromFile");
    EngineText.Width = (float (*)(PFont, const char*, float, float))dlsym(EngineText.Library, "Text_GetWidth");
    EngineText.DataRoot = DataRoot;
    // True only when both functions were found.
    return EngineText.Load != nullptr && EngineText.Width != nullptr;
}

// Only the log; held input, handles and settings stay as they are.
void Rec_Clear(void) { Calls.clear(); }
const std::vector<TRecCall>& Rec_Calls(void) { return Calls; }

std::vector<TRecCall> Rec_Named(const std::string& Name)
{
    std::vector<TRecCall> out;
    for (const TRecCall& c : Calls)
        if (c.Name == Name)
            out.push_back(c);
    return out;
}

Lines Rec_Strings(void)
{
    Lines out;
    for (const TRecCall& c : Calls)
        out.push_back(c.Str());
    return out;
}

Lines Rec_Strings(const std::string& Name)
{
    Lines out;
    for (const TRecCall& c : Calls)
        if (c.Name == Name)
            out.push_back(c.Str());
    return out;
}

Lines Rec_Names(void)
{
    Lines out;
    for (const TRecCall& c : Calls)
        out.push_back(c.Name);
    return out;
}

void Rec_HoldKey(int32_t Key, bool Held)
{
    if (Held)
        HeldKeys.insert(Key);
    else
        HeldKeys.erase(Key);
}
void Rec_PressKey(int32_t Key) { PressedKeys.insert(Key); }
void Rec_HoldButton(int32_t Button, bool Held)
{
    if (Held)
        HeldButtons.insert(Button);
    else
        HeldButtons.erase(Button);
}
void Rec_WheelUp(void) { WheelUps++; }
void Rec_LoseFocus(void)
{
    // Losing focus drops every held key and button and any unread press, as the real loss would.
    HeldKeys.clear();
    PressedKeys.clear();
    HeldButtons.clear();
    FocusWasLost = true;
}
void Rec_SetFullscreen(bool On) { Fullscreen = On; }
void Rec_WheelDown(void) { WheelDowns++; }
void Rec_SetCursor(int32_t X, int32_t Y)
{
    CursorX = X;
    CursorY = Y;
}
// Typed text builds up in ReadText, which Key_EndReadText returns.
void Rec_TypeText(const std::string& Text) { ReadText += Text; }
void Rec_Backspace(void)
{
    if (!ReadText.empty())
        ReadText.pop_back();
}

void Rec_SetClipboard(const std::string& Text)
{
    Clipboard = Text;
    // Setting "" counts as no text, so the game reads -1 from the clipboard.
    ClipboardHasText = !Text.empty();
}
void Rec_SetTextWidth(float PixelsPerByte) { TextWidthPerByte = PixelsPerByte; }
void Rec_SetKeyName(int32_t Key, const std::string& Utf8Name) { LayoutNames[Key] = Utf8Name; }

// Works before a load (later loads of the path take the size) and after (the existing texture
// changes in place).
void Rec_SetTextureSize(const std::string& Path, int32_t W, int32_t H)
{
    TextureSizes[Path] = {W, H};
    auto t = TexturesByPath.find(Path);
    if (t != TexturesByPath.end()) {
        t->second->Width = W;
        t->second->Height = H;
    }
}

PTexture Rec_Texture(const std::string& Path)
{
    auto t = TexturesByPath.find(Path);
    return t == TexturesByPath.end() ? nullptr : t->second;
}

PSound Rec_Sound(const std::string& Path)
{
    auto s = SoundsByPath.find(Path);
    return s == SoundsByPath.end() ? nullptr : s->second;
}

std::string Rec_HandleName(const void* Handle)
{
    if (Handle == nullptr)
        return "null";
    auto n = HandleNames.find(Handle);
    // A handle the recorder never gave out prints as "unknown".
    return n == HandleNames.end() ? "unknown" : n->second;
}

void Rec_SetReplayNote(const std::string& Text)
{
    ReplayNote = Text;
}

void Rec_SetStartError(const std::string& Text)
{
    StartError = Text;
}

bool Rec_QuitCalled(void) { return QuitCalled; }
std::string Rec_ClipboardText(void) { return Clipboard; }

// Rebuilds toolkit text drawn glyph by glyph from Thefont.tga: a frame number plus 31 gives the
// CP1251 byte, so frame 1 is a space. A glyph joins the current text only on the same row at
// exactly 7 past the last; any other call ends the text. Glyphs at x 12, 19, 26 on y 24 give one
// three-letter text at (10, 20), the position placed 2 left and 4 up of the first sprite, with
// argument 6 kept alongside.
std::vector<TRecText> Rec_GuiTexts(void)
{
    std::vector<TRecText> out;
    float nextX = 0, lineY = 0;
    bool open = false;
    for (const TRecCall& c : Calls) {
        if (c.Name != "ASprite_Draw" || c.Text(0) != "Data/Gui/Thefont.tga") {
            open = false;
            continue;
        }
        const float x = (float)c.Num(1) - 2, y = (float)c.Num(2) - 4;
        const int32_t code = (int32_t)c.Num(5) + 31;
        const char byte[2] = {(char)code, 0};
        // The first glyph always opens a new text, since open starts false.
        if (!open || y != lineY || x != nextX) {
            out.push_back({"", x, y, (int32_t)c.Num(6)});
            lineY = y;
            open = true;
        }
        out.back().Text += Utf8(byte);
        nextX = x + 7;
    }
    return out;
}

// Text boxes from both kinds of drawing, each with the index of its call in Calls. A Text_Draw
// gives one box, its quotes cut away and its text turned back to CP1251; width and height come
// from the engine only for a real font, else both are 0. Glyph runs join when a glyph starts
// exactly where the last box ends, adding its own width.
std::vector<TRecTextBox> Rec_TextBoxes(void)
{
    std::vector<TRecTextBox> out;
    bool open = false;
    for (size_t i = 0; i < Calls.size(); i++) {
        const TRecCall& c = Calls[i];
        if (c.Name == "Text_Draw") {
            open = false;
            const std::string quoted = c.Text(3);
            const std::string text = Cp(quoted.substr(1, quoted.size() - 2));
            const float scale = (float)c.Num(4), step = (float)c.Num(5);
            float w = 0, h = 0;
            // Every real font with that name is tried; the last match sets the size.
            for (const auto& [fake, font] : RealFonts)
                if (Rec_HandleName(fake) == c.Text(0)) {
                    w = EngineText.Width(font.Font, text.c_str(), scale, step);
                    h = font.LineHeight * scale;
                }
            out.push_back({text, (float)c.Num(1), (float)c.Num(2), w, h, i, true});
            continue;
        }
        if (c.Name != "ASprite_Draw" || c.Text(0) != "Data/Gui/Thefont.tga") {
            open = false;
            continue;
        }
        const float x = (float)c.Num(1), y = (float)c.Num(2), w = (float)c.Num(3), h = (float)c.Num(4);
        const char byte = (char)((int32_t)c.Num(5) + 31);
        // out.back() is only read while open, which is set only after a push.
        if (!open || y != out.back().Y || x != out.back().X + out.back().W) {
            out.push_back({"", x, y, 0, h, i, false});
            open = true;
        }
        out.back().Text += byte;
        out.back().W += w;
    }
    return out;
}

// A panel is found by its middle texel draw alone: a middle drawn at (100, 50), 200 by 80, gives a
// panel at (84, 34), 232 by 112.
std::vector<TRecArea> Rec_Panels(void)
{
    // A panel's middle is the 1 by 1 texel at (128, 16) stretched over its
    // inside; its frame is 16 pixels a side around that.
    const float edge = 16;
    std::vector<TRecArea> out;
    for (size_t i = 0; i < Calls.size(); i++) {
        const TRecCall& c = Calls[i];
        if (c.Name == "CSprite_Draw" && c.Text(0) == "Data/Gui/Gui.tga" && c.Num(5) == 128 && c.Num(6) == 16 &&
            c.Num(7) == 1 && c.Num(8) == 1)
            out.push_back({(float)c.Num(1) - edge, (float)c.Num(2) - edge, (float)c.Num(3) + 2 * edge,
                           (float)c.Num(4) + 2 * edge, i});
    }
    return out;
}

Lines Rec_GuiTextStrings(void)
{
    Lines out;
    for (const TRecText& t : Rec_GuiTexts())
        out.push_back(t.Text);
    return out;
}

std::string Cp(const std::string& Text)
{
    // CP1251 uses one byte per character and UTF-8 at least one, so the input's size plus the
    // terminator is enough.
    std::vector<char> out(Text.size() + 1);
    Plat_Utf8ToCp1251(Text.c_str(), out.data(), out.size());
    return out.data();
}

std::string Utf8(const std::string& Text)
{
    // Each CP1251 byte grows to at most three UTF-8 bytes, so five bytes need a 16-byte buffer.
    std::vector<char> out(Text.size() * 3 + 1);
    Plat_Cp1251ToUtf8(Text.c_str(), out.data(), out.size());
    return out.data();
}
