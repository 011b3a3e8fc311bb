// What a tick of the world caused, as plain values: the train and the test run
// fill them in, and the World turns them into sounds and scenery after the tick.
#pragma once
#include <cstdint>

#include "base/Point.h"

struct SpawnedPassenger {
    Vec2 position;
    Vec2 velocity;
    int32_t spriteX;
};

struct RunEvents {
    // A tick is ten steps: a puff and a passenger per car at most every step.
    static const int32_t kMaxSpawns = 96;

    uint8_t whistle;
    int32_t cracks;
    int32_t creaks;
    int32_t releases;
    int32_t chuffs;
    int32_t splashes;
    int32_t firstBroken;   // the run's first beam to break, when it broke in this tick; else -1
    int32_t puffCount;
    Vec2 puffs[kMaxSpawns];
    int32_t passengerCount;
    SpawnedPassenger passengers[kMaxSpawns];

    void Clear() {
        whistle = 0;
        cracks = creaks = releases = chuffs = splashes = 0;
        firstBroken = -1;
        puffCount = passengerCount = 0;
    }
    void AddPuff(Vec2 at) {
        if (puffCount < kMaxSpawns) puffs[puffCount++] = at;
    }
    void AddPassenger(Vec2 position, Vec2 velocity, int32_t spriteX) {
        if (passengerCount < kMaxSpawns) passengers[passengerCount++] = SpawnedPassenger{position, velocity, spriteX};
    }
};
