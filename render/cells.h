// The level's cells and lifts as play shows them, at any size: the play
// screen draws them at their size, the level editor's canvas zoomed in or
// out. Positions are screen pixels; Scale is screen pixels per world pixel.
#pragma once
#include <stdint.h>

#include "level.h"

// A cell whose top left corner is at (X, Y): a wall's tile (fading as its hit
// points go; at half size and less only its own cell's part), a box of clips with the clips left over it (when Counted, at
// Scale 1 and more, where the figures can be read), a weapon or an
// antidote; an open cell draws nothing.
void DrawMapCell(const TMapCell& Cell, long double X, long double Y, float Scale, bool Counted = true);

// A lift's shaft, Rows rows down from its top row at Top, and a cab whose
// top left corner is at (Left, CabTop); Left is the shaft's left edge.
void DrawLiftShaft(long double Left, long double Top, int32_t Rows, float Scale);
void DrawLiftCab(long double Left, long double CabTop, float Scale);

// The shaft is LiftCabColumns cells wide; the cab that tall in pixels.
constexpr int32_t LiftShaftPixels = LiftCabColumns * TilePixels;
constexpr int32_t LiftCabPixels = LiftCabRows * TilePixels;
