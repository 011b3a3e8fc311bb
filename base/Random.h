// Pseudo-random numbers with a 15-bit raw output, seeded from the clock.
#pragma once
#include <cstdint>

#include "base/Heap.h"

class Random : public HeapObject {
public:
    Random();   // seeds the shared generator from Ticks
    // low + (((high - low) * (raw & 0x7FFF)) >> 15): from low up to, not including, high.
    int32_t Range(int32_t low, int32_t high);
    static int32_t RangeFromRaw(int32_t low, int32_t high, int32_t raw);

    int32_t value;
};
