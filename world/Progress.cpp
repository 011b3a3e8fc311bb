// Progress.dat: version 1, the pack count, then per pack the furthest level
// reached and the passed levels as bits, all 32-bit little-endian.
#include "world/Progress.h"

#include <cstring>

#include "files/FileContext.h"
#include "files/FileReader.h"
#include "files/FileWriter.h"
#include "files/PlayerFiles.h"
#include "world/World.h"

namespace {
// Remembers which levels were passed, in a small record that can be rebuilt from the player's
// structure files. CurrentProgress prefers the record and probes for structure files when
// ReadProgress refuses it. RecordPassedLevel loads that state, adds one pass and writes the whole
// record again. Both the rebuild and the new pass go through NotePass, so the furthest level
// follows one rule.
const char* const kProgressFile = "Progress.dat";
const int32_t kProgressVersion = 1;
// One bit per level, level 0 lowest; three levels would give binary 111. The shift needs
// kLevelsPerPack to stay below 32.
const uint32_t kLevelBits = (1u << kLevelsPerPack) - 1;

void LogDamaged(FileContext* files, const char* why) {
    if (!files) return;
    char line[160];
    std::strcpy(line, "Progress.dat ");
    // The fixed words and the terminator take 55 of the 160 bytes, so why may have at most 105
    // characters.
    std::strcat(line, why);
    std::strcat(line, ": the structure files say what was passed");
    files->Log(line);
}
}  // namespace

int32_t PackIndex(const char* packName) {
    const GamePack* pack = FindGamePack(packName);
    return pack ? (int32_t)(pack - kGamePacks) : -1;
}

bool StructureFileExists(FileContext* files, const char* packName, int32_t level) {
    char structureName[256];
    char name[256];
    World::StructureFileName(packName, level, structureName);
    if (!PlayerFileName(structureName, name, sizeof name)) return false;
    FileReader reader(files);
    bool present = reader.Open(name, true);
    reader.Close();
    return present;
}

bool ReadProgress(FileContext* files, Progress* out) {
    *out = Progress{};
    char name[256];
    if (!PlayerFileName(kProgressFile, name, sizeof name)) return false;
    FileReader reader(files);
    if (!reader.Open(name, false)) return false;
    const int32_t expected = 8 + 8 * kGamePackCount;
    if (reader.Size() != expected) {
        reader.Close();
        LogDamaged(files, "has the wrong size");
        return false;
    }
    int32_t version = reader.ReadS32();
    int32_t count = reader.ReadS32();
    // Filled apart from out, so a record that turns bad at its second pack leaves the caller with
    // the default progress and not half of the file.
    Progress read;
    bool sound = version == kProgressVersion && count == kGamePackCount;
    for (int32_t i = 0; i < kGamePackCount && sound; i++) {
        read.packs[i].furthest = reader.ReadS32();
        read.packs[i].passed = (uint32_t)reader.ReadS32();
        if (read.packs[i].furthest < -1 || read.packs[i].furthest >= kLevelsPerPack ||
            (read.packs[i].passed & ~kLevelBits) != 0)
            sound = false;
    }
    reader.Close();
    if (!sound) {
        LogDamaged(files, "is damaged or of an unknown version");
        return false;
    }
    *out = read;
    return true;
}

bool WriteProgress(FileContext* files, const Progress& progress) {
    char name[256];
    FileWriter writer(files);
    if (!PlayerFileName(kProgressFile, name, sizeof name) || !writer.Open(name, false)) return false;
    writer.WriteU32((uint32_t)kProgressVersion);
    writer.WriteU32((uint32_t)kGamePackCount);
    for (const PackProgress& pack : progress.packs) {
        // A furthest of -1 is written as 0xFFFFFFFF and comes back as -1 through ReadS32.
        writer.WriteU32((uint32_t)pack.furthest);
        writer.WriteU32(pack.passed);
    }
    return writer.Close();
}

Progress CurrentProgress(FileContext* files, bool* recorded) {
    Progress progress;
    bool fromRecord = ReadProgress(files, &progress);
    if (recorded) *recorded = fromRecord;
    if (fromRecord) return progress;
    // ReadProgress has reset progress before failing, so the rebuild starts from the defaults.
    for (int32_t p = 0; p < kGamePackCount; p++) {
        for (int32_t level = 0; level < kLevelsPerPack; level++) {
            if (StructureFileExists(files, kGamePacks[p].packName, level))
                NotePass(&progress, p, level, kLevelsPerPack);
        }
    }
    return progress;
}

void NotePass(Progress* progress, int32_t packIndex, int32_t level, int32_t levelCount) {
    if (packIndex < 0 || packIndex >= kGamePackCount || level < 0 || level >= kLevelsPerPack) return;
    PackProgress& pack = progress->packs[packIndex];
    pack.passed |= 1u << level;
    // Passing a level opens the next, but not beyond the pack's end: with 10 levels, and
    // kLevelsPerPack larger, passing level 4 reaches 5 and passing level 9 stays at 9. An unknown
    // count, such as -1 from PackLevelCount, falls back to the last level the record can hold.
    int32_t last = levelCount > 0 && levelCount < kLevelsPerPack ? levelCount - 1 : kLevelsPerPack - 1;
    int32_t reached = level < last ? level + 1 : level;
    // Replaying an early level must not lower it.
    if (reached > pack.furthest) pack.furthest = reached;
}

bool RecordPassedLevel(FileContext* files, const char* packName, int32_t level) {
    int32_t packIndex = PackIndex(packName);
    if (packIndex < 0) return false;
    // Read first because the file is rewritten whole; otherwise passes in other levels and packs
    // would be lost.
    Progress progress = CurrentProgress(files, nullptr);
    NotePass(&progress, packIndex, level, PackLevelCount(files, packName));
    return WriteProgress(files, progress);
}
