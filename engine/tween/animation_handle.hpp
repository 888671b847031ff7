#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/loop_type.hpp"

namespace engine {

class TweenAnimation;

// A weak handle to a running tween or sequence. It may be kept after the animation has ended
// or its target was destroyed: every operation on a dead handle does nothing. An animation that
// has been put into a sequence is driven by that sequence; playing, pausing, restarting,
// completing or killing it through its own handle is ignored.
class AnimationHandle {
public:
    // Not yet finished or killed (a finished tween that is not auto-killed stays active).
    bool IsActive() const;
    // Active, not paused, not finished; a nested animation plays while its sequence does.
    bool IsPlaying() const;

    // Stops at once; with `complete`, first jumps to the end and fires what lies on the way.
    void Kill(bool complete = false) const;

protected:
    AnimationHandle() = default;
    explicit AnimationHandle(std::weak_ptr<TweenAnimation> animation) : animation_(std::move(animation)) {}

    // The animation while it is active, for options.
    std::shared_ptr<TweenAnimation> Live() const;
    // The animation while it is active and not nested, for playback control.
    std::shared_ptr<TweenAnimation> Controllable() const;

    void ApplyLoops(int loops, LoopType type) const;
    void ApplyDelay(float seconds) const;
    void ApplyUnscaledTime(bool unscaled) const;
    void ApplyAutoKill(bool autoKill) const;
    void ApplyOnComplete(std::function<void()> callback) const;
    void ApplyOnUpdate(std::function<void()> callback) const;
    void ApplyOnStepComplete(std::function<void()> callback) const;
    void DoPause() const;
    void DoPlay() const;
    void DoRestart() const;
    void DoComplete() const;

private:
    friend class Sequence;
    std::weak_ptr<TweenAnimation> animation_;
};

// The chainable options and controls, returning the concrete handle so that calls read as one
// expression: Tween::Move(t, to, 1).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).
template <class Self>
class ChainedHandle : public AnimationHandle {
public:
    // Zero counts as one loop; -1 (any negative) loops until killed.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        ApplyLoops(loops, type);
        return self();
    }
    // Seconds to wait before starting; has no effect once started.
    Self SetDelay(float seconds) const {
        ApplyDelay(seconds);
        return self();
    }
    // True: runs on unscaled time, so pausing or slowing the game does not hold it back.
    Self SetUpdate(bool unscaledTime) const {
        ApplyUnscaledTime(unscaledTime);
        return self();
    }
    // False keeps a finished animation alive, so that it can be restarted.
    Self SetAutoKill(bool autoKill) const {
        ApplyAutoKill(autoKill);
        return self();
    }
    Self OnComplete(std::function<void()> callback) const {
        ApplyOnComplete(std::move(callback));
        return self();
    }
    // After every step that changed what it shows.
    Self OnUpdate(std::function<void()> callback) const {
        ApplyOnUpdate(std::move(callback));
        return self();
    }
    // At the end of every loop, the last one included.
    Self OnStepComplete(std::function<void()> callback) const {
        ApplyOnStepComplete(std::move(callback));
        return self();
    }

    Self Pause() const {
        DoPause();
        return self();
    }
    Self Play() const {
        DoPlay();
        return self();
    }
    // Back to the start, delay included, and playing.
    Self Restart() const {
        DoRestart();
        return self();
    }
    // Jumps to the end, firing the callbacks on the way; no effect with infinite loops.
    Self Complete() const {
        DoComplete();
        return self();
    }

protected:
    using AnimationHandle::AnimationHandle;

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
};

}  // namespace engine
