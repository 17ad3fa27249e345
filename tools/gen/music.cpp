// The two pieces of music: the calm, dark background track (game.ogg) and
// the tense percussive loop of a boss fight (attack.wav). Both are rendered
// around their loop: every note, echo and reverb tail that runs past the end
// wraps into the start, and the continuous parts make whole cycles per loop,
// so the game can repeat them without a seam.
#include <math.h>

#include <algorithm>

#include "sound_kit.h"
#include "sound_parts.h"

// The nearest frequency that makes whole cycles in a loop of Seconds.
static float LoopHz(float Hz, float Seconds)
{
    return std::max(1.0f, roundf(Hz * Seconds)) / Seconds;
}

// Oscillator phase at sample i, exact at the loop end.
static float PhaseAt(int i, float Hz)
{
    double Cycles = (double)i * Hz / SampleRate;
    return (float)(Cycles - floor(Cycles));
}

// ---------------------------------------------------------------- instruments

// Three detuned saws through a soft low-pass, slow to rise and to fade.
static TSignal Pad(float Hz, float Hold, float Attack, float Release, float Cutoff)
{
    static const float Detune[3] = {-0.006f, 0.0f, 0.0065f};
    float Seconds = Hold + Release * 5.0f;
    int N = Samples(Seconds);
    TSignal S(N, 0.0f);
    TSvf F = {0, 0};
    float Phase[3] = {0.0f, 0.33f, 0.71f};
    for (int i = 0; i < N; i++) {
        float T = (float)i / SampleRate;
        float V = 0.0f;
        for (int k = 0; k < 3; k++) {
            float Step = Hz * (1.0f + Detune[k]) / SampleRate;
            V += SawBlep(Phase[k], Step);
            Phase[k] += Step;
            Phase[k] -= floorf(Phase[k]);
        }
        float Open = Cutoff * (1.0f + 0.4f * sinf(Pi * std::min(1.0f, T / (Hold + Release))));
        float Level = T < Hold ? std::min(1.0f, T / Attack) : expf(-(T - Hold) / Release);
        S[i] = SvfStep(F, V, Open, 0.9f, FilterLow) * Level;
    }
    return S;
}

// A soft piano: stretched harmonics, a felt hammer.
static TSignal Piano(TRng& R, float Hz, float Decay)
{
    TSignal S;
    for (int n = 1; n <= 6; n++) {
        float Partial = Hz * n * sqrtf(1.0f + 0.0004f * n * n);
        AddPartial(S, 0.0f, Partial, 1.0f / powf((float)n, 1.3f), 0.003f, Decay / powf((float)n, 0.6f));
    }
    TSignal Felt = Noise(R, 0.04f);
    Filter(Felt, FilterLow, 2000.0f, 2000.0f, 0.7f);
    Envelope(Felt, 0.001f, 0.0f, 0.005f);
    Mix(S, Felt, 0.0f, 0.15f);
    return S;
}

static TSignal Bell(float Hz, float Decay)
{
    static const float Ratios[5] = {1.0f, 2.0f, 2.76f, 4.07f, 5.4f};
    TSignal S;
    AddModal(S, 0.0f, Hz, Ratios, 5, 1.0f, Decay);
    return S;
}

static TSignal Kick(float Amp)
{
    TSignal S = Tone(0.5f, 110.0f, 42.0f, ShapeSine);
    Envelope(S, 0.002f, 0.02f, 0.12f);
    TSignal Click = Tone(0.01f, 1500.0f, 800.0f, ShapeSine);
    Envelope(Click, 0.0005f, 0.0f, 0.002f);
    Mix(S, Click, 0.0f, 0.3f);
    Saturate(S, 1.5f);
    Gain(S, Amp);
    return S;
}

static TSignal Snare(TRng& R)
{
    TSignal S = Noise(R, 0.4f);
    Filter(S, FilterBand, 1800.0f, 1800.0f, 0.8f);
    Envelope(S, 0.001f, 0.0f, 0.07f);
    TSignal Body = Tone(0.3f, 200.0f, 160.0f, ShapeSine);
    Envelope(Body, 0.001f, 0.0f, 0.04f);
    Mix(S, Body, 0.0f, 0.8f);
    return S;
}

static TSignal HiHat(TRng& R, float Decay)
{
    TSignal S = Noise(R, Decay * 7.0f);
    Filter(S, FilterHigh, 8000.0f, 8000.0f, 0.9f);
    Envelope(S, 0.0005f, 0.0f, Decay);
    return S;
}

static TSignal Tom(float FromHz, float ToHz)
{
    TSignal S = Tone(0.8f, FromHz, ToHz, ShapeSine);
    Envelope(S, 0.002f, 0.0f, 0.15f);
    Saturate(S, 1.3f);
    return S;
}

static TSignal BassNote(float Hz, float Seconds)
{
    TSignal S = Tone(Seconds, Hz, Hz, ShapeSaw);
    Filter(S, FilterLow, 900.0f, 250.0f, 1.2f);
    Envelope(S, 0.004f, 0.0f, 0.12f);
    FadeOut(S, 0.01f);
    return S;
}

// One stroke of a tremolo string section.
static TSignal Bow(float Hz, float Seconds)
{
    TSignal S = Tone(Seconds, Hz, Hz, ShapeSaw);
    TSignal Detuned = Tone(Seconds, Hz * 1.005f, Hz * 1.005f, ShapeSaw);
    Mix(S, Detuned, 0.0f, 1.0f);
    Filter(S, FilterLow, 2500.0f, 2500.0f, 0.7f);
    Envelope(S, 0.012f, 0.0f, 0.06f);
    FadeOut(S, 0.01f);
    return S;
}

// ---------------------------------------------------------------- the boss fight

// 120 beats a minute, six bars: D minor, then B flat and C climbing back,
// and an E flat that leans on the D at the top of the loop.
bool WriteAttackLoop(const std::string& Path)
{
    const float Step = 0.125f;  // a sixteenth
    const int Bars = 6;
    const float Seconds = Bars * 16 * Step;
    static const int Roots[Bars] = {38, 38, 34, 36, 38, 39};
    static const int Chords[Bars][3] = {{62, 65, 69}, {62, 65, 69}, {58, 62, 65},
                                        {60, 64, 67}, {62, 65, 69}, {58, 63, 67}};
    static const int KickSteps[5] = {0, 3, 6, 8, 11};
    static const float KickAmps[5] = {1.0f, 0.6f, 0.8f, 1.0f, 0.6f};
    static const int BassOffsets[8] = {0, 0, 12, 0, 0, 7, 12, 0};
    TRng R = RngSeed(500);
    int N = Samples(Seconds);
    TSignal L(N, 0.0f), Rt(N, 0.0f), Send(N, 0.0f);

    for (int Bar = 0; Bar < Bars; Bar++) {
        int Base = Bar * 16;
        auto At = [&](int StepInBar) { return Samples((Base + StepInBar) * Step); };
        for (int k = 0; k < 5; k++)
            MixPanned(L, Rt, Kick(KickAmps[k]), At(KickSteps[k]), 0.9f, 0.0f, true);
        for (int s : {4, 12}) {
            TSignal Hit = Snare(R);
            MixPanned(L, Rt, Hit, At(s), 0.45f, 0.1f, true);
            MixWrapped(Send, Hit, At(s), 0.5f);
        }
        for (int s = 0; s < 16; s++) {
            bool Open = s == 14 && Bar % 2 == 1;
            float Accent = s % 2 == 1 ? 0.22f : 0.12f;
            MixPanned(L, Rt, HiHat(R, Open ? 0.15f : 0.02f), At(s), Open ? 0.2f : Accent, 0.35f, true);
        }
        if (Bar % 2 == 1) {  // a tom fill into the next bar
            static const float Fill[4][2] = {{170, 110}, {150, 95}, {125, 80}, {105, 62}};
            for (int k = 0; k < 4; k++) {
                TSignal T = Tom(Fill[k][0], Fill[k][1]);
                MixPanned(L, Rt, T, At(12 + k), 0.6f, 0.5f - 0.33f * k, true);
                MixWrapped(Send, T, At(12 + k), 0.3f);
            }
        }
        for (int e = 0; e < 8; e++)
            MixPanned(L, Rt, BassNote(MidiToHz((float)(Roots[Bar] + BassOffsets[e])), 0.23f), At(2 * e), 0.35f,
                      0.0f, true);
        for (int s = 0; s < 16; s++) {
            for (int v = 0; v < 3; v++) {
                TSignal B = Bow(MidiToHz((float)Chords[Bar][v]), 0.2f);
                float Swell = 0.03f + 0.03f * (float)s / 15.0f;  // each bar pushes harder
                MixPanned(L, Rt, B, At(s), Swell, -0.6f + 0.6f * v, true);
                MixWrapped(Send, B, At(s), Swell * 0.5f);
            }
        }
    }
    // the impact at the top of the loop
    TSignal Impact = Tone(2.0f, 70.0f, 28.0f, ShapeSine);
    Envelope(Impact, 0.002f, 0.05f, 0.5f);
    MixPanned(L, Rt, Impact, 0, 0.8f, 0.0f, true);
    TSignal Crash = Noise(R, 2.0f);
    Filter(Crash, FilterHigh, 3000.0f, 3000.0f, 0.7f);
    Envelope(Crash, 0.001f, 0.0f, 0.4f);
    MixPanned(L, Rt, Crash, 0, 0.12f, -0.2f, true);
    MixWrapped(Send, Crash, 0, 0.3f);
    // a low D under everything, whole cycles per loop
    float DroneHz = LoopHz(MidiToHz(26), Seconds);
    for (int i = 0; i < N; i++) {
        float V = 0.12f * sinf(2 * Pi * PhaseAt(i, DroneHz));
        L[i] += V;
        Rt[i] += V;
    }

    TSignal WetL, WetR;
    Reverb(Send, WetL, WetR, 0.75f, 0.5f, true);
    for (int i = 0; i < N; i++) {
        L[i] += 3.0f * WetL[i];
        Rt[i] += 3.0f * WetR[i];
    }
    FinishLoop(L, Rt, -1.0f);
    return WriteWavStereo(Path, L, Rt);
}

// ---------------------------------------------------------------- the background

// Six slow chords of 16 seconds in D minor; the last, a suspended A,
// leads back to the first.
static const int ChordCount = 6;
static const float ChordSeconds = 16.0f;
static const int MusicChords[ChordCount][5] = {
    {50, 57, 62, 64, 65},   // D minor, added ninth
    {46, 53, 57, 62, 65},   // B flat major seventh
    {43, 50, 57, 58, 62},   // G minor ninth
    {45, 52, 55, 60, 64},   // A minor seventh
    {39, 51, 55, 58, 62},   // E flat major seventh: the darkest turn
    {45, 52, 55, 62, 64},   // A seventh, suspended fourth
};
// D minor pentatonic, high: the bells' notes.
static const int BellNotes[7] = {74, 77, 79, 81, 84, 86, 89};

static void AddPads(TSignal& L, TSignal& R, TSignal& Send)
{
    for (int c = 0; c < ChordCount; c++) {
        int Start = Samples(c * ChordSeconds);
        for (int v = 0; v < 5; v++) {
            TSignal P = Pad(MidiToHz((float)MusicChords[c][v]), ChordSeconds, 4.0f, 3.0f, 600.0f + 90.0f * v);
            float Pan = -0.6f + 0.3f * v;
            MixPanned(L, R, P, Start, 0.05f, Pan, true);
            MixWrapped(Send, P, Start, 0.03f);
        }
    }
}

// A low drone on D with a slowly opening filter and a breathing level.
static void AddDrone(TSignal& L, TSignal& R, float Seconds)
{
    int N = (int)L.size();
    float Low = LoopHz(MidiToHz(26), Seconds);
    float Mid = LoopHz(MidiToHz(38), Seconds);
    float Fifth = LoopHz(MidiToHz(45), Seconds);
    TSvf F = {0, 0};
    for (int Pass = 2; Pass > 0; Pass--) {
        for (int i = 0; i < N; i++) {
            float T = (float)i / N;
            float Saw = SawBlep(PhaseAt(i, Mid), Mid / SampleRate) + 0.5f * SawBlep(PhaseAt(i, Fifth), Fifth / SampleRate);
            float Cutoff = 220.0f + 120.0f * sinf(2 * Pi * 2 * T);
            float Tone = SvfStep(F, Saw, Cutoff, 1.1f, FilterLow);
            float Breath = 0.8f + 0.2f * sinf(2 * Pi * 3 * T + 0.7f);
            float V = (0.5f * sinf(2 * Pi * PhaseAt(i, Low)) + 0.35f * Tone) * Breath;
            if (Pass == 1) {
                L[i] += 0.3f * V;
                R[i] += 0.3f * V;
            }
        }
    }
}

// A cold wind through a shaft: filtered noise wandering between the speakers.
static void AddWind(TSignal& L, TSignal& R, TRng& Rng, float Seconds)
{
    int N = (int)L.size();
    TSignal Air = Noise(Rng, Seconds);
    TSvf F = {0, 0};
    TSignal Out(N);
    for (int Pass = 2; Pass > 0; Pass--)
        for (int i = 0; i < N; i++) {
            float T = (float)i / N;
            Out[i] = SvfStep(F, Air[i], 500.0f + 250.0f * sinf(2 * Pi * 5 * T), 2.0f, FilterBand);
        }
    for (int i = 0; i < N; i++) {
        float T = (float)i / N;
        float Level = 0.03f * (0.6f + 0.4f * sinf(2 * Pi * 4 * T));
        float Side = sinf(2 * Pi * 3 * T + 1.3f);
        L[i] += Out[i] * Level * (1.0f - 0.5f * Side);
        R[i] += Out[i] * Level * (1.0f + 0.5f * Side);
    }
}

// Sparse bells and a few piano notes from each chord, echoing.
static void AddMelody(TSignal& L, TSignal& R, TSignal& Echo, TRng& Rng)
{
    int Beats = (int)(ChordCount * ChordSeconds);
    for (int b = 0; b < Beats; b++) {
        int Chord = (int)(b / ChordSeconds);
        int InChord = b % (int)ChordSeconds;
        int Start = Samples((float)b);
        if (InChord == 2 || (InChord == 9 && Chord % 2 == 1)) {
            int Note = MusicChords[Chord][2 + RngInt(Rng, 3)] + 12;
            TSignal P = Piano(Rng, MidiToHz((float)Note), 2.5f);
            float Pan = RngRange(Rng, -0.4f, 0.4f);
            MixPanned(L, R, P, Start, 0.12f, Pan, true);
            MixWrapped(Echo, P, Start, 0.12f);
            if (RngUnit(Rng) < 0.5f) {  // an answering lower note
                int Answer = MusicChords[Chord][1 + RngInt(Rng, 2)] + 12;
                TSignal A = Piano(Rng, MidiToHz((float)Answer), 2.5f);
                int Later = Start + Samples(RngUnit(Rng) < 0.5f ? 1.0f : 1.5f);
                MixPanned(L, R, A, Later, 0.09f, -Pan, true);
                MixWrapped(Echo, A, Later, 0.09f);
            }
        } else if (InChord > 4 && RngUnit(Rng) < 0.2f) {
            int Note = BellNotes[RngInt(Rng, 7)];
            TSignal B = Bell(MidiToHz((float)Note), RngRange(Rng, 2.5f, 4.0f));
            int At = Start + Samples(RngUnit(Rng) < 0.3f ? 0.5f : 0.0f);
            MixPanned(L, R, B, At, 0.08f, RngRange(Rng, -0.7f, 0.7f), true);
            MixWrapped(Echo, B, At, 0.08f);
        }
    }
}

bool WriteGameMusic(const std::string& Path)
{
    const float Seconds = ChordCount * ChordSeconds;
    int N = Samples(Seconds);
    TRng Rng = RngSeed(600);
    TSignal L(N, 0.0f), R(N, 0.0f), Send(N, 0.0f), Echo(N, 0.0f);
    AddPads(L, R, Send);
    AddDrone(L, R, Seconds);
    AddWind(L, R, Rng, Seconds);
    AddMelody(L, R, Echo, Rng);
    // the echoes wrap too, and go into the room with everything else
    TSignal EchoL(N, 0.0f), EchoR(N, 0.0f);
    PingPongLoop(Echo, EchoL, EchoR, 0.75f, 0.45f, 1.0f);
    for (int i = 0; i < N; i++) {
        L[i] += 0.5f * EchoL[i];
        R[i] += 0.5f * EchoR[i];
        Send[i] += Echo[i] + 0.3f * (EchoL[i] + EchoR[i]);
    }
    TSignal WetL, WetR;
    Reverb(Send, WetL, WetR, 0.92f, 0.45f, true);
    for (int i = 0; i < N; i++) {
        L[i] += 2.5f * WetL[i];
        R[i] += 2.5f * WetR[i];
    }
    FinishLoop(L, R, -2.0f);  // headroom for the encoder's overshoot
    return WriteOgg(Path, L, R, 0.3f);
}
