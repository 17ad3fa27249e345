/*
 * Holds the controls page's state and moves the bindings between the game and its settings.
 * OpenControls and CloseControls reset the whole page, and ChooseBinding arms one cell. While the
 * page is up, ControlsFrameEnd runs once a frame: it hands the frame's press to TakeChosen while a
 * cell is armed, and otherwise closes the page on quit, controls or confirm. TakeSettingsBindings
 * builds Bindings from the defaults plus each settings line, and KeepBindings writes back only the
 * rows that differ from the defaults.
 */
#include "controls.h"

#include <stdio.h>
#include <string.h>

#include "flow.h"
#include "keys.h"
#include "lang.h"
#include "profile.h"
#include "settings.h"
#include "world.h"

TControlsPage ControlsPage = {false, -1, PlaceKeyboard, false};
int32_t FirstKeysLeft = 0;

void OpenControls(void)
{
    // Reopening clears any armed cell and refusal. Play is held here, and CloseControls does not
    // let it go.
    ControlsPage = {true, -1, PlaceKeyboard, false};
    // Play waits while the page is up; closing it leaves play held.
    if (GameState == StatePlay)
        HoldPlay(true);
}

void CloseControls(void)
{
    ControlsPage = {false, -1, PlaceKeyboard, false};
}

void ChooseBinding(int32_t Action, int32_t Place)
{
    // A click is ignored while the page is closed, for an action that cannot be bound, or for a
    // column outside 0 to PlaceCount - 1.
    if (!ControlsPage.Open || !BindableAction(Action) || Place < 0 || Place >= PlaceCount)
        return;
    ControlsPage.Choosing = Action;
    ControlsPage.ChoosingPlace = Place;
    ControlsPage.Refused = false;
}

void PutDefaultBindings(void)
{
    ResetBindings(Bindings);
    ControlsPage.Choosing = -1;
    ControlsPage.Refused = false;
    KeepBindings();
}

TActionSet ControlsListens(void)
{
    return ActionBit(ActionQuit) | ActionBit(ActionControls) | ActionBit(ActionConfirm);
}

// Escape lets the choice go; a key that does its own work is refused, and
// the page waits for another.
static void TakeChosen(const TBinding& Pressed)
{
    if (Pressed.Kind == BindNone)
        return;
    if (Pressed.Kind == BindKey && Pressed.Code == KeyEscape) {
        ControlsPage.Choosing = -1;
        ControlsPage.Refused = false;
        return;
    }
    // A refused press leaves Choosing set, so the page keeps waiting and the next press is tried
    // in its place.
    if (!BindAction(Bindings, ControlsPage.Choosing, Pressed)) {
        ControlsPage.Refused = true;
        return;
    }
    ControlsPage.Choosing = -1;
    ControlsPage.Refused = false;
    KeepBindings();
}

void ControlsFrameEnd(const TBinding& Pressed)
{
    // While a cell is armed, the closing keys do not close the page; Escape only drops the choice,
    // in TakeChosen.
    if (ControlsPage.Choosing >= 0) {
        TakeChosen(Pressed);
        return;
    }
    if (Input.Pressed[ActionQuit] || Input.Pressed[ActionControls] || Input.Pressed[ActionConfirm])
        CloseControls();
}

void TakeSettingsBindings(void)
{
    // Starting from the defaults means an action with no line, or with a refused line, keeps the
    // game's own keys.
    Bindings = DefaultBindings;
    for (int32_t i = 0; i < Settings.BindingCount; i++) {
        const TSettingsBinding& line = Settings.Bindings[i];
        const int32_t action = ActionOfName(line.Action);
        TBinding row[BindingsPerAction];
        bool taken = BindableAction(action) && ParseBindings(line.Value, row);
        // One reserved binding anywhere in the row refuses the whole line, not just that entry.
        for (int32_t k = 0; taken && k < BindingsPerAction; k++)
            taken = row[k].Kind == BindNone || !ReservedBinding(row[k]);
        if (taken)
            memcpy(Bindings.Of[action], row, sizeof row);
        else
            fprintf(stderr, TrUtf8("nightshaft: settings: the keys of \"%s\" (\"%s\") are not ones this game can bind: "
                                   "its own are used\n"),
                    line.Action, line.Value);
    }
}

void KeepBindings(void)
{
    // The list is rebuilt from nothing, so an action set back to its default loses its line.
    Settings.BindingCount = 0;
    for (int32_t a = 0; a < ActionCount; a++) {
        if (!BindableAction(a) || SameBindingRow(Bindings.Of[a], DefaultBindings.Of[a]))
            continue;
        TSettingsBinding& line = Settings.Bindings[Settings.BindingCount++];
        snprintf(line.Action, sizeof line.Action, "%s", ActionName(a));
        FormatBindings(Bindings.Of[a], line.Value, sizeof line.Value);
    }
}

void CountFirstKeys(void)
{
    // With a read-only profile the reminder never starts and ControlsShown stays as it was.
    if (ProfileReadOnly)
        return;
    if (!Settings.ControlsShown) {
        Settings.ControlsShown = true;
        FirstKeysLeft = FirstKeysFrames;
    }
    // The countdown stops while play is paused or the page is up, so the 720 frames are frames of
    // running play.
    if (FirstKeysLeft > 0 && !Paused && !ControlsPage.Open)
        FirstKeysLeft--;
}

void ResetControlsPage(void)
{
    CloseControls();
    FirstKeysLeft = 0;
}
