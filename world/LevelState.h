// Per-level counters: the frame counter read by blinking and animation, and
// the index of the level within the current pack.
#pragma once
#include <cstdint>

#include "base/Heap.h"

class WorldContext;

class LevelState : public HeapObject {
public:
    explicit LevelState(WorldContext* owner) : owner(owner) {}
    WorldContext* owner;
    uint32_t frameCounter = 0;
    int32_t levelIndex = 0;
};
