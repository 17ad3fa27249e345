// Game flow: the 10 ms simulation tick and its fixed order of play steps.
#pragma once
#include <stdint.h>

// One step of the play state's tick, by name so the order can be read back.
struct TPlayStep {
    const char* Name;
    void (*Run)(void);
    bool SkippedWhileRiding;    // a lift holding the player replaces this step
};

enum { PlayStepCount = 22 };

enum { IntroLength = 8000 };    // ticks: 80 s of logo at most

// The play steps in the order the tick runs them, PlayStepCount of them
// (declared without a size, so that the table's own count is checked).
extern TPlayStep PlaySteps[];

// Registered with the engine as the 10 ms timer.
void GameTick(void);

// The difficulty choice (1..4) starts play, with the rain's sound under it.
void StartPlay(int32_t Difficulty);

// Play held still, or going on again; sounds and music hold with it.
void HoldPlay(bool Hold);

// Play step 21: the run ends when health drops below 0.
void CheckGameOver(void);
