// The benchmark program: Google Benchmark's own report, then one table of the
// figures that matter, each beside its reference from the same run so that
// the ratios hold on a busy machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/RunJumps.h"
#include "world/RunKeyframes.h"

namespace {

const double kStepsPerSecondOfPlay = 303.0;   // 10 steps per 33 ms tick
const double kFrameMs = 33.0;
const double kJumpGoalMs = 10.0;      // a jump anywhere on the timeline, on the desktop
const double kWebJumpGoalMs = 33.0;   // the same in the browser: within one frame

// Both times are kept in nanoseconds whatever unit a benchmark reports in, so rows can divide one
// by another.
struct Figure {
    double cpuNs = 0;    // per iteration
    double realNs = 0;
    std::map<std::string, double> counters;
};

// 2.5 ms becomes 2500000. The default case takes nanoseconds, which need no change.
double Nanoseconds(double t, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kMillisecond: return t * 1e6;
        case benchmark::kMicrosecond: return t * 1e3;
        case benchmark::kSecond: return t * 1e9;
        default: return t;
    }
}

// The console report as usual, keeping each benchmark's figure: the median
// when it was repeated, else its one run.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    // The library calls this with each finished batch. The figures are stored on the way, and the
    // same runs then go to the base class, so the usual console lines still appear.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A benchmark that failed leaves no figure, and its row in the table then says "not
            // measured".
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            // Builds the name the table looks up, such as BM_RunJump/3, from the function and its
            // arguments alone; the library's full name may carry suffixes for repetitions or
            // timing settings.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            Figure f;
            f.cpuNs = Nanoseconds(run.GetAdjustedCPUTime(), run.time_unit);
            f.realNs = Nanoseconds(run.GetAdjustedRealTime(), run.time_unit);
            for (const auto& c : run.counters) f.counters[c.first] = c.second.value;
            // With five repetitions the first run is stored, the next four are passed over, and
            // the median replaces the first. Without repetitions no median comes and the single
            // run stays.
            if (median || !figures.count(name)) figures[name] = f;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // nullptr means that no figure was kept, for example because a filter left the benchmark out.
    const Figure* Find(const std::string& name) const {
        auto it = figures.find(name);
        return it == figures.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Figure> figures;
};

void Row(const char* what, const std::string& figure, const std::string& reference, const std::string& ratio) {
    std::printf("%-62s | %-34s | %-30s | %s\n", what, figure.c_str(), reference.c_str(), ratio.c_str());
}

// Both values are passed as double, so every conversion in the format has to be a floating one,
// with %.0f for counts; a format with one conversion ignores b. Text beyond 95 characters is cut.
std::string Format(const char* format, double a, double b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

void StepRow(const KeepingReporter& r, const char* what, const char* fast, const char* plain) {
    const Figure* f = r.Find(fast);
    const Figure* p = r.Find(plain);
    if (!f || !p || f->cpuNs <= 0 || p->cpuNs <= 0) {
        Row(what, "not measured", "", "");
        return;
    }
    // One iteration counts as one step. 1000 ns against a plain 2500 ns gives 1000000 and 400000
    // steps/s, so 2.50x; above 1 the fast step wins.
    const double fs = 1e9 / f->cpuNs, ps = 1e9 / p->cpuNs;
    Row(what, Format("%.0f steps/s = %.0fx real time", fs, fs / kStepsPerSecondOfPlay),
        Format("plain %.0f steps/s = %.0fx", ps, ps / kStepsPerSecondOfPlay), Format("%.2fx the plain step", fs / ps));
}

// The medians of the WebAssembly jump benchmark (bench/web/RunJumpMain.cpp),
// which make bench runs first and names in BEAMSET_WEB_JUMPS: a line
// "ID MEDIAN_MS JUMPS" a case. Empty when it was not run.
std::map<std::string, double> WebJumpMedians() {
    std::map<std::string, double> medians;
    const char* file = std::getenv("BEAMSET_WEB_JUMPS");
    if (!file) return medians;
    std::ifstream in(file);
    std::string id;
    double ms = 0;
    int jumps = 0;
    // Reading ends at the first entry that does not fit the three fields, keeping the cases before
    // it. A file that cannot be opened gives an empty map.
    while (in >> id >> ms >> jumps) {
        if (ms > 0 && jumps > 0) medians[id] = ms;
    }
    return medians;
}

// For each case: the jump to its worst tick against the goal, the same jump
// in WebAssembly when make bench ran it, and the keyframe store's bytes.
void JumpRows(const KeepingReporter& r) {
    const std::map<std::string, double> web = WebJumpMedians();
    // Kept apart from an empty map: without the variable the WebAssembly rows are left out, with
    // it a case that lacks a figure gets a "not measured" row.
    const bool webAsked = std::getenv("BEAMSET_WEB_JUMPS") != nullptr;
    for (int32_t i = 0; i < kJumpCaseCount; ++i) {
        const JumpCase& c = kJumpCases[i];
        const std::string jump = std::string("jump to worst tick, ") + c.title;
        // The benchmark's argument is taken as the index into kJumpCases, so the two have to agree
        // on the order.
        const Figure* f = r.Find("BM_RunJump/" + std::to_string(i));
        if (!f || !f->counters.count("replayTicks") || !f->counters.count("capacity")) {
            Row(jump.c_str(), "not measured", "", "");
            continue;
        }
        const double ms = f->cpuNs / 1e6;
        // 4000000 ns is 4.00 ms, 40% of the goal; below 100% the goal is met.
        Row(jump.c_str(), Format("%.2f ms, %.0f ticks replayed", ms, f->counters.at("replayTicks")),
            Format("the %.0f ms goal", kJumpGoalMs), Format("%.0f%% of the goal", 100.0 * ms / kJumpGoalMs));
        if (webAsked) {
            auto w = web.find(c.id);
            if (w == web.end()) {
                Row("  the same in WebAssembly (node, wall time)", "not measured", "", "");
            } else {
                // Wall time is set against the desktop's CPU time here: 12 ms against 4 ms is
                // 3.0x, and 36% of the 33 ms goal.
                Row("  the same in WebAssembly (node, wall time)", Format("%.2f ms", w->second),
                    Format("desktop %.2f ms; goal %.0f ms", ms, kWebJumpGoalMs),
                    Format("%.1fx desktop; %.0f%% of the goal", w->second / ms, 100.0 * w->second / kWebJumpGoalMs));
            }
        }
        const double capacity = f->counters.at("capacity");
        Row((std::string("  keyframe store, ") + c.title).c_str(),
            Format("%.0f bytes, %.0f used", capacity, f->counters.at("used")),
            Format("keyframe %.0f B, every %.0f t", f->counters.at("keyframeBytes"), f->counters.at("interval")),
            Format("%.0f%% of the %.0f-byte cap", 100.0 * capacity / RunKeyframes::kMaxBytes, RunKeyframes::kMaxBytes));
    }
}

void PrintTable(const KeepingReporter& r) {
    std::printf("\nBeamset summary: medians of this run; CPU time unless said; real time = %.0f physics steps/s\n",
                kStepsPerSecondOfPlay);
    Row("what is measured", "figure", "reference (same run)", "ratio");
    std::printf("%s\n", std::string(150, '-').c_str());
    // These strings have to match the kept benchmark names exactly; a benchmark renamed elsewhere
    // turns its row into "not measured".
    StepRow(r, "physics step + train step, full bridge (300 j, 200 b)", "BM_PhysicsStepWithTrain",
            "BM_PhysicsStepWithTrainReference");
    StepRow(r, "physics step alone, the same bridge, no train", "BM_PhysicsStepBridgeOnly",
            "BM_PhysicsStepBridgeOnlyReference");
    StepRow(r, "physics step alone, 2-row truss (300 j, 200 b)", "BM_PhysicsStep", "BM_PhysicsStepReference");

    const char* runs = "60 references to their verdicts through the test run";
    const Figure* home = r.Find("BM_ReferenceRunsTestRun");
    const Figure* old = r.Find("BM_ReferenceRunsOldLoop");
    // The old loop's rate is the divisor of the ratio, so a rate of zero counts as not measured.
    if (home && old && home->counters.count("runs/s") && home->counters.count("ticks/s") &&
        old->counters.count("runs/s") && old->counters.at("runs/s") > 0) {
        const double h = home->counters.at("runs/s"), o = old->counters.at("runs/s");
        Row(runs, Format("%.0f runs/s, %.0f ticks/s", h, home->counters.at("ticks/s")),
            Format("the old loop %.0f runs/s", o), Format("%.3fx the old loop", h / o));
    } else {
        Row(runs, "not measured", "", "");
    }

    const char* zooms[] = {"busy frame: tick + draw, Bridges 18 + train, zoom -1",
                           "busy frame: tick + draw, Bridges 18 + train, zoom 0",
                           "busy frame: tick + draw, Bridges 18 + train, zoom +1"};
    // Arguments 0, 1 and 2 stand for zoom -1, 0 and +1, the order of the labels above.
    for (int32_t z = 0; z < 3; ++z) {
        const Figure* f = r.Find("BM_BusyFrame/" + std::to_string(z));
        if (!f) {
            Row(zooms[z], "not measured", "", "");
            continue;
        }
        const double ms = f->cpuNs / 1e6;
        Row(zooms[z], Format("%.3f ms per frame", ms), Format("the %.0f ms frame", kFrameMs),
            Format("%.1f%% of the frame", 100.0 * ms / kFrameMs));
    }

    JumpRows(r);

    const Figure* btm = r.Find("BM_BtmEncodeFast");
    const Figure* btmPlain = r.Find("BM_BtmEncodeReference");
    if (btm && btmPlain && btm->cpuNs > 0) {
        // These are times, not rates, so the ratio is plain over fast: 30 ms against 2 ms is 15x
        // faster.
        Row("BTM encoder, one 320x240 picture", Format("%.2f ms", btm->cpuNs / 1e6),
            Format("plain encoder %.1f ms", btmPlain->cpuNs / 1e6), Format("%.0fx faster", btmPlain->cpuNs / btm->cpuNs));
    } else {
        Row("BTM encoder, one 320x240 picture", "not measured", "", "");
    }

    const Figure* start = r.Find("BM_StartUpFirstFrame");
    const Figure* version = r.Find("BM_StartUpVersionOnly");
    if (start && version) {
        // Takes realNs where the rows above use CPU time. The last column holds a difference, not
        // a ratio: 30 ms against 5 ms for the bare start gives +25.0 ms.
        Row("start-up: beamset --headless --frames 1, whole process (wall)", Format("%.1f ms", start->realNs / 1e6),
            Format("beamset --version %.1f ms", version->realNs / 1e6),
            Format("+%.1f ms over a bare start", (start->realNs - version->realNs) / 1e6));
    } else {
        Row("start-up: beamset --headless --frames 1, whole process (wall)", "not measured", "", "");
    }

    const Figure* heap = r.Find("BM_BusyLevelHeapPeak");
    if (heap && heap->counters.count("peakBytes") && heap->counters.at("blockBytes") > 0) {
        const double peak = heap->counters.at("peakBytes"), block = heap->counters.at("blockBytes");
        Row("heap high-water mark: game object + Bridges 18 run, all zooms", Format("%.0f bytes", peak),
            Format("the %.0f-byte heap block", block), Format("%.1f%% of the block", 100.0 * peak / block));
    } else {
        Row("heap high-water mark: game object + Bridges 18 run, all zooms", "not measured", "", "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Another output format asked for: that report alone, no table.
    bool console = true;
    // Looks through the arguments before Initialize, which removes the flags it recognises from
    // argv.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--benchmark_format=", 0) == 0 && a != "--benchmark_format=console") console = false;
    }
    benchmark::Initialize(&argc, argv);
    // A mistyped flag ends the program with status 1 before any benchmark has run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!console) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    // Passed to the library in place of its own console reporter. It has to outlive the run,
    // because the table is printed from the figures it holds.
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter);
    benchmark::Shutdown();
    return 0;
}
