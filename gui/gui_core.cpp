/*
 * Holds the toolkit's shared state and frame plumbing. GUI_Init loads the skin, the 7 by 10 font,
 * the click sound and the text-field action menu. Each tick GUI_Input reads the cursor and runs
 * the active field's step. Each frame GUI_Update and GUI_Draw dispatch on GUI_Mode to the open
 * control, and GUI_Draw then closes it on an unclaimed click and latches the button states that
 * GUI_Click and the hosts read on the next frame. The drawing helpers cut text, nine-piece panels
 * and highlights from the skin textures.
 */
#include "gui.h"

#include <cstdio>
#include <cstring>

#include "lang.h"
#include "fpu.h"
#include "kesta_bind.h"
#include "keys.h"

// GUI_Mode and one of the Active pointers together name the open control; closing sets only the
// mode, and the pointer keeps its value.
PTexture GUI_Tex = nullptr;
PTexture GUI_FontTex = nullptr;
PSound GUI_ClickSnd = nullptr;
const uint8_t GUI_ClickVolume = 100;
bool GUI_RussianLayout = true;
bool GUI_ButtonWasDown = false;
bool GUI_OtherWasDown = false;
TKERect GUI_SrcRect = {};
TMyPopup GUI_EditPopup = {};
// N_ only marks the captions; GUI_Init passes them through Tr, and GUI_EditAction's index follows
// this order from 0 to 4.
const char* const GUI_EditActions = N_("Cut|Copy|Paste|Delete|Delete all");
int32_t GUI_DragOffset = 0;
HWND GUI_WindowHandle = 0;
uint8_t GUI_Mode = GUI_ModeNone;
TMyEdit* GUI_ActiveEdit = nullptr;
TMyList* GUI_ActiveList = nullptr;
TMySlider* GUI_ActiveSlider = nullptr;
TMyPopup* GUI_ActivePopup = nullptr;
TMyScroll* GUI_ActiveScroll = nullptr;
int32_t GUI_CursorX = 0;
int32_t GUI_CursorY = 0;
bool GUI_EditDragging = false;
int32_t GUI_CaretTicks = 0;

// GUI_DrawText starts a new line at this byte.
enum { LineBreak = 13 };

// File starts with '/', so Folder is given without a trailing slash, as in "Data/Gui". Key 0 keys
// black out of the texture.
static void LoadGuiTexture(PTexture& Texture, const char* Folder, const char* File)
{
    char path[512];
    snprintf(path, sizeof path, "%s%s", Folder, File);
    Texture = Tex_LoadFromFile(path, 0, 0);
}

void GUI_Init(const char* Folder)
{
    // Every sound of the game needs the sound system, and this is where it starts.
    Snd_Init();
    LoadGuiTexture(GUI_Tex, Folder, "/Gui.tga");
    LoadGuiTexture(GUI_FontTex, Folder, "/Thefont.tga");
    // GUI_DrawText draws frame c - 31, so the space (32) is frame 1 of this 7 by 10 grid.
    Tex_SetFramesSize(GUI_FontTex, GUI_GlyphWidth, GUI_GlyphHeight);

    char path[512];
    snprintf(path, sizeof path, "%s%s", Folder, "/buttonclick.wav");
    GUI_ClickSnd = Snd_LoadFromFile(path, 1);

    GUI_PopupBuild(GUI_EditPopup, Tr(GUI_EditActions), GUI_EditAction);
    Key_LoadLayout("00000419");

    // The engine's parameter block starts with the window handle.
    const void* params = P_GetParams(0);
    if (params != nullptr)
        memcpy(&GUI_WindowHandle, params, sizeof GUI_WindowHandle);
}

// ---------------------------------------------------------------- cursor and clicks

// A failed read keeps the last good position.
void GUI_UpdateCursor(void)
{
    Plat_PointerOnWindow(GUI_WindowHandle, &GUI_CursorX, &GUI_CursorY);
}

// Both edges count: a box at X 40 of width 90 takes x from 40 through 130.
bool GUI_MouseIn(float X, float Y, float W, float H)
{
    const float cx = (float)GUI_CursorX, cy = (float)GUI_CursorY;
    return X <= cx && cx <= X + W && Y <= cy && cy <= Y + H;
}

// A click counts on release: the latch says the button was down at the end of
// the last frame, and the first caller to see it up again takes the click.
bool GUI_Click(void)
{
    // False while the button is held or when no press was latched; clearing the latch makes every
    // later caller in the same frame get false.
    if (Mouse_Down(MouseLeft) || !GUI_ButtonWasDown)
        return false;
    GUI_ButtonWasDown = false;
    return true;
}

bool GUI_OtherClick(void)
{
    if (Mouse_Down(MouseRight) || !GUI_OtherWasDown)
        return false;
    GUI_OtherWasDown = false;
    return true;
}

void GUI_PlayClick(void)
{
    Snd_Play(GUI_ClickSnd, 0, PercentToVolume(GUI_ClickVolume), 0, false);
}

// ---------------------------------------------------------------- per tick and per frame

void GUI_Input(void)
{
    // The cursor is read before the field step, which places the caret from GUI_CursorX.
    GUI_UpdateCursor();
    if (GUI_Mode == GUI_ModeEdit)
        GUI_EditInput();
}

void GUI_Update(void)
{
    // Only these three modes have per-frame updates; the text field works per tick in GUI_Input.
    switch (GUI_Mode) {
    case GUI_ModeList: GUI_ListUpdate(); break;
    case GUI_ModeSlider: GUI_SliderUpdate(); break;
    case GUI_ModePopup: GUI_PopupUpdate(); break;
    default: break;
    }
}

void GUI_Draw(void)
{
    switch (GUI_Mode) {
    case GUI_ModeEdit: GUI_EditButtons(); break;
    case GUI_ModeList:
    case GUI_ModeListThumb: GUI_ListDraw(); break;
    case GUI_ModeSlider: GUI_SliderDraw(); break;
    case GUI_ModePopup: GUI_PopupDraw(); break;
    case GUI_ModeScroll: GUI_ScrollDrag(); break;
    default: break;
    }

    // A click no control took closes whatever is open, wherever it was made.
    bool clicked = GUI_Click();
    if (!clicked)
        clicked = GUI_OtherClick();
    // The mode test keeps a click with nothing open silent, with no sound and no change.
    if (clicked && GUI_Mode != GUI_ModeNone) {
        GUI_PlayClick();
        GUI_Mode = GUI_ModeNone;
    }
    // The latch is set only after every taker in this frame, so a release on the next frame
    // becomes a click and a press not yet latched reads as new.
    GUI_ButtonWasDown = Mouse_Down(MouseLeft);
    GUI_OtherWasDown = Mouse_Down(MouseRight);
}

// ---------------------------------------------------------------- drawing

void GUI_DrawText(const char* Text, bool Centred, float X, float Y, int32_t Alpha)
{
    const size_t length = strlen(Text);
    long double left = X;
    // Centred on the whole text, line breaks included, so every line starts
    // at the same x.
    if (Centred)
        left = left - (long double)(GUI_GlyphWidth * length) / 2 - 1;
    const int32_t startX = Round(left);
    int32_t penX = startX;
    int32_t penY = Round(Y);
    for (size_t i = 0; i < length; i++) {
        // The byte is read unsigned, so code page 1251 letters above 127 map to frames 97 to 224
        // rather than to negative numbers.
        const int32_t c = (uint8_t)Text[i];
        if (c == LineBreak) {
            penX = startX;
            penY += GUI_GlyphHeight;
            continue;
        }
        // Control characters have no cell in the font sheet: a blank.
        if (c >= 32)
            ASprite_Draw(GUI_FontTex, (float)(penX + 2), (float)(penY + 4), GUI_GlyphWidth, GUI_GlyphHeight, c - 31, Alpha, 0, FX_BLEND);
        // Every character but the line break takes a cell, blanks included.
        penX += GUI_GlyphWidth;
    }
}

static void DrawPiece(int32_t Alpha, int32_t X, int32_t Y, int32_t W, int32_t H, TKERect Source)
{
    GUI_SrcRect = Source;
    CSprite_Draw(GUI_Tex, (float)X, (float)Y, (float)W, (float)H, GUI_SrcRect, Alpha, 0, FX_BLEND);
}

// Draws a frame GUI_PanelEdge wide around a w by h inside. Corners and edges come from Gui.tga at
// x 112 to 143 and y 0 to 31; edges stretch one-pixel strips, and the centre stretches the pixel
// at (128, 16). An inside of 100 by 50 at (10, 10) covers x 10 to 141 and y 10 to 91.
void GUI_DrawPanel(int32_t Alpha, float X, float Y, float W, float H)
{
    const int32_t x = Round(X), y = Round(Y), w = Round(W), h = Round(H);
    const int32_t e = GUI_PanelEdge;
    DrawPiece(Alpha, x, y, e, e, {112, 0, 16, 16});
    DrawPiece(Alpha, x + w + e, y, e, e, {128, 0, 16, 16});
    DrawPiece(Alpha, x + w + e, y + h + e, e, e, {128, 16, 16, 16});
    DrawPiece(Alpha, x, y + h + e, e, e, {112, 16, 16, 16});
    DrawPiece(Alpha, x + e, y + h + e, w, e, {128, 16, 1, 16});
    DrawPiece(Alpha, x + e, y, w, e, {128, 0, 1, 16});
    DrawPiece(Alpha, x, y + e, e, h, {112, 16, 16, 1});
    DrawPiece(Alpha, x + w + e, y + e, e, h, {128, 16, 16, 1});
    DrawPiece(Alpha, x + e, y + e, w, h, {128, 16, 1, 1});
}

void GUI_DrawHighlight(bool Selected, float X, float Y, float W)
{
    // Row 48 of the skin marks the selected item and row 32 the others; 16-pixel end caps frame a
    // stretched middle.
    const float row = Selected ? 48.0f : 32.0f;
    GUI_SrcRect = {112, row, 16, 16};
    CSprite_Draw(GUI_Tex, X, Y, 16, 16, GUI_SrcRect, 255, 0, FX_BLEND);
    GUI_SrcRect = {128, row, 16, 16};
    CSprite_Draw(GUI_Tex, X + W - 16, Y, 16, 16, GUI_SrcRect, 255, 0, FX_BLEND);
    GUI_SrcRect = {128, row, 0, 16};
    CSprite_Draw(GUI_Tex, X + 16, Y, W - 32, 16, GUI_SrcRect, 255, 0, FX_BLEND);
}

// ---------------------------------------------------------------- start state

void GUI_Reset(void)
{
    // Only pointers are dropped, so GUI_Init must run again before text or panels are drawn;
    // GUI_ClickVolume is const and keeps its value.
    GUI_Tex = nullptr;
    GUI_FontTex = nullptr;
    GUI_ClickSnd = nullptr;
    GUI_RussianLayout = true;
    GUI_ButtonWasDown = false;
    GUI_OtherWasDown = false;
    GUI_SrcRect = {};
    GUI_EditPopup = {};
    GUI_DragOffset = 0;
    GUI_WindowHandle = 0;
    GUI_Mode = GUI_ModeNone;
    GUI_ActiveEdit = nullptr;
    GUI_ActiveList = nullptr;
    GUI_ActiveSlider = nullptr;
    GUI_ActivePopup = nullptr;
    GUI_ActiveScroll = nullptr;
    GUI_CursorX = 0;
    GUI_CursorY = 0;
    GUI_EditDragging = false;
    GUI_CaretTicks = 0;
}
