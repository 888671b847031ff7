/*
 * Limits requests with one token bucket per key: a bucket holds at most burst_ tokens, regains
 * perSecond_ each second, worked out when it is next asked, and pays one per allowed request. A
 * single mutex guards the table.
 */
#include "backend/server/rate_limiter.hpp"

#include <algorithm>
#include <cmath>

namespace backend::server {

bool RateLimiter::Allow(const std::string& key, int* retryAfterSeconds, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Full buckets say nothing a new one would not: drop them when the table grows.
    if (buckets_.size() > 50000) {
        std::erase_if(buckets_, [&](const auto& entry) {
            const double seconds = std::chrono::duration<double>(now - entry.second.last).count();
            return entry.second.tokens + seconds * perSecond_ >= burst_;
        });
    }
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    const double seconds = std::chrono::duration<double>(now - bucket.last).count();
    // A now earlier than the last call counts as no time passed, so it takes no tokens away.
    bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, seconds) * perSecond_);
    bucket.last = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return true;
    }
    // With 0.25 tokens left and 0.1 a second, 0.75 is missing: 7.5 seconds, rounded up to 8.
    if (retryAfterSeconds)
        *retryAfterSeconds =
            perSecond_ > 0 ? std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond_)))
                           : 60;
    return false;
}

}  // namespace backend::server
