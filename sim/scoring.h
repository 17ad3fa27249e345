// Scoring, level progression, floating texts and the headshot streak.
#pragma once

#include <stdint.h>

// Points earned: towards the next level (the HUD's score, which each
// level-up starts again) and to the run's total (the best runs' table).
void AddScore(int32_t Points);
// The run's accuracy in per cent, as the statistics show it: hits (a bullet
// taking head and body counts two) per shot, not held to 100; 0 before a shot.
int32_t RunAccuracy(void);

void CheckLevelUp(void);        // play step 4
void AgeFloatTexts(void);       // play step 5
void CountComboTimer(void);     // 1 s timer
