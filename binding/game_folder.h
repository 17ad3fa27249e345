// The folder every program of the game runs in: the one that holds Data/,
// and where the engine library is.
#pragma once

// Makes the game's folder the working folder, so a player may start a
// program from anywhere. Installed (cmake --install, the Debian package), the
// data lies under the prefix's share/games/nightshaft/, found from the program's
// own place, whatever folder it was started in. In the build folder, Data/
// beside the current folder is taken, else the one beside the program.
void EnterGameFolder(void);

// The engine library to bind, after EnterGameFolder: "Data\Engine\KESTA.dll"
// in the build folder's layout, the installed library's path when installed.
const char* GameEngineLibrary(void);
