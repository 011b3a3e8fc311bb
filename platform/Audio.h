// The audio seam: effect samples mixed over one music module, with a music
// volume and an effects volume. One device serves the run, chosen at start:
// SDL2_mixer with a window, the recorder otherwise (headless runs, tests and
// tools), which plays nothing and keeps a list of what it was asked.
#pragma once
#include <cstdint>

class PlatformAudio {
public:
    virtual ~PlatformAudio() {}

    // False when no device opened; the game then runs silent.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // A sample from WAV bytes (kept by the caller while the sample lives);
    // -1 when the bytes are not a sample the device can play.
    virtual int32_t LoadSample(const uint8_t* data, int32_t size) = 0;
    virtual void FreeSample(int32_t sample) = 0;
    // level 0..64 for this sample alone.
    virtual void SetSampleVolume(int32_t sample, int32_t level) = 0;
    virtual void PlaySample(int32_t sample) = 0;
    // The one music module from its bytes (kept by the caller while it plays);
    // false when they are not a module the device can play.
    virtual bool LoadMusic(const uint8_t* data, int32_t size) = 0;
    virtual void PlayMusic(bool loop) = 0;
    // Stops and forgets the module.
    virtual void StopMusic() = 0;
    // level 0..64.
    virtual void SetMusicVolume(int32_t level) = 0;
    virtual void SetEffectsVolume(int32_t level) = 0;
};

// nullptr (the start state) gives the recorder.
void SetPlatformAudio(PlatformAudio* audio);
PlatformAudio* ActivePlatformAudio();
