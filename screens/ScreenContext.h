// What the screens take from the running game, on top of what the World
// takes: the options, the text table, the World in play, starting a game,
// the saved-game slots and the quit request. The Game provides it.
#pragma once
#include <cstdint>

#include "world/GamePacks.h"
#include "world/WorldContext.h"

class Options;
class TextTable;

class ScreenContext : public WorldContext {
public:
    virtual Options* Settings() const = 0;
    virtual TextTable* Texts() const = 0;
    // nullptr while no level is in play.
    virtual World* CurrentWorld() const = 0;
    // A new World for the mode and pack, at the pack's first level.
    virtual void StartWorld(GameMode mode, const char* packName) = 0;
    virtual bool SavedGameExists(int32_t slot) = 0;
    // out holds at least 256 bytes.
    virtual void SavedGameDescription(int32_t slot, char* out) = 0;
    virtual void LoadGame(int32_t slot) = 0;
    virtual void SaveGame(int32_t slot, const char* description) = 0;
    // The program ends after the frame in which this is asked.
    virtual void RequestQuit() = 0;
    // The options' volumes to the sound system, heard at once.
    virtual void ApplyVolumes() = 0;

protected:
    ~ScreenContext() = default;
};
