#include "hud.h"

#include <stdio.h>
#include <string.h>

#include "assets.h"
#include "actions.h"
#include "fpu.h"
#include "gui.h"
#include "items.h"
#include "lang.h"
#include "kesta_bind.h"
#include "weapons.h"
#include "world.h"

enum {
    BarBack = 0x333333,
    BarFill = 0xFFFFFF,
    PipFull = 0xFFDDAD,
    PipEdge = 0xAAAAAA,
    UnlimitedStrip = 0x8787FF,
};

// Background at full length, then the value part from the same left edge;
// not clamped, so a value past its maximum shows a longer bar.
static void DrawBar(float X, float Y, float W, float H, long double Value, long double Max)
{
    Pr2D_Rect(X, Y, W, H, BarBack, 255, 1);
    Pr2D_Rect(X, Y, (float)Round(W * Value / Max), H, BarFill, 255, 1);
}

// The frame that uses the last medkit still shows it: the key acts after the
// frame is drawn.
void DrawMedkitPanel(void)
{
    if (Player.Medkits <= 0)
        return;
    char count[16];
    snprintf(count, sizeof count, "%d", Player.Medkits);
    GUI_DrawPanel(128, 652, 520, 32, 32);
    SSprite_Draw(TexMedkit, 660, 528, 48, 48, 255, 0, 1);
    GUI_DrawText(count, true, 682, 544, 255);
}

static void DrawClipGauge(const TInvSlot& Slot, const TWeapon& W)
{
    Pr2D_Rect(720, 586, 64, 4, BarBack, 128, 1);
    if (Slot.Rounds > 0)
        Pr2D_Rect(720, 586, (float)Round(64.0L * Slot.Rounds / W.ClipSize), 4, BarFill, 128, 1);
}

// Right-aligned to end at x 716, left of the gauge.
static void DrawCartridgeCount(const TInvSlot& Slot)
{
    char text[16];
    if (Slot.Rounds > 0)
        snprintf(text, sizeof text, "%d", Slot.Rounds);
    else
        snprintf(text, sizeof text, "%s", Tr("empty"));
    GUI_DrawText(text, false, (float)(716 - GUI_GlyphWidth * (int32_t)strlen(text)), 583, 255);
}

// One pip per allowed spare clip, the carried ones light; spare clips beyond
// the limit are not shown.
static void DrawClipPips(const TInvSlot& Slot, const TWeapon& W)
{
    const long double step = 66.0L / W.MaxClips;
    for (int32_t b = 0; b < W.MaxClips; b++) {
        const long double x = 720 + b * step;
        Pr2D_Rect((float)x, 592, (float)(step - 2), 4, b < Slot.Clips ? PipFull : BarBack, 128, 1);
        Pr2D_Line((float)x, 592, (float)(720 + (b + 1) * step - 1), 592, PipEdge, 128, 1);
    }
}

// A weapon whose reload costs no clip shows the unlimited mark instead of pips.
static void DrawUnlimitedMark(void)
{
    Pr2D_Rect(720, 592, 64, 4, UnlimitedStrip, 128, 1);
    SSprite_Draw(TexUnlim, 742, 592, 21, 4, 255, 0, 1);
}

void DrawWeaponPanel(void)
{
    const TInvSlot& slot = CurrentSlot();
    const TWeapon& w = CurrentWeapon();
    GUI_DrawPanel(128, 720, 520, 32, 32);
    SSprite_Draw(w.ThumbTex, 720, 520, 64, 64, 255, 0, 1);
    GUI_DrawText(Tr(w.Name), false, 720, 500, 255);
    DrawClipGauge(slot, w);
    DrawCartridgeCount(slot);
    if (w.MaxClips > 0)
        DrawClipPips(slot, w);
    else
        DrawUnlimitedMark();
}

// Centred on the left edge of the lift's column, its top on the floor line of
// the stop the cabin waits at.
void DrawLiftPrompt(const TLift& Lift)
{
    char prompt[128];
    snprintf(prompt, sizeof prompt, Tr("Press %s to ride."), ActionKeyName(ActionCallLift));
    GUI_DrawText(prompt, true, (float)ScreenX(Lift.X),
                 (float)ScreenY(LiftStopRow(Lift) + 1), 255);
}

// Only a weapon with a clip limit can run out of clips.
void DrawLastClipWarning(void)
{
    if (Player.Reloading != 1 || CurrentWeapon().MaxClips <= 0 || CurrentSlot().Clips != 0)
        return;
    GUI_DrawText(Tr("Last clip! Save your rounds!"), true, (float)ScreenX(Player.X),
                 (float)(ScreenY(Player.Y) - 64), 255);
}

void DrawHealingBar(void)
{
    if (Player.HealTimer <= 0)
        return;
    GUI_DrawText(Tr("Medkit"), true, 74, 462, 255);
    DrawBar(10, 482, 128, 3, Player.HealTimer, HealLength);
}

void DrawZombieCounter(void)
{
    const int32_t most = Levels[Player.Level].MaxZombies;
    char text[64];
    snprintf(text, sizeof text, Tr("Zombies  %d/%d"), ZombieCount, most);
    GUI_DrawText(text, true, 74, 496, 255);
    DrawBar(10, 516, 128, 3, ZombieCount, most);
}

// Born at half opacity, fading out as they rise.
void DrawFloatTexts(void)
{
    for (int32_t i = 0; i < FloatTextCount; i++) {
        const TFloatText& t = FloatTexts[i];
        GUI_DrawText(Tr(Messages[t.Kind]), true, (float)ScreenX(t.X), (float)ScreenY(t.Y),
                     Round(128.0L * t.Life / FloatTextLife));
    }
}

// The number after "#" is the row itself: the first level reads #0.
void DrawLevelLine(void)
{
    const int32_t next = Levels[Player.Level].ScoreToNext;
    char text[64];
    snprintf(text, sizeof text, Tr("#%d level %d/%d"), Player.Level, Player.Score, next);
    GUI_DrawText(text, true, 74, 528, 255);
    DrawBar(10, 548, 128, 3, Player.Score, next);
}

void DrawHealthLine(void)
{
    const int32_t most = Levels[Player.Level].MaxHealth;
    char text[64];
    snprintf(text, sizeof text, Tr("Health %d/%d"), Player.Health, most);
    GUI_DrawText(text, true, 74, 560, 255);
    DrawBar(10, 580, 128, 6, Player.Health, most);
}
