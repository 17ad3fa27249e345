#include "player.h"

#include <math.h>

#include "fpu.h"
#include "actions.h"
#include "kesta_bind.h"
#include "level.h"
#include "world.h"

enum {
    WalkPhaseStep = 6,      // degrees of walk cycle a tick
};

static constexpr long double Gravity = 0.01L;             // tiles per tick, per tick
static constexpr float FallRestartSpeed = 0.6f;     // a fall this fast starts again from rest
static constexpr long double OnGround = 0.01L;      // |VY| up to this counts as standing
static constexpr long double ForwardSpeed = 0.1L;   // tiles per tick towards the cursor
static constexpr long double BackwardSpeed = 0.05L;
static constexpr long double WallGap = 0.8L;        // the walk probe looks this far past the step

bool FloorAt(float X, float Y)
{
    const int32_t r = CellOf(Y);
    return IsSolidCell(CellOf(X), r) || IsSolidCell(Round((long double)X - 1.3L), r)
           || IsSolidCell(Round((long double)X + 0.3L), r);
}

bool WallAt(float X, float Y)
{
    const int32_t c = CellOf(X);
    return IsSolidCell(c, Round(Y)) || IsSolidCell(c, Round((long double)Y - 1)) || IsSolidCell(c, Round((long double)Y - 2));
}

void StepToward(int32_t& Value, int32_t Target, int32_t Step)
{
    const long double half = Step / 2.0L;
    if (Value > Target - half)
        Value -= Step;
    if (Value < Target + half)
        Value += Step;
}

void LegPose(int32_t Phase, float Swing, int32_t Knee, int32_t& Leg1, int32_t& Foot1, int32_t& Leg2, int32_t& Foot2)
{
    const long double a = Swing;
    Leg1 = Round(M_Sin(Phase) * a) + 90;
    Foot1 = Round(M_Cos(Phase + 180) * a) + Leg1 + Knee;
    Leg2 = Round(M_Sin(Phase + 180) * a) + 90;
    Foot2 = Round(M_Cos(Phase) * a) + Leg2 + Knee;
}

// A fall that reaches the restart speed in the air stops at a whole row and
// starts again from rest: the speed never runs away.
void FallStep(float X, float& Y, float& VY)
{
    if (FloorAt(X, Y + 1) || VY >= FallRestartSpeed) {
        if (VY > 0) {
            VY = 0;
            Y = (float)Round(Y);
        }
        return;
    }
    VY = (float)(VY + Gravity);
}

void RiseOrFall(float X, float& Y, float& VY)
{
    if (FloorAt(X, Y - 2) && VY < 0)
        VY = 0;
    Y += VY;
}

void PlayerGravity(void)
{
    FallStep(Player.X, Player.Y, Player.VY);
}

void PlayerHeadAndMove(void)
{
    RiseOrFall(Player.X, Player.Y, Player.VY);
}

void PlayerJump(void)
{
    if (Input.Held[ActionJump] && FloorAt(Player.X, Player.Y + 1) && Player.JumpDelay <= 0) {
        Player.VY = JumpSpeed;
        Player.JumpDelay = JumpPause;
    }
    if (Player.JumpDelay > 0)
        Player.JumpDelay--;
}

static bool PlayerOnGround(void)
{
    return fabsl(Player.VY) <= OnGround;
}

static void SetPlayerLegs(int32_t Phase, float Swing, int32_t Knee)
{
    LegPose(Phase, Swing, Knee, Player.Leg1, Player.Foot1, Player.Leg2, Player.Foot2);
}

// Walking towards the cursor is a full stride; backing away from it, half.
// A wins over D. The probe keeps the body WallGap tiles off a wall.
static void WalkStep(bool Left)
{
    const bool forward = PlayerFacesRight() != Left;
    if (PlayerOnGround()) {
        if (forward)
            SetPlayerLegs(WalkPhase, 45, 45);
        else
            SetPlayerLegs(-WalkPhase, 22.5f, 30);
    }
    const long double s = (forward ? ForwardSpeed : BackwardSpeed) * (Left ? 1 : -1);
    const long double probe = s >= 0 ? Player.X - s - WallGap : Player.X - s + WallGap;
    if (!WallAt((float)probe, Player.Y))
        Player.X = (float)(Player.X - s);
}

void PlayerWalk(void)
{
    const bool left = Input.Held[ActionWalkLeft], right = Input.Held[ActionWalkRight];
    if (left || right)
        WalkPhase += WalkPhaseStep;
    else
        WalkPhase = 0;
    if (WalkPhase > 0) {
        WalkStep(left);
    } else if (PlayerOnGround()) {
        StepToward(Player.Leg1, 115, 2);
        StepToward(Player.Leg2, 60, 2);
        StepToward(Player.Foot1, 90, 4);
        StepToward(Player.Foot2, 90, 4);
    }
    if (!PlayerOnGround()) {
        StepToward(Player.Leg1, 125, 2);
        StepToward(Player.Leg2, 65, 2);
        StepToward(Player.Foot1, 180, 4);
        StepToward(Player.Foot2, 135, 4);
    }
}

int32_t FacingBase(bool FacingRight)
{
    return FacingRight ? 0 : 180;
}

int32_t FacingSign(bool FacingRight)
{
    return FacingRight ? 1 : -1;
}

bool PlayerFacesPointAt(int32_t X)
{
    return X > ScreenX(Player.X);
}

bool PlayerFacesRight(void)
{
    return PlayerFacesPointAt(Input.AimX);
}
