// The three kinds of game and their level packs, and a look at a pack's size.
#pragma once
#include <cstdint>

class FileContext;

struct GamePack {
    const char* packName;
    int32_t mode;   // 0 the train modes, 1 the tower mode
};

// Bridges, towers, suspension bridges, in the order the game mode screen lists them.
extern const GamePack kGamePacks[3];

// The mode a pack is played in; false for a name that is none of the three.
bool ModeOfPack(const char* packName, int32_t* mode);
// The number of levels the pack's header announces; -1 when the pack does
// not open as a loose file or is too short for a header.
int32_t PackLevelCount(FileContext* files, const char* packName);
