// The options screen, reached from the difficulty choice with O: the music
// and effects volumes on the toolkit's sliders, fullscreen on a button, and
// Enter or the "Назад" button back to the choice (the button presses the
// same action as Enter; the screen's rules go back). Every change is heard or
// seen at once. In a replay the screen shows what the player did, and leaves
// the viewer's own window and volumes alone.
#include "options.h"

#include <stdio.h>

#include "actions.h"
#include "controls.h"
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
    ButtonsY = 320,         // fullscreen, the language and the controls in a row
    ButtonsX = 130,
    ButtonStep = 184,
    BackY = 370,
    BackX = 314,
    ButtonWidth = 140,      // the panel's inside; its frame adds GUI_PanelEdge a side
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

static void ToggleFullscreen(void)
{
    Settings.Fullscreen = !Settings.Fullscreen;
    if (!ProfileReadOnly) {
        KE_SetFullscreen(Settings.Fullscreen);
        Settings.Fullscreen = KE_GetFullscreen();
    }
}

// The next language, at once and kept; the button names the one in use, in
// its own words.
static void NextLanguage(void)
{
    Language = (Language + 1) % LanguageCount;
    Settings.Language = Language;
}

void DrawOptions(void)
{
    DrawTitle(Tr("Options"));
    VolumeRow(Tr("Music"), MusicSlider);
    VolumeRow(Tr("Sounds"), EffectsSlider);
    if (ScreenButton(Settings.Fullscreen ? Tr("Fullscreen: yes") : Tr("Fullscreen: no"), ButtonsX, ButtonsY,
                     ButtonWidth))
        ToggleFullscreen();
    if (ScreenButton(Tr("Language: English"), ButtonsX + ButtonStep, ButtonsY, ButtonWidth))
        NextLanguage();
    if (ScreenButton(Tr("Controls"), ButtonsX + 2 * ButtonStep, ButtonsY, ButtonWidth))
        OpenControls();
    if (ScreenButton(Tr("Back"), BackX, BackY, ButtonWidth))
        Input.Pressed[ActionConfirm] = true;
    DrawPrompt(Tr("%s — back, %s — quit"), ActionKeyName(ActionConfirm), ActionKeyName(ActionQuit));
}
