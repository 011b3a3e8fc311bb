// The settings file: load with its older versions, save whole.
#include "files/Options.h"

#include "files/FileReader.h"
#include "files/FileWriter.h"
#include "files/PlayerFiles.h"

namespace {
// Reads and writes the settings as a run of little-endian 32-bit values, the version first. Load
// lets that version decide which later values to look for, and a value that is absent keeps what
// the object already held. Save writes the newest layout whatever was loaded, so an older file is
// upgraded by loading and saving it.
const char* const kFileName = "options.dat";
const int32_t kOldestVersion = 100;
const int32_t kNewestKnownForm = 150;   // first values outside 100..150 are the oldest form
const int32_t kVersionWithUpsideDown = 101;
const int32_t kVersionWithLanguage = 102;

bool ReadValue(FileReader& reader, int32_t* value) {
    // ReadS32 would fill the gap with zeros, so a partial value is not read: a 14-byte file gives
    // version, reserved and musicVolume, and its last 2 bytes are ignored.
    if (reader.BytesLeft() < 4) return false;
    *value = reader.ReadS32();
    return true;
}
}

Options::Options(FileContext* owner) : owner(owner) {
    SetSaveDescription("Saved game");
    musicVolume = kDefaultVolume;
    effectsVolume = kDefaultVolume;
}

void Options::SetSaveDescription(const char* text) {
    int32_t i = 0;
    for (; text && text[i] && i < (int32_t)sizeof saveDescription - 1; i++) saveDescription[i] = text[i];
    saveDescription[i] = 0;
}

void Options::Load() {
    char name[256];
    FileReader reader(owner);
    if (!PlayerFileName(kFileName, name, sizeof name) || !reader.Open(name, false)) {
        firstStart = 1;
        return;
    }
    int32_t version = reader.ReadS32();
    if (version < kOldestVersion || version > kNewestKnownForm) {
        // In the oldest form the first number is itself the reserved value, and nothing after it
        // is read.
        reserved = version;
        reader.Close();
        return;
    }
    // A file cut short keeps the values it no longer holds.
    ReadValue(reader, &reserved);
    ReadValue(reader, &musicVolume);
    ReadValue(reader, &effectsVolume);
    // ReadValue stores four bytes and upsideDown has only one, hence the local.
    int32_t flag = upsideDown;
    if (version >= kVersionWithUpsideDown && ReadValue(reader, &flag)) upsideDown = flag != 0 ? 1 : 0;
    if (version >= kVersionWithLanguage) ReadValue(reader, &language);
    reader.Close();
}

void Options::Save() {
    char name[256];
    if (!PlayerFileName(kFileName, name, sizeof name)) return;
    FileWriter writer(owner);
    if (!writer.Open(name, false)) return;
    writer.WriteU32((uint32_t)kVersion);
    writer.WriteU32((uint32_t)reserved);
    writer.WriteU32((uint32_t)musicVolume);
    writer.WriteU32((uint32_t)effectsVolume);
    writer.WriteU32(upsideDown ? 1u : 0u);
    writer.WriteU32((uint32_t)language);
    writer.Close();
}
