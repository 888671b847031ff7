// Process start to first frame drawn, headless: the whole run of `kerfwell --headless --frames 1`,
// teardown included, so the figure is an upper bound.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

// Handed to the child so that it runs with this process's environment.
extern char** environ;

namespace {

void BM_StartToFirstFrameHeadless(benchmark::State& state) {
    std::string dataDir =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/kerfwell-startup-bench";
    // The argument pointers below point into these strings, so the list must not change or go away
    // while they are in use.
    std::vector<std::string> args = {KERFWELL_GAME_BINARY, "--headless", "--frames", "1",
                                     "--data-dir",         dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard error to /dev/null, keeping its log out of the benchmark's
    // output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        // Returns an error number rather than -1, so any value but 0 is a failure.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("could not start the game");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // The exit code means something only after a normal exit, so that is tested first; a child
        // ended by a signal also counts as failed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
// The work happens in another process, so this one's CPU time would miss it; wall time covers the
// wait.
BENCHMARK(BM_StartToFirstFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
