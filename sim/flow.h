// Game flow: the 10 ms simulation tick and its fixed order of play steps.
#pragma once

// Registered with the engine as the 10 ms timer.
void GameTick(void);

// Play step 21: the run ends when health drops below 0.
void CheckGameOver(void);
