// The figure rigs: culling, health bar, layer order, mirroring, the lost
// hand, the player's bob, weapon kick, aiming mark and muzzle flash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures.h"
#include "play_fixture.h"

namespace {

// The part sprites as "file flags angle", in drawing order, the tint call as "tint".
std::vector<std::string> Parts(void)
{
    // Walks the recorded calls in order and keeps only the colour-mix call and the two sprite-draw
    // kinds. For a sprite it keeps the file name after the last slash; a path with no slash gives
    // npos, and npos + 1 wraps to 0, so the whole path is kept.
    std::vector<std::string> out;
    for (const TRecCall& c : Rec_Calls()) {
        if (c.Name == "FX_SetColorMix") {
            out.push_back("tint " + c.Text(0));
        } else if (c.Name == "SSprite_Draw" || c.Name == "ASprite_Draw") {
            std::string file = c.Text(0);
            file = file.substr(file.rfind('/') + 1);
            const size_t n = c.Args.size();
            // The last argument is the flags and the one before it is the angle, so they are
            // written in reverse call order; a call ending "..., 0, 1" reads "file 1 0". This
            // needs at least two arguments.
            out.push_back(file + " " + c.Text(n - 1) + " " + c.Text(n - 2));
        }
    }
    return out;
}

// Centre of the first sprite drawn from Path.
struct TCentre {
    double X, Y;
};
// Adds half the width and height (arguments 3 and 4) to the left and top (arguments 1 and 2): a 20
// by 12 sprite at 390, 310 centres on 400, 316. With too few calls it returns -1e9 on both axes,
// so the expectation fails instead of indexing past the end.
TCentre CentreOf(const std::string& Path, size_t Which = 0)
{
    const std::vector<TRecCall> calls = CallsOn("SSprite_Draw", Path);
    if (calls.size() <= Which)
        return {-1e9, -1e9};
    const TRecCall& c = calls[Which];
    return {c.Num(1) + c.Num(3) / 2, c.Num(2) + c.Num(4) / 2};
}

// The view origin is 0, 0, so a figure at tile 25, 20 has its anchor at screen 400, 320, sixteen
// pixels to the tile.
class Figures : public PlayFixture {
protected:
    void SetUp() override
    {
        StartGame(WallMap(8, 6, 3, 3));
        ViewOriginX = 0;
        ViewOriginY = 0;
        // Clearing the whole record first keeps limb angles and the hurt timer from an earlier
        // game out of these tests. HurtTimer starts at 0, so no health bar shows unless a test
        // sets one.
        Zombies[0] = {};
        Zombies[0].HasPalm = true;
        Zombies[0].MaxHealth = Zombies[0].Health = 80;
        ZombieCount = 1;
    }
};

// The anchor may sit anywhere from 0 to 800 across and 0 to 600 down, edges included, and one
// pixel past any edge culls the whole figure. Dividing by 16 turns the screen pixels back into
// tile units. The hurt timer adds the bar, and 10 sprites are one head, one body and two each of
// leg, foot, upper arm and forearm.
TEST_F(Figures, AZombieIsCulledOnlyWhenItsAnchorLeavesTheScreen)
{
    struct TCase {
        float SX, SY;
        bool Drawn;
    };
    const TCase cases[] = {
        {800, 300, true}, {801, 300, false}, {0, 300, true}, {-1, 300, false},
        {400, 0, true}, {400, -1, false}, {400, 600, true}, {400, 601, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.SX) + "," + std::to_string(c.SY));
        Rec_Clear();
        Zombies[0].HurtTimer = 300;
        DrawZombieFigure(0, 0, true, c.SX / 16, c.SY / 16);
        EXPECT_EQ(!DrawCalls().empty(), c.Drawn);
        EXPECT_EQ(Rec_Named("SSprite_Draw").size(), c.Drawn ? 10u : 0u);
    }
}

// Facing right, the head, body and near limbs carry flags 1 and the far limbs 9; facing left,
// every flag is 2 higher. Mirroring negates limb angles, so Leg1 at 30 shows on the far leg as -30
// and Hand1 at -45 on the near upper arm as 45. The tint comes right after the head, before the
// far side.
TEST_F(Figures, AZombieIsLayeredHeadFarSideBodyNearSideAndMirroredFacingLeft)
{
    DrawZombieFigure(0, 1, true, 25, 20);
    const std::vector<std::string> right = {
        "ghead.tga 1 0", "tint 7829367",
        "gleg.tga 9 0", "gfoot.tga 9 0", "ghand.tga 9 0", "gpalm.tga 9 0",
        "gbody.tga 1 0",
        "gleg.tga 1 0", "gfoot.tga 1 0", "ghand.tga 1 0", "gpalm.tga 1 0",
    };
    EXPECT_EQ(Parts(), right);
    EXPECT_EQ(Rec_Named("SSprite_Draw")[0].Text(0), "Data/Zombie/Vorkanth/ghead.tga");

    Rec_Clear();
    Zombies[0].Leg1 = 30;
    Zombies[0].Hand1 = -45;
    DrawZombieFigure(0, 1, false, 25, 20);
    const std::vector<std::string> left = {
        "ghead.tga 3 0", "tint 7829367",
        "gleg.tga 11 -30", "gfoot.tga 11 0", "ghand.tga 11 0", "gpalm.tga 11 0",
        "gbody.tga 3 0",
        "gleg.tga 3 0", "gfoot.tga 3 0", "ghand.tga 3 45", "gpalm.tga 3 0",
    };
    EXPECT_EQ(Parts(), left);
}

// Each limb segment is 10 long. An angle of 0 points straight ahead and 90 points down, so Leg2 at
// 90 puts the near knee at 326 + 10 = 336, and Hand1 at -90 lifts the near elbow to 316 - 10 =
// 306.
TEST_F(Figures, LimbsHangFromTheirJointsOnEitherSide)
{
    // Anchor (400, 320); hip (400, 326); shoulder (400, 316).
    Zombies[0].Leg1 = 0;
    Zombies[0].Leg2 = 90;
    Zombies[0].Hand2 = 0;
    Zombies[0].Hand1 = -90;
    const std::string dir = "Data/Zombie/Ossmarch/";
    DrawZombieFigure(0, 0, true, 25, 20);
    EXPECT_EQ(CentreOf(dir + "gfoot.tga", 0).X, 410);  // far knee, straight ahead
    EXPECT_EQ(CentreOf(dir + "gfoot.tga", 0).Y, 326);
    EXPECT_EQ(CentreOf(dir + "gfoot.tga", 1).X, 400);  // near knee, straight down
    EXPECT_EQ(CentreOf(dir + "gfoot.tga", 1).Y, 336);
    EXPECT_EQ(CentreOf(dir + "gpalm.tga", 0).X, 410);  // far elbow
    EXPECT_EQ(CentreOf(dir + "gpalm.tga", 1).Y, 306);  // near elbow, straight up
    EXPECT_EQ(CentreOf(dir + "ghead.tga").Y, 310);
    EXPECT_EQ(CentreOf(dir + "gleg.tga").Y, 326);

    Rec_Clear();
    DrawZombieFigure(0, 0, false, 25, 20);
    // Only x flips: the far knee, 10 ahead of the hip, moves from 410 to 390, while the y values
    // stay as they were facing right.
    EXPECT_EQ(CentreOf(dir + "gfoot.tga", 0).X, 390);  // mirrored about the anchor's vertical
    EXPECT_EQ(CentreOf(dir + "gfoot.tga", 1).Y, 336);
    EXPECT_EQ(CentreOf(dir + "gpalm.tga", 1).Y, 306);
}

TEST_F(Figures, AZombieThatLostItsHandHasNeitherForearm)
{
    // Without the palm, both forearm sprites are skipped, but both upper arms still draw.
    Zombies[0].HasPalm = false;
    DrawZombieFigure(0, 0, true, 25, 20);
    EXPECT_TRUE(CallsOn("SSprite_Draw", "Data/Zombie/Ossmarch/gpalm.tga").empty());
    EXPECT_EQ(CallsOn("SSprite_Draw", "Data/Zombie/Ossmarch/ghand.tga").size(), 2u);
}

// The bar starts 20 left of the anchor x and is 40 wide. Its alpha scales HurtTimer out of 300 up
// to 255, and the fill scales Health out of MaxHealth up to 40. A timer of 0, or health at or
// below zero, draws no bar.
TEST_F(Figures, TheHealthBarShowsWhileHurtAndFades)
{
    struct TCase {
        int32_t HurtTimer, Health;
        Lines Bar;
    };
    auto bar = [](const std::string& Width, const std::string& Colour, const std::string& Alpha) {
        return "Pr2D_Rect(380, 288, " + Width + ", 2, " + Colour + ", " + Alpha + ", 1)";
    };
    const std::string back = std::to_string(0x444444), fill = std::to_string(0xFFFFFF);
    const TCase cases[] = {
        {300, 80, {bar("40", back, "255"), bar("40", fill, "255")}},
        {150, 40, {bar("40", back, "128"), bar("20", fill, "128")}},   // 127.5 and 20
        {1, 1, {bar("40", back, "1"), bar("0", fill, "1")}},           // 0.85 and 0.5
        {0, 80, {}},
        {300, 0, {}},
        {300, -5, {}},
    };
    for (const TCase& c : cases) {
        // Packs both inputs into one traced number, for example 150040 for timer 150 and health
        // 40.
        SCOPED_TRACE(c.HurtTimer * 1000 + c.Health);
        Rec_Clear();
        Zombies[0].HurtTimer = c.HurtTimer;
        Zombies[0].Health = c.Health;
        DrawZombieFigure(0, 0, true, 25, 20);
        EXPECT_EQ(Rec_Strings("Pr2D_Rect"), c.Bar);
        // The bar lies under the figure.
        if (!c.Bar.empty()) {
            // The bar must be the first recorded call, so the figure's sprites draw over it.
            EXPECT_EQ(Rec_Names()[0], "Pr2D_Rect");
        }
    }
}

class PlayerFigure : public Figures {
protected:
    // Setting the cursor and reading it gives the aim mark a place, and clearing afterwards leaves
    // only the figure's own calls.
    void SetUp() override
    {
        Figures::SetUp();
        Rec_SetCursor(700, 200);
        ReadPointer();
        Rec_Clear();
    }
};

// The weapon and the mark go between the near leg and the near arm, so the arm draws over the
// weapon, and the flash comes last.
TEST_F(PlayerFigure, ThePlayerIsLayeredWithWeaponMarkAndFlashBetweenHisParts)
{
    Player.Recoil = 2;
    Player.MuzzleFlash = 3;
    DrawPlayerFigure(true, 25, 20);
    const std::vector<std::string> parts = {
        "ghead.tga 1 0", "tint 7829367",
        "gleg.tga 9 0", "gfoot.tga 9 0", "ghand.tga 9 0", "gpalm.tga 9 0",
        "gbody.tga 1 0", "gleg.tga 1 0", "gfoot.tga 1 0",
        "Pistol.tga 1 0", "mark.tga 1",
        "ghand.tga 1 0", "gpalm.tga 1 0",
        "fire.tga 1 0",
    };
    std::vector<std::string> drawn = Parts();
    ASSERT_EQ(drawn.size(), parts.size());
    // Cuts the mark entry to its first ten characters, "mark.tga 1", dropping the cursor-dependent
    // angle.
    drawn[10] = drawn[10].substr(0, 10);  // the mark's angle is the next test's
    EXPECT_EQ(drawn, parts);
    EXPECT_EQ(Rec_Named("ASprite_Draw")[0].Num(5), 3);  // the flash frame of this shot

    Rec_Clear();
    // With Recoil at 0 no flash draws, although MuzzleFlash is still 3.
    Player.Recoil = 0;
    DrawPlayerFigure(true, 25, 20);
    EXPECT_TRUE(CallsOn("ASprite_Draw", "Data/Textures/fire.tga").empty());
}

// Facing left, the head angle has 180 added (10 becomes 190), while the weapon angle is negated
// (20 becomes -20). The mark and the flash keep flag 1.
TEST_F(PlayerFigure, FacingLeftMirrorsEverythingButTheMarkAndTheFlash)
{
    Player.HeadAngle = 10;
    Player.WeaponAngle = 20;
    Player.Recoil = 1;
    Player.MuzzleFlash = 1;
    DrawPlayerFigure(false, 25, 20);
    const std::vector<std::string> parts = Parts();
    ASSERT_EQ(parts.size(), 14u);
    EXPECT_EQ(parts[0], "ghead.tga 3 190");  // the head's angle is turned, not mirrored
    EXPECT_EQ(parts[2], "gleg.tga 11 0");
    EXPECT_EQ(parts[9], "Pistol.tga 3 -20");
    EXPECT_EQ(parts[10].substr(0, 11), "mark.tga 1 ");
    EXPECT_EQ(parts[13], "fire.tga 1 160");  // along the barrel: 180 - 20
}

// The six cases fit 2·cos(2·phase) rounded: phase 30 gives cos 60 = 0.5, so 1, and phase 60 gives
// cos 120 = -0.5, so -1. At phase 0 the body centre is 322, two below the 320 anchor.
TEST_F(PlayerFigure, AStandingPlayerSitsTwoPixelsBelowHisAnchorAndBobsAsHeWalks)
{
    struct TCase {
        int32_t Phase, Bob;
    };
    const TCase cases[] = {{0, 2}, {45, 0}, {90, -2}, {180, 2}, {30, 1}, {60, -1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Phase);
        Rec_Clear();
        WalkPhase = c.Phase;
        DrawPlayerFigure(true, 25, 20);
        EXPECT_EQ(CentreOf("Data/Textures/gbody.tga").Y, 320 + c.Bob);
        EXPECT_EQ(CentreOf("Data/Textures/ghead.tga").Y, 310 + c.Bob);
        EXPECT_EQ(CentreOf("Data/Textures/gbody.tga").X, 400);
    }
}

// In both facings the kick subtracts from x: facing right the weapon moves back toward the
// shoulder, and facing left it moves further out.
TEST_F(PlayerFigure, TheWeaponSitsAtTheGripAndKicksAlongTheBarrel)
{
    // Arms straight ahead: the grip is 20 pixels out from the shoulder (400, 318).
    struct TCase {
        bool Right;
        int32_t Recoil;
        double X;
    };
    const TCase cases[] = {{true, 0, 420}, {true, 3, 417}, {false, 0, 380}, {false, 3, 377}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Right * 10 + c.Recoil);
        Rec_Clear();
        Player.Recoil = c.Recoil;
        DrawPlayerFigure(c.Right, 25, 20);
        EXPECT_EQ(CentreOf("Data/Weapons/Pistol.tga").X, c.X);
        EXPECT_EQ(CentreOf("Data/Weapons/Pistol.tga").Y, 318);
    }
}

// The mark's centre is the cursor itself. Its angle runs from the cursor point lowered by 22
// toward the screen centre 400, 300, with y pointing down: 600, 278 becomes 600, 300, which has
// the centre straight left, so 180.
TEST_F(PlayerFigure, TheMarkSitsOnTheCursorPointingAtTheScreenCentre)
{
    struct TCase {
        int32_t X, Y;
        int32_t Angle;
    };
    // The direction is taken from a point 22 pixels below the cursor.
    const TCase cases[] = {{600, 278, 180}, {400, 100, 90}, {100, 278, 0}, {400, 500, 270}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Angle);
        Rec_SetCursor(c.X, c.Y);
        ReadPointer();
        Rec_Clear();
        DrawPlayerFigure(true, 25, 20);
        const std::vector<TRecCall> mark = CallsOn("SSprite_Draw", "Data/Textures/mark.tga");
        ASSERT_EQ(mark.size(), 1u);
        EXPECT_EQ(mark[0].Num(1) + mark[0].Num(3) / 2, c.X);
        EXPECT_EQ(mark[0].Num(2) + mark[0].Num(4) / 2, c.Y);
        EXPECT_EQ(mark[0].Num(6), c.Angle);
        EXPECT_EQ(mark[0].Num(7), 1);
    }
}

// Right: the 64 by 16 flash at 398, 306 centres on 430, 314, that is grip 420 plus 12 minus kick
// 2, and 318 less 4. Left: 334 + 32 = 366, that is 380 minus 12 minus 2.
TEST_F(PlayerFigure, TheMuzzleFlashIsCentredOnTheMuzzle)
{
    // Pistol: barrel 12, grip offset 4. Facing right with the arms ahead the
    // grip is (420, 318); the muzzle lies 12 ahead less the kick, 4 up.
    Player.Recoil = 2;
    Player.MuzzleFlash = 2;
    DrawPlayerFigure(true, 25, 20);
    EXPECT_EQ(Rec_Strings("ASprite_Draw")[0], "ASprite_Draw(Data/Textures/fire.tga, 398, 306, 64, 16, 2, 255, 0, 1)");

    Rec_Clear();
    DrawPlayerFigure(false, 25, 20);
    // Facing left the grip is (380, 318) and the muzzle 12 further left, the kick pushing it on.
    EXPECT_EQ(Rec_Strings("ASprite_Draw")[0], "ASprite_Draw(Data/Textures/fire.tga, 334, 306, 64, 16, 2, 255, 180, 1)");
}

}  // namespace
