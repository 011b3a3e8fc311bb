// Pseudo-random numbers with a 15-bit raw output, seeded from the clock.
#pragma once
#include <cstdint>

#include "base/Heap.h"

// The generator's state: the C library's 31 words and its two positions.
struct RandomState {
    int32_t words[31];
    int32_t front;
    int32_t rear;
};

class Random : public HeapObject {
public:
    Random();   // seeds the shared generator from Ticks
    // From now on this Random draws from a generator of its own, seeded from
    // seed: the numbers the shared generator gives from that seed, whatever
    // any other Random draws meanwhile.
    void SeedOwnStream(uint32_t seed);
    // low + (((high - low) * (raw & 0x7FFF)) >> 15): from low up to, not including, high.
    int32_t Range(int32_t low, int32_t high);
    static int32_t RangeFromRaw(int32_t low, int32_t high, int32_t raw);

    int32_t value;        // the last raw number drawn
    uint8_t ownStream = 0;
    RandomState own = {};   // the generator of its own, once seeded
};
