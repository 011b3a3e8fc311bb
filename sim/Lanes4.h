// Four-lane SSE2 forms of the simulation's arithmetic, shared by the
// physics step, the train and the length tables: each lane gives what the
// scalar code gives, bit for bit.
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

// MathTables::FloatLength: the same single-precision operations in the same
// order, on the same wrapped 32-bit sums of squares.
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

// Four truncating 32-bit divisions, as WrapDiv, by a divisor that may be 0:
// those lanes come out 0. In double precision the quotient of two 32-bit
// integers truncates to the exact integer quotient (its rounding error is
// far below the distance to the next integer), and INT32_MIN / -1 converts
// to INT32_MIN, the wrapped result.
inline __m128i Divide4(__m128i n, __m128i d) {
    const __m128i none = _mm_cmpeq_epi32(d, _mm_setzero_si128());
    d = _mm_sub_epi32(d, none);   // 0 -> 1: nothing is divided by zero
    const __m128i low = _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(n), _mm_cvtepi32_pd(d)));
    const __m128i high =
        _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(_mm_srli_si128(n, 8)), _mm_cvtepi32_pd(_mm_srli_si128(d, 8))));
    return _mm_andnot_si128(none, _mm_unpacklo_epi64(low, high));
}

#endif
