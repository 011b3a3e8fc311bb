// Table building and the table square root.
#include "sim/MathTables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "sim/Lanes4.h"

namespace {

// The constructor fills both tables once, with the sine step taken from exact bits; TableSqrt then
// reads its table, while FloatLengths is static and needs neither table nor object.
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
    // Each pass divides by 4, which halves the root, and the final shift doubles it back: 65536
    // shrinks to 4096 in two passes, and root 64 << 2 gives 256.
    while (n > kSqrtCount - 1) {
        n >>= 2;
        ++shift;
    }
    return (int32_t)SqrtTable[n] << shift;
}

void MathTables::FloatLengths(const int32_t* dx, const int32_t* dy, int32_t* lengths, int32_t count)
{
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128i x = _mm_loadu_si128((const __m128i*)(dx + i));
        const __m128i y = _mm_loadu_si128((const __m128i*)(dy + i));
        _mm_storeu_si128((__m128i*)(lengths + i), FloatLength4(x, y));
    }
#endif
    // Takes the last pairs left over from groups of four, or all pairs without SSE2.
    for (; i < count; ++i) lengths[i] = FloatLength(dx[i], dy[i]);
}
