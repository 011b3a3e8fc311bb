// The audio device of headless runs, tests and tools: plays nothing, checks
// what it is given as the real device would (a sample must be RIFF/WAVE, a
// module must carry a module signature) and records every call in order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"

class RecordingAudio : public PlatformAudio {
public:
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

    // "open", "sample 3 loaded", "sample 3 volume 32", "play 3",
    // "music loaded", "music play loop", "music stop", "music volume 34",
    // "effects volume 34", ...
    std::vector<std::string> calls;
    void Record(const std::string& call);
    int32_t samplesLoaded = 0;
};

// The recorder serving while no device is set.
RecordingAudio& DefaultRecordingAudio();
