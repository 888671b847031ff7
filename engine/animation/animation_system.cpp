#include "engine/animation/animation_system.hpp"

#include <algorithm>

#include "engine/animation/animation.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

AnimationSystem& AnimationSystem::Current() {
    return Runtime::Current().GetOrAddSystem<AnimationSystem>();
}

void AnimationSystem::Add(Animation& animation) {
    if (std::find(animations_.begin(), animations_.end(), &animation) == animations_.end()) {
        animations_.push_back(&animation);
    }
}

void AnimationSystem::Remove(Animation& animation) {
    auto it = std::find(animations_.begin(), animations_.end(), &animation);
    if (it == animations_.end()) return;
    // An event handler may disable an animation while the frame's pass is still walking the list.
    if (advancing_) {
        *it = nullptr;
        holes_ = true;
    } else {
        animations_.erase(it);
    }
}

void AnimationSystem::AfterUpdate() {
    advancing_ = true;
    // Animations enabled during the pass start with the next frame.
    const size_t count = animations_.size();
    for (size_t i = 0; i < count; ++i) {
        if (Animation* animation = animations_[i]) animation->AdvanceFrame();
    }
    advancing_ = false;
    if (holes_) std::erase(animations_, nullptr);
    holes_ = false;
}

}  // namespace engine
