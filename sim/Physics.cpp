// The test run: one damped mass-spring step in integer arithmetic, the start
// of a run, and the stress evaluation that breaks beams. Every shift, rounding
// and order here decides which beams break.
#include <cstdint>

#include "base/Wrap32.h"
#include "sim/MathTables.h"
#include "sim/Quake.h"
#include "sim/SimContext.h"
#include "sim/Structure.h"

namespace {

// Runs a load test as a feedback loop. StartTest breaks overlong beams and sets the masses,
// StepReference then moves the joints and adds each working beam's strain to strainSum, and
// Evaluate turns that sum into an average stress once evalSteps reaches twenty. Beams over the
// limit break there, and the masses rebuilt by UpdateWeights shape the following steps.
const int32_t kGravity = 200;
const int32_t kEvaluationSteps = 20;

// Takes off 1/256, rounded to nearest: 1000 loses 1128 >> 8 = 4 and gives 996. Speeds from -128 to
// 127 no longer shrink.
inline int32_t Decay(int32_t v) { return WrapSub(v, WrapAdd(v, 128) >> 8); }

}  // namespace

void Structure::StartTest() {
    simulating = 1;
    stepCount = 0;
    BeamsChanged();
    // Beams that break at once must carry no mass from the first step.
    BreakOverlong();
    UpdateWeights();
}

void Structure::StepReference() {
    if (!simulating) return;
    stepCount = WrapAdd(stepCount, 1);

    // The anchors ride the shaking ground; stepCount already counts this step.
    MathTables* tables = quakeAmplitude != 0 && game ? game->Tables() : nullptr;
    const Vec2 q = tables ? QuakeOffsetFor(*tables, stepCount, quakeAmplitude) : Vec2{0, 0};
    const uint32_t anchors = anchorCount < jointCount ? anchorCount : jointCount;
    for (uint32_t i = 0; i < anchors; ++i) {
        joints[i].pos = Vec2{WrapAdd(joints[i].homePos.x, q.x), WrapAdd(joints[i].homePos.y, q.y)};
    }
    // The beam loop reads this snapshot, and positions move only after it, so a beam's stretch
    // does not depend on the beams handled before it.
    for (uint32_t i = 0; i < jointCount; ++i) joints[i].forcePos = joints[i].pos;

    // Wind reaches full strength over 256 steps. The ramp is read before it advances, so the first
    // step after Reset has no wind.
    const int32_t ramp = windRamp < 256 ? windRamp : 256;
    const int32_t t = WrapMul(wind, ramp) >> 8;
    windRamp = WrapAdd(windRamp, 1);

    for (uint32_t i = 0; i < jointCount; ++i) {
        joints[i].vel.y = WrapAdd(joints[i].vel.y, kGravity);
        joints[i].vel.x = WrapAdd(joints[i].vel.x, t);
    }

    for (uint32_t i = 0; i < beamCount; ++i) {
        Beam& beam = beams[i];
        if (beam.broken) continue;
        if (beam.jointA >= jointCount || beam.jointB >= jointCount || beam.material > 2) continue;
        Joint& a = joints[beam.jointA];
        Joint& b = joints[beam.jointB];

        const int32_t push = WrapMul(beam.restLength, t) >> 13;
        a.vel.x = WrapAdd(a.vel.x, push);
        b.vel.x = WrapAdd(b.vel.x, push);

        const int32_t ex = WrapAdd(WrapSub(a.forcePos.x, b.forcePos.x), 8) >> 4;
        const int32_t ey = WrapAdd(WrapSub(a.forcePos.y, b.forcePos.y), 8) >> 4;
        const int32_t length = MathTables::FloatLength(ex, ey);
        int32_t e = WrapSub(length, beam.restLength);
        // A slack cable leaves here, before strainSum, so it neither pushes nor builds up stress.
        if (!materials[beam.material].compressible && e < 0) continue;
        // A stretch of 10 acts as 10 - (12 >> 2) = 7; a stretch of 1 stays 1.
        if (e > 0) e = e - ((e + 2) >> 2);   // tension acts at about three quarters
        beam.strainSum = WrapAdd(beam.strainSum, e < 0 ? WrapNeg(e) : e);

        // Products wrap in 32 bits as on the target; a joint with no mass
        // cannot carry an intact beam, but is skipped rather than divided by.
        const int32_t f = WrapMul(beam.weight, e);
        // The offset is not divided by the length, so the pull scales with both stretch and
        // offset. End a gets it subtracted and end b added, which makes the two forces opposite.
        const int32_t fx = WrapMul(f, ex), fy = WrapMul(f, ey);
        const int32_t ha = WrapAdd(a.mass, 1) >> 1;
        if (ha != 0) {
            a.vel.x = WrapSub(a.vel.x, WrapDiv(fx, ha));
            a.vel.y = WrapSub(a.vel.y, WrapDiv(fy, ha));
        }
        const int32_t hb = WrapAdd(b.mass, 1) >> 1;
        if (hb != 0) {
            b.vel.x = WrapAdd(b.vel.x, WrapDiv(fx, hb));
            b.vel.y = WrapAdd(b.vel.y, WrapDiv(fy, hb));
        }
    }

    // Gravity, wind and beams have pushed the anchors too; clearing that before the move keeps
    // them where the ground put them.
    for (uint32_t i = 0; i < anchors; ++i) joints[i].vel = Vec2{0, 0};

    for (uint32_t i = 0; i < jointCount; ++i) {
        Joint& j = joints[i];
        j.vel.x = Decay(j.vel.x);
        j.pos.x = WrapAdd(j.pos.x, WrapAdd(j.vel.x, 256) >> 9);
        j.vel.y = Decay(j.vel.y);
        j.pos.y = WrapAdd(j.pos.y, WrapAdd(j.vel.y, 256) >> 9);
    }

    for (uint32_t i = 0; i < beamCount; ++i) {
        Beam& beam = beams[i];
        // Glow jumps to 256 times the stress and otherwise fades by 4 a step, so a stress of 12
        // holds it at 3072 until an evaluation lowers the stress.
        const int32_t peak = (int32_t)((uint32_t)beam.stress << 8);
        const int32_t faded = WrapSub(beam.glow, 4);
        beam.glow = peak > faded ? peak : faded;
        if (beam.glow < 0) beam.glow = 0;
    }

    evalSteps = WrapAdd(evalSteps, 1);
}

// Leaves the masses stale: the caller has to run UpdateWeights afterwards, as StartTest does. One
// crack is counted however many beams break.
void Structure::BreakOverlong() {
    bool found = false;
    for (uint32_t i = 0; i < beamCount; ++i) {
        Beam& beam = beams[i];
        if (beam.material > 2) continue;
        if ((materials[beam.material].maxLength << 5) < beam.restLength) {
            beam.broken = 1;
            BeamsChanged();
            found = true;
        }
    }
    if (found) sounds.cracks++;
}

void Structure::Evaluate() {
    if (evalSteps < kEvaluationSteps) return;
    if (beamCount == 0) return;

    // The limit tightens by 1 every four steps: 37 at step 100, and 12 from step 200 on.
    int32_t limit = 62 - (stepCount >> 2);
    if (limit < 12) limit = 12;

    lowestPeak = 100;
    int32_t sum = 0;
    bool creakUp = false, creakDown = false;
    for (uint32_t i = 0; i < beamCount; ++i) {
        Beam& beam = beams[i];
        beam.stress = beam.strainSum / evalSteps;
        // The limit is 12 by now, so a stress of 6 scores 50 percent. Breaking, further down, does
        // not wait for this step.
        if (stepCount > 1024) {
            const int32_t p = WrapMul(beam.stress, 100) / limit;
            if (p > beam.peakPercent) beam.peakPercent = p;
            if (beam.peakPercent < lowestPeak) lowestPeak = beam.peakPercent;
            const int32_t c = p < 0 ? 0 : (p > 100 ? 100 : p);
            if (c > highestPercent) highestPercent = c;
            sum += c;
            // Between 40 and 80 the flag keeps its state, so a beam hovering near one threshold
            // does not creak again and again.
            if (c > 80 && !beam.creaking) {
                beam.creaking = 1;
                creakUp = true;
            }
            if (c < 40 && beam.creaking) {
                beam.creaking = 0;
                creakDown = true;
            }
        }
        if (!beam.broken && beam.stress > limit) {
            beam.broken = 1;
            sounds.cracks++;
            // At once: the later beams of this pass and the next steps see the new masses.
            UpdateWeights();
        }
    }

    // StartTest sets stepCount back to 0 but keeps lastCreakStep, so the difference can be
    // negative in a new run.
    int32_t since = WrapSub(stepCount, lastCreakStep);
    if (since < 0) since = WrapNeg(since);
    if (since > 100) {
        if (creakUp) {
            lastCreakStep = stepCount;
            sounds.creaks++;
        } else if (creakDown) {
            lastCreakStep = stepCount;
            sounds.releases++;
        }
    }

    const int32_t average = (int32_t)((uint32_t)sum / beamCount);   // broken beams count too
    if (average > bestAverage) bestAverage = average;

    // Sum and count restart together, so the next average covers only its own steps.
    evalSteps = 0;
    for (uint32_t i = 0; i < beamCount; ++i) beams[i].strainSum = 0;
}
