// The play frame's world layers: view origin, tile window, walls, pickups,
// the black frame, lifts, the grenade preview, effects, and their order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow.h"
#include "kesta_bind.h"
#include "play_fixture.h"
#include "scene.h"
#include "u_const.h"

namespace {

// Base fixture for the play-frame tests; each test builds its map from text rows through Play.
class Scene : public PlayFixture {
protected:
    void Play(const std::vector<std::string>& Rows)
    {
        StartGame(Rows);
        // The state is set after StartGame so GameDraw draws the play frame, whatever state
        // StartGame leaves.
        GameState = StatePlay;
    }
};

TEST_F(Scene, TheViewOriginPutsThePlayerAtTheScreenCentre)
{
    Play(WallMap(12, 10, 5, 5));
    struct TCase {
        float X, Y;
        int32_t OriginX, OriginY;
    };
    // Each row fits an origin of 400 - 16·X by 300 - 16·Y, rounded half to even: at (5, 5) that is
    // 400 - 80 = 320 and 300 - 80 = 220.
    const TCase cases[] = {
        {5.0f, 5.0f, 320, 220},
        {10.53125f, 2.25f, 232, 264},    // 231.5 and 264 to the even neighbour
        {0.03125f, 0.09375f, 400, 298},  // 399.5 to 400, 298.5 to 298
    };
    for (const TCase& c : cases) {
        Player.X = c.X;
        Player.Y = c.Y;
        // The origin is checked only after a draw, since GameDraw is what sets it in these tests.
        GameDraw();
        EXPECT_EQ(ViewOriginX, c.OriginX);
        EXPECT_EQ(ViewOriginY, c.OriginY);
    }
}

TEST_F(Scene, NearTheMapCornerTheWindowStartsAtColumnAndRowZero)
{
    Play(WallMap(120, 90, 2, 3));
    GameDraw();
    // The player stands at column 2, row 3, so the origin is 400 - 32 = 368 by 300 - 48 = 252.
    ASSERT_EQ(ViewOriginX, 368);
    ASSERT_EQ(ViewOriginY, 252);
    const std::vector<TRecCall> walls = CallsOn("ASprite_Draw", "Data/Textures/world.tga");
    // Columns 0..52, rows 0..40, less the player's floor cell; row by row from the top.
    ASSERT_EQ(walls.size(), 53u * 41u - 1u);
    // A 32-pixel wall sprite sits 8 px up and left of its 16-pixel cell, so cell (0, 0) lands at
    // 368 - 8 = 360 by 252 - 8 = 244, in frame 3 at full alpha.
    EXPECT_EQ(walls.front().Str(), "ASprite_Draw(Data/Textures/world.tga, 360, 244, 32, 32, 3, 255, 0, 1)");
    EXPECT_EQ(walls[1].Num(1), 360 + 16);
    // Index 53 is the first wall of row 1, because row 0 holds 53 walls.
    EXPECT_EQ(walls[53].Num(2), 244 + 16);
    // The last wall is column 52, row 40: 360 + 52·16 = 1192 and 244 + 40·16 = 884.
    EXPECT_EQ(walls.back().Str(), "ASprite_Draw(Data/Textures/world.tga, 1192, 884, 32, 32, 3, 255, 0, 1)");

    // The frame hides the space above and left of the map.
    Lines black;
    // Num(4) is the rectangle's colour; the frame's four bands are the only black rectangles in
    // this frame.
    for (const TRecCall& c : Rec_Named("Pr2D_Rect"))
        if (c.Num(4) == 0)
            black.push_back(c.Str());
    // The map covers 120·16 = 1920 by 90·16 = 1440 px from (368, 252); the bands are 300 px tall
    // above and below it, and the side bands are 400 px wide and reach 600 px past its top and
    // bottom, from -348 to 2292.
    EXPECT_EQ(black, (Lines{"Pr2D_Rect(368, 1692, 1920, 300, 0, 255, 1)",
                            "Pr2D_Rect(368, -48, 1920, 300, 0, 255, 1)",
                            "Pr2D_Rect(-32, -348, 400, 2640, 0, 255, 1)",
                            "Pr2D_Rect(2288, -348, 400, 2640, 0, 255, 1)"}));
}

TEST_F(Scene, TheWindowIsAtMost101By75CellsAndASmallMapIsDrawnWhole)
{
    struct TCase {
        int32_t W, H, C, R;
        size_t Walls;
    };
    // The window reaches 50 columns and 37 rows either side of the player, clipped to the map: at
    // (100, 75) that is columns 50..150 and rows 38..112, a full 101 by 75; the 5 by 4 map gives
    // its 20 cells less the player's, and the 1 by 1 map holds only the player's cell.
    const TCase cases[] = {
        {200, 150, 100, 75, 101u * 75u - 1u},
        {200, 150, 199, 149, 51u * 38u - 1u},   // the far corner: columns 149..199, rows 112..149
        {5, 4, 1, 1, 19u},
        {1, 1, 0, 0, 0u},
    };
    for (const TCase& c : cases) {
        // Folds the map width and the player's column into one traced number.
        SCOPED_TRACE(c.W * 1000 + c.C);
        Play(WallMap(c.W, c.H, c.C, c.R));
        GameDraw();
        EXPECT_EQ(CallsOn("ASprite_Draw", "Data/Textures/world.tga").size(), c.Walls);
        // Runs the fixture's teardown by hand between cases, as separate tests would; gtest still
        // calls it once more after the test.
        TearDown();
    }
}

TEST_F(Scene, WallsFadeTowardsAlpha75AsTheirHitPointsGo)
{
    Play({"P#B"});
    struct TCase {
        int32_t Column, Value, Frame, Alpha;
    };
    // Alpha is 75 + 180·Value/full, rounded half to even, where full is 100 for the '#' wall
    // (frame 3) and 90000 for the 'B' wall (frame 1): 50 gives 75 + 90 = 165, and 1 gives 75 +
    // 1.8, which rounds to 77.
    const TCase cases[] = {
        {1, 100, 3, 255},
        {1, 50, 3, 165},
        {1, 1, 3, 77},
        {1, 0, 3, 75},
        {2, 90000, 1, 255},
        {2, 45000, 1, 165},
        {2, 250, 1, 75},    // 180 * 250 / 90000 = 0.5: the tie goes to 0
        {2, 750, 1, 77},    // 1.5 goes to 2
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        Rec_Clear();
        // Only the column under test changes; the other wall keeps its value from setup or from an
        // earlier case.
        MapCell(c.Column, 0).Value = c.Value;
        GameDraw();
        const std::vector<TRecCall> walls = CallsOn("ASprite_Draw", "Data/Textures/world.tga");
        // Two walls, as the player's cell draws none.
        ASSERT_EQ(walls.size(), 2u);
        // Walls come in column order, so column 1 is index 0 and column 2 is index 1.
        const TRecCall& w = walls[c.Column - 1];
        EXPECT_EQ(w.Num(5), c.Frame);
        EXPECT_EQ(w.Num(6), c.Alpha);
    }
}

TEST_F(Scene, PickupsLieCentredInTheirCellsAndBoxesShowTheirClips)
{
    // 'w' lies at column 1, 'a' at column 2 and 'm' at column 3 of row 0.
    Play({"Pwam"});
    // The texture sizes are set before drawing so that centring can be checked against known
    // widths and heights.
    Rec_SetTextureSize("Data/Weapons/Ak47.tga", 40, 12);
    Rec_SetTextureSize("Data/Textures/antidot.tga", 10, 14);
    GameDraw();
    // The player at (0, 0): the view origin is (400, 300).
    EXPECT_EQ(CallsOn("SSprite_Draw", "Data/Weapons/Ak47.tga")[0].Str(),
              "SSprite_Draw(Data/Weapons/Ak47.tga, 404, 302, 40, 12, 255, -60, 1)");
    // Cell centres are at origin + 16·column + 8: the Ak47 centres on 424 by 308, so its 40 by 12
    // sprite starts at 404 by 302, turned -60; the antidote at column 2 centres on 440 by 308, so
    // it starts at 435 by 301.
    EXPECT_EQ(CallsOn("SSprite_Draw", "Data/Textures/antidot.tga")[0].Str(),
              "SSprite_Draw(Data/Textures/antidot.tga, 435, 301, 10, 14, 255, 0, 1)");
    // The count is written before the box is drawn.
    EXPECT_LT(FirstCall([](const TRecCall& c) { return FirstArg(c) == "Data/Gui/Thefont.tga"; }),
              FirstCall([](const TRecCall& c) { return FirstArg(c) == "Data/Textures/mgz.tga"; }));
    // The box is drawn at its cell's corner, 400 + 48 = 448 by 300, as a 16 by 16 sprite in frame
    // 2.
    EXPECT_EQ(CallsOn("ASprite_Draw", "Data/Textures/mgz.tga")[0].Str(),
              "ASprite_Draw(Data/Textures/mgz.tga, 448, 300, 16, 16, 2, 255, 0, 1)");
    const std::vector<TRecText> texts = Rec_GuiTexts();
    ASSERT_FALSE(texts.empty());
    // The clip count sits 16 px above the box, at 448 by 284.
    EXPECT_EQ(texts[0].Text, "4");
    EXPECT_EQ(texts[0].X, 448);
    EXPECT_EQ(texts[0].Y, 284);
}

TEST_F(Scene, TheLightningFlashFadesOverTenTicks)
{
    Play(WallMap(12, 10, 5, 5));
    // Each alpha is 25.5·timer rounded half to even: 25.5 gives 26, 76.5 gives 76 and 127.5 gives
    // 128.
    const int32_t alphas[] = {0, 26, 51, 76, 102, 128, 153, 178, 204, 230};
    for (int32_t timer = 0; timer <= 11; timer++) {
        SCOPED_TRACE(timer);
        Rec_Clear();
        LightningTimer = timer;
        GameDraw();
        Lines flash;
        // The flash is the only 800 by 600 rectangle in the frame.
        for (const TRecCall& c : Rec_Named("Pr2D_Rect"))
            if (c.Num(2) == 800 && c.Num(3) == 600)
                flash.push_back(c.Str());
        // Timers of 10 and over draw no flash at all.
        if (timer >= 10)
            EXPECT_TRUE(flash.empty());
        else
            EXPECT_EQ(flash, (Lines{"Pr2D_Rect(0, 0, 800, 600, 16777215, " + std::to_string(alphas[timer]) + ", 1)"}));
    }
}

// A lift at column 3, row 4 with its upper stop three rows up; the player
// stands two tiles right of its bottom stop.
class Lift : public Scene {
protected:
    // Every Lift test starts from this map; the asserts check that 'L' with 'T' three rows above
    // makes a single lift of height 3.
    void SetUp() override
    {
        Play({"........",
              "...T....",
              "........",
              "........",
              "...L.P..",
              "########"});
        ASSERT_EQ(LiftCount, 1);
        ASSERT_EQ(Lifts[0].Height, 3);
    }
    // Index of the first recorded call with this name and first argument, used to compare draw
    // order.
    static int32_t IndexOf(const std::string& Name, const std::string& Path)
    {
        return FirstCall([&](const TRecCall& c) { return c.Name == Name && FirstArg(c) == Path; });
    }
    // Index of the last recorded call of any name whose first argument is Path, or -1 if there is
    // none.
    static int32_t LastIndexOf(const std::string& Path)
    {
        int32_t last = -1;
        for (size_t i = 0; i < Rec_Calls().size(); i++)
            if (FirstArg(Rec_Calls()[i]) == Path)
                last = (int32_t)i;
        return last;
    }
    static int32_t PromptIndex(void)
    {
        // The prompt's first glyph, "Н", is frame 0xCD - 31.
        return FirstCall([](const TRecCall& c) {
            return c.Name == "ASprite_Draw" && FirstArg(c) == "Data/Gui/Thefont.tga" && c.Num(5) == 0xCD - 31;
        });
    }
};

TEST_F(Lift, TheShaftAndCabinComeBeforeThePlayerAndTheDoorsAfter)
{
    struct TCase {
        int32_t State;
        float Doors, Travel;
        bool AtTop;
        Lines Doors_;
        int32_t CabinY;
    };
    // With the player at (5, 4) the origin is 320 by 236; the cabin's bottom is row 4's floor
    // line, 236 + 80 = 316, so at the bottom it starts at 316 - 96 = 220, at the top 48 px higher
    // at 172, and with Travel 0.5 halfway between at 196. Doors are 40·Doors wide, one at the
    // cabin's left edge and one at its right edge (336 + 80 - 20 = 396); state 3 draws them with a
    // single STile_Draw.
    const TCase cases[] = {
        {0, 0, 0, false, {}, 220},
        {2, 0.5f, 0, false,
         {"SSprite_Draw(Data/Textures/liftdoor.tga, 336, 220, 20, 96, 255, 0, 1)",
          "SSprite_Draw(Data/Textures/liftdoor.tga, 396, 220, 20, 96, 255, 0, 1)"}, 220},
        {1, 0.3125f, 0, true,   // 12.5 rounds to 12
         {"SSprite_Draw(Data/Textures/liftdoor.tga, 336, 172, 12, 96, 255, 0, 1)",
          "SSprite_Draw(Data/Textures/liftdoor.tga, 404, 172, 12, 96, 255, 0, 1)"}, 172},
        {3, 0, 0.5f, false, {"STile_Draw(Data/Textures/liftdoor.tga, 336, 196, 40, 96, 2, 1, 255, 1)"}, 196},
        {0, 0, 0, true, {}, 172},
    };
    for (const TCase& c : cases) {
        // The trace key tells the bottom and top rows of the same state apart.
        SCOPED_TRACE(c.State * 10 + c.AtTop);
        Rec_Clear();
        // Every lift field is set in each case, so no case inherits values from the one before.
        Lifts[0].State = c.State;
        Lifts[0].Doors = c.Doors;
        Lifts[0].Travel = c.Travel;
        Lifts[0].AtTop = c.AtTop;
        GameDraw();
        ASSERT_EQ(ViewOriginX, 320);
        ASSERT_EQ(ViewOriginY, 236);
        // The shaft is the same single tile call in every case, whatever the cabin's state.
        EXPECT_EQ(Rec_Strings("STile_Draw")[0], "STile_Draw(Data/Textures/lifttunnel.tga, 336, 268, 80, 16, 1, 3, 255, 1)");
        EXPECT_EQ(CallsOn("SSprite_Draw", "Data/Textures/lift.tga")[0].Str(),
                  "SSprite_Draw(Data/Textures/lift.tga, 336, " + std::to_string(c.CabinY) + ", 80, 96, 255, 0, 1)");
        Lines doors;
        for (const TRecCall& call : Rec_Calls())
            if (FirstArg(call) == "Data/Textures/liftdoor.tga")
                doors.push_back(call.Str());
        EXPECT_EQ(doors, c.Doors_);

        const int32_t cabin = IndexOf("SSprite_Draw", "Data/Textures/lift.tga");
        const int32_t head = IndexOf("SSprite_Draw", "Data/Textures/ghead.tga");
        // The cabin must be drawn before the player's head, so the player shows in front of it.
        EXPECT_LT(cabin, head);
        // The doors cover the whole player, his near forearm (drawn last) included.
        if (!c.Doors_.empty()) {
            // State 3 draws its doors with STile_Draw and the other states with SSprite_Draw;
            // either way the first door must follow the player's last palm call.
            EXPECT_GT(IndexOf(c.State == 3 ? "STile_Draw" : "SSprite_Draw", "Data/Textures/liftdoor.tga"),
                      LastIndexOf("Data/Textures/gpalm.tga"));
        }
    }
}

TEST_F(Lift, ThePromptShowsWithinTwoTilesOfTheStopTheCabinWaitsAt)
{
    struct TCase {
        float PlayerX, PlayerY;
        bool AtTop;
        bool Shown;
    };
    // The waiting stop is column 3, row 4 when the cabin is below, or row 1 when it is at the top;
    // a distance of exactly 2 tiles still shows the prompt, 2.01 does not, and (4, 1) is 1 tile
    // from the upper stop.
    const TCase cases[] = {
        {5, 4, false, true},    // exactly 2 tiles
        {5.01f, 4, false, false},
        {5, 4, true, false},    // the stop is up at row 1
        {4, 1, true, true},
    };
    for (const TCase& c : cases) {
        // Packs the position and AtTop into one traced number.
        SCOPED_TRACE(c.PlayerX * 100 + c.PlayerY * 10 + c.AtTop);
        Rec_Clear();
        Player.X = c.PlayerX;
        Player.Y = c.PlayerY;
        Lifts[0].AtTop = c.AtTop;
        // State 2 with Doors 0.5 draws two door sprites, and the prompt must come right after the
        // last of them.
        Lifts[0].State = 2;
        Lifts[0].Doors = 0.5f;
        GameDraw();
        const int32_t prompt = PromptIndex();
        EXPECT_EQ(prompt >= 0, c.Shown);
        if (!c.Shown)
            continue;
        // Right after the doors, before the grenade preview and the zombies.
        EXPECT_EQ(prompt, LastIndexOf("Data/Textures/liftdoor.tga") + 1);
        const int32_t originX = ViewOriginX, originY = ViewOriginY;
        const std::vector<TRecText> texts = Rec_GuiTexts();
        bool found = false;
        for (const TRecText& t : texts)
            if (t.Text == "Нажмите ПКМ, чтобы поехать.") {
                found = true;
                // 27 characters centred on the column's left edge, top on the stop's floor line.
                EXPECT_EQ(t.X, std::nearbyint(16 * 3 + originX - 94.5 - 1));
                EXPECT_EQ(t.Y, 16 * (4 + 1 - 3 * c.AtTop) + originY);
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(Scene, EffectsAreDrawnFromTheirListsWithTheirFades)
{
    Play(WallMap(12, 10, 5, 5));  // view origin (320, 220)
    // The particle at (2, 3) tiles is drawn at 320 + 32 = 352 by 220 + 48 = 268; its second
    // circle, at half the radius, matches its position less three times its velocity, (2 - 0.75, 3
    // + 0.375) tiles, or 340 by 274.
    Particles[0] = {2.0f, 3.0f, 0.25f, -0.125f, 8, 16, 0xFF, 3};
    ParticleCount = 1;
    // The gib at (4, 6) centres its 12 by 6 sprite on 384 by 316, so it starts at 378 by 313,
    // turned 33, at alpha 128 with 500 life left.
    Gibs[0] = {ZombieClasses[1].PalmTex, 4.0f, 6.0f, 0, 0, 33, false, 500};
    GibCount = 1;
    Rec_SetTextureSize("Data/Zombie/Vorkanth/gpalm.tga", 12, 6);
    // Smoke coordinates are world pixels, not tiles: 320 + 100 - 4 = 416 and 220 + 50 - 4 = 266
    // for an 8 by 8 sprite in frame 3.
    SmokePuffs[0] = {100, 50, 10, 3};
    SmokePuffCount = 1;
    Bullets[0] = {1.0f, 1.0f, 0, 0, -1, 1000};  // just fired: no tracer yet
    // The second bullet at (2, 1), facing 90, draws a tracer from 352 by 236 straight up 64 px to
    // 172; tracers are the only lines at alpha 128.
    Bullets[1] = {2.0f, 1.0f, 90, 0, -1, 999};
    BulletCount = 2;
    // The grenade at (3, 2) centres its 8 by 10 sprite on 368 by 252, so it starts at 364 by 247,
    // turned 45.
    Grenades[0] = {3.0f, 2.0f, 0, 0, 45};
    GrenadeCount = 1;
    Rec_SetTextureSize("Data/Textures/granade.tga", 8, 10);
    GameDraw();

    EXPECT_EQ(Rec_Strings("Pr2D_Circle"), (Lines{"Pr2D_Circle(352, 268, 3, 255, 128, 6, 1)",
                                                 "Pr2D_Circle(340, 274, 1.5, 255, 128, 6, 1)"}));
    EXPECT_EQ(CallsOn("SSprite_Draw", "Data/Zombie/Vorkanth/gpalm.tga")[0].Str(),
              "SSprite_Draw(Data/Zombie/Vorkanth/gpalm.tga, 378, 313, 12, 6, 128, 33, 1)");
    EXPECT_EQ(CallsOn("ASprite_Draw", "Data/Textures/smoke.tga")[0].Str(),
              "ASprite_Draw(Data/Textures/smoke.tga, 416, 266, 8, 8, 3, 102, 0, 1)");
    Lines tracers;
    for (const TRecCall& c : Rec_Named("Pr2D_Line"))
        if (c.Num(5) == 128)
            tracers.push_back(c.Str());
    EXPECT_EQ(tracers, (Lines{"Pr2D_Line(352, 236, 352, 172, 16777215, 128, 0)"}));
    EXPECT_EQ(CallsOn("SSprite_Draw", "Data/Textures/granade.tga")[0].Str(),
              "SSprite_Draw(Data/Textures/granade.tga, 364, 247, 8, 10, 255, 45, 1)");
    // Rain: every drop, in screen pixels.
    const std::vector<TRecCall> rain = Rec_Named("Pr2D_Line");
    // At least 100, because tracers also use Pr2D_Line.
    ASSERT_GE(rain.size(), 100u);
    EXPECT_EQ(rain[0].Str(), "Pr2D_Line(" + std::to_string(RainDrops[0].X) + ", " + std::to_string(RainDrops[0].Y) +
                                 ", " + std::to_string(RainDrops[0].X + 40) + ", " +
                                 std::to_string(RainDrops[0].Y + 80) + ", 11184810, 32, 0)");
}

TEST_F(Scene, EmptyListsDrawNothing)
{
    Play(WallMap(12, 10, 5, 5));
    GameDraw();
    EXPECT_TRUE(Rec_Named("Pr2D_Circle").empty());
    EXPECT_TRUE(Rec_Named("Pr2D_Pixel").empty());  // the pistol throws nothing
    EXPECT_TRUE(CallsOn("ASprite_Draw", "Data/Textures/smoke.tga").empty());
    EXPECT_TRUE(CallsOn("SSprite_Draw", "Data/Textures/granade.tga").empty());
    // With no bullets, the 100 rain drops are the only lines.
    EXPECT_EQ(Rec_Named("Pr2D_Line").size(), 100u);  // the rain alone
    // Only the player's head; no zombie is drawn.
    EXPECT_EQ(CallsOn("SSprite_Draw", "Data/Textures/ghead.tga").size(), 1u);
}

// The player holds a grenade; the arms are in their start pose (all angles 0).
class Preview : public Scene {
protected:
    // Slot 0 gets the grenade entry {1, 0, 3} that makes the preview show.
    void Hold(void) { Player.Inventory[0] = {1, 0, 3}; }
    // The preview's dots are the frame's only Pr2D_Pixel calls.
    static std::vector<TRecCall> Dots(void) { return Rec_Named("Pr2D_Pixel"); }
};

TEST_F(Preview, TheDotsFollowTheThrowUntilTheFirstSolidPoint)
{
    Play({"..........",
          "..........",
          "..........",
          "..........",
          ".....P....",
          "##########"});
    Hold();
    // The player's screen point is 400 by 300, so this cursor lies 300 px to his right on the same
    // row.
    Rec_SetCursor(700, 300);
    ReadPointer();  // the pointer as a tick reads it; a tick would turn the arms
    // Clearing after ReadPointer leaves only the draw's calls in the record.
    Rec_Clear();
    GameDraw();
    const std::vector<TRecCall> dots = Dots();
    ASSERT_GE(dots.size(), 2u);
    // Muzzle (124, 56) world pixels: start (7.75, 2.35) tiles, first step 0.2 to the right.
    EXPECT_NEAR(dots[0].Num(0), 16 * 7.95 + ViewOriginX, 1e-3);
    EXPECT_NEAR(dots[0].Num(1), 16 * 2.35 + ViewOriginY, 1e-3);
    EXPECT_EQ(dots[0].Num(2), 0x33FF33);
    EXPECT_EQ(dots[0].Num(3), 255);
    // Every dot but the last is in the open; the last is in a wall or off the map.
    for (size_t i = 0; i < dots.size(); i++) {
        // Screen positions go back to tiles by removing the origin and dividing by 16.
        const float x = (float)((dots[i].Num(0) - ViewOriginX) / 16), y = (float)((dots[i].Num(1) - ViewOriginY) / 16);
        EXPECT_EQ(IsWall(x, y), i + 1 == dots.size()) << i;
    }
    // The arc falls: later dots lie lower.
    EXPECT_GT(dots.back().Num(1), dots[0].Num(1));
}

TEST_F(Preview, AWallRightAtTheMuzzleTakesExactlyOneDot)
{
    // The wall at column 7, row 2 holds both the muzzle start (7.75, 2.35) and the first dot
    // (7.95, 2.35), so the first dot is already solid and ends the arc.
    Play({"..........",
          "..........",
          ".......#..",
          "..........",
          ".....P....",
          "##########"});
    Hold();
    Rec_SetCursor(700, 300);
    ReadPointer();
    Rec_Clear();
    GameDraw();
    EXPECT_EQ(Dots().size(), 1u);
}

TEST_F(Preview, ACursorRightAboveThePlayerThrowsLeft)
{
    Play({"..........",
          "..........",
          "..........",
          "..........",
          ".....P....",
          "##########"});
    Hold();
    // The first draw sets the origin, which the cursor's x depends on.
    GameDraw();  // sets the view origin
    // The cursor sits at the player's screen x, far above him, so the aim has no rightward part.
    Rec_SetCursor((int32_t)(16 * Player.X) + ViewOriginX, 100);
    ReadPointer();
    Rec_Clear();
    GameDraw();
    const std::vector<TRecCall> dots = Dots();
    ASSERT_GE(dots.size(), 2u);
    // The dots move left, and the first already lies left of the screen centre at 400.
    EXPECT_LT(dots[1].Num(0), dots[0].Num(0));
    EXPECT_LT(dots[0].Num(0), 400);
}

TEST_F(Scene, ThePlayLayersComeInTheirPaintersOrder)
{
    // The lift runs from row 4 up to row 1 at column 3, and the wall at column 7 stands beside the
    // zombie's cell.
    Play({"..........",
          "...T......",
          "..........",
          "..........",
          "...L.P.#..",
          "##########"});
    Particles[0] = {2.0f, 3.0f, 0, 0, 8, 16, 0xFF, 3};
    ParticleCount = 1;
    LightningTimer = 5;
    Player.Medkits = 1;
    Player.Inventory[0] = {1, 0, 3};  // a grenade: the preview shows
    Lifts[0].State = 2;
    Lifts[0].Doors = 0.5f;
    // The zombie is reset to default fields before it is placed at (7, 4).
    Zombies[0] = {};
    Zombies[0].X = 7.0f;
    Zombies[0].Y = 4.0f;
    ZombieCount = 1;
    Gibs[0] = {ZombieClasses[1].PalmTex, 4.0f, 3.0f, 0, 0, 0, false, 1000};
    GibCount = 1;
    Player.HealTimer = 300;
    FloatTexts[0] = {5, 300, 5.0f, 2.0f};
    FloatTextCount = 1;
    SmokePuffs[0] = {100, 50, 10, 3};
    SmokePuffCount = 1;
    Bullets[0] = {2.0f, 1.0f, 0, 0, -1, 999};
    BulletCount = 1;
    Grenades[0] = {3.0f, 2.0f, 0, 0, 45};
    GrenadeCount = 1;
    GameDraw();

    // Finds the first call with this name and first argument.
    auto on = [](const char* Name, const char* Path) {
        return FirstCall([=](const TRecCall& c) { return c.Name == Name && FirstArg(c) == Path; });
    };
    // HUD bars are told apart by their top-left corner, all at x 10.
    auto rect = [](float X, float Y) {
        return FirstCall([=](const TRecCall& c) { return c.Name == "Pr2D_Rect" && c.Num(0) == X && c.Num(1) == Y; });
    };
    // Each marker is the first recorded call of its layer; the steps are listed in the order the
    // frame must draw them.
    const std::vector<std::pair<std::string, int32_t>> steps = {
        {"particles", FirstCall([](const TRecCall& c) { return c.Name == "Pr2D_Circle"; })},
        {"rain", FirstCall([](const TRecCall& c) { return c.Name == "Pr2D_Line" && c.Num(5) == 32; })},
        {"flash", FirstCall([](const TRecCall& c) { return c.Name == "Pr2D_Rect" && c.Num(2) == 800; })},
        {"tiles", on("ASprite_Draw", "Data/Textures/world.tga")},
        {"frame", FirstCall([](const TRecCall& c) { return c.Name == "Pr2D_Rect" && c.Num(4) == 0; })},
        {"medkit panel", on("SSprite_Draw", "Data/Textures/medkit.tga")},
        {"weapon panel", on("SSprite_Draw", "Data/Weapons/HEThumb.tga")},
        {"shafts", on("STile_Draw", "Data/Textures/lifttunnel.tga")},
        {"player", on("SSprite_Draw", "Data/Textures/ghead.tga")},
        {"doors", on("SSprite_Draw", "Data/Textures/liftdoor.tga")},
        {"preview", FirstCall([](const TRecCall& c) { return c.Name == "Pr2D_Pixel"; })},
        {"zombies", on("SSprite_Draw", "Data/Zombie/Ossmarch/ghead.tga")},
        {"gibs", on("SSprite_Draw", "Data/Zombie/Vorkanth/gpalm.tga")},
        {"healing", rect(10, 482)},
        {"zombie counter", rect(10, 516)},
        {"floating texts", FirstCall([](const TRecCall& c) { return c.Name == "ASprite_Draw" && c.Num(6) == 96; })},
        {"level", rect(10, 548)},
        {"health", rect(10, 580)},
        {"smoke", on("ASprite_Draw", "Data/Textures/smoke.tga")},
        {"tracers", FirstCall([](const TRecCall& c) { return c.Name == "Pr2D_Line" && c.Num(5) == 128; })},
        {"grenades", on("SSprite_Draw", "Data/Textures/granade.tga")},
    };
    // Every marker must be found, and each must come strictly after the one before it.
    for (size_t i = 0; i < steps.size(); i++) {
        EXPECT_GE(steps[i].second, 0) << steps[i].first;
        if (i > 0) {
            EXPECT_LT(steps[i - 1].second, steps[i].second) << steps[i - 1].first << " before " << steps[i].first;
        }
    }
    // Nothing is drawn over the grenades.
    EXPECT_EQ(Rec_Strings("SSprite_Draw").back(), CallsOn("SSprite_Draw", "Data/Textures/granade.tga")[0].Str());
}

TEST_F(Scene, TheLastClipWarningLiesBetweenTheGibsAndTheHealingBar)
{
    Play(WallMap(12, 10, 5, 5));
    // Slot 0 holds {0, 0, 1} while reloading, the setup under which this frame draws the warning.
    Player.Inventory[0] = {0, 0, 1};
    Player.Reloading = 1;
    Player.HealTimer = 300;
    Gibs[0] = {ZombieClasses[1].PalmTex, 4.0f, 3.0f, 0, 0, 0, false, 1000};
    GibCount = 1;
    GameDraw();
    const int32_t gib = FirstCall([](const TRecCall& c) { return FirstArg(c) == "Data/Zombie/Vorkanth/gpalm.tga"; });
    // The warning's first glyph, "П", is frame 0xCF - 31, drawn at y 236 + 4.
    const int32_t warning = FirstCall([](const TRecCall& c) {
        return c.Name == "ASprite_Draw" && FirstArg(c) == "Data/Gui/Thefont.tga" && c.Num(5) == 0xCF - 31 && c.Num(2) == 240;
    });
    // The healing bar is the rectangle at y 482, as in the layer-order test.
    const int32_t healing = FirstCall([](const TRecCall& c) { return c.Name == "Pr2D_Rect" && c.Num(1) == 482; });
    EXPECT_LT(gib, warning);
    EXPECT_LT(warning, healing);
}

}  // namespace
