#include "screens.h"

#include <stdio.h>

#include "assets.h"
#include "best_runs.h"
#include "actions.h"
#include "lang.h"
#include "fpu.h"
#include "gui.h"
#include "kesta_bind.h"
#include "notices.h"
#include "screen.h"
#include "scoring.h"
#include "u_const.h"
#include "world.h"

static constexpr int32_t LogoSize = 256;

enum {
    TitleY = 150,
    PromptY = 430,          // above the band the HUD fills in play
    BestBesideX = 570,      // right of the longest description
    OptionsHintY = 187,     // between the title and the first row
    PauseWordY = 230,
    PauseKeysY = 300,
    PauseControlsY = 340,
    IntroHintY = 540,
    ChoiceControlsY = 515,
    PauseDim = 150,         // alpha of the black laid over the frozen frame
};
static constexpr float PauseWordScale = 1.6f;

void DrawCentredText(const char* Text, float Y, float Scale, int32_t Colour)
{
    const float w = Text_GetWidth(GameFont, Text, Scale, 0);
    Text_Draw(GameFont, ScreenWidth / 2 - w / 2, Y, Text, Scale, 0, 255, Colour);
}

void DrawTitle(const char* Title)
{
    DrawCentredText(Title, TitleY, TitleScale, TitleColour);
}

void DrawPrompt(const char* Format, const char* First, const char* Second)
{
    char prompt[256];
    snprintf(prompt, sizeof prompt, Format, First, Second);
    DrawCentredText(prompt, PromptY, TitleScale, PromptColour);
}

bool ScreenButton(const char* Caption, float X, float Y, float Width)
{
    const float w = Width + 2 * GUI_PanelEdge, h = ButtonHeight + 2 * GUI_PanelEdge;
    const bool over = GUI_MouseIn(X, Y, w, h);
    GUI_DrawPanel(over ? 255 : 200, X, Y, Width, ButtonHeight);
    GUI_DrawText(Caption, true, X + w / 2, Y + h / 2 - (float)GUI_GlyphHeight / 2 - 2, 255);
    if (!over || GUI_Mode != GUI_ModeNone || !GUI_Click())
        return false;
    GUI_PlayClick();
    return true;
}

// The logo in the middle of the screen.
void DrawIntro(void)
{
    SSprite_Draw(TexLogos, (ScreenWidth - LogoSize) / 2, (ScreenHeight - LogoSize) / 2, LogoSize, LogoSize, 255, 0, 1);
    char hint[160];
    snprintf(hint, sizeof hint, Tr("%s, %s or a click — go on, %s — the controls"), ActionKeyName(ActionConfirm),
             ActionKeyName(ActionGoOn), ActionKeyName(ActionControls));
    DrawCentredText(hint, IntroHintY, HintScale, PromptColour);
}

// The line that names the controls page's key.
static void DrawControlsHint(float Y)
{
    char hint[64];
    snprintf(hint, sizeof hint, Tr("%s — the controls"), ActionKeyName(ActionControls));
    DrawCentredText(hint, Y, HintScale, PromptColour);
}

// The difficulties with their keys, and the options' key.
void DrawChoice(void)
{
    DrawTitle(Tr("Choose Your Destiny"));
    char hint[64];
    snprintf(hint, sizeof hint, Tr("%s — options"), ActionKeyName(ActionOptions));
    DrawCentredText(hint, OptionsHintY, HintScale, PromptColour);
    for (int32_t i = 1; i <= DifficultyCount; i++) {
        const float y = (float)(150 + 70 * i);
        char prompt[32];
        snprintf(prompt, sizeof prompt, Tr("Press %s"), ActionKeyName(ActionDifficulty1 + i - 1));
        ASprite_Draw(TexDifficulty, 266, y, DifficultyFramePixels, DifficultyFramePixels, i, 255, 0, 1);
        GUI_DrawText(Tr(Difficulties[i - 1].Description), false, 334, y, 255);
        Text_Draw(GameFont, 334, y + 32, prompt, TitleScale, 0, 255, PromptColour);
        DrawBestBeside(i, BestBesideX, y);
    }
    DrawControlsHint(ChoiceControlsY);
    DrawChoiceNotice();
}

static void DrawStatistics(void)
{
    const struct {
        const char* Line;
        int32_t Value;
    } lines[] = {
        {N_("Rounds fired: %d"), Stats.ShotsFired},       {N_("Grenades thrown: %d"), Stats.GrenadesThrown},
        {N_("Zombies killed: %d"), Stats.ZombiesKilled},  {N_("Bosses among them: %d"), Stats.BossesKilled},
        {N_("Killed by a headshot: %d"), Stats.Headshots}, {N_("Accuracy (%%): %d"), RunAccuracy()},
    };
    char text[512] = "";
    size_t n = 0;
    // A long translation is cut, never written past the text's room.
    for (const auto& l : lines) {
        char line[128];
        snprintf(line, sizeof line, Tr(l.Line), l.Value);
        n += (size_t)snprintf(text + n, sizeof text - n, "%s\r", line);
        if (n >= sizeof text)
            break;
    }
    GUI_DrawText(text, false, 320, 200, 255);
}

// The statistics, then the field for the run's name or the best runs.
void DrawGameOver(void)
{
    // Letters typed in the screen's first second were meant for play (W, a
    // jump, is a letter too): the field stays empty until the second is up.
    if (NamingRun && GameOverTicks < GameOverWait)
        OfferName();
    DrawTitle(Tr("You were eaten! GAME OVER"));
    DrawStatistics();
    if (NamingRun) {
        DrawNameEntry();
        DrawPrompt(Tr("%s — keep the name, %s — quit"), ActionKeyName(ActionConfirm), ActionKeyName(ActionQuit));
    } else {
        DrawBestRuns(Player.Difficulty, RunRank());
        DrawPrompt(Tr("%s — play again, %s — quit"), ActionKeyName(ActionConfirm), ActionKeyName(ActionQuit));
    }
}

// The frozen world dimmed, the word and the keys over it.
void DrawPause(void)
{
    Pr2D_Rect(0, 0, ScreenWidth, ScreenHeight, 0x000000, PauseDim, 1);
    DrawCentredText(Tr("Paused"), PauseWordY, PauseWordScale, TitleColour);
    char keys[128];
    snprintf(keys, sizeof keys, Tr("%s — go on, %s — quit"), ActionKeyName(ActionPause), ActionKeyName(ActionQuit));
    DrawCentredText(keys, PauseKeysY, TitleScale, PromptColour);
    DrawControlsHint(PauseControlsY);
}
