// The game's sound effects, one short recipe each, and the entry that writes
// every sound and the music.
#include "sounds.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>

#include "sound_kit.h"
#include "sound_parts.h"

// Five frequency ratios for a metallic ring. They are passed with their count to AddModal by
// AddClick and LiftClose.
static const float MetalRatios[5] = {1.0f, 1.52f, 2.31f, 3.07f, 4.18f};
// Four ratios for a glass ring. They are used only by the three chimes of Antidote.
static const float GlassRatios[4] = {1.0f, 2.32f, 4.25f, 6.63f};

// ---------------------------------------------------------------- pieces

// Filtered noise with a rise and an exponential fall.
static void AddNoiseBurst(TSignal& Out, TRng& R, float At, TFilterKind Kind, float FromHz, float ToHz,
                          float Q, float Attack, float Decay, float Amp)
{
    // The noise runs for the attack plus seven decay times. By then an exponential fall has
    // dropped below a thousandth of its peak, so the cut end is inaudible. For example, a 0.0002 s
    // attack with a 0.002 s decay gives about 14.2 ms of noise.
    TSignal S = Noise(R, Attack + Decay * 7.0f);
    Filter(S, Kind, FromHz, ToHz, Q);
    Envelope(S, Attack, 0.0f, Decay);
    Mix(Out, S, At, Amp);
}

// A falling sine: kicks, thuds, booms.
static void AddThump(TSignal& Out, float At, float FromHz, float ToHz, float Decay, float Amp)
{
    // The tone is seven decay times long, the same as in AddNoiseBurst, so the sweep from FromHz
    // to ToHz runs over the whole audible fall and not only the first part.
    TSignal S = Tone(Decay * 7.0f, FromHz, ToHz, ShapeSine);
    Envelope(S, 0.001f, 0.0f, Decay);
    Mix(Out, S, At, Amp);
}

// Metal on metal: a noise tick and a ringing body.
static void AddClick(TSignal& Out, TRng& R, float At, float Hz, float Amp, float Decay)
{
    // The tick is high-passed at one and a half times the ring's pitch, with a 0.2 ms rise and a
    // 1.5 ms fall. For example, a 3200 Hz click gets its tick above 4800 Hz, over the modal body
    // added next.
    AddNoiseBurst(Out, R, At, FilterHigh, Hz * 1.5f, Hz * 1.5f, 0.7f, 0.0002f, 0.0015f, Amp * 0.6f);
    AddModal(Out, At, Hz, MetalRatios, 5, Amp * 0.5f, Decay);
}

// A scrape of metal along metal.
static void AddScrape(TSignal& Out, TRng& R, float At, float Seconds, float FromHz, float ToHz, float Amp)
{
    TSignal S = Noise(R, Seconds);
    // The three envelope times add up to 0.85 of Seconds. They scale with the scrape, so a longer
    // slide keeps the same shape.
    Filter(S, FilterBand, FromHz, ToHz, 3.0f);
    Envelope(S, Seconds * 0.3f, Seconds * 0.4f, Seconds * 0.15f);
    Mix(Out, S, At, Amp);
}

static void AddRoom(TSignal& S, float Room, float Wet)
{
    // The first reverb argument grows from 0.3 at Room 0 to 2.3 at Room 1, and Room is also passed
    // as the second. The tail is built from the signal before it is mixed back in at time zero.
    TSignal Tail = ReverbMono(S, 0.3f + 2.0f * Room, Room, 0.5f);
    // Wet is tripled on the way in. For example, the gunshots' 0.35 adds the tail at 1.05 times
    // its level.
    Mix(S, Tail, 0.0f, Wet * 3.0f);
}

// S is taken by value, so FinishOneShot works on this function's own signal before it is written.
// The default peak is -1; the UI sounds pass -3 and -6 to sit quieter.
static bool Finish(const std::string& Path, TSignal S, float PeakDb = -1.0f)
{
    FinishOneShot(S, PeakDb);
    return WriteWav(Path, S);
}

// ---------------------------------------------------------------- the interface

static TSignal ButtonClick()
{
    // Each sound seeds its own generator with a fixed number. It therefore gets the same noise on
    // every run, and editing one sound does not shift the random draws of another.
    TRng R = RngSeed(1);
    TSignal S;
    AddPartial(S, 0.0f, 1600.0f, 0.5f, 0.0003f, 0.004f);
    AddPartial(S, 0.0f, 800.0f, 0.3f, 0.0003f, 0.006f);
    AddNoiseBurst(S, R, 0.0f, FilterBand, 3000.0f, 3000.0f, 2.0f, 0.0002f, 0.002f, 0.4f);
    Trim(S, 0.06f);
    return S;
}

static TSignal NoBullets()
{
    TRng R = RngSeed(2);
    TSignal S;
    AddClick(S, R, 0.0f, 3200.0f, 0.8f, 0.015f);
    AddClick(S, R, 0.012f, 2100.0f, 0.4f, 0.02f);
    Trim(S, 0.15f);
    return S;
}

// ---------------------------------------------------------------- weapons

struct TShot {
    float CrackHz, CrackDecay, CrackAmp;   // the supersonic crack
    float BodyFrom, BodyTo, BodyDecay;     // the muzzle blast, darkening
    float ThumpFrom, ThumpTo, ThumpDecay, ThumpAmp;
    float TailHz, TailDecay;               // the low roll after it
    float Drive, Room;
    float BoltAt, BoltHz;                  // the action cycling (0: none)
    float Seconds;
};

// Each aggregate has seventeen values, in the field order of TShot. For this pistol, the bolt
// click comes at 0.05 s at 3000 Hz, and the sound is cut at 0.6 s.
static const TShot PistolShot = {2500, 0.004f, 1.0f, 9000, 1800, 0.022f, 220, 90, 0.04f, 0.6f,
                                 1200, 0.08f, 2.0f, 0.5f, 0.05f, 3000, 0.6f};
static const TShot Ak47Shot = {1800, 0.005f, 0.9f, 6000, 500, 0.06f, 130, 45, 0.11f, 1.0f,
                               700, 0.18f, 3.0f, 0.7f, 0.07f, 1800, 0.9f};
static const TShot M4a1Shot = {3000, 0.003f, 1.0f, 10000, 1500, 0.035f, 170, 65, 0.06f, 0.7f,
                               1000, 0.13f, 2.5f, 0.6f, 0.055f, 2600, 0.75f};
// BoltAt and BoltHz are zero here, so Gunshot adds no bolt click to this weapon.
static const TShot KnockShot = {1200, 0.004f, 0.5f, 2500, 300, 0.04f, 95, 38, 0.09f, 1.2f,
                                400, 0.11f, 3.5f, 0.5f, 0.0f, 0, 0.6f};

static TSignal Gunshot(TRng& R, const TShot& G)
{
    TSignal S;
    AddNoiseBurst(S, R, 0.0f, FilterHigh, G.CrackHz, G.CrackHz, 0.7f, 0.0002f, G.CrackDecay, G.CrackAmp);
    AddNoiseBurst(S, R, 0.0f, FilterLow, G.BodyFrom, G.BodyTo, 0.8f, 0.0005f, G.BodyDecay, 0.9f);
    AddThump(S, 0.0f, G.ThumpFrom, G.ThumpTo, G.ThumpDecay, G.ThumpAmp);
    // Only the crack, the body and the thump are driven. The tail, the bolt and the room come
    // after this line, so they are not distorted.
    Saturate(S, G.Drive);
    // The tail starts 10 ms late and falls to half its frequency. For example, the pistol's rolls
    // from 1200 Hz to 600 Hz.
    AddNoiseBurst(S, R, 0.01f, FilterLow, G.TailHz, G.TailHz * 0.5f, 0.7f, 0.01f, G.TailDecay, 0.25f);
    if (G.BoltHz > 0.0f)
        AddClick(S, R, G.BoltAt, G.BoltHz, 0.12f, 0.02f);
    // AddRoom runs after the bolt click, so the action shares the shot's reverb.
    AddRoom(S, G.Room, 0.35f);
    Trim(S, G.Seconds);
    return S;
}

// The grenade: the pin pulled with a ting, then the throw's whoosh.
static TSignal GrenadeThrow()
{
    TRng R = RngSeed(13);
    TSignal S;
    AddScrape(S, R, 0.0f, 0.03f, 5000.0f, 4000.0f, 0.3f);
    AddClick(S, R, 0.03f, 3200.0f, 0.7f, 0.12f);
    AddClick(S, R, 0.09f, 2200.0f, 0.35f, 0.05f);  // the spoon lets go
    float Seconds = 0.5f;
    TSignal Air = Noise(R, Seconds);
    // The filter state starts at zero. It lives outside the loop because SvfStep carries it from
    // one sample to the next.
    TSvf F = {0, 0};
    for (size_t i = 0; i < Air.size(); i++) {
        // Arc rises from 0 to 1 at the middle of the throw and back to 0. At i = N/2 the band
        // centre peaks at 1700 Hz, and the level, Arc squared, peaks at 1.
        float Arc = sinf(Pi * i / Air.size());
        Air[i] = SvfStep(F, Air[i], 400.0f + 1300.0f * Arc, 1.5f, FilterBand) * Arc * Arc;
    }
    // The whoosh is placed at 0.2 s, after the pin ting at 0.03 s and the spoon at 0.09 s.
    Mix(S, Air, 0.2f, 0.9f);
    Trim(S, 0.8f);
    return S;
}

// How a weapon's metal sounds in the hands.
struct TGunMetal {
    float Hz;            // ring of its parts
    float Weight;        // heft of its thuds
    float Slide;         // seconds a magazine or bolt slides
};

static TSignal ClipOut(TRng& R, const TGunMetal& M)
{
    TSignal S;
    AddClick(S, R, 0.0f, M.Hz * 1.2f, 0.6f, 0.03f);  // the release
    AddScrape(S, R, 0.03f, M.Slide, M.Hz * 1.5f, M.Hz, 0.35f);
    // The second click lands where the scrape ends. For example, the Ak47's 0.10 s slide gives End
    // = 0.13 s and a cut at 0.38 s.
    float End = 0.03f + M.Slide;
    AddClick(S, R, End, M.Hz * 0.8f, 0.4f, 0.04f);
    AddThump(S, End, 180.0f, 120.0f, 0.03f, 0.3f * M.Weight);
    AddRoom(S, 0.3f, 0.15f);
    Trim(S, End + 0.25f);
    return S;
}

static TSignal ClipIn(TRng& R, const TGunMetal& M)
{
    TSignal S;
    AddScrape(S, R, 0.0f, M.Slide, M.Hz, M.Hz * 1.4f, 0.3f);
    // The latch comes 10 ms after the slide stops. For the M4a1's 0.08 s slide it falls at 0.09 s,
    // with the small second click at 0.12 s.
    float Latch = M.Slide + 0.01f;
    AddClick(S, R, Latch, M.Hz, 1.0f, 0.04f);
    AddThump(S, Latch, 220.0f, 140.0f, 0.04f, 0.5f * M.Weight);
    AddClick(S, R, Latch + 0.03f, M.Hz * 1.6f, 0.35f, 0.02f);
    AddRoom(S, 0.3f, 0.15f);
    Trim(S, Latch + 0.3f);
    return S;
}

// Racking the action: back with a clack, forward with a snap.
static TSignal Rack(TRng& R, const TGunMetal& M)
{
    TSignal S;
    AddClick(S, R, 0.0f, M.Hz * 1.3f, 0.5f, 0.02f);
    AddScrape(S, R, 0.02f, M.Slide * 0.8f, M.Hz * 1.2f, M.Hz * 0.8f, 0.3f);
    // The back stroke takes 80% of Slide, and the return takes 50% after a 50 ms pause. For the
    // pistol (Slide 0.06), Back = 0.068 s and Home = 0.148 s.
    float Back = 0.02f + M.Slide * 0.8f;
    AddClick(S, R, Back, M.Hz * 0.9f, 0.7f, 0.03f);
    AddScrape(S, R, Back + 0.05f, M.Slide * 0.5f, M.Hz * 0.8f, M.Hz * 1.3f, 0.25f);
    float Home = Back + 0.05f + M.Slide * 0.5f;
    AddClick(S, R, Home, M.Hz, 1.0f, 0.05f);
    AddThump(S, Home, 200.0f, 120.0f, 0.04f, 0.5f * M.Weight);
    AddRoom(S, 0.3f, 0.15f);
    Trim(S, Home + 0.3f);
    return S;
}

// Cloth and webbing: a hand in the grenade pouch.
static void AddRustle(TSignal& S, TRng& R, float At, float Seconds, int Scratches)
{
    AddScrape(S, R, At, Seconds, 2500.0f, 3500.0f, 0.25f);
    // Each scratch draws its start, two band frequencies, its decay and its level from R. Changing
    // Scratches therefore also shifts every draw that comes after it.
    for (int k = 0; k < Scratches; k++)
        AddNoiseBurst(S, R, At + RngRange(R, 0.0f, Seconds), FilterBand, RngRange(R, 1500.0f, 5000.0f),
                      RngRange(R, 1500.0f, 5000.0f), 2.0f, 0.002f, RngRange(R, 0.003f, 0.012f),
                      RngRange(R, 0.1f, 0.35f));
}

static TSignal GrenadeOut(TRng& R)
{
    TSignal S;
    AddRustle(S, R, 0.0f, 0.25f, 14);
    Trim(S, 0.4f);
    return S;
}

static TSignal GrenadeIn(TRng& R)
{
    TSignal S;
    AddThump(S, 0.0f, 160.0f, 120.0f, 0.03f, 0.6f);
    AddNoiseBurst(S, R, 0.0f, FilterLow, 900.0f, 500.0f, 0.7f, 0.001f, 0.02f, 0.4f);
    AddClick(S, R, 0.02f, 3500.0f, 0.2f, 0.03f);
    Trim(S, 0.3f);
    return S;
}

static TSignal GrenadeGet(TRng& R)
{
    TSignal S;
    AddRustle(S, R, 0.0f, 0.18f, 8);
    AddClick(S, R, 0.2f, 4200.0f, 0.35f, 0.08f);  // the pin ring jingles
    AddClick(S, R, 0.26f, 3800.0f, 0.25f, 0.08f);
    Trim(S, 0.6f);
    return S;
}

static bool WriteWeapons(const std::string& Dir)
{
    struct TGun {
        const char* Folder;
        const TShot* Shot;
        TGunMetal Metal;
    };
    static const TGun Guns[4] = {
        {"Pistol", &PistolShot, {2600, 0.7f, 0.06f}},
        {"Ak47", &Ak47Shot, {1500, 1.0f, 0.10f}},
        {"M4a1", &M4a1Shot, {2100, 0.85f, 0.08f}},
        {"Knock", &KnockShot, {1200, 1.1f, 0.09f}},
    };
    bool Ok = true;
    for (int g = 0; g < 4; g++) {
        // Each gun has its own seed, 20 to 23, and its four sounds draw from it in turn.
        // Reordering the four calls below changes the noise of the later ones.
        TRng R = RngSeed(20 + g);
        std::string Stem = Dir + "/" + Guns[g].Folder;
        // Finish is called before the && so that it runs even after an earlier failure. Every file
        // is still attempted, and Ok only records whether any write failed.
        Ok = Finish(Stem + "Fire.wav", Gunshot(R, *Guns[g].Shot)) && Ok;
        Ok = Finish(Stem + "Clipout.wav", ClipOut(R, Guns[g].Metal)) && Ok;
        Ok = Finish(Stem + "Clipin.wav", ClipIn(R, Guns[g].Metal)) && Ok;
        Ok = Finish(Stem + "Get.wav", Rack(R, Guns[g].Metal)) && Ok;
    }
    // The three pouch sounds share seed 30 in call order. GrenadeThrow and NoBullets seed their
    // own generators.
    TRng R = RngSeed(30);
    Ok = Finish(Dir + "/HEFire.wav", GrenadeThrow()) && Ok;
    Ok = Finish(Dir + "/HEClipout.wav", GrenadeOut(R)) && Ok;
    Ok = Finish(Dir + "/HEClipin.wav", GrenadeIn(R)) && Ok;
    Ok = Finish(Dir + "/HEGet.wav", GrenadeGet(R)) && Ok;
    Ok = Finish(Dir + "/nobullets.wav", NoBullets(), -3.0f) && Ok;
    return Ok;
}

// ---------------------------------------------------------------- the world

// A bullet through a skull: a bright ping, bone crunch, a wet splash.
static TSignal Headshot()
{
    TRng R = RngSeed(40);
    TSignal S;
    static const float PingRatios[3] = {1.0f, 2.76f, 5.4f};
    AddModal(S, 0.0f, 2300.0f, PingRatios, 3, 0.45f, 0.3f);
    // Eight short crunches fall at random within the first 70 ms, each sweeping from a random 1200
    // to 3500 Hz down to 900 Hz.
    for (int k = 0; k < 8; k++)
        AddNoiseBurst(S, R, RngRange(R, 0.0f, 0.07f), FilterBand, RngRange(R, 1200.0f, 3500.0f), 900.0f, 1.5f,
                      0.0003f, RngRange(R, 0.003f, 0.008f), RngRange(R, 0.6f, 1.0f));
    AddNoiseBurst(S, R, 0.005f, FilterBand, 900.0f, 250.0f, 2.5f, 0.005f, 0.1f, 0.9f);
    AddThump(S, 0.0f, 140.0f, 60.0f, 0.05f, 0.6f);
    // The drops are added after saturation, so they stay soft and undistorted.
    Saturate(S, 2.0f);
    for (int k = 0; k < 6; k++)  // drops landing
        AddNoiseBurst(S, R, RngRange(R, 0.1f, 0.35f), FilterLow, 1200.0f, 600.0f, 1.0f, 0.001f,
                      RngRange(R, 0.005f, 0.015f), RngRange(R, 0.1f, 0.25f));
    Trim(S, 0.7f);
    return S;
}

static TSignal Explosion()
{
    TRng R = RngSeed(41);
    TSignal S;
    AddNoiseBurst(S, R, 0.0f, FilterHigh, 500.0f, 500.0f, 0.7f, 0.0002f, 0.008f, 1.0f);
    AddThump(S, 0.0f, 90.0f, 28.0f, 0.35f, 1.2f);
    AddThump(S, 0.0f, 60.0f, 25.0f, 0.6f, 0.6f);
    AddNoiseBurst(S, R, 0.0f, FilterLow, 4000.0f, 150.0f, 0.8f, 0.002f, 0.25f, 1.0f);
    TSignal Rumble = BrownNoise(R, 3.5f);
    Filter(Rumble, FilterLow, 250.0f, 120.0f, 0.7f);
    TDrift Wobble = DriftStart(R, 4.0f);
    for (float& V : Rumble)
        V *= 0.75f + 0.25f * DriftStep(Wobble, R);
    Envelope(Rumble, 0.05f, 0.1f, 0.9f);
    Mix(S, Rumble, 0.0f, 0.8f);
    Saturate(S, 2.5f);
    // Fifteen debris ticks fall between 0.3 and 1.5 s, after the boom has been saturated.
    for (int k = 0; k < 15; k++)  // debris coming down
        AddNoiseBurst(S, R, RngRange(R, 0.3f, 1.5f), FilterBand, RngRange(R, 1000.0f, 4000.0f), 800.0f, 1.2f,
                      0.0005f, RngRange(R, 0.005f, 0.015f), RngRange(R, 0.05f, 0.2f));
    AddRoom(S, 0.8f, 0.4f);
    Trim(S, 3.5f);
    return S;
}

struct TThunder {
    int Seed;
    float Seconds;
    float CrackAmp;       // near strikes crack hard, far ones hardly
    float RumbleHz;
    int Rolls;
    float SecondStrike;   // time of a second crack (0: none)
};

// The entries are written, in order, as lighting1 to lighting3. The second cracks at 0.45, so it
// reads as far away. The third adds a second crack at 0.35 s with 0.7 of the first crack's
// strength.
static const TThunder Thunders[3] = {
    {50, 5.0f, 1.0f, 180.0f, 5, 0.0f},
    {51, 6.0f, 0.45f, 130.0f, 7, 0.0f},
    {52, 5.5f, 0.9f, 160.0f, 5, 0.35f},
};

// The crackle of the channel: a dense, thinning spray of sparks.
static void AddCrack(TSignal& S, TRng& R, float At, float Amp)
{
    AddNoiseBurst(S, R, At, FilterHigh, 800.0f, 400.0f, 0.7f, 0.001f, 0.04f, Amp);
    for (int k = 0; k < 60; k++) {
        // Squaring a uniform draw crowds the sparks towards the strike, within 0.3 s. The level
        // factor 1 - 2T then thins them out. For example, a draw of 0.5 gives T = 0.075 and a
        // factor of 0.85; the last sparks are at 0.4.
        float T = 0.3f * powf(RngUnit(R), 2.0f);
        AddNoiseBurst(S, R, At + T, FilterBand, RngRange(R, 1500.0f, 6000.0f), 1500.0f, 1.0f, 0.0002f,
                      RngRange(R, 0.001f, 0.006f), Amp * RngRange(R, 0.2f, 0.8f) * (1.0f - T * 2.0f));
    }
    AddNoiseBurst(S, R, At + 0.02f, FilterLow, 1500.0f, 200.0f, 0.7f, 0.005f, 0.3f, Amp * 0.9f);
}

static TSignal Thunder(const TThunder& T)
{
    TRng R = RngSeed(T.Seed);
    TSignal S;
    AddCrack(S, R, 0.0f, T.CrackAmp);
    if (T.SecondStrike > 0.0f)
        AddCrack(S, R, T.SecondStrike, T.CrackAmp * 0.7f);
    TSignal Rumble = BrownNoise(R, T.Seconds);
    Filter(Rumble, FilterLow, T.RumbleHz, T.RumbleHz, 0.7f);
    // the roll: the sound of the far parts of the bolt arriving in waves
    TSignal Shape(Rumble.size(), 0.0f);
    for (int k = 0; k < T.Rolls; k++) {
        // Each roll is a Gaussian bump centred between 0.2 s and 60% of the length, which is up to
        // 3 s for a 5 s thunder. At one Width from its centre it is down to e^-1, about 0.37.
        float Centre = RngRange(R, 0.2f, T.Seconds * 0.6f);
        float Width = RngRange(R, 0.3f, 1.0f);
        float Amp = RngRange(R, 0.4f, 1.0f);
        for (size_t i = 0; i < Shape.size(); i++) {
            float D = ((float)i / SampleRate - Centre) / Width;
            Shape[i] += Amp * expf(-D * D);
        }
    }
    for (size_t i = 0; i < Rumble.size(); i++)
        Rumble[i] *= Shape[i] * expf(-(float)i / SampleRate / (T.Seconds * 0.4f));
    FadeIn(Rumble, 0.05f);
    // The rumble enters 50 ms after the crack. Its fade-in keeps that entry from clicking.
    Mix(S, Rumble, 0.05f, 1.6f);
    Saturate(S, 1.5f);
    AddRoom(S, 0.9f, 0.5f);
    Trim(S, T.Seconds);
    // After cutting to Seconds, the last second fades out, so the decay tail never ends abruptly.
    FadeOut(S, 1.0f);
    return S;
}

// Rain on roofs and puddles: a hiss and hundreds of drops, built around
// the loop so that its end runs into its start.
static bool WriteRain(const std::string& Path)
{
    TRng R = RngSeed(60);
    const float Seconds = 6.0f;
    int N = Samples(Seconds);
    TSignal L(N, 0.0f), Rt(N, 0.0f);
    // Both channels take 0.6 of this shared noise and 0.4 of their own. The hiss is therefore
    // partly correlated: wide, but not split into two unrelated halves.
    TSignal Shared = Noise(R, Seconds);
    for (TSignal* Side : {&L, &Rt}) {
        TSignal Own = Noise(R, Seconds);
        for (int i = 0; i < N; i++)
            (*Side)[i] = 0.6f * Shared[i] + 0.4f * Own[i];
        Filter(*Side, FilterHigh, 500.0f, 500.0f, 0.707f, true);
        Filter(*Side, FilterLow, 6000.0f, 6000.0f, 0.707f, true);
        Gain(*Side, 0.35f);
        TSignal Rumble = Noise(R, Seconds);
        Filter(Rumble, FilterLow, 200.0f, 200.0f, 0.707f, true);
        // Two identical 200 Hz low-pass passes in a row give a steeper roll-off than one.
        Filter(Rumble, FilterLow, 200.0f, 200.0f, 0.707f, true);
        for (int i = 0; i < N; i++)
            (*Side)[i] += 0.6f * Rumble[i];
    }
    // gusts: whole cycles per loop
    for (int i = 0; i < N; i++) {
        float T = (float)i / N;
        // Both sines complete whole cycles over the loop (1 and 3), so the swell at the last
        // sample meets the one at sample 0. At T = 0 it is about 1.05, and it never strays more
        // than 0.18 from 1.
        float Swell = 1.0f + 0.12f * sinf(2 * Pi * T) + 0.06f * sinf(2 * Pi * 3 * T + 1.0f);
        L[i] *= Swell;
        Rt[i] *= Swell;
    }
    for (int k = 0; k < 1500; k++) {  // fine drops
        TSignal Drop;
        AddNoiseBurst(Drop, R, 0.0f, FilterBand, RngRange(R, 2000.0f, 7000.0f), 3000.0f, 4.0f, 0.0002f,
                      RngRange(R, 0.002f, 0.005f), 1.0f);
        // Each drop starts anywhere in the loop and gets a random pan from RngSigned.
        MixPanned(L, Rt, Drop, RngInt(R, N), RngRange(R, 0.05f, 0.2f), RngSigned(R), true);
    }
    for (int k = 0; k < 24; k++) {  // fat drips into puddles
        float Hz = RngRange(R, 700.0f, 1100.0f);
        TSignal Plop = Tone(0.12f, Hz, Hz * 1.8f, ShapeSine);
        Envelope(Plop, 0.002f, 0.0f, 0.02f);
        MixPanned(L, Rt, Plop, RngInt(R, N), RngRange(R, 0.08f, 0.18f), RngSigned(R), true);
    }
    FinishLoop(L, Rt, -1.0f);
    return WriteWavStereo(Path, L, Rt);
}

static TSignal ItemPickup()
{
    TRng R = RngSeed(70);
    TSignal S;
    AddClick(S, R, 0.0f, 1800.0f, 0.8f, 0.03f);
    AddThump(S, 0.0f, 200.0f, 150.0f, 0.02f, 0.4f);
    AddClick(S, R, 0.06f, 2600.0f, 0.6f, 0.03f);
    AddRoom(S, 0.3f, 0.1f);
    Trim(S, 0.3f);
    return S;
}

// A glass vial: a clink and a rising chime.
static TSignal Antidote()
{
    TRng R = RngSeed(71);
    TSignal S;
    AddNoiseBurst(S, R, 0.0f, FilterHigh, 6000.0f, 6000.0f, 0.7f, 0.0002f, 0.003f, 0.5f);
    // The three notes rise by 7 and then 5 MIDI note numbers, each struck 90 ms after the one
    // before.
    AddModal(S, 0.0f, MidiToHz(88), GlassRatios, 4, 0.6f, 0.5f);
    AddModal(S, 0.09f, MidiToHz(95), GlassRatios, 4, 0.5f, 0.6f);
    AddModal(S, 0.18f, MidiToHz(100), GlassRatios, 4, 0.3f, 0.7f);
    AddRoom(S, 0.7f, 0.3f);
    Trim(S, 1.4f);
    return S;
}

// The lift: a clunk as the brake lets go, then the motor spinning up.
static TSignal Lift()
{
    TRng R = RngSeed(72);
    TSignal S;
    AddThump(S, 0.0f, 120.0f, 70.0f, 0.06f, 0.8f);
    AddClick(S, R, 0.0f, 700.0f, 0.5f, 0.08f);
    const float Seconds = 1.8f;
    int N = Samples(Seconds);
    TSignal Motor(N);
    TSvf Tone = {0, 0};
    float Phase = 0.0f, Whine = 0.0f;
    for (int i = 0; i < N; i++) {
        float T = (float)i / SampleRate;
        // The motor starts at 42 Hz and climbs towards 58 Hz with a 0.15 s time constant. At 0.5 s
        // it is about 57.4 Hz.
        float Hz = 58.0f - 16.0f * expf(-T / 0.15f);
        Phase += Hz / SampleRate;
        // Phase counts cycles and is wrapped into [0, 1), so the float never grows large enough to
        // lose precision. Whine does the same at twelve times the motor's rate.
        Phase -= floorf(Phase);
        Whine += Hz * 12.0f / SampleRate;
        Whine -= floorf(Whine);
        float Hum = SvfStep(Tone, SawBlep(Phase, Hz / SampleRate), 500.0f, 1.0f, FilterLow);
        float Shake = 1.0f + 0.15f * sinf(2 * Pi * 7.0f * T);
        // The level ramps up over the first 0.15 s and down over the last 0.4 s. A 7 Hz shake of
        // ±15% rides on top.
        Motor[i] = (Hum + 0.08f * sinf(2 * Pi * Whine)) * Shake * std::min(1.0f, T / 0.15f) *
                   std::min(1.0f, (Seconds - T) / 0.4f);
    }
    Mix(S, Motor, 0.03f, 0.7f);
    AddScrape(S, R, 0.05f, 1.6f, 1200.0f, 1200.0f, 0.05f);  // cables
    Trim(S, Seconds + 0.03f);
    return S;
}

// Doors rolling shut along their rail and meeting with a thud.
static TSignal LiftClose()
{
    TRng R = RngSeed(73);
    TSignal S;
    TSignal Roll = Noise(R, 0.8f);
    Filter(Roll, FilterBand, 350.0f, 250.0f, 1.5f);
    Envelope(Roll, 0.1f, 0.45f, 0.08f);
    Mix(S, Roll, 0.0f, 0.6f);
    // The step is redrawn after every click, between 35 and 55 ms. This gives 12 to 19 rail joints
    // before 0.7 s, ahead of the thud at 0.75 s.
    for (float T = 0.05f; T < 0.7f; T += RngRange(R, 0.035f, 0.055f))  // rail joints
        AddClick(S, R, T, 1200.0f, 0.15f, 0.01f);
    AddThump(S, 0.75f, 110.0f, 55.0f, 0.08f, 1.0f);
    AddNoiseBurst(S, R, 0.75f, FilterLow, 600.0f, 300.0f, 0.7f, 0.001f, 0.05f, 0.6f);
    AddModal(S, 0.75f, 420.0f, MetalRatios, 5, 0.3f, 0.25f);
    AddRoom(S, 0.4f, 0.2f);
    Trim(S, 1.3f);
    return S;
}

static bool WriteWorld(const std::string& Dir)
{
    bool Ok = Finish(Dir + "/headshot.wav", Headshot());
    Ok = Finish(Dir + "/explosion.wav", Explosion()) && Ok;
    // 32 bytes hold "/lighting3.wav" with plenty to spare.
    char Name[32];
    for (int n = 0; n < 3; n++) {
        snprintf(Name, sizeof Name, "/lighting%d.wav", n + 1);
        Ok = Finish(Dir + Name, Thunder(Thunders[n])) && Ok;
    }
    Ok = WriteRain(Dir + "/rain.wav") && Ok;
    Ok = Finish(Dir + "/itempickup.wav", ItemPickup()) && Ok;
    Ok = Finish(Dir + "/antidot.wav", Antidote()) && Ok;
    Ok = Finish(Dir + "/lift.wav", Lift()) && Ok;
    Ok = Finish(Dir + "/liftclose.wav", LiftClose()) && Ok;
    return Ok;
}

bool GenerateSounds(const std::string& DataDir)
{
    std::string SoundDir = DataDir + "/Sound";
    // The button click is written under Gui, the weapons under Weapons, and everything else under
    // Sound. Each step runs even if an earlier one failed, and any failure is reported once on
    // stderr.
    bool Ok = Finish(DataDir + "/Gui/buttonclick.wav", ButtonClick(), -6.0f);
    Ok = WriteWeapons(DataDir + "/Weapons") && Ok;
    Ok = WriteWorld(SoundDir) && Ok;
    Ok = WriteZombieVoices(SoundDir) && Ok;
    Ok = WriteVoiceLines(SoundDir) && Ok;
    Ok = WriteAttackLoop(SoundDir + "/attack.wav") && Ok;
    Ok = WriteGameMusic(SoundDir + "/game.ogg") && Ok;
    if (!Ok)
        fprintf(stderr, "datagen: could not write every sound under %s\n", DataDir.c_str());
    return Ok;
}
