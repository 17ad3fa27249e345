// The controls page: every action with its keys, mouse buttons and pad
// buttons, opened with F1 from every screen (in play it holds play first)
// and from the options. The actions of play may be bound anew there: a
// cell chosen, the next key, button or pad part pressed is the action's.
// The bindings are kept in the settings, and a recording keeps those it
// was played with.
//
// The page is not the world's: the world hash and the recordings' rules
// never see it, only the keys it takes while it is up.
#pragma once
#include <stdint.h>

#include "actions.h"

struct TControlsPage {
    bool Open;
    int32_t Choosing;       // the action waiting for its new binding; -1: none
    int32_t ChoosingPlace;  // the column chosen: TBindingPlace
    bool Refused;           // the last key pressed for it does its own work
};

extern TControlsPage ControlsPage;

void OpenControls(void);
void CloseControls(void);
// The page's cell of Action in Place was clicked: the next press binds it.
void ChooseBinding(int32_t Action, int32_t Place);
// The page's "defaults": every binding the game's own, and kept so.
void PutDefaultBindings(void);

// The presses the page reads per frame, in place of its screen's.
TActionSet ControlsListens(void);
// The frame's rules while the page is up: a key for the action chosen, or
// going back. Pressed is the press ReadAnyPress took while choosing.
void ControlsFrameEnd(const TBinding& Pressed);

// The bindings the settings keep (Settings.Bindings) into Bindings: each
// action's line read on its own; a line this game cannot read leaves its
// action the game's own and is said on standard error, once.
void TakeSettingsBindings(void);
// Bindings into Settings.Bindings: a line for each action of play bound
// otherwise than the game binds it.
void KeepBindings(void);

// The main keys shown over a player's first game, once (the settings
// remember it): the frames of it left. A replay shows nothing of the
// viewer's settings.
enum { FirstKeysFrames = 720 };  // about twelve seconds of play
extern int32_t FirstKeysLeft;
// A frame of play: the reminder started on the first, counted down while
// play runs.
void CountFirstKeys(void);

// As at program start: closed.
void ResetControlsPage(void);
