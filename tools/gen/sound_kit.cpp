// The synthesis kit: small building blocks that the sound and music recipes
// combine. Everything is deterministic: no clock, fixed seeds.
#include "sound_kit.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <filesystem>

// Rounds to the nearest sample with lrintf. For example, 0.0005 s gives 22.05, which becomes 22. A
// negative time gives a negative count, which Mix clamps to zero.
int Samples(float Seconds)
{
    return (int)lrintf(Seconds * SampleRate);
}

float MidiToHz(float Note)
{
    // Equal temperament anchored at note 69 = 440 Hz. Note 57 is twelve below, so it gives 440 ×
    // 2^-1 = 220 Hz.
    return 440.0f * powf(2.0f, (Note - 69.0f) / 12.0f);
}

static float DbToGain(float Db)
{
    // Amplitude decibels. 0 dB gives exactly 1, and -1 dB gives about 0.891.
    return powf(10.0f, Db / 20.0f);
}

// ---------------------------------------------------------------- random

// splitmix64, folded to 32 bits
static uint32_t RngNext(TRng& R)
{
    // The state advances by a fixed odd step on every call, and a copy of it is scrambled. Only
    // the top 32 bits of the 64-bit mix are returned.
    R.State += 0x9E3779B97F4A7C15ull;
    uint64_t Z = R.State;
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return (uint32_t)((Z ^ (Z >> 31)) >> 32);
}

TRng RngSeed(uint64_t Seed)
{
    TRng R = {Seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull};
    // One output is discarded before the generator is handed out.
    RngNext(R);
    return R;
}

float RngUnit(TRng& R)
{
    // Keeps the top 24 bits so the value is exact in a float's mantissa. The result lies in [0, 1)
    // in steps of 2^-24 and never reaches 1.
    return (RngNext(R) >> 8) * (1.0f / 16777216.0f);
}

float RngSigned(TRng& R)
{
    // Maps [0, 1) onto [-1, 1). The value -1 can occur, but +1 cannot.
    return RngUnit(R) * 2.0f - 1.0f;
}

float RngRange(TRng& R, float Low, float High)
{
    return Low + (High - Low) * RngUnit(R);
}

int RngInt(TRng& R, int Count)
{
    // Count must be positive. The result is a plain modulo, 0 .. Count - 1.
    return (int)(RngNext(R) % (uint32_t)Count);
}

TDrift DriftStart(TRng& R, float Rate)
{
    TDrift D;
    // Span is the number of samples per segment. It is at least 1, so a very high Rate never makes
    // DriftStep divide by zero. For example, Rate 9 gives 44100 / 9 = 4900 samples.
    D.Span = std::max(1, Samples(1.0f / Rate));
    D.From = RngSigned(R);
    D.To = RngSigned(R);
    D.Left = D.Span;
    return D;
}

float DriftStep(TDrift& D, TRng& R)
{
    // When a segment runs out, the old target becomes the new start. The value stays continuous
    // across segments, and only its slope eases to zero at each join.
    if (D.Left <= 0) {
        D.From = D.To;
        D.To = RngSigned(R);
        D.Left = D.Span;
    }
    // T runs 0 .. (Span - 1) / Span within a segment. With Span 4 the steps are 0, 0.25, 0.5 and
    // 0.75, so To is reached exactly only as the next segment's From.
    float T = 1.0f - (float)D.Left / D.Span;
    D.Left--;
    // Half-cosine ease with zero slope at both ends. It gives 0 at T 0 and 0.5 at T 0.5.
    float Ease = 0.5f - 0.5f * cosf(Pi * T);
    return D.From + (D.To - D.From) * Ease;
}

// ---------------------------------------------------------------- oscillators

// Smooths the jump of a naive sawtooth over the sample it falls in.
static float PolyBlep(float T, float Dt)
{
    // Phase lies within one Step after the wrap. T is rescaled to 0..1, and the correction rises
    // from -1 to 0.
    if (T < Dt) {
        T /= Dt;
        return T + T - T * T - 1.0f;
    }
    // Phase lies within one Step before the wrap. T maps to -1..0, and the correction rises from 0
    // to 1.
    if (T > 1.0f - Dt) {
        T = (T - 1.0f) / Dt;
        return T * T + T + T + 1.0f;
    }
    return 0.0f;
}

float SawBlep(float Phase, float Step)
{
    // The naive ramp runs from -1 to 1. Subtracting the correction pulls both sides of the jump
    // toward 0, so at Phase 0 the output is 0 instead of -1.
    return 2.0f * Phase - 1.0f - PolyBlep(Phase, Step);
}

static float ShapeValue(TShape Shape, float Phase, float Step)
{
    if (Shape == ShapeSaw)
        return SawBlep(Phase, Step);
    // Every shape other than ShapeSaw gives a sine, and Step is unused for it.
    return sinf(2.0f * Pi * Phase);
}

TSignal Tone(float Seconds, float FromHz, float ToHz, TShape Shape)
{
    int N = Samples(Seconds);
    TSignal S(N);
    double Phase = 0.0;
    for (int i = 0; i < N; i++) {
        // T is 0 at the first sample and 1 at the last. A one-sample tone stays at FromHz.
        float T = N > 1 ? (float)i / (N - 1) : 0.0f;
        // Exponential glide, so FromHz must be nonzero. For example, 100 to 400 Hz passes 200 Hz
        // at the midpoint, since 100 × 4^0.5 = 200.
        float Hz = FromHz * powf(ToHz / FromHz, T);
        float Step = Hz / SampleRate;
        S[i] = ShapeValue(Shape, (float)Phase, Step);
        // Phase accumulates in double and is wrapped back into [0, 1) on every sample, which is
        // the range SawBlep expects.
        Phase += Step;
        Phase -= floor(Phase);
    }
    return S;
}

TSignal Noise(TRng& R, float Seconds)
{
    TSignal S(Samples(Seconds));
    for (float& V : S)
        V = RngSigned(R);
    return S;
}

TSignal BrownNoise(TRng& R, float Seconds)
{
    TSignal S(Samples(Seconds));
    float B = 0.0f;
    for (float& V : S) {
        // Leaky integrator of white noise. Starting from 0 with steps of at most ±0.02, B never
        // leaves -1..1. The factor 3.5 lifts the quiet result toward full scale.
        B = (B + 0.02f * RngSigned(R)) / 1.02f;
        V = B * 3.5f;
    }
    return S;
}

// ---------------------------------------------------------------- shaping

void Envelope(TSignal& S, float Attack, float Hold, float Decay)
{
    for (size_t i = 0; i < S.size(); i++) {
        float T = (float)i / SampleRate;
        // While T < Attack the gain is a linear ramp; with Attack 0 that branch never runs, so
        // there is no division by zero. A Decay of 0 or less holds the gain at 1 after the attack.
        // Otherwise the fall starts at 1, and Decay 0.1 leaves about 0.37 after 0.1 s.
        float G;
        if (T < Attack)
            G = T / Attack;
        else if (T < Attack + Hold || Decay <= 0.0f)
            G = 1.0f;
        else
            G = expf(-(T - Attack - Hold) / Decay);
        S[i] *= G;
    }
}

void Gain(TSignal& S, float G)
{
    for (float& V : S)
        V *= G;
}

void FadeIn(TSignal& S, float Seconds)
{
    // The fade is capped at the signal's length. The gain runs 0, 1/N, … (N-1)/N, so the first
    // sample becomes silent.
    int N = std::min((int)S.size(), Samples(Seconds));
    for (int i = 0; i < N; i++)
        S[i] *= (float)i / N;
}

void FadeOut(TSignal& S, float Seconds)
{
    int Size = (int)S.size();
    int N = std::min(Size, Samples(Seconds));
    // The same ramp, mirrored: the last sample is multiplied by 0. With N 0 the loop does nothing,
    // so no division happens.
    for (int i = 0; i < N; i++)
        S[Size - 1 - i] *= (float)i / N;
}

void Saturate(TSignal& S, float Drive)
{
    // Dividing by tanh(Drive) makes ±1 come out at exactly ±1, while smaller values are pushed up.
    // For example, Drive 3 gives Norm ≈ 1.005, and 0.5 becomes about 0.91. Drive must be nonzero.
    float Norm = 1.0f / tanhf(Drive);
    for (float& V : S)
        V = tanhf(V * Drive) * Norm;
}

void Trim(TSignal& S, float Seconds)
{
    // Shortening drops the tail, and lengthening pads with silence.
    S.resize(Samples(Seconds), 0.0f);
}

// ---------------------------------------------------------------- filters

// Topology-preserving state-variable filter (stable while swept).
float SvfStep(TSvf& F, float In, float Hz, float Q, TFilterKind Kind)
{
    // The cutoff is clamped to 10 .. 19845 Hz. The upper bound keeps tan's argument below π/2,
    // where G would grow without limit.
    Hz = std::clamp(Hz, 10.0f, 0.45f * SampleRate);
    float G = tanf(Pi * Hz / SampleRate);
    // K = 1/Q is the damping. A1..A3 solve the two integrators' implicit loop in closed form, so
    // one step needs only the state held in Ic1 and Ic2.
    float K = 1.0f / Q;
    float A1 = 1.0f / (1.0f + G * (G + K));
    float A2 = G * A1;
    float A3 = G * A2;
    float V3 = In - F.Ic2;
    float V1 = A1 * F.Ic1 + A2 * V3;
    float V2 = F.Ic2 + A2 * F.Ic1 + A3 * V3;
    // Each trapezoidal integrator's state becomes 2V minus its old value.
    F.Ic1 = 2.0f * V1 - F.Ic1;
    F.Ic2 = 2.0f * V2 - F.Ic2;
    switch (Kind) {
    case FilterLow:
        return V2;
    case FilterBand:
        return K * V1;  // unity gain at the centre
    case FilterHigh:
        break;
    }
    // Low, K times band, and high sum back to the input, so the high-pass is whatever the other
    // two leave.
    return In - K * V1 - V2;
}

void Filter(TSignal& S, TFilterKind Kind, float FromHz, float ToHz, float Q, bool Loop)
{
    int N = (int)S.size();
    if (N == 0)
        return;
    TSvf F = {0, 0};
    // The input is copied because S is overwritten while filtering. On a second pass the state is
    // kept from the end of the first, so sample 0 is filtered as if the signal had just played
    // through.
    TSignal In = S;
    for (int Pass = Loop ? 2 : 1; Pass > 0; Pass--) {
        for (int i = 0; i < N; i++) {
            float T = N > 1 ? (float)i / (N - 1) : 0.0f;
            // Skips powf when the sweep is flat. Otherwise it uses the same exponential glide as
            // Tone.
            float Hz = FromHz == ToHz ? FromHz : FromHz * powf(ToHz / FromHz, T);
            S[i] = SvfStep(F, In[i], Hz, Q, Kind);
        }
    }
}

static void RemoveDc(TSignal& S)
{
    // One-pole, one-zero DC blocker. The pole is 1 − 2π·20/44100 ≈ 0.99715, which puts the cutoff
    // near 20 Hz.
    const float Pole = 1.0f - 2.0f * Pi * 20.0f / SampleRate;
    float X1 = 0.0f, Y1 = 0.0f;
    for (float& V : S) {
        float Y = V - X1 + Pole * Y1;
        X1 = V;
        Y1 = Y;
        V = Y;
    }
}

// ---------------------------------------------------------------- mixing

void Mix(TSignal& Out, const TSignal& In, float At, float G)
{
    // Negative times are clamped to the start, so the head of In is kept. Out grows with zeros to
    // hold all of In.
    size_t Start = (size_t)std::max(0, Samples(At));
    if (Out.size() < Start + In.size())
        Out.resize(Start + In.size(), 0.0f);
    for (size_t i = 0; i < In.size(); i++)
        Out[Start + i] += G * In[i];
}

void MixWrapped(TSignal& Out, const TSignal& In, int Start, float G)
{
    int N = (int)Out.size();
    // The double modulo gives 0..N-1 even for a negative Start; for example, -10 with N 100 gives
    // 90. Out must be non-empty. An In longer than Out wraps more than once.
    int At = ((Start % N) + N) % N;
    for (size_t i = 0; i < In.size(); i++) {
        Out[At] += G * In[i];
        if (++At == N)
            At = 0;
    }
}

void MixPanned(TSignal& L, TSignal& R, const TSignal& In, int Start, float G, float Pan, bool Wrap)
{
    // Pan -1..1 maps to an angle of 0..π/2, and cos and sin keep the summed power constant. The √2
    // factor gives gain G on each side at the centre, since cos(π/4)·√2 = 1.
    float Angle = (std::clamp(Pan, -1.0f, 1.0f) + 1.0f) * Pi * 0.25f;
    float GL = G * cosf(Angle) * 1.41421356f;
    float GR = G * sinf(Angle) * 1.41421356f;
    if (Wrap) {
        MixWrapped(L, In, Start, GL);
        MixWrapped(R, In, Start, GR);
    } else {
        // Mix takes seconds, so the sample start is converted to seconds and Mix turns it back
        // into samples.
        Mix(L, In, (float)Start / SampleRate, GL);
        Mix(R, In, (float)Start / SampleRate, GR);
    }
}

void AddPartial(TSignal& Out, float At, float Hz, float Amp, float Attack, float Decay)
{
    // Partials at or above 19845 Hz are dropped rather than rendered.
    if (Hz >= 0.45f * SampleRate)
        return;
    // The length is Attack plus seven time constants. By its end the exponential is below e^-7,
    // about 0.09% of the peak.
    TSignal P = Tone(Attack + Decay * 7.0f, Hz, Hz, ShapeSine);
    Envelope(P, Attack, 0.0f, Decay);
    Mix(Out, P, At, Amp);
}

void AddModal(TSignal& Out, float At, float Hz, const float* Ratios, int Count, float Amp, float Decay)
{
    // Partial k gets amplitude Amp·0.62^k and decay Decay/ratio^0.7, with a fixed 0.5 ms attack.
    // For example, a second entry of 2.76 gets 0.62 of Amp and about 0.49 of Decay. Ratios must
    // hold Count entries.
    for (int k = 0; k < Count; k++)
        AddPartial(Out, At, Hz * Ratios[k], Amp * powf(0.62f, (float)k), 0.0005f,
                   Decay / powf(Ratios[k], 0.7f));
}

// ---------------------------------------------------------------- space

namespace {

// Feedback comb: a ring buffer with write index At. Store holds the one-pole low-pass state that
// damps the fed-back signal.
struct TComb {
    std::vector<float> Buf;
    size_t At = 0;
    float Store = 0.0f;
};

struct TAllpass {
    std::vector<float> Buf;
    size_t At = 0;
};

const int CombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int AllpassLengths[4] = {556, 441, 341, 225};
const int StereoSpread = 23;

// Per channel, eight combs run in parallel, then four allpasses in series.
struct TReverbSide {
    TComb Combs[8];
    TAllpass Allpasses[4];
};

void ReverbSideInit(TReverbSide& Side, int Spread)
{
    // assign also zeroes each buffer, and the right side is longer by Spread samples on every
    // delay.
    for (int i = 0; i < 8; i++)
        Side.Combs[i].Buf.assign(CombLengths[i] + Spread, 0.0f);
    for (int i = 0; i < 4; i++)
        Side.Allpasses[i].Buf.assign(AllpassLengths[i] + Spread, 0.0f);
}

float ReverbSideStep(TReverbSide& Side, float In, float Feedback, float Damp)
{
    float Out = 0.0f;
    for (TComb& C : Side.Combs) {
        float Y = C.Buf[C.At];
        // Damp 0 passes the delayed sample unchanged. Higher Damp keeps more of the old Store,
        // which dulls each recirculation.
        C.Store = Y * (1.0f - Damp) + C.Store * Damp;
        C.Buf[C.At] = In + C.Store * Feedback;
        if (++C.At == C.Buf.size())
            C.At = 0;
        // The sum uses the values read before writing, so each comb adds its full delay.
        Out += Y;
    }
    for (TAllpass& A : Side.Allpasses) {
        float B = A.Buf[A.At];
        // Allpass with fixed coefficient 0.5: it stores input plus half the delayed value and
        // outputs the delayed value minus the input.
        A.Buf[A.At] = Out + B * 0.5f;
        if (++A.At == A.Buf.size())
            A.At = 0;
        Out = B - Out;
    }
    return Out;
}

}  // namespace

void Reverb(const TSignal& In, TSignal& WetL, TSignal& WetR, float Room, float Damp, bool Loop)
{
    TReverbSide Left, Right;
    ReverbSideInit(Left, 0);
    ReverbSideInit(Right, StereoSpread);
    // Room 0..1 gives Feedback 0.7..0.98. Damp is scaled so that Damp 1 becomes 0.4.
    float Feedback = 0.7f + 0.28f * Room;
    float D = 0.4f * Damp;
    size_t N = In.size();
    WetL.assign(N, 0.0f);
    WetR.assign(N, 0.0f);
    // As in Filter, a Loop pass first fills the combs. The second pass overwrites WetL and WetR
    // with the end's tail already ringing at the start.
    for (int Pass = Loop ? 2 : 1; Pass > 0; Pass--) {
        for (size_t i = 0; i < N; i++) {
            float X = In[i] * 0.015f;
            WetL[i] = ReverbSideStep(Left, X, Feedback, D);
            WetR[i] = ReverbSideStep(Right, X, Feedback, D);
        }
    }
}

TSignal ReverbMono(const TSignal& In, float TailSeconds, float Room, float Damp)
{
    TSignal Padded = In;
    // Silence of TailSeconds is appended so the tail rings out past In. The two sides are then
    // averaged into one.
    Padded.resize(In.size() + Samples(TailSeconds), 0.0f);
    TSignal L, R;
    Reverb(Padded, L, R, Room, Damp, false);
    for (size_t i = 0; i < L.size(); i++)
        L[i] = 0.5f * (L[i] + R[i]);
    return L;
}

void PingPongLoop(const TSignal& In, TSignal& L, TSignal& R, float DelaySeconds, float Feedback, float Wet)
{
    size_t D = (size_t)Samples(DelaySeconds);
    // Both delay lines share the one index At, and each holds D samples.
    std::vector<float> LineL(D, 0.0f), LineR(D, 0.0f);
    float ToneL = 0.0f, ToneR = 0.0f;
    size_t At = 0;
    size_t N = In.size();
    for (int Pass = 2; Pass > 0; Pass--) {
        for (size_t i = 0; i < N; i++) {
            float OutL = LineL[At], OutR = LineR[At];
            // each repeat a little darker
            ToneL += 0.35f * (In[i] + OutR * Feedback - ToneL);
            // Cross-feed: the left line takes the input plus the right output, and the right takes
            // only the left output. Echoes therefore alternate sides, starting on the left, each
            // through a 0.35 one-pole low-pass.
            ToneR += 0.35f * (OutL * Feedback - ToneR);
            LineL[At] = ToneL;
            LineR[At] = ToneR;
            if (++At == D)
                At = 0;
            // Only the second pass adds to L and R, once the lines hold the loop's end, so its
            // echoes appear at the start. L and R must be at least In's length.
            if (Pass == 1) {
                L[i] += Wet * OutL;
                R[i] += Wet * OutR;
            }
        }
    }
}

// ---------------------------------------------------------------- finishing

void Normalise(TSignal& L, TSignal& R, float PeakDb)
{
    float Peak = 0.0f;
    for (float V : L)
        Peak = std::max(Peak, fabsf(V));
    for (float V : R)
        Peak = std::max(Peak, fabsf(V));
    // The peak is taken over both channels, so one gain keeps their balance. An all-silent or
    // empty pair is left untouched, and R may be empty.
    if (Peak <= 0.0f)
        return;
    // For example, PeakDb -1 with a peak of 0.5 gives G ≈ 0.891 / 0.5 ≈ 1.78.
    float G = DbToGain(PeakDb) / Peak;
    Gain(L, G);
    Gain(R, G);
}

void FinishOneShot(TSignal& S, float PeakDb)
{
    // The DC filter runs before the fades, so the fades applied after it leave both ends at zero.
    RemoveDc(S);
    FadeIn(S, 0.001f);
    // a tail cut short would end in a click: ease out over its last fifth
    FadeOut(S, std::clamp(0.2f * S.size() / SampleRate, 0.01f, 0.3f));
    // An empty partner lets the stereo Normalise serve one mono signal.
    TSignal None;
    Normalise(S, None, PeakDb);
}

static void RemoveMean(TSignal& S)
{
    if (S.empty())
        return;
    // The sum is kept in double to limit rounding over long loops.
    double Sum = 0.0;
    for (float V : S)
        Sum += V;
    float Mean = (float)(Sum / S.size());
    for (float& V : S)
        V -= Mean;
}

// A loop keeps its wrap: a constant offset is all that may be taken away.
void FinishLoop(TSignal& L, TSignal& R, float PeakDb)
{
    RemoveMean(L);
    RemoveMean(R);
    Normalise(L, R, PeakDb);
}

// ---------------------------------------------------------------- WAV files

static void PutU32(std::vector<uint8_t>& B, uint32_t V)
{
    // Written little-endian, low byte first.
    for (int i = 0; i < 4; i++)
        B.push_back((uint8_t)(V >> (8 * i)));
}

static void PutU16(std::vector<uint8_t>& B, uint32_t V)
{
    B.push_back((uint8_t)V);
    B.push_back((uint8_t)(V >> 8));
}

// Copies exactly four characters, with no terminator.
static void PutText(std::vector<uint8_t>& B, const char* Text)
{
    for (int i = 0; i < 4; i++)
        B.push_back((uint8_t)Text[i]);
}

static bool WriteFile(const std::string& Path, const std::vector<uint8_t>& Bytes)
{
    std::error_code Error;
    // The error is ignored here; a missing directory then shows up as fopen failing.
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path(), Error);
    FILE* F = fopen(Path.c_str(), "wb");
    if (!F)
        return false;
    bool Ok = fwrite(Bytes.data(), 1, Bytes.size(), F) == Bytes.size();
    // fclose's result counts too, since buffered bytes are written then.
    return fclose(F) == 0 && Ok;
}

static int16_t ToPcm(float V)
{
    // Clamped to ±1 and scaled by 32767, so -1 becomes -32767.
    return (int16_t)lrintf(std::clamp(V, -1.0f, 1.0f) * 32767.0f);
}

static bool WriteWavChannels(const std::string& Path, const TSignal* Channels, int Count)
{
    // Every channel is read for the first channel's frame count, so each must be at least that
    // long.
    uint32_t Frames = (uint32_t)Channels[0].size();
    uint32_t DataBytes = Frames * Count * 2;
    std::vector<uint8_t> B;
    B.reserve(44 + DataBytes);
    PutText(B, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: 4 for WAVE, 24 for the fmt chunk, 8
    // for the data header, plus DataBytes.
    PutU32(B, 36 + DataBytes);
    PutText(B, "WAVE");
    PutText(B, "fmt ");
    PutU32(B, 16);
    PutU16(B, 1);  // PCM
    PutU16(B, Count);
    PutU32(B, SampleRate);
    // Byte rate and block align for 16-bit samples; stereo gives 176400 bytes per second and 4
    // bytes per frame.
    PutU32(B, SampleRate * Count * 2);
    PutU16(B, Count * 2);
    PutU16(B, 16);
    PutText(B, "data");
    PutU32(B, DataBytes);
    // Samples are interleaved, frame by frame and channel by channel.
    for (uint32_t i = 0; i < Frames; i++)
        for (int c = 0; c < Count; c++)
            PutU16(B, (uint16_t)ToPcm(Channels[c][i]));
    return WriteFile(Path, B);
}

bool WriteWav(const std::string& Path, const TSignal& Mono)
{
    return WriteWavChannels(Path, &Mono, 1);
}

bool WriteWavStereo(const std::string& Path, const TSignal& L, const TSignal& R)
{
    // Both channels are copied into an array so the shared writer can index them.
    TSignal Pair[2] = {L, R};
    return WriteWavChannels(Path, Pair, 2);
}

static uint32_t GetU32(const std::vector<uint8_t>& B, size_t At)
{
    // Little-endian. The top byte is cast before shifting so it does not overflow int.
    return B[At] | (B[At + 1] << 8) | (B[At + 2] << 16) | ((uint32_t)B[At + 3] << 24);
}

static uint32_t GetU16(const std::vector<uint8_t>& B, size_t At)
{
    return B[At] | (B[At + 1] << 8);
}

// Catmull-Rom interpolation onto SampleRate.
static TSignal Resample(const TSignal& In, int FromRate)
{
    if (FromRate == SampleRate || In.empty())
        return In;
    // Step is the number of input samples per output sample. For example, 22050 Hz input gives
    // Step 0.5 and twice as many outputs.
    double Step = (double)FromRate / SampleRate;
    size_t N = (size_t)(In.size() / Step);
    TSignal Out(N);
    long Last = (long)In.size() - 1;
    for (size_t i = 0; i < N; i++) {
        double Pos = i * Step;
        long J = (long)Pos;
        float T = (float)(Pos - J);
        // Neighbour indices are clamped to the ends, so the first and last samples repeat instead
        // of reading outside In.
        float P0 = In[std::clamp(J - 1, 0L, Last)], P1 = In[std::clamp(J, 0L, Last)];
        float P2 = In[std::clamp(J + 1, 0L, Last)], P3 = In[std::clamp(J + 2, 0L, Last)];
        // Catmull-Rom cubic in Horner form. It gives P1 at T 0 and P2 at T 1.
        Out[i] = P1 + 0.5f * T * (P2 - P0 + T * (2 * P0 - 5 * P1 + 4 * P2 - P3 + T * (3 * (P1 - P2) + P3 - P0)));
    }
    return Out;
}

bool ReadWav(const std::string& Path, TSignal& Out)
{
    FILE* F = fopen(Path.c_str(), "rb");
    if (!F)
        return false;
    std::vector<uint8_t> B;
    uint8_t Chunk[65536];
    size_t Got;
    // The whole file is read into memory in 64 KiB pieces.
    while ((Got = fread(Chunk, 1, sizeof Chunk, F)) > 0)
        B.insert(B.end(), Chunk, Chunk + Got);
    fclose(F);
    // Needs at least the 12-byte RIFF and WAVE header.
    if (B.size() < 12 || memcmp(B.data(), "RIFF", 4) != 0 || memcmp(B.data() + 8, "WAVE", 4) != 0)
        return false;
    int Channels = 0, Rate = 0, Bits = 0, Format = 0;
    size_t At = 12;
    // Walks the chunks; each has a 4-byte id and a 4-byte size ahead of its body.
    while (At + 8 <= B.size()) {
        uint32_t Size = GetU32(B, At + 4);
        size_t Body = At + 8;
        size_t Avail = std::min<size_t>(Size, B.size() - Body);  // a streamed file may overstate it
        // The fmt chunk must come before data. Its format, channel count, rate and bit depth are
        // kept.
        if (memcmp(&B[At], "fmt ", 4) == 0 && Avail >= 16) {
            Format = GetU16(B, Body);
            Channels = GetU16(B, Body + 2);
            Rate = (int)GetU32(B, Body + 4);
            Bits = GetU16(B, Body + 14);
        } else if (memcmp(&B[At], "data", 4) == 0) {
            // Only uncompressed 16-bit PCM is accepted. A data chunk met before fmt fails here,
            // since the fields are still zero.
            if (Format != 1 || Bits != 16 || Channels < 1 || Rate <= 0)
                return false;
            // A partial last frame is dropped; for example, 10 bytes of stereo give 2 frames.
            size_t Frames = Avail / (2 * Channels);
            TSignal Mono(Frames);
            for (size_t i = 0; i < Frames; i++) {
                float Sum = 0.0f;
                for (int c = 0; c < Channels; c++)
                    Sum += (int16_t)GetU16(B, Body + 2 * (i * Channels + c)) / 32768.0f;
                Mono[i] = Sum / Channels;
            }
            Out = Resample(Mono, Rate);
            return true;
        }
        // Bodies are padded to an even length, so an odd size skips one extra byte.
        At = Body + Size + (Size & 1);
    }
    // Reaching the end without a data chunk fails.
    return false;
}
