// Square-root and sine tables, integer vector length, and the one run-time
// floating-point service: a fast inverse square root for beam lengths.
#pragma once
#include <cstdint>
#include <cstring>

#include "base/Heap.h"
#include "base/Point.h"

class MathTables : public HeapObject {
public:
    static const int32_t kSqrtCount = 16384;
    static const int32_t kSineCount = 1024;

    MathTables();   // fills the square-root table, then the sine table

    // Rounded-down root below 16384; above, about 7 significant bits and never
    // more than the true root. A negative argument gives 0. Never negative, and
    // signed so that callers' products and divisions stay signed.
    int32_t TableSqrt(int32_t n) const;
    // TableSqrt of the sum of squares, formed in 32 bits: callers shift first.
    int32_t TableLength(Vec2 v) const { return TableSqrt(SumOfSquares(v.x, v.y)); }
    // Angles in 1/1024 turn, results with 10 fraction bits (-1023..1023).
    int32_t Sine(int32_t angle) const { return SineTable[angle & (kSineCount - 1)]; }
    int32_t Cosine(int32_t angle) const { return SineTable[(angle + 256) & (kSineCount - 1)]; }

    // One Newton step from the bit trick; x > 0. Single precision throughout:
    // the exact steps decide which beams break. Inline: the step calls it per beam.
    static float FastInvSqrt(float x)
    {
        float half = 0.5f * x;
        int32_t i;
        std::memcpy(&i, &x, sizeof i);
        i = (int32_t)(0x5F3759DFu - (uint32_t)(i >> 1));   // wraps for x < 0 instead of overflowing
        float y;
        std::memcpy(&y, &i, sizeof y);
        y = y * (1.5f - (y * y) * half);
        return y;
    }
    // 1 / FastInvSqrt(dx * dx + dy * dy), truncated; up to about 0.2 percent long.
    static int32_t FloatLength(int32_t dx, int32_t dy)
    {
        float s = (float)SumOfSquares(dx, dy);
        float length = 1.0f / FastInvSqrt(s);
        // Only a wrapped (negative) sum can leave the integer range; keep the
        // conversion defined for it.
        if (!(length < 2147483648.0f && length > -2147483648.0f)) return length > 0.0f ? INT32_MAX : 0;
        return (int32_t)length;
    }

    // FloatLength of count pairs, four at a time where the processor can.
    static void FloatLengths(const int32_t* dx, const int32_t* dy, int32_t* lengths, int32_t count);

    // 32-bit sum of squares, wrapping as on the target.
    static int32_t SumOfSquares(int32_t dx, int32_t dy)
    {
        return (int32_t)((uint32_t)dx * (uint32_t)dx + (uint32_t)dy * (uint32_t)dy);
    }

    uint16_t SqrtTable[kSqrtCount];
    int32_t SineTable[kSineCount];
};
