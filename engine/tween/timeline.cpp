/*
 * Plays children and callbacks along one clock. Building places items at times measured from the
 * start of a loop; Render then turns a loop number and fraction into a position, finishes any
 * loops in between, and lets MoveTo visit the items. Each child is sent to its own local time, and
 * each callback fires once per loop. User code can run during any visit, so the generation taken
 * at the start of Render is checked afterwards and the pass ends if it was interrupted.
 */
#include "engine/tween/timeline.hpp"

#include <algorithm>
#include <utility>

namespace engine {

void Timeline::Insert(float at, std::shared_ptr<TweenAnimation> child) {
    child->owner = this;
    items_.push_back({std::max(at, 0.0f), std::move(child), nullptr});
    // Read back from the item so that Join uses the clamped time: a child inserted at -1 sits at
    // 0, and so does one joined to it.
    lastAt_ = items_.back().at;
}

void Timeline::InsertCallback(float at, std::function<void()> callback) {
    items_.push_back({std::max(at, 0.0f), nullptr, std::move(callback)});
    lastAt_ = items_.back().at;
}

void Timeline::Append(std::shared_ptr<TweenAnimation> child) {
    Insert(LoopDuration(), std::move(child));
}

void Timeline::AppendCallback(std::function<void()> callback) {
    InsertCallback(LoopDuration(), std::move(callback));
}

void Timeline::Join(std::shared_ptr<TweenAnimation> child) {
    Insert(lastAt_, std::move(child));
}

void Timeline::AppendInterval(float seconds) {
    lastAt_ = LoopDuration();
    end_ = lastAt_ + std::max(seconds, 0.0f);
}

void Timeline::PrependInterval(float seconds) {
    seconds = std::max(seconds, 0.0f);
    for (Item& item : items_) item.at += seconds;
    end_ += seconds;
    lastAt_ += seconds;
}

// Worked out afresh on each call from the latest end among the items and end_, so overlapping
// children count once and a trailing interval is kept.
float Timeline::LoopDuration() const {
    float duration = end_;
    for (const Item& item : items_) {
        float end = item.child ? StartOf(item) + item.child->FullDuration() : item.at;
        duration = std::max(duration, end);
    }
    return duration;
}

bool Timeline::TargetsAlive() const {
    return std::all_of(items_.begin(), items_.end(),
                       [](const Item& item) { return !item.child || item.child->TargetsAlive(); });
}

bool Timeline::Uses(const void* target) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& item) { return item.child && item.child->Uses(target); });
}

// Children ignore Kill through their own handles while nested, so the timeline has to pass its end
// on to them.
void Timeline::OnKilled() {
    for (Item& item : items_) {
        if (item.child) item.child->Kill();
    }
}

void Timeline::Render(int loop, float fraction) {
    int generation = this->generation();
    float duration = LoopDuration();
    float target = Backward(loop) ? duration * (1.0f - fraction) : duration * fraction;
    // Moving to a lower position within a forward loop means a jump back, as does an earlier loop
    // number. In a backward loop the position falls anyway, so that alone is no sign of a restart.
    bool restarted = loop < renderedLoop_ || (loop == renderedLoop_ && !Backward(loop) && target < position_);
    if (restarted) {
        renderedLoop_ = 0;
        Rewind(generation);
        if (Interrupted(generation)) return;
        BeginLoop(std::nullopt);
    }
    while (renderedLoop_ < loop) {
        float end = Backward(renderedLoop_) ? 0.0f : duration;
        // Runs each unfinished loop to its end, so a step that spans several loops still fires
        // every loop's callbacks.
        MoveTo(end, generation);
        if (Interrupted(generation)) return;
        ++renderedLoop_;
        if (loopType() == LoopType::Yoyo) {
            // A yoyo loop turns where it stands, without rewinding: with a 2 s length, a quarter
            // into loop 1 moves to 2 and then back to 1.5.
            BeginLoop(end);
        } else {
            Rewind(generation);
            if (Interrupted(generation)) return;
            BeginLoop(std::nullopt);
        }
    }
    MoveTo(target, generation);
}

void Timeline::MoveTo(float position, int generation) {
    bool forward = position >= position_;
    position_ = position;
    if (forward) {
        // The size is read on every pass, so items added by a callback are visited in the same
        // step. The backward pass reverses the order, undoing later items first.
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!Visit(i, position, true, generation)) return;
        }
    } else {
        for (size_t i = items_.size(); i-- > 0;) {
            if (!Visit(i, position, false, generation)) return;
        }
    }
}

bool Timeline::Visit(size_t index, float position, bool forward, int generation) {
    Item& item = items_[index];
    if (!item.child) {
        bool reached = forward ? item.at <= position : item.at >= position;
        if (item.fired || !reached) return true;
        item.fired = true;
        // The callback may add to this timeline, which would move `item`.
        auto callback = item.callback;
        if (callback) callback();
        return !Interrupted(generation);
    }
    std::shared_ptr<TweenAnimation> child = item.child;
    float start = StartOf(item);
    // A child first reads its start value when it starts, so it must not be started early, nor by
    // a backward pass.
    if (!child->started() && (!forward || position < start)) return true;
    // Once passed, a child is held at its end: one of 1 s placed at 1 s gets 0.25 at position 1.25
    // and 1 at position 3. The check below then spares it repeated updates.
    float local = std::clamp(position - start, 0.0f, child->FullDuration());
    if (child->started() && local == child->elapsed()) return true;
    child->Goto(local);
    return !Interrupted(generation);
}

// Goes from last to first so that the earliest child has the final say on a shared target: for
// moves 0 to 10 to 4, the second puts back 10, then the first 0. Unstarted children have nothing
// to restore.
void Timeline::Rewind(int generation) {
    position_ = 0.0f;
    for (size_t i = items_.size(); i-- > 0;) {
        std::shared_ptr<TweenAnimation> child = items_[i].child;
        if (!child || !child->started()) continue;
        child->Goto(0.0f);
        if (Interrupted(generation)) return;
    }
}

// Without turnAt every callback is armed again. At a yoyo turn those lying exactly on it have just
// fired, so they stay marked and do not fire a second time as the next loop leaves that point.
void Timeline::BeginLoop(std::optional<float> turnAt) {
    for (Item& item : items_) item.fired = turnAt && item.at == *turnAt;
}

}  // namespace engine
