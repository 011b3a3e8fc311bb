// The structure's model: snapping, joints and beams added, found and
// removed, weights and masses, rest lengths, reset and the tint palettes.
#include <gtest/gtest.h>

#include <string>

#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmWriter.h"
#include "graphics/Surface.h"
#include "sim/MathTables.h"
#include "sim/Structure.h"
#include "tests/ScratchDirectory.h"
#include "tests/StructureBuilder.h"

namespace {

// Builds small structures joint by joint and beam by beam, then reads the tables and counters of
// Structure directly. Positions are in world units, 512 to a pixel, and rest lengths in 1/32
// pixel, so 40 pixels is 20480 in the one and 1280 in the other. Anchors take the lowest joint
// indices, so the tests add them before other joints and refer to both by number. Rest lengths
// follow from positions, weights from rest lengths and joint masses from weights, so one change
// runs through all of them. The last test also loads a sprite sheet from a scratch directory.
TEST(StructureTest, ConstructionFillsTheMaterialsAndZeroesTheCounters) {
    StructureRig rig;
    const Structure& s = *rig.s;
    const int32_t expected[3][5] = {{40, 0, 32, 88, 1}, {40, 70, 90, 44, 1}, {80, 90, 110, 22, 0}};
    for (int32_t m = 0; m < 3; ++m) {
        EXPECT_EQ(s.materials[m].maxLength, expected[m][0]);
        EXPECT_EQ(s.materials[m].textureTop, expected[m][1]);
        EXPECT_EQ(s.materials[m].textureBottom, expected[m][2]);
        EXPECT_EQ(s.materials[m].weightFactor, expected[m][3]);
        EXPECT_EQ(s.materials[m].compressible, expected[m][4]);
    }
    EXPECT_EQ(s.jointCount, 0u);
    EXPECT_EQ(s.beamCount, 0u);
    EXPECT_EQ(s.simulating, 0);
    EXPECT_EQ(s.lowestPeak, 0);   // zero until the first reset
    EXPECT_EQ(s.lastCreakStep, 0);
    ASSERT_NE(s.spriteSheet, nullptr);
    EXPECT_TRUE(s.spriteSheet->IsEmpty());   // no Beamset.tga in reach
}

// Adding half a step, 1024, and rounding down to a multiple of 2048 gives these results on both
// sides of zero: 1024 goes up to 2048, -1024 up to 0 and -1025 down to -2048. Dividing with
// truncation towards zero would fail the negative rows.
TEST(StructureTest, SnapGoesToTheNearestGridPointHalvesUp) {
    const int32_t cases[][2] = {
        {0, 0}, {1023, 0}, {1024, 2048}, {2047, 2048}, {3071, 2048}, {3072, 4096},
        {-1, 0}, {-1024, 0}, {-1025, -2048}, {-3072, -2048}, {-3073, -4096},
    };
    for (const auto& c : cases) {
        Vec2 p = Structure::Snap(Vec2{c[0], c[0]});
        EXPECT_EQ(p.x, c[1]) << c[0];
        EXPECT_EQ(p.y, c[1]) << c[0];
    }
}

TEST(StructureTest, AddJointReusesAJointCloserThanFourPixels) {
    // Anchors off the grid; the point snaps to x = 4 pixels first.
    struct Case {
        int32_t anchorX;   // world units
        int32_t pointX;
        bool reused;
    } cases[] = {
        {512, Px(4, 0).x, true},       // 3 pixels away
        {0, Px(4, 0).x, false},        // 4 pixels away
        {512, Px(3, 0).x, true},       // 3 pixels: snaps up to 4, still 3 from the anchor
        {-512, Px(4, 0).x, false},     // 5 pixels
    };
    // Each row needs a fresh rig, or it could meet the joints left by the row before.
    for (const Case& c : cases) {
        StructureRig rig;
        // An anchor keeps its exact place, here 512, between two grid points. That is how a gap of
        // 3 pixels can arise at all: 2048 - 512 = 1536, which is 3 * 512.
        AddAnchor(*rig.s, Vec2{c.anchorX, 0});
        int32_t index = rig.s->AddJoint(Vec2{c.pointX, 0});
        if (c.reused) {
            EXPECT_EQ(index, 0) << c.anchorX << " " << c.pointX;
            EXPECT_EQ(rig.s->jointCount, 1u);
        } else {
            // A gap of exactly 4 pixels already makes a new joint, so neighbouring grid points can
            // each hold one.
            EXPECT_EQ(index, 1) << c.anchorX << " " << c.pointX;
            EXPECT_EQ(rig.s->jointCount, 2u);
            const Joint& j = rig.s->joints[1];
            // All four positions start at the snapped point, 4 * 512 = 2048, and the mass stays 0
            // until a beam is attached.
            EXPECT_EQ(j.homePos.x, 2048);
            EXPECT_EQ(j.pos.x, 2048);
            EXPECT_EQ(j.displayPos.x, 2048);
            EXPECT_EQ(j.forcePos.x, 2048);
            EXPECT_EQ(j.mass, 0);
        }
    }
}

TEST(StructureTest, AddJointOnAFullTableFails) {
    StructureRig rig;
    // Twenty columns 8 pixels apart fill 15 rows for the 300 joints. The points lie on the 4 pixel
    // grid and too far apart to be reused, so each call must return the next free index.
    for (int32_t i = 0; i < Structure::kMaxJoints; ++i) ASSERT_EQ(rig.At((i % 20) * 8, (i / 20) * 8), i);
    EXPECT_EQ(rig.At(400, 400), -1);   // a new place: no room
    EXPECT_EQ(rig.s->jointCount, 300u);
    // The search for a joint to reuse has to come before the check for a full table, otherwise
    // this would return -1 too.
    EXPECT_EQ(rig.At(8, 0), 1);   // an existing joint is still found
}

// The point is snapped before distances are measured, and the search stops at the first index that
// is near enough, even if a later joint is closer or just as close.
TEST(StructureTest, FindJointTakesTheFirstJointBelowSixPixels) {
    StructureRig rig;
    AddAnchor(*rig.s, Px(0, 0));
    ASSERT_EQ(rig.At(8, 0), 1);
    ASSERT_EQ(rig.At(40, 0), 2);
    EXPECT_EQ(rig.s->FindJoint(Px(4, 0)), 0);     // 4 from both: the lower index
    EXPECT_EQ(rig.s->FindJoint(Px(9, 1)), 1);     // snaps to (8, 0)
    // This row depends on the snap: 34 itself is exactly 6 pixels from 40 and would miss, while
    // the snapped 36 is 4 away and hits.
    EXPECT_EQ(rig.s->FindJoint(Px(34, 0)), 2);    // snaps to 36: 4 away
    EXPECT_EQ(rig.s->FindJoint(Px(32, 0)), -1);   // 8 away
    EXPECT_EQ(rig.s->FindJoint(Px(20, 20)), -1);
}

TEST(StructureTest, AddBeamRefusesBadBeamsAndChangesNothing) {
    StructureRig rig;
    for (int32_t i = 0; i < 4; ++i) rig.At(i * 16, 0);
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
    const struct {
        int32_t a, b, material;
    } refused[] = {
        {2, 2, 0},                 // to itself
        {0, 1, 0}, {1, 0, 1},      // the pair again, either order
        {0, 4, 0}, {-1, 2, 0},     // a joint that does not exist
        {1, 2, 3}, {1, 2, -1},     // no such material
    };
    // The count stays at 1 after each refusal, so a refused beam may not leave a half-filled entry
    // behind.
    for (const auto& r : refused) {
        EXPECT_FALSE(rig.s->AddBeam(r.a, r.b, r.material)) << r.a << "-" << r.b << " m" << r.material;
        EXPECT_EQ(rig.s->beamCount, 1u);
    }
    EXPECT_TRUE(rig.s->AddBeam(2, 1, 2));
    // The ends are stored in the order given, 2 then 1, and not sorted, although the check for
    // duplicates ignores the order.
    EXPECT_EQ(rig.s->beams[1].jointA, 2u);
    EXPECT_EQ(rig.s->beams[1].jointB, 1u);
    EXPECT_EQ(rig.s->beams[1].material, 2u);
}

TEST(StructureTest, AddBeamStopsAtTwoHundredBeams) {
    StructureRig rig;
    // 21 joints give 21 * 20 / 2 = 210 pairs, ten more than the table holds.
    for (int32_t i = 0; i < 21; ++i) rig.At(i * 8, 0);
    int32_t added = 0;
    for (int32_t a = 0; a < 21 && added < 200; ++a)
        for (int32_t b = a + 1; b < 21 && added < 200; ++b) added += rig.s->AddBeam(a, b, 2) ? 1 : 0;
    ASSERT_EQ(rig.s->beamCount, 200u);
    // The loops used up the pairs starting at joints 0 to 15, which are 20 + 19 + ... + 5 = 200.
    // The pair 19-20 is therefore still free, and only the full table can refuse it.
    EXPECT_FALSE(rig.s->AddBeam(19, 20, 0));
    EXPECT_EQ(rig.s->beamCount, 200u);
}

TEST(StructureTest, AddBeamTakesRestLengthFromPositionsAndFreshState) {
    StructureRig rig;
    rig.At(0, 0);
    rig.At(24, 32);   // 40 pixels: 1280 in 1/32 pixel
    // Leftovers of an earlier beam in the slot must not carry over.
    rig.s->beams[0].broken = 1;
    rig.s->beams[0].glow = 999;
    rig.s->beams[0].peakPercent = 77;
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
    const Beam& b = rig.s->beams[0];
    // The arguments are the differences in 1/32 pixel: 24 * 32 = 768 and 32 * 32 = 1024. Comparing
    // with the same function keeps the check valid for its rounding, and the next line pins the
    // number.
    EXPECT_EQ(b.restLength, MathTables::FloatLength(-768, -1024));
    EXPECT_EQ(b.restLength, 1281);   // the fast root comes out a little long
    EXPECT_EQ(b.broken, 0);
    EXPECT_EQ(b.glow, 0);
    EXPECT_EQ(b.peakPercent, 0);
    // AddBeam brings the masses up to date itself; no call to UpdateWeights comes between.
    EXPECT_EQ(rig.s->joints[0].mass, b.weight);
}

TEST(StructureTest, WeightsOfAThirtyPixelBeamAndMasses) {
    StructureRig rig;
    // Taking off the remainder keeps the joints on the 4 pixel grid, at 0, 28, 60 and 88 pixels,
    // so snapping does not move them.
    for (int32_t i = 0; i < 4; ++i) rig.At(i * 30 - (i * 30) % 4, 0);
    const int32_t weights[3] = {288, 204, 144};
    for (uint32_t m = 0; m < 3; ++m) {
        // The second and third beams, 60 and 88 pixels long, exceed the limits of 40 and 80 for
        // their materials, yet AddBeam accepts them: length is no reason for a refusal.
        ASSERT_TRUE(rig.s->AddBeam(0, (int32_t)m + 1, (int32_t)m));
        // 960 is 30 * 32. It replaces the real distances so that the three weights differ by
        // material alone, and UpdateWeights must work from this stored value without measuring the
        // joints again.
        rig.s->beams[m].restLength = 960;
    }
    rig.s->UpdateWeights();
    for (uint32_t m = 0; m < 3; ++m) EXPECT_EQ(rig.s->beams[m].weight, weights[m]) << m;
    // Each beam puts its whole weight on both of its joints, not half on each: joint 2 carries the
    // full 204 of its one beam, and joint 0 the sum of all three.
    EXPECT_EQ(rig.s->joints[0].mass, 288 + 204 + 144);
    EXPECT_EQ(rig.s->joints[2].mass, 204);

    // A broken beam keeps its weight but adds no mass.
    rig.s->beams[1].broken = 1;
    rig.s->UpdateWeights();
    EXPECT_EQ(rig.s->beams[1].weight, 204);
    EXPECT_EQ(rig.s->joints[0].mass, 288 + 144);
    EXPECT_EQ(rig.s->joints[2].mass, 0);
}

TEST(StructureTest, RemoveJointRenumbersTheLaterJoints) {
    StructureRig rig;
    AddAnchor(*rig.s, Px(0, 0));
    AddAnchor(*rig.s, Px(96, 0));
    for (int32_t i = 2; i < 8; ++i) ASSERT_EQ(rig.At(i * 12, 12), i);
    // Beams: 2-3, 3-5, 4-6, 5-7, 6-7, 0-7, 5-1.
    const int32_t pairs[][2] = {{2, 3}, {3, 5}, {4, 6}, {5, 7}, {6, 7}, {0, 7}, {5, 1}};
    for (const auto& p : pairs) ASSERT_TRUE(rig.s->AddBeam(p[0], p[1], 2));
    // Copied by value before the removal, because afterwards slot 6 holds the former joint 7.
    const Vec2 sixth = rig.s->joints[6].homePos;

    rig.s->RemoveJoint(5);
    EXPECT_EQ(rig.s->jointCount, 7u);
    // Beams 3-5, 5-7 and 5-1 go with joint 5. The others keep their order, and each index above 5
    // drops by one: 4-6 becomes 4-5, 6-7 becomes 5-6 and 0-7 becomes 0-6.
    const uint32_t left[][2] = {{2, 3}, {4, 5}, {5, 6}, {0, 6}};
    ASSERT_EQ(rig.s->beamCount, 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.s->beams[i].jointA, left[i][0]) << i;
        EXPECT_EQ(rig.s->beams[i].jointB, left[i][1]) << i;
    }
    EXPECT_EQ(rig.s->joints[5].homePos.x, sixth.x);
    EXPECT_EQ(rig.s->joints[5].homePos.y, sixth.y);
    // Anchor 1 had only the beam to joint 5, so nothing is left to load it. Joint 3 loses 3-5 and
    // keeps 2-3, now the first beam.
    EXPECT_EQ(rig.s->joints[1].mass, 0);   // masses follow the change
    EXPECT_EQ(rig.s->joints[3].mass, rig.s->beams[0].weight);
}

TEST(StructureTest, RemovalsIgnoreIndicesOutsideTheTablesAndAnchors) {
    StructureRig rig;
    AddAnchor(*rig.s, Px(0, 0));
    rig.At(16, 0);
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
    rig.s->RemoveJoint(0);   // an anchor
    // Index 2 equals jointCount, the first one past the end, and is ignored just like -1.
    rig.s->RemoveJoint(2);
    rig.s->RemoveJoint(-1);
    rig.s->RemoveBeam(1);
    rig.s->RemoveBeam(-1);
    rig.s->MoveJoint(7, Px(4, 4));
    // Reading a joint outside the table gives a zero coordinate, so callers can't tell a bad index
    // from a joint at the origin by the result.
    EXPECT_EQ(rig.s->JointPosition(7).x, 0);
    EXPECT_EQ(rig.s->JointPosition(-1).y, 0);
    EXPECT_EQ(rig.s->JointPosition(1).x, Px(16, 0).x);
    EXPECT_EQ(rig.s->jointCount, 2u);
    EXPECT_EQ(rig.s->beamCount, 1u);
    rig.s->RemoveBeam(0);
    EXPECT_EQ(rig.s->beamCount, 0u);
    EXPECT_EQ(rig.s->joints[0].mass, 0);
}

TEST(StructureTest, RemoveOrphansKeepsAnchorsAndJointsWithBeams) {
    StructureRig rig;
    AddAnchor(*rig.s, Px(0, 0));
    AddAnchor(*rig.s, Px(100, 0));
    rig.At(20, 0);   // 2: orphan
    rig.At(40, 0);   // 3: used
    rig.At(60, 0);   // 4: orphan
    rig.At(80, 0);   // 5: used
    ASSERT_TRUE(rig.s->AddBeam(3, 5, 0));
    // Indices move while orphans are taken out: once joint 2 is gone, 3 becomes 2, and once the
    // old 4 is gone, 5 ends up as 3. The beam's ends have to follow both shifts.
    rig.s->RemoveOrphans();
    ASSERT_EQ(rig.s->jointCount, 4u);
    EXPECT_EQ(rig.s->joints[2].homePos.x, Px(40, 0).x);
    EXPECT_EQ(rig.s->joints[3].homePos.x, Px(80, 0).x);
    EXPECT_EQ(rig.s->beams[0].jointA, 2u);
    EXPECT_EQ(rig.s->beams[0].jointB, 3u);
}

TEST(StructureTest, FindBeamTakesTheNearestBeamWithinFourPixels) {
    StructureRig rig;
    AddAnchor(*rig.s, Px(0, 0));
    AddAnchor(*rig.s, Px(40, 0));
    // These ends are anchors because a normal joint would snap from y = 6 to y = 8 and the
    // midpoint case at y = 3 would be lost.
    AddAnchor(*rig.s, Px(0, 6));
    AddAnchor(*rig.s, Px(40, 6));
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));   // y = 0
    ASSERT_TRUE(rig.s->AddBeam(2, 3, 0));   // y = 6
    const struct {
        int32_t x, y, beam;
    } cases[] = {
        {20, 1, 0}, {20, 5, 1},
        {20, 3, 0},              // 3 from both: the lower index
        {20, 9, 1}, {20, 10, -1},  // 4 pixels is too far
        {42, 0, 0}, {43, 0, -1},   // the last sample is at x = 39
        {20, -3, 0}, {20, -4, -1},
    };
    // Near the right end the distance is taken from the last sample, 40 * 63 / 64 = 39 after
    // rounding down. So x = 42 is 3 away and found, while x = 43 is 4 away and missed.
    for (const auto& c : cases) EXPECT_EQ(rig.s->FindBeam(Px(c.x, c.y)), c.beam) << c.x << "," << c.y;
    rig.s->beams[0].broken = 1;   // broken beams are found too
    EXPECT_EQ(rig.s->FindBeam(Px(20, 1)), 0);
}

TEST(StructureTest, SegmentDistanceSkipsFarBoxesAndSamplesOutsideTheRange) {
    StructureRig rig;
    const Structure& s = *rig.s;
    // The point comes first, then the two ends, all in pixels here and not in world units. 9999
    // stands for no distance found.
    EXPECT_EQ(s.SegmentDistance(Vec2{0, 0}, Vec2{-10, 0}, Vec2{10, 0}), 0);
    EXPECT_EQ(s.SegmentDistance(Vec2{0, 3}, Vec2{-10, 0}, Vec2{10, 0}), 3);
    EXPECT_EQ(s.SegmentDistance(Vec2{0, 5}, Vec2{-10, 0}, Vec2{10, 0}), 9999);   // both ends too far below
    EXPECT_EQ(s.SegmentDistance(Vec2{20, 0}, Vec2{-10, 0}, Vec2{10, 0}), 9999);  // both too far left
    // The end b is never sampled: the last sample is 63/64 of the way.
    EXPECT_EQ(s.SegmentDistance(Vec2{64, 0}, Vec2{0, 0}, Vec2{64, 0}), 1);
    // Every sample outside -4096..4096 is skipped.
    EXPECT_EQ(s.SegmentDistance(Vec2{5000, 0}, Vec2{4900, 0}, Vec2{5100, 0}), 9999);
}

TEST(StructureTest, CountBoundsAndCentre) {
    StructureRig rig;
    AddAnchor(*rig.s, Vec2{-1000, 3000});
    // With a single joint the bounds shrink to a point. The anchor also shows that its position,
    // no multiple of 2048, is kept unsnapped.
    Vec2 c = rig.s->BoundsCentre();
    EXPECT_EQ(c.x, -1000);   // joint 0 alone
    EXPECT_EQ(c.y, 3000);
    rig.At(20, -20);
    rig.At(40, 8);
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 2));
    ASSERT_TRUE(rig.s->AddBeam(1, 2, 2));
    ASSERT_TRUE(rig.s->AddBeam(0, 2, 1));
    rig.s->beams[0].broken = 1;
    // The broken beam still counts, so this is the number of beams built and not of those that
    // hold.
    EXPECT_EQ(rig.s->CountBeams(2), 2);
    EXPECT_EQ(rig.s->CountBeams(1), 1);
    EXPECT_EQ(rig.s->CountBeams(0), 0);
    int32_t x0, y0, x1, y1;
    rig.s->Bounds(&x0, &y0, &x1, &y1);
    EXPECT_EQ(x0, -1000);
    EXPECT_EQ(y0, Px(0, -20).y);
    EXPECT_EQ(x1, Px(40, 0).x);
    EXPECT_EQ(y1, Px(0, 8).y);
    c = rig.s->BoundsCentre();
    // Worked out, x is (-1000 + 20480) >> 1 = 9740 and y is (-10240 + 4096) >> 1 = -3072.
    EXPECT_EQ(c.x, (-1000 + Px(40, 0).x) >> 1);
    EXPECT_EQ(c.y, (Px(0, -20).y + Px(0, 8).y) >> 1);
}

TEST(StructureTest, AMovedJointStretchesItsBeamsAndOverlongOnesGlowFull) {
    StructureRig rig;
    rig.At(0, 0);
    rig.At(36, 0);
    rig.At(0, 20);
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
    ASSERT_TRUE(rig.s->AddBeam(0, 2, 2));
    const int32_t weight = rig.s->beams[0].weight;

    rig.s->MoveJoint(1, Px(41, 1));   // snaps to (40, 0): exactly the limit
    // After MoveJoint the tests call this to bring rest length, glow and weight into line with the
    // new position.
    rig.s->UpdateRestLengths();
    EXPECT_EQ(rig.s->joints[1].pos.x, Px(40, 0).x);
    EXPECT_EQ(rig.s->beams[0].restLength, 1281);   // over 40 << 5 by the root's excess
    EXPECT_EQ(rig.s->beams[0].glow, 3072);
    EXPECT_GT(rig.s->beams[0].weight, weight);
    // The other beam is 20 pixels long in a material with a limit of 80, so the glow is decided
    // beam by beam.
    EXPECT_EQ(rig.s->beams[1].glow, 0);

    // Back within the limit, the full glow must go out again and the weight return to its first
    // value, so nothing may pile up over repeated moves.
    rig.s->MoveJoint(1, Px(36, 0));
    rig.s->UpdateRestLengths();
    EXPECT_EQ(rig.s->beams[0].glow, 0);
    EXPECT_EQ(rig.s->beams[0].weight, weight);
}

TEST(StructureTest, ResetReturnsToTheBuiltStateAndKeepsTheRunCounters) {
    StructureRig rig;
    AddAnchor(*rig.s, Px(0, 0));
    rig.At(20, 0);
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
    Structure& s = *rig.s;
    Joint& j = s.joints[1];
    // The fields get values that differ from their reset state, so one that Reset skips will show.
    // homePos is left alone, as it is the place the other positions return to.
    j.pos = Vec2{5, 6};
    j.displayPos = Vec2{7, 8};
    j.forcePos = Vec2{9, 10};
    j.vel = Vec2{11, 12};
    Beam& b = s.beams[0];
    b.broken = b.creaking = 1;
    b.peakPercent = 50;
    b.glow = 400;
    b.strainSum = 60;
    b.stress = 9;
    b.restLength = 1;
    s.simulating = 1;
    s.windRamp = 300;
    s.evalSteps = 15;
    s.highestPercent = s.bestAverage = 70;
    s.wind = 40;
    s.stepCount = 1500;
    s.lastCreakStep = 1400;

    s.Reset();
    EXPECT_EQ(j.pos.x, Px(20, 0).x);
    EXPECT_EQ(j.displayPos.x, Px(20, 0).x);
    EXPECT_EQ(j.forcePos.x, Px(20, 0).x);
    EXPECT_EQ(j.pos.y, 0);
    EXPECT_EQ(j.vel.x, 0);
    EXPECT_EQ(j.vel.y, 0);
    EXPECT_EQ(b.broken, 0);
    EXPECT_EQ(b.creaking, 0);
    EXPECT_EQ(b.peakPercent, 0);
    EXPECT_EQ(b.glow, 0);
    EXPECT_EQ(b.strainSum, 0);
    EXPECT_EQ(b.stress, 9);   // kept, as designed
    // 640 is 20 * 32. The planted rest length of 1 has to be measured anew, and after the
    // positions are restored, or it would come from the moved joint.
    EXPECT_EQ(b.restLength, MathTables::FloatLength(640, 0));
    EXPECT_EQ(j.mass, b.weight);
    EXPECT_EQ(s.simulating, 0);
    EXPECT_EQ(s.windRamp, 0);
    EXPECT_EQ(s.evalSteps, 0);
    // Reset starts this at 100, whereas a newly constructed structure holds 0.
    EXPECT_EQ(s.lowestPeak, 100);
    EXPECT_EQ(s.highestPercent, 0);
    EXPECT_EQ(s.bestAverage, 0);
    EXPECT_EQ(s.wind, 0);
    EXPECT_EQ(s.stepCount, 1500);
    EXPECT_EQ(s.lastCreakStep, 1400);
}

TEST(StructureTest, ClearEmptiesTheTablesForANewLevel) {
    StructureRig rig;
    AddAnchor(*rig.s, Px(0, 0));
    rig.At(20, 0);
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
    rig.s->beams[0].stress = 5;
    rig.s->beams[0].strainSum = 50;
    // Slot 150 was never in use, so Clear has to wipe the whole beam table and not just the first
    // beamCount entries. Unlike Reset, it also clears stress.
    rig.s->beams[150].stress = 3;
    rig.s->Clear();
    EXPECT_EQ(rig.s->jointCount, 0u);
    EXPECT_EQ(rig.s->anchorCount, 0u);
    EXPECT_EQ(rig.s->beamCount, 0u);
    EXPECT_EQ(rig.s->beams[0].stress, 0);
    EXPECT_EQ(rig.s->beams[0].strainSum, 0);
    EXPECT_EQ(rig.s->beams[150].stress, 0);
}

// The sprite sheet's palette recoloured for 16 stress levels; values worked
// out by hand from the 5-6-5 unpacked colours.
TEST(StructureTest, TintPalettesRedden) {
    ScratchDirectory dir;
    Game* game = new Game;
    game->SetBaseDirectory(dir.Path().c_str());
    {
        // The inner scope ends the bitmap's life before the game whose surface it was given is
        // deleted.
        Bitmap sheet(game->surface);
        ASSERT_TRUE(sheet.CreateBlank(128, 128));
        sheet.pixels[0] = 1;
        // These components are multiples of 8, so packing to 5-6-5 drops nothing and the expected
        // values can start from the exact numbers.
        sheet.palette[1] = game->surface->PackColour(96, 128, 64);
        sheet.palette[2] = game->surface->PackColour(200, 40, 40);
        sheet.palette[3] = 0xFFFF;
        ASSERT_TRUE(SaveBtm(sheet, game, "Beamset.btm"));
    }
    // The sheet must be on disk before this line, because the constructor loads it and fills the
    // tint palettes.
    Structure* s = new Structure(game);
    ASSERT_FALSE(s->spriteSheet->IsEmpty());
    EXPECT_EQ(s->tintPalettes[0][1], 0x6448);    // (102, 136, 68): brightened by 17/16
    // From level 0 to 8 to 15 red climbs 102, 150, 194 while green falls 136, 100, 16. Packed,
    // (150, 100, 50) gives 18, 25 and 6, which is 0x9326.
    EXPECT_EQ(s->tintPalettes[8][1], 0x9326);    // (150, 100, 50)
    EXPECT_EQ(s->tintPalettes[15][1], 0xC081);   // (194, 16, 8)
    EXPECT_EQ(s->tintPalettes[4][2], 0xF924);    // (249, 39, 39)
    EXPECT_EQ(s->tintPalettes[15][2], 0xF820);   // red clamped to 255
    // 248 * 17 / 16 is 263, which no longer fits in 8 bits; without the clamp it would spill over
    // when packed.
    EXPECT_EQ(s->tintPalettes[0][3], 0xFFFF);    // white clamped
    EXPECT_EQ(s->tintPalettes[0][0], 0x0000);
    delete s;
    delete game;
}

}  // namespace
