// Zombies: spawning, thinking, walking, biting, dying; the boss-attack music.
#pragma once
#include <stdint.h>

void RunZombies(void);              // play step 8
void MoveZombiesVertically(void);   // play step 13
void FadeAttackMusic(void);         // play step 22
void SpawnZombies(void);            // 64 ms timer

// Line of sight from zombie Index to the player, sampled every half tile
// along the line between their feet raised by FigureAnchor (from the
// zombie's figure anchor); any wall cell on the way (or a cell off the map)
// blocks it.
bool CanSee(int32_t Index);

// Health a new zombie of Class comes with, at the player's difficulty and level.
int32_t ZombieStartHealth(int32_t Class);

// Living bosses allowed at once on the player's level row.
int32_t BossLimit(void);

// Ticks of attack music a shot boss calls in.
constexpr int32_t AttackMusicLength = 1000;
// The attack music plays at full volume until this many ticks are left, then
// fades out; a body hit while it is still loud starts it over.
constexpr int32_t AttackFadeLength = 500;
