// One sound effect: a library sound with the bytes of its WAV file, which
// the library plays from and which live as long as the effect.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/Heap.h"
#include "platform/Sound.h"

class FileContext;

class SoundEffect : public SoundSample {
public:
    static void* operator new(size_t n) noexcept { return HeapAlloc(n); }
    static void operator delete(void* p) noexcept { HeapFree(p); }

    SoundEffect() {}
    ~SoundEffect() override;

    // Reads the whole file (the archive allowed) and hands it to the library.
    // A file that does not open, or bytes that are not a sound, leave the
    // effect silent; the latter with one log line. Nothing is loaded while
    // the speaker is closed (no audio device).
    void Load(FileContext* files, SoundSpeaker* speaker, const char* fileName);
    void Play();
    void SetVolume(int32_t level);

    SoundSpeaker* speaker = nullptr;
    uint8_t* data = nullptr;   // owned, from the game heap
    int32_t size = 0;
};
