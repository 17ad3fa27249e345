// kestaGUI: the cursor, click detection, a click sound, the 7 by 10 text
// writer, framed panels and the modal controls.
#pragma once
#include <stdint.h>

#include "kesta_types.h"
#include "platform.h"

enum { GUI_PopupCapacity = 32 };

// The text writer's cell: every glyph is this wide and tall, in pixels.
enum { GUI_GlyphWidth = 7, GUI_GlyphHeight = 10 };

// GUI_Mode: which control, if any, owns the mouse and keyboard.
enum {
    GUI_ModeNone = 0,
    GUI_ModeEdit = 1,
    GUI_ModeList = 2,
    GUI_ModeListThumb = 3,
    GUI_ModeSlider = 4,
    GUI_ModePopup = 5,
    GUI_ModeScroll = 6,
};

struct TMyAction {
    char Caption[64];       // code page 1251
    bool Enabled;
};

struct TMyPopup {
    int32_t X, Y;
    int32_t Width;          // characters of the longest caption
    TMyAction Actions[GUI_PopupCapacity];
    int32_t ActionCount;
    void (*OnSelect)(int32_t Index);
};

struct TMyEdit;
struct TMyList;
struct TMySlider;
struct TMyScroll;

extern PTexture GUI_Tex;
extern PTexture GUI_FontTex;
extern PSound GUI_ClickSnd;
extern const uint8_t GUI_ClickVolume;
extern bool GUI_RussianLayout;
extern bool GUI_ButtonWasDown;
extern bool GUI_OtherWasDown;
extern TKERect GUI_SrcRect;
extern TMyPopup GUI_EditPopup;
extern int32_t GUI_DragOffset;
extern HWND GUI_WindowHandle;
extern uint8_t GUI_Mode;
extern TMyEdit* GUI_ActiveEdit;
extern TMyList* GUI_ActiveList;
extern TMySlider* GUI_ActiveSlider;
extern TMyPopup* GUI_ActivePopup;
extern TMyScroll* GUI_ActiveScroll;
extern int32_t GUI_CursorX;
extern int32_t GUI_CursorY;

void GUI_Init(const char* Folder);
void GUI_Input(void);
void GUI_Update(void);
void GUI_Draw(void);
void GUI_UpdateCursor(void);
bool GUI_MouseIn(float X, float Y, float W, float H);
bool GUI_Click(void);
bool GUI_OtherClick(void);
void GUI_PlayClick(void);
void GUI_DrawText(const char* Text, bool Centred, float X, float Y, int32_t Alpha);
void GUI_DrawPanel(int32_t Alpha, float X, float Y, float W, float H);
void GUI_DrawHighlight(bool Selected, float X, float Y, float W);

void GUI_PopupAdd(TMyPopup& Menu, const char* Caption);
void GUI_PopupBuild(TMyPopup& Menu, const char* Captions, void (*Handler)(int32_t Index));
// The handler of GUI_EditPopup: runs the chosen edit on the active text field
// and gives it the keyboard back.
void GUI_EditAction(int32_t Index);

// Puts every toolkit global back to its program-start value.
void GUI_Reset(void);
