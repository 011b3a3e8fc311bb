// Square-root and sine tables, table lengths and the fast inverse square root.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "sim/MathTables.h"

namespace {

class MathTablesTest : public ::testing::Test {
protected:
    MathTablesTest() : tables(new MathTables()) {}
    ~MathTablesTest() override { delete tables; }
    MathTables* tables;
};

TEST_F(MathTablesTest, SqrtTableIsTheRoundedDownRoot)
{
    for (int32_t i = 0; i < MathTables::kSqrtCount; ++i) {
        int32_t r = tables->SqrtTable[i];
        ASSERT_LE(r * r, i);
        ASSERT_GT((r + 1) * (r + 1), i);
    }
    EXPECT_EQ(tables->SqrtTable[16383], 127);
}

TEST_F(MathTablesTest, TableSqrt)
{
    const int32_t cases[][2] = {
        {0, 0}, {1, 1}, {16383, 127}, {16384, 128}, {65535, 254}, {1 << 28, 16384}, {INT_MAX, 46080}, {-1, 0}, {INT_MIN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(tables->TableSqrt(c[0]), c[1]) << c[0];
    // Above the table the result never exceeds the true root.
    for (int64_t n = 16384; n < INT_MAX; n = n * 3 + 7) {
        int64_t r = tables->TableSqrt((int32_t)n);
        EXPECT_LE(r * r, n);
    }
    EXPECT_EQ(tables->TableLength(Vec2{3, 4}), 5);
    EXPECT_EQ(tables->TableLength(Vec2{-3, -4}), 5);
    EXPECT_EQ(tables->TableLength(Vec2{0, 0}), 0);
}

TEST_F(MathTablesTest, SineTableShape)
{
    const int32_t* s = tables->SineTable;
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[1], 6);
    EXPECT_EQ(s[2], 12);
    EXPECT_EQ(s[3], 18);
    for (int32_t i = 249; i <= 263; ++i) EXPECT_EQ(s[i], 1023) << i;
    EXPECT_LT(s[248], 1023);
    EXPECT_LT(s[264], 1023);
    EXPECT_EQ(s[512], -1);
    for (int32_t i = 761; i <= 774; ++i) EXPECT_EQ(s[i], -1023) << i;
    EXPECT_GT(s[760], -1023);
    EXPECT_GT(s[775], -1023);
    EXPECT_EQ(s[1020], -22);
    EXPECT_EQ(s[1021], -16);
    EXPECT_EQ(s[1022], -9);
    EXPECT_EQ(s[1023], -3);
    for (int32_t i = 1; i < MathTables::kSineCount; ++i) {
        EXPECT_NE(s[i], 0) << i;
        EXPECT_LT(std::abs(s[i]), 1024) << i;
    }
}

TEST_F(MathTablesTest, SineAndCosineWrap)
{
    EXPECT_EQ(tables->Cosine(0), tables->SineTable[256]);
    EXPECT_EQ(tables->Sine(1024), tables->Sine(0));
    EXPECT_EQ(tables->Sine(-1), tables->SineTable[1023]);
    EXPECT_EQ(tables->Cosine(768), tables->SineTable[0]);
    EXPECT_EQ(tables->Sine(100 + 3 * 1024), tables->SineTable[100]);
}

TEST(FloatLengthTest, DesignedValues)
{
    const int32_t cases[][3] = {
        {0, 0, 0}, {3, 4, 5}, {1280, 0, 1281}, {640, 480, 801}, {-640, -480, 801}, {0, -1280, 1281},
        // Each of these changes by one when the Newton step is done in double
        // precision or its products are regrouped.
        {670, 353, 757}, {676, 666, 949}, {775, 4, 776}, {922, 85, 925}, {1352, 1332, 1898}, {1410, 1304, 1920},
    };
    for (const auto& c : cases) EXPECT_EQ(MathTables::FloatLength(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST(FloatLengthTest, OneNewtonStepStaysSlightlyLowAndClose)
{
    for (float x : {1.0f, 2.0f, 4.0f, 100.0f, 12345.0f, 1.0e6f, 2.0e9f}) {
        float y = MathTables::FastInvSqrt(x);
        float exact = 1.0f / std::sqrt(x);
        EXPECT_LE(y, exact) << x;
        EXPECT_GT(y, exact * 0.998f) << x;
    }
    // A wrapped (negative) sum of squares stays defined.
    MathTables::FloatLength(INT_MAX, INT_MAX);
}

// The lengths side by side are the lengths one by one, for every count (the
// lanes and the ones left over) and for sums that wrap past the int range.
TEST(FloatLengthTest, ManyAtOnceMatchOneByOne)
{
    const int32_t dx[] = {0, 3, -640, 670, 46341, -46341, 65536, INT_MAX, INT_MIN, 1410, 30000, -1, 2147, 99999};
    const int32_t dy[] = {0, 4, -480, 353, 1, 46341, 0, INT_MAX, -1, 1304, -40000, -1, 9, 7};
    const int32_t total = (int32_t)(sizeof dx / sizeof dx[0]);
    for (int32_t count = 0; count <= total; ++count) {
        int32_t lengths[total + 1];
        lengths[count] = -12345;   // past the end: left alone
        MathTables::FloatLengths(dx, dy, lengths, count);
        for (int32_t i = 0; i < count; ++i) EXPECT_EQ(lengths[i], MathTables::FloatLength(dx[i], dy[i])) << dx[i] << "," << dy[i];
        EXPECT_EQ(lengths[count], -12345) << count;
    }
}

}  // namespace
