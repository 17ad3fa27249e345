// The level editor's screen in both languages: every text it draws, in each
// of its states (the bar, the tools, the palette, the status and help lines,
// the problems, every dialog) and on the difficulty choice's level line, is
// in the language's catalog and lies inside the screen and its panel; and
// what the canvas draws of a level is what play draws of it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor_palette.h"
#include "editor_tools.h"
#include "in_english.h"
#include "lang.h"
#include "level_choice.h"
#include "play_fixture.h"
#include "studio.h"
#include "studio_state.h"

namespace {

class EditorScreen : public PlayFixture {
protected:
    void SetUp() override
    {
        StartGame(WallMap(12, 8, 3, 3));
        UseStudioStart(TStudioStart{}, false);
        ListedCount = 2;
        snprintf(Listed[0].File, sizeof Listed[0].File, "%s", "a level with a rather long name of forty.bmp");
        snprintf(Listed[1].File, sizeof Listed[1].File, "%s", "Подвал.png");
    }
};

// The texts of a frame of the editor (Dialog: none), or of the dialog alone.
std::vector<TRecText> Frame(int32_t Dialog)
{
    if (Dialog != DialogNone)
        OpenDialog(Dialog);
    Rec_Clear();
    if (Dialog == DialogNone) {
        StudioDraw();
        return Rec_GuiTexts();
    }
    // Its second frame, once its fields are placed.
    DrawDialog();
    Rec_Clear();
    DrawDialog();
    return Rec_GuiTexts();
}

// Where a dialog's texts must lie, across: its box.
struct TSpan {
    float Left, Right;
};
TSpan DialogSpan(int32_t Dialog)
{
    const float w = Dialog == DialogHelp ? 720 : Dialog == DialogOpen ? 500 : 460;
    return {(800 - w) / 2, (800 + w) / 2};
}

float Width(const TRecText& T)
{
    return 7.0f * (float)Cp(T.Text).size();
}

TEST_F(EditorScreen, EveryTextIsTheCatalogsAndFitsItsPlaceInBothLanguages)
{
    const int32_t dialogs[] = {DialogNone,   DialogUnsaved, DialogNew,     DialogResize, DialogSaveAs,
                               DialogReplace, DialogOpen,    DialogDelete,  DialogRestore, DialogHelp, DialogMessage};
    for (int32_t language : {LanguageEnglish, LanguageRussian}) {
        SCOPED_TRACE(LanguageCode(language));
        const int32_t was = Language;
        Language = language;
        ResetCatalogMisses();
        OpenEditorOn(EditorOnNew, "");
        Studio.Dialog = DialogNone;
        // A level with every kind of problem listed, a message to read.
        LevelColour(Studio.Doc.Image, 5, 5) = ColourSpawnPoint;
        LevelColour(Studio.Doc.Image, 9, 9) = ColourLiftAtBottom;
        Studio.CheckedSerial = -1;
        CheckNow();
        SayFormatted(N_("The level cannot be played: %s"), "x");
        for (int32_t dialog : dialogs) {
            SCOPED_TRACE(dialog);
            if (dialog == DialogDelete)
                OpenDialog(DialogOpen);
            std::vector<TRecText> texts = Frame(dialog);
            if (dialog == DialogMessage) {
                ShowMessage(Tr("Not saved: the level cannot be played yet (%s). Mend it first."));
                DrawDialog();
                Rec_Clear();
                DrawDialog();
                texts = Rec_GuiTexts();
            }
            ASSERT_FALSE(texts.empty());
            for (const TRecText& t : texts) {
                SCOPED_TRACE(t.Text);
                EXPECT_GE(t.X, 0);
                EXPECT_LE(t.X + Width(t), 800);
                EXPECT_GE(t.Y, 0);
                EXPECT_LE(t.Y + 10, 600);
                // The side panel's own texts stay in it, a dialog's in its box.
                if (dialog == DialogNone) {
                    if (t.X >= SideLeft && t.Y > TopBarHeight && t.Y < BottomTop) {
                        EXPECT_LE(t.X + Width(t), 800 - 4);
                    }
                } else {
                    const TSpan span = DialogSpan(dialog);
                    EXPECT_GE(t.X, span.Left) << "out of its box";
                    EXPECT_LE(t.X + Width(t), span.Right) << "out of its box";
                }
            }
            Studio.Dialog = DialogNone;
        }
        // The bar's title never runs into its buttons.
        const std::vector<TRecText> bar = Frame(DialogNone);
        float buttonsEnd = 0, titleStart = 800;
        for (const TRecText& t : bar)
            if (t.Y < TopBarHeight - 8) {
                if (t.X > 600)
                    titleStart = std::min(titleStart, t.X);
                else
                    buttonsEnd = std::max(buttonsEnd, t.X + Width(t));
            }
        EXPECT_LT(buttonsEnd + 10, titleStart);
        EXPECT_EQ(CatalogMisses(language), 0) << (CatalogMisses(language) > 0 ? CatalogMiss(language, 0) : "");
        Language = was;
        Studio.Open = false;
    }
}

TEST_F(EditorScreen, TheDifficultyChoiceNamesTheLevelAndTheKeysInBothLanguages)
{
    GameState = StateChoice;
    for (int32_t language : {LanguageEnglish, LanguageRussian}) {
        SCOPED_TRACE(LanguageCode(language));
        const int32_t was = Language;
        Language = language;
        ResetCatalogMisses();
        // The game font's letters are about 17.5 pixels wide at its full size.
        Rec_SetTextWidth(17.5f);
        // The game's own level alone; levels to choose from; a level the
        // editor or --level left chosen, with none in the folder.
        const struct {
            int32_t Listed;
            const char* Start;
            size_t Texts;
        } cases[] = {{0, "", 8}, {2, "", 9}, {0, "/home/a/my levels/cellar.bmp", 9}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Start);
            ListedCount = c.Listed;
            SetStartLevel(c.Start);
            Rec_Clear();
            StudioDraw();
            EXPECT_EQ(Rec_Named("Text_Draw").size(), c.Texts)
                << "the title, the options' hint, the rows' prompts, the controls' hint and the level's lines";
            if (c.Start[0] != 0) {
                bool named = false;
                for (const TRecCall& t : Rec_Named("Text_Draw"))
                    named = named || t.Str().find("< cellar >") != std::string::npos;
                EXPECT_TRUE(named) << "the level chosen is named";
            }
            for (const TRecCall& t : Rec_Named("Text_Draw")) {
                SCOPED_TRACE(t.Str());
                EXPECT_GE(t.Num(1), 8) << "inside the screen, centred";
            }
        }
        SetStartLevel("");
        EXPECT_EQ(CatalogMisses(language), 0) << (CatalogMisses(language) > 0 ? CatalogMiss(language, 0) : "");
        Language = was;
    }
}

// Whether the frame just drawn shows Text (code page 1251) among its texts.
bool Shows(const char* Text)
{
    for (const TRecText& t : Rec_GuiTexts())
        if (Cp(t.Text) == Text)
            return true;
    return false;
}

// A level larger than one checked after every edit: once the edits rest, a
// frame says a check is under way, and the next one makes it.
TEST_F(EditorScreen, ALargeLevelIsCheckedOnceTheEditsRestAfterAFrameThatSaysSo)
{
    OpenEditorOn(EditorOnNew, "");
    Studio.Dialog = DialogNone;
    ASSERT_TRUE(NewDocument(2048, 256));
    StudioDraw();
    // A spawn place in mid air: a warning once checked.
    PencilBegin(Studio.Doc, 100, 100, ColourSpawnPoint);
    PencilEnd(Studio.Doc);
    DocumentEdited();
    const char* said = Tr("Checking the level...");
    Rec_Clear();
    StudioDraw();
    EXPECT_NE(Studio.CheckedSerial, DocumentState(Studio.Doc)) << "the edits have not rested yet";
    EXPECT_FALSE(Shows(said));
    Studio.QuietTicks = 10000;
    Rec_Clear();
    StudioDraw();
    EXPECT_TRUE(Shows(said));
    EXPECT_NE(Studio.CheckedSerial, DocumentState(Studio.Doc)) << "the frame that says so checks nothing";
    Rec_Clear();
    StudioDraw();
    EXPECT_EQ(Studio.CheckedSerial, DocumentState(Studio.Doc));
    EXPECT_EQ(Studio.Problems.Warnings, 1) << (Studio.Problems.Count > 0 ? Studio.Problems.List[0].Text : "");
    EXPECT_FALSE(Shows(said)) << "the line goes with the check";
}

// The canvas draws a level's cells as play draws them: the same sprites, at
// the same place, for a level seen at play's own size.
TEST_F(EditorScreen, TheCanvasDrawsCellsAsPlayDoes)
{
    OpenEditorOn(EditorOnNew, "");
    Studio.Dialog = DialogNone;
    LevelColour(Studio.Doc.Image, 10, 37) = MapLegend[3].Colour;
    LevelColour(Studio.Doc.Image, 12, 38) = ColourWeapon + 1;
    Studio.Zoom = ZoomDefault;
    CentreOn(11, 37);
    Rec_Clear();
    StudioDraw();
    const float x = CanvasX(10 * 16), y = CanvasY(37 * 16);
    bool wall = false;
    for (const TRecCall& c : Rec_Named("ASprite_Draw"))
        if (c.Text(0) == "Data/Textures/world.tga" && c.Num(1) == x - 8 && c.Num(2) == y - 8 && c.Num(5) == 3)
            wall = true;
    EXPECT_TRUE(wall) << "plaster's tile, overlapping its cell by 8 pixels a side";
    bool weapon = false;
    for (const TRecCall& c : Rec_Named("SSprite_Draw"))
        if (c.Num(6) == -60)
            weapon = true;
    EXPECT_TRUE(weapon) << "the weapon lies turned as in play";
}

}  // namespace
