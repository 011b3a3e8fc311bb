// The table of the game's kinds and packs, and the pack header.
#include "world/GamePacks.h"

#include <cstring>

#include "files/FileReader.h"
#include "files/TextIds.h"

// The suspension row shows the bridges' caption, as designed.
const GamePack kGamePacks[kGamePackCount] = {
    {"Bridges.exp", kModeTrain, "Bridge ", "FrontEnd\\GameMode\\Bridges.tga", kTextModeBridges},
    {"Towers.exp", kModeTower, "Tower ", "FrontEnd\\GameMode\\Towers.tga", kTextModeTowers},
    {"Suspension.exp", kModeTrain, "Bridge2 ", "FrontEnd\\GameMode\\Suspension.tga", kTextModeBridges},
};

const GamePack* FindGamePack(const char* packName) {
    for (const GamePack& pack : kGamePacks) {
        if (packName && std::strcmp(packName, pack.packName) == 0) return &pack;
    }
    return nullptr;
}

bool ModeOfPack(const char* packName, GameMode* mode) {
    const GamePack* pack = FindGamePack(packName);
    if (pack) *mode = pack->mode;
    return pack != nullptr;
}

const GamePack& FirstPackOfMode(GameMode mode) {
    for (const GamePack& pack : kGamePacks) {
        if (pack.mode == mode) return pack;
    }
    return kGamePacks[0];
}

int32_t PackLevelCount(FileContext* files, const char* packName) {
    FileReader reader(files);
    // Packs are read with seeks, so only a loose file counts.
    if (!reader.Open(packName, false) || reader.BytesLeft() < 8) return -1;
    reader.ReadS32();   // version
    int32_t count = reader.ReadS32();
    return count < 0 ? -1 : count;
}
