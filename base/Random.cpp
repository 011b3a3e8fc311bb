// Random numbers from the C library's generator, shared by every Random.
#include "base/Random.h"

#include <cstdlib>

#include "base/Ticks.h"

Random::Random() {
    value = (int32_t)Ticks();
    std::srand((unsigned)value);
}

int32_t Random::Range(int32_t low, int32_t high) {
    value = std::rand();
    return RangeFromRaw(low, high, value);
}

int32_t Random::RangeFromRaw(int32_t low, int32_t high, int32_t raw) {
    // 32-bit wrapping product, then an arithmetic shift, as the target computes it.
    int32_t product = (int32_t)(((uint32_t)high - (uint32_t)low) * ((uint32_t)raw & 0x7FFFu));
    return (int32_t)((uint32_t)low + (uint32_t)(product >> 15));
}
