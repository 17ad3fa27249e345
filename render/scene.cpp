#include "scene.h"

#include <stdint.h>
#include <stdio.h>

#include <algorithm>

#include "actions.h"
#include "assets.h"
#include "cells.h"
#include "controls.h"
#include "figures.h"
#include "fpu.h"
#include "grenades.h"
#include "gui.h"
#include "hud.h"
#include "items.h"
#include "kesta_bind.h"
#include "keys.h"
#include "level.h"
#include "options.h"
#include "player.h"
#include "screen.h"
#include "screen_rules.h"
#include "screens.h"
#include "weapons.h"
#include "world.h"

enum {
    RainColour = 0xAAAAAA,
    FlashColour = 0xFFFFFF,
    TracerColour = 0xFFFFFF,
    PreviewColour = 0x33FF33,
    WindowHalfColumns = 50,
    WindowHalfRows = 37,
};

// Each drop with a smaller trail behind it, fading with its life.
static void DrawParticles(void)
{
    for (int32_t i = 0; i < ParticleCount; i++) {
        const TParticle& p = Particles[i];
        const int32_t alpha = Round(255.0L * p.Life / p.MaxLife);
        const long double cx = ScreenX(p.X), cy = ScreenY(p.Y);
        Pr2D_Circle((float)cx, (float)cy, (float)p.Radius, p.Color, alpha, 6, 1);
        Pr2D_Circle((float)(cx - TilesToPixels(p.VX) * p.Radius), (float)(cy - TilesToPixels(p.VY) * p.Radius),
                    (float)(p.Radius / 2.0L), p.Color, alpha, 6, 1);
    }
}

// Rain lives in screen pixels and does not scroll with the view.
static void DrawRain(void)
{
    for (const TRainDrop& d : RainDrops)
        Pr2D_Line((float)d.X, (float)d.Y, (float)(d.X + 40), (float)(d.Y + 80), RainColour, 32, 0);
}

// Brightest right after the thunder, fading over the next ten ticks.
static void DrawLightningFlash(void)
{
    if (LightningTimer >= FlashLength)
        return;
    Pr2D_Rect(0, 0, ScreenWidth, ScreenHeight, FlashColour, Round(255.0L * LightningTimer / FlashLength), 1);
}

// Only the cells around the player, whatever the map's size; rows top down,
// so a lower wall's overlap covers the one above.
static void DrawTiles(void)
{
    const int64_t pc = Round(Player.X), pr = Round(Player.Y);
    const int64_t c0 = std::max<int64_t>(0, pc - WindowHalfColumns);
    const int64_t c1 = std::min<int64_t>(MapWidth - 1, pc + WindowHalfColumns);
    const int64_t r0 = std::max<int64_t>(0, pr - WindowHalfRows);
    const int64_t r1 = std::min<int64_t>(MapHeight - 1, pr + WindowHalfRows);
    for (int64_t r = r0; r <= r1; r++)
        for (int64_t c = c0; c <= c1; c++)
            DrawMapCell(MapCell((int32_t)c, (int32_t)r), ScreenX(c), ScreenY(r), 1);
}

// Hides whatever was drawn outside the map: with the player at the screen's
// centre, the view shows at most half a screen above, below or beside it.
static void DrawMapFrame(void)
{
    const float x = (float)ViewOriginX, y = (float)ViewOriginY;
    const float wm = (float)TilePixels * MapWidth, hm = (float)TilePixels * MapHeight;
    const int32_t halfW = ScreenWidth / 2, halfH = ScreenHeight / 2;
    Pr2D_Rect(x, y + hm, wm, halfH, 0, 255, 1);
    Pr2D_Rect(x, y - halfH, wm, halfH, 0, 255, 1);
    Pr2D_Rect(x - halfW, y - ScreenHeight, halfW, hm + 2 * ScreenHeight, 0, 255, 1);
    Pr2D_Rect(x + wm, y - ScreenHeight, halfW, hm + 2 * ScreenHeight, 0, 255, 1);
}

// ------------------------------------------------------------ lifts

static long double LiftLeft(const TLift& L)
{
    return ScreenX(L.X - 2);
}

// The cabin's top: it rides along the shaft while travelling, else waits at its stop.
static long double CabinTop(const TLift& L)
{
    long double off = 0;
    if (L.State == LiftTravelling)
        off = L.Height * (long double)L.Travel;
    else if (L.AtTop)
        off = L.Height;
    return ScreenY(L.Y - 5 - off);
}

static void DrawLiftShafts(void)
{
    for (int32_t i = 0; i < LiftCount; i++) {
        const TLift& l = Lifts[i];
        const float x = (float)LiftLeft(l);
        DrawLiftShaft(x, ScreenY(l.Y - l.Height + 1), l.Height, 1);
        DrawLiftCab(x, CabinTop(l), 1);
    }
}

// Drawn after the player, so the doors cover him while he rides.
static void DrawLiftDoors(void)
{
    for (int32_t i = 0; i < LiftCount; i++) {
        const TLift& l = Lifts[i];
        const float x = (float)LiftLeft(l), y = (float)CabinTop(l);
        if (l.State == LiftOpening || l.State == LiftClosing) {
            const int32_t w = Round(40.0L * l.Doors);
            SSprite_Draw(TexLiftDoor, x, y, (float)w, LiftCabPixels, 255, 0, 1);
            SSprite_Draw(TexLiftDoor, x + LiftShaftPixels - w, y, (float)w, LiftCabPixels, 255, 0, 1);
        } else if (l.State == LiftTravelling) {
            STile_Draw(TexLiftDoor, x, y, LiftShaftPixels / 2, LiftCabPixels, 2, 1, 255, 1);
        }
        if (PlayerNearLiftStop(l))
            DrawLiftPrompt(l);
    }
}

// ------------------------------------------------------------ figures

// The figure faces where the pointer is now; the aiming mark is drawn there.
static bool FacesRight(void)
{
    return PlayerFacesPointAt(Input.PointerX);
}

static void DrawPlayer(void)
{
    DrawPlayerFigure(FacesRight(), Player.X, (float)(Player.Y - FigureAnchor));
}

static void DrawZombies(void)
{
    for (int32_t i = 0; i < ZombieCount; i++) {
        const TZombie& z = Zombies[i];
        DrawZombieFigure(i, z.Class, z.FacingRight, z.X, (float)(z.Y - FigureAnchor));
    }
}

// The dots a grenade thrown now would pass tick by tick, up to and including
// the first one inside a wall or off the map.
static void DrawGrenadePreview(void)
{
    if (CurrentWeapon().Kind != PoseThrown)
        return;
    float px = 0, py = 0, dx = 0, dy = 0;
    GrenadeStart(FacesRight(), px, py, dx, dy);
    do {
        GrenadeFlightStep(px, py, dx, dy);
        Pr2D_Pixel((float)ScreenX(px), (float)ScreenY(py), PreviewColour, 255);
    } while (!IsWall(px, py));
}

static void DrawGibs(void)
{
    for (int32_t i = 0; i < GibCount; i++) {
        const TGib& g = Gibs[i];
        DrawCentred(g.Texture, ScreenX(g.X), ScreenY(g.Y), Round(255.0L * g.Life / GibLife), (float)g.Angle, 1);
    }
}

static void DrawSmokePuffs(void)
{
    for (int32_t i = 0; i < SmokePuffCount; i++) {
        const TSmokePuff& p = SmokePuffs[i];
        const int32_t half = SmokeFramePixels / 2;
        ASprite_Draw(TexSmoke, (float)(p.X - half + ViewOriginX), (float)(p.Y - half + ViewOriginY), SmokeFramePixels,
                     SmokeFramePixels, p.Variant, Round(255.0L * p.Life / SmokePuffLife), 0, 1);
    }
}

// A streak trailing behind each bullet, from the first tick after the shot.
static void DrawTracers(void)
{
    for (int32_t i = 0; i < BulletCount; i++) {
        const TBullet& b = Bullets[i];
        if (b.Life >= BulletLife)
            continue;
        const long double bx = ScreenX(b.X), by = ScreenY(b.Y);
        Pr2D_Line((float)bx, (float)by, (float)(bx - 64.0L * M_Cos(b.Angle)), (float)(by - 64.0L * M_Sin(b.Angle)),
                  TracerColour, 128, 0);
    }
}

static void DrawGrenades(void)
{
    for (int32_t i = 0; i < GrenadeCount; i++) {
        const TGrenade& g = Grenades[i];
        DrawCentred(TexGrenade, ScreenX(g.X), ScreenY(g.Y), 255, (float)g.Spin, 1);
    }
}

// One painter's order with the HUD interleaved: the panels lie under the
// figures; smoke, tracers and grenades cover everything.
static void DrawPlay(void)
{
    DrawParticles();
    DrawRain();
    DrawLightningFlash();
    DrawTiles();
    DrawMapFrame();
    DrawMedkitPanel();
    DrawWeaponPanel();
    DrawLiftShafts();
    DrawPlayer();
    DrawLiftDoors();
    DrawGrenadePreview();
    DrawZombies();
    DrawGibs();
    DrawLastClipWarning();
    DrawHealingBar();
    DrawZombieCounter();
    DrawFloatTexts();
    DrawLevelLine();
    DrawHealthLine();
    DrawSmokePuffs();
    DrawTracers();
    DrawGrenades();
}

// The system's pointer on the screens a mouse works on, where a pad's right
// trigger clicks too; in play the aiming mark takes its place, and the
// trigger only fires.
static void ShowPointerFor(int32_t State)
{
    static bool shown = false;
    const bool wanted = State == StateOptions || State == StateGameOver || ControlsPage.Open;
    if (wanted != shown) {
        KE_ShowCursor(wanted);
        KE_SetPadClick(wanted ? KeyPadRightTrigger : 0);
    }
    shown = wanted;
}

// The screen's rules run around the drawing: it shows the world as the
// frame began, then what the frame's keys asked for is done.
void GameDraw(void)
{
    GUI_Update();
    ShowPointerFor(GameState);
    ScreenFrameBegin();
    switch (GameState) {
    case StateIntro:
        DrawIntro();
        break;
    case StateGameOver:
        DrawGameOver();
        break;
    case StateChoice:
        DrawChoice();
        break;
    case StatePlay:
        DrawPlay();
        DrawFirstKeys();
        if (Paused)
            DrawPause();
        break;
    case StateOptions:
        DrawOptions();
        break;
    default:
        break;
    }
    if (ControlsPage.Open)
        DrawControls();
    ScreenFrameEnd();
    LetNameFieldGo();
    KeepSettings();
    GUI_Draw();
}
