/*
 * Moves one animation along its own time. Advance uses up the delay and turns frame time into
 * elapsed time; Goto turns elapsed time into a loop number and a fraction for Render, then fires
 * the callbacks that were crossed. A callback may move or kill the animation, so after each one
 * the generation is compared and a superseded step stops.
 */
#include "engine/tween/tween_animation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void TweenAnimation::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
}

void TweenAnimation::SetDelay(float seconds) {
    if (started_) return;
    delay_ = std::max(seconds, 0.0f);
    delayLeft_ = delay_;
}

float TweenAnimation::FullDuration() const {
    if (loops() < 0) return std::numeric_limits<float>::infinity();
    return LoopDuration() * static_cast<float>(loops());
}

void TweenAnimation::Advance(float dt) {
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        // The overshoot goes to the animation: with 0.1 s of delay left and a dt of 0.25, it
        // starts at 0.15.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    } else if (dt <= 0.0f && started_) {
        // With no time passed, a started animation skips even OnUpdate; an unstarted one goes on,
        // so it begins even at time scale 0.
        return;
    }
    Goto(elapsed_ + dt);
}

bool TweenAnimation::Fire(const std::function<void()>& callback, int generation) {
    if (callback) {
        auto copy = callback;
        copy();
    }
    return !Interrupted(generation);
}

void TweenAnimation::Goto(float elapsed) {
    if (killed_) return;
    bool backward = elapsed < elapsed_;
    if (!backward && complete_) return;
    int generation = ++generation_;
    elapsed_ = elapsed;
    if (!started_) {
        started_ = true;
        Startup();
    }

    int count = loops();
    float duration = LoopDuration();
    int loop = std::max(count, 1) - 1;
    int loopsDone = std::max(count, 1);
    float fraction = 1.0f;
    bool finished = duration <= 0.0f || (count > 0 && elapsed >= duration * static_cast<float>(count));
    if (!finished) {
        // With a duration of 1, elapsed 1.25 gives loop 1 at fraction 0.25, while exactly 1 gives
        // loop 0 at fraction 1.
        loopsDone = static_cast<int>(std::floor(elapsed / duration));
        // A loop's end belongs to that loop, so that OnStepComplete sees its end value.
        loop =
            loopsDone > 0 && static_cast<float>(loopsDone) * duration == elapsed ? loopsDone - 1 : loopsDone;
        fraction = (elapsed - static_cast<float>(loop) * duration) / duration;
    }

    Render(loop, fraction);
    if (Interrupted(generation) || !Fire(onUpdate, generation)) return;
    if (backward) {
        // Lowering the count lets OnStepComplete fire again when these loops are crossed forwards
        // once more.
        completedLoops_ = loopsDone;
        complete_ = finished;
        return;
    }
    while (completedLoops_ < loopsDone) {
        ++completedLoops_;
        if (!Fire(onStepComplete, generation)) return;
    }
    if (!finished) return;
    complete_ = true;
    if (!Fire(onComplete, generation)) return;
    // A nested animation is kept, since its sequence may run it again.
    if (autoKill && !owner) Kill();
}

void TweenAnimation::Restart() {
    if (killed_) return;
    delayLeft_ = delay_;
    completedLoops_ = 0;
    complete_ = false;
    playing = true;
    if (started_) {
        // Shows the start value at once, before the renewed delay has run.
        Goto(0.0f);
    } else {
        elapsed_ = 0.0f;
    }
}

void TweenAnimation::Complete() {
    if (killed_ || complete_ || loops() < 0) return;
    delayLeft_ = 0.0f;
    Goto(FullDuration());
}

void TweenAnimation::Kill() {
    if (killed_) return;
    killed_ = true;
    OnKilled();
}

}  // namespace engine
