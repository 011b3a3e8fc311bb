// The browser audio device driven from a page: the real effects and module
// from Wad.dat go through WebAudio exactly as the game hands them over, and
// audio.test.mjs calls these functions and reads Module.beamsetAudio.
//
// The native build collects every .cpp under tests/ into its test binary;
// this file is the browser's alone, so it is empty there.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/web/WebAudio.h"

namespace {
struct Packed {
    std::string name;
    const uint8_t* data;
    int32_t size;
};

WebAudio gAudio;
std::vector<uint8_t> gWad;        // the archive's bytes, kept while sounds use them
std::vector<Packed> gFiles;
std::vector<int32_t> gSlots;      // the slot of each loaded effect, in archive order
std::vector<std::string> gNames;  // the same effects' names
std::vector<uint8_t> gOtherModule;

uint32_t U32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

// The archive's directory, read as the game's reader reads it.
bool ReadDirectory() {
    gFiles.clear();
    size_t size = gWad.size(), at = 4;
    if (size < 4) return false;
    uint32_t count = U32(gWad.data());
    std::vector<Packed> files;
    for (uint32_t i = 0; i < count; i++) {
        if (at + 4 > size) return false;
        uint32_t length = U32(&gWad[at]);
        at += 4;
        if (length == 0 || length > 256 || at + length + 8 > size || gWad[at + length - 1] != 0) return false;
        Packed p;
        p.name = (const char*)&gWad[at];
        at += length;
        p.size = (int32_t)U32(&gWad[at]);
        p.data = (const uint8_t*)(uintptr_t)U32(&gWad[at + 4]);   // the offset until the data's start is known
        at += 8;
        files.push_back(p);
    }
    for (Packed& p : files) {
        size_t offset = (size_t)(uintptr_t)p.data;
        if (p.size < 0 || offset + (size_t)p.size > size - at) return false;
        p.data = gWad.data() + at + offset;
    }
    gFiles = files;
    return true;
}

const Packed* Find(const char* name) {
    for (const Packed& p : gFiles) {
        if (p.name == name) return &p;
    }
    return nullptr;
}
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE uint8_t* harness_wad_buffer(int32_t size) {
    gWad.assign((size_t)size, 0);
    return gWad.data();
}

EMSCRIPTEN_KEEPALIVE int harness_open() { return gAudio.Open() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void harness_close() {
    gAudio.Close();
    gSlots.clear();
    gNames.clear();
}

// Loads every effect under sounds\ (in archive order) and the title module;
// the number of effects loaded, or -1 when the archive is unreadable.
EMSCRIPTEN_KEEPALIVE int harness_load() {
    if (!ReadDirectory()) return -1;
    gSlots.clear();
    gNames.clear();
    for (const Packed& p : gFiles) {
        if (p.name.rfind("sounds\\", 0) != 0) continue;
        int32_t slot = gAudio.LoadSample(p.data, p.size);
        if (slot < 0) continue;
        gSlots.push_back(slot);
        gNames.push_back(p.name);
    }
    const Packed* music = Find("music\\Title.mod");
    if (music) gAudio.LoadMusic(music->data, music->size);
    return (int)gSlots.size();
}

// The slot of the effect with this name, -1 when it is not loaded.
EMSCRIPTEN_KEEPALIVE int harness_slot(const char* name) {
    for (size_t i = 0; i < gNames.size(); i++) {
        if (gNames[i] == name) return gSlots[i];
    }
    return -1;
}

EMSCRIPTEN_KEEPALIVE int harness_load_bytes(const uint8_t* data, int32_t size) { return gAudio.LoadSample(data, size); }
EMSCRIPTEN_KEEPALIVE void harness_play(int slot) { gAudio.PlaySample(slot); }
EMSCRIPTEN_KEEPALIVE void harness_sample_volume(int slot, int level) { gAudio.SetSampleVolume(slot, level); }
EMSCRIPTEN_KEEPALIVE void harness_free(int slot) { gAudio.FreeSample(slot); }
EMSCRIPTEN_KEEPALIVE void harness_effects_volume(int level) { gAudio.SetEffectsVolume(level); }
EMSCRIPTEN_KEEPALIVE void harness_music_volume(int level) { gAudio.SetMusicVolume(level); }
EMSCRIPTEN_KEEPALIVE void harness_play_music(int loop) { gAudio.PlayMusic(loop != 0); }
EMSCRIPTEN_KEEPALIVE void harness_stop_music() { gAudio.StopMusic(); }

EMSCRIPTEN_KEEPALIVE int harness_load_title_music() {
    const Packed* music = Find("music\\Title.mod");
    return music && gAudio.LoadMusic(music->data, music->size) ? 1 : 0;
}

// A module the build rendered nothing for: the title's bytes with one changed.
EMSCRIPTEN_KEEPALIVE int harness_load_other_music() {
    const Packed* music = Find("music\\Title.mod");
    if (!music) return 0;
    gOtherModule.assign(music->data, music->data + music->size);
    gOtherModule[0] ^= 1;
    return gAudio.LoadMusic(gOtherModule.data(), (int32_t)gOtherModule.size()) ? 1 : 0;
}
}
#endif
