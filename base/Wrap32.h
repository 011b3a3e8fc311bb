// 32-bit integer arithmetic that wraps as on the target instead of being
// undefined on overflow; identical results for every in-range value.
#pragma once
#include <cstdint>

inline int32_t WrapAdd(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t WrapSub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
inline int32_t WrapMul(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }
inline int32_t WrapNeg(int32_t a) { return (int32_t)(0u - (uint32_t)a); }
// Signed division truncating toward zero; the one quotient that overflows
// (INT32_MIN / -1) wraps like the others instead of trapping.
inline int32_t WrapDiv(int32_t a, int32_t b) { return (b == -1) ? WrapNeg(a) : a / b; }
