#include "backend/server/list_cache.hpp"

namespace backend::server {

ListCache::ListCache(std::chrono::milliseconds maxAge, size_t maxEntries)
    : maxAge_(maxAge), maxEntries_(maxEntries) {}

std::shared_ptr<const std::string> ListCache::Get(const std::string& key,
                                                  const std::function<std::string()>& render) {
    if (maxAge_.count() <= 0) return std::make_shared<const std::string>(render());
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            // Keys come from request parameters ("today" among them): a caller must not be able to
            // grow this without end.
            if (entries_.size() >= maxEntries_) entries_.clear();
            found = entries_.emplace(key, std::make_shared<Entry>()).first;
        }
        entry = found->second;
    }
    std::lock_guard lock(entry->mutex);
    // Read after the wait: a caller that waited for a render must not stamp its own with the
    // generation it saw before that render began.
    const uint64_t generation = generation_.load();
    const Clock::time_point now = Clock::now();
    if (entry->answer && entry->generation == generation && now - entry->made < maxAge_) return entry->answer;
    // Stamped with the generation read before the database is asked: a write that lands during
    // the render makes the next caller render again.
    entry->answer = std::make_shared<const std::string>(render());
    entry->generation = generation;
    entry->made = now;
    return entry->answer;
}

void ListCache::Invalidate() {
    generation_.fetch_add(1);
}

}  // namespace backend::server
