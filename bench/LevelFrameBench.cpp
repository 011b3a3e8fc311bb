// A busy frame (a world tick and the drawing, with the train on the bridge)
// at each zoom level, and the heap's high-water mark over a whole busy run.
#include <benchmark/benchmark.h>

#include "base/Heap.h"
#include "bench/BusyLevel.h"
#include "world/Train.h"
#include "world/World.h"

namespace {

// Arg: the zoom level plus one (0: close up, 1: the game's default, 2: far).
void BM_BusyFrame(benchmark::State& state) {
    BusyLevel level;
    if (!level.Ready()) {
        state.SkipWithError("no busy level: build the game's data first");
        return;
    }
    level.world->zoom = (int32_t)state.range(0) - 1;
    for (auto _ : state) {
        level.Frame();
        if (!level.LocomotiveOnTheBridge()) {
            state.PauseTiming();
            level.RestartOnTheBridge();
            state.ResumeTiming();
        }
    }
    state.counters["zoom"] = (double)level.world->zoom;
}
BENCHMARK(BM_BusyFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// From before the game object exists to the train's verdict, drawing every
// tick and changing the zoom as a player would.
void BM_BusyLevelHeapPeak(benchmark::State& state) {
    for (auto _ : state) {
        ProgramHeap().RestartHighWaterMark();
        const uint32_t before = ProgramHeap().BytesInUse();
        BusyLevel* level = new BusyLevel;
        if (!level->Ready()) {
            delete level;
            state.SkipWithError("no busy level: build the game's data first");
            return;
        }
        for (int32_t tick = 0; tick < 3000 && !level->world->train->HasFailed() && !level->world->train->HasPassed(); ++tick) {
            level->world->zoom = (tick / 100) % 3 - 1;
            level->Frame();
        }
        delete level;
        state.counters["peakBytes"] = (double)(ProgramHeap().HighWaterMark() - before);
        state.counters["blockBytes"] = (double)ProgramHeap().BlockSize();
    }
}
BENCHMARK(BM_BusyLevelHeapPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
