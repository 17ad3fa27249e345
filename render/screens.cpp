#include "screens.h"

#include <stdio.h>

#include "assets.h"
#include "cp1251.h"
#include "fpu.h"
#include "flow.h"
#include "gui.h"
#include "kesta_bind.h"
#include "keys.h"
#include "screen.h"
#include "u_const.h"
#include "world.h"

enum {
    TitleColour = 0xFFFFFF,
    PromptColour = 0x51F0FF,
};

static constexpr int32_t LogoSize = 256;

static const float FontScale = 0.8f;

// White, centred across the screen at y 150.
static void DrawTitle(const char* Title)
{
    const float w = Text_GetWidth(GameFont, Title, FontScale, 0);
    Text_Draw(GameFont, ScreenWidth / 2 - w / 2, 150, Title, FontScale, 0, 255, TitleColour);
}

// The logo in the middle of the screen.
void DrawIntro(void)
{
    SSprite_Draw(TexLogos, (ScreenWidth - LogoSize) / 2, (ScreenHeight - LogoSize) / 2, LogoSize, LogoSize, 255, 0, 1);
}

// Every row is drawn and every digit read, so with several keys held the
// highest wins; play shows from the next frame.
void DrawChoice(void)
{
    DrawTitle("Choose Your Destiny");
    for (int32_t i = 1; i <= DifficultyCount; i++) {
        const float y = (float)(150 + 70 * i);
        char prompt[32];
        snprintf(prompt, sizeof prompt, "%s%d", CP1251("Нажмите "), i);
        ASprite_Draw(TexDifficulty, 266, y, DifficultyFramePixels, DifficultyFramePixels, i, 255, 0, 1);
        GUI_DrawText(Difficulties[i - 1].Description, false, 334, y, 255);
        Text_Draw(GameFont, 334, y + 32, prompt, FontScale, 0, 255, PromptColour);
        if (Key_Down(KeyDigit0 + i))
            StartPlay(i);
    }
}

// No shot fired means no accuracy to speak of: 0 rather than 0/0.
static int32_t Accuracy(void)
{
    if (Stats.ShotsFired == 0)
        return 0;
    return Round((long double)Stats.Hits / Stats.ShotsFired * 100);
}

void DrawGameOver(void)
{
    char text[512];
    DrawTitle(CP1251("Вы были сьедены! GAME OVER"));
    snprintf(text, sizeof text, "%s%d\r%s%d\r%s%d\r%s%d\r%s%d\r%s%d\r",
             CP1251("Патронов выстрелели: "), Stats.ShotsFired,
             CP1251("Гранат кинуто: "), Stats.GrenadesThrown,
             CP1251("Зомби убито: "), Stats.ZombiesKilled,
             CP1251("В том числе боссов: "), Stats.BossesKilled,
             CP1251("Из них хэдшотом: "), Stats.Headshots,
             CP1251("Точность попаданий(%): "), Accuracy());
    GUI_DrawText(text, false, 320, 200, 255);
}
