// The HUD: status column, medkit and weapon panels, and the texts anchored in
// the world. Each element is one step of the play-state drawing order.
#pragma once
#include "level.h"

void DrawMedkitPanel(void);
void DrawWeaponPanel(void);
void DrawLiftPrompt(const TLift& Lift);
void DrawLastClipWarning(void);
void DrawHealingBar(void);
void DrawZombieCounter(void);
void DrawFloatTexts(void);
void DrawLevelLine(void);
void DrawHealthLine(void);
