// The audio device over SDL2_mixer: sixteen effect channels over one module,
// with headroom kept so that a crowd of effects never clips (see the .cpp).
#pragma once
#include <cstdint>

#include "platform/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

class SdlAudio : public PlatformAudio {
public:
    static const int32_t kChannels = 16;
    static const int32_t kMaxSamples = 32;

    ~SdlAudio() override;
    bool Open() override;
    void Close() override;
    int32_t LoadSample(const uint8_t* data, int32_t size) override;
    void FreeSample(int32_t sample) override;
    void SetSampleVolume(int32_t sample, int32_t level) override;
    void PlaySample(int32_t sample) override;
    bool LoadMusic(const uint8_t* data, int32_t size) override;
    void PlayMusic(bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(int32_t level) override;
    void SetEffectsVolume(int32_t level) override;

private:
    void ApplyMusicVolume();

    bool open = false;
    bool audioStarted = false;
    Mix_Chunk* samples[kMaxSamples] = {};
    int32_t sampleLevels[kMaxSamples] = {};
    Mix_Music* music = nullptr;
    bool musicLoop = false;
    bool musicWanted = false;   // playing, or paused only because its volume is 0
    int32_t musicLevel = 64;
    int32_t effectsLevel = 64;
};
