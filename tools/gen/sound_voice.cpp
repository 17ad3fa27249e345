// Voices: the zombies' growls, shrieks and gurgles from a small source-filter
// throat model, and the player's spoken lines from espeak-ng (with the same
// throat model as a stand-in when espeak-ng is not installed).
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "sound_kit.h"
#include "sound_parts.h"

// Formants (Hz) of a few vowels.
static const float VowelA[3] = {730, 1090, 2440};
static const float VowelO[3] = {570, 840, 2410};
static const float VowelU[3] = {300, 870, 2240};
static const float VowelE[3] = {530, 1840, 2480};
static const float VowelI[3] = {270, 2290, 3010};

struct TVoiceShape {
    float Seconds;
    float Pitch[4];          // Hz at the start, a third, two thirds, the end
    const float* From;       // vowel at the start
    const float* To;         // vowel at the end
    float Throat;            // formant scale: below 1 is a bigger, darker throat
    float Jitter;            // pitch wander, fraction of the pitch
    float Fry;               // 0..1 rough flutter of the loudness (growl)
    float FryRate;           // Hz of that flutter
    float Breath;            // 0..1 noise in the source (rasp, hiss)
    float Gurgle;            // 0..1 wobble of the formants (a wet throat)
    float Drive;             // saturation
    float Attack, Release;   // seconds
};

static float PitchAt(const TVoiceShape& V, float T)
{
    float Seg = std::min(T * 3.0f, 2.9999f);
    int K = (int)Seg;
    return V.Pitch[K] * powf(V.Pitch[K + 1] / V.Pitch[K], Seg - K);
}

// A sawtooth glottis through three swept formant band-passes.
static TSignal Throat(TRng& R, const TVoiceShape& V)
{
    static const float FormantQ[3] = {5, 7, 9};
    static const float FormantGain[3] = {1.0f, 0.65f, 0.35f};
    int N = Samples(V.Seconds);
    TSignal S(N);
    TSvf Formants[3] = {};
    TDrift PitchDrift = DriftStart(R, 9.0f);
    TDrift FryDrift = DriftStart(R, 5.0f);
    TDrift Wobble[3] = {DriftStart(R, 11.0f), DriftStart(R, 13.0f), DriftStart(R, 7.0f)};
    float Phase = 0.0f, FryPhase = 0.0f;
    for (int i = 0; i < N; i++) {
        float T = (float)i / N;
        float Hz = PitchAt(V, T) * (1.0f + V.Jitter * DriftStep(PitchDrift, R));
        float Step = Hz / SampleRate;
        Phase += Step;
        Phase -= floorf(Phase);
        FryPhase += V.FryRate * (1.0f + 0.3f * DriftStep(FryDrift, R)) / SampleRate;
        FryPhase -= floorf(FryPhase);
        float Flutter = 1.0f - V.Fry * (0.5f + 0.5f * sinf(2.0f * Pi * FryPhase));
        float Source = (SawBlep(Phase, Step) * (1.0f - V.Breath) + RngSigned(R) * V.Breath * 1.5f) * Flutter;
        float Out = 0.0f;
        for (int k = 0; k < 3; k++) {
            float F = (V.From[k] + (V.To[k] - V.From[k]) * T) * V.Throat;
            F *= 1.0f + 0.35f * V.Gurgle * DriftStep(Wobble[k], R);
            Out += FormantGain[k] * SvfStep(Formants[k], Source, F, FormantQ[k], FilterBand);
        }
        float Time = (float)i / SampleRate, Left = (float)(N - i) / SampleRate;
        S[i] = Out * std::min(1.0f, Time / V.Attack) * std::min(1.0f, Left / V.Release);
    }
    Saturate(S, V.Drive);
    return S;
}

// Wet bubbles rising in the throat.
static void AddBubbles(TSignal& S, TRng& R, float From, float To, int Count)
{
    for (int b = 0; b < Count; b++) {
        float Dur = RngRange(R, 0.02f, 0.05f);
        float Hz = RngRange(R, 180.0f, 420.0f);
        TSignal Bubble = Tone(Dur, Hz, Hz * RngRange(R, 1.6f, 2.6f), ShapeSine);
        Envelope(Bubble, 0.003f, 0.0f, Dur * 0.4f);
        Mix(S, Bubble, RngRange(R, From, To), RngRange(R, 0.15f, 0.35f));
    }
}

static void AddExhale(TSignal& S, TRng& R, float At, float Seconds, float Hz)
{
    TSignal Air = Noise(R, Seconds);
    Filter(Air, FilterBand, Hz, Hz * 0.6f, 2.0f);
    Envelope(Air, Seconds * 0.2f, 0.0f, Seconds * 0.3f);
    Mix(S, Air, At, 0.35f);
}

static bool WriteVoice(const std::string& Path, TSignal S)
{
    Filter(S, FilterHigh, 60.0f, 60.0f, 0.707f);
    FinishOneShot(S);
    return WriteWav(Path, S);
}

// ---------------------------------------------------------------- zombies

// Shot and angry: roars and shrieks.
static const TVoiceShape Alerts[6] = {
    {1.3f, {95, 125, 105, 70}, VowelA, VowelO, 0.85f, 0.06f, 0.6f, 35, 0.30f, 0.1f, 3.0f, 0.05f, 0.35f},
    {1.1f, {380, 720, 650, 420}, VowelE, VowelA, 1.0f, 0.05f, 0.15f, 50, 0.35f, 0.1f, 2.5f, 0.03f, 0.30f},
    {1.4f, {80, 140, 160, 90}, VowelO, VowelA, 0.8f, 0.07f, 0.5f, 30, 0.25f, 0.15f, 3.5f, 0.08f, 0.40f},
    {0.8f, {600, 950, 800, 500}, VowelI, VowelE, 1.05f, 0.04f, 0.1f, 60, 0.40f, 0.05f, 2.0f, 0.02f, 0.25f},
    {0.9f, {110, 90, 85, 60}, VowelU, VowelA, 0.8f, 0.08f, 0.7f, 28, 0.45f, 0.2f, 4.0f, 0.02f, 0.30f},
    {1.5f, {250, 420, 380, 180}, VowelA, VowelU, 0.9f, 0.05f, 0.3f, 45, 0.30f, 0.1f, 2.5f, 0.10f, 0.50f},
};

// Noticing the player: short grunts.
static const TVoiceShape Reactions[4] = {
    {0.50f, {90, 95, 115, 135}, VowelU, VowelE, 0.85f, 0.05f, 0.5f, 32, 0.30f, 0.1f, 2.5f, 0.04f, 0.15f},
    {0.40f, {85, 80, 75, 68}, VowelO, VowelO, 0.8f, 0.06f, 0.6f, 26, 0.40f, 0.1f, 3.0f, 0.02f, 0.15f},
    {0.60f, {120, 140, 130, 110}, VowelE, VowelA, 0.9f, 0.05f, 0.3f, 40, 0.55f, 0.1f, 2.5f, 0.05f, 0.20f},
    {0.55f, {100, 105, 95, 85}, VowelA, VowelU, 0.85f, 0.06f, 0.4f, 30, 0.60f, 0.15f, 2.8f, 0.06f, 0.20f},
};

// Dying: falling, wet, choking.
static const TVoiceShape Deaths[4] = {
    {1.6f, {110, 90, 70, 45}, VowelA, VowelO, 0.85f, 0.07f, 0.5f, 30, 0.30f, 0.8f, 3.0f, 0.03f, 0.50f},
    {1.4f, {140, 120, 80, 50}, VowelE, VowelU, 0.9f, 0.06f, 0.4f, 34, 0.35f, 0.6f, 2.5f, 0.03f, 0.45f},
    {1.8f, {90, 85, 60, 40}, VowelO, VowelU, 0.8f, 0.08f, 0.7f, 24, 0.30f, 1.0f, 3.5f, 0.04f, 0.60f},
    {1.5f, {200, 150, 90, 55}, VowelA, VowelU, 0.9f, 0.06f, 0.3f, 38, 0.30f, 0.7f, 2.8f, 0.02f, 0.50f},
};

bool WriteZombieVoices(const std::string& SoundDir)
{
    bool Ok = true;
    char Name[64];
    for (int n = 0; n < 6; n++) {
        TRng R = RngSeed(100 + n);
        snprintf(Name, sizeof Name, "/alert%d.wav", n + 1);
        Ok = WriteVoice(SoundDir + Name, Throat(R, Alerts[n])) && Ok;
    }
    for (int n = 0; n < 4; n++) {
        TRng R = RngSeed(200 + n);
        TSignal S = Throat(R, Reactions[n]);
        if (n == 3)
            AddExhale(S, R, 0.0f, 0.15f, 1200.0f);  // a sniff before the grunt
        snprintf(Name, sizeof Name, "/reaction%d.wav", n + 1);
        Ok = WriteVoice(SoundDir + Name, S) && Ok;
    }
    for (int n = 0; n < 4; n++) {
        TRng R = RngSeed(300 + n);
        TSignal S = Throat(R, Deaths[n]);
        AddBubbles(S, R, Deaths[n].Seconds * 0.35f, Deaths[n].Seconds * 0.9f, 6 + 2 * n);
        AddExhale(S, R, Deaths[n].Seconds * 0.85f, 0.5f, 700.0f);
        snprintf(Name, sizeof Name, "/death%d.wav", n + 1);
        Ok = WriteVoice(SoundDir + Name, S) && Ok;
    }
    return Ok;
}

// ---------------------------------------------------------------- the player

struct TLine {
    const char* File;
    const char* Text;     // Russian, UTF-8, as espeak-ng reads it
    int Syllables;        // for the stand-in
};

static const TLine Lines[4] = {
    {"/takeammo1.wav", "Патроны!", 3},
    {"/takeammo2.wav", "Беру обойму.", 5},
    {"/takeweapon.wav", "Новое оружие!", 6},
    {"/infected.wav", "Меня укусили!", 5},
};

// Runs espeak-ng with a fixed voice, speed and pitch. The text goes as one
// argument straight to the program, never through a shell.
static bool Speak(const char* Text, TSignal& Out)
{
    char Path[] = "/tmp/datagen_voice_XXXXXX.wav";
    int Fd = mkstemps(Path, 4);
    if (Fd < 0)
        return false;
    close(Fd);
    bool Ok = false;
    pid_t Child = fork();
    if (Child == 0) {
        const char* Args[] = {"espeak-ng", "-v", "ru", "-s", "140", "-p", "35", "-w", Path, Text, nullptr};
        execvp(Args[0], (char* const*)Args);
        _exit(127);
    }
    int Status = 0;
    if (Child > 0 && waitpid(Child, &Status, 0) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
        Ok = ReadWav(Path, Out) && !Out.empty();
    unlink(Path);
    return Ok;
}

// Cuts the silence espeak-ng leaves around the words, keeping a short margin.
static void TrimSilence(TSignal& S)
{
    const float Floor = 0.004f;
    int First = 0, Last = (int)S.size() - 1;
    while (First < Last && fabsf(S[First]) < Floor)
        First++;
    while (Last > First && fabsf(S[Last]) < Floor)
        Last--;
    int Margin = Samples(0.03f);
    First = std::max(0, First - Margin);
    Last = std::min((int)S.size() - 1, Last + Margin);
    S = TSignal(S.begin() + First, S.begin() + Last + 1);
}

// A mumbled line in the rhythm of the words, when espeak-ng is missing.
static TSignal StandIn(TRng& R, int Syllables)
{
    static const float* Vowels[5] = {VowelA, VowelO, VowelU, VowelE, VowelI};
    TSignal S;
    float At = 0.0f;
    for (int k = 0; k < Syllables; k++) {
        TSignal Consonant = Noise(R, 0.05f);
        Filter(Consonant, FilterHigh, 2500.0f, 2500.0f, 0.8f);
        Envelope(Consonant, 0.01f, 0.01f, 0.01f);
        Mix(S, Consonant, At, 0.2f);
        float Hz = 135.0f - 6.0f * k;
        TVoiceShape V = {0.16f, {Hz, Hz * 1.03f, Hz * 0.98f, Hz * 0.94f}, Vowels[RngInt(R, 5)], Vowels[RngInt(R, 5)],
                         1.0f, 0.01f, 0.0f, 1, 0.05f, 0.0f, 1.2f, 0.02f, 0.05f};
        Mix(S, Throat(R, V), At + 0.04f, 1.0f);
        At += 0.19f;
    }
    return S;
}

// The voice as if through a small radio: narrow band and a little grit.
static void Radio(TSignal& S)
{
    for (int Pass = 0; Pass < 2; Pass++) {
        Filter(S, FilterHigh, 280.0f, 280.0f, 0.707f);
        Filter(S, FilterLow, 3800.0f, 3800.0f, 0.707f);
    }
    TSignal None;
    Normalise(S, None, 0.0f);
    Saturate(S, 1.8f);
}

bool WriteVoiceLines(const std::string& SoundDir)
{
    bool Ok = true;
    for (int n = 0; n < 4; n++) {
        TSignal S;
        if (Speak(Lines[n].Text, S)) {
            TrimSilence(S);
        } else {
            fprintf(stderr, "datagen: warning: espeak-ng did not run; %s is a stand-in\n", Lines[n].File + 1);
            TRng R = RngSeed(400 + n);
            S = StandIn(R, Lines[n].Syllables);
        }
        Radio(S);
        FinishOneShot(S);
        Ok = WriteWav(SoundDir + Lines[n].File, S) && Ok;
    }
    return Ok;
}
