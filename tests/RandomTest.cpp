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
