#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/animation_handle.hpp"

namespace engine {

class Timeline;

// A handle to tweens, sequences, intervals and callbacks played on one clock. A sequence starts
// at once, like a tween, so build it in the same frame. Each child waits for its place in the
// sequence and only then reads its start value, so appended moves chain. A child is configured
// before it is added; from then on the sequence drives it. A sequence stops quietly when a
// target of any of its tweens is destroyed.
class Sequence : public ChainedHandle<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();

    // After everything placed so far.
    Sequence Append(const AnimationHandle& child) const;
    // At the same time as the last thing appended or inserted.
    Sequence Join(const AnimationHandle& child) const;
    Sequence Insert(float atSeconds, const AnimationHandle& child) const;
    Sequence AppendInterval(float seconds) const;
    // Pushes everything placed so far later by `seconds`.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

private:
    explicit Sequence(std::weak_ptr<TweenAnimation> animation)
        : ChainedHandle<Sequence>(std::move(animation)) {}
    std::shared_ptr<Timeline> Inner() const;
    // The child, when it may go into this sequence: alive, not in a sequence yet, not one that
    // holds this sequence.
    static std::shared_ptr<TweenAnimation> Adoptable(const Timeline& timeline, const AnimationHandle& child);
};

}  // namespace engine
