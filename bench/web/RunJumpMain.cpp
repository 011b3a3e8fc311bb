// The jump benchmark on its own, for the WebAssembly build run under node
// (run-jump-bench.js): the runs and jumps of bench/RunJumpBench.cpp, timed by
// the clock, the median of N jumps per case. `make bench` runs it and puts its
// medians in the summary table beside the desktop's (--report FILE).
//
//   node run-jump-bench.js --data DIR --reference DIR [--jumps N] [--case ID] [--report FILE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/RunJumps.h"

namespace {

// Parses the options, then takes the cases of kJumpCases in order: each gets its own JumpRun,
// which is jumped back and forth between the timeline's end and its worst tick, and only the jumps
// to the worst tick are timed. A case that fails prints its reason as its row and the rest still
// run. The exit status is 2 for bad arguments or a report that cannot be opened, 1 when a case
// failed, and 0 otherwise.
const char kUsage[] =
    "usage: run-jump-bench --data DIR --reference DIR [--jumps N] [--case ID] [--report FILE]\n"
    "Times jumps on a test run's timeline to its worst tick (the most ticks to replay after a\n"
    "keyframe), each from the timeline's end, and prints the median per case.\n"
    "  --data DIR       the game's data (Wad.dat and the level packs)\n"
    "  --reference DIR  the reference structures (Bridge18.grd, ...)\n"
    "  --jumps N        jumps per case (default 40)\n"
    "  --case ID        one case only; the cases are:";

// A null error means help was asked for: the text goes to stdout and the status is 0, otherwise
// stderr and 2. The ids come from kJumpCases, so the list follows the table.
int Usage(const char* error) {
    if (error) std::fprintf(stderr, "run-jump-bench: %s\n", error);
    std::fputs(kUsage, error ? stderr : stdout);
    for (const JumpCase& c : kJumpCases) std::fprintf(error ? stderr : stdout, " %s", c.id);
    std::fputs("\n  --report FILE    also writes 'ID MEDIAN_MS JUMPS' a case to FILE\n", error ? stderr : stdout);
    return error ? 2 : 0;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string data, references, report;
    const JumpCase* only = nullptr;
    int32_t jumps = 40;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return Usage(nullptr);
        // Every option but help takes a value, so a last argument without one stops here before
        // its name is looked at.
        if (i + 1 >= argc) return Usage(("'" + a + "' needs a value or is not an option").c_str());
        const char* value = argv[++i];
        if (a == "--data") {
            data = value;
        } else if (a == "--reference") {
            references = value;
        } else if (a == "--report") {
            report = value;
        } else if (a == "--jumps") {
            // Text that does not start with a number gives 0 and is refused by the same test as a
            // zero count.
            jumps = std::atoi(value);
            if (jumps < 1) return Usage("--jumps needs a count of at least 1");
        } else if (a == "--case") {
            only = FindJumpCase(value);
            if (!only) return Usage((std::string("no case '") + value + "'").c_str());
        } else {
            return Usage(("unknown option '" + a + "'").c_str());
        }
    }
    if (data.empty() || references.empty()) return Usage("--data and --reference are needed");

    FILE* out = nullptr;
    if (!report.empty() && !(out = std::fopen(report.c_str(), "w"))) {
        std::fprintf(stderr, "run-jump-bench: cannot write '%s'\n", report.c_str());
        return 2;
    }
    std::printf("Jumps to the worst tick, from the timeline's end; median of %d per case (wall time)\n", jumps);
    std::printf("%-44s | %8s | %-9s | %-18s | %-8s | %-8s | %s\n", "case", "ms", "run", "tick (replayed)", "interval",
                "keyframe", "store capacity / used");
    int status = 0;
    for (const JumpCase& c : kJumpCases) {
        // Compares addresses, so FindJumpCase has to return the entry of kJumpCases itself.
        if (only && only != &c) continue;
        JumpRun run(c, data, references);
        if (!run.Problem().empty()) {
            std::printf("%-44s | %s\n", c.title, run.Problem().c_str());
            status = 1;
            continue;
        }
        const JumpFigures& f = run.Figures();
        std::vector<double> times;
        for (int32_t n = 0; n < jumps; ++n) {
            // Untimed: without this return to the end, every jump after the first would start at
            // the worst tick already.
            if (!run.JumpAndWait(f.endTick)) break;
            const auto start = std::chrono::steady_clock::now();
            const bool landed = run.JumpAndWait(f.worstTick);
            const auto end = std::chrono::steady_clock::now();
            if (!landed) break;
            times.push_back(Milliseconds(end - start));
        }
        // A failed jump leaves the loop early, so a short count fails the case instead of giving a
        // median of fewer jumps.
        if ((int32_t)times.size() != jumps) {
            std::printf("%-44s | a jump did not land on its tick\n", c.title);
            status = 1;
            continue;
        }
        std::sort(times.begin(), times.end());
        // With 40 times half is 20 and the median is the mean of entries 19 and 20; with 5 it is
        // entry 2.
        const size_t half = times.size() / 2;
        const double median = times.size() % 2 ? times[half] : (times[half - 1] + times[half]) / 2;
        char tick[48];
        std::snprintf(tick, sizeof tick, "%d of %d (%d)", f.worstTick, f.endTick, f.replayTicks);
        std::printf("%-44s | %8.3f | %-9s | %-18s | %-8d | %-8u | %u / %u\n", c.title, median, f.verdict, tick, f.interval,
                    f.keyframeBytes, f.capacity, f.used);
        // Failed cases have already moved on, so the report holds only cases with a full set of
        // jumps.
        if (out) std::fprintf(out, "%s %.4f %d\n", c.id, median, jumps);
    }
    if (out) std::fclose(out);
    return status;
}
