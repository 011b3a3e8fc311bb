// Web Audio behind the audio seam. The calls below only check and clamp; the
// playing, the headroom and the asynchronous start of the music live in
// platform/web/audio.js, which keeps its own record of what was asked.
#include "platform/web/WebAudio.h"

#include <cstring>

extern "C" {
// Nonzero means success for this call and for the sample load; the others return nothing, so a
// failure in them cannot be seen from here.
int beamset_audio_open();
void beamset_audio_close();
int beamset_audio_load_sample(int slot, const uint8_t* data, int size);
void beamset_audio_free_sample(int slot);
void beamset_audio_sample_volume(int slot, int level);
void beamset_audio_play_sample(int slot);
void beamset_audio_load_music(uint32_t hash);
void beamset_audio_play_music(int loop);
void beamset_audio_stop_music();
void beamset_audio_music_volume(int level);
void beamset_audio_effects_volume(int level);
}

namespace {
const int32_t kTopLevel = 64;

// Clamps to 0..64: -5 becomes 0 and 100 becomes 64.
int32_t Level(int32_t level) { return level < 0 ? 0 : level > kTopLevel ? kTopLevel : level; }

// The 4-channel tags a module carries at offset 1080.
bool IsModule(const uint8_t* data, int32_t size) {
    // 1084 is the tag's offset 1080 plus its four bytes, so the comparisons stay inside the data.
    if (!data || size < 1084) return false;
    const char* tag = (const char*)data + 1080;
    return std::memcmp(tag, "M.K.", 4) == 0 || std::memcmp(tag, "M!K!", 4) == 0 ||
           std::memcmp(tag, "FLT4", 4) == 0 || std::memcmp(tag, "4CHN", 4) == 0;
}
}  // namespace

// Must agree bit for bit with the hash that names the rendering. The product wraps modulo 2^32,
// and a size of 0 gives the starting value.
uint32_t WebAudio::ModuleHash(const uint8_t* data, int32_t size) {
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < size; i++) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

WebAudio::~WebAudio() { Close(); }

bool WebAudio::Open() {
    if (!open) open = beamset_audio_open() != 0;
    return open;
}

void WebAudio::Close() {
    if (!open) return;
    beamset_audio_close();
    // Slots from before the close are no longer valid: numbering starts again at 0 after the next
    // Open.
    for (bool& loaded : samples) loaded = false;
    music = false;
    open = false;
}

int32_t WebAudio::LoadSample(const uint8_t* data, int32_t size) {
    if (!open || !data || size <= 0) return -1;
    // Takes the lowest free slot: with 0 and 2 in use the answer is 1, and with all 32 in use it
    // is -1.
    int32_t slot = 0;
    while (slot < kMaxSamples && samples[slot]) slot++;
    if (slot == kMaxSamples) return -1;
    if (!beamset_audio_load_sample(slot, data, size)) return -1;
    // Marked only once the page has accepted the sample, so a refusal leaves the slot free.
    samples[slot] = true;
    return slot;
}

void WebAudio::FreeSample(int32_t sample) {
    if (sample < 0 || sample >= kMaxSamples || !samples[sample]) return;
    beamset_audio_free_sample(sample);
    samples[sample] = false;
}

void WebAudio::SetSampleVolume(int32_t sample, int32_t level) {
    if (sample < 0 || sample >= kMaxSamples || !samples[sample]) return;
    beamset_audio_sample_volume(sample, Level(level));
}

void WebAudio::PlaySample(int32_t sample) {
    if (!open || sample < 0 || sample >= kMaxSamples || !samples[sample]) return;
    beamset_audio_play_sample(sample);
}

bool WebAudio::LoadMusic(const uint8_t* data, int32_t size) {
    // Comes before the checks, so the old music ends even when the new data is rejected.
    StopMusic();
    if (!open || !IsModule(data, size)) return false;
    beamset_audio_load_music(ModuleHash(data, size));
    music = true;
    // True says the module was recognised, not that its rendering has arrived.
    return true;
}

void WebAudio::PlayMusic(bool loop) {
    if (music) beamset_audio_play_music(loop ? 1 : 0);
}

void WebAudio::StopMusic() {
    if (!music) return;
    beamset_audio_stop_music();
    // PlayMusic does nothing after this until LoadMusic succeeds again.
    music = false;
}

void WebAudio::SetMusicVolume(int32_t level) {
    // A level set while the device is closed is dropped, not kept for the next Open.
    if (open) beamset_audio_music_volume(Level(level));
}

void WebAudio::SetEffectsVolume(int32_t level) {
    if (open) beamset_audio_effects_volume(Level(level));
}
