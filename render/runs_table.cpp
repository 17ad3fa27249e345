// Under the game-over statistics: the field for the run's name, and the
// table of the best runs of its level and difficulty; beside the difficulty
// choice, the best run of each.
#include <stdio.h>
#include <string.h>

#include "actions.h"
#include "best_runs.h"
#include "lang.h"
#include "gui.h"
#include "kesta_bind.h"
#include "notices.h"
#include "scores.h"
#include "screen.h"
#include "screens.h"
#include "settings.h"
#include "world.h"

enum {
    NameFieldX = 300,
    NameFieldY = 304,
    NameFieldWidth = 200,
    NameAskY = 272,
    CaptionY = 274,
    TableY = 288,           // the header; the rows follow a glyph's height apart
    TableRowChars = 55,     // "10. " name, points, level, kills, accuracy, date
    TableWidth = TableRowChars * (int32_t)GUI_GlyphWidth,
    NameTextLeft = 1,       // where the field writes its text, from its left edge
    OfferAlpha = 100,       // the last name, dimmed, in the empty field
    MarkColour = 0xA05A28,
    MarkAlpha = 170,
};

static TMyEdit NameField;

// The field starts empty, the last name shown dimmed in it: Enter on an
// empty field keeps that name, and the first letter typed starts a new one.
// (The toolkit's field adds typing to a selected text rather than putting
// it in the selection's place, so the last name is not put in selected.)
// The layout a name is typed in: the one the player chose on the field's
// button, else the language's.
static bool TypesRussian(void)
{
    const int32_t layout = Settings.Keyboard >= 0 ? Settings.Keyboard : Language;
    return layout == LanguageRussian;
}

static void SetTypingLayout(bool Russian)
{
    GUI_RussianLayout = Russian;
    Key_LoadLayout(Russian ? "00000419" : "00000409");
}

void UseNameLayout(void)
{
    SetTypingLayout(TypesRussian());
}

void KeepNameLayout(const TMyEdit& Field)
{
    if (GUI_ActiveEdit == &Field && GUI_RussianLayout != TypesRussian())
        Settings.Keyboard = GUI_RussianLayout ? LanguageRussian : LanguageEnglish;
}

void OfferName(void)
{
    NameField = TMyEdit{};
    NameField.X = NameFieldX;
    NameField.Y = NameFieldY;
    NameField.Width = NameFieldWidth;
    GUI_EditActivate(NameField);
    UseNameLayout();
}

void LetNameFieldGo(void)
{
    if (NamingRun || GUI_ActiveEdit != &NameField)
        return;
    GUI_Mode = GUI_ModeNone;
    GUI_ActiveEdit = nullptr;
}

// A name is at most NameLength characters: what goes past is cut off.
static void KeepNameShort(void)
{
    if (strlen(NameField.Text) <= (size_t)NameLength)
        return;
    const size_t before = strlen(NameField.Before);
    if (before > (size_t)NameLength)
        NameField.Before[NameLength] = 0;
    NameField.After[NameLength - strlen(NameField.Before)] = 0;
    snprintf(NameField.Text, sizeof NameField.Text, "%s%s", NameField.Before, NameField.After);
    Key_BeginReadText(NameField.Before);
}

void DrawNameEntry(void)
{
    KeepNameShort();
    KeepNameLayout(NameField);
    char ask[128];
    // A run of no points makes a table with room in it, but is no record.
    if (Stats.RunScore > 0)
        snprintf(ask, sizeof ask, Tr("New record! Points: %d. Your name:"), Stats.RunScore);
    else
        snprintf(ask, sizeof ask, "%s", Tr("Your name for the best runs:"));
    GUI_DrawText(ask, true, ScreenWidth / 2, NameAskY, 255);
    GUI_HostEdit(NameField);
    if (NameField.Text[0] == 0)
        GUI_DrawText(OfferedName(), false, (float)(NameField.X + NameTextLeft), (float)(NameField.Y + 1), OfferAlpha);
    // The name goes with the player's confirming, which the screen's rules hear.
    snprintf(Input.Text, sizeof Input.Text, "%s", NameField.Text);
}

void DrawBestRuns(int32_t Difficulty, int32_t Marked)
{
    if (Difficulty < 1 || Difficulty > ScoreDifficulties)
        return;
    const float x = (float)(ScreenWidth - TableWidth) / 2;
    char line[128];
    snprintf(line, sizeof line, Tr("Best runs at difficulty %d"), (int)Difficulty);
    GUI_DrawText(line, true, ScreenWidth / 2, CaptionY, 255);
    snprintf(line, sizeof line, "    %-16s %7s %3s %5s %5s %s", Tr("Name"), Tr("Points"), Tr("Lv."), Tr("Kills"),
             Tr("Acc."), Tr("Date"));
    GUI_DrawText(line, false, x, TableY, 255);
    const TScoreList& runs = LevelRuns(Difficulty);
    for (int32_t i = 0; i < runs.Count; i++) {
        const TScoreRow& r = runs.Rows[i];
        const float y = (float)(TableY + GUI_GlyphHeight * (i + 1) + 2);
        if (i == Marked)
            Pr2D_Rect(x - 2, y + 3, (float)(TableWidth + 4), GUI_GlyphHeight + 1, MarkColour,
                      MarkAlpha, 1);
        snprintf(line, sizeof line, "%2d. %-16s %7d %3d %5d %4d%% %s", (int)(i + 1), r.Name, (int)r.Points,
                 (int)r.Level, (int)r.Kills, (int)r.Accuracy, r.Date);
        GUI_DrawText(line, false, x, y, 255);
    }
    DrawRunsTableNotice();
}

void DrawBestBeside(int32_t Difficulty, float X, float Y)
{
    const TScoreList& runs = LevelRuns(Difficulty);
    if (runs.Count == 0)
        return;
    const TScoreRow* best = &runs.Rows[0];
    char text[96];
    snprintf(text, sizeof text, Tr("Best: %s\npoints: %d"), best->Name, (int)best->Points);
    GUI_DrawText(text, false, X, Y, 255);
}
