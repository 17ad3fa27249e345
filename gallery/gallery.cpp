// The GUI gallery: one screen that hosts every control of the toolkit (a text
// field, a numeric field, a drop-down list with icons, a slider, a scrolled
// box of lines and a popup menu), on the game's engine library and Data/.
#include <cstdio>
#include <cstring>

#include "cp1251.h"
#include "fpu.h"
#include "game_folder.h"
#include "gui.h"
#include "kesta_bind.h"
#include "keys.h"
#include "screen.h"

// Layout positions are pixels from the screen's top left, and the colours go to Pr2D_Rect.
// ItemCount stays under GUI_ListCapacity (64) because SetUpList writes that many entries into the
// list's Items.
enum {
    ItemCount = 24,
    LineCount = 40,
    BackColour = 0x2A2420,
    ButtonColour = 0x3C3430,
    ButtonHoverColour = 0x5A4C44,
    ButtonFrameColour = 0x788078,
    LabelColumn = 40,
    ControlColumn = 130,
    RightLabelColumn = 430,
    RightColumn = 530,
    MenuButtonX = 40,
    MenuButtonY = 470,
    MenuButtonW = 90,
    MenuButtonH = 20,
};

// The controls are static because the toolkit keeps pointers to the active one (GUI_EditActivate
// stores &Edit), so each must outlive every frame.
static TMyEdit NameEdit;
static TMyEdit NumberEdit;
// NumberEdit's Value points here, so the field's editing step writes the parsed digits into it.
static int32_t Number = 0;
static TMyList TextureList;
static TMySlider VolumeSlider;
static int32_t Volume = 0;
static int32_t VolumeChanges = 0;
static TMyScroll NotesBox;
static TMyPopup GalleryMenu;
// Stays -1 until the popup reports a choice, and DrawLabels shows a caption only for an index of 0
// or more.
static int32_t MenuChoice = -1;

// NoteLines is the storage and NotePointers the array GUI_HostScroll reads, with LineCount entries
// as NotesBox.LineCount says.
static char NoteLines[LineCount][GUI_ItemCapacity];
static const char* NotePointers[LineCount];

// The slider's OnChange handler ignores the value and only counts notices, which DrawLabels shows
// beside the volume.
static void VolumeChanged(int32_t)
{
    VolumeChanges++;
}

// GalleryMenu's handler receives the chosen entry's index into Actions, 0 to 3 for the four
// captions built in GalleryInit.
static void MenuChosen(int32_t Index)
{
    MenuChoice = Index;
}

// Each field is reset with {} first, so Scroll, the selection ends, Before and After start empty;
// 252 pixels wide shows 252 / 7 = 36 characters, and 105 shows 15.
static void SetUpFields(void)
{
    NameEdit = {};
    NameEdit.X = ControlColumn;
    NameEdit.Y = 70;
    NameEdit.Width = 252;
    strcpy(NameEdit.Text, CP1251("Ночная шахта"));

    NumberEdit = {};
    NumberEdit.X = ControlColumn;
    NumberEdit.Y = 130;
    NumberEdit.Width = 105;
    NumberEdit.Numeric = true;
    NumberEdit.Value = &Number;
    Number = 42;
    // Text starts as the digits of Number, so the field and Number agree before the first edit
    // rewrites Number from Text.
    strcpy(NumberEdit.Text, U_IntToStr(Number));
}

// Item i draws icon frame i + 1 of the sheet, per TMyList's Icons rule.
static void SetUpList(void)
{
    TextureList = {};
    TextureList.X = ControlColumn;
    TextureList.Y = 190;
    TextureList.Width = 200;
    // The level's wall sheet, cut into 16 by 16 swatches, gives the icons.
    TextureList.Icons = Tex_LoadFromFile("Data/Textures/world.tga", -1, 0);
    // The sheet is cut into GUI_ListIconSize square frames here, and this works only after the
    // texture load above.
    Tex_SetFramesSize(TextureList.Icons, GUI_ListIconSize, GUI_ListIconSize);
    for (int32_t i = 0; i < ItemCount; i++)
        snprintf(TextureList.Items[i], GUI_ItemCapacity, CP1251("Образец %02d"), (int)(i + 1));
    TextureList.ItemCount = ItemCount;
    TextureList.Selected = 0;
}

static void SetUpSliderAndBox(void)
{
    VolumeSlider = {};
    VolumeSlider.X = RightColumn;
    VolumeSlider.Y = 70;
    VolumeSlider.Width = 209;
    VolumeSlider.Max = 100;
    Volume = 50;
    VolumeSlider.Value = &Volume;
    // Last starts equal to the bound value, since it holds the value at the last change notice.
    VolumeSlider.Last = Volume;
    VolumeSlider.OnChange = VolumeChanged;

    static const char* const words[] = {CP1251("дождь"), CP1251("шахта"), CP1251("лифт"), CP1251("патроны"),
                                        CP1251("аптечка"), CP1251("граната"), CP1251("зомби"), CP1251("фонарь")};
    for (int32_t i = 0; i < LineCount; i++) {
        snprintf(NoteLines[i], GUI_ItemCapacity, CP1251("Строка %02d: "), (int)(i + 1));
        // The room passed to strncat is what remains of GUI_ItemCapacity after the prefix, less
        // one for the terminating zero; words cycles every 8 lines.
        strncat(NoteLines[i], words[i % 8], GUI_ItemCapacity - strlen(NoteLines[i]) - 1);
        NotePointers[i] = NoteLines[i];
    }
    NotesBox = {};
    NotesBox.X = RightLabelColumn;
    NotesBox.Y = 190;
    NotesBox.Width = 330;
    NotesBox.Height = 224;
    // With Height 224 the box shows 224 / 16 - 1 = 13 of the 40 lines.
    NotesBox.LineCount = LineCount;
}

// Runs as the engine's init procedure; GUI_Init goes first because it starts the sound system and
// loads the skin and font the controls draw with.
static void GalleryInit(void)
{
    GUI_Init("Data/Gui");
    SetUpFields();
    SetUpList();
    SetUpSliderAndBox();
    GalleryMenu = {};
    // The captions are split on '|', so entries are indexed 0 to 3 in this order and Actions[1]
    // below is the second one.
    GUI_PopupBuild(GalleryMenu, CP1251("Новая игра|Продолжить|Настройки|Об игре"), MenuChosen);
    // Nothing to continue in a gallery: the entry shows how a disabled one looks.
    GalleryMenu.Actions[1].Enabled = false;
}

static void GalleryTick(void)
{
    // Escape closes whatever control is open, and quits when none is.
    if (Key_Press(KeyEscape)) {
        // Setting the mode to none closes the open control the same way GUI_Draw does on an
        // unclaimed click.
        if (GUI_Mode != GUI_ModeNone)
            GUI_Mode = GUI_ModeNone;
        else
            KE_Quit();
    }
    // Reads the cursor and, while a text field has the keyboard, runs its editing step once per
    // tick.
    GUI_Input();
}

static void Label(const char* Text, int32_t X, int32_t Y)
{
    GUI_DrawText(Text, false, (float)X, (float)Y, 255);
}

static void MenuButton(void)
{
    // The menu opens only while no control other than a text field owns the mouse.
    const bool atRest = GUI_Mode == GUI_ModeNone || GUI_Mode == GUI_ModeEdit;
    const bool on = GUI_MouseIn(MenuButtonX, MenuButtonY, MenuButtonW, MenuButtonH);
    // GUI_Click takes the release, so GUI_Draw later in this frame does not see it as an unclaimed
    // click and close the popup just opened.
    if (atRest && on && GUI_Click()) {
        GUI_PlayClick();
        // The popup opens 2 pixels under the button: y = 470 + 20 + 2 = 492.
        GUI_PopupShow(MenuButtonX, MenuButtonY + MenuButtonH + 2, GalleryMenu);
    }
    // The last argument 1 fills and 0 draws the outline, so the frame goes over the fill.
    Pr2D_Rect(MenuButtonX, MenuButtonY, MenuButtonW, MenuButtonH, on ? ButtonHoverColour : ButtonColour, 255, 1);
    Pr2D_Rect(MenuButtonX, MenuButtonY, MenuButtonW, MenuButtonH, ButtonFrameColour, 255, 0);
    // The caption is centred on x = 40 + 90 / 2 = 85.
    GUI_DrawText(CP1251("Меню"), true, (float)MenuButtonX + (float)MenuButtonW / 2, (float)(MenuButtonY + 1), 255);
}

static void DrawLabels(void)
{
    GUI_DrawText(CP1251("Галерея элементов"), true, ScreenWidth / 2, 16, 255);
    Label(CP1251("Текст:"), LabelColumn, 71);
    Label(CP1251("Число:"), LabelColumn, 131);
    char text[64];
    snprintf(text, sizeof text, "= %d", (int)Number);
    // The value label sits 10 pixels right of the number field: 130 + 105 + 10 = 245.
    Label(text, NumberEdit.X + NumberEdit.Width + 10, 131);
    Label(CP1251("Список:"), LabelColumn, 188);
    Label(CP1251("Ползунок:"), RightLabelColumn, 70);
    snprintf(text, sizeof text, CP1251("Значение %d, изменений %d"), (int)Volume, (int)VolumeChanges);
    Label(text, RightLabelColumn, 100);
    Label(CP1251("Заметки:"), RightLabelColumn, 166);
    if (MenuChoice >= 0) {
        // snprintf cuts the caption to fit the 64-byte buffer.
        snprintf(text, sizeof text, CP1251("Выбрано: %s"), GalleryMenu.Actions[MenuChoice].Caption);
        Label(text, MenuButtonX + MenuButtonW + 12, MenuButtonY + 1);
    }
    Label(CP1251("Escape: выход"), LabelColumn, 570);
}

// The hosts run between GUI_Update and GUI_Draw, because GUI_Draw ends the frame by latching the
// mouse buttons that the hosts use to tell a new press.
static void GalleryDraw(void)
{
    GUI_Update();
    Pr2D_Rect(0, 0, ScreenWidth, ScreenHeight, BackColour, 255, 1);
    DrawLabels();
    GUI_HostEdit(NameEdit);
    GUI_HostEdit(NumberEdit);
    GUI_HostSlider(VolumeSlider);
    GUI_HostScroll(NotesBox, NotePointers);
    MenuButton();
    GUI_HostList(TextureList);
    GUI_Draw();
}

static void GalleryQuit(void)
{
}

// EnterGameFolder comes first so the relative Data paths resolve, and the procedures are
// registered before KE_Init so the engine has them when it starts.
int main(void)
{
    SetFloatEnvironment();
    EnterGameFolder();
    if (!BindEngine("Data\\Engine\\KESTA.dll"))
        return 1;
    Timer_Create(GalleryTick, 10, 4);
    KE_RegProcedure(KE_PROC_INIT, GalleryInit);
    KE_RegProcedure(KE_PROC_DRAW, GalleryDraw);
    KE_RegProcedure(KE_PROC_QUIT, GalleryQuit);
    AskForGameScreen();
    KE_SetWndName("kestaGUI gallery");
    KE_Init(EngineInitFlags, EngineInitReserved);
    // A non-null start error is shown to the user and the program exits with 1.
    const char* startError = KE_StartError();
    if (startError != nullptr) {
        ShowError(startError);
        return 1;
    }
    return 0;
}
