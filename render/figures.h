// Figure rigs: the player and the zombies as articulated figures of six part sprites.
#pragma once
#include <stdint.h>

#include "kesta_types.h"

// X, Y in world tiles: the figure's anchor, FigureAnchor tiles above its feet.
void DrawPlayerFigure(bool FacingRight, float X, float Y);
void DrawZombieFigure(int32_t Index, int32_t Class, bool FacingRight, float X, float Y);

// A texture at its natural size centred on (CX, CY) in screen pixels, turned
// about its centre.
void DrawCentred(PTexture Texture, long double CX, long double CY, int32_t Alpha, float Angle, int32_t FX);

// A figure standing still, as a marker (the level editor's start and spawn
// places): the player, or a zombie of the first class, Scale times its
// size, its feet at (FeetX, FeetY) in screen pixels.
void DrawStandingFigure(bool Zombie, long double FeetX, long double FeetY, float Scale, int32_t Alpha);
