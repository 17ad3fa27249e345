// Items and lifts: pickups, the medkit's healing, the lift cycle.
#pragma once
#include <stdint.h>

#include "level.h"

// The row of the stop lift L waits at.
int32_t LiftStopRow(const TLift& L);
// The player stands within LiftCallReach of that stop: a call reaches the lift.
bool PlayerNearLiftStop(const TLift& L);

void RunLifts(void);                // play step 3
void CountPickupSoundDelay(void);   // play step 14
void TakePickups(void);             // play step 16
void HealFromMedkit(void);          // 64 ms timer

// A medkit starts a full heal (the HUD's M key, while it shows one).
void UseMedkit(void);
