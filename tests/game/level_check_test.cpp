// The level checker, rule by rule: a small level that passes every rule, and
// for each rule a change that breaks it (and some that come near and pass),
// with the problems the checker names: their severity, their cell and words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "in_english.h"
#include "level_check.h"
#include "map_colours.h"
#include "u_const.h"

namespace {

// The data generator's legend, as far as the cases need it.
int32_t ColourOf(char Ch)
{
    // Maps one character of a test picture to the colour the checker reads. Every character not
    // listed, '#' among them, takes MapLegend[1]'s colour, which the cases treat as wall; '-'
    // takes MapLegend[3]'s.
    switch (Ch) {
    case '.':
        return ColourFloor;
    case '@':
        return ColourPlayerStart;
    case '+':
        return ColourAntidote;
    case '1':
        return ColourWeapon + 1;
    case 'a':
        return ColourMagazine;
    case 'x':
        return ColourSpawnPoint;
    case 'L':
        return ColourLiftAtBottom;
    case 'U':
        return ColourLiftAtTop;
    case '^':
        return ColourLiftStop;
    case '-':
        return MapLegend[3].Colour;
    default:
        return MapLegend[1].Colour;
    }
}

// Two floors joined by a lift: the start, an antidote and a weapon below, a
// box of clips above, a spawn place far to the side on each floor. Every rule
// holds.
std::vector<std::string> Base(void)
{
    // Eighteen rows of 64 cells, each with a wall at column 0 and column 63 and 62 open cells
    // between them.
    std::vector<std::string> rows(18, "#" + std::string(62, '.') + "#");
    // Row 0 closes the top. Rows 7 and 8 are the floor between the two storeys, and rows 16 and 17
    // the bottom floor. The bottom floor is two rows thick, so removing row 16 alone still leaves
    // floor under the start ("a floor far under the start"), while removing both rows is an error.
    for (int32_t r : {0, 7, 8, 16, 17})
        rows[r] = std::string(64, '#');
    // Each mark sits in row 6 or row 15, right above floor rows 7 and 16. The lift's upper stop is
    // at column 20, straight above the lower stop at row 15.
    rows[6][20] = '^';
    rows[6][30] = 'a';
    // The spawn places are at column 60 and the start is at column 5, so they are 55 columns
    // apart. That is more than the 50 columns the near-start rule asks for, which is why Base
    // passes that rule.
    rows[6][60] = 'x';
    rows[15][5] = '@';
    rows[15][10] = '+';
    rows[15][12] = '1';
    rows[15][20] = 'L';
    rows[15][60] = 'x';
    return rows;
}

// One cell to overwrite in a copy of Base(): column C, row R, new character Ch. It is applied as
// rows[R][C], row first.
struct TEdit {
    int32_t C, R;
    char Ch;
};

// One expected problem. C and R are -1 for a problem tied to no cell, as with "no start". Words
// only has to begin the problem's text.
struct TWant {
    int32_t Severity;
    int32_t C, R;
    std::string Words;      // the start of the problem's text
};

// Filled by CheckLevelImage and read afterwards by the tests and by Listed(); each test reads it
// as the result of the last check alone.
TLevelProblems Problems;

// Flattens the rows top to bottom, left to right, into one colour per cell. The width is taken
// from the first row, so every row must be as long as it.
void Check(const std::vector<std::string>& Rows)
{
    std::vector<int32_t> colours;
    for (const std::string& row : Rows)
        for (char ch : row)
            colours.push_back(ColourOf(ch));
    // The image only points into colours, which lives until this function returns, so the check
    // must run here.
    const TLevelImage image{(int32_t)Rows[0].size(), (int32_t)Rows.size(), colours.data()};
    CheckLevelImage(image, Problems);
}

// Writes every listed problem as "error at C,R: text", one per line, so that a failing case shows
// all of them.
std::string Listed(void)
{
    std::string s;
    for (int32_t i = 0; i < Problems.Count; i++) {
        const TLevelProblem& p = Problems.List[i];
        // Only ProblemError prints as "error"; any other severity prints as "warning".
        s += std::string(p.Severity == ProblemError ? "error" : "warning") + " at " + std::to_string(p.Column) + "," +
             std::to_string(p.Row) + ": " + p.Text + "\n";
    }
    return s;
}

TEST(LevelCheck, EachRuleNamesTheCellAndTheRemedy)
{
    // Held for the whole test; the expected words below are English.
    const TInEnglish english;
    const struct {
        const char* What;
        std::vector<TEdit> Edits;
        std::vector<TWant> Want;
    } cases[] = {
        {"every rule kept", {}, {}},
        {"no start", {{5, 15, '.'}},
         {{ProblemError, -1, -1, "no start (paint one pixel red, 255 0 0, where the player begins)"}}},
        {"no floor under the start",
         {{5, 16, '.'}, {5, 17, '.'}},
         {{ProblemError, 5, 15,
           "no floor under the start (column 5, row 15, counted from 0 at the top left): the player would fall out of "
           "the map; paint a wall below it in its column"},
          {ProblemWarning, 5, 17, "the bottom edge is open at column 5, row 17 (open cells on it: 1)"}}},
        {"a floor far under the start", {{5, 16, '.'}}, {}},
        {"two starts: the last counts", {{8, 15, '@'}},
         {{ProblemWarning, 5, 15,
           "another start at column 5, row 15: only the last start (column 8, row 15) counts; paint this one over"}}},
        {"a hole in the left edge", {{0, 12, '.'}, {0, 13, '.'}},
         {{ProblemWarning, 0, 12,
           "the left edge is open at column 0, row 12 (open cells on it: 2): close the level with walls all round"}}},
        {"a weapon in the air", {{12, 15, '.'}, {12, 14, '1'}},
         {{ProblemWarning, 12, 14,
           "the weapon at column 12, row 14 is not in the row right above a floor: move it down onto one"}}},
        {"a spawn place in the air", {{60, 15, '.'}, {60, 13, 'x'}},
         {{ProblemWarning, 60, 13, "the spawn place at column 60, row 13 is not in the row right above a floor"}}},
        {"a box of clips on a floor of plaster", {{30, 7, '-'}}, {}},
        {"a wall 2 rows over the antidote", {{10, 13, '#'}},
         {{ProblemWarning, 10, 15,
           "the antidote at column 10, row 15 has a wall too close over it (open rows over it: 1): figures are 3 rows "
           "tall and jump, so leave 4 "
           "open rows over the floor where things stand"}}},
        {"a wall 3 rows over the start", {{5, 12, '#'}},
         {{ProblemWarning, 5, 15, "the start at column 5, row 15 has a wall too close over it (open rows over it: 2)"}}},
        {"a wall 4 rows over the start", {{5, 11, '#'}}, {}},
        {"the upper stop one column off",
         {{20, 6, '.'}, {21, 6, '^'}},
         {{ProblemWarning, 20, 15,
           "the lift at column 20, row 15 has no upper stop (127, 0, 55) above it in its column: its shaft would run to "
           "the top of the map; paint the upper stop straight above it"},
          {ProblemWarning, 21, 6,
           "the upper stop at column 21, row 6 has no lift's lower stop below it in its column: no lift comes there"},
          {ProblemWarning, 60, 6, "zombies from the spawn place at column 60, row 6 can never walk to where the player "
                                  "goes (walking, dropping, jumping about 3 rows up, riding lifts)"}}},
        {"the cab waiting at the top", {{20, 15, 'U'}}, {}},
        {"an upper stop in the second row, where no lift looks",
         {{40, 1, '^'}, {40, 15, 'L'}, {40, 8, '.'}, {40, 7, '.'}},
         {{ProblemWarning, 40, 15, "the lift at column 40, row 15 has no upper stop (127, 0, 55) above it in its column"},
          {ProblemWarning, 40, 1, "the upper stop at column 40, row 1 has no lift's lower stop below it in its column"}}},
        {"a wall in the cab's room at the lower stop", {{22, 11, '#'}},
         {{ProblemWarning, 20, 15,
           "the cab of the lift at column 20, row 15 meets a wall at column 22, row 11 at its lower stop: leave it "
           "room, 2 cells either side of the stop and 5 rows over it"}}},
        {"a wall in the cab's room at the upper stop", {{18, 2, '#'}},
         {{ProblemWarning, 20, 6, "the cab of the lift at column 20, row 15 meets a wall at column 18, row 2 at its upper stop"}}},
        {"a wall beside the cab's room", {{23, 11, '#'}, {17, 2, '#'}}, {}},
        {"a floor between the stops not cut", {{19, 9, '#'}},
         {{ProblemWarning, 20, 15,
           "the shaft of the lift at column 20, row 15 meets a wall at column 19, row 9: cut a hole 5 cells wide "
           "through every floor between its stops"}}},
        {"no floor under the lower stop", {{20, 16, '.'}},
         {{ProblemWarning, 20, 15, "the lift's lower stop at column 20, row 15 is not in the row right above a floor"}}},
        {"no floor under the upper stop", {{20, 7, '.'}},
         {{ProblemWarning, 20, 6, "the lift's upper stop at column 20, row 6 is not in the row right above a floor"},
          {ProblemWarning, 20, 15, "the shaft of the lift at column 20, row 15 meets a wall at column 18, row 7"}}},
        {"a spawn place walled in",
         {{50, 1, '#'}, {50, 2, '#'}, {50, 3, '#'}, {50, 4, '#'}, {50, 5, '#'}, {50, 6, '#'}, {56, 1, '#'}, {56, 2, '#'},
          {56, 3, '#'}, {56, 4, '#'}, {56, 5, '#'}, {56, 6, '#'}, {53, 6, 'x'}},
         {{ProblemWarning, 53, 6, "zombies from the spawn place at column 53, row 6 can never walk to where the player goes"},
          {ProblemWarning, 60, 6, "zombies from the spawn place at column 60, row 6 can never walk to where the player goes"}}},
        {"a spawn place behind walls 3 rows high",
         {{50, 4, '#'}, {50, 5, '#'}, {50, 6, '#'}, {56, 4, '#'}, {56, 5, '#'}, {56, 6, '#'}, {53, 6, 'x'}},
         {}},
        {"no lift: zombies above jump a wall and drop through a hole to the player",
         {{20, 15, '.'}, {20, 6, '.'}, {44, 7, '.'}, {45, 7, '.'}, {46, 7, '.'}, {44, 8, '.'}, {45, 8, '.'}, {46, 8, '.'},
          {48, 4, '#'}, {48, 5, '#'}, {48, 6, '#'}},
         {}},
        {"no lift, and the wall before the hole too high to jump",
         {{20, 15, '.'}, {20, 6, '.'}, {44, 7, '.'}, {45, 7, '.'}, {46, 7, '.'}, {44, 8, '.'}, {45, 8, '.'}, {46, 8, '.'},
          {48, 3, '#'}, {48, 4, '#'}, {48, 5, '#'}, {48, 6, '#'}},
         {{ProblemWarning, 60, 6, "zombies from the spawn place at column 60, row 6 can never walk to where the player goes"}}},
        {"a spawn place on a pillar, to drop from", {{45, 13, '#'}, {45, 14, '#'}, {45, 15, '#'}, {45, 12, 'x'}}, {}},
        {"only spawn places near the start",
         {{60, 15, '.'}, {60, 6, '.'}, {30, 15, 'x'}},
         {{ProblemWarning, 30, 15,
           "the spawn place at column 30, row 15 is 25 columns from the start, and none lies more than 50 columns to "
           "the side of the start within 8 rows of it: zombies appear this near and reach the player at once; add "
           "spawn places further off"}}},
        {"a spawn place near the start, and one far", {{30, 15, 'x'}}, {}},
        {"no spawn places", {{60, 15, '.'}, {60, 6, '.'}}, {}},
    };
    // Each case starts from a fresh Base(), so no edit carries over into the next case.
    for (const auto& c : cases) {
        std::vector<std::string> rows = Base();
        for (const TEdit& e : c.Edits)
            rows[e.R][e.C] = e.Ch;
        Check(rows);
        // The trace is set after the check so that it carries this case's problem list.
        SCOPED_TRACE(std::string(c.What) + "\n" + Listed());
        int32_t errors = 0;
        for (const TWant& w : c.Want)
            errors += w.Severity == ProblemError;
        // The error and warning counts are checked before the ASSERT on Count, so a mismatch
        // reports all three before the case stops.
        EXPECT_EQ(Problems.Errors, errors);
        EXPECT_EQ(Problems.Warnings, (int32_t)c.Want.size() - errors);
        // Stops the case before List is indexed beyond what was listed.
        ASSERT_EQ(Problems.Count, (int32_t)c.Want.size());
        for (size_t i = 0; i < c.Want.size(); i++) {
            const TLevelProblem& p = Problems.List[i];
            EXPECT_EQ(p.Severity, c.Want[i].Severity) << i;
            EXPECT_EQ(p.Column, c.Want[i].C) << i;
            EXPECT_EQ(p.Row, c.Want[i].R) << i;
            // rfind with position 0 finds the words only at the start of the text, which makes
            // this a prefix test.
            EXPECT_EQ(std::string(p.Text).rfind(c.Want[i].Words, 0), 0u) << i;
        }
    }
}

// The size, and the most lifts and spawn places the game takes: errors, as
// the loader refuses them, and checked before anything else.
TEST(LevelCheck, WhatTheGameRefusesIsAnError)
{
    const TInEnglish english;
    // Enough floor cells for the 16385 by 1 picture below, so only its width can cause the
    // refusal.
    std::vector<int32_t> colours(16385, ColourFloor);
    const struct {
        const char* What;
        TLevelImage Image;
        const char* Words;
    } sizes[] = {
        {"empty", TLevelImage{0, 0, nullptr}, "the picture is empty: a level needs at least one cell"},
        {"no colours", TLevelImage{4, 4, nullptr}, "the picture is empty"},
        {"too wide", TLevelImage{16385, 1, colours.data()},
         "the picture is 16385 by 1 pixels: a level is at most 16384 pixels a side and 8388608 in all; make it smaller"},
    };
    // Each refusal of size is the only problem listed and is tied to no cell.
    for (const auto& s : sizes) {
        CheckLevelImage(s.Image, Problems);
        ASSERT_EQ(Problems.Count, 1) << s.What;
        EXPECT_EQ(Problems.List[0].Severity, ProblemError) << s.What;
        EXPECT_EQ(Problems.List[0].Column, -1) << s.What;
        EXPECT_EQ(std::string(Problems.List[0].Text).rfind(s.Words, 0), 0u) << s.What << ": " << Problems.List[0].Text;
    }

    // A row of lift pixels (or spawn places) a mark too many, over a floor,
    // with the start among them.
    const struct {
        const char* What;
        int32_t Colour, Most;
        const char* Words;
    } lists[] = {
        {"lifts", ColourLiftAtBottom, MaxLevelLifts,
         "1025 lifts: the game takes at most 1024; the lift at column 1025, row 1 is the first too many"},
        {"spawn places", ColourSpawnPoint + 2, MaxLevelSpawnPoints,
         "65537 spawn places: the game takes at most 65536; the one at column 5, row 5 is the first too many"},
    };
    for (const auto& l : lists) {
        for (int32_t extra = 0; extra <= 1; extra++) {
            // The width leaves column 0 plus one column per mark, capped at the 16384-pixel side.
            // For lifts at extra 1 that gives Most + 2 columns, and the message expects 1025 marks
            // in row 1, so Most is 1024 and w is 1026. For spawn places the cap gives w = 16384.
            const int32_t w = l.Most + extra < 16384 ? l.Most + extra + 1 : 16384;
            const int32_t marks = l.Most + extra;
            // This is one wall row on top, enough rows for the marks at w - 1 per row (rounded
            // up), and one row for the start. For 65537 spawn places that is ceil(65537 / 16383) =
            // 5 rows of marks, so rows = 7 and the picture is 8 rows high.
            const int32_t rows = (marks + w - 2) / (w - 1) + 2;
            std::vector<int32_t> cells((size_t)w * (rows + 1), MapLegend[1].Colour);
            for (int32_t i = 0; i < marks; i++)
                cells[(size_t)(1 + i / (w - 1)) * w + 1 + i % (w - 1)] = l.Colour;
            // Column 0 of row rows - 1 is the row right below the last row of marks. Every cell
            // not set stays MapLegend[1]'s colour.
            cells[(size_t)rows * w - w] = ColourPlayerStart;
            CheckLevelImage(TLevelImage{w, rows + 1, cells.data()}, Problems);
            SCOPED_TRACE(std::string(l.What) + (extra ? ", one too many\n" : ", as many as taken\n") + Listed());
            // Exactly as many marks as the game takes gives no error, and one more gives a single
            // error, expected as the first problem listed.
            EXPECT_EQ(Problems.Errors, extra);
            if (extra == 1) {
                ASSERT_GE(Problems.Count, 1);
                EXPECT_EQ(std::string(Problems.List[0].Text), l.Words);
            }
        }
    }
}

// A hostile level's problems do not grow without end: the list keeps its
// first entries, errors before any warning, and counts the rest.
TEST(LevelCheck, ManyProblemsAreCountedAndTheFirstListed)
{
    // Row 2 is two rows under the top wall and four over the floor in row 7. The test expects two
    // warnings for each of the 62 antidotes and one error for the missing start.
    std::vector<std::string> rows = Base();
    for (int32_t c = 1; c < 63; c++)
        rows[2][c] = '+';           // a hundred-odd antidotes in the air
    rows[15][5] = '.';              // and no start
    Check(rows);
    EXPECT_EQ(Problems.Errors, 1);
    EXPECT_EQ(Problems.Warnings, 62 * 2);
    // The list stops at its capacity while Errors and Warnings still count every problem, and the
    // error comes first although the warnings outnumber it.
    EXPECT_EQ(Problems.Count, LevelProblemCapacity);
    EXPECT_EQ(Problems.List[0].Severity, ProblemError);
    EXPECT_EQ(Problems.List[1].Severity, ProblemWarning);
}

}  // namespace
