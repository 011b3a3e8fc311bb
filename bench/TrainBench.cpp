// Physics steps per second with the train running over a full-size bridge:
// 200 beams and 300 joints, each step one structure step and one train step.
// The ratio to 303 steps per second is the speed relative to real time.
#include <benchmark/benchmark.h>

#include "game/Game.h"
#include "sim/Structure.h"
#include "world/Map.h"
#include "world/Train.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace {

constexpr int32_t Px(int32_t pixels) { return pixels * 512; }

const double kRealTimeSteps = 303.0;   // 10 steps per 33 ms tick
const int32_t kPanels = 40;            // deck beams of 16 pixels
const int32_t kStepsPerRun = 9000;     // long enough to cross; then reset
const int32_t kStepsPerFrame = 10;

int32_t AddJointAt(Structure& s, int32_t x, int32_t y) {
    Joint& j = s.joints[s.jointCount];
    j = Joint{};
    j.displayPos = j.homePos = j.pos = j.forcePos = Vec2{Px(x), Px(y)};
    return (int32_t)s.jointCount++;
}

void AddBeamBetween(Structure& s, int32_t a, int32_t b, uint32_t material) {
    Beam& beam = s.beams[s.beamCount++];
    beam = Beam{};
    beam.jointA = (uint32_t)a;
    beam.jointB = (uint32_t)b;
    beam.material = material;
}

// A Warren truss over 640 pixels: the banks, 39 posts standing on anchors
// 32 pixels below the deck, the deck, a top chord, diagonals and two cables:
// 200 beams. Loose joints fill the table up to 300, as left-over joints would.
void BuildFullBridge(World& world) {
    Structure& s = *world.structure;
    s.Clear();
    const int32_t left = AddJointAt(s, 40, 80);
    const int32_t right = AddJointAt(s, 40 + kPanels * 16, 80);
    int32_t postAnchor[kPanels];
    for (int32_t k = 1; k < kPanels; k++) postAnchor[k] = AddJointAt(s, 40 + k * 16, 112);
    s.anchorCount = s.jointCount;

    int32_t deck[kPanels + 1];
    deck[0] = left;
    deck[kPanels] = right;
    for (int32_t k = 1; k < kPanels; k++) deck[k] = AddJointAt(s, 40 + k * 16, 80);
    int32_t top[kPanels];
    for (int32_t k = 0; k < kPanels; k++) top[k] = AddJointAt(s, 48 + k * 16, 56);

    for (int32_t k = 0; k < kPanels; k++) AddBeamBetween(s, deck[k], deck[k + 1], 0);
    for (int32_t k = 0; k + 1 < kPanels; k++) AddBeamBetween(s, top[k], top[k + 1], 1);
    for (int32_t k = 0; k < kPanels; k++) {
        AddBeamBetween(s, deck[k], top[k], 1);
        AddBeamBetween(s, top[k], deck[k + 1], 1);
    }
    for (int32_t k = 1; k < kPanels; k++) AddBeamBetween(s, postAnchor[k], deck[k], 0);
    AddBeamBetween(s, deck[1], top[3], 2);
    AddBeamBetween(s, deck[kPanels - 1], top[kPanels - 4], 2);
    while (s.jointCount < (uint32_t)Structure::kMaxJoints) AddJointAt(s, 40 + (int32_t)s.jointCount, 20);

    world.map->waterLevel = Px(400);
    world.OnResetSimulation();
    world.StartTest();
}

struct Rig {
    Rig() {
        game = new Game;
        world = new World(game, kModeTrain, "NoSuchPack.exp");
        BuildFullBridge(*world);
    }
    ~Rig() {
        delete world;
        delete game;
    }
    Game* game;
    World* world;
};

// What a frame does to the world's objects between its ten steps: the
// train's smoke puffs age and go after 128 frames, as in play. Without it
// every puff of a 9,000-step run would stay, and the game heap's lists
// (walked by each allocation) would grow far past anything play sees.
void AgeObjects(World& world) {
    ObjectList* objects = world.objects;
    if (!objects) return;
    for (int32_t i = objects->count - 1; i >= 0; i--) {
        if (i < objects->count) objects->items[i]->Update();
    }
}

void Report(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());
    state.counters["xRealTime"] =
        benchmark::Counter((double)state.iterations() / kRealTimeSteps, benchmark::Counter::kIsRate);
}

// plain: the reference structure and train steps, for the speed-up beside them.
void RunWithTrain(benchmark::State& state, bool plain) {
    Rig rig;
    Structure* structure = rig.world->structure;
    Train* train = rig.world->train;
    if (structure->beamCount != 200 || structure->jointCount != 300) {
        state.SkipWithError("the bridge is not full size");
        return;
    }
    int32_t steps = 0, passes = 0, fails = 0;
    for (auto _ : state) {
        if (plain) {
            structure->StepReference();
            train->StepReference();
        } else {
            structure->Step();
            train->Step();
        }
        if (++steps % kStepsPerFrame == 0) AgeObjects(*rig.world);
        if (steps == kStepsPerRun) {
            passes += train->HasPassed();
            fails += train->HasFailed();
            steps = 0;
            rig.world->OnResetSimulation();
            rig.world->StartTest();
        }
    }
    Report(state);
    state.counters["passed"] = passes;
    state.counters["failed"] = fails;
}

// The same bridge without the train, for the train's share of the step.
void RunBridgeOnly(benchmark::State& state, bool plain) {
    Rig rig;
    Structure* structure = rig.world->structure;
    int32_t steps = 0;
    for (auto _ : state) {
        if (plain) {
            structure->StepReference();
        } else {
            structure->Step();
        }
        if (++steps == kStepsPerRun) {
            steps = 0;
            rig.world->OnResetSimulation();
            rig.world->StartTest();
        }
    }
    Report(state);
}

void BM_PhysicsStepWithTrain(benchmark::State& state) { RunWithTrain(state, false); }
void BM_PhysicsStepWithTrainReference(benchmark::State& state) { RunWithTrain(state, true); }
void BM_PhysicsStepBridgeOnly(benchmark::State& state) { RunBridgeOnly(state, false); }
void BM_PhysicsStepBridgeOnlyReference(benchmark::State& state) { RunBridgeOnly(state, true); }
BENCHMARK(BM_PhysicsStepWithTrain)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStepWithTrainReference)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStepBridgeOnly)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStepBridgeOnlyReference)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
