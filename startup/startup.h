// The program's start-up, apart from main() so that tests can watch it.
#pragma once

// The whole program: parses the command line (--record FILE, --play FILE),
// enters the game's folder, binds the engine, then RunGame. Answers the exit
// code: 0 after a normal game, 1 when it could not start or ended on an
// error (the box has said why), 2 for a bad command line.
int GameMain(int Argc, char** Argv);

// The sequence once the engine is bound: the three timers (10 ms tick, 64 ms,
// 1 s), the init, draw and quit procedures, the 800 by 600 window options, the
// hidden cursor, the seed and the recording, then the engine's loop until it
// quits. Answers the exit code, as GameMain.
int RunGame(void);

// The procedures RunGame hands the engine (GameInit, GameDraw and the slow
// timers live with the game): the 10 ms tick with its checks, and quit.
void TickAndCheck(void);
void GameQuit(void);

// Where the languages' catalogs are, from the game's folder.
constexpr const char* LocaleFolder = "Data/Locale";
// The language texts are shown in: the one the settings name, else the
// system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). A player who has given no
// name yet is offered the word for a player in it.
void ChooseLanguage(void);
