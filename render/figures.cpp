#include "figures.h"

#include "actions.h"
#include "assets.h"
#include "fpu.h"
#include "kesta_bind.h"
#include "player.h"
#include "screen.h"
#include "u_const.h"
#include "weapons.h"
#include "world.h"

enum {
    FarSideTint = 0x777777,
    BarBack = 0x444444,
    BarFill = 0xFFFFFF,
};

// Which way a figure faces: base angle, sign and sprite flags.
struct TFacing {
    int32_t Base;
    int32_t S;
    int32_t FX;
};

static TFacing FacingOf(bool FacingRight)
{
    return {FacingBase(FacingRight), FacingSign(FacingRight), FacingRight ? FX_BLEND : FX_BLEND | FX_MIRROR};
}

struct TPoint2 {
    long double X, Y;
};

// The joint a limb's length along a limb of pose angle A from From.
static TPoint2 LimbEnd(const TFacing& F, TPoint2 From, int32_t A)
{
    return {From.X + LimbPixels * M_Cos(F.S * A + F.Base), From.Y + LimbPixels * M_Sin(F.S * A + F.Base)};
}

void DrawCentred(PTexture Texture, long double CX, long double CY, int32_t Alpha, float Angle, int32_t FX)
{
    const long double w = Texture ? Texture->Width : 0;
    const long double h = Texture ? Texture->Height : 0;
    SSprite_Draw(Texture, (float)(CX - w / 2), (float)(CY - h / 2), (float)w, (float)h, Alpha, Angle, FX);
}

static void DrawPart(PTexture Texture, TPoint2 At, int32_t Angle, int32_t FX)
{
    DrawCentred(Texture, At.X, At.Y, 255, (float)Angle, FX);
}

// The six part textures of a figure and its eight limb angles.
struct TRig {
    PTexture Head, Body, Foot, Hand, Leg, Palm;
    int32_t Hand1, Palm1, Hand2, Palm2;
    int32_t Leg1, Foot1, Leg2, Foot2;
};

// The far leg and arm lie behind the body, tinted darker.
static void DrawFarSide(const TRig& R, const TFacing& F, TPoint2 Anchor, bool WithPalm)
{
    const TPoint2 hip = {Anchor.X, Anchor.Y + 6};
    const TPoint2 shoulder = {Anchor.X, Anchor.Y - ShoulderPixels};
    FX_SetColorMix(FarSideTint);
    DrawPart(R.Leg, hip, F.S * R.Leg1, F.FX + FX_COLORMIX);
    DrawPart(R.Foot, LimbEnd(F, hip, R.Leg1), F.S * R.Foot1, F.FX + FX_COLORMIX);
    DrawPart(R.Hand, shoulder, F.S * R.Hand2, F.FX + FX_COLORMIX);
    if (WithPalm)
        DrawPart(R.Palm, LimbEnd(F, shoulder, R.Hand2), F.S * R.Palm2, F.FX + FX_COLORMIX);
}

static void DrawBodyAndNearLeg(const TRig& R, const TFacing& F, TPoint2 Anchor)
{
    const TPoint2 hip = {Anchor.X, Anchor.Y + 6};
    DrawPart(R.Body, Anchor, 0, F.FX);
    DrawPart(R.Leg, hip, F.S * R.Leg2, F.FX);
    DrawPart(R.Foot, LimbEnd(F, hip, R.Leg2), F.S * R.Foot2, F.FX);
}

static void DrawNearArm(const TRig& R, const TFacing& F, TPoint2 Anchor, bool WithPalm)
{
    const TPoint2 shoulder = {Anchor.X, Anchor.Y - ShoulderPixels};
    DrawPart(R.Hand, shoulder, F.S * R.Hand1, F.FX);
    if (WithPalm)
        DrawPart(R.Palm, LimbEnd(F, shoulder, R.Hand1), F.S * R.Palm1, F.FX);
}

// ------------------------------------------------------------ zombie

// The bar fades out with the hurt timer; a dead zombie shows none.
static void DrawHealthBar(const TZombie& Z, TPoint2 Anchor)
{
    if (Z.HurtTimer <= 0 || Z.Health <= 0)
        return;
    const int32_t alpha = Round((long double)Z.HurtTimer / HurtLength * 255);
    const float x = (float)(Anchor.X - 20), y = (float)(Anchor.Y - 32);
    Pr2D_Rect(x, y, 40, 2, BarBack, alpha, 1);
    Pr2D_Rect(x, y, (float)Round((long double)Z.Health / Z.MaxHealth * 40), 2, BarFill, alpha, 1);
}

// Off-screen anchors draw nothing at all, even where limbs would reach in.
void DrawZombieFigure(int32_t Index, int32_t Class, bool FacingRight, float X, float Y)
{
    const TPoint2 anchor = {ScreenX(X), ScreenY(Y)};
    if (anchor.X > ScreenWidth || anchor.Y > ScreenHeight || anchor.X < 0 || anchor.Y < 0)
        return;
    const TZombie& z = Zombies[Index];
    const TZombieClass& c = ZombieClasses[Class];
    const TRig rig = {c.HeadTex, c.BodyTex, c.FootTex, c.HandTex, c.LegTex, c.PalmTex,
                      z.Hand1, z.Palm1, z.Hand2, z.Palm2, z.Leg1, z.Foot1, z.Leg2, z.Foot2};
    const TFacing f = FacingOf(FacingRight);

    DrawHealthBar(z, anchor);
    DrawPart(rig.Head, {anchor.X, anchor.Y - HeadPixels}, 0, f.FX);
    DrawFarSide(rig, f, anchor, z.HasPalm);
    DrawBodyAndNearLeg(rig, f, anchor);
    DrawNearArm(rig, f, anchor, z.HasPalm);
}

// ------------------------------------------------------------ player

// The grip: shoulder, then the upper arm and the forearm of the aiming arm.
static TPoint2 GripOf(const TFacing& F, TPoint2 Anchor)
{
    const TPoint2 elbow = LimbEnd(F, {Anchor.X, Anchor.Y - ShoulderPixels}, Player.Hand1);
    return LimbEnd(F, elbow, Player.Palm1);
}

// The kick runs along the barrel as seen facing right, so facing left it
// pushes the weapon forward rather than back.
static TPoint2 KickOf(const TFacing& F)
{
    return {(long double)M_Cos(F.S * Player.WeaponAngle), (long double)M_Sin(F.S * Player.WeaponAngle)};
}

static void DrawWeaponInHand(const TFacing& F, TPoint2 Anchor)
{
    const TPoint2 grip = GripOf(F, Anchor);
    const TPoint2 kick = KickOf(F);
    DrawCentred(CurrentWeapon().Tex, grip.X - Player.Recoil * kick.X, grip.Y - Player.Recoil * kick.Y, 255,
                (float)(F.S * Player.WeaponAngle), F.FX);
}

// The mark points at the screen centre from a spot a little below the pointer.
static void DrawAimingMark(void)
{
    const int32_t angle = M_FindAngle(ScreenWidth / 2, ScreenHeight / 2, Input.PointerX, Round(Input.PointerY + 22.08L));
    DrawCentred(TexMark, Input.PointerX, Input.PointerY, 255, (float)angle, FX_BLEND);
}

static void DrawMuzzleFlash(const TFacing& F, TPoint2 Anchor)
{
    if (Player.Recoil == 0)
        return;
    const TWeapon& w = CurrentWeapon();
    const TPoint2 grip = GripOf(F, Anchor);
    const TPoint2 kick = KickOf(F);
    const long double reach = Player.Recoil - F.S * w.BarrelLength;
    const long double side = WeaponPoses[w.Kind].Grip;
    const int32_t up = F.S * (Player.WeaponAngle + 90) + F.Base;
    const long double px = Round(grip.X - reach * kick.X) - side * M_Cos(up);
    const long double py = Round(grip.Y - reach * kick.Y) - side * M_Sin(up);
    ASprite_Draw(TexFire, (float)(px - FireFrameWidth / 2), (float)(py - FireFrameHeight / 2), FireFrameWidth,
                 FireFrameHeight, Player.MuzzleFlash, 255, (float)(F.Base + F.S * Player.WeaponAngle), FX_BLEND);
}

// Back to front: head, far leg, far arm, body, near leg, weapon, aiming mark,
// near arm, muzzle flash. The player is never culled.
void DrawPlayerFigure(bool FacingRight, float X, float Y)
{
    const TFacing f = FacingOf(FacingRight);
    const int32_t bob = Round(2.0L * M_Cos(2 * WalkPhase));
    const TPoint2 anchor = {ScreenX(X), ScreenY(Y) + bob};
    const TRig rig = {TexPlayerHead, TexPlayerBody, TexPlayerFoot, TexPlayerHand, TexPlayerLeg, TexPlayerPalm,
                      Player.Hand1, Player.Palm1, Player.Hand2, Player.Palm2,
                      Player.Leg1, Player.Foot1, Player.Leg2, Player.Foot2};

    DrawPart(rig.Head, {anchor.X, anchor.Y - HeadPixels}, Player.HeadAngle + f.Base, f.FX);
    DrawFarSide(rig, f, anchor, true);
    DrawBodyAndNearLeg(rig, f, anchor);
    DrawWeaponInHand(f, anchor);
    DrawAimingMark();
    DrawNearArm(rig, f, anchor, true);
    DrawMuzzleFlash(f, anchor);
}

// ------------------------------------------------------------ standing, for markers

// A part at Scale times its size, centred on At.
static void DrawScaledPart(PTexture Texture, TPoint2 At, int32_t Angle, float Scale, int32_t Alpha)
{
    const long double w = (Texture ? Texture->Width : 0) * (long double)Scale;
    const long double h = (Texture ? Texture->Height : 0) * (long double)Scale;
    SSprite_Draw(Texture, (float)(At.X - w / 2), (float)(At.Y - h / 2), (float)w, (float)h, Alpha, (float)Angle, FX_BLEND);
}

void DrawStandingFigure(bool Zombie, long double FeetX, long double FeetY, float Scale, int32_t Alpha)
{
    const TZombieClass& z = ZombieClasses[0];
    const TRig rig = Zombie ? TRig{z.HeadTex, z.BodyTex, z.FootTex, z.HandTex, z.LegTex, z.PalmTex, 0, 0, 0, 0, 0, 0, 0, 0}
                            : TRig{TexPlayerHead, TexPlayerBody, TexPlayerFoot, TexPlayerHand, TexPlayerLeg,
                                   TexPlayerPalm, 0, 0, 0, 0, 0, 0, 0, 0};
    // Legs and arms hang straight down; a zombie holds its arms out.
    const int32_t legs = 90, arms = Zombie ? 0 : 90;
    const long double s = Scale;
    const TPoint2 anchor = {FeetX, FeetY - TilesToPixels(FigureAnchor) * s};
    const TPoint2 hip = {anchor.X, anchor.Y + 6 * s}, shoulder = {anchor.X, anchor.Y - ShoulderPixels * s};
    const TPoint2 foot = {hip.X + LimbPixels * s * M_Cos(legs), hip.Y + LimbPixels * s * M_Sin(legs)};
    const TPoint2 palm = {shoulder.X + LimbPixels * s * M_Cos(arms), shoulder.Y + LimbPixels * s * M_Sin(arms)};
    DrawScaledPart(rig.Head, {anchor.X, anchor.Y - HeadPixels * s}, 0, Scale, Alpha);
    DrawScaledPart(rig.Leg, hip, legs, Scale, Alpha);
    DrawScaledPart(rig.Foot, foot, legs, Scale, Alpha);
    DrawScaledPart(rig.Body, anchor, 0, Scale, Alpha);
    DrawScaledPart(rig.Hand, shoulder, arms, Scale, Alpha);
    DrawScaledPart(rig.Palm, palm, arms, Scale, Alpha);
}
