// Items and lifts: pickups, the medkit's healing, the lift cycle.
#pragma once

// Set by RunLifts while a lift holds the player; cleared at the start of every play tick.
extern bool PlayerRiding;

void RunLifts(void);                // play step 3
void CountPickupSoundDelay(void);   // play step 14
void TakePickups(void);             // play step 16
void HealFromMedkit(void);          // 64 ms timer
