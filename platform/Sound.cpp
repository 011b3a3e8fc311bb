// The library stand-in over the active audio device.
#include "platform/Sound.h"

#include "platform/Audio.h"

SoundSpeaker::SoundSpeaker() {}

SoundSpeaker::~SoundSpeaker() {
    if (!open) return;
    StopMusics();
    ActivePlatformAudio()->Close();
    open = false;
}

bool SoundSpeaker::Open(int32_t rate, int32_t bits, bool stereo, int32_t musicChannels, int32_t soundChannels) {
    (void)rate;
    (void)bits;
    (void)stereo;
    (void)musicChannels;
    (void)soundChannels;
    if (!open) open = ActivePlatformAudio()->Open();
    return open;
}

void SoundSpeaker::VolumeMusics(int32_t level) {
    if (open) ActivePlatformAudio()->SetMusicVolume(level);
}

void SoundSpeaker::VolumeSounds(int32_t level) {
    if (open) ActivePlatformAudio()->SetEffectsVolume(level);
}

void SoundSpeaker::PlaySound(SoundSample* sound, int32_t priority) {
    (void)priority;
    if (open && sound && sound->handle >= 0) ActivePlatformAudio()->PlaySample(sound->handle);
}

void SoundSpeaker::PlayMusic(SoundMusic* music, int32_t priority) {
    (void)priority;
    if (!open || !music || !music->loaded) return;
    playing = music;
    ActivePlatformAudio()->PlayMusic(music->looping);
}

void SoundSpeaker::StopMusics() {
    if (!open || !playing) return;
    playing = nullptr;
    ActivePlatformAudio()->StopMusic();
}

SoundSample::~SoundSample() {
    if (handle >= 0) ActivePlatformAudio()->FreeSample(handle);
}

int32_t SoundSample::Load(const uint8_t* data, int32_t size) {
    if (handle >= 0) ActivePlatformAudio()->FreeSample(handle);
    handle = ActivePlatformAudio()->LoadSample(data, size);
    return handle >= 0 ? 0 : -1;
}

void SoundSample::Volume(int32_t level) {
    if (handle >= 0) ActivePlatformAudio()->SetSampleVolume(handle, level);
}

SoundMusic::~SoundMusic() {}

int32_t SoundMusic::Load(const uint8_t* data, int32_t size) {
    loaded = ActivePlatformAudio()->LoadMusic(data, size);
    return loaded ? 0 : -1;
}
