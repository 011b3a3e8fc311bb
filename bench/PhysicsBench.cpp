// Speed of the physics step on a full structure (300 joints, 200 beams),
// as steps per second and as a multiple of the game's 303 steps per second;
// the plain reference step beside it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/Game.h"
#include "sim/Structure.h"

namespace {

const double kRealTimeStepsPerSecond = 303.0;   // 10 steps per 33 ms tick

// A two-row truss across 66 bays of 16 pixels (top, bottom, one upright per
// column and one diagonal: 200 beams within the materials' lengths), its four
// corners anchored, and the rest of the 300-joint table filled with loose
// joints, which fall but still cost their per-joint work.
struct PhysicsScene {
    static const int32_t kColumns = 67;
    static const int32_t kBay = 16 * 512;

    PhysicsScene() {
        game = new Game;
        structure = new Structure(game);
        Structure& s = *structure;
        const int32_t last = kColumns - 1;
        const int32_t corners[4][2] = {{0, 0}, {0, 1}, {last, 0}, {last, 1}};
        for (const auto& c : corners) Place(c[0], c[1]);
        s.anchorCount = s.jointCount;
        for (int32_t column = 1; column < last; ++column) {
            Place(column, 0);
            Place(column, 1);
        }
        for (int32_t column = 0; column < last; ++column) {
            s.AddBeam(Index(column, 0), Index(column + 1, 0), 1);
            s.AddBeam(Index(column, 1), Index(column + 1, 1), 0);
        }
        for (int32_t column = 0; column < kColumns; ++column) s.AddBeam(Index(column, 0), Index(column, 1), 1);
        s.AddBeam(Index(0, 0), Index(1, 1), 1);
        for (int32_t i = 0; s.jointCount < (uint32_t)Structure::kMaxJoints; ++i)
            s.AddJoint(Vec2{(i % 60) * 4096, 40 * kBay + (i / 60) * 4096});
        s.Reset();
    }
    ~PhysicsScene() {
        delete structure;
        delete game;
    }

    void Place(int32_t column, int32_t row) {
        Joint& j = structure->joints[structure->jointCount++];
        j = Joint{};
        j.homePos = j.pos = j.displayPos = j.forcePos = Vec2{column * kBay, row * kBay};
    }
    // Joint index of a truss point: corners first, then the inner columns.
    int32_t Index(int32_t column, int32_t row) const {
        if (column == 0) return row;
        if (column == kColumns - 1) return 2 + row;
        return 4 + 2 * (column - 1) + row;
    }

    Game* game = nullptr;
    Structure* structure = nullptr;
};

void ReportStepRates(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());
    state.counters["xRealTime"] =
        benchmark::Counter((double)state.iterations() / kRealTimeStepsPerSecond, benchmark::Counter::kIsRate);
}

}  // namespace

// plain: the reference step the game's step must match bit for bit.
static void RunPhysicsSteps(benchmark::State& state, bool plain) {
    PhysicsScene scene;
    Structure& s = *scene.structure;
    if (s.jointCount != (uint32_t)Structure::kMaxJoints || s.beamCount != (uint32_t)Structure::kMaxBeams) {
        state.SkipWithError("the scene is not a full structure");
        return;
    }
    s.StartTest();
    for (auto _ : state) {
        if (plain) {
            s.StepReference();
        } else {
            s.Step();
        }
        benchmark::ClobberMemory();
    }
    ReportStepRates(state);
}

static void BM_PhysicsStep(benchmark::State& state) { RunPhysicsSteps(state, false); }
static void BM_PhysicsStepReference(benchmark::State& state) { RunPhysicsSteps(state, true); }
BENCHMARK(BM_PhysicsStep)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStepReference)->Repetitions(5)->ReportAggregatesOnly(true);
