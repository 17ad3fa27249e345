// Zombies: spawning, thinking, walking, biting, dying; the boss-attack music.
#pragma once
#include <stdint.h>

void RunZombies(void);              // play step 8
void MoveZombiesVertically(void);   // play step 13
void FadeAttackMusic(void);         // play step 22
void SpawnZombies(void);            // 64 ms timer

// Line of sight from zombie Index's head to the player, sampled every half
// tile; any wall cell on the way (or a cell off the map) blocks it.
bool CanSee(int32_t Index);

// Living bosses allowed at once on the player's level row.
int32_t BossLimit(void);

// The attack music plays at full volume until this many ticks are left, then
// fades out; a body hit while it is still loud starts it over.
constexpr int32_t AttackFadeLength = 500;
