// What the level in play takes from the running game, on top of what screens
// and the simulation take: the per-level counters and the effects' volumes.
// The Game provides it.
#pragma once
#include <cstdint>

#include "ui/UiContext.h"

class LevelState;

class WorldContext : public UiContext {
public:
    // nullptr until a World has been started.
    virtual LevelState* Level() const = 0;
    virtual void SetEffectVolume(int32_t index, int32_t level) = 0;

protected:
    ~WorldContext() = default;
};
