// Every screen the game shows, drawn in English and in Russian as the game
// draws it, its game font measured by the engine with the generated fonts.
// Each is held to: every text it looked up is in its language's catalog; the
// English one shows no Cyrillic letter; every text stays on the 800 by 600
// screen, inside the panel it is drawn on, and off the other texts (a panel
// or a dimming laid over earlier texts covers them).
//
// A new screen is one line in Screens: its name and how the game gets
// there (the state, what the player did); the frame after it is checked.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "best_runs.h"
#include "controls.h"
#include "editor_palette.h"
#include "files.h"
#include "flow.h"
#include "gui.h"
#include "keys.h"
#include "lang.h"
#include "level_choice.h"
#include "level_check.h"
#include "play_fixture.h"
#include "profile.h"
#include "scene.h"
#include "scores.h"
#include "screen.h"
#include "screens.h"
#include "settings.h"
#include "startup.h"
#include "studio.h"
#include "studio_state.h"
#include "weapons.h"

namespace {

// Two halls with a lift between them: the player stands by the lift, so
// play shows its call.
const std::vector<std::string> Halls = {
    "####################",
    "#..................#",
    "#..s............s..#",
    "#...T..............#",
    "####################",
    "#..................#",
    "#..................#",
    "#.P.L.a.w.m.g......#",
    "####################",
};

const char* const LongPath = "/home/a-player-with-a-long-name/.local/share/nightshaft/scores.txt";

// ---------------------------------------------------------------- what the player did

// The program's frame: the game's, or the level editor's while it is open.
void Frames(int32_t N)
{
    for (int32_t i = 0; i < N; i++) {
        ReadPointer();
        StudioDraw();
    }
}

// Runs of the shipped level at every difficulty, ten of each, with names
// as long as a name is.
void FillBestRuns(void)
{
    ClearScores(Scores);
    Scores.LevelCount = 1;
    Scores.Levels[0].Level = ShippedLevel;
    for (int32_t d = 0; d < ScoreDifficulties; d++) {
        TScoreList& list = Scores.Levels[0].Runs[d];
        list.Count = ScoreRows;
        for (int32_t i = 0; i < ScoreRows; i++) {
            TScoreRow& r = list.Rows[i];
            snprintf(r.Name, sizeof r.Name, "%s", i % 2 == 0 ? "Maximilian Smith" : "Wu");
            r.Points = 9999999 - 1000 * i;
            r.Level = 5;
            r.Kills = 99999;
            r.Accuracy = 100;
            snprintf(r.Date, sizeof r.Date, "2024-05-%02d", i + 1);
        }
    }
}

void Playing(void)
{
    StartPlay(2);
    Frames(1);
}

// The last clip of a rifle, being reloaded: the HUD warns, and shows its
// medkits, the healing under way and an empty clip.
void ReloadingTheLastClip(void)
{
    Playing();
    CurrentSlot() = TInvSlot{0, 0, 1};   // no round, no spare clip, the Ak47
    Player.Reloading = 1;
    Player.Medkits = 3;
    Player.HealTimer = 300;
}

// Every message floating up at once, one above the other.
void EveryMessage(void)
{
    Playing();
    for (int32_t kind = 1; kind <= MessageCount; kind++) {
        TFloatText* t = AppendEntry(FloatTexts, FloatTextCount);
        *t = {kind, FloatTextLife, Player.X, Player.Y - 1.5f * (float)(MessageCount + 1 - kind)};
    }
}

// The statistics of a run lost with RunScore points, its first frame
// filed; the name is asked when it made the table. (A run of more than the
// best runs' second makes it second.)
void Eaten(int32_t RunScore)
{
    Playing();
    Stats = {};
    Stats.ShotsFired = 123456;
    Stats.GrenadesThrown = 1234;
    Stats.ZombiesKilled = 12345;
    Stats.BossesKilled = 123;
    Stats.Headshots = 1234;
    Stats.Hits = 100000;
    Stats.RunScore = RunScore;
    GameState = StateGameOver;
    GameOverTicks = 0;
    Frames(1);
}

// The pointer on one of the buttons beside the name field (the layout's at
// 13, the actions' at 31 pixels left of its right edge, above it).
void PointerOnButton(int32_t Left)
{
    Eaten(4321);
    Rec_SetCursor(300 + 200 - Left + 8, 304 - 5);
    Frames(1);
}

void ActionsMenuOpen(void)
{
    PointerOnButton(31);
    Rec_HoldButton(MouseLeft);
    Frames(1);
    Rec_HoldButton(MouseLeft, false);
    Frames(1);
}

// The run named, the table shown with it marked; Path and Error the scores
// file's as a failed write leaves them.
void BestRunsNotSaved(const char* Path, int Error)
{
    FillBestRuns();
    Eaten(9999500);
    NameRun("Zed");
    snprintf(ScoresFile.Path, sizeof ScoresFile.Path, "%s", Path);
    ScoresFile.WriteError = Error;
}

void ChoiceWithTrouble(TFileTrouble Trouble)
{
    snprintf(ScoresFile.Path, sizeof ScoresFile.Path, "%s", LongPath);
    snprintf(ScoresFile.KeptAs, sizeof ScoresFile.KeptAs, "%s.bad", LongPath);
    ScoresFile.Trouble = Trouble;
    GameState = StateChoice;
}

// Levels of the player's own in the levels folder, one with a long name.
void ListOwnLevels(void)
{
    ListedCount = 2;
    snprintf(Listed[0].File, sizeof Listed[0].File, "%s", "a level with a rather long name of forty.bmp");
    snprintf(Listed[1].File, sizeof Listed[1].File, "%s", "cellar.png");
}

// The editor on a new level with a problem of each kind listed and a word
// on its status line, Dialog over it (DialogNone: none), a frame drawn.
void Editing(int32_t Dialog)
{
    ListOwnLevels();
    OpenEditorOn(EditorOnNew, "");
    Studio.Dialog = DialogNone;
    LevelColour(Studio.Doc.Image, 5, 5) = ColourSpawnPoint;
    LevelColour(Studio.Doc.Image, 9, 9) = ColourLiftAtBottom;
    DocumentEdited();
    Studio.Doc.Changed = true;
    CheckNow();
    SayFormatted(N_("The level cannot be played: %s"), FirstError());
    if (Dialog == DialogDelete)
        OpenDialog(DialogOpen);
    if (Dialog == DialogMessage)
        ShowMessage(Tr("Not saved: the level cannot be played yet (%s). Mend it first."));
    else if (Dialog != DialogNone)
        OpenDialog(Dialog);
    // A dialog places its fields in its first frame.
    Frames(1);
}

struct TScreen {
    const char* Name;
    void (*Show)(void);
};

const TScreen Screens[] = {
    {"intro", [] { GameState = StateIntro; }},
    {"choice", [] { GameState = StateChoice; }},
    {"choice with best runs", [] { FillBestRuns(); GameState = StateChoice; }},
    {"choice, the best runs kept aside", [] { ChoiceWithTrouble(TroubleKeptAside); }},
    {"choice, the best runs left damaged", [] { ChoiceWithTrouble(TroubleLeftDamaged); }},
    {"choice, the best runs unreadable", [] { ChoiceWithTrouble(TroubleUnreadable); }},
    {"options", [] { GameState = StateOptions; }},
    {"options in fullscreen", [] {
         Settings.Fullscreen = true;
         GameState = StateOptions;
     }},
    {"play by a lift", Playing},
    {"play, reloading the last clip", ReloadingTheLastClip},
    {"play, every message", EveryMessage},
    {"play with a grenade", [] {
         Playing();
         CurrentSlot().Weapon = 3;
     }},
    {"pause", [] {
         ReloadingTheLastClip();
         Paused = true;
     }},
    {"statistics, a new record", [] { Eaten(4321); }},
    {"statistics, a run of no points", [] { Eaten(0); }},
    {"statistics, a name typed", [] {
         Eaten(4321);
         GameOverTicks = GameOverWait;     // the field takes letters now
         Rec_TypeText("Maximilian Smith");
         Frames(1);
     }},
    {"statistics, the pointer on the layout button", [] { PointerOnButton(13); }},
    {"statistics, the pointer on the actions button", [] { PointerOnButton(31); }},
    {"statistics, the actions menu", ActionsMenuOpen},
    {"best runs", [] {
         FillBestRuns();
         ProfileReadOnly = true;
         Eaten(9999500);
         NameRun("Zed");
     }},
    {"best runs, not saved: no folder", [] { BestRunsNotSaved("", 0); }},
    {"best runs, not saved: the folder refuses", [] { BestRunsNotSaved(LongPath, EACCES); }},
    {"best runs, not saved: writing failed", [] { BestRunsNotSaved(LongPath, EIO); }},
    {"best runs, not saved: the file left as it is", [] { BestRunsNotSaved(LongPath, 0); }},
    {"controls page", [] {
         GameState = StateChoice;
         OpenControls();
     }},
    {"controls page over play", [] {
         Playing();
         OpenControls();
     }},
    {"controls page, a key being chosen", [] {
         GameState = StateOptions;
         OpenControls();
         ChooseBinding(ActionCallLift, PlaceKeyboard);
     }},
    {"controls page, a key refused", [] {
         GameState = StateOptions;
         OpenControls();
         ChooseBinding(ActionMedkit, PlacePad);
         ControlsPage.Refused = true;
     }},
    {"play, the first game's keys", [] {
         ProfileReadOnly = false;
         Settings.ControlsShown = false;
         Playing();
     }},
    {"choice, a level --level named", [] {
         SetStartLevel("/home/a-player-with-a-long-name/my levels/the cellar under the old mill.bmp");
         GameState = StateChoice;
     }},
    {"choice, the player's own levels", [] {
         ListOwnLevels();
         GameState = StateChoice;
     }},
    {"editor", [] { Editing(DialogNone); }},
    {"editor, save first?", [] { Editing(DialogUnsaved); }},
    {"editor, a new level", [] { Editing(DialogNew); }},
    {"editor, resize", [] { Editing(DialogResize); }},
    {"editor, save as", [] { Editing(DialogSaveAs); }},
    {"editor, the name is taken", [] { Editing(DialogReplace); }},
    {"editor, open", [] { Editing(DialogOpen); }},
    {"editor, delete?", [] { Editing(DialogDelete); }},
    {"editor, the autosave offered", [] { Editing(DialogRestore); }},
    {"editor, its keys", [] { Editing(DialogHelp); }},
    {"editor, a message", [] { Editing(DialogMessage); }},
};

// ---------------------------------------------------------------- the checks

bool Cyrillic(const std::string& Cp1251)
{
    for (unsigned char c : Cp1251)
        if (c >= 0xC0 || c == 0xA8 || c == 0xB8)
            return true;
    return false;
}

bool Inside(const TRecTextBox& T, float X, float Y, float W, float H)
{
    return T.X >= X && T.Y >= Y && T.X + T.W <= X + W && T.Y + T.H <= Y + H;
}

bool Meet(const TRecTextBox& A, float X, float Y, float W, float H)
{
    return A.X < X + W && X < A.X + A.W && A.Y < Y + H && Y < A.Y + A.H;
}

// Whether something drawn between the calls From and To covers the earlier
// picture where Later is: a panel under it, or a dimming of the whole screen.
bool CoveredBetween(size_t From, size_t To, const TRecTextBox& Later)
{
    for (const TRecArea& p : Rec_Panels())
        if (p.At > From && p.At < To && Inside(Later, p.X, p.Y, p.W, p.H))
            return true;
    const std::vector<TRecCall>& calls = Rec_Calls();
    for (size_t i = From + 1; i < To; i++)
        if (calls[i].Name == "Pr2D_Rect" && calls[i].Num(0) <= 0 && calls[i].Num(1) <= 0 &&
            calls[i].Num(2) >= ScreenWidth && calls[i].Num(3) >= ScreenHeight)
            return true;
    return false;
}

std::string Shown(const TRecTextBox& T)
{
    char where[96];
    snprintf(where, sizeof where, "\" at %g,%g, %g by %g", T.X, T.Y, T.W, T.H);
    return "\"" + Utf8(T.Text) + where;
}

// The frame just drawn, in Lang.
void ExpectEveryTextInPlace(int32_t Lang)
{
    for (int32_t i = 0; i < CatalogMisses(Lang); i++)
        ADD_FAILURE() << "looked up, not in the catalog: \"" << CatalogMiss(Lang, i) << "\"";
    const std::vector<TRecTextBox> texts = Rec_TextBoxes();
    const std::vector<TRecArea> panels = Rec_Panels();
    // NIGHTSHAFT_SHOW_TEXTS=1 lists every text checked, where it is drawn.
    if (getenv("NIGHTSHAFT_SHOW_TEXTS") != nullptr)
        for (const TRecTextBox& t : texts)
            printf("  %s\n", Shown(t).c_str());
    for (size_t i = 0; i < texts.size(); i++) {
        const TRecTextBox& t = texts[i];
        if (Lang == LanguageEnglish) {
            EXPECT_FALSE(Cyrillic(t.Text)) << "Cyrillic in English: " << Shown(t);
        }
        if (t.GameFont) {
            EXPECT_GT(t.W, 0) << "measured by the engine: " << Shown(t);
            for (unsigned char c : t.Text)
                EXPECT_GE(c, ' ') << "a control character the game font has no glyph for: " << Shown(t);
        }
        EXPECT_TRUE(Inside(t, 0, 0, ScreenWidth, ScreenHeight)) << "off the screen: " << Shown(t);
        for (const TRecArea& p : panels) {
            // A panel drawn over by a later one that holds the text (or by a
            // dimming of the screen) is not the text's.
            if (p.At < t.At && Meet(t, p.X, p.Y, p.W, p.H) && !CoveredBetween(p.At, t.At, t)) {
                EXPECT_TRUE(Inside(t, p.X, p.Y, p.W, p.H))
                    << "out of its panel (" << p.X << "," << p.Y << ", " << p.W << " by " << p.H << "): " << Shown(t);
            }
        }
        for (size_t j = 0; j < i; j++)
            if (Meet(t, texts[j].X, texts[j].Y, texts[j].W, texts[j].H) && !CoveredBetween(texts[j].At, t.At, t))
                ADD_FAILURE() << "overlapping texts: " << Shown(texts[j]) << " and " << Shown(t);
    }
}

class EveryScreen : public PlayFixture {
protected:
    void SetUp() override { ASSERT_TRUE(MeasureTextWithEngine()); }
    void TearDown() override
    {
        PlayFixture::TearDown();
        ResetLanguages();
    }

    static bool MeasureTextWithEngine(void)
    {
        return Rec_MeasureTextWithEngine(ENGINE_LIBRARY, GAME_DIR);
    }

    // The game started afresh in Lang, as a player who chose it in the options.
    void StartIn(int32_t Lang)
    {
        LoadCatalogs(GAME_DIR "/Data/Locale");
        Settings = DefaultSettings;
        Settings.Language = Lang;
        ChooseLanguage();
        StartGame(Halls, MeasureTextWithEngine);
        Settings.Language = Lang;
        ChooseLanguage();
        ResetCatalogMisses();
    }
};

TEST_F(EveryScreen, EveryTextIsTranslatedAndFitsInBothLanguages)
{
    for (const TScreen& s : Screens)
        for (int32_t lang = 0; lang < LanguageCount; lang++) {
            SCOPED_TRACE(std::string(s.Name) + " in " + LanguageCode(lang));
            StartIn(lang);
            s.Show();
            Rec_Clear();
            Frames(1);
            ExpectEveryTextInPlace(lang);
            TearDown();
        }
}

// The checks can fail: a text out of the screen, one out of its panel,
// two texts on each other, and Cyrillic in English are each found.
TEST_F(EveryScreen, TheChecksFindWhatIsOutOfPlace)
{
    StartIn(LanguageEnglish);
    struct TCase {
        const char* What;
        void (*Draw)(void);
    };
    const TCase cases[] = {
        {"off the screen", [] { GUI_DrawText("Far right", false, 790, 10, 255); }},
        {"out of its panel", [] {
             GUI_DrawPanel(255, 100, 100, 20, 4);
             GUI_DrawText("Longer than the panel", false, 110, 110, 255);
         }},
        {"overlapping", [] {
             GUI_DrawText("One", false, 100, 100, 255);
             GUI_DrawText("Two", false, 110, 104, 255);
         }},
        {"Cyrillic in English", [] { GUI_DrawText("\xC4\xE0", false, 100, 100, 255); }},
        {"the game font off the screen", [] { DrawCentredText("A title far too long for the screen: AAAAAAAAAAAAAAAAAAAAAA", 100, 1, 0); }},
        {"a text not in the catalog", [] { GUI_DrawText(Tr("A text no catalog holds"), false, 100, 100, 255); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        ResetCatalogMisses();
        Rec_Clear();
        c.Draw();
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            ExpectEveryTextInPlace(LanguageEnglish);
        }
        EXPECT_GT(failures.size(), 0);
    }
    // And a screen as the game draws it passes them.
    GameState = StateChoice;
    ResetCatalogMisses();
    Rec_Clear();
    Frames(1);
    ExpectEveryTextInPlace(LanguageEnglish);
}

// ---------------------------------------------------------------- what is printed

// The level's refusals and the checker's words, as --level prints them,
// in both languages: each text in its catalog, the English without Cyrillic.
TEST(PrintedTexts, LevelRefusalsAndTheCheckersWordsInEveryLanguage)
{
    TTempFolder folder;
    LoadCatalogs(GAME_DIR "/Data/Locale");
    WriteFile("open.bmp", BmpBytes(TPixels(40, 20, RgbWhite)));
    WriteFile("text.png", "not a picture at all");
    WriteFile("photo.bmp", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(64, 'j'));
    for (int32_t lang = 0; lang < LanguageCount; lang++) {
        SCOPED_TRACE(LanguageCode(lang));
        Language = lang;
        ResetCatalogMisses();
        std::vector<std::string> said;
        for (const char* path : {"missing.bmp", "text.png", "photo.bmp"}) {
            TLevelImage image = {};
            uint32_t crc = 0;
            EXPECT_FALSE(ReadLevelFile(path, image, &crc)) << path;
            said.push_back(LevelError);
            FreeLevelImage(image);
        }
        TLevelImage image = {};
        uint32_t crc = 0;
        ASSERT_TRUE(ReadLevelFile("open.bmp", image, &crc)) << LevelError;
        TLevelProblems problems = {};
        CheckLevelImage(image, problems);
        FreeLevelImage(image);
        EXPECT_GE(problems.Count, 2);
        for (int32_t i = 0; i < problems.Count; i++)
            said.push_back(problems.List[i].Text);
        for (int32_t i = 0; i < CatalogMisses(lang); i++)
            ADD_FAILURE() << "looked up, not in the catalog: \"" << CatalogMiss(lang, i) << "\"";
        for (const std::string& s : said) {
            // Russian names each problem in Russian, whatever the path.
            const bool cyrillic = Cyrillic(Cp(s));
            EXPECT_TRUE(lang == LanguageEnglish ? !cyrillic : lang != LanguageRussian || cyrillic) << s;
        }
    }
    ResetLanguages();
}

}  // namespace
