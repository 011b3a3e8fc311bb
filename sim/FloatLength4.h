// MathTables::FloatLength of four lanes with SSE2: the same single-precision
// operations in the same order, on the same wrapped 32-bit sums of squares.
#pragma once
#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

// The low 32 bits of each lane's product, as WrapMul (SSE2 has no pmulld).
inline __m128i MulLow(__m128i a, __m128i b) {
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

inline __m128i FloatLength4(__m128i dx, __m128i dy) {
    const __m128 s = _mm_cvtepi32_ps(_mm_add_epi32(MulLow(dx, dx), MulLow(dy, dy)));
    const __m128 half = _mm_mul_ps(_mm_set1_ps(0.5f), s);
    const __m128i guess = _mm_sub_epi32(_mm_set1_epi32(0x5F3759DF), _mm_srai_epi32(_mm_castps_si128(s), 1));
    __m128 y = _mm_castsi128_ps(guess);
    y = _mm_mul_ps(y, _mm_sub_ps(_mm_set1_ps(1.5f), _mm_mul_ps(_mm_mul_ps(y, y), half)));
    const __m128 length = _mm_div_ps(_mm_set1_ps(1.0f), y);
    const __m128i inRange = _mm_castps_si128(_mm_and_ps(_mm_cmplt_ps(length, _mm_set1_ps(2147483648.0f)),
                                                        _mm_cmpgt_ps(length, _mm_set1_ps(-2147483648.0f))));
    const __m128i outside = _mm_and_si128(_mm_castps_si128(_mm_cmpgt_ps(length, _mm_setzero_ps())),
                                          _mm_set1_epi32(INT32_MAX));
    return _mm_or_si128(_mm_and_si128(inRange, _mm_cvttps_epi32(length)), _mm_andnot_si128(inRange, outside));
}

#endif
