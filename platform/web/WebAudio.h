// The audio device of the browser build: effects and the music over Web
// Audio (platform/web/audio.js), with the desktop device's sixteen voices and
// headroom. The module itself is not played: the page carries a rendering of
// it made at build time, found by a hash of the module's bytes.
#pragma once
#include <cstdint>

#include "platform/Audio.h"

class WebAudio : public PlatformAudio {
public:
    static const int32_t kMaxSamples = 32;

    ~WebAudio() override;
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

    // FNV-1a (32 bits) of the module's bytes: its rendering is
    // "music-XXXXXXXX.ogg" (lower-case hex) beside the page.
    static uint32_t ModuleHash(const uint8_t* data, int32_t size);

private:
    bool open = false;
    bool samples[kMaxSamples] = {};
    bool music = false;
};
