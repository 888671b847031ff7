/*
 * Keeps the components of one frame hook in joining order, with each component storing its own
 * index so that joining, leaving and lookup need no search. A negative index means not listed.
 */
#include "engine/core/hook_list.hpp"

#include <algorithm>

#include "engine/core/behaviour.hpp"

namespace engine {

void HookList::Add(Behaviour& b) {
    int& slot = b.hookSlots_[static_cast<size_t>(hook_)];
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back(&b);
}

void HookList::Remove(Behaviour& b) {
    int& slot = b.hookSlots_[static_cast<size_t>(hook_)];
    if (slot < 0) return;
    // Erasing here would shift later members under a running ForEach.
    items_[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    dirty_ = true;
}

bool HookList::Contains(const Behaviour& b) const {
    return b.hookSlots_[static_cast<size_t>(hook_)] >= 0;
}

void HookList::Compact() {
    if (!dirty_) return;
    std::erase(items_, nullptr);
    // Closing holes moves members: in A, hole, C, the index of C drops from 2 to 1.
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->hookSlots_[static_cast<size_t>(hook_)] = static_cast<int>(i);
    dirty_ = false;
}

std::vector<Behaviour*> HookList::Members() const {
    std::vector<Behaviour*> members;
    members.reserve(items_.size());
    for (Behaviour* b : items_) {
        if (b) members.push_back(b);
    }
    return members;
}

}  // namespace engine
