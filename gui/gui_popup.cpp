#include "gui.h"

#include <cstring>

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

void GUI_EditAction(int32_t)
{
    // The edits themselves arrive with the text fields; whatever was chosen,
    // the field gets the keyboard back.
    GUI_Mode = GUI_ModeEdit;
}
