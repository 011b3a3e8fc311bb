// Editing by stylus through the World: the beam rules, the allowance, the
// move and delete tools, undo, strokes that only scroll or come during a test
// run, the in-game screen's first look at the stylus, and the rubber band.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "files/TextIds.h"
#include "files/TextTable.h"
#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "graphics/TextBoxes.h"
#include "sim/MathTables.h"
#include "sim/Structure.h"
#include "tests/WorldTestGame.h"
#include "ui/ScreenManager.h"
#include "world/Map.h"
#include "world/UndoHistory.h"
#include "world/World.h"
#include "world/WorldScreen.h"

namespace {
const char* kBridges = "Bridges.exp";
const int32_t kBuild = 0, kMove = 1, kDelete = 2;
const int32_t kNewJoint = -2;   // expected end: a joint the stroke made

// Stands in for the in-game screen: takes the stylus only when told to and
// counts its refreshes.
class StubInGameScreen : public WorldScreen {
public:
    explicit StubInGameScreen(UiContext* game) : WorldScreen(game) {}
    bool StylusDown(int32_t, int32_t) override {
        downs++;
        return takesStylus;
    }
    void Refresh() override { refreshes++; }

    bool takesStylus = false;
    int32_t downs = 0;
    int32_t refreshes = 0;
};

struct Px {
    int32_t x, y;
};

// Anchors of the sample bridge level, in pixels.
const Px kJ0 = {104, 200}, kJ1 = {304, 200}, kJ2 = {100, 224};

class EditingTest : public ::testing::Test {
protected:
    // The sample bridge level with the given allowances; the camera at
    // (0, 100), so a pixel point shows 100 rows higher on the screen and
    // every point used here lies clear of the edge zones.
    World* Start(std::array<int32_t, 3> limits = {20, 5, 10}, int32_t material = 0) {
        PackBuilder pack = SamplePack();
        for (int32_t m = 0; m < 3; m++) pack.levels[0].limits[m] = limits[m];
        t.WritePack(kBridges, pack);
        w = t.Start(kModeTrain, kBridges);
        if (!w) return nullptr;
        if (t.game->screens) t.game->screens->CloseAll();
        delete w->screen;
        w->screen = stub = new StubInGameScreen(t.game);
        w->camera = Vec2{0, 100};
        w->material = material;
        s = w->structure;
        return w;
    }

    Point At(Px p) const { return w->WorldToScreen(Vec2{p.x << 9, p.y << 9}); }
    Px Home(int32_t j) const { return Px{s->joints[j].homePos.x >> 9, s->joints[j].homePos.y >> 9}; }
    int32_t Held() const { return w->undo->count; }

    // A whole stroke through the Game, as the shell delivers it.
    void Stroke(int32_t tool, Px from, Px to) {
        w->tool = tool;
        t.game->StylusDown(At(from));
        t.game->StylusMove(At(to));
        t.game->StylusUp(At(to));
    }
    void Build(Px from, Px to, int32_t material = 0) {
        w->material = material;
        Stroke(kBuild, from, to);
    }

    // Everything editing may change, in pixels and table order.
    std::string Describe() const {
        std::string d = "joints";
        for (uint32_t i = 0; i < s->jointCount; i++) {
            const Joint& j = s->joints[i];
            d += " (" + std::to_string(j.homePos.x >> 9) + "," + std::to_string(j.homePos.y >> 9) + ")";
            if (j.pos.x != j.homePos.x || j.pos.y != j.homePos.y) d += "moved";
            d += "m" + std::to_string(j.mass);
        }
        d += " beams";
        for (uint32_t i = 0; i < s->beamCount; i++) {
            const Beam& b = s->beams[i];
            d += " " + std::to_string(b.jointA) + "-" + std::to_string(b.jointB) + "/" + std::to_string(b.material) +
                 ":" + std::to_string(b.restLength);
        }
        return d;
    }
    // The beams as pixel end points, to say what is left without indices.
    std::string Beams() const {
        std::string d;
        for (uint32_t i = 0; i < s->beamCount; i++) {
            Px a = Home((int32_t)s->beams[i].jointA), b = Home((int32_t)s->beams[i].jointB);
            d += "(" + std::to_string(a.x) + "," + std::to_string(a.y) + ")-(" + std::to_string(b.x) + "," +
                 std::to_string(b.y) + ") ";
        }
        return d;
    }

    WorldTestGame t;
    World* w = nullptr;
    Structure* s = nullptr;
    StubInGameScreen* stub = nullptr;
};
}  // namespace

TEST_F(EditingTest, BeamLengthIsMeasuredAgainstTheMaterialMaximum) {
    struct Case {
        const char* name;
        int32_t material;
        int32_t dx, dy;   // from the right bank, up and to the left
        int32_t percent;
        bool placed;
    };
    const Case cases[] = {
        {"wood 36 px", 0, 36, 0, 92, true},
        {"wood 39 px: the label's 100 percent", 0, 36, 16, 100, true},
        {"wood 40 px on a diagonal", 0, 32, 24, 102, false},
        {"wood 40 px straight", 0, 40, 0, 102, false},
        {"steel 39 px", 1, 36, 16, 100, true},
        {"cable 79 px", 2, 76, 24, 100, true},
        {"cable 80 px", 2, 80, 0, 101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(), nullptr);
        Px end = {kJ1.x - c.dx, kJ1.y - c.dy};
        int32_t percent = -1;
        EXPECT_EQ(w->CanPlaceBeam(1, Vec2{end.x << 9, end.y << 9}, &percent, c.material), c.placed);
        EXPECT_EQ(percent, c.percent);

        uint32_t sounds = t.game->effectRequests[0];
        Build(kJ1, end, c.material);
        if (c.placed) {
            // Drawn leftwards from the bank: the new joint, further left, is the first end.
            ASSERT_EQ(s->beamCount, 1u);
            EXPECT_EQ(s->beams[0].jointA, 3u);
            EXPECT_EQ(s->beams[0].jointB, 1u);
            EXPECT_EQ(s->beams[0].material, (uint32_t)c.material);
            EXPECT_EQ(Home(3).x, end.x);
            EXPECT_EQ(Home(3).y, end.y);
        } else {
            EXPECT_EQ(s->beamCount, 0u);
            EXPECT_EQ(s->jointCount, 3u);
        }
        EXPECT_EQ(t.game->effectRequests[0] - sounds, c.placed ? 1u : 0u);
        EXPECT_EQ(stub->refreshes, c.placed ? 1 : 0);
        EXPECT_EQ(Held(), c.placed ? 1 : 0);
    }
}

TEST_F(EditingTest, TheReleasePointDecidesWhereTheBeamEnds) {
    const Px a = {124, 200};   // a free joint, joined to the left bank
    struct Case {
        const char* name;
        Px release;
        int32_t percent;   // of the length to the joint found, else to the snapped point
        bool placed;
        int32_t end;       // joint index, or kNewJoint
    };
    const Case cases[] = {
        {"on an anchor", kJ2, 84, true, 2},
        {"snapping to 5 px from an anchor", {105, 221}, 84, true, 2},
        {"8 px from the nearest joint", {108, 220}, 64, true, kNewJoint},
        {"on a beam between its joints", {116, 200}, 0, false, 0},
        {"4 px beside that beam", {116, 196}, 20, true, kNewJoint},
        {"on a joint it is already joined to", kJ0, 51, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(), nullptr);
        Build(kJ0, a);
        ASSERT_EQ(s->beamCount, 1u);
        const std::string before = Describe();
        const int32_t refreshes = stub->refreshes;
        int32_t percent = -1;
        w->CanPlaceBeam(3, Structure::Snap(Vec2{c.release.x << 9, c.release.y << 9}), &percent, 0);
        EXPECT_EQ(percent, c.percent);

        Build(a, c.release);
        if (!c.placed) {
            EXPECT_EQ(Describe(), before);
            EXPECT_EQ(Held(), 1);
            EXPECT_EQ(stub->refreshes, refreshes);
            continue;
        }
        // Every release here lies left of A, so the joint released on is the first end.
        ASSERT_EQ(s->beamCount, 2u);
        EXPECT_EQ(s->beams[1].jointB, 3u);
        EXPECT_EQ(s->jointCount, c.end == kNewJoint ? 5u : 4u);
        EXPECT_EQ(s->beams[1].jointA, c.end == kNewJoint ? 4u : (uint32_t)c.end);
        EXPECT_EQ(Held(), 2);
    }
}

// The step's rounding is not symmetric in a beam's two ends, so a beam keeps
// one order whichever way it was drawn: the end further left first, on equal
// x the higher one. Its rest length is then the same both ways too.
TEST_F(EditingTest, ABeamKeepsOneOrderOfItsEndsWhicheverWayItIsDrawn) {
    struct Case {
        const char* name;
        Px p, q;   // two free joints, each joined to the left bank; p is the one that goes first
    };
    const Case cases[] = {
        {"q to the right of p", {116, 180}, {124, 200}},
        {"q below p on the same column", {124, 180}, {124, 200}},
    };
    for (const Case& c : cases) {
        for (bool fromP : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fromP ? ", drawn from p" : ", drawn from q"));
            ASSERT_NE(Start(), nullptr);
            Build(kJ0, c.p);
            Build(kJ0, c.q);
            ASSERT_EQ(s->jointCount, 5u);
            if (fromP) Build(c.p, c.q);
            else Build(c.q, c.p);
            ASSERT_EQ(s->beamCount, 3u);
            EXPECT_EQ(s->beams[2].jointA, 3u);
            EXPECT_EQ(s->beams[2].jointB, 4u);
            Vec2 d = {(((c.p.x - c.q.x) << 9) + 4) >> 4, (((c.p.y - c.q.y) << 9) + 4) >> 4};
            EXPECT_EQ(s->beams[2].restLength, MathTables::FloatLength(d.x, d.y));
        }
    }
}

TEST_F(EditingTest, ABeamMayNotPassOverAJoint) {
    struct Case {
        const char* name;
        Px joint;     // a free joint hanging from the left bank
        Px release;   // of a beam from the left bank past it
        bool placed;
    };
    const Case cases[] = {
        {"straight through it", {124, 200}, {140, 200}, false},
        {"1 px beside it", {120, 200}, {140, 204}, false},
        {"2 px beside it", {124, 200}, {140, 204}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(), nullptr);
        Build(kJ0, c.joint);
        ASSERT_EQ(s->beamCount, 1u);
        int32_t percent = 0;
        EXPECT_EQ(w->CanPlaceBeam(0, Vec2{c.release.x << 9, c.release.y << 9}, &percent, 0), c.placed);
        EXPECT_EQ(percent, 92);   // 36 px either way: only the joint decides
        Build(kJ0, c.release);
        EXPECT_EQ(s->beamCount, c.placed ? 2u : 1u);
    }
}

TEST_F(EditingTest, BuildStrokesStartOnAJointWithinTheAllowance) {
    struct Case {
        const char* name;
        std::array<int32_t, 3> limits;
        int32_t material;
        int32_t woodBuilt;   // wood beams standing before the stroke
        Px start;
        int32_t selected;
    };
    const Case cases[] = {
        {"on an anchor", {20, 5, 10}, 0, 0, kJ0, 0},
        {"snapping to 5 px from an anchor", {20, 5, 10}, 0, 0, {107, 203}, 0},
        {"8 px from every joint", {20, 5, 10}, 0, 0, {112, 200}, -1},
        {"one wood beam left", {3, 5, 10}, 0, 2, kJ0, 0},
        {"wood allowance used up", {2, 5, 10}, 0, 2, kJ0, -1},
        {"steel still allowed", {2, 5, 10}, 1, 2, kJ0, 0},
        {"a material the level does not allow", {20, 5, 0}, 2, 0, kJ0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(c.limits, c.material), nullptr);
        // Spokes from the right bank, away from the stroke.
        const Px spokes[] = {{284, 200}, {304, 180}};
        for (int32_t i = 0; i < c.woodBuilt; i++)
            ASSERT_TRUE(s->AddBeam(1, s->AddJoint(Vec2{spokes[i].x << 9, spokes[i].y << 9}), 0));

        w->tool = kBuild;
        EXPECT_TRUE(t.game->StylusDown(At(c.start)));
        EXPECT_EQ(w->selectedJoint, c.selected);
        t.game->StylusMove(At(Px{124, 180}));
        t.game->StylusUp(At(Px{124, 180}));
        EXPECT_EQ(s->beamCount, (uint32_t)c.woodBuilt + (c.selected >= 0 ? 1u : 0u));
    }
}

TEST_F(EditingTest, DeletingRemovesOrphanedJointsButNeverAnAnchor) {
    // The left bank, free joint A at (124, 200) and free joint B at (144, 200)
    // in a row, joined by two beams.
    struct Case {
        const char* name;
        Px tap;
        bool hits;
        uint32_t joints;
        const char* beams;
    };
    const char* both = "(104,200)-(124,200) (124,200)-(144,200) ";
    const Case cases[] = {
        {"the only beam of B: B goes with it", {134, 200}, true, 4, "(104,200)-(124,200) "},
        {"3 px from A: A and both its beams, then B", {124, 203}, true, 3, ""},
        {"on an anchor: its beam goes, the anchor stays", kJ0, true, 5, "(124,200)-(144,200) "},
        {"4 px from B and from its beam: nothing", {144, 204}, false, 5, both},
        {"open ground: nothing", {200, 150}, false, 5, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(), nullptr);
        Build(kJ0, Px{124, 200});
        Build(Px{124, 200}, Px{144, 200});
        ASSERT_EQ(s->beamCount, 2u);
        const std::string before = Describe();

        Stroke(kDelete, c.tap, c.tap);
        EXPECT_EQ(s->jointCount, c.joints);
        EXPECT_EQ(Beams(), c.beams);
        EXPECT_EQ(s->anchorCount, 3u);
        EXPECT_EQ(Home(0).x, kJ0.x);
        EXPECT_EQ(Held(), c.hits ? 3 : 2);
        // A delete is undone whole, the joints that moved down included.
        if (c.hits) {
            EXPECT_TRUE(w->Undo());
            EXPECT_EQ(Describe(), before);
        }
    }
}

TEST_F(EditingTest, SixAdditionsThenFiveUndosReturnToTheFirst) {
    ASSERT_NE(Start(), nullptr);
    const Px a = {124, 200}, b = {144, 200}, c = {164, 200}, d = {104, 180}, e = {124, 180};
    const Px strokes[6][2] = {{kJ0, a}, {a, b}, {b, c}, {kJ0, d}, {d, a}, {d, e}};
    std::string after[6];
    for (int32_t i = 0; i < 6; i++) {
        Build(strokes[i][0], strokes[i][1], i % 2);
        ASSERT_EQ(s->beamCount, (uint32_t)i + 1);
        after[i] = Describe();
    }
    EXPECT_EQ(Held(), UndoHistory::kCapacity);
    for (int32_t k = 1; k <= 5; k++) {
        EXPECT_TRUE(w->Undo()) << k;
        EXPECT_EQ(Describe(), after[5 - k]) << k;
    }
    EXPECT_FALSE(w->Undo());
    EXPECT_EQ(Describe(), after[0]);

    // A new level starts with nothing to undo.
    Build(a, b);
    ASSERT_EQ(Held(), 1);
    ASSERT_TRUE(w->LoadLevel());
    EXPECT_EQ(Held(), 0);
}

TEST_F(EditingTest, ADeleteStrokeKeepsTheHistoryOnlyWhenItMisses) {
    const Px row[5] = {{124, 200}, {144, 200}, {164, 200}, {184, 200}, {204, 200}};
    struct Case {
        const char* name;
        int32_t held;   // beams built, one snapshot each
        bool hits;
        int32_t heldAfter;
    };
    const Case cases[] = {
        {"a miss leaves two snapshots", 2, false, 2},
        {"a hit adds one", 2, true, 3},
        {"a hit with five held drops the oldest", 5, true, 5},
        // The snapshot a miss takes and drops first pushes out the oldest.
        {"a miss with five held loses the oldest", 5, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(), nullptr);
        Px from = kJ0;
        for (int32_t i = 0; i < c.held; i++) {
            Build(from, row[i]);
            from = row[i];
        }
        ASSERT_EQ(Held(), c.held);
        const std::string before = Describe();
        Stroke(kDelete, c.hits ? row[0] : Px{200, 150}, Px{200, 150});
        EXPECT_EQ(Held(), c.heldAfter);
        if (c.hits) {
            EXPECT_NE(Describe(), before);
        } else {
            EXPECT_EQ(Describe(), before);
        }
    }
}

TEST_F(EditingTest, CanMoveJointKeepsMoreThanSixPixelsFromOtherJoints) {
    ASSERT_NE(Start(), nullptr);
    Build(kJ0, Px{124, 200});
    struct Case {
        Vec2 offset;   // world units from the anchor at (100, 224); the point is not snapped
        bool allowed;
    };
    const Case cases[] = {
        {{6 << 9, 0}, false},      {{7 << 9, 0}, true},           {{4 << 9, 4 << 9}, false},
        {{5 << 9, 5 << 9}, true},  {{(7 << 9) - 1, 0}, false},    {{0, -(7 << 9)}, true},
    };
    for (const Case& c : cases) {
        Vec2 p = {(kJ2.x << 9) + c.offset.x, (kJ2.y << 9) + c.offset.y};
        EXPECT_EQ(w->CanMoveJoint(3, p), c.allowed) << c.offset.x << "," << c.offset.y;
    }
    // The joint itself is no obstacle.
    EXPECT_TRUE(w->CanMoveJoint(3, s->joints[3].homePos));
}

TEST_F(EditingTest, TheMoveToolDragsFreeJointsOnly) {
    const Px a = {124, 200};   // a free joint, joined to the left bank
    struct Case {
        const char* name;
        Px start, drag;
        int32_t selected;
        Px home;   // where A stands afterwards
        uint32_t beams;
    };
    const Case cases[] = {
        {"A to open ground, snapped", a, {129, 185}, 3, {128, 184}, 1},
        {"A to 7 px from the bank", a, {111, 200}, 3, {112, 200}, 1},
        {"A past the bank to its left: the beam's ends change places", a, {88, 184}, 3, {88, 184}, 1},
        {"A straight above the bank: the higher end first", a, {104, 180}, 3, {104, 180}, 1},
        {"an anchor stays", kJ0, {104, 180}, -1, a, 1},
        {"A refused 5 px from an anchor, joined to it on release", a, {104, 220}, 3, a, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(), nullptr);
        Build(kJ0, a);
        w->tool = kMove;
        t.game->StylusDown(At(c.start));
        EXPECT_EQ(w->selectedJoint, c.selected);
        t.game->StylusMove(At(c.drag));
        // The beam to the bank keeps its ends in order (further left first,
        // on equal x the higher) and takes its new length as the joint moves.
        const bool aFirst = c.home.x < kJ0.x || (c.home.x == kJ0.x && c.home.y < kJ0.y);
        EXPECT_EQ(s->beams[0].jointA, aFirst ? 3u : 0u);
        EXPECT_EQ(s->beams[0].jointB, aFirst ? 0u : 3u);
        const Px first = aFirst ? c.home : kJ0, second = aFirst ? kJ0 : c.home;
        Vec2 d = {(((first.x - second.x) << 9) + 4) >> 4, (((first.y - second.y) << 9) + 4) >> 4};
        EXPECT_EQ(s->beams[0].restLength, MathTables::FloatLength(d.x, d.y));
        t.game->StylusUp(At(c.drag));

        EXPECT_EQ(Home(3).x, c.home.x);
        EXPECT_EQ(Home(3).y, c.home.y);
        EXPECT_EQ(Home(0).x, kJ0.x);
        EXPECT_EQ(Home(0).y, kJ0.y);
        ASSERT_EQ(s->beamCount, c.beams);
        // A move is not undoable; only a beam it ends in is.
        EXPECT_EQ(Held(), (int32_t)c.beams);
        if (c.beams == 2) {
            // The anchor below, further left, is the first end.
            EXPECT_EQ(s->beams[1].jointA, 2u);
            EXPECT_EQ(s->beams[1].jointB, 3u);
        }
    }
}

TEST_F(EditingTest, StrokesDuringATestRunDoNotEdit) {
    const Px a = {124, 200};
    struct Case {
        const char* name;
        int32_t tool;
        Px from, to;
    };
    const Case cases[] = {
        {"build", kBuild, a, {144, 200}},
        {"move", kMove, a, {124, 180}},
        {"delete", kDelete, a, a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(), nullptr);
        Build(kJ0, a);
        w->StartTest();
        const std::string before = Describe();
        w->tool = c.tool;
        EXPECT_TRUE(t.game->StylusDown(At(c.from)));
        EXPECT_EQ(w->stylusDown, 1);   // the stroke may still scroll the view
        EXPECT_EQ(w->selectedJoint, -1);
        t.game->StylusMove(At(c.to));
        t.game->StylusUp(At(c.to));
        EXPECT_EQ(Describe(), before);
        EXPECT_EQ(Held(), 1);
        EXPECT_TRUE(w->IsSimulating());
    }
}

TEST_F(EditingTest, AStrokeStartingInAnEdgeZoneOnlyScrolls) {
    struct Case {
        const char* name;
        int32_t cameraX;
        bool frameLeftInView;
        Px from, to;
        int32_t scrolled;   // camera x change of one update
        bool builds;
    };
    const Case cases[] = {
        {"left bank at screen x 8", 96, false, kJ0, {124, 200}, -4, false},
        {"right bank at screen x 310", -6, false, kJ1, {284, 200}, 4, false},
        {"left bank at screen x 8, the frame's edge in view", 96, true, kJ0, {124, 200}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(), nullptr);
        w->camera.x = c.cameraX;
        if (c.frameLeftInView) w->map->frameTopLeft.x = kJ0.x << 9;   // at screen x 8: no scrolling left

        w->tool = kBuild;
        EXPECT_TRUE(t.game->StylusDown(At(c.from)));
        w->Update();
        EXPECT_EQ(w->camera.x - c.cameraX, c.scrolled);
        t.game->StylusMove(At(c.to));
        t.game->StylusUp(At(c.to));
        EXPECT_EQ(s->beamCount, c.builds ? 1u : 0u);
    }

    // Nor does a delete stroke there touch the history.
    ASSERT_NE(Start(), nullptr);
    Build(kJ0, Px{124, 200});
    w->camera.x = 96;
    Stroke(kDelete, kJ0, kJ0);
    EXPECT_EQ(s->beamCount, 1u);
    EXPECT_EQ(Held(), 1);
}

TEST_F(EditingTest, HandlersReportWhetherTheWorldOwnsTheStroke) {
    ASSERT_NE(Start(), nullptr);
    // No stroke in progress: moves and lifts are not the World's.
    EXPECT_FALSE(w->StylusMove(At(kJ0)));
    EXPECT_FALSE(w->StylusUp(At(kJ0)));

    // The in-game screen sees the stylus first; what it takes never edits.
    stub->takesStylus = true;
    w->tool = kBuild;
    EXPECT_TRUE(t.game->StylusDown(At(kJ0)));
    EXPECT_EQ(stub->downs, 1);
    EXPECT_EQ(w->stylusDown, 0);
    EXPECT_FALSE(t.game->StylusMove(At(Px{124, 200})));
    EXPECT_FALSE(t.game->StylusUp(At(Px{124, 200})));
    EXPECT_EQ(s->beamCount, 0u);

    // A stroke on open ground is still the World's, though it builds nothing.
    stub->takesStylus = false;
    EXPECT_TRUE(t.game->StylusDown(At(Px{200, 150})));
    EXPECT_EQ(stub->downs, 2);
    EXPECT_TRUE(t.game->StylusMove(At(Px{210, 150})));
    EXPECT_EQ(w->touchPoint.x, 200 << 9);
    EXPECT_EQ(w->pointer.x, 210 << 9);
    EXPECT_TRUE(t.game->StylusUp(At(Px{210, 150})));
    EXPECT_EQ(w->stylusDown, 0);
    EXPECT_FALSE(t.game->StylusUp(At(Px{210, 150})));
    EXPECT_EQ(s->beamCount, 0u);
}

TEST_F(EditingTest, TheRubberBandShowsTheBeamBeingDrawn) {
    // Glyphs are solid 4 x 5 blocks advancing 5 pixels, in a colour that
    // differs from both line colours once tinted, so the label stands apart.
    const uint16_t kGlyph = 0xF7FF;
    Font* font = new Font;
    font->strip = new Bitmap(t.game->surface);
    ASSERT_TRUE(font->strip->CreateBlank(4, 5));
    for (int32_t i = 0; i < 20; i++) font->strip->pixels[i] = 1;
    font->strip->palette[1] = kGlyph;
    for (uint8_t& width : font->glyphWidth) width = 4;
    font->cellWidth = 4;
    font->cellHeight = 5;
    font->spacing = 1;
    t.game->fonts[3] = font;   // the Game deletes it

    const Px x = {120, 224};   // a free joint beside the anchor at (100, 224)
    struct Case {
        const char* name;
        Px pointer;
        Px end;                // where the band ends
        bool ok;
        const char* label;     // nullptr: none; "" the too-long text
    };
    const Case cases[] = {
        {"36 px", {140, 200}, {140, 200}, true, "92%"},
        {"39 px", {140, 184}, {140, 184}, true, "100%"},
        {"40 px", {144, 200}, {144, 200}, false, ""},
        {"on a beam, away from its joints", {112, 224}, {112, 224}, false, nullptr},
        {"near a joint: ends on it", {121, 221}, x, true, "71%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(), nullptr);
        ASSERT_TRUE(s->AddBeam(2, s->AddJoint(Vec2{x.x << 9, x.y << 9}), 0));
        w->tool = kBuild;
        t.game->StylusDown(At(kJ0));
        t.game->StylusMove(At(c.pointer));
        t.Clear();
        w->DrawRubberBand();

        const Surface& surface = *t.game->surface;
        const uint16_t line = surface.namedColours[c.ok ? kWhite : kRed];
        const uint16_t dark = (uint16_t)((0x1234 >> 1) & t.Colour(127, 127, 127));
        Point start = At(kJ0), end = At(c.end);
        EXPECT_EQ(t.Pixel(start.x, start.y), line);
        EXPECT_EQ(t.Pixel(end.x + 10, end.y), dark);
        EXPECT_EQ(t.Pixel(end.x + 16, end.y), dark);
        EXPECT_EQ(t.Pixel(end.x + 17, end.y), 0x1234);
        EXPECT_EQ(t.Pixel(end.x, end.y + 16), dark);

        // The label's extent and colour.
        int32_t left = 320, right = -1, top = 240, bottom = -1;
        uint16_t colour = 0;
        for (int32_t y = 0; y < 240; y++) {
            for (int32_t px = 0; px < 320; px++) {
                uint16_t p = t.Pixel(px, y);
                if (p != (kGlyph & surface.namedColours[kWhite]) && p != (kGlyph & surface.namedColours[kRed])) continue;
                colour = p;
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (!c.label) {
            EXPECT_EQ(right, -1);
            continue;
        }
        std::string text = *c.label ? c.label : t.game->Text(120);
        int32_t width = TextWidth(*font, text.c_str());
        EXPECT_EQ(left, end.x - (width >> 1));
        EXPECT_EQ(right, left + width - 2);   // the last spacing draws nothing
        EXPECT_EQ(top, end.y - 16);
        EXPECT_EQ(bottom, end.y - 12);
        EXPECT_EQ(colour, kGlyph & surface.namedColours[*c.label ? kWhite : kRed]);
    }

    // Only while a build stroke holds a joint: not after the lift, not in
    // the move tool.
    auto touched = [&]() {
        t.Clear();
        w->DrawRubberBand();
        int32_t n = 0;
        for (uint16_t p : t.pixels) n += p != 0x1234;
        return n;
    };
    ASSERT_NE(Start(), nullptr);
    Build(kJ0, Px{140, 200});
    ASSERT_EQ(s->beamCount, 1u);
    EXPECT_EQ(touched(), 0);
    w->tool = kMove;
    t.game->StylusDown(At(Px{140, 200}));
    t.game->StylusMove(At(Px{150, 190}));
    ASSERT_EQ(w->selectedJoint, 3);
    EXPECT_EQ(touched(), 0);
}

// Why a stroke builds nothing: what the stylus-down found, else the beam to
// the held point by CanPlaceBeam's own checks in their order (a refusal
// exactly when it refuses), and nothing once the stylus lifts.
TEST_F(EditingTest, EveryRefusedStrokeSaysWhy) {
    const Px a = {124, 200};   // a free joint, joined to the left bank, where a case asks for it
    struct Case {
        const char* name;
        std::array<int32_t, 3> limits;
        int32_t tool;
        bool withA, testing;
        int32_t cameraX;
        Px from, to;
        Refusal refusal;
    };
    const Case cases[] = {
        {"a beam that is placed", {20, 5, 10}, kBuild, false, false, 0, kJ0, {124, 200}, Refusal::kNone},
        {"too long", {20, 5, 10}, kBuild, false, false, 0, kJ1, {264, 200}, Refusal::kTooLong},
        {"on a beam away from its joints", {20, 5, 10}, kBuild, true, false, 0, kJ2, {116, 200}, Refusal::kEndOnBeam},
        {"on a beam and too long: the beam", {20, 5, 10}, kBuild, true, false, 0, kJ1, {116, 200}, Refusal::kEndOnBeam},
        {"over a joint", {20, 5, 10}, kBuild, true, false, 0, kJ0, {140, 200}, Refusal::kOverJoint},
        {"over a joint and too long: the joint", {20, 5, 10}, kBuild, true, false, 0, kJ0, {148, 200}, Refusal::kOverJoint},
        {"starting away from a joint", {20, 5, 10}, kBuild, false, false, 0, {112, 180}, {124, 180}, Refusal::kStartOffJoint},
        {"from a joint, none of the material left", {0, 5, 10}, kBuild, false, false, 0, kJ0, {124, 200}, Refusal::kNoneLeft},
        {"away from a joint, none left: the allowance", {0, 5, 10}, kBuild, false, false, 0, {112, 180}, {124, 180}, Refusal::kNoneLeft},
        {"the move tool away from a joint", {20, 5, 10}, kMove, false, false, 0, {112, 180}, {124, 180}, Refusal::kNone},
        {"building during a test run", {20, 5, 10}, kBuild, true, true, 0, kJ0, {144, 200}, Refusal::kTesting},
        {"moving during a test run", {20, 5, 10}, kMove, true, true, 0, a, {124, 180}, Refusal::kTesting},
        {"deleting during a test run", {20, 5, 10}, kDelete, true, true, 0, a, a, Refusal::kTesting},
        {"starting in an edge zone: it only scrolls", {0, 5, 10}, kBuild, false, false, 96, kJ0, {124, 200}, Refusal::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(c.limits), nullptr);
        if (c.withA) Build(kJ0, a);
        if (c.testing) w->StartTest();
        w->camera.x = c.cameraX;
        const uint32_t beams = s->beamCount;
        EXPECT_EQ(w->StrokeRefusal(), Refusal::kNone);
        w->tool = c.tool;
        t.game->StylusDown(At(c.from));
        t.game->StylusMove(At(c.to));
        EXPECT_EQ(w->StrokeRefusal(), c.refusal);
        if (w->selectedJoint >= 0) {
            const Vec2 p = Structure::Snap(Vec2{c.to.x << 9, c.to.y << 9});
            int32_t percent = 0;
            EXPECT_EQ(w->BeamRefusal(w->selectedJoint, p, 0), c.refusal);
            EXPECT_EQ(w->CanPlaceBeam(w->selectedJoint, p, &percent, 0), c.refusal == Refusal::kNone);
        }
        t.game->StylusUp(At(c.to));
        EXPECT_EQ(w->StrokeRefusal(), Refusal::kNone);
        if (c.refusal != Refusal::kNone) {
            EXPECT_EQ(s->beamCount, beams);
        }
    }

    // Arguments outside the tables.
    ASSERT_NE(Start(), nullptr);
    const Vec2 p = {124 << 9, 200 << 9};
    EXPECT_EQ(w->BeamRefusal(-1, p, 0), Refusal::kStartOffJoint);
    EXPECT_EQ(w->BeamRefusal((int32_t)s->jointCount, p, 0), Refusal::kStartOffJoint);
    EXPECT_EQ(w->BeamRefusal(0, p, 3), Refusal::kNoneLeft);
    EXPECT_EQ(w->BeamRefusal(0, p, -1), Refusal::kNoneLeft);
}

namespace {
struct Line {
    int32_t x, y, width, height;
    std::string text;
};

class LineRecorder : public TextBoxRecorder {
public:
    void Text(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, int32_t count) override {
        lines.push_back({x, y, width, height, std::string(text, (size_t)count)});
    }
    void Cover(int32_t x, int32_t y, int32_t width, int32_t height, bool) override {
        covers.push_back({x, y, width, height, ""});
    }
    void Box(int32_t, int32_t, int32_t, int32_t, const char*) override {}
    std::vector<Line> lines;
    std::vector<Line> covers;
};
}  // namespace

// The reason below the cross (or the stylus), on a darkened box, kept on the
// screen at its edges and above the band's label at the bottom; a reason of
// 200 characters is wrapped into lines that fit, in order, none cut off.
TEST_F(EditingTest, TheReasonStandsBesideTheStrokeAndOnTheScreen) {
    // Glyphs 4 x 5 advancing 5 pixels; "#" 230 pixels wide, wider than a line.
    Font* font = new Font;
    font->strip = new Bitmap(t.game->surface);
    ASSERT_TRUE(font->strip->CreateBlank(4, 5));
    for (int32_t i = 0; i < 20; i++) font->strip->pixels[i] = 1;
    for (uint8_t& width : font->glyphWidth) width = 4;
    font->glyphWidth['#'] = 230;
    font->cellWidth = 4;
    font->cellHeight = 5;
    font->spacing = 1;
    t.game->fonts[3] = font;   // the Game deletes it

    std::string longText;
    for (int32_t i = 0; longText.size() < 150; i++) longText += "word" + std::to_string(i) + " ";
    longText += std::string(198 - longText.size(), 'x') + " #";   // a long word, then one wider than a line
    ASSERT_EQ(longText.size(), 200u);
    t.dir.Write("Reasons.dat", "9210 Start on a joint\n9212 Passes over a joint\n");
    t.dir.Write("Long.dat", "9210 " + longText + "\n");
    t.game->texts->LoadFile("Reasons.dat");

    const Px a = {124, 200};
    struct Case {
        const char* name;
        bool overJoint;     // a beam from the left bank over A; else a stroke from open ground
        Px held;            // in pixels, the camera at (0, 100) unless cameraY says otherwise
        int32_t cameraY;
        bool longText;
    };
    const Case cases[] = {
        {"over a joint: below the cross", true, {140, 200}, 100, false},
        {"over a joint at the bottom: above the band's label", true, {140, 200}, -22, false},
        {"away from a joint: below the stylus", false, {200, 150}, 100, false},
        {"at the left edge", false, {0, 150}, 100, false},
        {"at the right edge", false, {319, 150}, 100, false},
        {"at the top edge", false, {200, 100}, 100, false},
        {"in the bottom right corner", false, {319, 339}, 100, false},
        // The last case: the text stays long.
        {"200 characters in the bottom left corner", false, {0, 339}, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(), nullptr);
        w->camera.y = c.cameraY;
        if (c.overJoint) {
            Build(kJ0, a);
            w->tool = kBuild;
            t.game->StylusDown(At(kJ0));
        } else {
            w->tool = kBuild;
            t.game->StylusDown(At(Px{200, 150}));
            if (c.longText) t.game->texts->LoadFile("Long.dat");
        }
        t.game->StylusMove(At(c.held));
        const Point end = At(c.held);

        LineRecorder recorder;
        SetTextBoxRecorder(&recorder);
        w->DrawRubberBand();
        w->DrawRefusal();
        SetTextBoxRecorder(nullptr);
        t.game->StylusUp(At(c.held));

        // The band's label comes first when the band is drawn.
        std::vector<Line> lines = recorder.lines;
        if (c.overJoint) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].text, "92%");
            lines.erase(lines.begin());
        }
        ASSERT_EQ(recorder.covers.size(), 1u);
        const Line box = recorder.covers[0];
        std::string said;
        int32_t y = box.y + 1;
        for (const Line& line : lines) {
            said += line.text;
            EXPECT_LE(line.width, 230);
            EXPECT_EQ(line.y, y);
            y += line.height;
            EXPECT_GE(line.x, box.x);
            EXPECT_LE(line.x + line.width, box.x + box.width);
        }
        std::string expected = t.game->Text(c.overJoint ? kTextRefuseOverJoint : kTextRefuseStartOffJoint), spaceless;
        for (char ch : expected) {
            if (ch != ' ') spaceless += ch;
        }
        said.erase(std::remove(said.begin(), said.end(), ' '), said.end());
        EXPECT_EQ(said, spaceless);
        EXPECT_EQ(box.y + box.height, y + 1);
        // On the screen, clear of the scroll arrows' 13-pixel columns when it
        // fits between them, and of the bottom arrow's row.
        const int32_t margin = box.width <= 320 - 26 ? 13 : 0;
        EXPECT_GE(box.x, margin);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.width, 320 - margin);
        EXPECT_LE(box.y + box.height, 240 - 13);
        if (c.longText) {
            // One line per 40 characters or so: none of them is more than a line wide but "#".
            EXPECT_GE(lines.size(), 5u);
            EXPECT_EQ(lines.back().text, "#");
            for (size_t i = 0; i + 1 < lines.size(); i++) EXPECT_LE(lines[i].width, 200) << i;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        // Centred under the point, where the screen has room for it.
        if (end.x > 60 && end.x < 260) {
            EXPECT_EQ(box.x + (box.width >> 1), end.x);
        }
        if (end.y + 18 + box.height <= 240 - 13) {
            EXPECT_EQ(box.y, end.y + 18);
        } else {
            // Above the label at end.y - 16, a pixel clear.
            EXPECT_EQ(box.y + box.height, end.y - 18);
        }
    }
}
