// The World's files: structure files (the player's construction for a passed
// level), moving between levels, and the body of a saved game.
#include "world/World.h"

#include "files/FileReader.h"
#include "files/FileWriter.h"
#include "files/PlayerFiles.h"
#include "files/Text.h"
#include "sim/Structure.h"
#include "world/LevelState.h"
#include "world/Progress.h"
#include "world/WorldContext.h"

namespace {
int32_t LevelIndex(const WorldContext* game) { return game && game->Level() ? game->Level()->levelIndex : 0; }

// Back to the level's anchors alone, as the level loaded them.
void KeepAnchorsOnly(Structure* structure) {
    if (structure->jointCount > structure->anchorCount) structure->jointCount = structure->anchorCount;
    structure->beamCount = 0;
    structure->Reset();
}
}  // namespace

void World::StructureFileName(const char* packName, int32_t levelIndex, char* out) {
    // out holds 256 bytes; a pack name has at most 19 characters.
    int32_t n = 0;
    while (n < 19 && packName[n]) {
        out[n] = packName[n];
        n++;
    }
    out[n] = 0;
    ReplaceFirst(out, "s.exp", "");
    ReplaceFirst(out, ".exp", "");
    FormatDecimal(out + TextLength(out), levelIndex);
    AppendText(out, ".grd");
}

bool World::SaveStructureFile() {
    char fileName[256];
    StructureFileName(packName, LevelIndex(application), fileName);
    return WriteStructureAs(fileName);
}

bool World::LoadStructureFile() {
    char fileName[256];
    StructureFileName(packName, LevelIndex(application), fileName);
    return ReadStructureFrom(fileName);
}

bool World::WriteStructureAs(const char* fileName) {
    if (!structure) return false;
    char name[256];
    FileWriter writer(application);
    if (!PlayerFileName(fileName, name, sizeof name) || !writer.Open(name, false)) return false;
    structure->Write(writer);
    return writer.Close();
}

bool World::ReadStructureFrom(const char* fileName) {
    if (!structure) return false;
    char name[256];
    FileReader reader(application);
    // A missing or damaged file leaves the level as it loaded (its anchors,
    // reset) rather than reading zeros into an empty structure.
    bool loaded = PlayerFileName(fileName, name, sizeof name) && reader.Open(name, false) && structure->Read(reader);
    reader.Close();
    if (!loaded) KeepAnchorsOnly(structure);
    return loaded;
}

bool World::RecordPass() {
    bool saved = SaveStructureFile();
    return RecordPassedLevel(application, packName, LevelIndex(application)) && saved;
}

void World::DraftFileName(const char* packName, int32_t levelIndex, char* out) {
    StructureFileName(packName, levelIndex, out);
    ReplaceFirst(out, ".grd", ".draft");
}

bool World::SaveDraft() {
    if (!structure || !map || packFinished) return false;
    const int32_t level = LevelIndex(application);
    if (StructureFileExists(application, packName, level)) return false;
    char fileName[256];
    DraftFileName(packName, level, fileName);
    // Nothing built and no draft to clear: no file.
    if (structure->beamCount == 0 && !PlayerFileExists(application, fileName)) return false;
    return WriteStructureAs(fileName);
}

bool World::LoadDraft() {
    char fileName[256];
    DraftFileName(packName, LevelIndex(application), fileName);
    return ReadStructureFrom(fileName);
}

void World::GoToLevel(int32_t index) {
    if (application && application->Level()) application->Level()->levelIndex = index;
    LoadLevel();
    if (!LoadStructureFile()) LoadDraft();
}

void World::NextLevel() {
    // The construction is saved as built, for the level just passed.
    SaveStructureFile();
    if (application && application->Level()) application->Level()->levelIndex++;
    if (!LoadLevel()) packFinished = 1;
}

void World::WriteSavedBody(FileWriter& writer) {
    writer.WriteU32((uint32_t)LevelIndex(application));
    if (structure) structure->Write(writer);
}

bool World::ReadSavedBody(FileReader& reader) {
    int32_t level = reader.ReadS32();
    if (application && application->Level()) application->Level()->levelIndex = level;
    // A level that does not load (a damaged level number) takes no
    // construction: the world stays without a usable level.
    if (!LoadLevel() || !structure) return false;
    bool loaded = structure->Read(reader);
    if (!loaded) KeepAnchorsOnly(structure);
    OnResetSimulation();
    return loaded;
}
