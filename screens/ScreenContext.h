// What the screens take from the running game, on top of what the World
// takes: the options, the text table, the World in play, starting a game,
// the saved-game slots, the notice over everything and the quit request. The
// Game provides it.
#pragma once
#include <cstdint>

#include "base/Calendar.h"
#include "world/GamePacks.h"
#include "world/WorldContext.h"

class Options;
class TextTable;

// What a used slot shows beside its description; a text the file does not
// tell (older saved games have no date, a damaged one may have no level) is
// empty.
struct SavedGameSummary {
    char level[24];                    // as the level list names it: "Bridge 5", "Tower 3", "Bridge2 12"
    char savedAt[kDateTimeTextSize];   // the local time it was saved, "2026-12-17 14:02"
};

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
    virtual void SummariseSavedGame(int32_t slot, SavedGameSummary* out) = 0;
    // The text of textId (and detail after it, when given) in a small box
    // over everything for about two seconds: what a save, the photograph or
    // a screenshot did.
    virtual void ShowNotice(int32_t textId, const char* detail) = 0;
    // The program ends after the frame in which this is asked.
    virtual void RequestQuit() = 0;
    // The options' volumes to the sound system, heard at once.
    virtual void ApplyVolumes() = 0;

protected:
    ~ScreenContext() = default;
};
