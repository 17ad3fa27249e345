#include "cells.h"

#include <stdio.h>

#include "assets.h"
#include "fpu.h"
#include "gui.h"
#include "kesta_bind.h"
#include "u_const.h"

// Scales at which a wall's tile shows only its own cell: its overlap is a
// pixel or two there, and drawing it would take four times the pixels.
constexpr float WallOverlapScale = 0.5f;

// A wall fades towards alpha 75 as bullets wear its hit points down; its
// sprite overlaps the cells around it evenly.
static void DrawWall(const TMapCell& Cell, long double X, long double Y, float Scale)
{
    const int32_t alpha = 75 + Round(180.0L * Cell.Value / MapLegend[Cell.Variant].HitPoints);
    const int32_t overlapPixels = (WallFramePixels - TilePixels) / 2;
    if (Scale <= WallOverlapScale && TexWorld != nullptr && TexWorld->Width >= WallFramePixels) {
        // The frame's middle, its own cell.
        const int32_t across = TexWorld->Width / WallFramePixels, frame = Cell.Variant - 1;
        const TKERect middle = {(float)(frame % across * WallFramePixels + overlapPixels),
                                (float)(frame / across * WallFramePixels + overlapPixels), TilePixels, TilePixels};
        const float size = TilePixels * Scale;
        CSprite_Draw(TexWorld, (float)X, (float)Y, size, size, middle, alpha, 0, 1);
        return;
    }
    const long double overlap = overlapPixels * (long double)Scale;
    const float size = WallFramePixels * Scale;
    ASprite_Draw(TexWorld, (float)(X - overlap), (float)(Y - overlap), size, size, Cell.Variant, alpha, 0, 1);
}

// The clips left in the box, one tile above it.
static void DrawMagazine(const TMapCell& Cell, long double X, long double Y, float Scale, bool Counted)
{
    if (Counted && Scale >= 1) {
        char count[16];
        snprintf(count, sizeof count, "%d", Cell.Value);
        GUI_DrawText(count, false, (float)X, (float)(Y - TilePixels * (long double)Scale), 255);
    }
    const float size = MagazineFramePixels * Scale;
    ASprite_Draw(TexMagazine, (float)X, (float)Y, size, size, Cell.Variant + 1, 255, 0, 1);
}

// A texture at its size times Scale, centred in the cell, turned by Angle.
static void DrawInCell(PTexture Texture, long double X, long double Y, float Scale, float Angle)
{
    const long double half = TilePixels / 2 * (long double)Scale;
    const long double w = (Texture ? Texture->Width : 0) * (long double)Scale;
    const long double h = (Texture ? Texture->Height : 0) * (long double)Scale;
    SSprite_Draw(Texture, (float)(X + half - w / 2), (float)(Y + half - h / 2), (float)w, (float)h, 255, Angle, 1);
}

void DrawMapCell(const TMapCell& Cell, long double X, long double Y, float Scale, bool Counted)
{
    switch (Cell.Kind) {
    case TileWall:
        DrawWall(Cell, X, Y, Scale);
        break;
    case TileMagazine:
        DrawMagazine(Cell, X, Y, Scale, Counted);
        break;
    case TileWeapon:
        DrawInCell(Weapons[Cell.Variant].Tex, X, Y, Scale, -60);
        break;
    case TileAntidote:
        DrawInCell(TexAntidote, X, Y, Scale, 0);
        break;
    default:
        break;
    }
}

void DrawLiftShaft(long double Left, long double Top, int32_t Rows, float Scale)
{
    STile_Draw(TexLiftTunnel, (float)Left, (float)Top, LiftShaftPixels * Scale, TilePixels * Scale, 1, Rows, 255, 1);
}

void DrawLiftCab(long double Left, long double CabTop, float Scale)
{
    SSprite_Draw(TexLift, (float)Left, (float)CabTop, LiftShaftPixels * Scale, LiftCabPixels * Scale, 255, 0, 1);
}
