#include "player.h"

#include "gui.h"
#include "world.h"

// Gravity pulls the player down onto the floor under him.
void PlayerGravity(void)
{
}

// A ceiling stops the rise; the vertical speed moves the player.
void PlayerHeadAndMove(void)
{
}

// W on the floor starts a jump.
void PlayerJump(void)
{
}

// A and D walk; the legs follow the walk cycle.
void PlayerWalk(void)
{
}

int32_t FacingBase(bool FacingRight)
{
    return FacingRight ? 0 : 180;
}

int32_t FacingSign(bool FacingRight)
{
    return FacingRight ? 1 : -1;
}

bool PlayerFacesRight(void)
{
    return GUI_CursorX > 16.0L * Player.X + ViewOriginX;
}
