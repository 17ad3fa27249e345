// The full screens of the states other than play (intro, difficulty choice,
// game over, options) and the picture of held play.
#pragma once
#include <stdint.h>

void DrawIntro(void);
void DrawChoice(void);
void DrawGameOver(void);    // the statistics, the run's name or the best runs
void DrawPause(void);       // over the frozen play frame
void DrawOptions(void);     // options.cpp

// The game font's texts: white titles, yellow prompts, centred across the screen.
enum { TitleColour = 0xFFFFFF, PromptColour = 0x51F0FF };
constexpr float TitleScale = 0.8f;
// The game font small, for hints (where its O is no zero).
constexpr float HintScale = 0.5f;
// Text in the game font, its centre on the screen's middle, its top at Y.
void DrawCentredText(const char* Text, float Y, float Scale, int32_t Colour);
// The title line of a screen: white, at y 150.
void DrawTitle(const char* Title);
// The line that says how to go on, at the foot of a screen: Format with the
// names of the two keys it names put in.
void DrawPrompt(const char* Format, const char* First, const char* Second);

// A framed caption that answers a click on it: Width inside its frame,
// which adds GUI_PanelEdge a side; Y its frame's top.
enum { ButtonHeight = 4 };
bool ScreenButton(const char* Caption, float X, float Y, float Width);

// The controls page (controls.cpp), over whatever screen it was opened on.
void DrawControls(void);
// The main keys, over the first seconds of a player's first game.
void DrawFirstKeys(void);

// What is drawn under the game-over statistics (runs_table.cpp): the field
// for the run's name, or the best runs of its difficulty with it marked.
void OfferName(void);           // the field takes the keyboard, the last name offered
void DrawNameEntry(void);
// Once the run has its name (or a new game began), the field lets go of the keyboard.
void LetNameFieldGo(void);
// Names (of runs, of levels) are typed in the layout the player chose on a
// name field's RU/EN button, else in the language's: set it as a field
// takes the keyboard, and keep the player's choice made on Field.
void UseNameLayout(void);
struct TMyEdit;
void KeepNameLayout(const TMyEdit& Field);
void DrawBestRuns(int32_t Difficulty, int32_t Marked);
// The best run of a difficulty beside its row of the choice, if there is one.
void DrawBestBeside(int32_t Difficulty, float X, float Y);
