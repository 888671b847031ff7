#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend::server {

// The public lists (rankings, bands, newest) are the same answer for every caller until something
// they show changes, and rendering one costs the database a scan and the server a 57 KB text. This
// keeps each rendered answer by its query until a write of this process changes what lists show
// (Invalidate), or until it is maxAge old: the bound on how late a write of another process (a
// second server on the same PostgreSQL, the moderate sub-command) shows. One caller renders a
// stale answer while the others asking the same wait for it, so a write never sets every
// connection rendering at once.
class ListCache {
public:
    using Clock = std::chrono::steady_clock;

    // maxAge 0 keeps nothing: every Get renders.
    explicit ListCache(std::chrono::milliseconds maxAge, size_t maxEntries = 256);

    std::shared_ptr<const std::string> Get(const std::string& key,
                                           const std::function<std::string()>& render);
    // Called after a write that may change a list has committed.
    void Invalidate();

private:
    struct Entry {
        // Guards the fields below; held only to read or set them.
        std::mutex mutex;
        // One render at a time.
        std::mutex rendering;
        std::shared_ptr<const std::string> answer;
        uint64_t generation = 0;
        Clock::time_point made;
        bool renewing = false;
    };

    std::shared_ptr<const std::string> Render(Entry& entry, const std::function<std::string()>& render);

    const std::chrono::milliseconds maxAge_;
    const size_t maxEntries_;
    std::atomic<uint64_t> generation_{1};
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
};

}  // namespace backend::server
