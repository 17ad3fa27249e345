// The generated sounds and music, read back from the built Data folder: every
// WAV is one the engine can play and sounds clean, the loops wrap without a
// click, and the music is a long enough Ogg Vorbis stream.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path DataDir = fs::path(GAME_DIR) / "Data";

std::vector<uint8_t> FileBytes(const fs::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which
    // ReadWav then reports as having no header.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(In), {});
}

uint32_t U32(const std::vector<uint8_t>& B, size_t At)
{
    // Little-endian read with no bounds check, so the caller must leave four bytes from At; the
    // top byte is widened to uint32_t first so the shift by 24 stays unsigned.
    return B[At] | (B[At + 1] << 8) | (B[At + 2] << 16) | ((uint32_t)B[At + 3] << 24);
}

uint16_t U16(const std::vector<uint8_t>& B, size_t At)
{
    return (uint16_t)(B[At] | (B[At + 1] << 8));
}

struct TWav {
    // Callers test this against the empty string before using any other field.
    std::string Error;  // empty when the file is a well-formed PCM WAV
    int Format = 0, Channels = 0, Rate = 0, Bits = 0;
    std::vector<std::vector<float>> Channel;  // samples of each channel, -1 .. 1

    // Channel 0 stands for all channels, since ReadWav sizes every channel to the same frame
    // count.
    size_t Frames() const { return Channel.empty() ? 0 : Channel[0].size(); }
    // A zero Rate gives 0 seconds instead of a division by zero.
    double Seconds() const { return Rate ? (double)Frames() / Rate : 0.0; }
};

TWav ReadWav(const fs::path& Path)
{
    TWav W;
    std::vector<uint8_t> B = FileBytes(Path);
    // 44 bytes is the shortest header checked for, which also keeps the reads at bytes 4 and 8
    // inside the file.
    if (B.size() < 44 || memcmp(&B[0], "RIFF", 4) != 0 || memcmp(&B[8], "WAVE", 4) != 0) {
        W.Error = "no RIFF/WAVE header";
        return W;
    }
    // The RIFF size counts everything after its own first 8 bytes, so a 1,000-byte file must
    // declare 992.
    if (U32(B, 4) != B.size() - 8) {
        W.Error = "RIFF size does not match the file";
        return W;
    }
    bool HaveFormat = false;
    // Chunks start at byte 12, each with an 8-byte header of a four-letter id and a little-endian
    // body size.
    for (size_t At = 12; At + 8 <= B.size();) {
        uint32_t Size = U32(B, At + 4);
        size_t Body = At + 8;
        if (Body + Size > B.size()) {
            W.Error = "chunk runs past the end";
            return W;
        }
        // Standard fmt layout: format tag, channels, rate, byte rate at +8, block align at +12,
        // bits per sample at +14.
        if (memcmp(&B[At], "fmt ", 4) == 0 && Size >= 16) {
            W.Format = U16(B, Body);
            W.Channels = U16(B, Body + 2);
            W.Rate = (int)U32(B, Body + 4);
            W.Bits = U16(B, Body + 14);
            // The format counts only when byte rate and block align fit 2 bytes per channel, e.g.
            // 44100 Hz stereo needs 176400 and 4; the bit depth itself is checked when the data
            // chunk arrives.
            HaveFormat = U32(B, Body + 8) == (uint32_t)W.Rate * W.Channels * 2 && U16(B, Body + 12) == W.Channels * 2;
        } else if (memcmp(&B[At], "data", 4) == 0) {
            // A data chunk met before a consistent fmt chunk is rejected, as is anything but
            // format 1 at 16 bits with one or two channels.
            if (!HaveFormat || W.Format != 1 || W.Bits != 16 || W.Channels < 1 || W.Channels > 2) {
                W.Error = "not 16-bit PCM mono or stereo";
                return W;
            }
            // A frame is 2 bytes per channel, so stereo data must be a multiple of 4 bytes.
            if (Size % (2 * W.Channels) != 0) {
                W.Error = "data is not whole frames";
                return W;
            }
            size_t Frames = Size / (2 * W.Channels);
            W.Channel.assign(W.Channels, std::vector<float>(Frames));
            for (size_t i = 0; i < Frames; i++)
                for (int c = 0; c < W.Channels; c++)
                    W.Channel[c][i] = (int16_t)U16(B, Body + 2 * (i * W.Channels + c)) / 32768.0f;
            // Only the first data chunk is read; anything after it is ignored.
            return W;
        }
        // Chunk bodies are padded to even length: a 7-byte chunk at byte 12 puts the next one at
        // 12 + 8 + 7 + 1 = 28.
        At = Body + Size + (Size & 1);
    }
    W.Error = "no data chunk";
    return W;
}

// Every WAV under Data/, wherever the game keeps it.
std::vector<fs::path> WavFiles()
{
    std::vector<fs::path> Files;
    if (fs::is_directory(DataDir))
        for (const auto& Entry : fs::recursive_directory_iterator(DataDir))
            if (Entry.is_regular_file() && Entry.path().extension() == ".wav")
                Files.push_back(Entry.path());
    // Sorting fixes the order, which the recursive directory walk does not guarantee.
    std::sort(Files.begin(), Files.end());
    return Files;
}

// The two sounds the game plays looping.
bool IsLoop(const fs::path& Path)
{
    // Only the file name is compared, so a file of either name in any subfolder counts as a loop.
    return Path.filename() == "rain.wav" || Path.filename() == "attack.wav";
}

// A loop plays its last sample, then its first: a click there is a step (or
// a bend) that stands out from the signal's own sample-to-sample motion.
// Both the first and the second difference across the wrap must be within
// the 99.9th percentile of the same measure inside the signal.
bool WrapsSmoothly(const std::vector<float>& S, std::string& Why)
{
    size_t N = S.size();
    // Any index, negative ones included, wraps into the signal: with 100 samples At(-1) is S[99]
    // and At(100) is S[0].
    auto At = [&](long i) { return S[(size_t)((i % (long)N + (long)N) % (long)N)]; };
    auto Step = [&](long i) { return std::fabs(At(i + 1) - At(i)); };
    // Bend is the second difference centred on i, so a corner shows even where the values
    // themselves are close.
    auto Bend = [&](long i) { return std::fabs(At(i + 1) - 2 * At(i) + At(i - 1)); };
    auto Limit = [&](const std::function<float(long)>& Measure) {
        std::vector<float> Inside;
        // Running i from 2 to N-3 keeps every interior measure clear of the wrap; the signal needs
        // at least five samples or Inside stays empty.
        for (long i = 2; i + 2 < (long)N; i++)
            Inside.push_back(Measure(i));
        // For a one-second tone at 44100 Hz there are 44096 interior values, so the rank is 44051
        // and the limit is roughly the 45th largest.
        size_t Rank = Inside.size() * 999 / 1000;
        std::nth_element(Inside.begin(), Inside.begin() + Rank, Inside.end());
        return Inside[Rank];
    };
    float StepLimit = Limit(Step), BendLimit = Limit(Bend);
    // Step(-1) is the jump from the last sample to the first; Bend(-1) and Bend(0) are the two
    // bends that straddle the join.
    float WrapStep = Step(-1), WrapBend = std::max(Bend(-1), Bend(0));
    // Why is filled on a pass as well, so a failing caller always has the numbers to print.
    Why = "wrap step " + std::to_string(WrapStep) + " (limit " + std::to_string(StepLimit) + "), wrap bend " +
          std::to_string(WrapBend) + " (limit " + std::to_string(BendLimit) + ")";
    return WrapStep <= StepLimit && WrapBend <= BendLimit;
}

TEST(Sounds, EveryWavIsSixteenBitPcmOfASensibleLength)
{
    std::vector<fs::path> Files = WavFiles();
    // the interface click, 21 weapon sounds and 29 in Data/Sound
    EXPECT_GE(Files.size(), 51u);
    for (const fs::path& File : Files) {
        SCOPED_TRACE(File.string());
        TWav W = ReadWav(File);
        ASSERT_EQ(W.Error, "");
        EXPECT_TRUE(W.Rate == 44100 || W.Rate == 22050) << W.Rate;
        // At 44100 Hz the lower bound is 1764 frames.
        EXPECT_GE(W.Seconds(), 0.04);
        EXPECT_LE(W.Seconds(), 16.0);
    }
}

TEST(Sounds, EveryWavIsAudibleUnclippedAndCentred)
{
    for (const fs::path& File : WavFiles()) {
        SCOPED_TRACE(File.string());
        TWav W = ReadWav(File);
        ASSERT_EQ(W.Error, "");
        for (const std::vector<float>& S : W.Channel) {
            float Peak = 0.0f;
            double Sum = 0.0, Squares = 0.0;
            for (float V : S) {
                Peak = std::max(Peak, std::fabs(V));
                Sum += V;
                Squares += (double)V * V;
            }
            double Rms = std::sqrt(Squares / S.size());
            EXPECT_LT(Peak, 0.98f) << "clipped or at full scale";
            EXPECT_GT(Peak, 0.25f) << "far too quiet";
            EXPECT_GT(Rms, 0.01) << "next to silent";
            // The mean sample is the DC offset, and it must stay within 0.002 of zero.
            EXPECT_LT(std::fabs(Sum / S.size()), 0.002) << "DC offset";
        }
    }
}

TEST(Sounds, OneShotsStartAndEndAtRest)
{
    for (const fs::path& File : WavFiles()) {
        if (IsLoop(File))
            continue;
        SCOPED_TRACE(File.string());
        TWav W = ReadWav(File);
        ASSERT_EQ(W.Error, "");
        for (const std::vector<float>& S : W.Channel) {
            EXPECT_LT(std::fabs(S.front()), 0.01f) << "starts with a click";
            EXPECT_LT(std::fabs(S.back()), 0.01f) << "ends with a click";
        }
    }
}

TEST(Sounds, LoopsWrapWithoutAClick)
{
    // The loops are named relative to DataDir, so each must sit under Sound/.
    for (const char* Name : {"Sound/rain.wav", "Sound/attack.wav"}) {
        SCOPED_TRACE(Name);
        TWav W = ReadWav(DataDir / Name);
        ASSERT_EQ(W.Error, "");
        EXPECT_GE(W.Seconds(), 4.0);
        for (const std::vector<float>& S : W.Channel) {
            std::string Why;
            EXPECT_TRUE(WrapsSmoothly(S, Why)) << Why;
        }
    }
}

// The wrap check itself: a tone of whole cycles passes, one that stops
// mid-cycle is caught.
TEST(Sounds, WrapCheckCatchesALoopCutMidCycle)
{
    auto Tone = [](double Cycles) {
        std::vector<float> S(44100);
        for (size_t i = 0; i < S.size(); i++)
            S[i] = 0.5f * (float)std::sin(2 * M_PI * Cycles * i / S.size());
        return S;
    };
    std::string Why;
    EXPECT_TRUE(WrapsSmoothly(Tone(110.0), Why)) << Why;
    EXPECT_FALSE(WrapsSmoothly(Tone(110.3), Why)) << Why;
}

// Each sound has a recipe of its own: no two files may be the same.
TEST(Sounds, NoTwoSoundsAreTheSame)
{
    // Whole file contents are the key, so insert reports false on a byte-for-byte repeat.
    std::set<std::vector<uint8_t>> Seen;
    for (const fs::path& File : WavFiles())
        EXPECT_TRUE(Seen.insert(FileBytes(File)).second) << File.string() << " repeats another sound";
}

TEST(Sounds, WholeSetIsSmall)
{
    uintmax_t Bytes = 0;
    for (const fs::path& File : WavFiles())
        Bytes += fs::file_size(File);
    Bytes += fs::file_size(DataDir / "Sound/game.ogg");
    EXPECT_LT(Bytes, 15u * 1024 * 1024);
}

// Ogg pages as they lie in the file.
struct TOggPage {
    uint8_t Flags;
    int64_t Granule;
    uint32_t Serial;
    std::vector<uint8_t> Body;
};

std::vector<TOggPage> OggPages(const std::vector<uint8_t>& B, std::string& Error)
{
    std::vector<TOggPage> Pages;
    size_t At = 0;
    while (At < B.size()) {
        // A page has a 27-byte fixed header whose byte 26 holds the segment count, with the
        // segment table right after it.
        if (At + 27 > B.size() || memcmp(&B[At], "OggS", 4) != 0 || At + 27 + B[At + 26] > B.size()) {
            Error = "broken page at byte " + std::to_string(At);
            return Pages;
        }
        TOggPage P;
        P.Flags = B[At + 5];
        // The 64-bit granule position lies as two little-endian 32-bit halves at bytes 6 and 10.
        P.Granule = (int64_t)U32(B, At + 6) | ((int64_t)U32(B, At + 10) << 32);
        P.Serial = U32(B, At + 14);
        int Segments = B[At + 26];
        size_t Size = 0;
        for (int s = 0; s < Segments; s++)
            Size += B[At + 27 + s];
        size_t Body = At + 27 + Segments;
        if (Body + Size > B.size()) {
            Error = "page body runs past the end";
            return Pages;
        }
        P.Body.assign(B.begin() + Body, B.begin() + Body + Size);
        Pages.push_back(P);
        // The next page starts straight after this body; trailing bytes too short for a page end
        // the walk with an error.
        At = Body + Size;
    }
    return Pages;
}

TEST(Music, IsOneVorbisStreamOfOverAMinute)
{
    std::string Error;
    std::vector<TOggPage> Pages = OggPages(FileBytes(DataDir / "Sound/game.ogg"), Error);
    ASSERT_EQ(Error, "");
    ASSERT_GE(Pages.size(), 3u);
    const std::vector<uint8_t>& Id = Pages[0].Body;
    ASSERT_GE(Id.size(), 16u);
    // A Vorbis identification packet starts with packet type 1 and the word vorbis, followed by a
    // 4-byte version and a 1-byte channel count, which puts the sample rate at byte 12.
    ASSERT_EQ(memcmp(&Id[0], "\x01vorbis", 7), 0) << "first packet is no Vorbis identification header";
    uint32_t Rate = U32(Id, 12);
    ASSERT_GT(Rate, 0u);
    // In the page header flags, 2 marks the first page of a stream and 4 the last.
    EXPECT_TRUE(Pages[0].Flags & 2) << "first page is not marked as the stream's start";
    EXPECT_TRUE(Pages.back().Flags & 4) << "last page is not marked as the stream's end";
    for (const TOggPage& P : Pages)
        EXPECT_EQ(P.Serial, Pages[0].Serial);
    // The last page's granule is the stream's sample count per channel, so dividing by the rate
    // gives its length in seconds.
    double Seconds = (double)Pages.back().Granule / Rate;
    EXPECT_GE(Seconds, 60.0);
    EXPECT_LE(Seconds, 180.0);
}

// The music decoded by the mixer the engine plays it with: it decodes whole,
// is not clipped and joins its end to its start without a click.
TEST(Music, DecodesWholeAndWrapsWithoutAClick)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The mixer converts what it loads to the opened format, 16-bit stereo at 44100 Hz, which the
    // code below relies on.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    Mix_Chunk* Chunk = Mix_LoadWAV((DataDir / "Sound/game.ogg").string().c_str());
    ASSERT_NE(Chunk, nullptr) << Mix_GetError();
    // Each frame is two channels of 2 bytes, hence 4 bytes per frame.
    size_t Frames = Chunk->alen / 4;
    const int16_t* Pcm = (const int16_t*)Chunk->abuf;
    EXPECT_GE(Frames / 44100.0, 60.0);
    std::vector<float> Sides[2];
    int16_t Peak = 0;
    for (size_t i = 0; i < Frames; i++)
        for (int c = 0; c < 2; c++) {
            Sides[c].push_back(Pcm[2 * i + c] / 32768.0f);
            Peak = std::max<int16_t>(Peak, (int16_t)std::abs(Pcm[2 * i + c]));
        }
    // The samples were copied into Sides first, because Pcm points into the chunk's buffer that
    // this call frees.
    Mix_FreeChunk(Chunk);
    Mix_CloseAudio();
    SDL_Quit();
    EXPECT_LT(Peak, 32700) << "clipped";
    EXPECT_GT(Peak, 8000) << "far too quiet";
    for (const std::vector<float>& S : Sides) {
        std::string Why;
        EXPECT_TRUE(WrapsSmoothly(S, Why)) << Why;
    }
}

}  // namespace
