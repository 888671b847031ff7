#pragma once

#include <functional>
#include <memory>

#include "engine/core/object.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/animation_handle.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/ease_curve.hpp"

namespace engine {

class Transform;
class ValueTween;

// A handle to one value animated over time. The factories start the tween at once; it reads its
// start value when it first runs (after any delay), in the tween phase of a frame. It stops
// quietly, without callbacks, when its target is destroyed.
//
// Inside this class the factories Color and Vector3 hide the type names, hence engine::Color
// and engine::Vector3.
class Tween : public ChainedHandle<Tween> {
public:
    Tween() = default;

    static Tween Move(Transform& target, engine::Vector3 to, float duration);
    static Tween MoveX(Transform& target, float to, float duration);
    static Tween MoveY(Transform& target, float to, float duration);
    static Tween MoveZ(Transform& target, float to, float duration);
    static Tween LocalMove(Transform& target, engine::Vector3 to, float duration);
    static Tween LocalMoveX(Transform& target, float to, float duration);
    static Tween LocalMoveY(Transform& target, float to, float duration);
    static Tween LocalMoveZ(Transform& target, float to, float duration);
    // Local scale.
    static Tween Scale(Transform& target, engine::Vector3 to, float duration);
    static Tween Scale(Transform& target, float to, float duration);
    // Degrees about z, taken as given: a target 720 above the start makes two full turns.
    static Tween Rotate(Transform& target, float degrees, float duration);
    static Tween LocalRotate(Transform& target, float degrees, float duration);

    // Generic tweens over a getter and a setter; `target` owns what they touch, so the tween
    // dies with it and Kill(target) finds it.
    static Tween Color(Object& target, std::function<engine::Color()> getter,
                       std::function<void(engine::Color)> setter, engine::Color to, float duration);
    // Only the alpha; red, green and blue are read back every step, so a colour tween on the
    // same target can run alongside.
    static Tween Fade(Object& target, std::function<engine::Color()> getter,
                      std::function<void(engine::Color)> setter, float alpha, float duration);
    static Tween Float(Object& target, std::function<float()> getter, std::function<void(float)> setter,
                       float to, float duration);
    static Tween Vector3(Object& target, std::function<engine::Vector3()> getter,
                         std::function<void(engine::Vector3)> setter, engine::Vector3 to, float duration);

    // Kills every tween and sequence that animates `target` and is not inside another sequence;
    // returns how many. A sequence goes as a whole when any of its tweens animates `target`. The
    // transform tweens target the transform, not its object or the object's components.
    static int Kill(const Object& target, bool complete = false);
    static int Kill(const Transform& target, bool complete = false);
    using ChainedHandle<Tween>::Kill;

    // The default is OutQuad.
    Tween SetEase(Ease ease) const;
    // A custom curve over the progress 0..1; its value is used as is, without clamping.
    Tween SetEase(std::function<float(float)> curve) const;
    Tween SetEase(const EaseCurve& curve) const;
    // Reads `to` as an offset from the start value; has no effect once started.
    Tween SetRelative(bool relative = true) const;

private:
    explicit Tween(std::weak_ptr<TweenAnimation> animation) : ChainedHandle<Tween>(std::move(animation)) {}
    static Tween Launch(std::shared_ptr<ValueTween> tween);
    std::shared_ptr<ValueTween> Value() const;
};

}  // namespace engine
