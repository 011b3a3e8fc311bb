// A point or vector: two signed 32-bit values, copied by value.
#pragma once
#include <cstdint>

struct Point {
    int32_t x;
    int32_t y;
};

typedef Point Vec2;
