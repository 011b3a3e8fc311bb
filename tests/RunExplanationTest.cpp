// Why a run ended, as the result panel says it: shipped levels run to their
// verdict with their reference structures, as built or changed, and the
// reason line's text and number checked against what happened in the run
// (the first break's tick, the first car's derailment, the tower's top);
// then the line's formatting.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileReader.h"
#include "files/TextIds.h"
#include "game/Game.h"
#include "sim/Structure.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/RunExplanation.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/World.h"

namespace {

const int32_t kDeckY = 120;   // Bridges level 2's banks, in pixels

// What is done to the reference before the run.
enum class Edit {
    kAsBuilt,
    kNothingBuilt,         // the anchors alone
    kPlainDeck,            // Bridges 2: four wooden beams bank to bank, nothing under or over them
    kTooLongBeamAlone,     // one wooden beam from the left bank far past its limit
    kEverySecondSupport,   // of the beams off the deck line, the first, third... go
    kRemoveBeams,          // the beams listed go
};

struct Case {
    const char* name;
    const char* pack;
    int32_t level;
    Edit edit;
    int32_t textId;   // the reason the panel gives
    std::vector<int32_t> removed = {};   // kRemoveBeams: beam indices of the reference
    int32_t fromMetres = 0, toMetres = 0;   // a derailment's metres, when known
};

const Case kCases[] = {
    {"reference bridge", "Bridges.exp", 2, Edit::kAsBuilt, kTextReasonTrainCrossed},
    {"plain deck sags below the rails", "Bridges.exp", 2, Edit::kPlainDeck, kTextReasonDeckSagged},
    {"nothing built: off the bank's edge", "Bridges.exp", 2, Edit::kNothingBuilt, kTextReasonCarDerailed},
    // Bridges 2's reference: deck 0 1 2 (left to right), top 3 4, diagonals 5 to 10 (9 and 10 to the right bank).
    {"the deck ends 34 m out", "Bridges.exp", 2, Edit::kRemoveBeams, kTextReasonCarDerailed, {2}, 33, 35},
    {"the deck swings down from the left bank", "Bridges.exp", 2, Edit::kRemoveBeams, kTextReasonDeckSagged,
     {2, 9, 10}, 0, 2},
    {"a beam too long breaks at the start", "Bridges.exp", 2, Edit::kTooLongBeamAlone, kTextReasonBeamBroke},
    {"supports gone: beams break, then a car", "Bridges.exp", 17, Edit::kEverySecondSupport, kTextReasonBeamBroke},
    {"reference tower", "Towers.exp", 3, Edit::kAsBuilt, kTextReasonTowerReached},
    {"no tower", "Towers.exp", 3, Edit::kNothingBuilt, kTextReasonTowerShort},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.pack << " level " << c.level << ": " << c.name; }

class RunExplanationTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        game = new Game;
        game->SetBaseDirectory(BEAMSET_BINARY_DIR "/data");
        game->levelState = new LevelState(game);
    }
    void TearDown() override {
        delete world;
        delete game;
    }

    // The case's level and structure, the run started; false when it cannot be had.
    bool Open(const Case& c) {
        GameMode mode = kModeTrain;
        if (!ModeOfPack(c.pack, &mode)) return false;
        game->levelState->levelIndex = c.level;
        world = new World(game, mode, c.pack);
        char name[256];
        World::StructureFileName(c.pack, c.level, name);
        const std::string file = std::string(BEAMSET_BINARY_DIR "/content/reference/") + name;
        FileReader reader(nullptr);
        if (!world->structure || !world->map || !reader.Open(file.c_str(), false) || !world->structure->Read(reader))
            return false;
        reader.Close();
        Structure& s = *world->structure;
        std::vector<int32_t> doomed;
        int32_t support = 0;
        for (uint32_t b = 0; b < s.beamCount; b++) {
            const Beam& beam = s.beams[b];
            const int32_t deckY = s.joints[0].homePos.y;
            const bool onDeck = s.joints[beam.jointA].homePos.y == deckY && s.joints[beam.jointB].homePos.y == deckY;
            if (c.edit == Edit::kEverySecondSupport) {
                if (!onDeck && support++ % 2 == 0) doomed.push_back((int32_t)b);
            } else if (c.edit == Edit::kRemoveBeams) {
                for (int32_t r : c.removed) {
                    if (r == (int32_t)b) doomed.push_back(r);
                }
            } else if (c.edit != Edit::kAsBuilt) {
                doomed.push_back((int32_t)b);
            }
        }
        for (size_t k = doomed.size(); k-- > 0;) s.RemoveBeam(doomed[k]);
        s.RemoveOrphans();
        if (c.edit == Edit::kPlainDeck) {
            int32_t previous = 0;
            for (int32_t x : {136, 160, 188}) {
                const int32_t joint = s.AddJoint(Vec2{x * 512, kDeckY * 512});
                if (!s.AddBeam(previous, joint, 0)) return false;
                previous = joint;
            }
            if (!s.AddBeam(previous, 1, 0)) return false;
        }
        if (c.edit == Edit::kTooLongBeamAlone) {
            const Vec2 bank = s.joints[0].homePos;
            const int32_t far = s.AddJoint(Vec2{bank.x + 80 * 512, bank.y});
            if (!s.AddBeam(0, far, 0)) return false;
        }
        s.BeamsChanged();
        s.Reset();
        world->StartTest();
        return true;
    }

    // Ticks to the verdict, noting the tick the first beam broke at.
    Verdict RunToVerdict(int32_t* firstBreak) {
        *firstBreak = world->run->firstBroken >= 0 ? 0 : -1;
        while (world->run->Judge().state == RunState::kUndecided && world->run->tick < TestRun::kMaxTicks) {
            world->RunTick(false);
            if (*firstBreak < 0 && world->run->firstBroken >= 0) *firstBreak = world->run->tick;
        }
        return world->run->Judge();
    }

    Game* game = nullptr;
    World* world = nullptr;
};

TEST_P(RunExplanationTest, NamesWhatEndedTheRun) {
    const Case& c = GetParam();
    ASSERT_TRUE(Open(c)) << c.name << ": the level or its structure did not load";
    int32_t firstBreak = -1;
    const Verdict verdict = RunToVerdict(&firstBreak);
    ASSERT_NE(verdict.state, RunState::kUndecided) << c.name;
    EXPECT_EQ(world->run->firstBrokenTick, firstBreak) << c.name;

    const RunExplanation e = ExplainRun(*world);
    ASSERT_EQ(e.textId, c.textId) << c.name << ": state " << (int)verdict.state << ", " << verdict.figures.broken
                                  << " broken";
    const int32_t bankX = world->structure->joints[0].homePos.x;
    const Derailment& d = world->train ? world->train->derailment : Derailment{-1, {0, 0}, 0, 0};
    switch (c.textId) {
    case kTextReasonTrainCrossed:
    case kTextReasonTowerReached:
        EXPECT_FALSE(e.hasNumber);
        break;
    case kTextReasonBeamBroke:
        ASSERT_GE(firstBreak, 0);
        EXPECT_LE(firstBreak, verdict.tick);
        EXPECT_TRUE(e.hasNumber && e.inTenths);
        EXPECT_EQ(e.number, firstBreak * 33 / 100);
        if (c.edit == Edit::kTooLongBeamAlone) {
            EXPECT_EQ(firstBreak, 0) << "a beam past its limit breaks at the start";
        }
        break;
    case kTextReasonDeckSagged:
    case kTextReasonCarDerailed: {
        EXPECT_EQ(verdict.figures.broken, 0);
        // The derailment noted is the one the verdict came from: in the verdict's tick.
        ASSERT_GE(d.car, 0);
        EXPECT_GT(d.step, (verdict.tick - 1) * TestRun::kStepsPerTick);
        EXPECT_LE(d.step, verdict.tick * TestRun::kStepsPerTick);
        EXPECT_EQ(d.overSunkDeck, c.textId == kTextReasonDeckSagged ? 1 : 0);
        const int32_t gapMetres = (world->structure->joints[1].homePos.x - bankX) >> 10;
        EXPECT_TRUE(e.hasNumber && !e.inTenths);
        EXPECT_EQ(e.number, (d.at.x - bankX) >> 10);
        EXPECT_GE(e.number, 0);
        EXPECT_LE(e.number, gapMetres);
        if (c.edit == Edit::kNothingBuilt) {
            EXPECT_EQ(e.number, 0) << "off the bank's very edge";
        }
        if (c.toMetres > 0) {
            EXPECT_GE(e.number, c.fromMetres);
            EXPECT_LE(e.number, c.toMetres);
        }
        break;
    }
    case kTextReasonTowerShort: {
        // The target label's metres less the height label's, as the tower screen shows them.
        const int32_t ground = world->structure->JointPosition(0).y >> 10;
        const int32_t targetMetres = ground - (world->map->targetLevel >> 10);
        const int32_t heightMetres = ground - (world->run->topAtVerdict >> 10);
        EXPECT_TRUE(e.hasNumber && !e.inTenths);
        EXPECT_EQ(e.number, targetMetres - heightMetres);
        EXPECT_GE(e.number, 1);
        break;
    }
    default:
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, RunExplanationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; p++) {
                                 const char c = *p;
                                 if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
                                     name += c;
                             }
                             return name;
                         });

// Runs without a verdict say nothing; a derailment set by hand, with no step
// to note it, is told by the first car whose middle is off, never sagging.
TEST(RunExplanation, NothingWithoutAVerdictAndAHandMadeDerailmentLeavesTheRails) {
    Game* game = new Game;
    game->SetBaseDirectory(BEAMSET_BINARY_DIR "/data");
    game->levelState = new LevelState(game);
    game->levelState->levelIndex = 2;
    World* world = new World(game, kModeTrain, "Bridges.exp");
    ASSERT_NE(world->run, nullptr);
    EXPECT_EQ(ExplainRun(*world).textId, 0) << "not started";
    world->StartTest();
    EXPECT_EQ(ExplainRun(*world).textId, 0) << "running";
    world->run->tick = TestRun::kMaxTicks - 1;
    world->run->Tick();
    ASSERT_EQ(world->run->Judge().reason, RunReason::kTimedOut);
    EXPECT_EQ(ExplainRun(*world).textId, 0) << "timed out";

    world->StartTest();
    Car& car = world->train->cars[4];
    car.middle.x = world->structure->joints[0].homePos.x + 21 * 1024 + 5;
    car.middleOff = 1;
    world->run->Decide();
    const RunExplanation e = ExplainRun(*world);
    EXPECT_EQ(e.textId, kTextReasonCarDerailed);
    EXPECT_EQ(e.number, 21);
    delete world;
    delete game;
}

TEST(RunExplanation, FormatsTenthsWithTheDecimalMarkAndWholeMetres) {
    struct Row {
        const char* text;
        RunExplanation e;
        char mark;
        const char* want;
    };
    const Row rows[] = {
        {"A beam broke at %i s", {kTextReasonBeamBroke, 0, 1, 1}, '.', "A beam broke at 0.0 s"},
        {"A beam broke at %i s", {kTextReasonBeamBroke, 21, 1, 1}, '.', "A beam broke at 2.1 s"},
        {"Une poutre a cassé à %i s", {kTextReasonBeamBroke, 594, 1, 1}, ',', "Une poutre a cassé à 59,4 s"},
        {"at %i m", {kTextReasonCarDerailed, 37, 1, 0}, ',', "at 37 m"},
        {"%i m %i", {kTextReasonCarDerailed, 5, 1, 0}, '.', "5 m %i"},   // the first "%i" only
        {"The train crossed", {kTextReasonTrainCrossed, 0, 0, 0}, '.', "The train crossed"},
        {"no place for it", {kTextReasonTowerShort, 3, 1, 0}, '.', "no place for it"},
    };
    for (const Row& r : rows) {
        char out[256];
        FormatExplanation(out, (int32_t)sizeof out, r.text, r.e, r.mark);
        EXPECT_STREQ(out, r.want) << r.text;
    }
    // Cut to the room given, and a 1023-character text with its number still fits the buffer.
    char small[8];
    FormatExplanation(small, (int32_t)sizeof small, "A beam broke at %i s", {kTextReasonBeamBroke, 21, 1, 1}, '.');
    EXPECT_STREQ(small, "A beam ");
    std::string longText(1019, 'x');
    longText += " %i";
    std::vector<char> out(2048);
    FormatExplanation(out.data(), (int32_t)out.size(), longText.c_str(), {kTextReasonBeamBroke, 123456, 1, 1}, '.');
    EXPECT_EQ(std::string(out.data()), std::string(1019, 'x') + " 12345.6");
}

}  // namespace
