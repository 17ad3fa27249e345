// The HUD in the play frame: the status column, the weapon and medkit panels
// with the M key, and the texts anchored in the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys.h"
#include "play_fixture.h"
#include "scene.h"

namespace {

class Hud : public PlayFixture {
protected:
    void SetUp() override
    {
        StartGame(WallMap(12, 10, 5, 5));
        GameState = StatePlay;
    }

    // "text @x,y alpha" for every GUI text of the frame.
    static std::vector<std::string> Texts(void)
    {
        std::vector<std::string> out;
        for (const TRecText& t : Rec_GuiTexts())
            out.push_back(t.Text + " @" + std::to_string((int)t.X) + "," + std::to_string((int)t.Y) + " " +
                          std::to_string(t.Alpha));
        return out;
    }
    static bool HasText(const std::string& Text)
    {
        for (const std::string& t : Texts())
            if (t == Text)
                return true;
        return false;
    }
    // The filled rectangles whose top-left corner is (X, Y), as recorded.
    static Lines RectsAt(float X, float Y)
    {
        Lines out;
        for (const TRecCall& c : Rec_Named("Pr2D_Rect"))
            if (c.Num(0) == X && c.Num(1) == Y)
                out.push_back(c.Str());
        return out;
    }
};

TEST_F(Hud, AtTheStartOfARunTheStatusColumnReadsLevelZero)
{
    GameDraw();
    // Centred on x 74: a text of n characters starts at round(74 - 3.5 n - 1).
    EXPECT_TRUE(HasText("#0 уровень 0/600 @17,528 255")) << testing::PrintToString(Texts());
    EXPECT_TRUE(HasText("Здоровье 500/500 @17,560 255"));
    EXPECT_TRUE(HasText("Зомби  0/15 @34,496 255"));
    EXPECT_TRUE(HasText("ПМ @720,500 255"));
    EXPECT_TRUE(HasText("30 @702,583 255"));
    EXPECT_EQ(RectsAt(10, 548), (Lines{"Pr2D_Rect(10, 548, 128, 3, 3355443, 255, 1)",
                                       "Pr2D_Rect(10, 548, 0, 3, 16777215, 255, 1)"}));
    EXPECT_EQ(RectsAt(10, 580), (Lines{"Pr2D_Rect(10, 580, 128, 6, 3355443, 255, 1)",
                                       "Pr2D_Rect(10, 580, 128, 6, 16777215, 255, 1)"}));
    EXPECT_EQ(RectsAt(720, 586), (Lines{"Pr2D_Rect(720, 586, 64, 4, 3355443, 128, 1)",
                                        "Pr2D_Rect(720, 586, 64, 4, 16777215, 128, 1)"}));
    EXPECT_EQ(CallsOn("SSprite_Draw", "Data/Weapons/PistolThumb.tga").size(), 1u);
    // No medkit, no healing: neither the panel nor the bar.
    EXPECT_TRUE(CallsOn("SSprite_Draw", "Data/Textures/medkit.tga").empty());
    EXPECT_TRUE(RectsAt(10, 482).empty());
}

TEST_F(Hud, AnEmptyClipSaysEmptyLeftOfTheGaugeBackground)
{
    Player.Inventory[0].Rounds = 0;
    GameDraw();
    EXPECT_TRUE(HasText("пусто @681,583 255"));
    EXPECT_EQ(RectsAt(720, 586), (Lines{"Pr2D_Rect(720, 586, 64, 4, 3355443, 128, 1)"}));
}

TEST_F(Hud, SpareClipsShowAsPipsAndUnlimitedWeaponsAsTheMark)
{
    Player.Inventory[0] = {15, 2, 1};  // an Ak47 (4 clips at most) with 2 spare clips
    GameDraw();
    EXPECT_EQ(RectsAt(720, 586).back(), "Pr2D_Rect(720, 586, 32, 4, 16777215, 128, 1)");
    Lines pips;
    for (const TRecCall& c : Rec_Named("Pr2D_Rect"))
        if (c.Num(1) == 592)
            pips.push_back(c.Str());
    const std::string light = std::to_string(0xFFDDAD), dark = std::to_string(0x333333);
    EXPECT_EQ(pips, (Lines{"Pr2D_Rect(720, 592, 14.5, 4, " + light + ", 128, 1)",
                           "Pr2D_Rect(736.5, 592, 14.5, 4, " + light + ", 128, 1)",
                           "Pr2D_Rect(753, 592, 14.5, 4, " + dark + ", 128, 1)",
                           "Pr2D_Rect(769.5, 592, 14.5, 4, " + dark + ", 128, 1)"}));
    EXPECT_EQ(Rec_Strings("Pr2D_Line").size(), 100u + 4u);  // the rain, then one edge a pip
    EXPECT_EQ(Rec_Strings("Pr2D_Line").back(), "Pr2D_Line(769.5, 592, 785, 592, " + std::to_string(0xAAAAAA) + ", 128, 1)");
    EXPECT_TRUE(CallsOn("SSprite_Draw", "Data/Textures/unlim.tga").empty());

    Rec_Clear();
    Player.Inventory[0] = {30, 0, 0};  // the pistol
    GameDraw();
    EXPECT_EQ(RectsAt(720, 592), (Lines{"Pr2D_Rect(720, 592, 64, 4, " + std::to_string(0x8787FF) + ", 128, 1)"}));
    const std::vector<TRecCall> mark = CallsOn("SSprite_Draw", "Data/Textures/unlim.tga");
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(mark[0].Str(), "SSprite_Draw(Data/Textures/unlim.tga, 742, 592, 21, 4, 255, 0, 1)");
}

TEST_F(Hud, TheHealingBarShrinksWithTheHealTimer)
{
    struct TCase {
        int32_t HealTimer;
        int32_t Width;
    };
    const TCase cases[] = {{1, 0}, {2, 0}, {3, 1}, {300, 64}, {600, 128}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.HealTimer);
        Rec_Clear();
        Player.HealTimer = c.HealTimer;
        GameDraw();
        EXPECT_TRUE(HasText("Аптечка @48,462 255"));
        EXPECT_EQ(RectsAt(10, 482), (Lines{"Pr2D_Rect(10, 482, 128, 3, 3355443, 255, 1)",
                                           "Pr2D_Rect(10, 482, " + std::to_string(c.Width) + ", 3, 16777215, 255, 1)"}));
    }
}

TEST_F(Hud, FloatingTextsFadeFromHalfOpacity)
{
    FloatTexts[0] = {5, 400, 5.0f, 2.0f};
    FloatTexts[1] = {2, 200, 5.0f, 3.0f};
    FloatTexts[2] = {1, 1, 5.0f, 4.0f};
    FloatTextCount = 3;
    GameDraw();
    // The player at (5, 5) puts world (5, y) at screen (400, 16 y + 220).
    EXPECT_TRUE(HasText("Новый уровень! @350,252 128")) << testing::PrintToString(Texts());
    EXPECT_TRUE(HasText("Стелс-хэдшот, x2 @343,268 64"));
    EXPECT_TRUE(HasText("Хэдшот всухую, x1.5 @332,284 0"));
}

TEST_F(Hud, MUsesAMedkitWhileThePanelIsShown)
{
    Player.Medkits = 1;
    Rec_PressKey(KeyM);
    GameDraw();
    // The panel of this frame still shows the medkit that the key uses.
    EXPECT_EQ(CallsOn("SSprite_Draw", "Data/Textures/medkit.tga")[0].Str(),
              "SSprite_Draw(Data/Textures/medkit.tga, 660, 528, 48, 48, 255, 0, 1)");
    EXPECT_TRUE(HasText("1 @678,544 255"));
    EXPECT_EQ(Player.Medkits, 0);
    EXPECT_EQ(Player.HealTimer, 600);
    // The key acts once the frame is drawn: the healing bar shows from the next.
    EXPECT_FALSE(HasText("Аптечка @48,462 255"));
    Rec_Clear();
    GameDraw();
    EXPECT_TRUE(HasText("Аптечка @48,462 255"));
    EXPECT_TRUE(CallsOn("SSprite_Draw", "Data/Textures/medkit.tga").empty());

    Rec_Clear();
    Player.HealTimer = 200;
    Rec_PressKey(KeyM);
    GameDraw();
    EXPECT_TRUE(CallsOn("SSprite_Draw", "Data/Textures/medkit.tga").empty());
    EXPECT_EQ(Player.HealTimer, 200);
    EXPECT_EQ(Player.Medkits, 0);
}

TEST_F(Hud, ASecondMedkitRestartsTheHealing)
{
    Player.Medkits = 2;
    Player.HealTimer = 123;
    Rec_PressKey(KeyM);
    GameDraw();
    EXPECT_EQ(Player.HealTimer, 600);
    EXPECT_EQ(Player.Medkits, 1);
    // Without a press nothing is used.
    GameDraw();
    EXPECT_EQ(Player.Medkits, 1);
}

TEST_F(Hud, TheLastClipWarningShowsOnlyForALimitedWeaponOutOfClips)
{
    struct TCase {
        int32_t Weapon, Clips, Reloading;
        bool Shown;
    };
    const TCase cases[] = {
        {1, 0, 1, true},
        {1, 1, 1, false},
        {1, 0, 0, false},
        {0, 0, 1, false},   // the pistol reloads for ever
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Weapon * 100 + c.Clips * 10 + c.Reloading);
        Rec_Clear();
        Player.Inventory[0] = {0, c.Clips, c.Weapon};
        Player.Reloading = c.Reloading;
        GameDraw();
        // 35 characters centred on the player's screen x 400, 64 pixels above his feet at y 300.
        EXPECT_EQ(HasText("Последняя обойма! Берегите патроны! @276,236 255"), c.Shown);
    }
}

}  // namespace
