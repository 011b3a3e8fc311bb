// The game's physics and train steps against the plain ones they replace:
// two copies of a structure, one stepped each way, must agree in every joint
// and beam field (and the train in every car) after every step, on the shipped levels' references (train, wind, ground
// shaking, breaking beams) and on random structures built to hit the edges
// (wrapped sums, slack cables, broken beams, odd and negative masses).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "files/FileReader.h"
#include "game/Game.h"
#include "sim/FastStep.h"
#include "sim/Structure.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/Train.h"
#include "world/TestRun.h"
#include "world/World.h"

namespace {

// The first field in which the two structures differ, or "" when none does.
std::string FirstDifference(const Structure& fast, const Structure& plain) {
    std::ostringstream out;
    if (fast.jointCount != plain.jointCount || fast.beamCount != plain.beamCount) return "counts";
    const int32_t scalars[][2] = {
        {fast.stepCount, plain.stepCount},   {fast.evalSteps, plain.evalSteps},     {fast.windRamp, plain.windRamp},
        {fast.bestAverage, plain.bestAverage}, {fast.lowestPeak, plain.lowestPeak}, {fast.highestPercent, plain.highestPercent},
    };
    for (const auto& s : scalars)
        if (s[0] != s[1]) return "structure counters";
    for (uint32_t i = 0; i < fast.jointCount; ++i) {
        const Joint& a = fast.joints[i];
        const Joint& b = plain.joints[i];
        const int32_t fields[][2] = {
            {a.displayPos.x, b.displayPos.x}, {a.displayPos.y, b.displayPos.y}, {a.homePos.x, b.homePos.x},
            {a.homePos.y, b.homePos.y},       {a.pos.x, b.pos.x},               {a.pos.y, b.pos.y},
            {a.forcePos.x, b.forcePos.x},     {a.forcePos.y, b.forcePos.y},     {a.vel.x, b.vel.x},
            {a.vel.y, b.vel.y},               {a.mass, b.mass},
        };
        for (int32_t f = 0; f < 11; ++f) {
            if (fields[f][0] != fields[f][1]) {
                out << "joint " << i << " field " << f << ": " << fields[f][0] << " != " << fields[f][1];
                return out.str();
            }
        }
    }
    for (uint32_t i = 0; i < fast.beamCount; ++i) {
        const Beam& a = fast.beams[i];
        const Beam& b = plain.beams[i];
        const int32_t fields[][2] = {
            {(int32_t)a.jointA, (int32_t)b.jointA}, {(int32_t)a.jointB, (int32_t)b.jointB},
            {a.restLength, b.restLength},           {a.stress, b.stress},
            {a.strainSum, b.strainSum},             {a.peakPercent, b.peakPercent},
            {a.glow, b.glow},                       {a.broken, b.broken},
            {a.creaking, b.creaking},               {(int32_t)a.material, (int32_t)b.material},
            {a.weight, b.weight},
        };
        for (int32_t f = 0; f < 11; ++f) {
            if (fields[f][0] != fields[f][1]) {
                out << "beam " << i << " field " << f << ": " << fields[f][0] << " != " << fields[f][1];
                return out.str();
            }
        }
    }
    return "";
}

std::string CarDifference(const Train& fast, const Train& plain) {
    for (int32_t i = 0; i < Train::kCarCount; ++i) {
        const Car& a = fast.cars[i];
        const Car& b = plain.cars[i];
        const int32_t fields[][2] = {
            {a.rear.x, b.rear.x},           {a.rear.y, b.rear.y},           {a.middle.x, b.middle.x},
            {a.middle.y, b.middle.y},       {a.front.x, b.front.x},         {a.front.y, b.front.y},
            {a.rearVel.x, b.rearVel.x},     {a.rearVel.y, b.rearVel.y},     {a.frontVel.x, b.frontVel.x},
            {a.frontVel.y, b.frontVel.y},   {a.middleOff, b.middleOff},     {a.coupled, b.coupled},
        };
        for (const auto& f : fields)
            if (f[0] != f[1]) return "car " + std::to_string(i);
    }
    const Derailment& a = fast.derailment;
    const Derailment& b = plain.derailment;
    if (a.car != b.car || a.at.x != b.at.x || a.at.y != b.at.y || a.step != b.step || a.overSunkDeck != b.overSunkDeck)
        return "the first derailment";
    return "";
}

// The lanes of each form of the step this machine runs: sixteen and eight
// where the processor has them, then four. Leaves the widest on.
std::vector<int32_t> StepForms() {
    std::vector<int32_t> forms;
    for (int32_t lanes : {16, 8, 4}) {
        if (LimitStepLanes(lanes) == lanes) forms.push_back(lanes);
    }
    LimitStepLanes(16);
    return forms;
}

struct StepForm {
    explicit StepForm(int32_t lanes) { LimitStepLanes(lanes); }
    ~StepForm() { LimitStepLanes(16); }
};

// A level of a shipped pack with its reference structure, in a World of its own.
struct LevelRun {
    LevelRun(Game* game, GameMode mode, const char* pack, int32_t level, const std::string& grd) {
        game->levelState->levelIndex = level;
        world = new World(game, mode, pack);
        FileReader reader(nullptr);
        loaded = world && world->structure && world->map && reader.Open(grd.c_str(), false) &&
                 world->structure->Read(reader);
        if (loaded) world->StartTest();
    }
    ~LevelRun() { delete world; }

    World* world = nullptr;
    bool loaded = false;
};

// Both worlds ticked by hand the way World::Tick runs (the world objects,
// smoke and falling passengers, are left out); the copies are compared after
// every step and after every evaluation.
std::string RunSideBySide(LevelRun& fast, LevelRun& plain, int32_t ticks) {
    for (int32_t t = 0; t < ticks; ++t) {
        Structure& s = *plain.world->structure;
        s.quakeAmplitude = plain.world->map->quakeAmplitude;
        Structure& f = *fast.world->structure;
        f.quakeAmplitude = fast.world->map->quakeAmplitude;
        for (int32_t i = 0; i < 10; ++i) {
            f.Step();
            if (fast.world->train) fast.world->train->Step();
            s.StepReference();
            if (plain.world->train) plain.world->train->StepReference();
            std::string d = FirstDifference(f, s);
            if (d.empty() && fast.world->train) d = CarDifference(*fast.world->train, *plain.world->train);
            if (!d.empty()) return "step " + std::to_string(f.stepCount) + ": " + d;
        }
        for (LevelRun* run : {&fast, &plain}) {
            run->world->run->UpdateWind();
            run->world->structure->Evaluate();
            run->world->run->tick++;
        }
        std::string d = FirstDifference(f, s);
        if (!d.empty()) return "after evaluation of tick " + std::to_string(t + 1) + ": " + d;
    }
    return "";
}

}  // namespace

// Past the settling time, through the whole shaking of the quake levels and
// the towers' verdict.
TEST(FastStep, MatchesThePlainStepOnEveryReference) {
    Game* game = new Game;
    ASSERT_TRUE(game);
    game->SetBaseDirectory(BEAMSET_BINARY_DIR "/data");
    game->levelState = new LevelState(game);
    int32_t quaking = 0, windy = 0;
    for (int32_t lanes : StepForms()) {
        StepForm form(lanes);
        for (const GamePack& p : kGamePacks) {
            for (int32_t level = 0; level < 20; ++level) {
                char name[256];
                World::StructureFileName(p.packName, level, name);
                const std::string grd = std::string(BEAMSET_BINARY_DIR "/content/reference/") + name;
                LevelRun fast(game, p.mode, p.packName, level, grd);
                LevelRun plain(game, p.mode, p.packName, level, grd);
                ASSERT_TRUE(fast.loaded && plain.loaded) << p.packName << " level " << level;
                EXPECT_EQ(RunSideBySide(fast, plain, 300), "") << p.packName << " level " << level << " (" << lanes << " lanes)";
                quaking += fast.world->map->quakeAmplitude != 0;
                windy += fast.world->structure->windRamp > 0 && fast.world->mode == 0;
            }
        }
    }
    // The runs above went through the cases that matter.
    EXPECT_GT(quaking, 0);
    EXPECT_GT(windy, 0);
    delete game;
}

namespace {

// A random structure, built the same way from the same seed into any
// Structure: joints scattered wide enough that some sums of squares wrap,
// every material, broken beams, beams to out-of-range joints and joint
// masses forced to the values the divisions must survive.
void BuildRandom(Structure& s, uint32_t seed) {
    std::mt19937 random(seed);
    auto range = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    s.Clear();
    const int32_t spread = range(0, 2) == 0 ? (1 << 30) : 200 * 512;
    const uint32_t joints = (uint32_t)range(2, Structure::kMaxJoints);
    for (uint32_t i = 0; i < joints; ++i) {
        Joint& j = s.joints[i];
        j = Joint{};
        j.displayPos = j.homePos = j.pos = j.forcePos = Vec2{range(-spread, spread), range(-spread, spread)};
        j.vel = Vec2{range(-5000, 5000), range(-5000, 5000)};
    }
    s.jointCount = joints;
    s.anchorCount = (uint32_t)range(0, 6);
    const uint32_t beams = (uint32_t)range(1, Structure::kMaxBeams);
    for (uint32_t i = 0; i < beams; ++i) {
        Beam& b = s.beams[i];
        b = Beam{};
        b.jointA = (uint32_t)range(0, (int32_t)joints - (range(0, 40) == 0 ? 0 : 1));
        b.jointB = (uint32_t)range(0, (int32_t)joints - 1);
        b.material = (uint32_t)range(0, range(0, 40) == 0 ? 3 : 2);
        b.stress = range(-100, 100);
        b.glow = range(-10, 30000);
        b.broken = range(0, 9) == 0;
    }
    s.beamCount = beams;
    s.UpdateRestLengths();
    // Rest lengths near and far from the actual lengths: some beams pushed,
    // some pulled, some slack cables.
    for (uint32_t i = 0; i < beams; ++i) s.beams[i].restLength += range(-3000, 3000);
    s.simulating = 1;
    s.wind = range(0, 1) ? range(-64, 64) : 0;
    s.windRamp = range(0, 300);
    s.quakeAmplitude = range(0, 2) == 0 ? range(1, 4096) : 0;
    s.stepCount = range(0, 2) == 0 ? range(1000, 2400) : 0;
    const int32_t oddMasses[] = {0, -1, -2, -3, 1, 2, 3, INT32_MAX, INT32_MIN, -1000001};
    for (uint32_t i = 0; i < joints; ++i) {
        if (range(0, 15) == 0) s.joints[i].mass = oddMasses[range(0, 9)];
    }
}

}  // namespace

TEST(FastStep, MatchesThePlainStepOnRandomStructures) {
    Game* game = new Game;
    ASSERT_TRUE(game);
    Structure* fast = new Structure(game);
    Structure* plain = new Structure(game);
    for (int32_t lanes : StepForms()) {
        StepForm form(lanes);
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            BuildRandom(*fast, seed);
            BuildRandom(*plain, seed);
            ASSERT_EQ(FirstDifference(*fast, *plain), "") << "seed " << seed;
            for (int32_t step = 0; step < 60; ++step) {
                fast->Step();
                plain->StepReference();
                const std::string d = FirstDifference(*fast, *plain);
                ASSERT_EQ(d, "") << "seed " << seed << " step " << step + 1 << " (" << lanes << " lanes)";
                // Masses change between steps as beams break.
                if (step % 20 == 19) {
                    fast->Evaluate();
                    plain->Evaluate();
                }
            }
        }
    }
    delete plain;
    delete fast;
    delete game;
}

// The fast step keeps what does not change during a run between steps; every
// way the structure changes between runs (or within one, as beams break)
// must reach it. Both copies run, take the same edit, and run again.
TEST(FastStep, FollowsTheStructureThroughEditsBetweenRuns) {
    struct Edit {
        const char* name;
        void (*apply)(Structure& s);
    };
    const Edit edits[] = {
        {"a beam removed", [](Structure& s) { s.RemoveBeam((int32_t)s.beamCount / 2); }},
        {"a joint removed", [](Structure& s) { s.RemoveJoint((int32_t)s.jointCount - 1); }},
        {"a beam added", [](Structure& s) { s.AddBeam((int32_t)s.jointCount - 1, (int32_t)s.jointCount - 2, 2); }},
        {"a joint moved", [](Structure& s) {
             s.MoveJoint((int32_t)s.jointCount - 1, Vec2{s.joints[0].homePos.x + 40 * 512, s.joints[0].homePos.y});
             s.UpdateRestLengths();
         }},
        {"the reset alone", [](Structure& s) { s.Reset(); }},
        {"a beam broken by hand", [](Structure& s) {
             s.beams[0].broken = 1;
             s.BeamsChanged();
         }},
        {"masses written by hand", [](Structure& s) {
             for (uint32_t i = 0; i < s.jointCount; ++i) s.joints[i].mass = 3 * (int32_t)i - 7;
             s.BeamsChanged();
         }},
        {"a material turned into a cable", [](Structure& s) { s.materials[0].compressible = 0; }},
        {"the anchors changed", [](Structure& s) { s.anchorCount = s.anchorCount ? 0 : 3; }},
    };
    Game* game = new Game;
    ASSERT_TRUE(game);
    Structure* fast = new Structure(game);
    Structure* plain = new Structure(game);
    Material materials[3];
    std::memcpy(materials, fast->materials, sizeof materials);
    for (int32_t lanes : StepForms()) {
        StepForm form(lanes);
        for (const Edit& edit : edits) {
            for (uint32_t seed = 1; seed <= 20; ++seed) {
                for (Structure* s : {fast, plain}) std::memcpy(s->materials, materials, sizeof materials);
                BuildRandom(*fast, seed);
                BuildRandom(*plain, seed);
                for (int32_t run = 0; run < 2; ++run) {
                    for (int32_t step = 0; step < 30; ++step) {
                        fast->Step();
                        plain->StepReference();
                    }
                    edit.apply(*fast);
                    edit.apply(*plain);
                    fast->simulating = plain->simulating = 1;
                }
                for (int32_t step = 0; step < 30; ++step) {
                    fast->Step();
                    plain->StepReference();
                }
                ASSERT_EQ(FirstDifference(*fast, *plain), "")
                    << edit.name << ", seed " << seed << " (" << lanes << " lanes)";
            }
        }
    }
    delete plain;
    delete fast;
    delete game;
}
