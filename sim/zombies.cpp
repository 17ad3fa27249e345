#include "zombies.h"

// Each zombie wanders or chases, walks, jumps, bites, dies and is removed.
void RunZombies(void)
{
}

// Gravity and vertical movement of every zombie.
void MoveZombiesVertically(void)
{
}

// The boss-attack music runs out and the game music comes back.
void FadeAttackMusic(void)
{
}

// New zombies appear at spawn points out of the player's sight.
void SpawnZombies(void)
{
}
