// Held play: P and the Pause key hold the world still and let it go on; a
// window that loses the focus holds it until the player goes on; while held
// nothing moves, no slow timer runs, sounds hold, and the frame is the
// frozen play frame dimmed with the word and the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ambient.h"
#include "keys.h"
#include "game_start.h"
#include "play_fixture.h"
#include "scene.h"
#include "world_hash.h"

namespace {

class Pause : public SeededPlayFixture {
protected:
    Pause() : SeededPlayFixture(7) {}

    void SetUp() override
    {
        StartGame({"##################",
                   "#................#",
                   "#..s..........s..#",
                   "#P...............#",
                   "##################"});
        GameState = StatePlay;
        Player.Difficulty = 2;
        // A world in motion: zombies, a shot in the air, a streak counting
        // down, a medkit healing, the rain, the next lightning.
        PlaceZombie(0, 8, 3);
        AddBullet(WeaponPistol, 3, 2.2f);
        Player.ComboTimer = 3;
        Player.ComboCount = 2;
        Player.HealTimer = 100;
        Player.Health = 300;
        Player.Medkits = 1;
        Rec_SetCursor(500, 200);
        Ticks(3);
        GameDraw();
    }

    // The engine's own beat for a while: ticks, frames and the slow timers.
    static void Beat(int32_t Ms)
    {
        for (int32_t ms = 10; ms <= Ms; ms += 10) {
            ProgramTick();
            if (ms % 20 == 0)
                GameDraw();
            if (ms % 60 == 0)
                GameTimer64();
            if (ms % 1000 == 0)
                GameTimer1s();
        }
    }
};

TEST_F(Pause, PAndThePauseKeyHoldTheWorldStillAndLetItGoOn)
{
    for (int32_t key : {KeyP, KeyPause}) {
        SCOPED_TRACE(key);
        Rec_Clear();
        Rec_PressKey(key);
        ProgramTick();
        ASSERT_TRUE(Paused);
        EXPECT_EQ(Rec_Strings("Snd_PauseAll"), (Lines{"Snd_PauseAll(1)"}));
        // Ten seconds held: not a thing moves.
        const uint64_t held = WorldHash();
        Beat(10000);
        EXPECT_EQ(WorldHash(), held);
        // A held key toggles once.
        Rec_HoldKey(key);
        Rec_PressKey(key);
        Beat(500);
        Rec_HoldKey(key, false);
        EXPECT_FALSE(Paused);
        EXPECT_EQ(Rec_Strings("Snd_PauseAll"), (Lines{"Snd_PauseAll(1)", "Snd_PauseAll(0)"}));
        EXPECT_NE(WorldHash(), held) << "play goes on";
    }
}

TEST_F(Pause, LosingTheFocusHoldsPlayUntilThePlayerGoesOn)
{
    Rec_LoseFocus();
    ProgramTick();
    ASSERT_TRUE(Paused);
    Beat(3000);
    EXPECT_TRUE(Paused) << "coming back to the window does not start play by itself";
    // Losing it again while held keeps it held.
    Rec_LoseFocus();
    ProgramTick();
    EXPECT_TRUE(Paused);
    Rec_PressKey(KeyP);
    ProgramTick();
    EXPECT_FALSE(Paused);

    // A loss on another screen holds no game started later.
    GameState = StateChoice;
    Rec_LoseFocus();
    ProgramTick();
    GameState = StatePlay;
    ProgramTick();
    EXPECT_FALSE(Paused);
}

TEST_F(Pause, TheHeldFrameIsThePlayFrameDimmedWithTheWordAndTheKeys)
{
    GameDraw();
    Rec_Clear();
    GameDraw();
    const Lines play = DrawCalls();
    Rec_PressKey(KeyP);
    ProgramTick();
    Rec_Clear();
    Rec_PressKey(KeyM);
    GameDraw();
    const Lines held = DrawCalls();
    ASSERT_EQ(held.size(), play.size() + 4);
    EXPECT_EQ(Lines(held.begin(), held.begin() + (long)play.size()), play);
    EXPECT_EQ(held[play.size()], "Pr2D_Rect(0, 0, 800, 600, 0, 150, 1)");
    const std::vector<TRecCall> texts = Rec_Named("Text_Draw");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Text(3), "\"Пауза\"");
    EXPECT_EQ(texts[1].Text(3), "\"P — продолжить, Esc — выход\"");
    EXPECT_EQ(texts[2].Text(3), "\"F1 — управление\"");
    // The medkit key takes nothing while play is held.
    EXPECT_EQ(Player.Medkits, 1);
}

TEST_F(Pause, EscapeHoldsRunningPlayAndQuitsHeldPlay)
{
    Rec_PressKey(KeyEscape);
    ProgramTick();
    EXPECT_TRUE(Paused);
    EXPECT_FALSE(Rec_QuitCalled());
    EXPECT_EQ(Rec_Strings("Snd_PauseAll"), (Lines{"Snd_PauseAll(1)"}));
    // Held, it quits: at once with no points, else once the next frame has
    // filed the run (PlayAgain.QuittingFilesARunWithPointsFirst).
    Stats.RunScore = 0;
    Rec_PressKey(KeyEscape);
    ProgramTick();
    EXPECT_TRUE(Rec_QuitCalled());
}

TEST_F(Pause, EscapeStillQuitsWhilePlayIsHeld)
{
    Rec_PressKey(KeyP);
    ProgramTick();
    ASSERT_TRUE(Paused);
    Stats.RunScore = 0;
    Rec_PressKey(KeyEscape);
    ProgramTick();
    EXPECT_TRUE(Rec_QuitCalled());
}

}  // namespace
