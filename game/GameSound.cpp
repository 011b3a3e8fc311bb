// The Game's sound: the speaker opened with the Game and closed with it, the
// fourteen effects, the volumes from the options, and the one music module.
#include "game/Game.h"

#include "base/Wrap32.h"
#include "files/FileReader.h"
#include "files/Options.h"
#include "files/Text.h"
#include "platform/Report.h"
#include "platform/Sound.h"
#include "sound/SoundEffect.h"

namespace {
const int32_t kEffectCount = 14;
const int32_t kTopOptionVolume = 11;
const int32_t kTopLibraryVolume = 64;

const char* const kEffectFiles[kEffectCount] = {
    "sounds\\construction.wav", "sounds\\crack.wav",     "sounds\\creak0.wav",       "sounds\\creak1.wav",
    "sounds\\applause.wav",     "sounds\\trainwhistle.wav", "sounds\\trainchuff.wav", "sounds\\splash.wav",
    "sounds\\birdSong0.wav",    "sounds\\birdSong1.wav", "sounds\\birdSong2.wav",    "sounds\\birdSong3.wav",
    "sounds\\birdSong4.wav",    "sounds\\birdSong5.wav",
};
void ReportMusic(const char* what, const char* name) {
    char line[300];
    CopyText(line, what);
    AppendText(line, name);   // names are below 256 bytes
    PlatformReport(line);
}
}  // namespace

void GameBase::StartSound() {
    Log("Starting sound system");
    speaker = new SoundSpeaker;
    if (speaker) speaker->Open(16000, 16, true, 4, 5);
    ApplyVolumes();
    Log("Sound system started ok");
}

void GameBase::StopSound() {
    Log("Stopping sound system");
    PlayMusic(nullptr, false);
    delete speaker;
    speaker = nullptr;
    Log("Sound system stopped ok");
}

void GameBase::ApplyVolumes() {
    if (!speaker || !options) return;
    // options.dat is loaded without range checks, as designed: a damaged
    // volume wraps as on the target, and the library clamps what it gets.
    speaker->VolumeMusics(WrapMul(options->musicVolume, kTopLibraryVolume) / kTopOptionVolume);
    speaker->VolumeSounds(WrapMul(options->effectsVolume, kTopLibraryVolume) / kTopOptionVolume);
}

void GameBase::PlayEffect(int32_t index) {
    if (index < 0 || index >= kEffectCount) return;
    effectRequests[index]++;
    if (effects[index]) effects[index]->Play();
}

void GameBase::SetEffectVolume(int32_t index, int32_t level) {
    if (index < 0 || index >= kEffectCount) return;
    if (effects[index]) effects[index]->SetVolume(level);
}

void GameBase::PlayMusic(const char* name, bool loop) {
    if (!name) {
        if (musicData) {
            musicName[0] = 0;
            if (speaker) speaker->StopMusics();
            delete music;
            music = nullptr;
            HeapFree(musicData);
            musicData = nullptr;
        }
        return;
    }
    // The same module again keeps playing undisturbed.
    if (TextEqual(name, musicName)) return;
    if (TextLength(name) >= (int32_t)sizeof musicName) return;
    CopyText(musicName, name);
    if (musicData) {
        if (speaker) speaker->StopMusics();
        delete music;
        music = nullptr;
        HeapFree(musicData);
        musicData = nullptr;
    }
    // Without an audio device there is nothing to load it into (said once at start).
    if (!speaker || !speaker->IsOpen()) return;
    FileReader reader(this);
    if (!reader.Open(name, true)) {
        // The name stays: asking for it again changes nothing, and says nothing.
        ReportMusic("music missing, it stays silent: ", musicName);
        return;
    }
    int32_t size = reader.BytesLeft();
    musicData = size > 0 ? (uint8_t*)HeapAlloc((size_t)size) : nullptr;
    if (!musicData) return;
    reader.ReadBytes(musicData, size);
    reader.Close();
    music = new SoundMusic;
    if (!music) return;
    if (music->Load(musicData, size) == 0) {
        music->Loop(loop);
    } else {
        ReportMusic("not a music module, it stays silent: ", musicName);
    }
    if (speaker) speaker->PlayMusic(music, 0x10000000);
}

void GameCore::CreateEffects() {
    for (SoundEffect*& effect : effects) effect = new SoundEffect;
}

void GameCore::DestroyEffects() {
    for (SoundEffect*& effect : effects) {
        delete effect;
        effect = nullptr;
    }
}

void GameCore::LoadEffects() {
    for (int32_t i = 0; i < kEffectCount; i++) {
        if (effects[i]) effects[i]->Load(this, speaker, kEffectFiles[i]);
    }
}
