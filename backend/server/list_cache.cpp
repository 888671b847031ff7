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
    {
        std::lock_guard lock(entry->mutex);
        if (entry->answer && entry->generation == generation_.load()) {
            if (Clock::now() - entry->made < maxAge_ || entry->renewing) return entry->answer;
            entry->renewing = true;
        }
    }
    return Render(*entry, render);
}

std::shared_ptr<const std::string> ListCache::Render(Entry& entry,
                                                     const std::function<std::string()>& render) {
    std::lock_guard one(entry.rendering);
    // Read after the wait: a caller that waited behind a render may find its answer already made.
    const uint64_t generation = generation_.load();
    const Clock::time_point now = Clock::now();
    {
        std::lock_guard lock(entry.mutex);
        if (entry.answer && entry.generation == generation && now - entry.made < maxAge_) return entry.answer;
    }
    std::shared_ptr<const std::string> answer;
    try {
        answer = std::make_shared<const std::string>(render());
    } catch (...) {
        std::lock_guard lock(entry.mutex);
        entry.renewing = false;
        throw;
    }
    // Stamped with the generation read before the database was asked: a write that landed during
    // the render makes the next caller render again.
    std::lock_guard lock(entry.mutex);
    entry.answer = answer;
    entry.generation = generation;
    entry.made = now;
    entry.renewing = false;
    return answer;
}

void ListCache::Invalidate() {
    generation_.fetch_add(1);
}

}  // namespace backend::server
