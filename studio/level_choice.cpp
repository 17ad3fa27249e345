#include "level_choice.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "actions.h"
#include "assets.h"
#include "best_runs.h"
#include "game_init.h"
#include "kesta_bind.h"
#include "keys.h"
#include "lang.h"
#include "level.h"
#include "platform.h"
#include "screen.h"
#include "screens.h"
#include "studio.h"
#include "studio_state.h"
#include "world.h"

enum {
    LevelLineY = 62,
    KeysLineY = 96,
    TroubleY = 118,
    // The difficulty screen's first third of a second: a pad's Start held
    // since it skipped the intro is no press for the editor.
    EditorKeyWaitFrames = 20,
    TroubleTicks = 240,     // frames a refusal stays on the screen
    ScreenMargin = 8,
};
static constexpr float LevelNameScale = 0.6f;

static char StartPath[PATH_MAX] = "";   // "" the game's own level
static int32_t Chosen = 0;              // 0 the start level, i the folder's level i - 1
static int32_t ChoiceFrames = 0;
static char Trouble[512] = "";          // why a level chosen cannot be played (code page 1251)
static int32_t TroubleFrames = 0;

static int32_t Choices(void)
{
    return ListedCount + 1;
}

// The path of choice i; "" for the game's own level.
static const char* ChoicePath(int32_t Index, char* Out, size_t Size)
{
    if (Index == 0)
        snprintf(Out, Size, "%s", StartPath);
    else if (!LevelFilePath(Listed[Index - 1].File, Out, Size))
        Out[0] = 0;
    return Out;
}

// What the line calls choice i (code page 1251).
static const char* ChoiceName(int32_t Index)
{
    static char name[LevelFileNameLength * 2 + 1];
    char file[LevelFileNameLength + 1];
    if (Index == 0 && StartPath[0] == 0)
        return Tr("the game's own level");
    const char* slash = strrchr(StartPath, '/');
    LevelNameOfFile(Index == 0 ? (slash != nullptr ? slash + 1 : StartPath) : Listed[Index - 1].File, file, sizeof file);
    Plat_Utf8ToCp1251(file, name, sizeof name);
    return name;
}

// The world on choice i, its best runs beside the difficulties: false (and
// Trouble says why) when it cannot be played.
static bool TakeChoice(int32_t Index)
{
    char path[PATH_MAX];
    ChoicePath(Index, path, sizeof path);
    bool taken = false;
    uint32_t crc = 0;
    if (path[0] == 0) {
        taken = StartLevel(ShippedLevelName);
    } else {
        TLevelImage image = {};
        if (TakeLevelFile(path, image, &crc)) {
            static TLevelProblems problems;
            CheckLevelImage(image, problems);
            if (problems.Errors > 0)
                RefuseLevel(path, "%s", problems.List[0].Text);
            else
                taken = StartLevelImage(image, path);
        }
        FreeLevelImage(image);
    }
    if (!taken) {
        char said[sizeof Trouble];
        snprintf(said, sizeof said, "%s", ChoiceName(Index));
        char reason[LevelErrorSize];
        const char* colon = strstr(LevelError, ": ");
        Plat_Utf8ToCp1251(colon != nullptr ? colon + 2 : LevelError, reason, sizeof reason);
        snprintf(Trouble, sizeof Trouble, Tr("%s cannot be played: %s"), said, reason);
        TroubleFrames = TroubleTicks;
        return false;
    }
    SetRunLevel(path, crc);
    return true;
}

// Steps through the choices, past those that cannot be played.
static void StepChoice(int32_t Step)
{
    const int32_t n = Choices();
    for (int32_t tried = 1; tried < n; tried++) {
        const int32_t next = ((Chosen + Step * tried) % n + n) % n;
        if (TakeChoice(next)) {
            Chosen = next;
            return;
        }
    }
    // None other plays: the one chosen stays, taken again (a failed take
    // may have left the world on none).
    TakeChoice(Chosen) || TakeChoice(0);
}

// Text cut to fit the screen at Scale in the game font, "..." where it was cut.
static void FitScreen(char* Text, float Scale)
{
    const float room = ScreenWidth - 2 * ScreenMargin;
    size_t n = strlen(Text);
    if (Text_GetWidth(GameFont, Text, Scale, 0) <= room)
        return;
    while (n > 3) {
        strcpy(Text + n - 3, "...");
        if (Text_GetWidth(GameFont, Text, Scale, 0) <= room)
            return;
        n--;
    }
}

static void DrawLevelLine(void)
{
    char line[LevelFileNameLength * 2 + 64];
    // The level is named once it is not the game's own alone: levels to
    // choose from, or one --level or the editor left chosen.
    if (Choices() > 1 || StartPath[0] != 0) {
        snprintf(line, sizeof line, Tr("Level: < %s >"), ChoiceName(Chosen));
        DrawCentredText(line, LevelLineY, LevelNameScale, TitleColour);
    }
    if (Choices() > 1)
        snprintf(line, sizeof line, Tr("%s/%s — another level, %s — edit it, %s — a new level"), KeyName(KeyLeft),
                 KeyName(KeyRight), ActionKeyName(ActionEditor), KeyName(KeyN));
    else if (StartPath[0] != 0)
        snprintf(line, sizeof line, Tr("%s — edit it, %s — a new level"), ActionKeyName(ActionEditor), KeyName(KeyN));
    else
        snprintf(line, sizeof line, Tr("%s — make your own levels"), ActionKeyName(ActionEditor));
    DrawCentredText(line, KeysLineY, HintScale, PromptColour);
    if (TroubleFrames > 0) {
        TroubleFrames--;
        FitScreen(Trouble, HintScale);
        DrawCentredText(Trouble, TroubleY, HintScale, TitleColour);
    }
}

void LevelChoiceFrame(void)
{
    ChoiceFrames++;
    DrawLevelLine();
    const bool left = Key_Press(KeyLeft), right = Key_Press(KeyRight);
    const bool padLeft = Key_Press(KeyPadLeft), padRight = Key_Press(KeyPadRight);
    const bool fresh = Key_Press(KeyN);
    if (GameState != StateChoice)
        return;
    if (Choices() > 1 && (left || padLeft))
        StepChoice(-1);
    else if (Choices() > 1 && (right || padRight))
        StepChoice(+1);
    if (fresh) {
        OpenEditorOn(EditorOnNew, "");
    } else if (Input.Pressed[ActionEditor] && ChoiceFrames > EditorKeyWaitFrames) {
        char path[PATH_MAX];
        ChoicePath(Chosen, path, sizeof path);
        OpenEditorOn(path[0] == 0 ? EditorOnShipped : EditorOnFile, path);
    }
    if (EditorOpen())
        ChoiceFrames = 0;
}

void SetStartLevel(const char* Path)
{
    snprintf(StartPath, sizeof StartPath, "%s", Path != nullptr ? Path : "");
}

void ChooseLevelAfterEditing(const char* SavedAs)
{
    ChoiceFrames = 0;
    const char* slash = strrchr(SavedAs, '/');
    const int32_t listed = SavedAs[0] != 0 && InLevelsFolder(SavedAs) ? ListedIndex(slash + 1) : -1;
    if (listed >= 0) {
        Chosen = listed + 1;
    } else if (SavedAs[0] != 0) {
        SetStartLevel(SavedAs);
        Chosen = 0;
    }
    if (!TakeChoice(Chosen) && !TakeChoice(Chosen = 0)) {
        SetStartLevel("");
        TakeChoice(0);
    }
    // Whatever the tries of the level left in the world goes.
    NewGame();
}

void ResetLevelChoice(void)
{
    StartPath[0] = 0;
    Chosen = 0;
    ChoiceFrames = 0;
    Trouble[0] = 0;
    TroubleFrames = 0;
}
