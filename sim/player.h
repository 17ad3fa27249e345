// Player movement: gravity, the head bump, jumping and walking; the probes,
// the fall and the leg pose that zombies share.
#pragma once
#include <stdint.h>

void PlayerGravity(void);       // play step 12 (skipped while riding a lift)
void PlayerHeadAndMove(void);   // play step 15
void PlayerJump(void);          // play step 17
void PlayerWalk(void);          // play step 18

// Ground or ceiling: any of the three cells across a body about 1.6 tiles
// wide, in the row that Y lies in. Ask with Y + 1 for ground, Y - 2 for a ceiling.
bool FloorAt(float X, float Y);
// A body three rows tall standing at feet level Y meets a wall at column X.
bool WallAt(float X, float Y);
// Relaxes an angle towards a target by Step a call, leaving it alone within
// a band of Step around the target.
void StepToward(int32_t& Value, int32_t Target, int32_t Step);
// The four leg angles of a walk cycle at phase Phase, swinging by Swing
// degrees with the knees bent by Knee; 90 is straight down.
void LegPose(int32_t Phase, float Swing, int32_t Knee, int32_t& Leg1, int32_t& Foot1, int32_t& Leg2, int32_t& Foot2);

// Gravity for a body at (X, Y) with vertical speed VY: it lands on ground
// (snapping to a whole row), or falls faster.
void FallStep(float X, float& Y, float& VY);
// A ceiling stops a rise; then the body moves by its vertical speed.
void RiseOrFall(float X, float& Y, float& VY);

// Vertical speed of a jump, and the ticks before the next one.
constexpr float JumpSpeed = -0.25f;
constexpr int32_t JumpPause = 64;

// The player faces right when the pointer lies right of his screen x; a
// pointer exactly above him faces left. The rules ask where they aim; the
// drawing asks with where the pointer is now.
bool PlayerFacesPointAt(int32_t X);
bool PlayerFacesRight(void);

// A figure's pose is worked out facing right; facing left, an angle a turns
// into FacingBase + FacingSign * a, which mirrors it about the vertical.
int32_t FacingBase(bool FacingRight);
int32_t FacingSign(bool FacingRight);
