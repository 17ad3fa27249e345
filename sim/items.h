// Items and lifts: pickups, the medkit's healing, the lift cycle.
#pragma once

// Tiles from its stop within which a waiting lift hears the call (and offers the ride).
constexpr float LiftCallReach = 2.0f;

// Set by RunLifts while a lift holds the player; cleared at the start of every play tick.
extern bool PlayerRiding;

void RunLifts(void);                // play step 3
void CountPickupSoundDelay(void);   // play step 14
void TakePickups(void);             // play step 16
void HealFromMedkit(void);          // 64 ms timer

// A medkit starts a full heal (the HUD's M key, while it shows one).
void UseMedkit(void);
