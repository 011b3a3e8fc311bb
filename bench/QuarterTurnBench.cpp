// Speed of the per-frame quarter turn from the landscape back buffer into the portrait frame buffer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "game/GameShell.h"

static void BM_QuarterTurnCopy(benchmark::State& state) {
    std::vector<uint16_t> landscape(320 * 240), portrait(240 * 320);
    for (size_t i = 0; i < landscape.size(); i++) landscape[i] = (uint16_t)(i * 2654435761u >> 16);
    for (auto _ : state) {
        QuarterTurnCopy(landscape.data(), portrait.data(), 480);
        benchmark::DoNotOptimize(portrait.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 320 * 240);
}
BENCHMARK(BM_QuarterTurnCopy);
