// Random numbers from the C library's generator, shared by every Random but
// one given a stream of its own.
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

// The indices are the library's two pointers.
RandomState gShared = {{}, kSeparation, 0};

int32_t NextRaw(RandomState& g) {
    uint32_t sum = (uint32_t)g.words[g.front] + (uint32_t)g.words[g.rear];
    g.words[g.front] = (int32_t)sum;
    if (++g.front >= kDegree) {
        g.front = 0;
        ++g.rear;
    } else if (++g.rear >= kDegree) {
        g.rear = 0;
    }
    return (int32_t)(sum >> 1);
}

void Seed(RandomState& g, uint32_t seed) {
    // The library keeps the seed as a signed 32-bit value; 0 would fill the state with zeros.
    int32_t word = (int32_t)(seed == 0 ? 1 : seed);
    g.words[0] = word;
    for (int32_t i = 1; i < kDegree; ++i) {
        // 16807 x word mod (2^31 - 1), by Schrage's method with C's truncating division.
        int32_t hi = word / 127773;
        int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        g.words[i] = word;
    }
    g.front = kSeparation;
    g.rear = 0;
    for (int32_t i = 0; i < kDegree * 10; ++i) NextRaw(g);
}
}  // namespace

Random::Random() {
    value = (int32_t)Ticks();
    Seed(gShared, (uint32_t)value);
}

void Random::SeedOwnStream(uint32_t seed) {
    Seed(own, seed);
    ownStream = 1;
    value = (int32_t)seed;
}

int32_t Random::Range(int32_t low, int32_t high) {
    value = NextRaw(ownStream ? own : gShared);
    return RangeFromRaw(low, high, value);
}

int32_t Random::RangeFromRaw(int32_t low, int32_t high, int32_t raw) {
    // 32-bit wrapping product, then an arithmetic shift, as the target computes it.
    int32_t product = (int32_t)(((uint32_t)high - (uint32_t)low) * ((uint32_t)raw & 0x7FFFu));
    return (int32_t)((uint32_t)low + (uint32_t)(product >> 15));
}
