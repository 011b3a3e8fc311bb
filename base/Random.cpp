// Random numbers from the C library's generator, shared by every Random.
//
// The generator is the GNU C library's srand/rand (the additive feedback
// generator of degree 31 it uses by default), written out here so that every
// build draws the same numbers from the same seed: the desktop's C library
// gives exactly these, a browser's C library would not.
#include "base/Random.h"

#include "base/Ticks.h"

namespace {
const int32_t kDegree = 31;
const int32_t kSeparation = 3;

int32_t gState[kDegree];
int32_t gFront = kSeparation;   // indices into gState, as the library's two pointers
int32_t gRear = 0;

int32_t NextRaw() {
    uint32_t sum = (uint32_t)gState[gFront] + (uint32_t)gState[gRear];
    gState[gFront] = (int32_t)sum;
    if (++gFront >= kDegree) {
        gFront = 0;
        ++gRear;
    } else if (++gRear >= kDegree) {
        gRear = 0;
    }
    return (int32_t)(sum >> 1);
}

void Seed(uint32_t seed) {
    // The library keeps the seed as a signed 32-bit value; 0 would fill the state with zeros.
    int32_t word = (int32_t)(seed == 0 ? 1 : seed);
    gState[0] = word;
    for (int32_t i = 1; i < kDegree; ++i) {
        // 16807 x word mod (2^31 - 1), by Schrage's method with C's truncating division.
        int32_t hi = word / 127773;
        int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        gState[i] = word;
    }
    gFront = kSeparation;
    gRear = 0;
    for (int32_t i = 0; i < kDegree * 10; ++i) NextRaw();
}
}  // namespace

Random::Random() {
    value = (int32_t)Ticks();
    Seed((uint32_t)value);
}

int32_t Random::Range(int32_t low, int32_t high) {
    value = NextRaw();
    return RangeFromRaw(low, high, value);
}

int32_t Random::RangeFromRaw(int32_t low, int32_t high, int32_t raw) {
    // 32-bit wrapping product, then an arithmetic shift, as the target computes it.
    int32_t product = (int32_t)(((uint32_t)high - (uint32_t)low) * ((uint32_t)raw & 0x7FFFu));
    return (int32_t)((uint32_t)low + (uint32_t)(product >> 15));
}
