// Sounds and music on SDL_mixer. Every play of a sound takes a mixer channel
// and a play id; a sound never sounds more often at once than it was loaded
// for: a further play takes over its oldest play.
#include <SDL_mixer.h>

#include <math.h>
#include <string.h>

#include <vector>

#include "core.h"

struct TSound {
    Mix_Chunk* Chunk;   // null: a silent stand-in
    int32_t MaxPlays;
};

enum { CHANNELS = 128, RATE = 44100, BUFFER = 1024 };

struct TChannel {
    TSound* Sound;   // the sound of the channel's last play
    int32_t Id;
    bool Panned;
    int32_t Volume;  // as the program asked, before the master volume
};

static std::vector<TSound*> Sounds;  // every sound loaded; the engine owns them
static bool Open = false;
static bool Tried = false;
static TChannel Channels[CHANNELS];
static int32_t NextId = 1;
static Mix_Music* Music = nullptr;
static SDL_RWops* MusicFile = nullptr;  // the music streams from it; closed after the music is freed
static bool MusicRepeat = false;
// The player's volumes, in per cent, over every volume the program asks
// for; and who holds the sound: the program (Snd_PauseAll) or a replay's
// viewer (K_SoundPause).
static int32_t EffectsPercent = 100, MusicPercent = 100;
static bool ProgramPaused = false, ViewerPaused = false;

bool Snd_Init(void)
{
    if (Open || Tried)
        return Open;
    Tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        K_Warn("sound is off: %s", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(RATE, MIX_DEFAULT_FORMAT, 2, BUFFER) != 0) {
        K_Warn("sound is off: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    Open = true;
    Mix_VolumeMusic(MIX_MAX_VOLUME * MusicPercent / 100);
    return true;
}

static void FreeMusic(void)
{
    if (Music != nullptr)
        Mix_FreeMusic(Music);
    Music = nullptr;
    if (MusicFile != nullptr)
        SDL_RWclose(MusicFile);
    MusicFile = nullptr;
}

// Sounds are WAV files and the music is Ogg Vorbis: a file is checked for
// its format's signature before a decoder sees it, so no other of the
// mixer's decoders ever runs on a damaged file.
static bool Signed(SDL_RWops* File, const char* Magic, int64_t At)
{
    char head[12] = {};
    const Sint64 start = SDL_RWtell(File);
    const bool ok = SDL_RWread(File, head, 1, sizeof head) == sizeof head && memcmp(head + At, Magic, strlen(Magic)) == 0 &&
                    (At != 8 || memcmp(head, "RIFF", 4) == 0);
    SDL_RWseek(File, start, RW_SEEK_SET);
    return ok;
}

void K_SoundsFree(void)
{
    if (Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (TSound* s : Sounds) {
        if (s->Chunk != nullptr)
            Mix_FreeChunk(s->Chunk);
        delete s;
    }
    Sounds.clear();
    FreeMusic();
    for (TChannel& c : Channels)
        c = TChannel{};
}

// Every sound and the music go, then the mixer closes.
void K_SoundShutdown(void)
{
    K_SoundsFree();
    if (Open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    for (TChannel& c : Channels)
        c = TChannel{};
    Open = false;
    Tried = false;
    EffectsPercent = MusicPercent = 100;
    ProgramPaused = ViewerPaused = false;
}

static void HoldOrGoOn(void)
{
    if (!Open)
        return;
    if (ProgramPaused || ViewerPaused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void K_SoundPause(bool Paused)
{
    ViewerPaused = Paused;
    HoldOrGoOn();
}

void Snd_PauseAll(bool Paused)
{
    ProgramPaused = Paused;
    HoldOrGoOn();
}

int32_t K_MixVolume(int32_t Volume)
{
    if (Volume >= 0)
        return MIX_MAX_VOLUME;
    if (Volume <= -10000)
        return 0;
    // Hundredths of a decibel: 20 dB is a tenfold amplitude.
    return (int32_t)lround(MIX_MAX_VOLUME * pow(10.0, Volume / 2000.0));
}

static int32_t ClampPercent(int32_t Percent)
{
    return Percent < 0 ? 0 : Percent > 100 ? 100 : Percent;
}

// The mixer's volume of a play the program asked Volume for.
static int32_t ChannelVolume(int32_t Volume)
{
    return K_MixVolume(Volume) * EffectsPercent / 100;
}

static void SetChannelVolume(int32_t Channel, int32_t Volume)
{
    Channels[Channel].Volume = Volume;
    Mix_Volume(Channel, ChannelVolume(Volume));
}

// Plays that sound now take the new volume at once.
void Snd_SetMasterVolume(int32_t Percent)
{
    EffectsPercent = ClampPercent(Percent);
    for (int32_t c = 0; c < CHANNELS && Open; c++)
        if (Channels[c].Sound != nullptr)
            Mix_Volume(c, ChannelVolume(Channels[c].Volume));
}

void Media_SetMasterVolume(int32_t Percent)
{
    MusicPercent = ClampPercent(Percent);
    if (Open)
        Mix_VolumeMusic(MIX_MAX_VOLUME * MusicPercent / 100);
}

static bool Sounding(int32_t Channel, const TSound* Sound)
{
    return Channels[Channel].Sound == Sound && Mix_Playing(Channel);
}

int32_t K_SoundPlaying(PSound Sound)
{
    int32_t n = 0;
    for (int32_t c = 0; c < CHANNELS && Open; c++)
        if (Sounding(c, Sound))
            n++;
    return n;
}

PSound Snd_LoadFromFile(const char* FileName, int32_t MaxPlays)
{
    TSound* s = new TSound{nullptr, MaxPlays < 1 ? 1 : MaxPlays};
    Sounds.push_back(s);
    // A program that loads before switching sound on still gets its sounds.
    if (!Snd_Init())
        return s;
    // The engine opens and closes the file itself: SDL_mixer keeps a file it
    // was told to close when the file is too short to name its format.
    SDL_RWops* file = FileName ? SDL_RWFromFile(FileName, "rb") : nullptr;
    if (file != nullptr && !Signed(file, "WAVE", 8))
        SDL_SetError("not a WAV file");
    else if (file != nullptr) {
        K_DecodeLimit(SDL_RWsize(file));
        s->Chunk = Mix_LoadWAV_RW(file, 0);
        K_DecodeLimit(-1);
    }
    if (file != nullptr)
        SDL_RWclose(file);
    if (s->Chunk == nullptr)
        K_Warn("cannot load the sound '%s': %s", FileName ? FileName : "(null)", Mix_GetError());
    return s;
}

// The channel for a new play of Sound: its oldest play when it is at its
// cap, else a free channel; -1 when every channel is busy.
static int32_t ChannelFor(const TSound* Sound)
{
    int32_t oldest = -1, playing = 0;
    for (int32_t c = 0; c < CHANNELS; c++)
        if (Sounding(c, Sound)) {
            playing++;
            if (oldest < 0 || Channels[c].Id < Channels[oldest].Id)
                oldest = c;
        }
    if (playing >= Sound->MaxPlays) {
        Mix_HaltChannel(oldest);
        return oldest;
    }
    for (int32_t c = 0; c < CHANNELS; c++)
        if (!Mix_Playing(c))
            return c;
    return -1;
}

// Pan in hundredths of a decibel: positive quietens the left side.
static void SetPan(int32_t Channel, int32_t Pan)
{
    if (Pan == 0 && !Channels[Channel].Panned)
        return;
    const int32_t quiet = K_MixVolume(-(Pan < 0 ? -Pan : Pan)) * 255 / MIX_MAX_VOLUME;
    const uint8_t left = (uint8_t)(Pan > 0 ? quiet : 255), right = (uint8_t)(Pan < 0 ? quiet : 255);
    Mix_SetPanning(Channel, left, right);
    Channels[Channel].Panned = Pan != 0;
}

int32_t Snd_Play(PSound Sound, int32_t Pan, int32_t Volume, int32_t, bool Loop)
{
    if (Sound == nullptr)
        return 0;
    const int32_t id = NextId++;
    if (!Open || Sound->Chunk == nullptr)
        return id;
    const int32_t c = ChannelFor(Sound);
    if (c < 0)
        return 0;
    SetChannelVolume(c, Volume);
    SetPan(c, Pan);
    if (Mix_PlayChannel(c, Sound->Chunk, Loop ? -1 : 0) < 0)
        return 0;
    Channels[c].Sound = Sound;
    Channels[c].Id = id;
    return id;
}

void Snd_ChangeParam(PSound Sound, int32_t ID, int32_t Pan, int32_t Volume, int32_t)
{
    for (int32_t c = 0; c < CHANNELS && Open && Sound != nullptr; c++)
        if (Sounding(c, Sound) && (ID == 0 || Channels[c].Id == ID)) {
            SetChannelVolume(c, Volume);
            SetPan(c, Pan);
        }
}

void Snd_Stop(PSound Sound)
{
    for (int32_t c = 0; c < CHANNELS && Open && Sound != nullptr; c++)
        if (Sounding(c, Sound))
            Mix_HaltChannel(c);
}

void Media_Play(const char* FileName, bool Repeat)
{
    if (!Snd_Init())
        return;
    Mix_HaltMusic();
    FreeMusic();
    MusicFile = FileName ? SDL_RWFromFile(FileName, "rb") : nullptr;
    if (MusicFile != nullptr && !Signed(MusicFile, "OggS", 0))
        SDL_SetError("not an Ogg Vorbis file");
    else if (MusicFile != nullptr) {
        K_DecodeLimit(SDL_RWsize(MusicFile));
        Music = Mix_LoadMUSType_RW(MusicFile, MUS_OGG, 0);
        K_DecodeLimit(-1);
    }
    MusicRepeat = Repeat;
    if (Music == nullptr) {
        FreeMusic();
        K_Warn("cannot load the music '%s': %s", FileName ? FileName : "(null)", Mix_GetError());
        return;
    }
    Mix_PlayMusic(Music, Repeat ? -1 : 1);
}

void Media_Stop(void)
{
    if (Open)
        Mix_HaltMusic();
}

void Media_Replay(void)
{
    if (Open && Music != nullptr)
        Mix_PlayMusic(Music, MusicRepeat ? -1 : 1);
}
