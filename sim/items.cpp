#include "items.h"

bool PlayerRiding = false;

// Every lift closes, travels and opens, carrying the player in its cab.
void RunLifts(void)
{
}

// The pause between two voice lines of the pickups runs out.
void CountPickupSoundDelay(void)
{
}

// Antidotes, weapons and ammunition boxes under the player are taken.
void TakePickups(void)
{
}

// A used medkit heals one point per step up to the level's maximum.
void HealFromMedkit(void)
{
}
