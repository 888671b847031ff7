#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend::server {

// A token bucket per key: burst attempts at once, then one every interval. The counts live in the
// process, so each server of several allows its own share.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double burst, double perMinute) : burst_(burst), perSecond_(perMinute / 60.0) {}

    // Takes one attempt for key; false, with the seconds until the next one, when there is none left.
    bool Allow(const std::string& key, int* retryAfterSeconds = nullptr,
               Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    double burst_;
    double perSecond_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace backend::server
