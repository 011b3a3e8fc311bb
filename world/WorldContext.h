// What the level in play takes from the running game, on top of what screens
// and the simulation take: the per-level counters, the effects' volumes and
// the in-game screen of its mode. The Game provides it.
#pragma once
#include <cstdint>

#include "ui/UiContext.h"

class LevelState;
class World;
class WorldScreen;

class WorldContext : public UiContext {
public:
    // nullptr until a World has been started.
    virtual LevelState* Level() const = 0;
    virtual void SetEffectVolume(int32_t index, int32_t level) = 0;
    // Starts the module (nothing when it already plays); nullptr stops the music.
    virtual void PlayMusic(const char* name, bool loop) = 0;
    // The in-game screen for the world's mode (the bridge screen in mode 0,
    // the tower screen otherwise), owned by the world; nullptr when none.
    virtual WorldScreen* CreateInGameScreen(World* world) = 0;
    // A new title screen, or the level complete screen, on the screen
    // manager: how a game in play ends (the World is destroyed after).
    virtual void PushTitleScreen() = 0;
    virtual void PushLevelCompleteScreen() = 0;

protected:
    ~WorldContext() = default;
};
