// The full screens of the states other than play: intro, difficulty choice, game over.
#pragma once

void DrawIntro(void);
void DrawChoice(void);      // with the digit keys that start play
void DrawGameOver(void);
