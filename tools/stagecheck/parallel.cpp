/*
 * Spreads numbered jobs over threads that draw the next index from one shared atomic counter, so a
 * long job holds up only its own thread.
 */
#include "tools/stagecheck/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tools {

int WorkerCount() {
    // hardware_concurrency may return 0 when the core count is unknown.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void ParallelFor(int count, int workers, const std::function<void(int)>& job) {
    // The inner max keeps clamp's bounds in order when count is 0.
    workers = std::clamp(workers, 1, std::max(1, count));
    if (workers == 1) {
        for (int i = 0; i < count; ++i) job(i);
        return;
    }
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(workers));
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (int i = next++; i < count; i = next++) job(i);
        });
    }
    for (std::thread& thread : threads) thread.join();
}

}  // namespace tools
