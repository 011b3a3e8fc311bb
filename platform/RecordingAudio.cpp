// The recorder: the calls the game makes, in order, for tests.
#include "platform/RecordingAudio.h"

#include <cstring>

namespace {
PlatformAudio* gAudio = nullptr;
const size_t kMaxCalls = 100000;   // a long run keeps its first calls, not all
}

void RecordingAudio::Record(const std::string& call) {
    if (calls.size() < kMaxCalls) calls.push_back(call);
}

void SetPlatformAudio(PlatformAudio* audio) { gAudio = audio; }

PlatformAudio* ActivePlatformAudio() { return gAudio ? gAudio : &DefaultRecordingAudio(); }

// Never destroyed: a Game that outlives main (one closed by an exit handler)
// still closes its speaker on it.
RecordingAudio& DefaultRecordingAudio() {
    static RecordingAudio* recorder = new RecordingAudio;
    return *recorder;
}

bool RecordingAudio::Open() {
    Record("open");
    return true;
}

void RecordingAudio::Close() { Record("close"); }

namespace {
uint32_t U32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

// A whole RIFF/WAVE file: a format chunk and a data chunk, every chunk inside the bytes.
bool IsWholeWav(const uint8_t* data, int32_t size) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    bool format = false, samples = false;
    for (int64_t at = 12; at + 8 <= size;) {
        int64_t length = U32(data + at + 4);
        if (at + 8 + length > size) return false;
        if (std::memcmp(data + at, "fmt ", 4) == 0 && length >= 16) format = true;
        if (std::memcmp(data + at, "data", 4) == 0) samples = true;
        at += 8 + length + (length & 1);
    }
    return format && samples;
}
}  // namespace

int32_t RecordingAudio::LoadSample(const uint8_t* data, int32_t size) {
    if (!IsWholeWav(data, size)) {
        Record("sample refused");
        return -1;
    }
    int32_t sample = samplesLoaded++;
    Record("sample " + std::to_string(sample) + " loaded");
    return sample;
}

void RecordingAudio::FreeSample(int32_t sample) { Record("sample " + std::to_string(sample) + " freed"); }

void RecordingAudio::SetSampleVolume(int32_t sample, int32_t level) {
    Record("sample " + std::to_string(sample) + " volume " + std::to_string(level));
}

void RecordingAudio::PlaySample(int32_t sample) { Record("play " + std::to_string(sample)); }

bool RecordingAudio::LoadMusic(const uint8_t* data, int32_t size) {
    // A 4-channel module carries "M.K." at offset 1080.
    if (!data || size < 1084 || std::memcmp(data + 1080, "M.K.", 4) != 0) {
        Record("music refused");
        return false;
    }
    Record("music loaded");
    return true;
}

void RecordingAudio::PlayMusic(bool loop) { Record(loop ? "music play loop" : "music play once"); }

void RecordingAudio::StopMusic() { Record("music stop"); }

void RecordingAudio::SetMusicVolume(int32_t level) { Record("music volume " + std::to_string(level)); }

void RecordingAudio::SetEffectsVolume(int32_t level) { Record("effects volume " + std::to_string(level)); }
