// A small synthesis kit for the generator's sounds and music: a seeded random
// generator, oscillators, noise, envelopes, filters, reverb, mixing and the
// WAV and Ogg Vorbis writers. Every signal is mono float at SampleRate; a
// stereo sound is two of them.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

typedef std::vector<float> TSignal;

const int SampleRate = 44100;
const float Pi = 3.14159265358979f;

// Seconds to a whole number of samples.
int Samples(float Seconds);
float MidiToHz(float Note);

// ---- random numbers: one generator per recipe, so sounds do not depend on
// the order they are made in
struct TRng {
    uint64_t State;
};
TRng RngSeed(uint64_t Seed);
float RngUnit(TRng& R);                        // 0 .. 1
float RngSigned(TRng& R);                      // -1 .. 1
float RngRange(TRng& R, float Low, float High);
int RngInt(TRng& R, int Count);                // 0 .. Count - 1

// A slowly wandering random value in -1 .. 1 (a new target every 1/Rate s,
// eased in between): jitter, wobble, flutter.
struct TDrift {
    float From, To;
    int Left, Span;
};
TDrift DriftStart(TRng& R, float Rate);
float DriftStep(TDrift& D, TRng& R);

// ---- oscillators and noise, each a fresh signal
enum TShape { ShapeSine, ShapeSaw };
// Pitch glides exponentially from FromHz to ToHz over the length.
TSignal Tone(float Seconds, float FromHz, float ToHz, TShape Shape);
TSignal Noise(TRng& R, float Seconds);
TSignal BrownNoise(TRng& R, float Seconds);   // deep rumble
// Band-limited sawtooth step for an oscillator at phase Phase (0..1) moving
// Step per sample.
float SawBlep(float Phase, float Step);

// ---- envelopes and shaping
// Linear rise over Attack, flat for Hold, then exponential fall with time
// constant Decay.
void Envelope(TSignal& S, float Attack, float Hold, float Decay);
void Gain(TSignal& S, float G);
void FadeIn(TSignal& S, float Seconds);
void FadeOut(TSignal& S, float Seconds);
void Saturate(TSignal& S, float Drive);        // soft clip, gain-compensated
void Trim(TSignal& S, float Seconds);          // cut or pad to this length

// ---- filters: a state-variable filter swept exponentially from FromHz to
// ToHz across the signal. Loop runs it around the signal twice so the state
// at the wrap matches (for seamless loops).
enum TFilterKind { FilterLow, FilterBand, FilterHigh };
struct TSvf {
    float Ic1, Ic2;
};
float SvfStep(TSvf& F, float In, float Hz, float Q, TFilterKind Kind);
void Filter(TSignal& S, TFilterKind Kind, float FromHz, float ToHz, float Q, bool Loop = false);

// ---- mixing
// Adds In at the time At (seconds), growing Out as needed.
void Mix(TSignal& Out, const TSignal& In, float At, float G);
// Adds In at sample Start, wrapping around the end of Out (loops).
void MixWrapped(TSignal& Out, const TSignal& In, int Start, float G);
// Pans a mono signal into a stereo pair (Pan -1 left .. 1 right), equal power.
void MixPanned(TSignal& L, TSignal& R, const TSignal& In, int Start, float G, float Pan, bool Wrap);
// A damped sine partial at At: the base of clicks, pings, bells and chimes.
void AddPartial(TSignal& Out, float At, float Hz, float Amp, float Attack, float Decay);
// A struck resonant body: partials at Hz times each ratio, higher ones fading faster.
void AddModal(TSignal& Out, float At, float Hz, const float* Ratios, int Count, float Amp, float Decay);

// ---- space
// Freeverb-style wet signal of In; Loop processes it as an endless loop.
void Reverb(const TSignal& In, TSignal& WetL, TSignal& WetR, float Room, float Damp, bool Loop);
TSignal ReverbMono(const TSignal& In, float TailSeconds, float Room, float Damp);
// Ping-pong echo, added into L and R, wrapping around the loop.
void PingPongLoop(const TSignal& In, TSignal& L, TSignal& R, float DelaySeconds, float Feedback, float Wet);

// ---- finishing: no DC, soft ends, peak at PeakDb
void FinishOneShot(TSignal& S, float PeakDb = -1);
void FinishLoop(TSignal& L, TSignal& R, float PeakDb = -1);
void Normalise(TSignal& L, TSignal& R, float PeakDb);

// ---- files (directories are made as needed)
bool WriteWav(const std::string& Path, const TSignal& Mono);
bool WriteWavStereo(const std::string& Path, const TSignal& L, const TSignal& R);
// Any 16-bit PCM WAV, mixed to mono and resampled to SampleRate.
bool ReadWav(const std::string& Path, TSignal& Out);
// Ogg Vorbis at the given quality (0..1) with a fixed stream serial.
bool WriteOgg(const std::string& Path, const TSignal& L, const TSignal& R, float Quality);
