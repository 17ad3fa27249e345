// A game the level editor starts on the level being edited, to try it. It
// plays as any game does (the world knows nothing of it), but leaving it
// (Escape, or going on from the statistics) hands the program back to the
// editor instead of holding play, quitting or starting a new game, and its
// run goes among no best runs: the level may change with the next click.
// The program's state, not the world's: the world hash never sees it.
#pragma once

void BeginTestPlay(void);
bool TestPlaying(void);
// The player leaves the test game: the editor takes over at the next frame.
void LeaveTestPlay(void);
// The editor asks each frame; true once the player has left, and then the
// test game is over.
bool TestPlayLeft(void);
// As at program start: no test game.
void ResetTestPlay(void);
