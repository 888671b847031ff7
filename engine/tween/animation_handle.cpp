/*
 * Forwards calls to an animation that the handle does not keep alive. Each call first locks the
 * weak reference and does nothing, or answers false, when the animation is gone or killed.
 * Settings go through Live and so reach an animation that has an owner; killing, pausing, playing,
 * restarting and completing go through Controllable, which leaves such an animation alone.
 */
#include "engine/tween/animation_handle.hpp"

#include "engine/tween/tween_animation.hpp"

namespace engine {

std::shared_ptr<TweenAnimation> AnimationHandle::Live() const {
    auto animation = animation_.lock();
    return animation && !animation->killed() ? animation : nullptr;
}

std::shared_ptr<TweenAnimation> AnimationHandle::Controllable() const {
    auto animation = Live();
    return animation && !animation->owner ? animation : nullptr;
}

bool AnimationHandle::IsActive() const {
    return Live() != nullptr;
}

bool AnimationHandle::IsPlaying() const {
    auto animation = Live();
    if (!animation) return false;
    const TweenAnimation& root = animation->root();
    // The playing flag is the root's, while completion is checked on both: a finished animation
    // inside a running root is not playing.
    return root.playing && !root.complete() && !animation->complete();
}

void AnimationHandle::Kill(bool complete) const {
    // The local shared_ptr keeps the animation alive through both calls, even if completing it
    // drops the other references.
    if (auto animation = Controllable()) {
        if (complete) animation->Complete();
        animation->Kill();
    }
}

void AnimationHandle::ApplyLoops(int loops, LoopType type) const {
    if (auto animation = Live()) animation->SetLoops(loops, type);
}

void AnimationHandle::ApplyDelay(float seconds) const {
    if (auto animation = Live()) animation->SetDelay(seconds);
}

void AnimationHandle::ApplyUnscaledTime(bool unscaled) const {
    if (auto animation = Live()) animation->unscaledTime = unscaled;
}

void AnimationHandle::ApplyAutoKill(bool autoKill) const {
    if (auto animation = Live()) animation->autoKill = autoKill;
}

// Replaces the callback set before; one given to a dead handle is dropped.
void AnimationHandle::ApplyOnComplete(std::function<void()> callback) const {
    if (auto animation = Live()) animation->onComplete = std::move(callback);
}

void AnimationHandle::ApplyOnUpdate(std::function<void()> callback) const {
    if (auto animation = Live()) animation->onUpdate = std::move(callback);
}

void AnimationHandle::ApplyOnStepComplete(std::function<void()> callback) const {
    if (auto animation = Live()) animation->onStepComplete = std::move(callback);
}

void AnimationHandle::DoPause() const {
    if (auto animation = Controllable()) animation->playing = false;
}

void AnimationHandle::DoPlay() const {
    if (auto animation = Controllable()) animation->playing = true;
}

void AnimationHandle::DoRestart() const {
    if (auto animation = Controllable()) animation->Restart();
}

void AnimationHandle::DoComplete() const {
    if (auto animation = Controllable()) animation->Complete();
}

}  // namespace engine
