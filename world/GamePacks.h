// The kinds of game and their level packs, and a look at a pack's size.
#pragma once
#include <cstdint>

class FileContext;

// How a level is played. The numbers are what saved games store.
enum GameMode : int32_t {
    kModeTrain = 0,   // a train must cross: the bridges and the suspension bridges
    kModeTower = 1,   // the structure must reach the target line
};

struct GamePack {
    const char* packName;   // the level pack in the data directory
    GameMode mode;
    const char* listName;   // a level's name in the level list, before its number
    const char* picture;    // the game mode screen's row
    int32_t caption;        // text id of that row
};

// Bridges, towers, suspension bridges, in the order the game mode screen lists them.
const int32_t kGamePackCount = 3;
extern const GamePack kGamePacks[kGamePackCount];

// The pack of that name; nullptr for a name that is none of the three.
const GamePack* FindGamePack(const char* packName);
// The mode a pack is played in; false for a name that is none of the three.
bool ModeOfPack(const char* packName, GameMode* mode);
// The first pack played in a mode: what a saved game from before saved games
// named their pack was playing.
const GamePack& FirstPackOfMode(GameMode mode);
// The number of levels the pack's header announces; -1 when the pack does
// not open as a loose file or is too short for a header.
int32_t PackLevelCount(FileContext* files, const char* packName);
