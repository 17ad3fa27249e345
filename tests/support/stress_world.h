// The stress world that the tick and frame benchmarks and the tick's
// comparison tests share: the shipped level in the middle of a fight, every
// list as full as a heavy game gets it.
//
//   fs::current_path(GAME_DIR);           // LoadLevel reads Data/Maps/First.bmp
//   ASSERT_TRUE(StressWorldBuild(7));
//   for (...) { GameTick(); StressWorldRefill(); }
//
// The player stands on the middle floor of the shipped level, in the cab of
// the lift whose stop is nearest to his start: a lift travels only with the
// player in it (a moving cab holds him), so the ride starts over whenever it
// has carried him a row, and he stays at the height of that floor. Around him
// on the floor: StressZombies chasing zombies, StressBosses of them bosses.
// Bullets, grenades, particles, gibs and smoke puffs fly about the room he is
// in; the rain falls.
#pragma once
#include <stdint.h>

enum {
    StressZombies = 40,
    StressBosses = 2,
    StressBullets = 100,
    StressGrenades = 11,
    StressParticles = 10000,
    StressGibs = 1000,
    StressSmokePuffs = 100,
};

// Builds the stress world and seeds the random generator with Seed. Needs the
// engine bound (the real one or the recording one) and the game folder as the
// working directory. Assets loaded before (GameInit) give the gibs their
// textures; without them the gibs carry none. The world's previous contents
// and map go; the asset handles stay. Answers false, with the reason in
// LevelError, when the shipped level cannot be loaded.
bool StressWorldBuild(uint32_t Seed);

// Tops every list up again to the counts above (new entries drawn from the
// game's random generator), heals the player and starts the lift's ride over
// once it has gone a row: run between two ticks, so that every tick is a full
// one. Keeps the play state (a bite to death would end the game).
void StressWorldRefill(void);

// The fight's lists emptied: what the level's play frame draws without it
// (the rain and the lift stay).
void StressWorldEmptyTheFight(void);

// Where the player stands: the lift he rides and the row of its stop.
int32_t StressLift(void);
int32_t StressFloorRow(void);
