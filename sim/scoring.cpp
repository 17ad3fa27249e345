#include "scoring.h"

#include "fpu.h"
#include "u_const.h"
#include "world.h"

static constexpr long double FloatTextRise = 0.01L;      // tiles a tick: one a second

void AddScore(int32_t Points)
{
    Player.Score += Points;
    Stats.RunScore += Points;
}

int32_t RunAccuracy(void)
{
    if (Stats.ShotsFired == 0)
        return 0;
    return Round((long double)Stats.Hits / Stats.ShotsFired * 100);
}

// The last row's threshold is the end of the road: there is no row past it.
void CheckLevelUp(void)
{
    if (Player.Level < 0 || Player.Level >= LevelCount - 1)
        return;
    if (Levels[Player.Level].ScoreToNext >= Player.Score)
        return;
    Player.Score = 0;
    Player.Level++;
    AddFloatText(MessageLevelUp, Player.X, (float)(Player.Y - FloatTextOverHead));
}

void AgeFloatTexts(void)
{
    for (int32_t i = FloatTextCount - 1; i >= 0; i--) {
        TFloatText& t = FloatTexts[i];
        t.Y = (float)(t.Y - FloatTextRise);
        t.Life--;
        if (t.Life < 0)
            RemoveEntry(FloatTexts, FloatTextCount, i);
    }
}

// The streak window runs out; the headshots in it no longer count.
void CountComboTimer(void)
{
    if (Player.ComboTimer <= 0)
        return;
    Player.ComboTimer--;
    if (Player.ComboTimer == 0)
        Player.ComboCount = 0;
}
