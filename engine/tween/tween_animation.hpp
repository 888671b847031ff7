#pragma once

#include <functional>
#include <memory>

#include "engine/core/object.hpp"
#include "engine/tween/loop_type.hpp"

namespace engine {

// What a tween animates, for its lifetime and for kill-by-target.
struct TweenTarget {
    const void* id = nullptr;
    std::shared_ptr<Lifeline> lifeline;

    bool alive() const { return lifeline && lifeline->alive; }
};

// The clock, loops, delay and callbacks that tweens and sequences share. Time moves only through
// Goto, so a sequence can drive the animations it holds forwards and backwards.
class TweenAnimation {
public:
    TweenAnimation() = default;
    virtual ~TweenAnimation() = default;
    TweenAnimation(const TweenAnimation&) = delete;
    TweenAnimation& operator=(const TweenAnimation&) = delete;

    // Zero counts as one loop; any negative count loops forever (once, inside a sequence).
    void SetLoops(int loops, LoopType type);
    // Ignored once the animation has begun.
    void SetDelay(float seconds);
    float delay() const { return delay_; }

    // On the top-level clock: waits out the delay, then moves on by dt.
    void Advance(float dt);
    // Puts the animation at `elapsed` seconds past its delay, firing the callbacks that moving
    // forwards there crosses. Moving backwards fires only OnUpdate.
    void Goto(float elapsed);
    void Restart();
    // Jumps to the end, firing what lies on the way; infinite loops have no end to jump to.
    void Complete();
    // Stops for good without callbacks.
    void Kill();

    virtual float LoopDuration() const = 0;
    float FullDuration() const;
    virtual bool TargetsAlive() const = 0;
    virtual bool Uses(const void* target) const = 0;

    bool killed() const { return killed_; }
    bool complete() const { return complete_; }
    bool started() const { return started_; }
    float elapsed() const { return elapsed_; }
    // Whatever it is nested in, or itself.
    const TweenAnimation& root() const { return owner ? owner->root() : *this; }

    bool playing = true;
    bool unscaledTime = false;
    bool autoKill = true;
    // The sequence that holds this one; its clock drives this one's.
    TweenAnimation* owner = nullptr;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;

protected:
    // Called the first time the animation is reached, so start values are read then, not when
    // it was made.
    virtual void Startup() = 0;
    // Shows `fraction` (0..1) of loop number `loop`.
    virtual void Render(int loop, float fraction) = 0;
    virtual void OnKilled() {}

    int loops() const { return owner && loops_ < 0 ? 1 : loops_; }
    LoopType loopType() const { return loopType_; }
    // Counts every entry into Goto; a callback that restarts, completes or otherwise moves the
    // animation supersedes the rest of the step that called it.
    int generation() const { return generation_; }
    bool Interrupted(int generation) const { return killed_ || generation_ != generation; }

private:
    // Runs a copy, so a callback may replace itself.
    bool Fire(const std::function<void()>& callback, int generation);

    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float delay_ = 0.0f;
    float delayLeft_ = 0.0f;
    float elapsed_ = 0.0f;
    int completedLoops_ = 0;
    int generation_ = 0;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
};

}  // namespace engine
