// The recording engine: fakes in every procedure variable of the binding unit.
// Each call is kept with its arguments; held keys, buttons, the wheel, the
// cursor and texture sizes are set by the test.
//
//   Rec_Install();
//   Rec_HoldKey(13);
//   GameTick();
//   EXPECT_EQ(Rec_Strings("Snd_Play"), (Lines{"Snd_Play(Data/Sound/rain.wav, 0, -500, 0, 1)"}));
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "kesta_types.h"

typedef std::vector<std::string> Lines;

struct TRecArg {
    double Num = 0;       // numbers, booleans, the four fields of a rectangle
    std::string Text;     // as printed: numbers in %g, texts quoted (as UTF-8), handles by their file
    TKEProc Proc = nullptr;   // a procedure handed to the engine ("proc" in Text)
};

struct TRecCall {
    std::string Name;
    std::vector<TRecArg> Args;
    double Num(size_t Index) const { return Args.at(Index).Num; }
    const std::string& Text(size_t Index) const { return Args.at(Index).Text; }
    std::string Str() const;  // "SSprite_Draw(Data/Textures/logos.tga, 272, 172, 256, 256, 255, 0, 1)"
};

// Fills every procedure variable with a fake (spare names stay null), installs
// the window system (cursor, window rectangle, clipboard) and forgets every
// call, input and texture size.
void Rec_Install(void);
// Forgets the calls recorded so far; input and handles stay.
void Rec_Clear(void);

const std::vector<TRecCall>& Rec_Calls(void);
std::vector<TRecCall> Rec_Named(const std::string& Name);
Lines Rec_Strings(void);
Lines Rec_Strings(const std::string& Name);
Lines Rec_Names(void);          // call names in order

// Input.
void Rec_HoldKey(int32_t Key, bool Held = true);
void Rec_PressKey(int32_t Key);       // Key_Press answers true once, then the latch clears
void Rec_HoldButton(int32_t Button, bool Held = true);
void Rec_WheelUp(void);
// The window loses the keyboard: held keys, buttons and presses go, and
// KE_FocusLost answers true once.
void Rec_LoseFocus(void);
// What KE_GetFullscreen answers, as if Alt+Enter had changed it.
void Rec_SetFullscreen(bool On);
void Rec_WheelDown(void);
void Rec_SetCursor(int32_t X, int32_t Y);
// Typing into the engine's text input: the text goes where the engine's
// buffer ends; a backspace takes its last character.
void Rec_TypeText(const std::string& Cp1251Text);
void Rec_Backspace(void);
void Rec_SetClipboard(const std::string& Cp1251Text);   // empty string: a clipboard without text
void Rec_SetTextWidth(float PixelsPerByte);             // Text_GetWidth = bytes * this * scale
// What KE_KeyName answers for a key, as the keyboard layout would name it
// (UTF-8); none set: the key writes nothing.
void Rec_SetKeyName(int32_t Key, const std::string& Utf8Name);

// Textures: sizes given before or after the load (default 32 by 32).
void Rec_SetTextureSize(const std::string& Path, int32_t W, int32_t H);
PTexture Rec_Texture(const std::string& Path);   // the handle loaded from Path, or nullptr
PSound Rec_Sound(const std::string& Path);
std::string Rec_HandleName(const void* Handle); // the file behind a handle, "null" for none

// Engine state the fakes keep.
bool Rec_QuitCalled(void);
// What KE_StartError answers ("" : nullptr, a start that went well).
void Rec_SetStartError(const std::string& Text);
// What KE_ReplayNote answers after KE_ReplayOpen.
void Rec_SetReplayNote(const std::string& Text);
std::string Rec_ClipboardText(void);

// GUI_DrawText output read back from its glyph draws on "Data/Gui/Thefont.tga":
// one entry per run of glyphs on one line, with the pen's start.
struct TRecText {
    std::string Text;   // UTF-8
    float X, Y;         // the first glyph's position minus the writer's (2, 4) offset
    int32_t Alpha;
};
std::vector<TRecText> Rec_GuiTexts(void);
Lines Rec_GuiTextStrings(void);  // just the texts

// Text_GetWidth measures as the engine does: the engine library at
// EngineLibrary loads each font the game loads from under DataRoot (its
// picture and metrics) and measures with it, until the next Rec_Install.
// Call it before the game loads its fonts. False when the library or a
// font cannot be had.
bool Rec_MeasureTextWithEngine(const std::string& EngineLibrary, const std::string& DataRoot);

// Every text drawn, as it reaches the screen: each run of the toolkit's
// glyph cells on one line (GUI_DrawText), and each Text_Draw with the width
// the engine measures and its font's line height (Rec_MeasureTextWithEngine
// must be on). Text in code page 1251, as drawn; At the index of its first
// call in Rec_Calls().
struct TRecTextBox {
    std::string Text;
    float X, Y, W, H;
    size_t At;
    bool GameFont;      // Text_Draw's, not the toolkit's
};
std::vector<TRecTextBox> Rec_TextBoxes(void);

// Each toolkit panel drawn (GUI_DrawPanel), its frame included.
struct TRecArea {
    float X, Y, W, H;
    size_t At;
};
std::vector<TRecArea> Rec_Panels(void);

// UTF-8 <-> code page 1251 for test data.
std::string Cp(const std::string& Utf8);
std::string Utf8(const std::string& Cp1251);
