// Ambient effects (rain, lightning, particles, gibs, smoke) and the two slow timers.
#pragma once

void MoveRain(void);          // play step 1
void RunLightning(void);      // play step 2
void FlyGibs(void);           // play step 7
void MoveParticles(void);     // play step 9
void AgeSmokePuffs(void);     // 64 ms timer

// Scatters the rain drops over the screen and above it, as at start.
void PlaceRain(void);
// The next flash comes in 5 to 10 seconds.
void ScheduleLightning(void);

// A flying drop's fall speed after one tick's gravity. The game's sums are
// taken in long double; for this constant the sum in double rounds to the
// same float for every finite speed (all 2^32 floats were checked once; a
// test checks a sample), and spares the particle loop the x87 round trip.
constexpr long double ParticleGravity = 0.00125L;
inline float FallParticle(float VY)
{
    return (float)(VY + (double)ParticleGravity);
}

// Registered with the engine as the 64 ms and the 1 s timers.
void GameTimer64(void);
void GameTimer1s(void);
