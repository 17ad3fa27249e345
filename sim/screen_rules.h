// The screens' rules: what the keys each screen reads once a frame ask for
// (a difficulty, the options and back, a medkit, the run's name, a new
// game). The frame runs them around its drawing, which only reads the world:
// the drawing shows the world as the frame began, then the keys act.
#pragma once

// Before the frame draws: the frame's input, the view origin of play (the
// player at the screen's centre), and the run put among the best when the
// statistics screen comes up.
void ScreenFrameBegin(void);

// After the frame has drawn: a difficulty held starts play, the options open
// and close, a medkit is used, the statistics screen names the run or starts
// a new game.
void ScreenFrameEnd(void);
