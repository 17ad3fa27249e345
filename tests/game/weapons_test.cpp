// Weapons and bullets on small maps: the aim and its mirror, switching,
// reloading, the trigger, the counters, head and body hits with their score,
// the boss, waking zombies, wall chips and breaking walls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bullets.h"
#include "flow.h"
#include "level.h"
#include "platform.h"
#include "play_fixture.h"
#include "scene.h"
#include "player.h"
#include "kesta_bind.h"
#include "keys.h"
#include "weapons.h"

namespace {

enum { Ossmarch = 0, Boss = 2 };

// A long hall: the player at column 3 on the floor of row 5.
const std::vector<std::string> Hall = {
    "##############################",
    "#............................#",
    "#............................#",
    "#............................#",
    "#............................#",
    "#..P.........................#",
    "##############################",
};

class Weapon : public SeededPlayFixture {
protected:
    Weapon() : SeededPlayFixture(1234567) {}
    void Play(const std::vector<std::string>& Rows = Hall)
    {
        StartGame(Rows);
        GameState = StatePlay;
        GameDraw();
        Rec_SetCursor(790, ViewOriginY + 16 * 4);   // far right, about shoulder height
        ReadPointer();
        Rec_Clear();
    }
    // Count zeroed reload frames for weapon W, as the reload file would give.
    void SetReloadFrames(int32_t W, int32_t Count)
    {
        free(Weapons[W].ReloadFrames);
        Weapons[W].ReloadFrames = (TReloadFrame*)calloc((size_t)Count + 1, sizeof(TReloadFrame));
        Weapons[W].ReloadFrameCount = Count;
    }
    void Give(int32_t W, int32_t Rounds, int32_t Clips)
    {
        Player.Inventory[Player.InventoryCount++] = {Rounds, Clips, W};
    }
    void Hold(int32_t W, int32_t Rounds, int32_t Clips)
    {
        Player.Inventory[0] = {Rounds, Clips, W};
        Player.InventoryCount = 1;
        Player.Slot = 0;
    }
    static int32_t Count(const std::string& Name, const std::string& File) { return (int32_t)CallsOn(Name, File).size(); }
};

int32_t Mod360(int32_t A)
{
    return ((A % 360) + 360) % 360;
}

// ------------------------------------------------------------ aim

TEST_F(Weapon, TheAimIsMirroredWhenTheCursorIsLeft)
{
    Play();
    Hold(WeaponAk47, 30, 0);
    const int32_t sx = (int32_t)std::lround(16 * Player.X) + ViewOriginX;
    const int32_t sy = (int32_t)std::lround(16 * (Player.Y - 1.15)) - 4 + ViewOriginY;
    struct TCase {
        int32_t DX, DY;
        int32_t Aim;    // the barrel angle of the figure facing right
    };
    const TCase cases[] = {{200, 0, 0}, {200, -200, 315}, {200, 200, 45}, {100, -173, 300}};
    for (const TCase& c : cases) {
        for (const int32_t side : {1, -1}) {
            Rec_SetCursor(sx + side * c.DX, sy + c.DY);
            ReadPointer();   // the tick aims where the tick before read the pointer
            GameTick();
            EXPECT_EQ(Mod360(Player.WeaponAngle), c.Aim) << c.DX * side << "," << c.DY;
            EXPECT_EQ(Mod360(Player.Hand1), Mod360(WeaponPoses[1].Hand1 + c.Aim));
            EXPECT_EQ(Mod360(Player.Palm2), Mod360(WeaponPoses[1].Palm2 + c.Aim));
        }
        // The head is never mirrored: it looks at the cursor's true direction.
        Rec_SetCursor(sx - c.DX, sy - 6 + c.DY);
        ReadPointer();
        GameTick();
        EXPECT_EQ(Mod360(Player.HeadAngle), Mod360(180 - c.Aim));
    }
}

// ------------------------------------------------------------ switching

TEST_F(Weapon, TheWheelWrapsRoundTheInventoryWithTheGetSoundAndCoolsTheBarrel)
{
    Play();
    Give(WeaponAk47, 30, 1);
    Give(WeaponGrenade, 1, 0);
    struct TCase {
        bool Up;
        int32_t Slot;
        const char* Sound;
    };
    const TCase cases[] = {
        {true, 1, "Data/Weapons/Ak47Get.wav"},
        {true, 2, "Data/Weapons/HEGet.wav"},
        {true, 0, "Data/Weapons/PistolGet.wav"},   // past the last: back to the first
        {false, 2, "Data/Weapons/HEGet.wav"},      // below the first: to the last
    };
    for (const TCase& c : cases) {
        Player.Heat = 50;
        Rec_Clear();
        c.Up ? Rec_WheelUp() : Rec_WheelDown();
        GameTick();
        EXPECT_EQ(Player.Slot, c.Slot);
        EXPECT_EQ(Count("Snd_Play", c.Sound), 1) << c.Sound;
        EXPECT_EQ(Player.Heat, 0);
    }
}

TEST_F(Weapon, NoSwitchingWhileReloading)
{
    Play();
    Hold(WeaponAk47, 10, 2);
    Give(WeaponPistol, 30, 0);
    SetReloadFrames(WeaponAk47, 3);
    Rec_HoldKey(KeyR);
    GameTick();
    Rec_HoldKey(KeyR, false);
    ASSERT_EQ(Player.Reloading, 1);
    Rec_WheelUp();
    GameTick();
    EXPECT_EQ(Player.Slot, 0);
}

// ------------------------------------------------------------ reloading

TEST_F(Weapon, ReloadingSpendsASpareClipOrNoneAndShowsEachFrameElevenTicks)
{
    struct TCase {
        int32_t W, Rounds, Clips, Frames;
        bool Starts;
        int32_t ClipsAfter;
        int32_t Ticks;   // from the start to the full clip
    };
    const TCase cases[] = {
        {WeaponAk47, 10, 2, 4, true, 1, 33},     // (4 - 1) frames of 11 ticks
        {WeaponAk47, 10, 2, 1, true, 1, 11},     // never less than one frame
        {WeaponPistol, 5, 0, 3, true, 0, 22},    // the pistol reloads for free
        {WeaponAk47, 10, 0, 4, false, 0, 0},     // no spare clip: R does nothing
        {WeaponAk47, 30, 3, 4, false, 3, 0},     // a full clip is not reloaded
    };
    for (const TCase& c : cases) {
        Play();
        Hold(c.W, c.Rounds, c.Clips);
        SetReloadFrames(c.W, c.Frames);
        for (int32_t f = 0; f < c.Frames; f++)
            Weapons[c.W].ReloadFrames[f] = {10 * f, -10 * f};
        Rec_HoldKey(KeyR);
        GameTick();
        Rec_HoldKey(KeyR, false);
        const std::string folder = std::string("Data/Weapons/") + Weapons[c.W].Folder;
        EXPECT_EQ(Player.Reloading, c.Starts ? 1 : 0) << folder;
        EXPECT_EQ(CurrentSlot().Clips, c.ClipsAfter);
        EXPECT_EQ(Count("Snd_Play", folder + "Clipout.wav"), c.Starts ? 1 : 0);
        if (c.Starts) {
            Ticks(c.Ticks - 1);
            EXPECT_EQ(Player.Reloading, 1) << "one tick early";
            EXPECT_EQ(CurrentSlot().Rounds, c.Rounds);
            GameTick();
            EXPECT_EQ(Player.Reloading, 0);
            EXPECT_EQ(CurrentSlot().Rounds, Weapons[c.W].ClipSize);
            EXPECT_EQ(Count("Snd_Play", folder + "Clipin.wav"), 1);
        }
        TearDown();
    }
}

TEST_F(Weapon, TheSupportArmFollowsTheReloadFramesButNeverTheLastOne)
{
    Play();
    Hold(WeaponAk47, 0, 1);
    SetReloadFrames(WeaponAk47, 3);
    Weapons[WeaponAk47].ReloadFrames[0] = {100, 10};
    Weapons[WeaponAk47].ReloadFrames[1] = {200, 20};
    Weapons[WeaponAk47].ReloadFrames[2] = {300, 30};
    Rec_HoldKey(KeyR);
    GameTick();
    Rec_HoldKey(KeyR, false);
    std::vector<int32_t> seen;
    while (Player.Reloading == 1) {
        GameTick();
        const int32_t h = Mod360(Player.Hand2 - Player.WeaponAngle);
        if (seen.empty() || seen.back() != h)
            seen.push_back(h);
    }
    EXPECT_EQ(seen.front(), 100);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 300), 0) << "the last listed frame is never shown";
}

TEST_F(Weapon, AnAnimationWithoutFramesReloadsAtOnce)
{
    Play();
    Hold(WeaponAk47, 3, 2);
    SetReloadFrames(WeaponAk47, 0);
    Rec_HoldKey(KeyR);
    GameTick();
    EXPECT_EQ(Player.Reloading, 0);
    EXPECT_EQ(CurrentSlot().Rounds, 30);
    EXPECT_EQ(CurrentSlot().Clips, 1);
}

// ------------------------------------------------------------ the trigger

TEST_F(Weapon, ThePistolFiresOncePerPressTheRiflesWhileHeld)
{
    struct TCase {
        int32_t W;
        int32_t Shots;   // in 100 ticks with the button held
    };
    const TCase cases[] = {{WeaponPistol, 1}, {WeaponAk47, 8}};   // a rifle every 13 ticks
    for (const TCase& c : cases) {
        Play();
        Hold(c.W, 30, 0);
        Rec_HoldButton(1);
        Ticks(100);
        EXPECT_EQ(Stats.ShotsFired, c.Shots) << c.W;
        EXPECT_EQ(CurrentSlot().Rounds, 30 - c.Shots);
        TearDown();
    }
}

TEST_F(Weapon, AShotLeavesTheMuzzleWithASpreadOfOneDegree)
{
    Play();
    Hold(WeaponAk47, 30, 0);
    Rec_HoldButton(1);
    GameTick();
    ASSERT_EQ(BulletCount, 1);
    // The muzzle as it stood when the shot left, before the recoil kicked in.
    const int32_t recoil = Player.Recoil;
    Player.Recoil = 0;
    AimWeapon();
    int32_t mx = 0, my = 0;
    MuzzlePoint(true, mx, my);
    Player.Recoil = recoil;
    EXPECT_FLOAT_EQ(Bullets[0].X, mx / 16.0f);
    EXPECT_FLOAT_EQ(Bullets[0].Y, my / 16.0f - 1.15f);
    EXPECT_LE(std::abs(Bullets[0].Angle - Player.WeaponAngle), 1);
    EXPECT_EQ(Bullets[0].Life, BulletLife);
    EXPECT_EQ(Bullets[0].Weapon, WeaponAk47);
    EXPECT_EQ(Player.FireDelay, Weapons[WeaponAk47].FireDelay - 1);   // counted down in the same tick
    EXPECT_EQ(Player.Recoil, Weapons[WeaponAk47].Recoil - 1);
    EXPECT_GE(Player.MuzzleFlash, 1);
    EXPECT_LE(Player.MuzzleFlash, 4);
    EXPECT_EQ(Count("Snd_Play", "Data/Weapons/Ak47Fire.wav"), 1);
}

TEST_F(Weapon, AnEmptyRifleReloadsByItselfUntilTheSpareClipsRunOut)
{
    Play();
    Hold(WeaponAk47, 30, 1);
    SetReloadFrames(WeaponAk47, 2);
    Rec_HoldButton(1);
    while (Stats.ShotsFired < 30)
        GameTick();
    EXPECT_EQ(Player.Reloading, 1) << "the 30th shot starts the reload";
    EXPECT_EQ(CurrentSlot().Clips, 0);
    while (Stats.ShotsFired < 60)
        GameTick();
    Ticks(50);
    EXPECT_EQ(Player.Reloading, 0) << "no spare clip: no reload";
    EXPECT_EQ(CurrentSlot().Rounds, 0);
    // The held trigger of a rifle clicks every tick.
    Rec_Clear();
    Ticks(5);
    EXPECT_EQ(Count("Snd_Play", "Data/Weapons/nobullets.wav"), 5);
    EXPECT_EQ(Stats.ShotsFired, 60);
}

TEST_F(Weapon, AnEmptyPistolClicksOncePerPressAndReloads)
{
    Play();
    Hold(WeaponPistol, 0, 0);
    SetReloadFrames(WeaponPistol, 3);
    Rec_HoldButton(1);
    Ticks(5);
    EXPECT_EQ(Count("Snd_Play", "Data/Weapons/nobullets.wav"), 1);
    EXPECT_EQ(Player.Reloading, 1);
}

TEST_F(Weapon, AHotBarrelSmokesWhileTheGunRests)
{
    Play();
    Hold(WeaponAk47, 30, 0);
    Rec_HoldButton(1);
    Ticks(13 * 12);   // 12 shots: heat well over 100
    Rec_HoldButton(1, false);
    EXPECT_GT(Player.Heat, 100);
    EXPECT_EQ(SmokePuffCount, 0) << "no smoke while firing";
    Ticks(20);
    EXPECT_GE(SmokePuffCount, 4);
    EXPECT_LE(SmokePuffCount, 6);
    EXPECT_EQ(SmokePuffs[0].Life, SmokePuffLife);
    EXPECT_EQ(Player.Recoil, 0);
}

// ------------------------------------------------------------ hits

// A pistol bullet along the head line, again and again: the head roll gives
// headshots and, when it fails, body hits; both are checked.
TEST_F(Weapon, HeadshotsScoreByTheZombiesAwareness)
{
    struct TCase {
        int32_t Mode;
        bool Wounded;
        int32_t Points;     // pistol damage 15, factor 0.1
        int32_t TextKind;   // 0: none
    };
    const TCase cases[] = {
        {0, false, 12, 2},  // unaware: 4 * Round(3)
        {1, false, 8, 1},   // chasing: 4 * Round(2.25)
        {1, true, 8, 0},    // wounded: 4 * Round(1.5)
    };
    for (const TCase& c : cases) {
        Play();
        bool seenHead = false, seenBody = false;
        for (int32_t i = 0; i < 40 && !(seenHead && seenBody); i++) {
            ZombieCount = BulletCount = FloatTextCount = 0;
            Player.Score = 0;
            Player.ComboTimer = 1;   // no streak business here
            Player.ComboCount = 0;
            Stats = TStats{};
            TZombie& z = PlaceZombie(Ossmarch, 12.0f, 5.0f);
            z.Mode = c.Mode;
            z.Wounded = c.Wounded;
            AddBullet(WeaponPistol, 9.0f, 5.0f - 1.9f);
            FlyBullets();
            EXPECT_EQ(BulletCount, 0) << "a hit ends the bullet";
            EXPECT_EQ(Stats.Hits, 1);
            if (Stats.Headshots == 1) {
                seenHead = true;
                EXPECT_EQ(Zombies[0].Health, 0);
                EXPECT_EQ(Player.Score, c.Points);
                EXPECT_EQ(FloatTextCount, c.TextKind ? 1 : 0);
                if (c.TextKind) {
                    EXPECT_EQ(FloatTexts[0].Kind, c.TextKind);
                }
                EXPECT_EQ(Zombies[0].Mode, c.Mode) << "a headshot kills; it does not alert";
            } else {
                seenBody = true;
                EXPECT_EQ(Zombies[0].Health, 100 - 15);
                EXPECT_EQ(Player.Score, 2);
            }
        }
        EXPECT_TRUE(seenHead && seenBody);
        TearDown();
    }
}

TEST_F(Weapon, ABossNeverTakesAHeadshot)
{
    Play();
    for (int32_t i = 0; i < 20; i++) {
        ZombieCount = BulletCount = 0;
        PlaceZombie(Boss, 12.0f, 5.0f, 1000);
        AddBullet(WeaponPistol, 9.0f, 5.0f - 1.9f);
        FlyBullets();
        EXPECT_EQ(Zombies[0].Health, 1000 - 15);
    }
    EXPECT_EQ(Stats.Headshots, 0);
    EXPECT_EQ(Stats.Hits, 20);
}

TEST_F(Weapon, ABodyHitBleedsWoundsEnragesAndWakesTheNeighbours)
{
    Play();
    TZombie& z = PlaceZombie(Ossmarch, 12.0f, 5.0f);
    PlaceZombie(Ossmarch, 19.0f, 5.0f);   // 7 tiles away: wakes, calm
    PlaceZombie(Ossmarch, 20.5f, 5.0f);   // 8.5 tiles away: sleeps on
    AddBullet(WeaponAk47, 9.0f, 4.0f);
    FlyBullets();
    EXPECT_EQ(z.Health, 100 - 55);
    EXPECT_TRUE(z.Wounded);
    EXPECT_TRUE(z.Enraged);
    EXPECT_EQ(z.Mode, 1);
    EXPECT_EQ(z.HurtTimer, HurtLength);
    EXPECT_GE(ParticleCount, 6);
    EXPECT_EQ(Particles[0].Color, BloodColour);
    EXPECT_EQ(Player.Score, 6);   // Round(55 * 0.1) = Round(5.5), ties to even
    EXPECT_EQ(Zombies[1].Mode, 1);
    EXPECT_FALSE(Zombies[1].Enraged);
    EXPECT_EQ(Zombies[2].Mode, 0);
    EXPECT_EQ((int32_t)Rec_Named("Snd_Play").size() - Count("Snd_Play", "Data/Weapons/Ak47Fire.wav"), 1)
        << "one alert sound";
}

TEST_F(Weapon, ShootingABossCallsTheAttackMusicAndKillingItPaysOnce)
{
    Play();
    TZombie& boss = PlaceZombie(Boss, 12.0f, 5.0f, 50);
    PlaceZombie(Ossmarch, 25.0f, 5.0f);   // far off, unaware
    AddBullet(WeaponAk47, 9.0f, 4.0f);
    AddBullet(WeaponAk47, 8.8f, 4.0f);   // a second bullet into the same body this tick
    FlyBullets();
    EXPECT_LE(boss.Health, 0);
    EXPECT_EQ(Stats.Hits, 2);
    int32_t bossTexts = 0;
    for (int32_t i = 0; i < FloatTextCount; i++)
        bossTexts += FloatTexts[i].Kind == 3;
    EXPECT_EQ(bossTexts, 1);
    // Two body hits of Round(55 * 0.4) = 22 and one kill bonus.
    EXPECT_EQ(Player.Score, 22 + 22 + 100);
    EXPECT_EQ(Rec_Named("Media_Stop").size(), 1u);
    EXPECT_EQ(Rec_Strings("Snd_Play")[0].find("Data/Sound/attack.wav") != std::string::npos, true);
    EXPECT_EQ(AttackMusicTimer, 1000);
    EXPECT_EQ(Zombies[1].Mode, 1);
    EXPECT_TRUE(Zombies[1].Enraged) << "a shot boss sets every unaware zombie running";
}

// A rule of this game beyond the written one: a boss pays its kill bonus
// once, to the hit that takes its last health. One already at zero health
// (killed by a bullet before in the same tick, or by a grenade at the end of
// the last tick, before the zombie step took it away) pays the hit, never a
// second bonus.
TEST_F(Weapon, ABossAlreadyAtZeroHealthGivesNoSecondBossKillBonus)
{
    const struct {
        const char* Name;
        int32_t HealthBefore;
        int32_t Bullets;
        int32_t Score;      // two body hits of 22, and the bonus once
    } cases[] = {
        {"two bullets, the same tick", 50, 2, 22 + 22 + 100},
        {"the next tick, after a grenade", 0, 1, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Play();
        TZombie& boss = PlaceZombie(Boss, 12.0f, 5.0f, 50);
        boss.Health = c.HealthBefore;
        AddBullet(WeaponAk47, 9.0f, 4.0f);
        if (c.Bullets == 2)
            AddBullet(WeaponAk47, 8.8f, 4.0f);
        FlyBullets();
        EXPECT_LE(boss.Health, 0);
        EXPECT_EQ(Stats.Hits, c.Bullets);
        EXPECT_EQ(Player.Score, c.Score);
        int32_t bossTexts = 0;
        for (int32_t i = 0; i < FloatTextCount; i++)
            bossTexts += FloatTexts[i].Kind == 3;
        EXPECT_EQ(bossTexts, c.HealthBefore > 0 ? 1 : 0);
    }
}

TEST_F(Weapon, ThreeHeadshotsInTheWindowGiveTheStreakBonus)
{
    Play();
    int32_t headshots = 0, streakTexts = 0;
    for (int32_t i = 0; i < 200 && headshots < 6; i++) {
        ZombieCount = BulletCount = 0;
        const int32_t before = Player.Score;
        TZombie& z = PlaceZombie(Ossmarch, 12.0f, 5.0f);
        z.Wounded = true;   // no bonus factor: 4 * Round(1.5) = 8 a head
        AddBullet(WeaponPistol, 9.0f, 5.0f - 1.9f);
        const int32_t textsBefore = FloatTextCount;
        FlyBullets();
        if (Stats.Headshots == headshots)
            continue;
        headshots++;
        const bool streak = headshots % 3 == 0;
        EXPECT_EQ(Player.Score - before, 8 + (streak ? 75 : 0)) << headshots;
        streakTexts += FloatTextCount > textsBefore;
        EXPECT_EQ(Player.ComboTimer, 4) << "the window runs on";
    }
    EXPECT_EQ(headshots, 6);
    EXPECT_EQ(streakTexts, 2);
}

TEST_F(Weapon, WallsChipAndTheSofterOnesBreak)
{
    struct TCase {
        char Cell;
        int32_t Shots;
        bool Broken;
        int32_t Colour;
    };
    const TCase cases[] = {{'#', 1, false, DebrisColours[1]}, {'#', 2, true, DebrisColours[1]},
                           {'B', 5, false, DebrisColours[0]}};
    for (const TCase& c : cases) {
        std::vector<std::string> rows = Hall;
        rows[3][20] = c.Cell;
        Play(rows);
        for (int32_t i = 0; i < c.Shots; i++) {
            const int32_t before = ParticleCount;
            AddBullet(WeaponAk47, 17.0f, 3.5f);
            FlyBullets();
            EXPECT_EQ(BulletCount, 0);
            EXPECT_EQ(ParticleCount - before, 16);
            EXPECT_EQ(Particles[before].Color, c.Colour);
            EXPECT_EQ(Particles[before].Life, 16);
        }
        EXPECT_EQ(MapCell(20, 3).Kind == TileFloor, c.Broken) << c.Cell << " " << c.Shots;
        TearDown();
    }
}

TEST_F(Weapon, BulletsSparePlayerAndLeaveTheMapQuietly)
{
    std::vector<std::string> open = {"..............",
                                     "..............",
                                     "...P..........",
                                     "##############"};
    Play(open);
    const int32_t health = Player.Health;
    AddBullet(WeaponAk47, 1.0f, Player.Y - 1.0f, 0);     // right through the player
    AddBullet(WeaponAk47, 5.0f, 1.5f, 180);              // out of the map on the left
    AddBullet(WeaponAk47, 5.0f, 1.5f, 270);              // out of the top
    Ticks(3);
    EXPECT_EQ(Player.Health, health);
    EXPECT_EQ(BulletCount, 0);
    EXPECT_EQ(ParticleCount, 0) << "off the map there is nothing to chip";
}

}  // namespace
