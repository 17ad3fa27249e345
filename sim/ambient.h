// Ambient effects (rain, lightning, particles, gibs, smoke) and the two slow timers.
#pragma once

void MoveRain(void);          // play step 1
void RunLightning(void);      // play step 2
void FlyGibs(void);           // play step 7
void MoveParticles(void);     // play step 9
void AgeSmokePuffs(void);     // 64 ms timer

// Registered with the engine as the 64 ms and the 1 s timers.
void GameTimer64(void);
void GameTimer1s(void);
