// The test run's verdict on the sample level: what Judge() answers before,
// during and after a run, that asking changes nothing, and that broken or
// overfull structures and a run without a train get a verdict or "undecided"
// with a reason, never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "sim/Structure.h"
#include "tests/WorldTestGame.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/World.h"

namespace {
const char* kBridges = "Bridges.exp";
const char* kTowers = "Towers.exp";

class TestRunTest : public ::testing::Test {
protected:
    World* Start(GameMode mode) {
        const char* pack = mode == kModeTower ? kTowers : kBridges;
        t.WritePack(pack, SamplePack());
        w = t.Start(mode, pack);
        s = w ? w->structure : nullptr;
        return w && s && w->run ? w : nullptr;
    }
    // Ticks the run until it has a verdict or the ticks are spent.
    Verdict RunFor(int32_t ticks) {
        for (int32_t i = 0; i < ticks && w->run->Judge().state == RunState::kUndecided; i++) w->Tick();
        return w->run->Judge();
    }

    WorldTestGame t;
    World* w = nullptr;
    Structure* s = nullptr;
};

TEST_F(TestRunTest, NoRunNoVerdictThenOneVerdictThatAskingDoesNotChange) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    Verdict before = w->run->Judge();
    EXPECT_EQ(before.state, RunState::kUndecided);
    EXPECT_EQ(before.reason, RunReason::kNotStarted);

    // Nothing is built: the train drops into the river.
    w->StartTest();
    EXPECT_EQ(w->run->Judge().reason, RunReason::kRunning);
    Verdict verdict = RunFor(TestRun::kMaxTicks);
    EXPECT_EQ(verdict.state, RunState::kFailed);
    EXPECT_EQ(verdict.reason, RunReason::kTrainDerailed);
    EXPECT_GT(verdict.tick, 0);

    // Asking again, and ticking on, keeps the verdict, its tick and figures;
    // asking does not touch the train.
    const Car car = w->train->cars[0];
    Verdict again = w->run->Judge();
    EXPECT_EQ(std::memcmp(&w->train->cars[0], &car, sizeof car), 0);
    for (int32_t i = 0; i < 20; i++) w->Tick();
    again = w->run->Judge();
    EXPECT_EQ(again.state, verdict.state);
    EXPECT_EQ(again.reason, verdict.reason);
    EXPECT_EQ(again.tick, verdict.tick);
    EXPECT_EQ(std::memcmp(&again.figures, &verdict.figures, sizeof verdict.figures), 0);

    // Reset: no run again.
    w->OnResetSimulation();
    EXPECT_EQ(w->run->Judge().reason, RunReason::kNotStarted);
}

TEST_F(TestRunTest, ARunWithoutAVerdictIsUndecidedAfterItsLastTick) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    w->StartTest();
    w->run->tick = TestRun::kMaxTicks - 1;   // the train is still on its bank
    w->Tick();
    Verdict verdict = w->run->Judge();
    EXPECT_EQ(verdict.state, RunState::kUndecided);
    EXPECT_EQ(verdict.reason, RunReason::kTimedOut);
    EXPECT_EQ(verdict.tick, TestRun::kMaxTicks);

    // A train level whose train could not be made runs out of time the same way.
    ASSERT_NE(Start(kModeTrain), nullptr);
    delete w->train;
    w->train = nullptr;
    w->StartTest();
    EXPECT_EQ(RunFor(TestRun::kMaxTicks + 5).reason, RunReason::kTimedOut);
}

// A tower has no train: the verdict comes 250 ticks after the start, from the
// target line alone.
TEST_F(TestRunTest, ATowerIsJudgedAtItsTickWithoutATrain) {
    ASSERT_NE(Start(kModeTower), nullptr);
    ASSERT_EQ(w->train, nullptr);
    w->StartTest();
    Verdict verdict = RunFor(TestRun::kMaxTicks);
    EXPECT_EQ(verdict.state, RunState::kFailed);
    EXPECT_EQ(verdict.reason, RunReason::kTargetMissed);
    EXPECT_EQ(verdict.tick, TestRun::kTowerTicks);
}

// Structures no stroke can make: every run still ends in a verdict with a
// reason (or runs out of time), in the train mode and in the tower mode.
TEST_F(TestRunTest, DamagedAndOverfullStructuresStillGetAVerdict) {
    struct Case {
        const char* name;
        void (*damage)(Structure& s);
    };
    const Case cases[] = {
        {"beams pointing at joints that do not exist",
         [](Structure& s) {
             s.beams[0].jointA = 299;
             s.beams[1].jointB = 0xFFFFFFFFu;
         }},
        {"a beam of a material that does not exist", [](Structure& s) { s.beams[0].material = 7; }},
        {"every beam broken at once",
         [](Structure& s) {
             for (uint32_t i = 0; i < s.beamCount; i++) s.beams[i].broken = 1;
         }},
        {"the joint and beam tables full",
         [](Structure& s) {
             for (int32_t i = 0; s.jointCount < (uint32_t)Structure::kMaxJoints; i++) {
                 if (s.AddJoint(Vec2{(120 + (i % 20) * 8) << 9, (120 + (i / 20) * 8) << 9}) < 0) break;
             }
             for (uint32_t j = s.anchorCount; s.beamCount < (uint32_t)Structure::kMaxBeams && j + 1 < s.jointCount; j++)
                 s.AddBeam((int32_t)j, (int32_t)j + 1, 0);
         }},
    };
    for (GameMode mode : {kModeTrain, kModeTower}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == kModeTower ? ", tower" : ", bridge"));
            ASSERT_NE(Start(mode), nullptr);
            // Two beams from the anchor, then the damage.
            const Vec2 a = s->joints[0].homePos;
            int32_t j1 = s->AddJoint(Vec2{a.x + (20 << 9), a.y - (10 << 9)});
            int32_t j2 = s->AddJoint(Vec2{a.x + (20 << 9), a.y + (10 << 9)});
            ASSERT_TRUE(s->AddBeam(0, j1, 0) && s->AddBeam(0, j2, 0));
            c.damage(*s);
            s->BeamsChanged();
            w->StartTest();
            Verdict verdict = RunFor(TestRun::kMaxTicks + 1);
            if (verdict.state == RunState::kUndecided) {
                EXPECT_EQ(verdict.reason, RunReason::kTimedOut);
            } else {
                EXPECT_NE(verdict.reason, RunReason::kRunning);
                EXPECT_NE(verdict.reason, RunReason::kNotStarted);
            }
            if (mode == kModeTower) EXPECT_EQ(verdict.tick, TestRun::kTowerTicks);
        }
    }
}
}  // namespace
