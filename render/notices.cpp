#include "notices.h"

#include <stdio.h>
#include <string.h>

#include "best_runs.h"
#include "cp1251.h"
#include "gui.h"
#include "lang.h"
#include "profile.h"
#include "scores.h"
#include "screen.h"

enum {
    TableNoticeY = 410,     // under the tenth row, above the prompt
    ChoiceNoticeY = 568,    // under the last difficulty's prompt
    NoticeChars = (ScreenWidth - 2 * 10) / GUI_GlyphWidth,
};

// Every text the notices show, most with "%s" for a path.
static const char* const NotKeptRefused = N_("Not saved: the folder %s cannot be written");
static const char* const NotKeptFailed = N_("Not saved: writing into the folder %s failed");
static const char* const NotKeptNoFolder = N_("Not saved: there is no folder for the player's files");
static const char* const NotKeptLeftAlone = N_("Not saved: the file %s is left as it is");
static const char* const RunsKeptAside = N_("The best runs were damaged; the file is kept as %s");
static const char* const RunsLeftDamaged = N_("The best runs are damaged; the file %s is left as it is");
static const char* const RunsUnreadable = N_("The best runs cannot be read from %s");

// Text with Path (the file system's UTF-8) put in for its "%s", in code page
// 1251 ('?' for what it lacks), the path's start cut to "..." where the
// whole would not fit across the screen.
static void DrawNotice(const char* English, const char* Path, float Y)
{
    const char* Text = Tr(English);
    char path[PATH_MAX];
    size_t n = 0;
    for (size_t pos = 0; Path[pos] != 0 && n + 1 < sizeof path;) {
        const int32_t byte = UnicodeToCp1251(Utf8Next(Path, &pos));
        path[n++] = (char)(byte < ' ' ? '?' : byte);
    }
    path[n] = 0;
    // The text's own characters, its "%s" left out; a text as long as the
    // screen leaves the path no room (rather than the room of a wrapped size).
    const size_t fixed = strlen(Text) > 2 ? strlen(Text) - 2 : 0;
    const size_t room = fixed < (size_t)NoticeChars ? NoticeChars - fixed : 0;
    const char* shown = path;
    char cut[PATH_MAX];
    if (n > room) {
        snprintf(cut, sizeof cut, "...%s", room > 3 ? path + n - (room - 3) : path + n);
        shown = cut;
    }
    char line[PATH_MAX + 256];
    snprintf(line, sizeof line, Text, shown);
    GUI_DrawText(line, true, ScreenWidth / 2, Y, 255);
}

void DrawRunsTableNotice(void)
{
    if (!RunNotKept())
        return;
    if (ScoresFile.Path[0] == 0) {
        DrawNotice(NotKeptNoFolder, "", TableNoticeY);
    } else if (ScoresFile.WriteError != 0) {
        char folder[PATH_MAX];
        FolderOf(ScoresFile, folder, sizeof folder);
        DrawNotice(RefusesWriting(ScoresFile.WriteError) ? NotKeptRefused : NotKeptFailed, folder, TableNoticeY);
    } else {
        DrawNotice(NotKeptLeftAlone, ScoresFile.Path, TableNoticeY);
    }
}

void DrawChoiceNotice(void)
{
    if (ProfileReadOnly)
        return;
    switch (ScoresFile.Trouble) {
    case TroubleKeptAside: DrawNotice(RunsKeptAside, ScoresFile.KeptAs, ChoiceNoticeY); break;
    case TroubleLeftDamaged: DrawNotice(RunsLeftDamaged, ScoresFile.Path, ChoiceNoticeY); break;
    case TroubleUnreadable: DrawNotice(RunsUnreadable, ScoresFile.Path, ChoiceNoticeY); break;
    case TroubleNone: break;
    }
}
