// kestaGUI: the cursor, click detection, a click sound, the 7 by 10 text
// writer, framed panels and the modal controls.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "kesta_types.h"
#include "platform.h"

enum { GUI_PopupCapacity = 32 };

// A text field holds at most GUI_EditCapacity - 1 characters; a list at most
// GUI_ListCapacity items of GUI_ItemCapacity - 1 characters each.
enum { GUI_EditCapacity = 256, GUI_ListCapacity = 64, GUI_ItemCapacity = 64 };

// A drop-down list shows at most this many rows; its scroll thumb travels
// GUI_ListThumbTravel pixels.
enum { GUI_ListRows = 16, GUI_ListThumbTravel = 205 };

// A text field's box and a list's closed line are this tall, in pixels.
enum { GUI_EditHeight = 18, GUI_ListLineHeight = 16 };

// A list's icons are square frames of this many pixels.
enum { GUI_ListIconSize = 16 };

// The text writer's cell: every glyph is this wide and tall, in pixels.
enum { GUI_GlyphWidth = 7, GUI_GlyphHeight = 10 };

// A panel's frame adds this much on each side of its inside (GUI_DrawPanel).
enum { GUI_PanelEdge = 16 };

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

// A one-line text field. Text is Before + After, the caret between them; for a
// numeric field Text keeps only the digits.
struct TMyEdit {
    int32_t X, Y;
    int32_t Width;          // pixels; Width / GUI_GlyphWidth characters show
    char Text[GUI_EditCapacity];
    int32_t* Value;         // numeric fields: receives the number, may be null
    bool Numeric;
    int32_t Scroll;         // first character shown
    int32_t Sel1, Sel2;     // selection ends, either order; equal: none
    char Before[GUI_EditCapacity];
    char After[GUI_EditCapacity];
};

// A drop-down list; it opens below its owner line at (X, Y).
struct TMyList {
    int32_t X, Y;
    int32_t Width;
    int32_t Thumb;          // scroll thumb offset, 0..GUI_ListThumbTravel
    int32_t Top;            // first item shown
    PTexture Icons;         // GUI_ListIconSize frames, item i uses frame i + 1; may be null
    char Items[GUI_ListCapacity][GUI_ItemCapacity];
    int32_t ItemCount;      // at most GUI_ListCapacity
    int32_t Selected;
};

// A horizontal slider bound to an integer 0..Max.
struct TMySlider {
    int32_t X, Y;
    int32_t Width;          // the thumb travels Width - 9 pixels
    int32_t Max;
    int32_t* Value;
    int32_t Grab;           // where the drag took the thumb, pixels from its left
    int32_t Last;           // value at the last change notice
    void (*OnChange)(int32_t Value);
};

// A box of lines with a scroll thumb; it shows Height / 16 - 1 lines.
struct TMyScroll {
    int32_t X, Y, Width;
    int32_t Height;
    int32_t Thumb;          // thumb offset, pixels
    int32_t First;          // first line shown
    int32_t LineCount;
};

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
// The mouse is selecting text in the active field (pressed in it, not yet released).
extern bool GUI_EditDragging;
// Ticks since the caret last moved; it blinks on this count.
extern int32_t GUI_CaretTicks;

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
// GUI_EditPopup's captions, in their order (English; the catalogs translate).
extern const char* const GUI_EditActions;
// The handler of GUI_EditPopup: runs the chosen edit on the active text field
// and gives it the keyboard back.
void GUI_EditAction(int32_t Index);

void GUI_PopupShow(int32_t X, int32_t Y, TMyPopup& Menu);

// Text fields and the clipboard (code page 1251 text on the system clipboard).
bool GUI_GetClipboardText(char* Out, size_t Size);
void GUI_SetClipboardText(const char* Text);
void GUI_EditSelectAll(TMyEdit& Edit);
void GUI_EditDeleteSelection(TMyEdit& Edit);
void GUI_EditCopy(TMyEdit& Edit);
void GUI_EditPaste(TMyEdit& Edit);
bool GUI_EditHasSelection(const TMyEdit& Edit);
// Gives the field the keyboard, the caret at the end of its text.
void GUI_EditActivate(TMyEdit& Edit);

// Hosting a control: once per frame, between GUI_Update and GUI_Draw, the
// host draws each control at rest with these, and a press or click on one
// starts it (activates the field, opens the list, starts a drag).
void GUI_HostEdit(TMyEdit& Edit);
void GUI_HostList(TMyList& List);
void GUI_HostSlider(TMySlider& Slider);
// Lines holds LineCount texts (code page 1251).
void GUI_HostScroll(TMyScroll& Scroll, const char* const* Lines);

// The toolkit's own per-tick and per-frame work for each control, run by
// GUI_Input, GUI_Update and GUI_Draw by mode.
void GUI_EditInput(void);
void GUI_EditButtons(void);
void GUI_PopupUpdate(void);
void GUI_PopupDraw(void);
void GUI_ListUpdate(void);
void GUI_ListDraw(void);
void GUI_SliderUpdate(void);
void GUI_SliderDraw(void);
void GUI_ScrollDrag(void);

// Puts every toolkit global back to its program-start value.
void GUI_Reset(void);
