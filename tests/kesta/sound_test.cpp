// Sounds: the cap on overlapping plays, stopping, volumes, and silent
// stand-ins for files that cannot be read.
#include <gtest/gtest.h>
#include <SDL_mixer.h>

#include <math.h>

#include <filesystem>
#include <string>

#include "kesta_fixture.h"

namespace {

// Appends the low 16 bits of V little-endian, low byte first; any higher bits are dropped.
void Put16(std::string& S, uint32_t V)
{
    S.push_back((char)(V & 0xFF));
    S.push_back((char)((V >> 8) & 0xFF));
}

// Four little-endian bytes: the low half goes first, then the high half.
void Put32(std::string& S, uint32_t V)
{
    Put16(S, V & 0xFFFF);
    Put16(S, V >> 16);
}

// Seconds of a quiet 440 Hz tone, 16-bit mono.
std::string Wav(double Seconds)
{
    // The sample count is truncated: 0.01 s gives 220 samples (220.5 rounded down), and 3 s gives
    // 66150.
    const uint32_t rate = 22050, samples = (uint32_t)(rate * Seconds);
    std::string w = "RIFF";
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk
    // and 8 for the data chunk header (36 in all), plus 2 bytes per sample.
    Put32(w, 36 + samples * 2);
    w += "WAVEfmt ";
    Put32(w, 16);
    // Format 1 (PCM), then a channel count of 1. This channel field sits at byte offset 22, which
    // the channel-count test overwrites.
    Put16(w, 1);
    Put16(w, 1);
    Put32(w, rate);
    // Byte rate and block align follow from mono 16-bit: 2 bytes per sample.
    Put32(w, rate * 2);
    Put16(w, 2);
    Put16(w, 16);
    w += "data";
    Put32(w, samples * 2);
    for (uint32_t i = 0; i < samples; i++)
        Put16(w, (uint16_t)(int16_t)(3000 * sin(i * 2 * M_PI * 440 / rate)));
    return w;
}

class Sound : public KestaTest {
protected:
    void SetUp() override
    {
        KestaTest::SetUp();
        // An ASSERT here ends the test before its body runs if the mixer cannot open.
        ASSERT_TRUE(Snd_Init());
    }
    void TearDown() override
    {
        // Shutting down between tests means each test starts from a fresh Snd_Init, with default
        // volumes.
        K_SoundShutdown();
        KestaTest::TearDown();
    }
};

TEST_F(Sound, PlaysOfASoundNeverExceedItsCap)
{
    // The second argument is the cap on overlapping plays: 2 for shot, 1 for other. Three-second
    // sounds are still playing when they are counted.
    PSound shot = Snd_LoadFromFile(Write("shot.wav", Wav(3)).c_str(), 2);
    PSound other = Snd_LoadFromFile(Write("other.wav", Wav(3)).c_str(), 1);
    int32_t ids[5];
    for (int i = 0; i < 5; i++) {
        ids[i] = Snd_Play(shot, 0, 0, 0, false);
        EXPECT_LE(K_SoundPlaying(shot), 2) << i;
    }
    EXPECT_EQ(K_SoundPlaying(shot), 2);
    // Ids keep rising even for plays refused or displaced by the cap.
    for (int i = 1; i < 5; i++)
        EXPECT_GT(ids[i], ids[i - 1]);
    // Another sound has its own cap.
    Snd_Play(other, 0, -500, 0, true);
    // A second looped play of a sound capped at 1 must still leave one playing, and must not
    // disturb shot.
    Snd_Play(other, 0, -500, 0, true);
    EXPECT_EQ(K_SoundPlaying(other), 1);
    EXPECT_EQ(K_SoundPlaying(shot), 2);

    Snd_ChangeParam(other, 0, 0, -5000, 0);
    Snd_Stop(shot);
    EXPECT_EQ(K_SoundPlaying(shot), 0);
    EXPECT_EQ(K_SoundPlaying(other), 1);
    Snd_Stop(other);
    EXPECT_EQ(K_SoundPlaying(other), 0);
}

TEST_F(Sound, UnreadableSoundIsSilentWithAWarning)
{
    // Two cases: a file that does not exist, and one whose RIFF header is followed by junk.
    const std::string cases[] = {PathOf("absent.wav"), Write("broken.wav", "RIFF....WAVEjunk")};
    for (const std::string& path : cases) {
        testing::internal::CaptureStderr();
        PSound s = Snd_LoadFromFile(path.c_str(), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_NE(s, nullptr);
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_NE(Snd_Play(s, 0, 0, 0, true), 0);
        EXPECT_EQ(K_SoundPlaying(s), 0);
        Snd_ChangeParam(s, 0, 0, -500, 0);
        Snd_Stop(s);
    }
    EXPECT_EQ(Snd_Play(nullptr, 0, 0, 0, false), 0);
}

int OpenFiles(void)
{
    int n = 0;
    // Linux only: counts the descriptors open in this process. The iterator's own descriptor is
    // counted both before and after, so it cancels out.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        n += entry.exists() ? 1 : 0;
    return n;
}

// A file too short to name its format once kept its handle open in SDL_mixer.
TEST_F(Sound, AFileTooShortToReadIsClosedAgain)
{
    const std::string cases[] = {Write("short.wav", "RIRIFFFF"), Write("empty.wav", ""), Write("ok.wav", Wav(0.01))};
    for (const std::string& path : cases) {
        const int before = OpenFiles();
        testing::internal::CaptureStderr();
        // Eight loads per file, so a handle leaked on each load would show up in the count.
        for (int i = 0; i < 8; i++)
            ASSERT_NE(Snd_LoadFromFile(path.c_str(), 1), nullptr);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(OpenFiles(), before) << path;
    }
}

// A WAV whose header names 11520 channels: SDL_mixer's own reader for WAV
// music divides by zero on it. Music is Ogg Vorbis and sounds are WAV, each
// checked before a decoder sees it.
TEST_F(Sound, EachFileGoesOnlyToTheDecoderOfItsFormat)
{
    std::string manyChannels = Wav(0.01);
    // 0x2D00 little-endian in the channel field is 11520.
    manyChannels[22] = 0x00, manyChannels[23] = 0x2D;
    const std::string ogg = std::string(GAME_DIR) + "/Data/Sound/game.ogg";
    const struct {
        std::string Path;
        bool IsMusic;
    } refused[] = {
        {Write("channels.wav", manyChannels), true},
        {Write("tone.wav", Wav(0.01)), true},
        {ogg, false},
        {Write("short.ogg", "OggS"), true},
    };
    // Each refused file must warn with its path and leave no music playing.
    for (const auto& c : refused) {
        testing::internal::CaptureStderr();
        if (c.IsMusic)
            Media_Play(c.Path.c_str(), false);
        else
            EXPECT_EQ(K_SoundPlaying(Snd_LoadFromFile(c.Path.c_str(), 1)), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.Path), std::string::npos) << err;
        EXPECT_FALSE(Mix_PlayingMusic()) << c.Path;
    }
    testing::internal::CaptureStderr();
    // The real Ogg file played as music must give no warning at all.
    Media_Play(ogg.c_str(), true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Mix_PlayingMusic());
    Media_Stop();
}

TEST_F(Sound, MissingMusicDoesNothing)
{
    testing::internal::CaptureStderr();
    Media_Play(PathOf("game.ogg").c_str(), true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("game.ogg"), std::string::npos) << err;
    // Replay and stop are then exercised with no music loaded.
    Media_Replay();
    Media_Stop();
}

// The mixer's volume of the one channel playing now (-1: none plays).
int32_t PlayingVolume(void)
{
    // Scans 128 mixer channels and returns the volume of the first one playing.
    for (int32_t c = 0; c < 128; c++)
        if (Mix_Playing(c))
            return Mix_Volume(c, -1);
    return -1;
}

TEST_F(Sound, ThePlayersVolumesScaleWhatTheProgramAsksForAtOnce)
{
    PSound loop = Snd_LoadFromFile(Write("loop.wav", Wav(3)).c_str(), 1);
    Snd_Play(loop, 0, -500, 0, true);
    // The table below matches 128 × 10^(V/2000), rounded: -500 gives 71.98, so 72.
    EXPECT_EQ(PlayingVolume(), 72);
    const struct {
        const char* What;
        void (*Do)(PSound);
        int32_t Volume;
    } steps[] = {
        {"half the effects", [](PSound) { Snd_SetMasterVolume(50); }, 36},
        {"the program's own change", [](PSound S) { Snd_ChangeParam(S, 0, 0, 0, 0); }, 64},
        {"a new play", [](PSound S) { Snd_Play(S, 0, 0, 0, true); }, 64},
        {"past the top", [](PSound) { Snd_SetMasterVolume(150); }, 128},
        {"below nothing", [](PSound) { Snd_SetMasterVolume(-5); }, 0},
    };
    // Master 50 halves 72 to 36. A change to 0 dB gives 128 × 50% = 64. Master values of 150 and
    // -5 are held to 100 and 0.
    for (const auto& s : steps) {
        s.Do(loop);
        EXPECT_EQ(PlayingVolume(), s.Volume) << s.What;
    }
    Media_SetMasterVolume(25);
    // A music master of 25 gives 128 × 25% = 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    // The loop's end forgets them.
    K_SoundShutdown();
    ASSERT_TRUE(Snd_Init());
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
}

TEST_F(Sound, TheProgramsHoldAndTheViewersHoldEachKeepEverySoundStill)
{
    Snd_Play(Snd_LoadFromFile(Write("loop.wav", Wav(3)).c_str(), 1), 0, 0, 0, true);
    Media_Play((std::string(GAME_DIR) + "/Data/Sound/game.ogg").c_str(), true);
    // Mix_Paused(-1) counts paused channels, so 1 means the single looping channel is paused.
    auto held = [] { return Mix_Paused(-1) == 1 && Mix_PausedMusic() == 1; };
    auto going = [] { return Mix_Paused(-1) == 0 && Mix_PausedMusic() == 0 && Mix_PlayingMusic(); };
    ASSERT_TRUE(going());
    // The program's pause and the viewer's pause are separate holds. Sound resumes only once both
    // are released.
    Snd_PauseAll(true);
    EXPECT_TRUE(held());
    K_SoundPause(true);
    Snd_PauseAll(false);
    EXPECT_TRUE(held()) << "the viewer still holds them";
    Snd_PauseAll(true);
    K_SoundPause(false);
    EXPECT_TRUE(held()) << "the program still holds them";
    Snd_PauseAll(false);
    EXPECT_TRUE(going());
    Media_Stop();
}

TEST(SoundVolume, HundredthsOfADecibelToMixerVolume)
{
    const struct {
        int32_t Volume, Mixer;
    } cases[] = {{0, 128}, {100, 128}, {-500, 72}, {-2000, 13}, {-5000, 0}, {-10000, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(K_MixVolume(c.Volume), c.Mixer) << c.Volume;
}

}  // namespace
