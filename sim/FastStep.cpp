// The physics step as the game runs it: the same results as StepReference
// bit for bit, in fewer passes and with the beams' arithmetic four, eight or
// sixteen at a time (WideBeams.h).
//
// Why it may differ in form: every velocity change of a step is a wrapping
// 32-bit addition, and those commute, so gravity, wind and the beam forces
// may reach a velocity in any order. The anchors' velocities are zeroed at
// the end of every step, so whatever reaches them does not matter. The vector
// lanes do the scalar code's operations in its order: the same integer
// wraps, and IEEE single precision with its one rounding per operation.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/Wrap32.h"
#include "sim/MathTables.h"
#include "sim/FastStep.h"
#include "sim/Lanes4.h"
#include "sim/Quake.h"
#include "sim/SimContext.h"
#include "sim/Structure.h"
#include "sim/WideBeams.h"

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

// The beams eight or sixteen at a time, then their results added in beam
// order: glow, strain sums and the ends' velocities.
void StepBeamsWide(Structure& s, int32_t width, uint32_t beamTotal, uint32_t anchors, int32_t t) {
    const uint32_t jointTotal = s.jointCount < (uint32_t)Structure::kMaxJoints ? s.jointCount : Structure::kMaxJoints;
    RefreshBeamPack(s, beamTotal, jointTotal, anchors);
    WideLanes lanes;
    if (width == 16)
        WideBeams16(s, beamTotal, t, lanes);
    else
        WideBeams8(s, beamTotal, t, lanes);
    Joint* joints = s.joints;
    for (uint32_t i = 0; i < beamTotal; ++i) {
        Beam& beam = s.beams[i];
        FadeGlow(beam);
        beam.strainSum = WrapAdd(beam.strainSum, lanes.strain[i]);
        Vec2& a = joints[lanes.a[i]].vel;
        _mm_storel_epi64((__m128i*)&a, _mm_add_epi32(_mm_loadl_epi64((const __m128i*)&a),
                                                     _mm_loadl_epi64((const __m128i*)&lanes.toA[2 * i])));
        Vec2& b = joints[lanes.b[i]].vel;
        _mm_storel_epi64((__m128i*)&b, _mm_add_epi32(_mm_loadl_epi64((const __m128i*)&b),
                                                     _mm_loadl_epi64((const __m128i*)&lanes.toB[2 * i])));
    }
}

int32_t gLaneLimit = 16;

// The lanes of the wide form that runs, 0 for the narrow one.
int32_t WideStepWidth() {
    const int32_t available = WideBeamLanesAvailable();
    return available <= gLaneLimit ? available : (gLaneLimit >= 8 && available >= 8 ? 8 : 0);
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

int32_t LimitStepLanes(int32_t lanes) {
#if defined(BEAMSET_WIDE_STEP)
    gLaneLimit = lanes;
    const int32_t width = WideStepWidth();
    return width ? width : 4;
#else
    (void)lanes;
    return 4;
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
    if (const int32_t width = WideStepWidth()) {
        StepBeamsWide(*this, width, beamTotal, anchors, t);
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
