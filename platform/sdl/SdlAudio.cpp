// SDL2_mixer behind the audio seam.
//
// Headroom: every effect WAV peaks at half of full scale. An effect at the
// top effects volume plays at half the mixer's chunk volume (a peak of 0.25),
// and each effect channel is scaled by 2 / n while n channels sound at once,
// so all effects together never pass 0.5; the module peaks below 0.4 at the
// top music volume. The sum stays under full scale however many beams crack.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
const int32_t kRate = 44100;
const int32_t kTopLevel = 64;   // the library's volume range is 0..64

std::atomic<int32_t> gSounding{0};

// Runs on the mixer's thread for each effect channel's buffer before mixing.
void ShareHeadroom(int channel, void* stream, int length, void* data) {
    (void)channel;
    (void)data;
    int32_t n = gSounding.load();
    if (n <= 2) return;
    int16_t* s = (int16_t*)stream;
    for (int i = 0; i < length / 2; i++) s[i] = (int16_t)(s[i] * 2 / n);
}

// BEAMSET_AUDIO_TRACE=1 prints, for each sample started, how many frames the
// device had mixed by then, so a recording of the output can be lined up
// with the game's triggers.
bool Tracing() {
    static const bool on = std::getenv("BEAMSET_AUDIO_TRACE") != nullptr;
    return on;
}

std::atomic<long> gFramesMixed{0};

void CountMixed(void* data, Uint8* stream, int length) {
    (void)data;
    (void)stream;
    gFramesMixed.fetch_add(length / 4);   // 16-bit stereo
}

void ChannelDone(int channel) {
    (void)channel;
    gSounding.fetch_sub(1);
}
}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
    if (open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "beamset: no audio device (%s); the game runs silent\n", SDL_GetError());
        return false;
    }
    audioStarted = true;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "beamset: no audio device (%s); the game runs silent\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    if (Tracing()) Mix_SetPostMix(CountMixed, nullptr);
    gSounding = 0;
    Mix_ChannelFinished(ChannelDone);
    open = true;
    return true;
}

void SdlAudio::Close() {
    if (open) {
        StopMusic();
        Mix_HaltChannel(-1);
        for (Mix_Chunk*& chunk : samples) {
            if (chunk) Mix_FreeChunk(chunk);
            chunk = nullptr;
        }
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        open = false;
    }
    if (audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted = false;
    }
}

int32_t SdlAudio::LoadSample(const uint8_t* data, int32_t size) {
    if (!open || !data || size <= 0) return -1;
    int32_t slot = 0;
    while (slot < kMaxSamples && samples[slot]) slot++;
    if (slot == kMaxSamples) return -1;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, size), 1);
    if (!chunk) return -1;
    samples[slot] = chunk;
    sampleLevels[slot] = kTopLevel;
    Mix_VolumeChunk(chunk, MIX_MAX_VOLUME / 2);
    return slot;
}

void SdlAudio::FreeSample(int32_t sample) {
    if (sample < 0 || sample >= kMaxSamples || !samples[sample]) return;
    // A chunk may still sound on a channel: stop those before freeing it.
    for (int c = 0; c < kChannels; c++) {
        if (Mix_Playing(c) && Mix_GetChunk(c) == samples[sample]) Mix_HaltChannel(c);
    }
    Mix_FreeChunk(samples[sample]);
    samples[sample] = nullptr;
}

void SdlAudio::SetSampleVolume(int32_t sample, int32_t level) {
    if (sample < 0 || sample >= kMaxSamples || !samples[sample]) return;
    sampleLevels[sample] = level < 0 ? 0 : level > kTopLevel ? kTopLevel : level;
    // Half the mixer's range at the top level: the headroom described above.
    Mix_VolumeChunk(samples[sample], sampleLevels[sample] * (MIX_MAX_VOLUME / 2) / kTopLevel);
}

void SdlAudio::PlaySample(int32_t sample) {
    if (!open || sample < 0 || sample >= kMaxSamples || !samples[sample]) return;
    // The mixer drops a channel's effects when it finishes, so the share is
    // registered anew on an idle channel before the sample starts there.
    int channel = 0;
    while (channel < kChannels && Mix_Playing(channel)) channel++;
    if (channel == kChannels) return;   // every channel busy: this one is not heard
    Mix_RegisterEffect(channel, ShareHeadroom, nullptr, nullptr);
    gSounding.fetch_add(1);
    if (Tracing()) std::fprintf(stderr, "audio trace: play %d %ld\n", (int)sample, gFramesMixed.load());
    if (Mix_PlayChannel(channel, samples[sample], 0) < 0) {
        gSounding.fetch_sub(1);
        Mix_UnregisterEffect(channel, ShareHeadroom);
    }
}

bool SdlAudio::LoadMusic(const uint8_t* data, int32_t size) {
    StopMusic();
    if (!open || !data || size <= 0) return false;
    music = Mix_LoadMUS_RW(SDL_RWFromConstMem(data, size), 1);
    return music != nullptr;
}

void SdlAudio::PlayMusic(bool loop) {
    if (!music) return;
    musicLoop = loop;
    musicWanted = true;
    ApplyMusicVolume();
}

void SdlAudio::StopMusic() {
    musicWanted = false;
    if (!music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
}

void SdlAudio::SetMusicVolume(int32_t level) {
    musicLevel = level < 0 ? 0 : level > kTopLevel ? kTopLevel : level;
    ApplyMusicVolume();
}

void SdlAudio::SetEffectsVolume(int32_t level) {
    effectsLevel = level < 0 ? 0 : level > kTopLevel ? kTopLevel : level;
    // The mixer's per-channel volume, 0..128, scales every effect channel.
    if (open) Mix_Volume(-1, effectsLevel * MIX_MAX_VOLUME / kTopLevel);
}

// The module decoder is not silent at volume 0, so a silent module is paused
// instead; it starts from the beginning the first time it is heard.
void SdlAudio::ApplyMusicVolume() {
    if (!open) return;
    Mix_VolumeMusic(musicLevel);
    if (!music || !musicWanted) return;
    if (musicLevel == 0) {
        if (Mix_PlayingMusic() && !Mix_PausedMusic()) Mix_PauseMusic();
    } else if (!Mix_PlayingMusic()) {
        Mix_PlayMusic(music, musicLoop ? -1 : 1);
    } else if (Mix_PausedMusic()) {
        Mix_ResumeMusic();
    }
}
