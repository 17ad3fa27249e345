// Player movement: gravity, the head bump, jumping and walking.
#pragma once
#include <stdint.h>

void PlayerGravity(void);       // play step 12 (skipped while riding a lift)
void PlayerHeadAndMove(void);   // play step 15
void PlayerJump(void);          // play step 17
void PlayerWalk(void);          // play step 18

// The player faces right when the cursor lies right of his screen x; a cursor
// exactly above him faces left.
bool PlayerFacesRight(void);

// A figure's pose is worked out facing right; facing left, an angle a turns
// into FacingBase + FacingSign * a, which mirrors it about the vertical.
int32_t FacingBase(bool FacingRight);
int32_t FacingSign(bool FacingRight);
