#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/tween/tween_animation.hpp"

namespace engine {

// The inside of a sequence: animations and callbacks placed at times on one clock. Children
// start (and read their start values) only when the clock first reaches them, so each picks up
// where the ones before it left off.
class Timeline final : public TweenAnimation {
public:
    // The child's own delay pushes it later; its own clock, pause and time mode no longer apply.
    void Insert(float at, std::shared_ptr<TweenAnimation> child);
    void InsertCallback(float at, std::function<void()> callback);
    void Append(std::shared_ptr<TweenAnimation> child);
    void AppendCallback(std::function<void()> callback);
    // At the time of the last thing appended or inserted.
    void Join(std::shared_ptr<TweenAnimation> child);
    void AppendInterval(float seconds);
    // Moves everything already placed later by `seconds`.
    void PrependInterval(float seconds);
    float LoopDuration() const override;
    bool TargetsAlive() const override;
    bool Uses(const void* target) const override;

protected:
    void Startup() override {}
    void Render(int loop, float fraction) override;
    void OnKilled() override;

private:
    struct Item {
        float at = 0.0f;
        std::shared_ptr<TweenAnimation> child;
        std::function<void()> callback;
        bool fired = false;
    };

    float StartOf(const Item& item) const { return item.child ? item.at + item.child->delay() : item.at; }
    bool Backward(int loop) const { return loopType() == LoopType::Yoyo && loop % 2 == 1; }
    // Carries the children from the current position to `position`, in placement order going
    // forwards and in reverse going backwards, so that for any one property the right child
    // has the last word.
    void MoveTo(float position, int generation);
    // Back to the start of a loop without firing completions: children return to their start
    // values, latest first, so the earliest one decides what the property shows.
    void Rewind(int generation);
    // A callback fires once per loop when the position reaches its time; one sitting where a
    // yoyo turns round is not fired again on the way back.
    void BeginLoop(std::optional<float> turnAt);
    bool Visit(size_t index, float position, bool forward, int generation);

    std::vector<Item> items_;
    float end_ = 0.0f;  // the end set by intervals
    float lastAt_ = 0.0f;
    int renderedLoop_ = 0;
    float position_ = 0.0f;
};

}  // namespace engine
