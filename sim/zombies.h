// Zombies: spawning, thinking, walking, biting, dying; the boss-attack music.
#pragma once

void RunZombies(void);              // play step 8
void MoveZombiesVertically(void);   // play step 13
void FadeAttackMusic(void);         // play step 22
void SpawnZombies(void);            // 64 ms timer
