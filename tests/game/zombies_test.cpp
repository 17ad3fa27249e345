// Zombies on small maps with the random generator seeded: the spawner's
// limits, wandering, noticing, chasing, biting, pushing, giving up, sight
// memory, jumping, death, removal for distance and the attack music.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ambient.h"
#include "flow.h"
#include "kesta_bind.h"
#include "platform.h"
#include "play_fixture.h"
#include "scene.h"
#include "player.h"
#include "u_const.h"
#include "zombies.h"

namespace {


// A hall Width wide with the floor under row 9 (odd, so a figure standing at
// row 9 reads the floor exactly) and eight free rows above it; the player
// starts at column PlayerCol. Spawn points or walls are put in afterwards.
std::vector<std::string> Hall(int32_t Width, int32_t PlayerCol)
{
    // Each row is Width wide with a wall at both ends, and the first and last rows are solid. Row
    // 10 is therefore the floor, and rows 1 to 9 are free.
    std::vector<std::string> rows(11, "#" + std::string(Width - 2, '.') + "#");
    rows.front() = rows.back() = std::string(Width, '#');
    rows[9][PlayerCol] = 'P';
    return rows;
}

// Two halls 60 wide, one above the other: the player at column 30 on the
// upper floor (row 9), the lower floor's standing row 19, ten rows down.
std::vector<std::string> TwoFloors(void)
{
    // The upper hall's bottom row is dropped, so the lower hall's solid top row becomes the upper
    // floor at index 10. The lower standing row ends up at index 19, and the lower hall's own 'P'
    // is cleared so the map has one player.
    std::vector<std::string> rows = Hall(60, 30);
    std::vector<std::string> lower = Hall(60, 1);
    lower[9][1] = '.';
    rows.pop_back();
    rows.insert(rows.end(), lower.begin(), lower.end());
    return rows;
}

// A wall from the ceiling to the floor at column C: nothing sees or walks through it.
void WallColumn(std::vector<std::string>& Rows, int32_t C)
{
    // Rows 1 to 9 are all the free rows of a Hall, so the column seals the hall from the ceiling
    // down to the floor.
    for (int32_t r = 1; r <= 9; r++)
        Rows[r][C] = '#';
}

// The fixed seed makes the spawner's random choices of class, point and delay repeat on every run,
// which the exact counts below rely on.
class Zombie : public SeededPlayFixture {
protected:
    Zombie() : SeededPlayFixture(7031) {}

    // The game is forced into play at the given difficulty and drawn once. The recorder is then
    // cleared, so Played and the Rec queries see only calls made during the test.
    void Play(const std::vector<std::string>& Rows, int32_t Difficulty = 4)
    {
        StartGame(Rows);
        GameState = StatePlay;
        Player.Difficulty = Difficulty;
        GameDraw();
        Rec_Clear();
    }

    // A zombie as the spawner leaves it, standing at (X, Y).
    TZombie& Add(int32_t Class, float X, float Y, int32_t Mode, bool FacingRight)
    {
        TZombie& z = PlaceZombie(Class, X, Y);
        z.Mode = Mode;
        z.FacingRight = FacingRight;
        return z;
    }

    // Calls the spawner until the level's maximum is reached (or Limit calls).
    void SpawnToTheMaximum(int32_t Limit = 10000)
    {
        // Limit caps the number of calls, so a spawner that never reaches the maximum makes the
        // test fail instead of hang.
        for (int32_t i = 0; i < Limit && ZombieCount < Levels[Player.Level].MaxZombies; i++)
            SpawnZombies();
    }

    static int32_t Played(const std::string& Prefix)
    {
        int32_t n = 0;
        // A call counts when its first text starts with Prefix, since rfind at position 0 only
        // matches there.
        for (const TRecCall& c : Rec_Named("Snd_Play"))
            n += c.Text(0).rfind(Prefix, 0) == 0;
        return n;
    }
};

// These are the Mode and Class values the tests write into zombies directly.
enum { Wandering = 0, Chasing = 1, Ossmarch = 0, Vorkanth = 1, Stone = 2 };

// ------------------------------------------------------------ spawning

TEST_F(Zombie, TheMaximumStopsSpawningAndHoldsTheDelay)
{
    std::vector<std::string> rows = Hall(120, 60);
    rows[9][3] = 's';
    Play(rows);
    // The level is filled by hand; the expected count of 15 means level 0 allows at most 15
    // zombies.
    for (int32_t i = 0; i < Levels[0].MaxZombies; i++)
        Add(Ossmarch, 100, 9, Wandering, true);
    SpawnDelay = 3;
    for (int32_t i = 0; i < 50; i++)
        SpawnZombies();
    EXPECT_EQ(ZombieCount, 15);
    EXPECT_EQ(SpawnDelay, 3) << "the delay waits while the level is full";

    // One gone: the delay runs out (three steps), then one comes.
    RemoveEntry(Zombies, ZombieCount, 0);
    // With room again, the first three calls only count the delay down from 3 to 0. The fourth
    // call spawns at the only point (column 3) and draws a new delay of 2 or 3.
    for (int32_t i = 0; i < 3; i++) {
        SpawnZombies();
        EXPECT_EQ(ZombieCount, 14) << i;
    }
    EXPECT_EQ(SpawnDelay, 0);
    SpawnZombies();
    ASSERT_EQ(ZombieCount, 15);
    EXPECT_FLOAT_EQ(Zombies[14].X, 3.0f);
    EXPECT_TRUE(SpawnDelay == 2 || SpawnDelay == 3) << SpawnDelay;
    SpawnZombies();
    EXPECT_EQ(ZombieCount, 15);
}

TEST_F(Zombie, TheBossLimitFollowsTheLevelRow)
{
    std::vector<std::string> rows = Hall(120, 60);
    rows[9][3] = 's';
    rows[9][116] = 's';
    Play(rows);
    // These are the bosses allowed per level: one on levels 0 to 2 and two on levels 3 to 5.
    const int32_t limits[LevelCount] = {1, 1, 1, 2, 2, 2};
    for (int32_t level = 0; level < LevelCount; level++) {
        SCOPED_TRACE(level);
        // The counters are cleared for each level so that no zombie or boss carries over from the
        // level before.
        ZombieCount = BossCount = SpawnDelay = 0;
        Player.Level = level;
        EXPECT_EQ(BossLimit(), limits[level]);
        // Fill the level three times over, killing the ordinary ones between
        // rounds so that the bosses pile up if the limit leaks.
        for (int32_t round = 0; round < 3; round++) {
            SpawnToTheMaximum();
            ASSERT_EQ(ZombieCount, Levels[level].MaxZombies);
            int32_t bosses = 0;
            for (int32_t i = 0; i < ZombieCount; i++)
                bosses += Zombies[i].Class == Stone;
            EXPECT_EQ(bosses, BossCount);
            EXPECT_EQ(bosses, limits[level]) << "round " << round;
            // The loop walks backwards so that swap-removal visits each zombie once. Only Stone
            // zombies stay, so any boss the spawner adds past the limit would show up in the next
            // round.
            for (int32_t i = ZombieCount - 1; i >= 0; i--)
                if (Zombies[i].Class != Stone)
                    RemoveEntry(Zombies, ZombieCount, i);
        }
    }
}

TEST_F(Zombie, ANewZombieIsSetUpWithHealthFromClassDifficultyAndLevel)
{
    std::vector<std::string> rows = Hall(120, 60);
    rows[9][5] = 's';
    Play(rows);
    struct TCase {
        int32_t Difficulty, Level;
        int32_t Health[ZombieClassCount];   // Ossmarch 80, Vorkanth 180, Stone 1000
    };
    // For example, difficulty 3 on level 3 gives a Stone 1000 × 1.0 × 1.4 = 1400. Rounding once at
    // the end matters for cases like 76.8, which becomes 77.
    const TCase cases[] = {
        {4, 0, {60, 135, 750}},     // x 1.5 x 0.5
        {2, 2, {77, 173, 960}},     // x 0.8 x 1.2: 76.8 and 172.8 round up
        {1, 5, {72, 162, 900}},     // x 0.5 x 1.8
        {3, 3, {112, 252, 1400}},   // x 1.0 x 1.4, one rounding of the whole product
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Difficulty * 10 + c.Level);
        ZombieCount = BossCount = SpawnDelay = 0;
        Player.Difficulty = c.Difficulty;
        Player.Level = c.Level;
        // With one spawn point, every zombie lands at (5, 9). It must start wandering with
        // WalkPhase 360, full health and all timers at zero.
        SpawnToTheMaximum();
        ASSERT_GT(ZombieCount, 0);
        bool seen[ZombieClassCount] = {};
        for (int32_t i = 0; i < ZombieCount; i++) {
            const TZombie& z = Zombies[i];
            seen[z.Class] = true;
            EXPECT_EQ(z.Health, c.Health[z.Class]);
            EXPECT_EQ(z.MaxHealth, z.Health);
            EXPECT_FLOAT_EQ(z.X, 5.0f);
            EXPECT_FLOAT_EQ(z.TargetX, 5.0f);
            EXPECT_FLOAT_EQ(z.Y, 9.0f);
            EXPECT_EQ(z.Mode, Wandering);
            EXPECT_EQ(z.WalkPhase, 360);
            EXPECT_TRUE(z.HasPalm);
            EXPECT_FALSE(z.Enraged || z.Wounded);
            EXPECT_EQ(z.FarTicks + z.LostTicks + z.HurtTimer + z.JumpDelay, 0);
        }
        // The seeded fill must produce all three classes, so each row of expected health is
        // actually checked.
        EXPECT_TRUE(seen[Ossmarch] && seen[Vorkanth] && seen[Stone]);
    }
}

TEST_F(Zombie, SpawnPointsAreChosenFarToTheSideAtThePlayersHeight)
{
    // Player on the upper floor (row 9) at column 60; a lower floor at row 19.
    std::vector<std::string> rows = Hall(120, 60);
    // This builds the same layout as TwoFloors but 120 wide, with the player at column 60 on row 9
    // and the lower standing row at 19.
    std::vector<std::string> lower = Hall(120, 1);
    lower[9][1] = '.';
    rows.pop_back();
    rows.insert(rows.end(), lower.begin(), lower.end());
    struct TCase {
        const char* Name;
        std::vector<std::pair<int32_t, int32_t>> Points;   // column, row
        int32_t ExpectX, ExpectY;                           // where every spawn lands
    };
    // In the first case, column 5 is 55 tiles from the player, while 20 and 100 are 40 away and 90
    // is 30, and every spawn goes to column 5. The last two cases show that a single point is used
    // even when it is near or on the other floor.
    const TCase cases[] = {
        {"one far among near ones", {{20, 9}, {100, 9}, {5, 9}, {90, 9}}, 5, 9},
        {"far but on another floor is refused", {{115, 19}, {116, 9}}, 116, 9},
        {"only a near one: used anyway", {{70, 9}}, 70, 9},
        {"only one on another floor: used anyway", {{110, 19}}, 110, 19},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case marks a fresh copy, so spawn points from earlier cases do not carry over.
        std::vector<std::string> map = rows;
        for (const auto& p : c.Points)
            map[p.second][p.first] = 's';
        Play(map);
        ASSERT_EQ(SpawnPointCount, (int32_t)c.Points.size());
        SpawnToTheMaximum();
        ASSERT_EQ(ZombieCount, 15);
        for (int32_t i = 0; i < ZombieCount; i++) {
            EXPECT_FLOAT_EQ(Zombies[i].X, (float)c.ExpectX) << i;
            EXPECT_FLOAT_EQ(Zombies[i].Y, (float)c.ExpectY) << i;
        }
        // The base TearDown runs inside the loop so that the next case's Play starts from a clean
        // world.
        PlayFixture::TearDown();
    }
}

TEST_F(Zombie, AMapWithoutSpawnPointsNeverSpawns)
{
    Play(Hall(40, 20));
    ASSERT_EQ(SpawnPointCount, 0);
    for (int32_t i = 0; i < 200; i++)
        GameTimer64();
    EXPECT_EQ(ZombieCount, 0);
    EXPECT_EQ(BossCount, 0);
}

TEST_F(Zombie, SpawningBelongsToPlay)
{
    std::vector<std::string> rows = Hall(120, 60);
    rows[9][3] = 's';
    Play(rows);
    // Twenty timer steps in each non-play state must spawn nothing, although the spawn point
    // exists.
    for (int32_t state : {StateIntro, StateChoice, StateGameOver}) {
        GameState = state;
        for (int32_t i = 0; i < 20; i++)
            GameTimer64();
        EXPECT_EQ(ZombieCount, 0) << state;
    }
    GameState = StatePlay;
    for (int32_t i = 0; i < 20; i++)
        GameTimer64();
    EXPECT_GT(ZombieCount, 0);
}

// ------------------------------------------------------------ sight

TEST_F(Zombie, SightIsBlockedByWallsBetweenHeadAndPlayer)
{
    std::vector<std::string> rows = Hall(60, 20);
    WallColumn(rows, 40);
    // The wall at column 40 blocks sight to the player at 20 from columns 45 and 55. The shelf on
    // row 4 lies above the line from the head to the player, so column 10.5 under it still sees.
    rows[4][10] = rows[4][11] = rows[4][12] = '#';   // a shelf well above the line
    Play(rows);
    struct TCase {
        float X;
        bool Sees;
    };
    const TCase cases[] = {{30, true}, {21, true}, {10.5f, true}, {3, true}, {45, false}, {55, false}};
    for (const TCase& c : cases) {
        ZombieCount = 0;
        Add(Ossmarch, c.X, 9, Wandering, true);
        EXPECT_EQ(CanSee(0), c.Sees) << c.X;
    }
}

// ------------------------------------------------------------ wandering

TEST_F(Zombie, AWanderingZombieShamblesAtAQuarterSpeedAndNeverBites)
{
    Play(Hall(100, 40));
    for (int32_t cls : {Ossmarch, Vorkanth, Stone}) {
        SCOPED_TRACE(cls);
        ZombieCount = BossCount = 0;
        // Right beside the player, walking away from him: close enough to
        // bite, but wanderers do not.
        TZombie& z = Add(cls, 41, 9, Wandering, true);
        // The target is far enough away that the zombie walks for all 100 ticks, covering Speed /
        // 4 per tick, 25 × Speed in all.
        z.TargetX = 90;
        Ticks(100);
        EXPECT_NEAR(Zombies[0].X, 41 + 100 * ZombieClasses[cls].Speed / 4, 1e-3);
        EXPECT_EQ(Zombies[0].Mode, Wandering);
        EXPECT_EQ(Player.Health, 500);
        EXPECT_TRUE(Zombies[0].FacingRight);
        EXPECT_EQ(Zombies[0].Hand1 % 360, 0) << "arms out level towards the target";
    }
}

TEST_F(Zombie, AWandererNoticesThePlayerOnlyFacingHimInSightAndWithin32Tiles)
{
    struct TCase {
        const char* Name;
        bool Wall;
        float X, TargetX;
        bool Notices;
    };
    // The wanderer at 78 walks towards the player at 40, so it must come within 32 tiles before it
    // notices. At 50 it walks away, and behind the wall at 50 it is never in sight.
    const TCase cases[] = {
        {"walking towards him from afar", false, 78, 2, true},
        {"walking away", false, 50, 95, false},
        {"behind a wall", true, 60, 2, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> rows = Hall(100, 40);
        if (c.Wall)
            WallColumn(rows, 50);
        Play(rows);
        // Facing follows the direction of the target, since noticing depends on facing the player.
        TZombie& z = Add(Ossmarch, c.X, 9, Wandering, c.TargetX > c.X);
        z.TargetX = c.TargetX;
        int32_t noticedAt = -1;
        float noticedX = 0;
        // The loop stops at the first tick the zombie is chasing and records where it stood. The
        // 3000-tick cap ends the cases where it never notices.
        for (int32_t i = 0; i < 3000 && noticedAt < 0; i++) {
            GameTick();
            if (Zombies[0].Mode == Chasing) {
                noticedAt = i;
                noticedX = Zombies[0].X;
            }
        }
        EXPECT_EQ(noticedAt >= 0, c.Notices) << noticedAt;
        // Noticing plays the reaction sound exactly once, and there is no sound when the zombie
        // does not notice.
        EXPECT_EQ(Played("Data/Sound/reaction"), c.Notices ? 1 : 0);
        if (c.Notices) {
            EXPECT_LT(std::fabs(noticedX - Player.X), 32.0f);
        }
        PlayFixture::TearDown();
    }
}

// ------------------------------------------------------------ chasing

TEST_F(Zombie, SeveralZombiesBiteOnePointEachATickAndOnlyTheFirstInfects)
{
    Play(Hall(100, 40));
    // The three zombies within 2 tiles bite 1 point each per tick: 500 becomes 497, and nine more
    // ticks take off 27, leaving 470. The one at 45 is too far away and walks at 0.06 per tick
    // instead.
    Add(Ossmarch, 39, 9, Chasing, true);
    Add(Vorkanth, 41.5f, 9, Chasing, false);
    Add(Stone, 42, 9, Chasing, false);          // exactly 2 tiles: bites
    Add(Ossmarch, 45, 9, Chasing, false);
    GameTick();
    EXPECT_EQ(Player.Health, 497);
    EXPECT_EQ(Played("Data/Sound/infected.wav"), 1);
    Ticks(9);
    EXPECT_EQ(Player.Health, 470);
    EXPECT_EQ(Played("Data/Sound/infected.wav"), 1) << "only the bite from full health";
    EXPECT_FLOAT_EQ(Zombies[0].X, 39.0f) << "a biting zombie stands";
    EXPECT_FLOAT_EQ(Zombies[1].X, 41.5f);
    EXPECT_NEAR(Zombies[3].X, 45 - 10 * 0.06, 1e-4) << "the fourth walks up";
}

TEST_F(Zombie, AChaserWalksAtClassSpeedAndHalfAgainEnraged)
{
    Play(Hall(100, 40));
    // Vorkanth chases at 0.05 per tick, and 0.075 when enraged. The calm reference is only kept to
    // name that zombie.
    TZombie& calm = Add(Vorkanth, 70, 9, Chasing, false);
    TZombie& mad = Add(Vorkanth, 10, 9, Chasing, true);
    mad.Enraged = true;
    (void)calm;
    Ticks(50);
    EXPECT_NEAR(Zombies[0].X, 70 - 50 * 0.05, 1e-3);
    EXPECT_NEAR(Zombies[1].X, 10 + 50 * 0.075, 1e-3);
    EXPECT_FALSE(Zombies[0].FacingRight);
    EXPECT_TRUE(Zombies[1].FacingRight);
}

TEST_F(Zombie, TheChaserBehindPushesTheOneInFrontOn)
{
    Play(Hall(100, 40));
    Add(Ossmarch, 30, 9, Chasing, true);      // behind
    Add(Ossmarch, 30.6f, 9, Chasing, true);   // in front: its body holds the point 4 steps ahead
    GameTick();
    EXPECT_FLOAT_EQ(Zombies[0].X, 30.0f) << "the one behind does not walk into the other";
    // The front zombie takes its own 0.06 step plus a push of the same size from the one behind.
    EXPECT_NEAR(Zombies[1].X, 30.6 + 2 * 0.06, 1e-4) << "its own step and the push";
}

TEST_F(Zombie, NobodyIsPushedIntoAWall)
{
    // The player beyond a wall: the chasers pile up against it.
    std::vector<std::string> rows = Hall(100, 40);
    WallColumn(rows, 35);
    Play(rows);
    // The three chasers start just left of the wall at 35 and press towards the player at 40. For
    // 300 ticks none may pass 34.3, neither by walking nor by being pushed.
    Add(Ossmarch, 33.6f, 9, Chasing, true);
    Add(Ossmarch, 34.2f, 9, Chasing, true);   // already at the wall
    Add(Vorkanth, 32.9f, 9, Chasing, true);
    for (int32_t i = 0; i < 300; i++) {
        GameTick();
        for (int32_t z = 0; z < ZombieCount; z++)
            ASSERT_LT(Zombies[z].X, 34.3f) << "tick " << i << " zombie " << z;
    }
}

TEST_F(Zombie, AChaserGivesUpWhenThePlayerIsStraightAboveBehindAFloor)
{
    // The player on an upper floor (row 9), the zombies below (row 19).
    Play(TwoFloors());
    // It is half a tile from the player's column and ten rows below. Enraged and LostTicks are set
    // so the test can check that giving up clears the rage.
    TZombie& below = Add(Ossmarch, 30.5f, 19, Chasing, false);
    below.Enraged = true;
    below.LostTicks = 10;
    Add(Ossmarch, 33, 19, Chasing, false);    // 3 tiles aside: not straight below
    GameTick();
    EXPECT_EQ(Zombies[0].Mode, Wandering);
    EXPECT_FALSE(Zombies[0].Enraged);
    EXPECT_FLOAT_EQ(Zombies[0].TargetX, 30.5f) << "wanders from where it stood";
    EXPECT_EQ(Zombies[1].Mode, Chasing);
}

TEST_F(Zombie, AChaserOutOfSightForgetsThePlayerAfter400Ticks)
{
    std::vector<std::string> rows = Hall(100, 40);
    WallColumn(rows, 50);
    Play(rows);
    // The wall at 50 hides the player at 40. LostTicks rises once a tick, and on the 401st unseen
    // tick the zombie starts wandering with its target at its own position.
    Add(Ossmarch, 60, 9, Chasing, false);
    Ticks(400);
    EXPECT_EQ(Zombies[0].Mode, Chasing);
    EXPECT_EQ(Zombies[0].LostTicks, 400);
    GameTick();
    EXPECT_EQ(Zombies[0].Mode, Wandering);
    EXPECT_FLOAT_EQ(Zombies[0].TargetX, Zombies[0].X);
}

TEST_F(Zombie, AChaserJumpsALowObstacleAndLandsOnAWholeRow)
{
    std::vector<std::string> rows = Hall(100, 40);
    // A block two rows high at column 30 stands in the way. The zombie must clear it, rise above
    // 6.5, and settle exactly on row 9 with no vertical speed left.
    rows[8][30] = rows[9][30] = '#';
    Play(rows);
    Add(Ossmarch, 25, 9, Chasing, true);
    float top = 9;
    int32_t i = 0;
    for (; i < 2000 && Zombies[0].X < 32; i++) {
        GameTick();
        top = std::min(top, Zombies[0].Y);
    }
    EXPECT_GE(Zombies[0].X, 32.0f) << "over the obstacle";
    EXPECT_LT(top, 6.5f);
    Ticks(100);
    EXPECT_FLOAT_EQ(Zombies[0].Y, 9.0f);
    EXPECT_EQ(Zombies[0].VY, 0.0f);
}

// ------------------------------------------------------------ death and removal

TEST_F(Zombie, ADeadZombieBleedsFallsApartCriesOnceAndIsCounted)
{
    for (int32_t cls : {Ossmarch, Stone}) {
        SCOPED_TRACE(cls);
        Play(Hall(100, 40));
        // With health already 0, the zombie is removed on this tick before it can bite the player
        // standing one tile away.
        TZombie& z = Add(cls, 41, 9, Chasing, false);   // close enough to bite
        z.Health = 0;
        Add(Vorkanth, 80, 9, Wandering, false);
        GameTick();
        EXPECT_EQ(Player.Health, 500) << "the dead do not bite";
        ASSERT_EQ(ZombieCount, 1);
        EXPECT_EQ(Zombies[0].Class, Vorkanth);
        // The death gives 20 red particles of radius 2 to 5 and MaxLife 1024, spread within 0.6 of
        // the body's X. It also gives three gibs drawn from the class's own textures, without
        // smoke.
        EXPECT_EQ(ParticleCount, 20);
        for (int32_t i = 0; i < ParticleCount; i++) {
            EXPECT_EQ(Particles[i].Color, 255);
            EXPECT_GE(Particles[i].Radius, 2);
            EXPECT_LE(Particles[i].Radius, 5);
            EXPECT_EQ(Particles[i].MaxLife, 1024);
            EXPECT_GE(Particles[i].X, 40.4f);
            EXPECT_LT(Particles[i].X, 41.6f);
        }
        ASSERT_EQ(GibCount, 3);
        const TZombieClass& c = ZombieClasses[cls];
        for (int32_t i = 0; i < GibCount; i++) {
            const PTexture t = Gibs[i].Texture;
            EXPECT_TRUE(t == c.BodyTex || t == c.FootTex || t == c.HandTex || t == c.LegTex || t == c.PalmTex);
            EXPECT_FALSE(Gibs[i].Smoking);
            EXPECT_FLOAT_EQ(Gibs[i].VY, -0.02f);
        }
        EXPECT_EQ(Played("Data/Sound/death"), 1);
        EXPECT_EQ(Played("Data/Sound/reaction"), 0);
        EXPECT_EQ(Stats.ZombiesKilled, 1);
        EXPECT_EQ(Stats.BossesKilled, cls == Stone ? 1 : 0);
        EXPECT_EQ(BossCount, 0);
        PlayFixture::TearDown();
    }
}

TEST_F(Zombie, AZombieFarBelowIsGoneAfter512TicksCountedWithItsBoss)
{
    // Upper floor: the player (row 9); the lower floor (row 19) is 10 rows down.
    Play(TwoFloors());
    // Both zombies wander ten rows below the player. Placing the Stone zombie raises BossCount,
    // and it must fall back to 0 when the zombie is removed.
    Add(Stone, 10, 19, Wandering, true);
    Add(Ossmarch, 50, 19, Wandering, false);
    EXPECT_EQ(BossCount, 1);
    // FarTicks reaches 512 and the zombie stays; the next tick removes both zombies. They count as
    // kills but leave no particles, gibs or death sound.
    Ticks(512);
    EXPECT_EQ(ZombieCount, 2);
    EXPECT_EQ(Zombies[0].FarTicks, 512);
    GameTick();
    EXPECT_EQ(ZombieCount, 0);
    EXPECT_EQ(Stats.ZombiesKilled, 2);
    EXPECT_EQ(Stats.BossesKilled, 1);
    EXPECT_EQ(BossCount, 0);
    EXPECT_EQ(ParticleCount + GibCount, 0) << "quietly, without effects";
    EXPECT_EQ(Played("Data/Sound/death"), 0);
}

TEST_F(Zombie, ComingBackWithinNineRowsStartsTheFarCountAgain)
{
    Play(TwoFloors());
    Add(Ossmarch, 10, 19, Wandering, true);
    Ticks(500);
    EXPECT_EQ(Zombies[0].FarTicks, 500);
    // Row 11 is 8 rows above the zombie's 19, within the nine-row reach, so FarTicks goes back to
    // 0. After 512 further far ticks the zombie is still there, because removal needs one tick
    // more.
    Player.Y = 11;      // for one tick, within reach (the fall is well under a row)
    GameTick();
    EXPECT_EQ(Zombies[0].FarTicks, 0);
    Player.Y = 9;
    Player.VY = 0;
    Ticks(512);
    EXPECT_EQ(ZombieCount, 1);
}

TEST_F(Zombie, ZombiesFallAndBumpTheirHeadsLikeThePlayer)
{
    std::vector<std::string> rows = Hall(60, 30);
    // This is a ceiling on row 4 over columns 9 to 12, above the jumper at 10.5.
    rows[4][10] = rows[4][11] = rows[4][12] = rows[4][9] = '#';   // a low ceiling over column 10
    Play(rows);
    TZombie& faller = Add(Ossmarch, 20, 2.3f, Wandering, true);
    faller.TargetX = 20;
    TZombie& jumper = Add(Ossmarch, 10.5f, 9, Wandering, true);
    jumper.TargetX = 10.5f;
    jumper.VY = JumpSpeed;
    jumper.JumpDelay = 5;
    // Vertical movement runs on its own, without the rest of the tick. The first call also counts
    // the jumper's JumpDelay down from 5 to 4.
    MoveZombiesVertically();
    EXPECT_EQ(Zombies[1].JumpDelay, 4);
    float top = 9;
    for (int32_t i = 0; i < 300; i++) {
        MoveZombiesVertically();
        top = std::min(top, Zombies[1].Y);
    }
    EXPECT_FLOAT_EQ(Zombies[0].Y, 9.0f) << "landed on a whole row";
    EXPECT_EQ(Zombies[0].VY, 0.0f);
    EXPECT_GT(top, 6.4f) << "the head stopped under the ceiling";
    EXPECT_FLOAT_EQ(Zombies[1].Y, 9.0f);
    EXPECT_EQ(Zombies[1].JumpDelay, 0);
}

// ------------------------------------------------------------ attack music

TEST_F(Zombie, TheAttackMusicFadesOutStopsAndGivesTheTrackBack)
{
    Play(Hall(40, 20));
    // Each tick sets the attack track's volume once, at argument 3: 0 is full and -5000 is silent.
    // The volume is 50 × (percent - 100), where percent is the time left out of 500, capped at 100
    // and rounded. With 250 left that gives -2500; with 12 left, 2.4 % rounds to 2, giving -4900.
    AttackMusicTimer = 1000;
    std::vector<int32_t> volumes;
    for (int32_t i = 0; i < 1100; i++) {
        // Clearing the recorder every tick makes the queries below see only that tick's calls.
        Rec_Clear();
        GameTick();
        for (const TRecCall& c : Rec_Named("Snd_ChangeParam")) {
            EXPECT_EQ(c.Text(0), "Data/Sound/attack.wav");
            volumes.push_back((int32_t)c.Num(3));
        }
        // The stop and the media replay come together on the 1000th tick, when the timer reaches
        // 0, and never again afterwards.
        if (i == 998) {
            EXPECT_TRUE(Rec_Named("Snd_Stop").empty());
        }
        if (i == 999) {
            EXPECT_EQ(Rec_Strings("Snd_Stop"), (Lines{"Snd_Stop(Data/Sound/attack.wav)"}));
            EXPECT_EQ(Rec_Strings("Media_Replay"), (Lines{"Media_Replay()"}));
        }
        if (i > 999) {
            EXPECT_TRUE(Rec_Named("Snd_Stop").empty() && Rec_Named("Media_Replay").empty()) << i;
        }
    }
    ASSERT_EQ(volumes.size(), 1000u) << "the volume is set once a tick while the music runs";
    EXPECT_EQ(volumes[0], 0);          // 999 left: full
    EXPECT_EQ(volumes[498], 0);        // 501 left: full
    EXPECT_EQ(volumes[499], 0);        // 500 left: 100 %
    EXPECT_EQ(volumes[749], -2500);    // 250 left: 50 %
    EXPECT_EQ(volumes[987], -4900);    // 12 left: 2.4 % rounds to 2
    EXPECT_EQ(volumes[999], -5000);    // 0 left: silent, then stopped
    // The volume never rises while the music fades.
    for (size_t i = 1; i < volumes.size(); i++)
        EXPECT_LE(volumes[i], volumes[i - 1]) << i;
    EXPECT_EQ(AttackMusicTimer, 0);
}

}  // namespace
