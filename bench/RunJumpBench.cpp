// The cost of a jump on a test run's timeline to its worst tick: the one with
// the most ticks to replay after the keyframe it restores. Each case's run
// goes over its whole timeline once first (every keyframe kept, and a jump
// checked against the plain run, bench/RunJumps.h); each iteration then jumps
// from the timeline's end back to the worst tick and waits until the jump is
// done. The way back to the end is not timed.
//
// Arg: the case in kJumpCases. The largest structures the tables allow (300
// joints, 200 beams) run 1,800 ticks undecided: a trestle with the train on
// its deck all the while, and the 2-row truss of the physics benchmark
// without the train; the shipped references run to their verdicts and 150
// ticks past them. The counters give the keyframe interval, the bytes of one
// keyframe and of the store, and the game heap's peak over the run.
#include <benchmark/benchmark.h>

#include "bench/BusyLevel.h"
#include "bench/RunJumps.h"

namespace {

// Enough jumps for a steady median; a fixed count, as each repetition first
// runs its timeline twice.
const int32_t kJumpsPerRepetition = 40;

void BM_RunJump(benchmark::State& state) {
    const int64_t which = state.range(0);
    if (which < 0 || which >= kJumpCaseCount) {
        state.SkipWithError("no such case");
        return;
    }
    const std::string build = BenchBinaryDirectory();
    JumpRun run(kJumpCases[which], build + "/data", build + "/content/reference");
    if (!run.Problem().empty()) {
        state.SkipWithError(run.Problem().c_str());
        return;
    }
    const JumpFigures& f = run.Figures();
    for (auto _ : state) {
        state.PauseTiming();
        const bool atTheEnd = run.JumpAndWait(f.endTick);
        state.ResumeTiming();
        const bool landed = run.JumpAndWait(f.worstTick);
        if (!atTheEnd || !landed) {
            state.SkipWithError("a jump did not land on its tick");
            return;
        }
    }
    state.SetLabel(kJumpCases[which].title);
    state.counters["replayTicks"] = f.replayTicks;
    state.counters["worstTick"] = f.worstTick;
    state.counters["keyframeTick"] = f.keyframeTick;
    state.counters["endTick"] = f.endTick;
    state.counters["interval"] = f.interval;
    state.counters["kept"] = f.keptKeyframes;
    state.counters["keyframeBytes"] = f.keyframeBytes;
    state.counters["capacity"] = f.capacity;
    state.counters["used"] = f.used;
    state.counters["heapPeak"] = f.heapPeak;
}
BENCHMARK(BM_RunJump)
    ->DenseRange(0, kJumpCaseCount - 1)
    ->Iterations(kJumpsPerRepetition)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
