#pragma once

#include <functional>

namespace tools {

// Threads the checks and the solver use: one per core.
int WorkerCount();

// Runs job(0) … job(count - 1) on up to `workers` threads and returns when all are done. Each job
// plays in a runtime of its own, so jobs share nothing; what each one finds goes to its own slot,
// so the results do not depend on which thread ran what.
void ParallelFor(int count, int workers, const std::function<void(int)>& job);

}  // namespace tools
