// The level to play, chosen on the difficulty screen: the game's own level
// (or the one the command line named) first, then the player's levels; with
// the keys that open the editor on the chosen level or on a new one. The
// best runs beside the difficulties are the chosen level's.
#pragma once

// Once a frame of the difficulty screen, after the game's own frame: the
// level line and its keys.
void LevelChoiceFrame(void);
// The level the session started on: Path (--level's, absolute), or the
// game's own for "".
void SetStartLevel(const char* Path);
// Leaving the editor: the world is a new game's, on the level just saved
// (SavedAs, "" when it was not) or else on the one chosen before.
void ChooseLevelAfterEditing(const char* SavedAs);
void ResetLevelChoice(void);
