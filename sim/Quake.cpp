// Ground shaking: an envelope over the run times two sine swings, the
// vertical one a little faster and half the size.
#include "sim/Quake.h"

#include "base/Wrap32.h"
#include "sim/MathTables.h"

Vec2 QuakeOffsetFor(const MathTables& tables, int32_t stepCount, int32_t amplitude) {
    const int32_t c = stepCount;
    const int32_t k = WrapSub(c, 1024);
    int32_t v = 256;
    if (k < 256) v = k;
    if (k > 1024) v = WrapSub(1280, k);
    if (v < 0) v = 0;
    if (v > 256) v = 256;
    const int32_t g = WrapMul(amplitude, v) >> 8;
    const int32_t c4 = WrapMul(c, 4);
    const int32_t x = WrapMul(g, tables.Sine(c4)) >> 8;
    const int32_t y = WrapMul(g, tables.SineTable[(WrapMul(c4, 263) >> 8) & (MathTables::kSineCount - 1)]) >> 9;
    return Vec2{x, y};
}
