// The beams' part of the physics step, eight lanes with AVX2 and sixteen
// with AVX-512F. Every lane does the plain step's operations in its order:
// the same 32-bit wraps, and IEEE single precision with one rounding per
// operation (the build keeps -ffp-contract=off: no multiply-add is fused).
#include "sim/WideBeams.h"

#if defined(BEAMSET_WIDE_STEP)
// GCC 12's AVX-512 header leaves the don't-care operands of its intrinsics
// uninitialised on purpose and then warns about them where they inline.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <cstddef>

#include "base/Wrap32.h"

#define AVX2 __attribute__((target("avx2")))
#define AVX512 __attribute__((target("avx512f")))

namespace {

// Joint record positions in 32-bit words.
static_assert(sizeof(Joint) % 4 == 0, "joints are read as words");
const int32_t kJointWords = sizeof(Joint) / 4;
const int32_t kPosX = offsetof(Joint, pos) / 4;

// Packs what the steps of a run share (BeamPack.h), mirroring the checks of
// the plain step: a beam takes part when it is intact, of a known material
// and between joints in use.
void PackBeams(const Structure& s, uint32_t beamTotal, uint32_t jointTotal, uint32_t anchors, BeamPack& p) {
    for (uint32_t i = 0; i < (uint32_t)BeamPack::kLanes; ++i) {
        p.rowA[i] = p.rowB[i] = p.a[i] = p.b[i] = p.live[i] = p.pullOnly[i] = 0;
        p.rest[i] = p.weight[i] = p.halfA[i] = p.halfB[i] = 0;
        p.inverseA[i] = p.inverseB[i] = 0.0;
        if (i >= beamTotal) continue;
        const Beam& beam = s.beams[i];
        const uint32_t ia = beam.jointA, ib = beam.jointB;
        if (beam.broken || ia >= jointTotal || ib >= jointTotal || beam.material > 2) continue;
        p.live[i] = -1;
        p.a[i] = (int32_t)ia;
        p.b[i] = (int32_t)ib;
        p.rowA[i] = (int32_t)ia * kJointWords;
        p.rowB[i] = (int32_t)ib * kJointWords;
        p.pullOnly[i] = s.materials[beam.material].compressible ? 0 : -1;
        p.rest[i] = beam.restLength;
        p.weight[i] = beam.weight;
        p.halfA[i] = ia >= anchors ? WrapAdd(s.joints[ia].mass, 1) >> 1 : 0;
        p.halfB[i] = ib >= anchors ? WrapAdd(s.joints[ib].mass, 1) >> 1 : 0;
        p.inverseA[i] = p.halfA[i] != 0 ? 1.0 / (double)p.halfA[i] : 0.0;
        p.inverseB[i] = p.halfB[i] != 0 ? 1.0 / (double)p.halfB[i] : 0.0;
    }
    p.beamTotal = beamTotal;
    p.jointTotal = jointTotal;
    p.anchors = anchors;
    for (int32_t m = 0; m < 3; ++m) p.pullOnlyMaterial[m] = !s.materials[m].compressible;
    p.current = 1;
}

bool PackFits(const Structure& s, uint32_t beamTotal, uint32_t jointTotal, uint32_t anchors) {
    const BeamPack& p = s.pack;
    if (!p.current || p.beamTotal != beamTotal || p.jointTotal != jointTotal || p.anchors != anchors) return false;
    for (int32_t m = 0; m < 3; ++m) {
        if (p.pullOnlyMaterial[m] != !s.materials[m].compressible) return false;
    }
    return true;
}

AVX2 inline __m256i Load8(const int32_t* p) { return _mm256_loadu_si256((const __m256i*)p); }

// MathTables::FloatLength of eight lanes: the same single-precision
// operations in the same order.
AVX2 inline __m256i FloatLength8(__m256i dx, __m256i dy) {
    const __m256 s = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_mullo_epi32(dx, dx), _mm256_mullo_epi32(dy, dy)));
    const __m256 half = _mm256_mul_ps(_mm256_set1_ps(0.5f), s);
    const __m256i guess =
        _mm256_sub_epi32(_mm256_set1_epi32(0x5F3759DF), _mm256_srai_epi32(_mm256_castps_si256(s), 1));
    __m256 y = _mm256_castsi256_ps(guess);
    y = _mm256_mul_ps(y, _mm256_sub_ps(_mm256_set1_ps(1.5f), _mm256_mul_ps(_mm256_mul_ps(y, y), half)));
    const __m256 length = _mm256_div_ps(_mm256_set1_ps(1.0f), y);
    const __m256i inRange = _mm256_castps_si256(_mm256_and_ps(_mm256_cmp_ps(length, _mm256_set1_ps(2147483648.0f), _CMP_LT_OQ),
                                                              _mm256_cmp_ps(length, _mm256_set1_ps(-2147483648.0f), _CMP_GT_OQ)));
    const __m256i outside = _mm256_and_si256(_mm256_castps_si256(_mm256_cmp_ps(length, _mm256_setzero_ps(), _CMP_GT_OQ)),
                                             _mm256_set1_epi32(INT32_MAX));
    return _mm256_blendv_epi8(outside, _mm256_cvttps_epi32(length), inRange);
}

// Eight truncating divisions n / d, as WrapDiv, by multiplying by 1/d:
// lanes with d = 0 come out 0. n arrives also as two halves of doubles.
//
// Why it is exact: 1/d and the product are each rounded once, so the
// product is n/d within a hair over |n/d| * 2^-52, which is under 2^-20 / |d|
// as |n| <= 2^31. A quotient that is not whole lies at least 1/|d| from every
// integer, so the product truncates to the same integer. A whole
// quotient k may come out a hair short and truncate to one less than k in
// magnitude; then one more step away from zero times d gives back n exactly,
// which it never does otherwise (the 32-bit product then misses n by 1 to |d|).
// INT32_MIN / -1 converts to INT32_MIN, the wrapped result.
AVX2 inline __m256i Quotient8(__m256i n, __m256d nLow, __m256d nHigh, __m256i d, const double* inverse) {
    const __m128i low = _mm256_cvttpd_epi32(_mm256_mul_pd(nLow, _mm256_loadu_pd(inverse)));
    const __m128i high = _mm256_cvttpd_epi32(_mm256_mul_pd(nHigh, _mm256_loadu_pd(inverse + 4)));
    const __m256i q = _mm256_set_m128i(high, low);
    const __m256i away = _mm256_or_si256(_mm256_srai_epi32(_mm256_xor_si256(n, d), 31), _mm256_set1_epi32(1));
    const __m256i further = _mm256_add_epi32(q, away);
    const __m256i whole = _mm256_cmpeq_epi32(_mm256_mullo_epi32(further, d), n);
    const __m256i none = _mm256_cmpeq_epi32(d, _mm256_setzero_si256());
    return _mm256_andnot_si256(none, _mm256_blendv_epi8(q, further, whole));
}

// pos of end a minus pos of end b for eight beams, as x and y lanes: each
// joint's position read as one 64-bit word, then the pairs sorted out.
AVX2 inline void EndDifferences(const int32_t* pos, const int32_t* rowA, const int32_t* rowB, __m256i& dx,
                                __m256i& dy) {
    __m128i d[4];   // x, y of beams 2k and 2k + 1
    for (int32_t k = 0; k < 4; ++k) {
        const __m128i a = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(pos + rowA[2 * k])),
                                             _mm_loadl_epi64((const __m128i*)(pos + rowA[2 * k + 1])));
        const __m128i b = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(pos + rowB[2 * k])),
                                             _mm_loadl_epi64((const __m128i*)(pos + rowB[2 * k + 1])));
        d[k] = _mm_sub_epi32(a, b);
    }
    const __m256 first = _mm256_castsi256_ps(_mm256_set_m128i(d[2], d[0]));    // beams 0, 1 | 4, 5
    const __m256 second = _mm256_castsi256_ps(_mm256_set_m128i(d[3], d[1]));   // beams 2, 3 | 6, 7
    dx = _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
    dy = _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
}

// Eight x and eight y lanes stored as eight x, y pairs in lane order.
AVX2 inline void StorePairs(int32_t* to, __m256i x, __m256i y) {
    const __m256i low = _mm256_unpacklo_epi32(x, y);    // pairs 0, 1 | 4, 5
    const __m256i high = _mm256_unpackhi_epi32(x, y);   // pairs 2, 3 | 6, 7
    _mm256_store_si256((__m256i*)to, _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_store_si256((__m256i*)(to + 8), _mm256_permute2x128_si256(low, high, 0x31));
}

// The same for sixteen lanes.
AVX512 inline __m512i Load16(const int32_t* p) { return _mm512_loadu_si512((const void*)p); }

AVX512 inline __m512i FloatLength16(__m512i dx, __m512i dy) {
    const __m512 s = _mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_mullo_epi32(dx, dx), _mm512_mullo_epi32(dy, dy)));
    const __m512 half = _mm512_mul_ps(_mm512_set1_ps(0.5f), s);
    const __m512i guess =
        _mm512_sub_epi32(_mm512_set1_epi32(0x5F3759DF), _mm512_srai_epi32(_mm512_castps_si512(s), 1));
    __m512 y = _mm512_castsi512_ps(guess);
    y = _mm512_mul_ps(y, _mm512_sub_ps(_mm512_set1_ps(1.5f), _mm512_mul_ps(_mm512_mul_ps(y, y), half)));
    const __m512 length = _mm512_div_ps(_mm512_set1_ps(1.0f), y);
    const __mmask16 inRange = _mm512_cmp_ps_mask(length, _mm512_set1_ps(2147483648.0f), _CMP_LT_OQ) &
                              _mm512_cmp_ps_mask(length, _mm512_set1_ps(-2147483648.0f), _CMP_GT_OQ);
    const __mmask16 positive = _mm512_cmp_ps_mask(length, _mm512_setzero_ps(), _CMP_GT_OQ);
    const __m512i outside = _mm512_maskz_mov_epi32(positive, _mm512_set1_epi32(INT32_MAX));
    return _mm512_mask_blend_epi32(inRange, outside, _mm512_cvttps_epi32(length));
}

AVX512 inline __m512i Quotient16(__m512i n, __m512d nLow, __m512d nHigh, __m512i d, const double* inverse) {
    const __m256i low = _mm512_cvttpd_epi32(_mm512_mul_pd(nLow, _mm512_loadu_pd(inverse)));
    const __m256i high = _mm512_cvttpd_epi32(_mm512_mul_pd(nHigh, _mm512_loadu_pd(inverse + 8)));
    const __m512i q = _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
    const __m512i away = _mm512_or_si512(_mm512_srai_epi32(_mm512_xor_si512(n, d), 31), _mm512_set1_epi32(1));
    const __m512i further = _mm512_add_epi32(q, away);
    const __mmask16 whole = _mm512_cmpeq_epi32_mask(_mm512_mullo_epi32(further, d), n);
    return _mm512_maskz_mov_epi32(_mm512_test_epi32_mask(d, d), _mm512_mask_blend_epi32(whole, q, further));
}

AVX512 inline __m512i Join(__m256i low, __m256i high) {
    return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

AVX512 inline void StorePairs16(int32_t* to, __m512i x, __m512i y) {
    const __m512i low = _mm512_unpacklo_epi32(x, y);    // pairs 0, 1 | 4, 5 | 8, 9 | 12, 13
    const __m512i high = _mm512_unpackhi_epi32(x, y);   // pairs 2, 3 | 6, 7 | 10, 11 | 14, 15
    _mm512_store_si512((void*)to, _mm512_permutex2var_epi64(low, _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11), high));
    _mm512_store_si512((void*)(to + 16), _mm512_permutex2var_epi64(low, _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15), high));
}

}  // namespace

int32_t WideBeamLanesAvailable() {
    static const int32_t lanes = __builtin_cpu_supports("avx512f") ? 16 : (__builtin_cpu_supports("avx2") ? 8 : 0);
    return lanes;
}

void RefreshBeamPack(Structure& s, uint32_t beamTotal, uint32_t jointTotal, uint32_t anchors) {
    if (!PackFits(s, beamTotal, jointTotal, anchors)) PackBeams(s, beamTotal, jointTotal, anchors, s.pack);
}

AVX2 void WideBeams8(const Structure& s, uint32_t beamTotal, int32_t t, WideLanes& l) {
    const BeamPack& p = s.pack;
    const int32_t* jointWords = (const int32_t*)s.joints;
    const __m256i zero = _mm256_setzero_si256();
    for (uint32_t i = 0; i < beamTotal; i += 8) {
        const __m256i live = Load8(&p.live[i]);
        __m256i ex, ey;
        EndDifferences(jointWords + kPosX, &p.rowA[i], &p.rowB[i], ex, ey);
        ex = _mm256_srai_epi32(_mm256_add_epi32(ex, _mm256_set1_epi32(8)), 4);
        ey = _mm256_srai_epi32(_mm256_add_epi32(ey, _mm256_set1_epi32(8)), 4);
        const __m256i rest = Load8(&p.rest[i]);

        __m256i e = _mm256_sub_epi32(FloatLength8(ex, ey), rest);
        const __m256i slack = _mm256_and_si256(Load8(&p.pullOnly[i]), _mm256_cmpgt_epi32(zero, e));
        const __m256i quiet = _mm256_or_si256(slack, _mm256_xor_si256(live, _mm256_set1_epi32(-1)));
        const __m256i tension = _mm256_sub_epi32(e, _mm256_srai_epi32(_mm256_add_epi32(e, _mm256_set1_epi32(2)), 2));
        e = _mm256_blendv_epi8(e, tension, _mm256_cmpgt_epi32(e, zero));
        _mm256_store_si256((__m256i*)&l.strain[i], _mm256_andnot_si256(quiet, _mm256_abs_epi32(e)));
        const __m256i f = _mm256_mullo_epi32(Load8(&p.weight[i]), e);
        const __m256i fx = _mm256_andnot_si256(quiet, _mm256_mullo_epi32(f, ex));
        const __m256i fy = _mm256_andnot_si256(quiet, _mm256_mullo_epi32(f, ey));
        const __m256d fxLow = _mm256_cvtepi32_pd(_mm256_castsi256_si128(fx));
        const __m256d fxHigh = _mm256_cvtepi32_pd(_mm256_extracti128_si256(fx, 1));
        const __m256d fyLow = _mm256_cvtepi32_pd(_mm256_castsi256_si128(fy));
        const __m256d fyHigh = _mm256_cvtepi32_pd(_mm256_extracti128_si256(fy, 1));
        const __m256i ha = Load8(&p.halfA[i]);
        const __m256i hb = Load8(&p.halfB[i]);
        const __m256i push = _mm256_and_si256(live, _mm256_srai_epi32(_mm256_mullo_epi32(rest, _mm256_set1_epi32(t)), 13));

        _mm256_store_si256((__m256i*)&l.a[i], Load8(&p.a[i]));
        _mm256_store_si256((__m256i*)&l.b[i], Load8(&p.b[i]));
        StorePairs(&l.toA[2 * i], _mm256_sub_epi32(push, Quotient8(fx, fxLow, fxHigh, ha, &p.inverseA[i])),
                   _mm256_sub_epi32(zero, Quotient8(fy, fyLow, fyHigh, ha, &p.inverseA[i])));
        StorePairs(&l.toB[2 * i], _mm256_add_epi32(push, Quotient8(fx, fxLow, fxHigh, hb, &p.inverseB[i])),
                   Quotient8(fy, fyLow, fyHigh, hb, &p.inverseB[i]));
    }
}

AVX512 void WideBeams16(const Structure& s, uint32_t beamTotal, int32_t t, WideLanes& l) {
    const BeamPack& p = s.pack;
    const int32_t* pos = (const int32_t*)s.joints + kPosX;
    const __m512i zero = _mm512_setzero_si512();
    for (uint32_t i = 0; i < beamTotal; i += 16) {
        const __m512i liveWords = Load16(&p.live[i]);
        const __mmask16 live = _mm512_test_epi32_mask(liveWords, liveWords);
        __m256i x0, y0, x1, y1;
        EndDifferences(pos, &p.rowA[i], &p.rowB[i], x0, y0);
        EndDifferences(pos, &p.rowA[i + 8], &p.rowB[i + 8], x1, y1);
        const __m512i ex = _mm512_srai_epi32(_mm512_add_epi32(Join(x0, x1), _mm512_set1_epi32(8)), 4);
        const __m512i ey = _mm512_srai_epi32(_mm512_add_epi32(Join(y0, y1), _mm512_set1_epi32(8)), 4);
        const __m512i rest = Load16(&p.rest[i]);

        __m512i e = _mm512_sub_epi32(FloatLength16(ex, ey), rest);
        const __m512i pullOnly = Load16(&p.pullOnly[i]);
        const __mmask16 slack = _mm512_test_epi32_mask(pullOnly, pullOnly) & _mm512_cmplt_epi32_mask(e, zero);
        const __mmask16 acting = live & (__mmask16)~slack;
        const __m512i tension = _mm512_sub_epi32(e, _mm512_srai_epi32(_mm512_add_epi32(e, _mm512_set1_epi32(2)), 2));
        e = _mm512_mask_blend_epi32(_mm512_cmpgt_epi32_mask(e, zero), e, tension);
        _mm512_store_si512((void*)&l.strain[i], _mm512_maskz_abs_epi32(acting, e));
        const __m512i f = _mm512_mullo_epi32(Load16(&p.weight[i]), e);
        const __m512i fx = _mm512_maskz_mullo_epi32(acting, f, ex);
        const __m512i fy = _mm512_maskz_mullo_epi32(acting, f, ey);
        const __m512d fxLow = _mm512_cvtepi32_pd(_mm512_castsi512_si256(fx));
        const __m512d fxHigh = _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(fx, 1));
        const __m512d fyLow = _mm512_cvtepi32_pd(_mm512_castsi512_si256(fy));
        const __m512d fyHigh = _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(fy, 1));
        const __m512i ha = Load16(&p.halfA[i]);
        const __m512i hb = Load16(&p.halfB[i]);
        const __m512i push = _mm512_maskz_srai_epi32(live, _mm512_mullo_epi32(rest, _mm512_set1_epi32(t)), 13);

        _mm512_store_si512((void*)&l.a[i], Load16(&p.a[i]));
        _mm512_store_si512((void*)&l.b[i], Load16(&p.b[i]));
        StorePairs16(&l.toA[2 * i], _mm512_sub_epi32(push, Quotient16(fx, fxLow, fxHigh, ha, &p.inverseA[i])),
                     _mm512_sub_epi32(zero, Quotient16(fy, fyLow, fyHigh, ha, &p.inverseA[i])));
        StorePairs16(&l.toB[2 * i], _mm512_add_epi32(push, Quotient16(fx, fxLow, fxHigh, hb, &p.inverseB[i])),
                     Quotient16(fy, fyLow, fyHigh, hb, &p.inverseB[i]));
    }
}

#endif
