// The frame draw: the screen of the game state, in painter's order.
#pragma once

// Registered with the engine as the draw procedure.
void GameDraw(void);
