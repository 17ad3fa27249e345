// The options screen, reached from the difficulty choice with O: the music
// and effects volumes on the toolkit's sliders, fullscreen on a button, and
// Enter or the "Назад" button back to the choice (the button presses the
// same action as Enter; the screen's rules go back). Every change is heard or
// seen at once. In a replay the screen shows what the player did, and leaves
// the viewer's own window and volumes alone.
#include "options.h"

#include <stdio.h>

#include "actions.h"
#include "lang.h"
#include "gui.h"
#include "kesta_bind.h"
#include "profile.h"
#include "screen.h"
#include "screens.h"
#include "settings.h"
#include "world.h"

enum {
    LabelX = 250,
    SliderX = 370,
    SliderWidth = 209,
    ValueX = 595,
    MusicY = 230,
    EffectsY = 270,
    FullscreenY = 320,
    BackY = 370,
    ButtonX = 330,
    ButtonWidth = 140,      // the panel's inside; its frame adds PanelEdge a side
    ButtonHeight = 4,
    PanelEdge = 16,
};

static void SetMusic(int32_t Percent)
{
    if (!ProfileReadOnly)
        Media_SetMasterVolume(Percent);
}

static void SetEffects(int32_t Percent)
{
    if (!ProfileReadOnly)
        Snd_SetMasterVolume(Percent);
}

void ApplySettings(void)
{
    KE_SetFullscreen(Settings.Fullscreen);
    Media_SetMasterVolume(Settings.MusicVolume);
    Snd_SetMasterVolume(Settings.EffectsVolume);
}

void KeepSettings(void)
{
    if (ProfileReadOnly)
        return;
    Settings.Fullscreen = KE_GetFullscreen();
    if (GUI_Mode != GUI_ModeSlider)
        SaveSettingsIfChanged();
}

static TMySlider MusicSlider = {SliderX, MusicY, SliderWidth, VolumeMax, &Settings.MusicVolume, 0, 0, SetMusic};
static TMySlider EffectsSlider = {SliderX, EffectsY, SliderWidth, VolumeMax, &Settings.EffectsVolume, 0, 0, SetEffects};

static void VolumeRow(const char* Label, TMySlider& Slider)
{
    char value[16];
    snprintf(value, sizeof value, "%d%%", (int)*Slider.Value);
    GUI_DrawText(Label, false, LabelX, (float)Slider.Y + 2, 255);
    GUI_HostSlider(Slider);
    GUI_DrawText(value, false, ValueX, (float)Slider.Y + 2, 255);
}

// A framed caption that answers a click on it.
static bool Button(const char* Caption, float Y)
{
    const float w = ButtonWidth + 2 * PanelEdge, h = ButtonHeight + 2 * PanelEdge;
    const bool over = GUI_MouseIn(ButtonX, Y, w, h);
    GUI_DrawPanel(over ? 255 : 200, ButtonX, Y, ButtonWidth, ButtonHeight);
    GUI_DrawText(Caption, true, (float)ButtonX + w / 2, Y + h / 2 - (float)GUI_GlyphHeight / 2 - 2, 255);
    if (!over || GUI_Mode != GUI_ModeNone || !GUI_Click())
        return false;
    GUI_PlayClick();
    return true;
}

static void ToggleFullscreen(void)
{
    Settings.Fullscreen = !Settings.Fullscreen;
    if (!ProfileReadOnly) {
        KE_SetFullscreen(Settings.Fullscreen);
        Settings.Fullscreen = KE_GetFullscreen();
    }
}

void DrawOptions(void)
{
    DrawTitle(Tr("Options"));
    VolumeRow(Tr("Music"), MusicSlider);
    VolumeRow(Tr("Sounds"), EffectsSlider);
    if (Button(Settings.Fullscreen ? Tr("Fullscreen: yes") : Tr("Fullscreen: no"), FullscreenY))
        ToggleFullscreen();
    if (Button(Tr("Back"), BackY))
        Input.Pressed[ActionConfirm] = true;
    DrawPrompt(Tr("%s — back, %s — quit"), ActionKeyName(ActionConfirm), ActionKeyName(ActionQuit));
}
