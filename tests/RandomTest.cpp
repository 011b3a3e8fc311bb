// Random: the range formula on chosen raw values, and drawn values.
#include <gtest/gtest.h>

#include "base/Random.h"

TEST(RandomTest, RangeFromRaw) {
    struct Case {
        int32_t low, high, raw, result;
    };
    const Case cases[] = {
        {0, 100, 0x7FFF, 99},
        {0, 100, 0, 0},
        {0, 100, 0x18000, 0},     // only the low 15 bits count
        {5, 5, 0x7FFF, 5},
        {-10, 10, 0x4000, 0},
        {10, 0, 1, 9},            // arithmetic shift rounds toward minus infinity
        {10, 0, 0x7FFF, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Random::RangeFromRaw(c.low, c.high, c.raw), c.result) << c.low << " " << c.high << " " << c.raw;
}

TEST(RandomTest, RangeStaysBelowHighAndKeepsTheRawValue) {
    Random random;
    bool sawLow = false;
    for (int i = 0; i < 20000; i++) {
        int32_t v = random.Range(0, 100);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 100);
        EXPECT_EQ(v, Random::RangeFromRaw(0, 100, random.value));
        sawLow = sawLow || v == 0;
        ASSERT_EQ(random.Range(5, 5), 5);
    }
    EXPECT_TRUE(sawLow);
}

#ifdef __GLIBC__
#include <cstdlib>
#include <vector>

#include "base/Ticks.h"
#include "platform/Clock.h"

// The generator is the desktop C library's own, written out so that a browser
// build draws the same numbers: every seed gives glibc's sequence.
TEST(RandomTest, DrawsTheCLibrarysSequenceForEverySeed) {
    for (uint32_t seed : {0u, 1u, 2u, 33u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xDEADBEEFu}) {
        std::srand(seed);
        std::vector<int32_t> library;
        for (int i = 0; i < 400; i++) library.push_back(std::rand());
        PlatformSleep(seed - Ticks());   // the default clock wraps onto the seed
        Random random;
        std::vector<int32_t> ours;
        for (int i = 0; i < 400; i++) {
            random.Range(0, 1);
            ours.push_back(random.value);
        }
        EXPECT_EQ(ours, library) << "seed " << seed;
    }
}
#endif
