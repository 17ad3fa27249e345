// Popup menus, the text field's action menu, and the language and actions
// buttons beside the active field.
#include "gui.h"

#include <cstring>

#include "cp1251.h"
#include "kesta_bind.h"
#include "lang.h"

enum {
    EntryHeight = 16,
    DisabledAlpha = 96,
    ButtonWidth = 16,
    ButtonHeight = 10,
    LanguageButtonLeft = 13,  // both buttons sit this far left of the field's right edge
    ActionsButtonLeft = 31,
    ButtonCaptionGap = 5,
};

enum { ActionCut, ActionCopy, ActionPaste, ActionDelete, ActionDeleteAll };

// A menu that is full keeps its entries; a caption longer than the entry's
// buffer is cut, and the menu is as wide as what it shows.
static void AddAction(TMyPopup& Menu, const char* Caption, size_t Length)
{
    if (Menu.ActionCount < 0 || Menu.ActionCount >= GUI_PopupCapacity)
        return;
    TMyAction& action = Menu.Actions[Menu.ActionCount++];
    const size_t kept = Length < sizeof action.Caption - 1 ? Length : sizeof action.Caption - 1;
    memcpy(action.Caption, Caption, kept);
    action.Caption[kept] = 0;
    action.Enabled = true;
    if ((int32_t)kept > Menu.Width)
        Menu.Width = (int32_t)kept;
}

void GUI_PopupAdd(TMyPopup& Menu, const char* Caption)
{
    AddAction(Menu, Caption, strlen(Caption));
}

void GUI_PopupBuild(TMyPopup& Menu, const char* Captions, void (*Handler)(int32_t Index))
{
    const char* rest = Captions;
    for (const char* bar = strchr(rest, '|'); bar != nullptr; bar = strchr(rest, '|')) {
        AddAction(Menu, rest, (size_t)(bar - rest));
        rest = bar + 1;
    }
    AddAction(Menu, rest, strlen(rest));
    Menu.OnSelect = Handler;
}

void GUI_PopupShow(int32_t X, int32_t Y, TMyPopup& Menu)
{
    Menu.X = X;
    Menu.Y = Y;
    GUI_ActivePopup = &Menu;
    GUI_Mode = GUI_ModePopup;
}

// ---------------------------------------------------------------- the open menu

static float RowWidth(const TMyPopup& Menu)
{
    return (float)((Menu.Width + 2) * GUI_GlyphWidth);
}

static bool CursorOnEntry(const TMyPopup& Menu, int32_t Index)
{
    return GUI_MouseIn((float)(Menu.X + 2), (float)(Menu.Y + EntryHeight * Index + 2), RowWidth(Menu), EntryHeight - 1);
}

static void DrawMenuPanel(const TMyPopup& Menu)
{
    GUI_DrawPanel(255, (float)Menu.X, (float)Menu.Y, RowWidth(Menu) - 28, (float)(Menu.ActionCount * EntryHeight - 28));
}

void GUI_PopupUpdate(void)
{
    if (GUI_ActivePopup == nullptr)
        return;
    TMyPopup& menu = *GUI_ActivePopup;
    DrawMenuPanel(menu);
    for (int32_t i = 0; i < menu.ActionCount; i++) {
        if (!menu.Actions[i].Enabled || !CursorOnEntry(menu, i) || !GUI_Click())
            continue;
        GUI_PlayClick();
        GUI_Mode = GUI_ModeNone;
        if (menu.OnSelect != nullptr)
            menu.OnSelect(i);
        GUI_ButtonWasDown = false;
        break;
    }
}

void GUI_PopupDraw(void)
{
    if (GUI_ActivePopup == nullptr)
        return;
    const TMyPopup& menu = *GUI_ActivePopup;
    DrawMenuPanel(menu);
    for (int32_t i = 0; i < menu.ActionCount; i++) {
        const TMyAction& action = menu.Actions[i];
        const float y = (float)(menu.Y + EntryHeight * i + 2);
        if (action.Enabled && CursorOnEntry(menu, i))
            GUI_DrawHighlight(false, (float)(menu.X + 2), y, RowWidth(menu));
        GUI_DrawText(action.Caption, false, (float)(menu.X + 4), y, action.Enabled ? 255 : DisabledAlpha);
    }
}

// ---------------------------------------------------------------- the text field's menu

void GUI_EditAction(int32_t Index)
{
    if (GUI_ActiveEdit != nullptr) {
        TMyEdit& e = *GUI_ActiveEdit;
        switch (Index) {
        case ActionCut:
            GUI_EditCopy(e);
            GUI_EditDeleteSelection(e);
            break;
        case ActionCopy: GUI_EditCopy(e); break;
        case ActionPaste: GUI_EditPaste(e); break;
        case ActionDelete: GUI_EditDeleteSelection(e); break;
        case ActionDeleteAll:
            GUI_EditSelectAll(e);
            GUI_EditDeleteSelection(e);
            break;
        default: break;
        }
    }
    // Whatever was chosen, the field gets the keyboard back.
    GUI_Mode = GUI_ModeEdit;
}

static void DrawButton(float X, float Y, TKERect Region)
{
    GUI_SrcRect = Region;
    CSprite_Draw(GUI_Tex, X, Y, ButtonWidth, ButtonHeight, GUI_SrcRect, 255, 0, FX_BLEND);
}

// The caption and the hover overlay of the button under the cursor; answers
// whether it was clicked.
static bool ButtonClicked(float X, float Y, const char* Caption, const TMyEdit& Edit)
{
    if (!GUI_MouseIn(X, Y, ButtonWidth, ButtonHeight))
        return false;
    GUI_DrawText(Caption, false, (float)(Edit.X + Edit.Width + ButtonCaptionGap), (float)Edit.Y, 255);
    DrawButton(X, Y, {56, 72, 16, 10});
    return GUI_Click();
}

static void LanguageButton(const TMyEdit& Edit)
{
    const float x = (float)(Edit.X + Edit.Width - LanguageButtonLeft), y = (float)(Edit.Y - ButtonHeight);
    DrawButton(x, y, GUI_RussianLayout ? TKERect{24, 72, 16, 10} : TKERect{8, 72, 16, 10});
    if (!ButtonClicked(x, y, Tr("Language"), Edit))
        return;
    GUI_PlayClick();
    GUI_RussianLayout = !GUI_RussianLayout;
    Key_LoadLayout(GUI_RussianLayout ? "00000419" : "00000409");
    GUI_ButtonWasDown = false;
}

static void ActionsButton(const TMyEdit& Edit)
{
    const int32_t x = Edit.X + Edit.Width - ActionsButtonLeft, y = Edit.Y - ButtonHeight;
    DrawButton((float)x, (float)y, {40, 72, 16, 10});
    if (!ButtonClicked((float)x, (float)y, Tr("Actions"), Edit))
        return;
    GUI_PlayClick();
    // In the language in use now: it may have changed since the start. Built
    // afresh, since building adds to the entries a menu has.
    GUI_EditPopup = TMyPopup{};
    GUI_PopupBuild(GUI_EditPopup, Tr(GUI_EditActions), GUI_EditAction);
    const bool selected = GUI_EditHasSelection(Edit);
    GUI_EditPopup.Actions[ActionCut].Enabled = selected;
    GUI_EditPopup.Actions[ActionCopy].Enabled = selected;
    GUI_EditPopup.Actions[ActionDelete].Enabled = selected;
    GUI_EditPopup.Actions[ActionDeleteAll].Enabled = Edit.Text[0] != 0;
    GUI_PopupShow(x, y, GUI_EditPopup);
    GUI_ButtonWasDown = false;
}

void GUI_EditButtons(void)
{
    if (GUI_ActiveEdit == nullptr)
        return;
    LanguageButton(*GUI_ActiveEdit);
    ActionsButton(*GUI_ActiveEdit);
}
