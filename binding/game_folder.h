// The folder every program of the game runs in: the one that holds Data/.
#pragma once

// Makes the folder of the running binary the working folder when Data/ is not
// beside the current one, so a player may start a program from anywhere.
void EnterGameFolder(void);
