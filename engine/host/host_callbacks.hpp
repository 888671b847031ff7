#pragma once

#include <functional>
#include <vector>

namespace engine {

// Host callbacks wait here for the main loop. Each is due from a given frame on and all that are
// due run together, in the order they were posted, at one point of the frame. A callback posted
// while others run (a listener loading the next ad) waits for a later delivery.
class HostCallbacks {
public:
    void Post(int dueFrame, std::function<void()> callback) {
        pending_.push_back({dueFrame, std::move(callback)});
    }
    void DeliverDue(int frame) {
        std::vector<Pending> due;
        std::vector<Pending> later;
        for (Pending& p : pending_) (p.dueFrame <= frame ? due : later).push_back(std::move(p));
        pending_ = std::move(later);
        for (Pending& p : due) p.callback();
    }
    size_t size() const { return pending_.size(); }

private:
    struct Pending {
        int dueFrame;
        std::function<void()> callback;
    };
    std::vector<Pending> pending_;
};

}  // namespace engine
