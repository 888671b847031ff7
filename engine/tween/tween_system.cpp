/*
 * Keeps the list of animations and steps it once per frame. AfterUpdate kills those whose targets
 * are gone, advances those that are playing, and only then erases the killed and the nested.
 * Callbacks can therefore add or kill animations during a pass without shifting the entries still
 * to be visited.
 */
#include "engine/tween/tween_system.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/tween_animation.hpp"

namespace engine {
namespace {

// An animation with an owner is driven by that sequence's clock, so stepping it here too would
// move it twice.
bool TopLevel(const TweenAnimation& animation) {
    return !animation.killed() && !animation.owner;
}

}  // namespace

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Current() {
    return Runtime::Current().GetOrAddSystem<TweenSystem>();
}

void TweenSystem::Add(std::shared_ptr<TweenAnimation> animation) {
    animations_.push_back(std::move(animation));
}

int TweenSystem::KillTarget(const void* target, bool complete) {
    int count = 0;
    // Completing runs callbacks that may add animations; those are not this call's to kill.
    const size_t known = animations_.size();
    // Indexed rather than iterated, because a callback's Add may reallocate the vector.
    for (size_t i = 0; i < known; ++i) {
        std::shared_ptr<TweenAnimation> animation = animations_[i];
        if (!TopLevel(*animation) || !animation->Uses(target)) continue;
        ++count;
        // Complete does nothing for an infinite loop, and may already have auto-killed a finite
        // one; Kill covers both, as a second kill has no effect.
        if (complete) animation->Complete();
        animation->Kill();
    }
    return count;
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(
        std::count_if(animations_.begin(), animations_.end(), [](const auto& a) { return TopLevel(*a); }));
}

void TweenSystem::AfterUpdate() {
    const size_t known = animations_.size();
    for (size_t i = 0; i < known; ++i) {
        // A copy, so the animation outlives anything its callbacks do to the list.
        std::shared_ptr<TweenAnimation> animation = animations_[i];
        if (!TopLevel(*animation)) continue;
        if (!animation->TargetsAlive()) {
            animation->Kill();
            continue;
        }
        if (!animation->playing) continue;
        animation->Advance(animation->unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    // Paused animations, and finished ones without auto-kill, stay listed so they can be played
    // again.
    std::erase_if(animations_, [](const auto& a) { return !TopLevel(*a); });
}

}  // namespace engine
