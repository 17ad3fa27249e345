#include "screens.h"

#include <stdio.h>

#include "assets.h"
#include "best_runs.h"
#include "cp1251.h"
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
    PauseDim = 150,         // alpha of the black laid over the frozen frame
};
static constexpr float PauseWordScale = 1.6f;
static constexpr float HintScale = 0.5f;   // the game font small, where its O is no zero

void DrawCentredText(const char* Text, float Y, float Scale, int32_t Colour)
{
    const float w = Text_GetWidth(GameFont, Text, Scale, 0);
    Text_Draw(GameFont, ScreenWidth / 2 - w / 2, Y, Text, Scale, 0, 255, Colour);
}

void DrawTitle(const char* Title)
{
    DrawCentredText(Title, TitleY, TitleScale, TitleColour);
}

void DrawPrompt(const char* Prompt)
{
    DrawCentredText(Prompt, PromptY, TitleScale, PromptColour);
}

// The logo in the middle of the screen.
void DrawIntro(void)
{
    SSprite_Draw(TexLogos, (ScreenWidth - LogoSize) / 2, (ScreenHeight - LogoSize) / 2, LogoSize, LogoSize, 255, 0, 1);
}

// The difficulties with their keys, and the options' key.
void DrawChoice(void)
{
    DrawTitle("Choose Your Destiny");
    DrawCentredText(CP1251("O — настройки"), OptionsHintY, HintScale, PromptColour);
    for (int32_t i = 1; i <= DifficultyCount; i++) {
        const float y = (float)(150 + 70 * i);
        char prompt[32];
        snprintf(prompt, sizeof prompt, "%s%d", CP1251("Нажмите "), i);
        ASprite_Draw(TexDifficulty, 266, y, DifficultyFramePixels, DifficultyFramePixels, i, 255, 0, 1);
        GUI_DrawText(Difficulties[i - 1].Description, false, 334, y, 255);
        Text_Draw(GameFont, 334, y + 32, prompt, TitleScale, 0, 255, PromptColour);
        DrawBestBeside(i, BestBesideX, y);
    }
    DrawChoiceNotice();
}

static void DrawStatistics(void)
{
    char text[512];
    snprintf(text, sizeof text, "%s%d\r%s%d\r%s%d\r%s%d\r%s%d\r%s%d\r",
             CP1251("Патронов выстрелели: "), Stats.ShotsFired,
             CP1251("Гранат кинуто: "), Stats.GrenadesThrown,
             CP1251("Зомби убито: "), Stats.ZombiesKilled,
             CP1251("В том числе боссов: "), Stats.BossesKilled,
             CP1251("Из них хэдшотом: "), Stats.Headshots,
             CP1251("Точность попаданий(%): "), RunAccuracy());
    GUI_DrawText(text, false, 320, 200, 255);
}

// The statistics, then the field for the run's name or the best runs.
void DrawGameOver(void)
{
    // Letters typed in the screen's first second were meant for play (W, a
    // jump, is a letter too): the field stays empty until the second is up.
    if (NamingRun && GameOverTicks < GameOverWait)
        OfferName();
    DrawTitle(CP1251("Вы были сьедены! GAME OVER"));
    DrawStatistics();
    if (NamingRun) {
        DrawNameEntry();
        DrawPrompt(CP1251("Enter — запомнить имя, Esc — выход"));
    } else {
        DrawBestRuns(Player.Difficulty, RunRank());
        DrawPrompt(CP1251("Enter — играть снова, Esc — выход"));
    }
}

// The frozen world dimmed, the word and the keys over it.
void DrawPause(void)
{
    Pr2D_Rect(0, 0, ScreenWidth, ScreenHeight, 0x000000, PauseDim, 1);
    DrawCentredText(CP1251("Пауза"), PauseWordY, PauseWordScale, TitleColour);
    DrawCentredText(CP1251("P — продолжить, Esc — выход"), PauseKeysY, TitleScale, PromptColour);
}
