// The sound library the game was made for, in its own terms: a speaker that
// mixes sounds over one music module with two volumes 0..64, sounds loaded
// from WAV bytes, music loaded from module bytes. Each call goes to the
// active audio device (platform/Audio.h).
#pragma once
#include <cstdint>

class SoundSample;
class SoundMusic;

class SoundSpeaker {
public:
    SoundSpeaker();
    ~SoundSpeaker();   // stops the music and closes the device
    // The values are the original library's; the device picks its own format.
    // False when there is no device: every call then does nothing.
    bool Open(int32_t rate, int32_t bits, bool stereo, int32_t musicChannels, int32_t soundChannels);
    void VolumeMusics(int32_t level);
    void VolumeSounds(int32_t level);
    void PlaySound(SoundSample* sound, int32_t priority);
    void PlayMusic(SoundMusic* music, int32_t priority);
    void StopMusics();
    bool IsOpen() const { return open; }

private:
    bool open = false;
    SoundMusic* playing = nullptr;
};

class SoundSample {
public:
    SoundSample() {}
    virtual ~SoundSample();
    // data stays the caller's while the sample lives. Returns 0 when loaded.
    int32_t Load(const uint8_t* data, int32_t size);
    void Volume(int32_t level);
    bool Loaded() const { return handle >= 0; }

private:
    friend class SoundSpeaker;
    int32_t handle = -1;
};

class SoundMusic {
public:
    SoundMusic() {}
    ~SoundMusic();
    // data stays the caller's while the music lives. Returns 0 when loaded.
    int32_t Load(const uint8_t* data, int32_t size);
    void Loop(bool loop) { looping = loop; }

private:
    friend class SoundSpeaker;
    bool loaded = false;
    bool looping = false;
};
