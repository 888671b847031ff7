/*
 * Runs replays on worker threads and gives each caller a future for its verdict. Submit wraps the
 * request in a task and queues it; Work takes tasks from the front, oldest first. The queue and
 * the stop flag are shared under one mutex, and the destructor sets the flag, then waits until the
 * queue is drained.
 */
#include "backend/server/verifier_pool.hpp"

namespace backend::server {

VerifierPool::VerifierPool(std::shared_ptr<StageVerifier> verifier, int workers, size_t queueLimit)
    : verifier_(std::move(verifier)), queueLimit_(queueLimit) {
    // Even a count of zero or less gives one worker, as a queue without one would never move.
    for (int i = 0; i < std::max(1, workers); ++i) threads_.emplace_back([this] { Work(); });
}

VerifierPool::~VerifierPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::optional<std::future<ReplayVerdict>> VerifierPool::Submit(ReplayRequest request) {
    std::packaged_task<ReplayVerdict()> task([this, request = std::move(request)] {
        // A standard exception becomes an ordinary verdict with a reason, so the caller's get()
        // does not throw for it.
        try {
            return verifier_->Verify(request);
        } catch (const std::exception& e) {
            ReplayVerdict verdict;
            verdict.reason = std::string("the replay failed: ") + e.what();
            return verdict;
        }
    });
    std::future<ReplayVerdict> verdict = task.get_future();
    {
        std::lock_guard lock(mutex_);
        // The limit counts waiting tasks only; those already taken by a worker are not in the
        // queue.
        if (stopping_ || queue_.size() >= queueLimit_) return std::nullopt;
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return verdict;
}

void VerifierPool::Work() {
    for (;;) {
        std::packaged_task<ReplayVerdict()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Waiting releases are still proved on the way out: their requests are in flight.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Run with the mutex released, so other workers and Submit can go on during a replay.
        task();
    }
}

}  // namespace backend::server
