// Player movement: gravity, the head bump, jumping and walking.
#pragma once

void PlayerGravity(void);       // play step 12 (skipped while riding a lift)
void PlayerHeadAndMove(void);   // play step 15
void PlayerJump(void);          // play step 17
void PlayerWalk(void);          // play step 18

// The player faces right when the cursor lies right of his screen x; a cursor
// exactly above him faces left.
bool PlayerFacesRight(void);
