// Table building and the table square root.
#include "sim/MathTables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

float FloatFromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

MathTables::MathTables()
{
    for (int32_t i = 0; i < kSqrtCount; ++i) {
        double root = std::sqrt((double)(float)i);
        SqrtTable[i] = (uint16_t)root;
    }
    // Slightly more than 2 pi / 1024; the exact bits shape every entry.
    const float step = FloatFromBits(0x3BC92474u);
    for (int32_t i = 0; i < kSineCount; ++i) {
        float angle = (float)i * step;
        float sine = (float)std::sin((double)angle);
        SineTable[i] = (int32_t)(sine * 1024.0f);
    }
}

int32_t MathTables::TableSqrt(int32_t n) const
{
    if (n < 0) return 0;
    int32_t shift = 0;
    while (n > kSqrtCount - 1) {
        n >>= 2;
        ++shift;
    }
    return (int32_t)SqrtTable[n] << shift;
}
