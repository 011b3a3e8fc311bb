// Every shipped reference structure over its level (three packs, levels 0-19)
// run to its verdict through the test run (world/TestRun), beside the loop a
// test run was before it had a home of its own: the World stepped the
// structure and the train itself and each screen wrote out its verdict rule.
// Both do the same simulation work and must reach the same verdict at the same
// tick on every reference; the figures are runs and ticks per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BusyLevel.h"
#include "files/FileReader.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "sim/MathTables.h"
#include "sim/Structure.h"
#include "world/GamePacks.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/World.h"

namespace {

const int32_t kLevelsPerPack = 20;

struct Reference {
    const char* pack;
    int32_t level;
    std::string file;   // the structure file
};

struct Outcome {
    RunState state;
    int32_t tick;
    RunFigures figures;
};

std::vector<Reference> ShippedReferences() {
    const std::string directory = BenchBinaryDirectory() + "/content/reference/";
    std::vector<Reference> references;
    for (const GamePack& pack : kGamePacks) {
        for (int32_t level = 0; level < kLevelsPerPack; ++level) {
            char name[256];
            World::StructureFileName(pack.packName, level, name);
            references.push_back(Reference{pack.packName, level, directory + name});
        }
    }
    return references;
}

// One Game for every level, each level loaded into a World of its own and the
// reference read over it, as `beamset-tools verify` loads them.
class ReferenceLevels {
public:
    ReferenceLevels() : pixels(320 * 240), references(ShippedReferences()) {
        game = new Game;
        if (!game || !game->surface) return;
        game->SetBaseDirectory((BenchBinaryDirectory() + "/data").c_str());
        game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
        game->levelState = new LevelState(game);
    }
    ~ReferenceLevels() {
        Unload();
        delete game;
    }
    ReferenceLevels(const ReferenceLevels&) = delete;
    ReferenceLevels& operator=(const ReferenceLevels&) = delete;

    // The level of reference i with its structure, ready for a test; null when
    // the level or the file does not load.
    World* Load(size_t i) {
        Unload();
        if (!game || !game->levelState) return nullptr;
        const Reference& r = references[i];
        decltype(World::mode) mode{};
        if (!ModeOfPack(r.pack, &mode)) return nullptr;
        game->levelState->levelIndex = r.level;
        world = new World(game, mode, r.pack);
        if (!world || !world->structure || !world->map || !world->run || !game->Tables()) return nullptr;
        game->world = world;
        if (world->map->placementCount == 0 || world->structure->jointCount < 2) return nullptr;
        FileReader reader(nullptr);
        if (!reader.Open(r.file.c_str(), false) || !world->structure->Read(reader)) return nullptr;
        return world;
    }
    void Unload() {
        if (game) game->world = nullptr;
        delete world;
        world = nullptr;
    }
    std::string Name(size_t i) const {
        return std::string(references[i].pack) + " level " + std::to_string(references[i].level);
    }
    size_t Count() const { return references.size(); }

    Game* game = nullptr;
    World* world = nullptr;

private:
    std::vector<uint16_t> pixels;
    std::vector<Reference> references;
};

// The run through its home: the World starts it, the run ticks until it has
// a verdict. What a tick caused is dropped, as no one plays or draws it here.
Outcome RunThroughTestRun(World& world) {
    TestRun& run = *world.run;
    world.StartTest();
    Verdict verdict = run.Judge();
    while (verdict.state == RunState::kUndecided && verdict.reason != RunReason::kTimedOut) {
        run.Tick();
        run.events.Clear();
        verdict = run.Judge();
    }
    return Outcome{verdict.state, verdict.tick, verdict.figures};
}

int32_t BrokenBeams(const Structure& s) {
    int32_t broken = 0;
    for (uint32_t i = 0; i < s.beamCount; i++) broken += s.beams[i].broken ? 1 : 0;
    return broken;
}

// The run as it was before the test run had a home: the World's tick stepped
// the structure and the train ten times, set the tower's wind from its clock
// (here a clock from 0, 33 ms a tick, as verify's virtual clock ran) and
// evaluated the stresses; the bridge screen asked the train whether it had
// derailed, then whether it had crossed (which braked it), and the tower
// screen compared the top with the target line once its wait was over (here
// 250 ticks, where the run judges it). It starts from the state a run starts
// from now, so both loops do the same work.
Outcome RunTheOldLoop(World& world) {
    const int32_t kStepsPerTick = 10;
    Structure& s = *world.structure;
    Train* train = world.train;   // the train modes have one, the tower none
    const MathTables& tables = *world.application->Tables();
    s.wind = 0;
    if (train) {
        train->Reset();
        train->chuffPhase = 0;
        train->smokePhase = 0;
    }
    world.run->random.SeedOwnStream(TestRun::kRandomSeed);   // the stream the train's passengers fall by
    s.StartTest();
    if (train) train->Start();
    int32_t tick = 0;
    RunState state = RunState::kUndecided;
    while (state == RunState::kUndecided && tick < TestRun::kMaxTicks) {
        s.quakeAmplitude = world.map->quakeAmplitude;
        for (int32_t i = 0; i < kStepsPerTick; i++) {
            s.Step();
            if (train) train->Step();
        }
        const uint32_t clock = (uint32_t)tick * (uint32_t)World::kTickMs;
        s.wind = train ? 0 : tables.SineTable[(clock >> 2) & 1023] >> 4;
        s.Evaluate();
        world.run->events.Clear();
        tick++;
        if (train) {
            if (train->HasFailed()) {
                state = RunState::kFailed;
            } else if (train->HasPassed()) {
                train->active = 0;
                state = RunState::kPassed;
            }
        } else if (tick >= TestRun::kTowerTicks) {
            int32_t top;
            s.Bounds(nullptr, &top, nullptr, nullptr);
            state = world.map->targetLevel >= top ? RunState::kPassed : RunState::kFailed;
        }
    }
    const int32_t fallen = train ? train->fallenCount : 0;
    return Outcome{state, tick, RunFigures{s.highestPercent, s.lowestPeak, s.bestAverage, BrokenBeams(s), fallen}};
}

bool SameOutcome(const Outcome& a, const Outcome& b) {
    return a.state == b.state && a.tick == b.tick && a.figures.highest == b.figures.highest &&
           a.figures.lowest == b.figures.lowest && a.figures.average == b.figures.average &&
           a.figures.broken == b.figures.broken && a.figures.fallen == b.figures.fallen;
}

std::string Describe(const Outcome& o) {
    const char* state = o.state == RunState::kPassed ? "passed" : o.state == RunState::kFailed ? "failed" : "undecided";
    const RunFigures& f = o.figures;
    return std::string(state) + " at tick " + std::to_string(o.tick) + " (highest " + std::to_string(f.highest) + ", lowest " +
           std::to_string(f.lowest) + ", average " + std::to_string(f.average) + ", broken " + std::to_string(f.broken) +
           ", fallen " + std::to_string(f.fallen) + ")";
}

// Once for the program: every reference loads, and both loops reach the same
// verdict, tick and figures on it. Empty when so, else what went wrong.
const std::string& BothLoopsAgree() {
    static const std::string problem = [] {
        ReferenceLevels levels;
        for (size_t i = 0; i < levels.Count(); ++i) {
            World* world = levels.Load(i);
            if (!world) return levels.Name(i) + " or its reference does not load: build the game's data first";
            const Outcome home = RunThroughTestRun(*world);
            world = levels.Load(i);
            if (!world) return levels.Name(i) + " does not load a second time";
            const Outcome old = RunTheOldLoop(*world);
            if (home.state == RunState::kUndecided) return levels.Name(i) + ": no verdict";
            if (!SameOutcome(home, old))
                return levels.Name(i) + ": the test run gives " + Describe(home) + ", the old loop " + Describe(old);
        }
        return std::string();
    }();
    return problem;
}

// Every reference once an iteration, each on a freshly loaded level; the
// loading is not timed.
void RunEveryReference(benchmark::State& state, Outcome (*run)(World&)) {
    if (!BothLoopsAgree().empty()) {
        state.SkipWithError(BothLoopsAgree().c_str());
        return;
    }
    ReferenceLevels levels;
    int64_t runs = 0, ticks = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < levels.Count(); ++i) {
            state.PauseTiming();
            World* world = levels.Load(i);
            state.ResumeTiming();
            if (!world) {
                state.SkipWithError("a reference level stopped loading");
                return;
            }
            const Outcome outcome = run(*world);
            benchmark::DoNotOptimize(outcome);
            runs++;
            ticks += outcome.tick;
        }
    }
    state.counters["runs/s"] = benchmark::Counter((double)runs, benchmark::Counter::kIsRate);
    state.counters["ticks/s"] = benchmark::Counter((double)ticks, benchmark::Counter::kIsRate);
}

void BM_ReferenceRunsTestRun(benchmark::State& state) { RunEveryReference(state, RunThroughTestRun); }
void BM_ReferenceRunsOldLoop(benchmark::State& state) { RunEveryReference(state, RunTheOldLoop); }
BENCHMARK(BM_ReferenceRunsTestRun)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReferenceRunsOldLoop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
