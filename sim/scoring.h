// Scoring, level progression, floating texts and the headshot streak.
#pragma once

void CheckLevelUp(void);        // play step 4
void AgeFloatTexts(void);       // play step 5
void CountComboTimer(void);     // 1 s timer
