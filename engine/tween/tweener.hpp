#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_animation.hpp"

namespace engine {

// The options every value tween has, whatever the type of its value.
class ValueTween : public TweenAnimation {
public:
    explicit ValueTween(TweenTarget target, float duration)
        : target_(std::move(target)), duration_(duration) {}

    float LoopDuration() const override { return duration_; }
    bool TargetsAlive() const override { return target_.alive(); }
    bool Uses(const void* target) const override { return target_.id == target; }

    Ease ease = Ease::OutQuad;
    // Replaces `ease` when set.
    std::function<float(float)> customEase;
    // The end value is an offset from the start value.
    bool relative = false;

protected:
    float Eased(float fraction) const {
        return customEase ? customEase(fraction) : ApplyEase(ease, fraction);
    }
    const TweenTarget& target() const { return target_; }

private:
    TweenTarget target_;
    float duration_;
};

// Moves a value of type T, read and written through a getter and a setter, from wherever it is
// when the tween begins to `to`.
template <class T>
class Tweener final : public ValueTween {
public:
    Tweener(TweenTarget target, std::function<T()> getter, std::function<void(T)> setter, T to,
            float duration)
        : ValueTween(std::move(target), duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          to_(to) {}

protected:
    void Startup() override {
        if (!target().alive()) return;
        from_ = getter_();
        end_ = relative ? Sum(from_, to_) : to_;
    }

    void Render(int loop, float fraction) override {
        if (!target().alive()) return;
        switch (loopType()) {
            case LoopType::Restart:
                setter_(Interpolate(from_, end_, Eased(fraction)));
                break;
            case LoopType::Yoyo:
                // A backward loop replays the forward one in reverse, ease and all.
                setter_(Interpolate(from_, end_, loop % 2 == 1 ? Eased(1.0f - fraction) : Eased(fraction)));
                break;
            case LoopType::Incremental:
                setter_(Interpolate(from_, end_, static_cast<float>(loop) + Eased(fraction)));
                break;
        }
    }

private:
    static T Sum(T a, T b) {
        if constexpr (std::is_same_v<T, Color>) {
            return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
        } else {
            return a + b;
        }
    }

    // Unclamped, for the overshoot of Back eases and for incremental loops; exact at both ends.
    static T Interpolate(T a, T b, float t) {
        if (t == 0.0f) return a;
        if (t == 1.0f) return b;
        if constexpr (std::is_same_v<T, Color>) {
            return Color::Lerp(a, b, t);
        } else {
            return a + (b - a) * t;
        }
    }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T to_;
    T from_{};
    T end_{};
};

}  // namespace engine
