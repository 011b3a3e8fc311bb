// The physics step: gravity, decay, springs in tension and compression, the
// cable, wind and its fade-in, glow, the start of a run, ground shaking, and a
// small bridge checked step by step against the formulas.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/MathTables.h"
#include "sim/Quake.h"
#include "sim/Structure.h"
#include "tests/StructureBuilder.h"

namespace {

int32_t Decayed(int32_t v) { return v - ((v + 128) >> 8); }

TEST(PhysicsTest, StepDoesNothingWhileBuilding) {
    StructureRig rig;
    BuildBridge(rig);
    rig.s->Step();
    EXPECT_EQ(rig.s->stepCount, 0);
    EXPECT_EQ(rig.s->evalSteps, 0);
    EXPECT_EQ(rig.s->joints[3].vel.y, 0);
}

// On the grid every spring starts exactly at its rest length and the free
// joints move together, so the first steps are gravity and decay alone:
// 200 - ((200 + 128) >> 8) = 199, then 399 - 2 = 397, 597 - 2 = 595, 795 - 3 = 792.
TEST(PhysicsTest, FirstStepsOfABridgeAreGravityAndDecay) {
    StructureRig rig;
    BuildBridge(rig);
    rig.s->StartTest();
    const int32_t vel[] = {199, 397, 595, 792};
    const int32_t drop[] = {0, 1, 2, 4};   // (v + 256) >> 9, summed
    for (int32_t step = 0; step < 4; ++step) {
        rig.s->Step();
        for (uint32_t i = 0; i < rig.s->jointCount; ++i) {
            const Joint& j = rig.s->joints[i];
            const bool anchor = i < rig.s->anchorCount;
            EXPECT_EQ(j.vel.x, 0) << i;
            EXPECT_EQ(j.vel.y, anchor ? 0 : vel[step]) << "joint " << i << " step " << step + 1;
            EXPECT_EQ(j.pos.y - j.homePos.y, anchor ? 0 : drop[step]) << "joint " << i << " step " << step + 1;
        }
        for (uint32_t b = 0; b < rig.s->beamCount; ++b) EXPECT_EQ(rig.s->beams[b].strainSum, 0) << b;
    }
    EXPECT_EQ(rig.s->stepCount, 4);
    EXPECT_EQ(rig.s->evalSteps, 4);
}

// One step worked out from the formulas, in 64-bit arithmetic, with no
// wind and no shaking: the state after the step for every joint.
struct Expected {
    int64_t vx, vy, px, py;
};

std::vector<Expected> WorkedStep(const Structure& s) {
    std::vector<Expected> j(s.jointCount);
    std::vector<int64_t> fx(s.jointCount), fy(s.jointCount);
    for (uint32_t i = 0; i < s.jointCount; ++i) {
        const Joint& k = s.joints[i];
        j[i] = Expected{k.vel.x, k.vel.y, k.pos.x, k.pos.y};
        if (i < s.anchorCount) j[i].px = k.homePos.x, j[i].py = k.homePos.y;
        fx[i] = j[i].px;
        fy[i] = j[i].py;
        j[i].vy += 200;
    }
    for (uint32_t b = 0; b < s.beamCount; ++b) {
        const Beam& beam = s.beams[b];
        if (beam.broken) continue;
        const uint32_t A = beam.jointA, B = beam.jointB;
        const int64_t ex = (fx[A] - fx[B] + 8) >> 4, ey = (fy[A] - fy[B] + 8) >> 4;
        int64_t e = MathTables::FloatLength((int32_t)ex, (int32_t)ey) - beam.restLength;
        if (beam.material == 2 && e < 0) continue;
        if (e > 0) e -= (e + 2) >> 2;
        const int64_t f = beam.weight * e;
        const int64_t hA = (s.joints[A].mass + 1) >> 1, hB = (s.joints[B].mass + 1) >> 1;
        j[A].vx -= f * ex / hA;
        j[A].vy -= f * ey / hA;
        j[B].vx += f * ex / hB;
        j[B].vy += f * ey / hB;
    }
    for (uint32_t i = 0; i < s.jointCount; ++i) {
        if (i < s.anchorCount) j[i].vx = j[i].vy = 0;
        j[i].vx -= (j[i].vx + 128) >> 8;
        j[i].px += (j[i].vx + 256) >> 9;
        j[i].vy -= (j[i].vy + 128) >> 8;
        j[i].py += (j[i].vy + 256) >> 9;
    }
    return j;
}

void ExpectStepAsWorked(Structure& s, const char* what) {
    const std::vector<Expected> expected = WorkedStep(s);
    s.Step();
    for (uint32_t i = 0; i < s.jointCount; ++i) {
        EXPECT_EQ(s.joints[i].vel.x, expected[i].vx) << what << " joint " << i;
        EXPECT_EQ(s.joints[i].vel.y, expected[i].vy) << what << " joint " << i;
        EXPECT_EQ(s.joints[i].pos.x, expected[i].px) << what << " joint " << i;
        EXPECT_EQ(s.joints[i].pos.y, expected[i].py) << what << " joint " << i;
    }
}

// Runs ticks of 10 steps with an evaluation after each, as the world does,
// until the step count reaches last; notes the step at which each beam broke.
void RunTicks(Structure& s, int32_t last, int32_t* brokeAt) {
    while (s.stepCount < last) {
        s.Step();
        if (s.stepCount % 10 != 0) continue;
        s.Evaluate();
        for (uint32_t b = 0; b < s.beamCount; ++b)
            if (s.beams[b].broken && brokeAt[b] == 0) brokeAt[b] = s.stepCount;
    }
}

struct JointState {
    int32_t velX, velY, posX, posY;
};

void ExpectJoints(const Structure& s, const JointState* expected, const char* what) {
    for (uint32_t i = 2; i < s.jointCount; ++i) {
        const Joint& j = s.joints[i];
        const JointState& e = expected[i - 2];
        EXPECT_EQ(j.vel.x, e.velX) << what << " joint " << i;
        EXPECT_EQ(j.vel.y, e.velY) << what << " joint " << i;
        EXPECT_EQ(j.pos.x, e.posX) << what << " joint " << i;
        EXPECT_EQ(j.pos.y, e.posY) << what << " joint " << i;
    }
}

// Left alone, the bridge stands: nothing breaks in 600 steps and it ends in
// exact figures that any change of rounding moves.
TEST(PhysicsTest, BridgeStandsAndEndsInExactFigures) {
    StructureRig rig;
    BuildBridge(rig);
    Structure& s = *rig.s;
    s.StartTest();
    int32_t brokeAt[12] = {};
    RunTicks(s, 600, brokeAt);
    for (uint32_t b = 0; b < s.beamCount; ++b) EXPECT_EQ(brokeAt[b], 0) << b;
    EXPECT_EQ(rig.Effects(1), 0u);
    // vel.x, vel.y, pos.x, pos.y of the free joints 2 to 6: they sag a few
    // units and still sway.
    const JointState golden[5] = {
        {-922, 1231, 8180, 25}, {-2154, -1765, 16393, 84}, {-21, -811, 24588, 51},
        {2084, -535, 12315, -8132}, {1052, 2474, 20471, -8122},
    };
    ExpectJoints(s, golden, "standing");
    const int32_t stress[12] = {0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 1, 0};
    for (uint32_t b = 0; b < s.beamCount; ++b) EXPECT_EQ(s.beams[b].stress, stress[b]) << b;
}

// A bridge struck in its first step (two joints pushed off their places):
// the springs answer with forces, the first steps follow the formulas, and
// the blow later breaks part of it at exact steps.
TEST(PhysicsTest, StruckBridgeFollowsTheFormulasThenBreaksAtExactSteps) {
    StructureRig rig;
    BuildBridge(rig);
    Structure& s = *rig.s;
    s.StartTest();
    s.joints[3].pos.x += 700;
    s.joints[3].pos.y += 900;
    s.joints[5].pos.x -= 300;
    ExpectStepAsWorked(s, "step 1");
    // The struck joint is pulled back up and left by its stretched beams.
    EXPECT_LT(s.joints[3].vel.y, 199);
    EXPECT_LT(s.joints[3].vel.x, 0);
    EXPECT_GT(s.beams[1].strainSum, 0);
    for (int32_t step = 2; step <= 5; ++step) ExpectStepAsWorked(s, "later step");

    int32_t brokeAt[12] = {};
    RunTicks(s, 600, brokeAt);
    const int32_t expectedBreaks[12] = {180, 0, 200, 200, 0, 0, 180, 0, 0, 220, 0, 0};
    for (uint32_t b = 0; b < s.beamCount; ++b) EXPECT_EQ(brokeAt[b], expectedBreaks[b]) << b;
    EXPECT_EQ(rig.Effects(1), 5u);
    const JointState golden[5] = {
        {-1254, 56214, 14846, 10790}, {8534, 22793, 20079, 16941}, {4927, 59167, 32727, 52139},
        {-5910, 38068, 14684, 1562}, {18115, 15283, 20186, 7878},
    };
    ExpectJoints(s, golden, "struck");
}

TEST(PhysicsTest, TensionActsAtThreeQuartersAndTheCableNeverPushes) {
    // Both ends anchored: the strain of one step is the acting extension.
    struct Case {
        int32_t material, extension, strain;
    } cases[] = {
        {0, 10, 7}, {0, -10, 10}, {1, 1, 1}, {1, 2, 1}, {1, 3, 2}, {0, -1, 1}, {0, 0, 0},
        {2, 10, 7}, {2, -10, 0}, {2, -1, 0},
    };
    for (const Case& c : cases) {
        StructureRig rig;
        AddAnchor(*rig.s, Px(0, 0));
        AddAnchor(*rig.s, Px(20, 0));
        ASSERT_TRUE(rig.s->AddBeam(0, 1, c.material));
        rig.s->Reset();
        rig.s->StartTest();
        const int32_t length = MathTables::FloatLength(-640, 0);
        rig.s->beams[0].restLength = length - c.extension;
        rig.s->Step();
        EXPECT_EQ(rig.s->beams[0].strainSum, c.strain) << "material " << c.material << " e " << c.extension;
    }
}

TEST(PhysicsTest, SpringForceOnAFreeEnd) {
    // Anchor at 0, free joint 20 pixels right; the beam is stretched by 10
    // (acting 7) or compressed by 10 (acting 10), or a compressed cable.
    struct Case {
        int32_t material, extension, acting;
    } cases[] = {{0, 10, 7}, {0, -10, -10}, {2, -10, 0}};
    for (const Case& c : cases) {
        StructureRig rig;
        AddAnchor(*rig.s, Px(0, 0));
        rig.At(20, 0);
        ASSERT_TRUE(rig.s->AddBeam(0, 1, c.material));
        rig.s->StartTest();
        const int32_t length = MathTables::FloatLength(-640, 0);
        rig.s->beams[0].restLength = length - c.extension;
        rig.s->UpdateWeights();
        const int32_t weight = rig.s->beams[0].weight;
        const int32_t half = (rig.s->joints[1].mass + 1) >> 1;
        rig.s->Step();
        // ex = (0 - 10240 + 8) >> 4 = -640; joint B gains f * ex / hB.
        const int32_t vx = Decayed(weight * c.acting * -640 / half);
        EXPECT_EQ(rig.s->joints[1].vel.x, vx) << c.material << " " << c.extension;
        EXPECT_EQ(rig.s->joints[1].vel.y, 199);
        if (c.acting == 0) {
            EXPECT_EQ(rig.s->joints[1].vel.x, 0);
        }
    }
}

TEST(PhysicsTest, WindFadesInOverTheFirst256Steps) {
    StructureRig rig;
    rig.At(0, 0);   // a free joint with no beam: falls and drifts
    rig.s->StartTest();
    rig.s->wind = 64;
    int32_t v = 0;
    for (int32_t step = 1; step <= 300; ++step) {
        rig.s->Step();
        const int32_t ramp = step - 1 < 256 ? step - 1 : 256;
        const int32_t t = (64 * ramp) >> 8;
        v = Decayed(v + t);
        ASSERT_EQ(rig.s->joints[0].vel.x, v) << step;
        if (step == 1) {
            EXPECT_EQ(v, 0);
        }
        if (step == 5) {
            EXPECT_EQ(t, 1);
        }
    }
    EXPECT_EQ(rig.s->windRamp, 300);
}

TEST(PhysicsTest, WindPushesBeamsByTheirLength) {
    StructureRig rig;
    rig.At(0, 0);
    rig.At(32, 0);   // 1024 long in 1/32 pixel
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 1));
    rig.s->StartTest();
    rig.s->wind = -60;
    rig.s->windRamp = 256;
    const int32_t rest = rig.s->beams[0].restLength;
    rig.s->Step();
    const int32_t expected = Decayed(-60 + ((rest * -60) >> 13));
    EXPECT_EQ(rig.s->joints[0].vel.x, expected);
    EXPECT_EQ(rig.s->joints[1].vel.x, expected);
    EXPECT_EQ(expected, Decayed(-60 - 8));
}

TEST(PhysicsTest, AFreeJointFallsAtAboutOneHundredUnitsPerStep) {
    StructureRig rig;
    AddAnchor(*rig.s, Px(0, 0));
    rig.At(20, 0);
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
    rig.s->StartTest();
    rig.s->beams[0].broken = 1;   // its only beam failed
    rig.s->UpdateWeights();
    EXPECT_EQ(rig.s->joints[1].mass, 0);
    for (int32_t i = 0; i < 4000; ++i) rig.s->Step();
    // The fixed point of v + 200 - ((v + 328) >> 8).
    EXPECT_EQ(rig.s->joints[1].vel.y, 50872);
    const int32_t y = rig.s->joints[1].pos.y;
    rig.s->Step();
    EXPECT_EQ(rig.s->joints[1].pos.y - y, 99);
    EXPECT_EQ(rig.s->joints[0].pos.y, 0);   // the anchor stays
    EXPECT_EQ(rig.s->joints[0].vel.y, 0);
}

TEST(PhysicsTest, GlowJumpsToStressAndFadesByFourPerStep) {
    const int32_t cases[][3] = {
        // stress, glow before, glow after
        {3, 1000, 996}, {3, 770, 768}, {0, 2, 0}, {0, 3072, 3068}, {10, 0, 2560},
    };
    for (const auto& c : cases) {
        StructureRig rig;
        AddAnchor(*rig.s, Px(0, 0));
        AddAnchor(*rig.s, Px(20, 0));
        ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
        rig.s->StartTest();
        rig.s->beams[0].broken = 1;   // broken beams fade too
        rig.s->beams[0].stress = c[0];
        rig.s->beams[0].glow = c[1];
        rig.s->Step();
        EXPECT_EQ(rig.s->beams[0].glow, c[2]) << c[0] << " " << c[1];
    }
}

TEST(PhysicsTest, StartTestBreaksOverlongBeamsWithOneCrack) {
    StructureRig rig;
    AddAnchor(*rig.s, Px(0, 0));
    rig.At(36, 0);
    rig.At(0, 36);
    rig.At(100, 0);
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
    ASSERT_TRUE(rig.s->AddBeam(0, 2, 1));
    ASSERT_TRUE(rig.s->AddBeam(0, 3, 2));   // 100 pixels: too long for a cable
    ASSERT_TRUE(rig.s->AddBeam(1, 2, 0));   // about 51 pixels: too long
    rig.s->Reset();
    rig.s->stepCount = 77;
    rig.s->StartTest();
    EXPECT_EQ(rig.s->simulating, 1);
    EXPECT_EQ(rig.s->stepCount, 0);
    EXPECT_EQ(rig.Effects(1), 1u);
    const uint8_t broken[] = {0, 0, 1, 1};
    for (int32_t b = 0; b < 4; ++b) EXPECT_EQ(rig.s->beams[b].broken, broken[b]) << b;
    EXPECT_EQ(rig.s->joints[3].mass, 0);   // weights follow at once
    EXPECT_EQ(rig.s->joints[1].mass, rig.s->beams[0].weight);

    // Nothing too long: no crack.
    StructureRig quiet;
    BuildBridge(quiet);
    quiet.s->StartTest();
    EXPECT_EQ(quiet.Effects(1), 0u);
}

TEST(PhysicsTest, ExtremeExtensionsWrapWithoutTrapping) {
    StructureRig rig;
    AddAnchor(*rig.s, Px(0, 0));
    rig.At(20, 0);
    rig.At(20, 20);
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
    ASSERT_TRUE(rig.s->AddBeam(1, 2, 2));
    rig.s->StartTest();
    rig.s->joints[1].pos = Vec2{INT32_MAX - 5, INT32_MIN + 5};
    rig.s->joints[2].vel = Vec2{INT32_MAX, INT32_MIN};
    for (int32_t i = 0; i < 50; ++i) rig.s->Step();
    EXPECT_EQ(rig.s->stepCount, 50);
}

TEST(PhysicsTest, QuakeEnvelopeStartsLateHoldsAndDiesAway) {
    MathTables* tables = new MathTables;
    const int32_t amplitude = 1000;
    const int32_t envelope[][2] = {
        {0, 0}, {1000, 0}, {1024, 0}, {1025, 1}, {1152, 128}, {1279, 255}, {1280, 256},
        {2048, 256}, {2176, 128}, {2303, 1}, {2304, 0}, {5000, 0},
    };
    for (const auto& c : envelope) {
        const int32_t step = c[0], g = (amplitude * c[1]) >> 8;
        const Vec2 q = QuakeOffsetFor(*tables, step, amplitude);
        EXPECT_EQ(q.x, (g * tables->SineTable[(4 * step) & 1023]) >> 8) << step;
        EXPECT_EQ(q.y, (g * tables->SineTable[((4 * step * 263) >> 8) & 1023]) >> 9) << step;
        if (c[1] == 0) {
            EXPECT_EQ(q.x, 0) << step;
            EXPECT_EQ(q.y, 0) << step;
        }
    }
    // At step 1344 (4c = 5376, index 256) the horizontal shake is at its peak.
    EXPECT_EQ(QuakeOffsetFor(*tables, 1344, amplitude).x, (1000 * 1023) >> 8);
    // The horizontal shake repeats every 256 steps while the envelope holds.
    EXPECT_EQ(QuakeOffsetFor(*tables, 1400, amplitude).x, QuakeOffsetFor(*tables, 1656, amplitude).x);
    delete tables;
}

}  // namespace
