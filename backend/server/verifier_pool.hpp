#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "backend/server/stage_verifier.hpp"

namespace backend::server {

// A fixed number of replay threads and a bounded queue in front of them: a flood of releases waits
// its turn or is turned away, and never takes the HTTP threads' CPU all at once.
class VerifierPool {
public:
    VerifierPool(std::shared_ptr<StageVerifier> verifier, int workers, size_t queueLimit);
    ~VerifierPool();
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    // The verdict to come, or none when the queue is full.
    std::optional<std::future<ReplayVerdict>> Submit(ReplayRequest request);

private:
    void Work();

    std::shared_ptr<StageVerifier> verifier_;
    size_t queueLimit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<ReplayVerdict()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace backend::server
