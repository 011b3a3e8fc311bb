// The stress evaluation: the tightening limit, breaking, the three stress
// figures, and the crack and creak sounds.
#include <gtest/gtest.h>

#include <cstdint>

#include "sim/Structure.h"
#include "tests/StructureBuilder.h"

namespace {

const int32_t kCrack = 1, kCreak = 2, kCreakRelease = 3;

// Beams between pairs of anchors, so nothing moves; the test sets the
// strain sums and the step count and calls Evaluate directly.
struct StressRig : StructureRig {
    explicit StressRig(int32_t beams) {
        for (int32_t i = 0; i < beams; ++i) {
            AddAnchor(*s, Px(i * 40, 0));
            AddAnchor(*s, Px(i * 40 + 20, 0));
        }
        for (int32_t i = 0; i < beams; ++i) s->AddBeam(2 * i, 2 * i + 1, 0);
        s->Reset();
        s->StartTest();
    }
    // The window's mean extension becomes stress (truncated: + 19 still gives it).
    void Evaluate(int32_t step, const int32_t* stresses) {
        s->stepCount = step;
        s->evalSteps = 20;
        for (uint32_t b = 0; b < s->beamCount; ++b) s->beams[b].strainSum = stresses[b] * 20 + 19;
        s->Evaluate();
    }
};

TEST(StressTest, TheLimitTightensAndOnlyStressAboveItBreaks) {
    const int32_t cases[][2] = {{20, 57}, {24, 56}, {196, 13}, {199, 13}, {200, 12}, {1000, 12}, {40000, 12}};
    for (const auto& c : cases) {
        StressRig rig(3);
        const int32_t limit = c[1];
        const int32_t stresses[3] = {limit, limit + 1, limit - 1};
        rig.Evaluate(c[0], stresses);
        EXPECT_EQ(rig.s->beams[0].broken, 0) << "step " << c[0];
        EXPECT_EQ(rig.s->beams[1].broken, 1) << "step " << c[0];
        EXPECT_EQ(rig.s->beams[2].broken, 0) << "step " << c[0];
        EXPECT_EQ(rig.s->beams[1].stress, limit + 1);
        EXPECT_EQ(rig.Effects(kCrack), 1u);
        // Weights are recomputed at once: the broken beam's anchors lost their mass.
        EXPECT_EQ(rig.s->joints[2].mass, 0);
        EXPECT_EQ(rig.s->joints[0].mass, rig.s->beams[0].weight);
        // The window starts again.
        EXPECT_EQ(rig.s->evalSteps, 0);
        for (uint32_t b = 0; b < 3; ++b) EXPECT_EQ(rig.s->beams[b].strainSum, 0);
    }
}

TEST(StressTest, EachBreakingBeamCracks) {
    StressRig rig(3);
    const int32_t stresses[3] = {80, 13, 60};
    rig.Evaluate(20, stresses);   // limit 57
    EXPECT_EQ(rig.s->beams[0].broken, 1);
    EXPECT_EQ(rig.s->beams[1].broken, 0);
    EXPECT_EQ(rig.s->beams[2].broken, 1);
    EXPECT_EQ(rig.Effects(kCrack), 2u);
    // A broken beam does not break again.
    rig.Evaluate(40, stresses);
    EXPECT_EQ(rig.Effects(kCrack), 2u);
}

TEST(StressTest, NothingHappensBeforeTwentyStepsOrWithoutBeams) {
    StressRig rig(1);
    rig.s->stepCount = 400;
    rig.s->evalSteps = 19;
    rig.s->beams[0].strainSum = 5000;
    rig.s->Evaluate();
    EXPECT_EQ(rig.s->beams[0].broken, 0);
    EXPECT_EQ(rig.s->beams[0].strainSum, 5000);
    EXPECT_EQ(rig.s->evalSteps, 19);

    StructureRig empty;
    empty.s->StartTest();
    empty.s->lowestPeak = 7;
    empty.s->evalSteps = 20;
    empty.s->Evaluate();
    EXPECT_EQ(empty.s->evalSteps, 20);
    EXPECT_EQ(empty.s->lowestPeak, 7);
}

TEST(StressTest, NoFiguresUpToStep1024) {
    StressRig rig(2);
    const int32_t stresses[2] = {6, 11};
    for (int32_t step = 20; step <= 1020; step += 20) rig.Evaluate(step, stresses);
    rig.Evaluate(1024, stresses);
    EXPECT_EQ(rig.s->highestPercent, 0);
    EXPECT_EQ(rig.s->bestAverage, 0);
    EXPECT_EQ(rig.s->lowestPeak, 100);
    EXPECT_EQ(rig.s->beams[0].peakPercent, 0);
    EXPECT_EQ(rig.Effects(kCreak), 0u);

    rig.Evaluate(1025, stresses);   // 6 x 100 / 12 = 50; 11 x 100 / 12 = 91
    EXPECT_EQ(rig.s->beams[0].peakPercent, 50);
    EXPECT_EQ(rig.s->beams[1].peakPercent, 91);
    EXPECT_EQ(rig.s->lowestPeak, 50);
    EXPECT_EQ(rig.s->highestPercent, 91);
    EXPECT_EQ(rig.s->bestAverage, (50 + 91) / 2);
}

TEST(StressTest, FiguresKeepPeaksAndAverageOverAllBeams) {
    StressRig rig(5);
    rig.s->beams[4].broken = 1;   // broken earlier: still counted in the average
    rig.s->UpdateWeights();
    const int32_t first[5] = {6, 12, 30, 0, 0};
    rig.Evaluate(2000, first);   // percentages 50, 100, 250, 0, 0
    EXPECT_EQ(rig.s->beams[2].peakPercent, 250);   // not clamped
    EXPECT_EQ(rig.s->beams[2].broken, 1);
    EXPECT_EQ(rig.s->beams[1].broken, 0);
    EXPECT_EQ(rig.s->highestPercent, 100);          // clamped
    EXPECT_EQ(rig.s->lowestPeak, 0);
    EXPECT_EQ(rig.s->bestAverage, (50 + 100 + 100 + 0 + 0) / 5);

    const int32_t second[5] = {3, 2, 0, 9, 1};   // 25, 16, 0, 75, 8
    rig.Evaluate(2020, second);
    EXPECT_EQ(rig.s->beams[0].peakPercent, 50);
    EXPECT_EQ(rig.s->beams[3].peakPercent, 75);
    EXPECT_EQ(rig.s->beams[4].peakPercent, 8);
    EXPECT_EQ(rig.s->lowestPeak, 8);
    EXPECT_EQ(rig.s->highestPercent, 100);
    EXPECT_EQ(rig.s->bestAverage, 50);   // the lower average does not replace it

    rig.s->Reset();
    EXPECT_EQ(rig.s->lowestPeak, 100);
    EXPECT_EQ(rig.s->highestPercent, 0);
    EXPECT_EQ(rig.s->bestAverage, 0);
    EXPECT_EQ(rig.s->beams[3].peakPercent, 0);
}

// One creak sound per evaluation at most, none within 100 steps of the last,
// the release sound only when no beam creaked up in the same evaluation.
TEST(StressTest, CreaksAreRationed) {
    StressRig rig(4);
    // 10 x 100 / 12 = 83 (> 80); 4 x 100 / 12 = 33 (< 40); 5 gives 41.
    const struct {
        int32_t step;
        int32_t stress[4];
        uint32_t creaks, releases;
        int32_t lastCreak;
    } steps[] = {
        {1040, {10, 10, 5, 5}, 1, 0, 1040},   // two beams cross 80 percent: one sound
        {1060, {10, 10, 10, 5}, 1, 0, 1040},  // a third crosses, 20 steps later: held back
        {1140, {10, 10, 10, 10}, 1, 0, 1040}, // exactly 100 steps: still held back
        {1141, {10, 10, 10, 10}, 1, 0, 1040}, // already creaking: nothing new
        {1160, {4, 10, 10, 10}, 1, 1, 1160},  // one relaxes: the release sound
        {1280, {10, 4, 10, 10}, 2, 1, 1280},  // one up, one down: only the creak
    };
    for (const auto& s : steps) {
        rig.Evaluate(s.step, s.stress);
        EXPECT_EQ(rig.Effects(kCreak), s.creaks) << s.step;
        EXPECT_EQ(rig.Effects(kCreakRelease), s.releases) << s.step;
        EXPECT_EQ(rig.s->lastCreakStep, s.lastCreak) << s.step;
    }
}

TEST(StressTest, TheLastCreakOutlivesAReset) {
    StressRig rig(1);
    rig.s->lastCreakStep = 1100;   // from the previous run
    rig.s->Reset();
    rig.s->StartTest();
    EXPECT_EQ(rig.s->lastCreakStep, 1100);
    const int32_t stress[1] = {10};
    rig.Evaluate(1030, stress);   // 70 steps from the old value: held back
    EXPECT_EQ(rig.Effects(kCreak), 0u);
    EXPECT_EQ(rig.s->beams[0].creaking, 1);
}

TEST(StressTest, ACompressedCableCarriesNothingAndNeverBreaks) {
    StructureRig rig;
    AddAnchor(*rig.s, Px(0, 0));
    AddAnchor(*rig.s, Px(30, 0));
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 2));
    rig.s->Reset();
    rig.s->StartTest();
    rig.s->beams[0].restLength += 200;   // far longer than the gap: always slack
    while (rig.s->stepCount < 400) {
        rig.s->Step();
        if (rig.s->stepCount % 10 == 0) rig.s->Evaluate();
    }
    EXPECT_EQ(rig.s->beams[0].stress, 0);
    EXPECT_EQ(rig.s->beams[0].broken, 0);
    EXPECT_EQ(rig.Effects(kCrack), 0u);
}

}  // namespace
