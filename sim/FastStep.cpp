// The physics step as the game runs it: the same results as StepReference
// bit for bit, in fewer passes and with the beams' arithmetic four at a time.
//
// Why it may differ in form: every velocity change of a step is a wrapping
// 32-bit addition, and those commute, so gravity, wind and the beam forces
// may reach a velocity in any order. The anchors' velocities are zeroed at
// the end of every step, so nothing is added to them at all. The vector
// lanes do the scalar code's operations in its order: the same integer
// wraps, and IEEE single precision with its one rounding per operation.
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The eight-lane form is compiled for AVX2 on its own and chosen at run time
// on processors that have it; the rest of the game keeps the base x86-64 set.
#if defined(__SSE2__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define BEAMSET_WIDE_STEP 1
#include <immintrin.h>
#endif

#include "base/Wrap32.h"
#include "sim/MathTables.h"
#include "sim/FastStep.h"
#include "sim/Quake.h"
#include "sim/SimContext.h"
#include "sim/Structure.h"

namespace {

const int32_t kGravity = 200;
// Room for every beam, rounded up to whole vectors of four.
const int32_t kLanes = (Structure::kMaxBeams + 3) & ~3;

// A beam glows at its last evaluated stress and fades 4 a step below it.
inline void FadeGlow(Beam& beam) {
    const int32_t peak = (int32_t)((uint32_t)beam.stress << 8);
    const int32_t faded = WrapSub(beam.glow, 4);
    const int32_t glow = peak > faded ? peak : faded;
    beam.glow = glow > 0 ? glow : 0;
}

// The intact beams of one step, packed: the inputs of the force, then its
// results. A slack cable's lane comes out with no strain and no force.
struct BeamLanes {
    alignas(16) int32_t ex[kLanes];
    alignas(16) int32_t ey[kLanes];
    alignas(16) int32_t rest[kLanes];
    alignas(16) int32_t weight[kLanes];
    alignas(16) int32_t pullOnly[kLanes];   // all bits set for the cable
    alignas(16) int32_t strain[kLanes];
    // Half the masses of the ends, the divisors of the force; 0 for an
    // anchor or a joint without mass, whose velocity the force does not
    // change. Then the velocity changes: a loses qa, b gains qb.
    alignas(16) int32_t ha[kLanes];
    alignas(16) int32_t hb[kLanes];
    alignas(16) int32_t qax[kLanes];
    alignas(16) int32_t qay[kLanes];
    alignas(16) int32_t qbx[kLanes];
    alignas(16) int32_t qby[kLanes];
    uint16_t beam[kLanes];
    uint16_t a[kLanes];
    uint16_t b[kLanes];
};

#if defined(__SSE2__)

// The low 32 bits of each lane's product, as WrapMul (SSE2 has no pmulld).
inline __m128i MulLow(__m128i a, __m128i b) {
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// MathTables::FloatLength of four lanes.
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

void BeamForces(BeamLanes& l, uint32_t count) {
    for (uint32_t k = 0; k < count; k += 4) {
        const __m128i ex = _mm_load_si128((const __m128i*)&l.ex[k]);
        const __m128i ey = _mm_load_si128((const __m128i*)&l.ey[k]);
        __m128i e = _mm_sub_epi32(FloatLength4(ex, ey), _mm_load_si128((const __m128i*)&l.rest[k]));
        const __m128i slack =
            _mm_and_si128(_mm_load_si128((const __m128i*)&l.pullOnly[k]), _mm_cmplt_epi32(e, _mm_setzero_si128()));
        // Tension acts at about three quarters.
        const __m128i tension = _mm_sub_epi32(e, _mm_srai_epi32(_mm_add_epi32(e, _mm_set1_epi32(2)), 2));
        const __m128i stretched = _mm_cmpgt_epi32(e, _mm_setzero_si128());
        e = _mm_or_si128(_mm_and_si128(stretched, tension), _mm_andnot_si128(stretched, e));
        const __m128i sign = _mm_srai_epi32(e, 31);
        const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(e, sign), sign);
        _mm_store_si128((__m128i*)&l.strain[k], _mm_andnot_si128(slack, magnitude));
        const __m128i f = MulLow(_mm_load_si128((const __m128i*)&l.weight[k]), e);
        const __m128i fx = _mm_andnot_si128(slack, MulLow(f, ex));
        const __m128i fy = _mm_andnot_si128(slack, MulLow(f, ey));
        const __m128i ha = _mm_load_si128((const __m128i*)&l.ha[k]);
        const __m128i hb = _mm_load_si128((const __m128i*)&l.hb[k]);
        _mm_store_si128((__m128i*)&l.qax[k], Divide4(fx, ha));
        _mm_store_si128((__m128i*)&l.qay[k], Divide4(fy, ha));
        _mm_store_si128((__m128i*)&l.qbx[k], Divide4(fx, hb));
        _mm_store_si128((__m128i*)&l.qby[k], Divide4(fy, hb));
    }
}

// Wind, gravity, damping and the move of one free joint; forcePos keeps
// where the step found it.
inline void AdvanceJoint(Joint& j, __m128i pull) {
    const __m128i pos = _mm_loadl_epi64((const __m128i*)&j.pos);
    _mm_storel_epi64((__m128i*)&j.forcePos, pos);
    __m128i vel = _mm_add_epi32(_mm_loadl_epi64((const __m128i*)&j.vel), pull);
    vel = _mm_sub_epi32(vel, _mm_srai_epi32(_mm_add_epi32(vel, _mm_set1_epi32(128)), 8));
    _mm_storel_epi64((__m128i*)&j.vel, vel);
    const __m128i moved = _mm_add_epi32(pos, _mm_srai_epi32(_mm_add_epi32(vel, _mm_set1_epi32(256)), 9));
    _mm_storel_epi64((__m128i*)&j.pos, moved);
}

// AdvanceJoint of two joints side by side in one register. The joints lie
// 44 bytes apart, so each half is loaded and stored on its own, with the
// 64-bit moves that take any alignment.
inline __m128i LoadPair(const Vec2& a, const Vec2& b) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)&a), _mm_loadl_epi64((const __m128i*)&b));
}

inline void StorePair(Vec2& a, Vec2& b, __m128i v) {
    _mm_storel_epi64((__m128i*)&a, v);
    _mm_storel_epi64((__m128i*)&b, _mm_unpackhi_epi64(v, v));
}

inline void AdvanceJointPair(Joint& j, Joint& k, __m128i pull) {
    const __m128i pos = LoadPair(j.pos, k.pos);
    StorePair(j.forcePos, k.forcePos, pos);
    __m128i vel = _mm_add_epi32(LoadPair(j.vel, k.vel), pull);
    vel = _mm_sub_epi32(vel, _mm_srai_epi32(_mm_add_epi32(vel, _mm_set1_epi32(128)), 8));
    StorePair(j.vel, k.vel, vel);
    const __m128i moved = _mm_add_epi32(pos, _mm_srai_epi32(_mm_add_epi32(vel, _mm_set1_epi32(256)), 9));
    StorePair(j.pos, k.pos, moved);
}

#else

void BeamForces(BeamLanes& l, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) {
        int32_t e = WrapSub(MathTables::FloatLength(l.ex[k], l.ey[k]), l.rest[k]);
        if (l.pullOnly[k] && e < 0) {
            l.strain[k] = 0;
            l.qax[k] = l.qay[k] = l.qbx[k] = l.qby[k] = 0;
            continue;
        }
        if (e > 0) e = e - ((e + 2) >> 2);
        l.strain[k] = e < 0 ? WrapNeg(e) : e;
        const int32_t f = WrapMul(l.weight[k], e);
        const int32_t fx = WrapMul(f, l.ex[k]);
        const int32_t fy = WrapMul(f, l.ey[k]);
        const int32_t ha = l.ha[k], hb = l.hb[k];
        l.qax[k] = ha != 0 ? WrapDiv(fx, ha) : 0;
        l.qay[k] = ha != 0 ? WrapDiv(fy, ha) : 0;
        l.qbx[k] = hb != 0 ? WrapDiv(fx, hb) : 0;
        l.qby[k] = hb != 0 ? WrapDiv(fy, hb) : 0;
    }
}

#endif


#if defined(BEAMSET_WIDE_STEP)

// Every beam's share of a step, eight at a time, in beam order: no packing.
// A broken or invalid beam's lane comes out as nothing at all (no strain,
// no velocity change, ends at joint 0), so the scatter needs no test. The
// glow is left to the scatter, which has the beam in hand anyway.
struct WideLanes {
    alignas(32) int32_t strain[kLanes + 8];
    alignas(32) int32_t a[kLanes + 8];
    alignas(32) int32_t b[kLanes + 8];
    // What the beam adds to its ends' velocities: wind push and force.
    alignas(32) int32_t ax[kLanes + 8];
    alignas(32) int32_t ay[kLanes + 8];
    alignas(32) int32_t bx[kLanes + 8];
    alignas(32) int32_t by[kLanes + 8];
};

// Field positions in 32-bit words, for the gathers.
static_assert(sizeof(Beam) % 4 == 0 && sizeof(Joint) % 4 == 0, "gathers read whole words");
const int32_t kBeamWords = sizeof(Beam) / 4;
const int32_t kJointWords = sizeof(Joint) / 4;
const int32_t kJointA = offsetof(Beam, jointA) / 4, kJointB = offsetof(Beam, jointB) / 4;
const int32_t kRest = offsetof(Beam, restLength) / 4, kBroken = offsetof(Beam, broken) / 4;
const int32_t kMaterial = offsetof(Beam, material) / 4, kWeight = offsetof(Beam, weight) / 4;
const int32_t kPosX = offsetof(Joint, pos) / 4, kMass = offsetof(Joint, mass) / 4;
const int32_t kBrokenShift = (offsetof(Beam, broken) % 4) * 8;

__attribute__((target("avx2"))) inline __m256i Gather(const int32_t* base, __m256i index, __m256i mask) {
    return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), (const int*)base, index, mask, 4);
}

// x <= limit, unsigned, for limits below 2^31.
__attribute__((target("avx2"))) inline __m256i AtMost(__m256i x, int32_t limit) {
    return _mm256_cmpeq_epi32(_mm256_min_epu32(x, _mm256_set1_epi32(limit)), x);
}

// MathTables::FloatLength of eight lanes: the same single-precision
// operations in the same order (no fused multiply-add in this target).
__attribute__((target("avx2"))) inline __m256i FloatLength8(__m256i dx, __m256i dy) {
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

// Divide4 of eight lanes: truncating division through double precision,
// lanes with divisor 0 come out 0.
__attribute__((target("avx2"))) inline __m256i Divide8(__m256i n, __m256i d) {
    const __m256i none = _mm256_cmpeq_epi32(d, _mm256_setzero_si256());
    d = _mm256_sub_epi32(d, none);
    const __m128i low = _mm256_cvttpd_epi32(
        _mm256_div_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(n)), _mm256_cvtepi32_pd(_mm256_castsi256_si128(d))));
    const __m128i high = _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(n, 1)),
                                                           _mm256_cvtepi32_pd(_mm256_extracti128_si256(d, 1))));
    return _mm256_andnot_si256(none, _mm256_set_m128i(high, low));
}

// The beams' part of the step: validity, wind push, force, strain and
// the divisions by the ends' half masses, for every beam below beamTotal.
__attribute__((target("avx2"))) void WideBeams(const Structure& s, uint32_t beamTotal, uint32_t anchors, int32_t t,
                                               WideLanes& l) {
    const uint32_t jointTotal = s.jointCount < (uint32_t)Structure::kMaxJoints ? s.jointCount : Structure::kMaxJoints;
    const int32_t* beamWords = (const int32_t*)s.beams;
    const int32_t* jointWords = (const int32_t*)s.joints;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i pullOnlyOf = _mm256_setr_epi32(s.materials[0].compressible ? 0 : -1, s.materials[1].compressible ? 0 : -1,
                                                 s.materials[2].compressible ? 0 : -1, 0, 0, 0, 0, 0);
    const __m256i step = _mm256_set1_epi32(8 * kBeamWords);
    __m256i row = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(kBeamWords));
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (uint32_t i = 0; i < beamTotal; i += 8, row = _mm256_add_epi32(row, step)) {
        const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32((int32_t)(beamTotal - i)), lane);

        const __m256i ia = Gather(beamWords + kJointA, row, live);
        const __m256i ib = Gather(beamWords + kJointB, row, live);
        const __m256i material = Gather(beamWords + kMaterial, row, live);
        const __m256i broken =
            _mm256_and_si256(_mm256_srli_epi32(Gather(beamWords + kBroken, row, live), kBrokenShift), _mm256_set1_epi32(0xFF));
        __m256i valid = _mm256_and_si256(_mm256_cmpeq_epi32(broken, zero), live);
        if (jointTotal == 0) valid = zero;
        valid = _mm256_and_si256(valid, _mm256_and_si256(AtMost(ia, (int32_t)jointTotal - 1), AtMost(ib, (int32_t)jointTotal - 1)));
        valid = _mm256_and_si256(valid, AtMost(material, 2));

        const __m256i rowA = _mm256_mullo_epi32(ia, _mm256_set1_epi32(kJointWords));
        const __m256i rowB = _mm256_mullo_epi32(ib, _mm256_set1_epi32(kJointWords));
        const __m256i ex = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_sub_epi32(Gather(jointWords + kPosX, rowA, valid), Gather(jointWords + kPosX, rowB, valid)),
                             _mm256_set1_epi32(8)),
            4);
        const __m256i ey = _mm256_srai_epi32(_mm256_add_epi32(_mm256_sub_epi32(Gather(jointWords + kPosX + 1, rowA, valid),
                                                                               Gather(jointWords + kPosX + 1, rowB, valid)),
                                                              _mm256_set1_epi32(8)),
                                             4);
        const __m256i rest = Gather(beamWords + kRest, row, valid);
        const __m256i weight = Gather(beamWords + kWeight, row, valid);
        const __m256i pullOnly = _mm256_permutevar8x32_epi32(pullOnlyOf, material);

        __m256i e = _mm256_sub_epi32(FloatLength8(ex, ey), rest);
        const __m256i slack = _mm256_and_si256(pullOnly, _mm256_cmpgt_epi32(zero, e));
        const __m256i quiet = _mm256_or_si256(slack, _mm256_xor_si256(valid, _mm256_set1_epi32(-1)));
        const __m256i tension = _mm256_sub_epi32(e, _mm256_srai_epi32(_mm256_add_epi32(e, _mm256_set1_epi32(2)), 2));
        e = _mm256_blendv_epi8(e, tension, _mm256_cmpgt_epi32(e, zero));
        _mm256_store_si256((__m256i*)&l.strain[i], _mm256_andnot_si256(quiet, _mm256_abs_epi32(e)));
        const __m256i f = _mm256_mullo_epi32(weight, e);
        const __m256i fx = _mm256_andnot_si256(quiet, _mm256_mullo_epi32(f, ex));
        const __m256i fy = _mm256_andnot_si256(quiet, _mm256_mullo_epi32(f, ey));

        // Half masses; an anchor's velocity is not changed by the force.
        const __m256i one = _mm256_set1_epi32(1);
        const __m256i anchorLimit = _mm256_set1_epi32((int32_t)anchors - 1);
        const __m256i freeA = _mm256_cmpgt_epi32(ia, anchorLimit);
        const __m256i freeB = _mm256_cmpgt_epi32(ib, anchorLimit);
        const __m256i ha = _mm256_and_si256(
            freeA, _mm256_srai_epi32(_mm256_add_epi32(Gather(jointWords + kMass, rowA, valid), one), 1));
        const __m256i hb = _mm256_and_si256(
            freeB, _mm256_srai_epi32(_mm256_add_epi32(Gather(jointWords + kMass, rowB, valid), one), 1));
        const __m256i push = _mm256_and_si256(valid, _mm256_srai_epi32(_mm256_mullo_epi32(rest, _mm256_set1_epi32(t)), 13));

        _mm256_store_si256((__m256i*)&l.a[i], _mm256_and_si256(valid, ia));
        _mm256_store_si256((__m256i*)&l.b[i], _mm256_and_si256(valid, ib));
        _mm256_store_si256((__m256i*)&l.ax[i], _mm256_sub_epi32(push, Divide8(fx, ha)));
        _mm256_store_si256((__m256i*)&l.ay[i], _mm256_sub_epi32(zero, Divide8(fy, ha)));
        _mm256_store_si256((__m256i*)&l.bx[i], _mm256_add_epi32(push, Divide8(fx, hb)));
        _mm256_store_si256((__m256i*)&l.by[i], Divide8(fy, hb));
    }
}

void StepBeamsWide(Structure& s, uint32_t beamTotal, uint32_t anchors, int32_t t) {
    WideLanes lanes;
    WideBeams(s, beamTotal, anchors, t, lanes);
    Joint* joints = s.joints;
    for (uint32_t i = 0; i < beamTotal; ++i) {
        Beam& beam = s.beams[i];
        FadeGlow(beam);
        beam.strainSum = WrapAdd(beam.strainSum, lanes.strain[i]);
        Joint& a = joints[lanes.a[i]];
        a.vel.x = WrapAdd(a.vel.x, lanes.ax[i]);
        a.vel.y = WrapAdd(a.vel.y, lanes.ay[i]);
        Joint& b = joints[lanes.b[i]];
        b.vel.x = WrapAdd(b.vel.x, lanes.bx[i]);
        b.vel.y = WrapAdd(b.vel.y, lanes.by[i]);
    }
}

bool gWideAllowed = true;

bool UseWideStep() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available && gWideAllowed;
}

#endif

// The end of every step: the anchors hold still where the step put them,
// the free joints take their velocities.
void MoveJoints(Structure& s, uint32_t anchors, int32_t t) {
    Joint* joints = s.joints;
    const uint32_t jointCount = s.jointCount;
    for (uint32_t i = 0; i < anchors; ++i) {
        joints[i].forcePos = joints[i].pos;
        joints[i].vel = Vec2{0, 0};
    }
#if defined(__SSE2__)
    const __m128i pull = _mm_setr_epi32(t, kGravity, t, kGravity);
    uint32_t i = anchors;
    for (; i + 1 < jointCount; i += 2) AdvanceJointPair(joints[i], joints[i + 1], pull);
    if (i < jointCount) AdvanceJoint(joints[i], pull);
#else
    auto Decay = [](int32_t v) { return WrapSub(v, WrapAdd(v, 128) >> 8); };
    for (uint32_t i = anchors; i < jointCount; ++i) {
        Joint& j = joints[i];
        j.forcePos = j.pos;
        j.vel.x = Decay(WrapAdd(j.vel.x, t));
        j.pos.x = WrapAdd(j.pos.x, WrapAdd(j.vel.x, 256) >> 9);
        j.vel.y = Decay(WrapAdd(j.vel.y, kGravity));
        j.pos.y = WrapAdd(j.pos.y, WrapAdd(j.vel.y, 256) >> 9);
    }
#endif
}

}  // namespace

bool AllowWideStep(bool allowed) {
#if defined(BEAMSET_WIDE_STEP)
    gWideAllowed = allowed;
    return allowed && UseWideStep();
#else
    (void)allowed;
    return false;
#endif
}

void Structure::Step() {
    if (!simulating) return;
    stepCount = WrapAdd(stepCount, 1);

    MathTables* tables = quakeAmplitude != 0 && game ? game->Tables() : nullptr;
    const Vec2 q = tables ? QuakeOffsetFor(*tables, stepCount, quakeAmplitude) : Vec2{0, 0};
    const uint32_t anchors = anchorCount < jointCount ? anchorCount : jointCount;
    for (uint32_t i = 0; i < anchors; ++i) {
        joints[i].pos = Vec2{WrapAdd(joints[i].homePos.x, q.x), WrapAdd(joints[i].homePos.y, q.y)};
    }

    const int32_t ramp = windRamp < 256 ? windRamp : 256;
    const int32_t t = WrapMul(wind, ramp) >> 8;
    windRamp = WrapAdd(windRamp, 1);

    const uint32_t beamTotal = beamCount < (uint32_t)kMaxBeams ? beamCount : (uint32_t)kMaxBeams;
#if defined(BEAMSET_WIDE_STEP)
    if (UseWideStep()) {
        StepBeamsWide(*this, beamTotal, anchors, t);
        MoveJoints(*this, anchors, t);
        evalSteps = WrapAdd(evalSteps, 1);
        return;
    }
#endif
    // Gather: the beams read pos, which is this step's forcePos until the
    // joints move at the end.
    BeamLanes lanes;
    uint32_t count = 0;
    for (uint32_t i = 0; i < beamTotal; ++i) {
        Beam& beam = beams[i];
        FadeGlow(beam);

        if (beam.broken) continue;
        const uint32_t ia = beam.jointA, ib = beam.jointB;
        if (ia >= jointCount || ib >= jointCount || beam.material > 2) continue;
        Joint& a = joints[ia];
        Joint& b = joints[ib];
        if (t != 0) {
            const int32_t push = WrapMul(beam.restLength, t) >> 13;
            a.vel.x = WrapAdd(a.vel.x, push);
            b.vel.x = WrapAdd(b.vel.x, push);
        }
        lanes.ex[count] = WrapAdd(WrapSub(a.pos.x, b.pos.x), 8) >> 4;
        lanes.ey[count] = WrapAdd(WrapSub(a.pos.y, b.pos.y), 8) >> 4;
        lanes.rest[count] = beam.restLength;
        lanes.weight[count] = beam.weight;
        lanes.pullOnly[count] = materials[beam.material].compressible ? 0 : -1;
        lanes.ha[count] = ia >= anchors ? WrapAdd(a.mass, 1) >> 1 : 0;
        lanes.hb[count] = ib >= anchors ? WrapAdd(b.mass, 1) >> 1 : 0;
        lanes.beam[count] = (uint16_t)i;
        lanes.a[count] = (uint16_t)ia;
        lanes.b[count] = (uint16_t)ib;
        ++count;
    }
    // The last vector's spare lanes compute on zeros and are never read.
    for (uint32_t k = count; k < ((count + 3) & ~3u); ++k) {
        lanes.ex[k] = lanes.ey[k] = lanes.rest[k] = lanes.weight[k] = lanes.pullOnly[k] = 0;
        lanes.ha[k] = lanes.hb[k] = 0;
    }

    BeamForces(lanes, count);

    // Scatter: the velocity changes of anchors and of joints without mass
    // (which cannot carry an intact beam, but are skipped rather than
    // divided by) came out 0.
    for (uint32_t k = 0; k < count; ++k) {
        beams[lanes.beam[k]].strainSum = WrapAdd(beams[lanes.beam[k]].strainSum, lanes.strain[k]);
        Joint& a = joints[lanes.a[k]];
        Joint& b = joints[lanes.b[k]];
        a.vel.x = WrapSub(a.vel.x, lanes.qax[k]);
        a.vel.y = WrapSub(a.vel.y, lanes.qay[k]);
        b.vel.x = WrapAdd(b.vel.x, lanes.qbx[k]);
        b.vel.y = WrapAdd(b.vel.y, lanes.qby[k]);
    }

    MoveJoints(*this, anchors, t);
    evalSteps = WrapAdd(evalSteps, 1);
}
