// Start-up: the game binary headless from exec to its first presented frame
// and exit, against the same binary printing its version (the cost of
// starting a process and loading its libraries), both timed whole.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BusyLevel.h"

extern char** environ;

namespace {

// Runs the program with its output discarded; false when it did not exit 0.
bool RunQuietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunProcess(benchmark::State& state, const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        if (!RunQuietly(arguments)) {
            state.SkipWithError(("'" + arguments[0] + "' failed").c_str());
            return;
        }
    }
}

void BM_StartUpFirstFrame(benchmark::State& state) {
    const std::string build = BenchBinaryDirectory();
    char scratch[] = "/tmp/beamset-bench-XXXXXX";
    if (!mkdtemp(scratch)) {
        state.SkipWithError("no scratch directory");
        return;
    }
    RunProcess(state, {build + "/beamset", "--headless", "--frames", "1", "--data", build + "/data", "--user-dir", scratch});
    std::system(("rm -rf '" + std::string(scratch) + "'").c_str());
}
BENCHMARK(BM_StartUpFirstFrame)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_StartUpVersionOnly(benchmark::State& state) {
    RunProcess(state, {BenchBinaryDirectory() + "/beamset", "--version"});
}
BENCHMARK(BM_StartUpVersionOnly)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
