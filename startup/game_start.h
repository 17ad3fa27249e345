// The program's initialise procedure and the reset of everything it starts:
// the one place that knows every part of the game.
#pragma once

// Registered with the engine as the initialise procedure: seeds the random
// generator, starts the GUI toolkit (which switches the sound on) and the
// reading of the player's input, then the world (StartWorld: the rain, every
// asset, the pistol, the music and the level), and the level editor when the
// session starts in it.
void GameInit(void);

// The 10 ms tick as the program runs it: the game's tick (or the level
// editor's, while it is open), then the GUI toolkit's own step (its cursor,
// and typing into a text field).
void ProgramTick(void);

// Everything GameInit starts back to its program-start value: the level
// editor, the world and its files (ResetSim), the GUI toolkit and the
// player's input.
void ResetGame(void);
