// The controls page: a row for each action of play with its keyboard and
// mouse bindings and its pad's, each a cell to click and bind anew; under
// them the keys every screen keeps; "defaults" and "back". Over the screen
// it was opened on, which shows dimmed behind it. And the first game's
// reminder of the main keys.
#include <stdio.h>
#include <string.h>

#include "actions.h"
#include "controls.h"
#include "gui.h"
#include "kesta_bind.h"
#include "keys.h"
#include "lang.h"
#include "profile.h"
#include "screen.h"
#include "screens.h"
#include "settings.h"
#include "world.h"

enum {
    PageDim = 245,          // alpha of the black over the screen behind: its words must not mix with the page's
    PageTitleY = 40,
    HeaderY = 96,
    FirstRowY = 118,
    RowHeight = 22,
    TitleX = 50,
    KeyCellX = 250,
    KeyCellWidth = 200,
    PadCellX = 470,
    PadCellWidth = 290,
    CellTextInset = 10,
    FixedY = 352,           // the keys every screen keeps, in two columns
    FixedRowHeight = 16,
    FixedLeftX = 50,
    FixedRightX = 420,
    StatusY = 436,
    ButtonsY = 470,
    ButtonInside = 140,
    DefaultsX = 222,
    BackX = 406,
};

// The cell under the pointer when a click began while no binding was being
// chosen: the click that binds a mouse button must not, as it is let go,
// choose the cell it was let go over.
static bool ClickBeganIdle = false;
static bool LeftWas = false;

static void FollowClicks(void)
{
    if (Input.FrameLeft && !LeftWas)
        ClickBeganIdle = ControlsPage.Choosing < 0;
    LeftWas = Input.FrameLeft;
}

// The text cut to Width pixels of the toolkit's writer, "..." where cut.
static void FitText(const char* Text, int32_t Width, char* Out, size_t Size)
{
    const size_t fits = (size_t)(Width / GUI_GlyphWidth);
    snprintf(Out, Size, "%s", Text);
    if (strlen(Out) > fits && fits > 3)
        snprintf(Out + fits - 3, Size - (fits - 3), "...");
}

// One binding cell; answers whether it was clicked.
static bool Cell(const char* Text, int32_t X, int32_t Y, int32_t Width, bool Chosen)
{
    const bool over = GUI_MouseIn((float)X, (float)Y, (float)Width, 16);
    GUI_DrawHighlight(Chosen || over, (float)X, (float)Y, (float)Width);
    char shown[128];
    FitText(Text, Width - 2 * CellTextInset, shown, sizeof shown);
    GUI_DrawText(shown, false, (float)(X + CellTextInset), (float)Y + 3, Chosen ? 255 : 230);
    if (!over || GUI_Mode != GUI_ModeNone || ControlsPage.Choosing >= 0 || !ClickBeganIdle || !GUI_Click())
        return false;
    GUI_PlayClick();
    return true;
}

static void ActionRow(int32_t Action, int32_t Y)
{
    GUI_DrawText(Tr(ActionTitle(Action)), false, TitleX, (float)Y + 3, 255);
    const struct {
        int32_t Place, X, Width;
    } cells[] = {{PlaceKeyboard, KeyCellX, KeyCellWidth}, {PlacePad, PadCellX, PadCellWidth}};
    for (const auto& c : cells) {
        const bool chosen = ControlsPage.Choosing == Action && ControlsPage.ChoosingPlace == c.Place;
        char names[128];
        PlaceBindingNames(Action, c.Place, names, sizeof names);
        const char* text = chosen ? Tr("press a key...") : names[0] != 0 ? names : Tr("(none)");
        if (Cell(text, c.X, Y, c.Width, chosen))
            ChooseBinding(Action, c.Place);
    }
}

// The keys no player binds, named as they are bound.
static void FixedKeys(void)
{
    char line[160];
    char confirm[64], options[64];
    snprintf(confirm, sizeof confirm, "%s, %s", ActionKeyName(ActionConfirm), KeyName(KeyPadStart));
    snprintf(options, sizeof options, "%s, %s", ActionKeyName(ActionOptions), KeyName(KeyPadBack));
    char difficulties[64];
    snprintf(difficulties, sizeof difficulties, "%s", ActionKeyName(ActionDifficulty1));
    snprintf(difficulties + strlen(difficulties), sizeof difficulties - strlen(difficulties), "-%s",
             ActionKeyName(ActionDifficulty4));
    const struct {
        const char* Format;
        const char* Key;
    } lines[] = {
        {N_("%s — quit, or back"), ActionKeyName(ActionQuit)},
        {N_("%s — go on"), confirm},
        {N_("%s — the options"), options},
        {N_("%s — this page"), ActionKeyName(ActionControls)},
        {N_("%s — difficulty 1 to 4"), difficulties},
        {N_("%s — skip the intro"), KeyName(KeySpace)},
        {N_("%s — fullscreen"), "Alt+Enter"},
        {N_("%s — frames a second"), KeyName(KeyF3)},
    };
    const int32_t half = (int32_t)(sizeof lines / sizeof lines[0] + 1) / 2;
    for (int32_t i = 0; i < (int32_t)(sizeof lines / sizeof lines[0]); i++) {
        snprintf(line, sizeof line, Tr(lines[i].Format), lines[i].Key);
        const float x = i < half ? FixedLeftX : FixedRightX;
        GUI_DrawText(line, false, x, (float)(FixedY + (i % half) * FixedRowHeight), 200);
    }
}

// What the page waits for, or how to use it.
static void Status(void)
{
    char line[192];
    if (ControlsPage.Choosing >= 0 && ControlsPage.Refused)
        snprintf(line, sizeof line, "%s", Tr("That key keeps its own work: choose another, or Esc to keep the old one."));
    else if (ControlsPage.Choosing >= 0)
        snprintf(line, sizeof line, Tr("Press the key, mouse button or pad button for \"%s\" (Esc keeps the old one)."),
                 Tr(ActionTitle(ControlsPage.Choosing)));
    else
        snprintf(line, sizeof line, Tr("Click a cell to bind it anew; a key bound elsewhere swaps. %s — back."),
                 ActionKeyName(ActionQuit));
    GUI_DrawText(line, true, ScreenWidth / 2, StatusY, 255);
}

void DrawControls(void)
{
    FollowClicks();
    Pr2D_Rect(0, 0, ScreenWidth, ScreenHeight, 0x000000, PageDim, 1);
    DrawCentredText(Tr("Controls"), PageTitleY, TitleScale, TitleColour);
    GUI_DrawText(Tr("Keyboard, mouse"), false, KeyCellX + CellTextInset, HeaderY, 160);
    GUI_DrawText(Tr("Pad"), false, PadCellX + CellTextInset, HeaderY, 160);
    int32_t row = 0;
    for (int32_t a = 0; a < ActionCount; a++)
        if (BindableAction(a))
            ActionRow(a, FirstRowY + RowHeight * row++);
    FixedKeys();
    Status();
    if (ControlsPage.Choosing >= 0)
        return;
    if (ScreenButton(Tr("Defaults"), DefaultsX, ButtonsY, ButtonInside))
        PutDefaultBindings();
    if (ScreenButton(Tr("Back"), BackX, ButtonsY, ButtonInside))
        Input.Pressed[ActionConfirm] = true;
}

// ---------------------------------------------------------------- the first game

enum {
    FirstKeysY = 12,
    FirstKeysInside = 700,
    FirstKeysLines = 2,
    FirstKeysLineHeight = 14,
};

// The main keys over a player's first game (CountFirstKeys counts them).
void DrawFirstKeys(void)
{
    if (FirstKeysLeft <= 0 || Paused || ControlsPage.Open)
        return;
    char walk[64], lines[FirstKeysLines][256];
    snprintf(walk, sizeof walk, "%s, %s", ActionKeyName(ActionWalkLeft), ActionKeyName(ActionWalkRight));
    snprintf(lines[0], sizeof lines[0], Tr("%s — walk   %s — jump   %s — fire   %s — reload   %s — weapon"), walk,
             ActionKeyName(ActionJump), ActionKeyName(ActionFire), ActionKeyName(ActionReload),
             ActionKeyName(ActionNextWeapon));
    snprintf(lines[1], sizeof lines[1], Tr("%s — call the lift   %s — medkit   %s — pause   %s — every key"),
             ActionKeyName(ActionCallLift), ActionKeyName(ActionMedkit), ActionKeyName(ActionPause),
             ActionKeyName(ActionControls));
    const float x = (float)((int32_t)ScreenWidth - (int32_t)FirstKeysInside - 2 * (int32_t)GUI_PanelEdge) / 2;
    GUI_DrawPanel(200, x, FirstKeysY, FirstKeysInside, FirstKeysLines * FirstKeysLineHeight - 4);
    for (int32_t i = 0; i < FirstKeysLines; i++)
        GUI_DrawText(lines[i], true, ScreenWidth / 2,
                     (float)FirstKeysY + (float)GUI_PanelEdge + (float)(FirstKeysLineHeight * i), 255);
}
