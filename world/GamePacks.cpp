// The game mode table and the pack header.
#include "world/GamePacks.h"

#include <cstring>

#include "files/FileReader.h"

const GamePack kGamePacks[3] = {
    {"Bridges.exp", 0},
    {"Towers.exp", 1},
    {"Suspension.exp", 0},
};

bool ModeOfPack(const char* packName, int32_t* mode) {
    for (const GamePack& pack : kGamePacks) {
        if (packName && std::strcmp(packName, pack.packName) == 0) {
            *mode = pack.mode;
            return true;
        }
    }
    return false;
}

int32_t PackLevelCount(FileContext* files, const char* packName) {
    FileReader reader(files);
    // Packs are read with seeks, so only a loose file counts.
    if (!reader.Open(packName, false) || reader.BytesLeft() < 8) return -1;
    reader.ReadS32();   // version
    int32_t count = reader.ReadS32();
    return count < 0 ? -1 : count;
}
