#include "scoring.h"

// A score past the level's threshold raises the player one level.
void CheckLevelUp(void)
{
}

// Floating texts rise, fade and go.
void AgeFloatTexts(void)
{
}

// The headshot streak window closes.
void CountComboTimer(void)
{
}
