// Helpers for the sound and music tests: a WAV reader and the mixer opened
// on a silent device.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

struct WavInfo {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks; ok only for a whole, consistent file.
inline WavInfo ReadWav(const std::vector<uint8_t>& b) {
    WavInfo w;
    auto u32 = [&](size_t at) { return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24; };
    auto u16 = [&](size_t at) { return (int)(b[at] | b[at + 1] << 8); };
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE") return w;
    if (u32(4) != b.size() - 8) return w;
    bool haveFormat = false, haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + at, b.begin() + at + 4);
        size_t size = u32(at + 4), body = at + 8;
        if (body + size > b.size()) return w;
        if (id == "fmt " && size >= 16) {
            w.format = u16(body);
            w.channels = u16(body + 2);
            w.rate = (int)u32(body + 4);
            w.bits = u16(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            for (size_t i = 0; i + 1 < size; i += 2) w.samples.push_back((int16_t)u16(body + i));
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    w.ok = haveFormat && haveData;
    return w;
}

// Opens the mixer on SDL's dummy driver for one test; closes it after.
class SilentMixer {
public:
    SilentMixer() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        opened = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) == 0;
    }
    ~SilentMixer() {
        if (opened) Mix_CloseAudio();
        SDL_Quit();
    }
    bool opened = false;
};
