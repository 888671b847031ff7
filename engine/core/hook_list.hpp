#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Behaviour;

// The frame hooks a component can take part in. `Running` lists every component that is
// enabled on an active object; the others list only those that implement that hook.
enum class FrameHook : unsigned char { Running, FixedUpdate, Update, LateUpdate, Count };

// Members in the order they joined. Leaving leaves a hole that Compact closes at the end of the
// frame, so a pass stays valid while components come and go during it.
class HookList {
public:
    explicit HookList(FrameHook hook) : hook_(hook) {}

    void Add(Behaviour& b);
    void Remove(Behaviour& b);
    bool Contains(const Behaviour& b) const;
    void Compact();
    size_t size() const { return items_.size(); }

    // Members that join during the pass wait for the next one.
    template <class F>
    void ForEach(F&& f) {
        size_t count = items_.size();
        for (size_t i = 0; i < count; ++i) {
            if (Behaviour* b = items_[i]) f(*b);
        }
    }
    std::vector<Behaviour*> Members() const;

private:
    FrameHook hook_;
    std::vector<Behaviour*> items_;
    bool dirty_ = false;
};

}  // namespace engine
