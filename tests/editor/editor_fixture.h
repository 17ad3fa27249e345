// Small levels for the editor's tests, drawn as text, one character a cell:
//
//   .  open space        @  start          +  antidote
//   #  concrete          %  brick          -  plaster
//   1  weapon 1          b  clips for 1    x  spawn place
//   L  lift lower stop (cab below)   U  (cab above)   ^  lift upper stop
//   ?  a colour the legend does not name (a wall, as the loader reads it)
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor_document.h"
#include "editor_tools.h"
#include "map_colours.h"
#include "u_const.h"

using TRows = std::vector<std::string>;

struct TCellChar {
    char Char;
    int32_t Colour;
};

inline const std::vector<TCellChar>& CellChars()
{
    static const std::vector<TCellChar> chars = {
        {'.', ColourFloor},
        {'#', MapLegend[1].Colour},
        {'%', MapLegend[2].Colour},
        {'-', MapLegend[3].Colour},
        {'@', ColourPlayerStart},
        {'+', ColourAntidote},
        {'1', ColourWeapon + 1},
        {'b', ColourMagazine + 1},
        {'x', ColourSpawnPoint},
        {'L', ColourLiftAtBottom},
        {'U', ColourLiftAtTop},
        {'^', ColourLiftStop},
        {'?', PackColour(12, 34, 56)},
    };
    return chars;
}

inline int32_t ColourOf(char Char)
{
    for (const TCellChar& c : CellChars())
        if (c.Char == Char)
            return c.Colour;
    ADD_FAILURE() << "no colour for '" << Char << "'";
    return 0;
}

inline char CharOf(int32_t Colour)
{
    for (const TCellChar& c : CellChars())
        if (c.Colour == Colour)
            return c.Char;
    return '!';
}

// The document's picture as text.
inline TRows Picture(const TEditorDocument& Doc)
{
    TRows rows;
    for (int32_t r = 0; r < Doc.Image.Height; r++) {
        std::string row;
        for (int32_t c = 0; c < Doc.Image.Width; c++)
            row += CharOf(LevelColour(Doc.Image, c, r));
        rows.push_back(row);
    }
    return rows;
}

// A document holding the picture, freed with the fixture.
struct TDocFixture : ::testing::Test {
    TEditorDocument Doc = {};

    void Open(const TRows& Rows)
    {
        const int32_t width = (int32_t)Rows.at(0).size(), height = (int32_t)Rows.size();
        std::vector<int32_t> colours;
        for (const std::string& row : Rows) {
            ASSERT_EQ((int32_t)row.size(), width);
            for (char ch : row)
                colours.push_back(ColourOf(ch));
        }
        const TLevelImage image = {width, height, colours.data()};
        ASSERT_TRUE(OpenLevelImage(Doc, image));
    }

    void TearDown() override
    {
        FreeDocument(Doc);
        FreeClipboard();
    }
};
