/*
 * Builds tweens for transforms and for values behind a getter and a setter, and returns handles to
 * them. Each factory packs a target, the two functions, an end value and a duration into a Tweener
 * through Make; Launch then registers it with the current TweenSystem and wraps it in a Tween. The
 * Set methods on a handle reach the animation again through Value and do nothing when it yields
 * null.
 */
#include "engine/tween/tween.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/tween/tweener.hpp"

namespace engine {
namespace {

// The id is the transform's own address, but the lifeline is its game object's: the tween ends
// with the object, yet kill-by-target matches only the transform.
TweenTarget TargetOf(const Transform& transform) {
    return {&transform, transform.gameObject().lifeline()};
}

// The id is the address of the Object base, the same pointer that Kill(const Object&) looks for.
TweenTarget TargetOf(const Object& object) {
    return {&object, object.lifeline()};
}

// Callers spell out T, because it cannot be deduced from a lambda passed as a std::function.
template <class T>
std::shared_ptr<ValueTween> Make(TweenTarget target, std::function<T()> getter, std::function<void(T)> setter,
                                 T to, float duration) {
    return std::make_shared<Tweener<T>>(std::move(target), std::move(getter), std::move(setter), to,
                                        duration);
}

// One coordinate of a point, the others left as they are at every step.
template <class Get, class Set>
std::shared_ptr<ValueTween> Axis(Transform& transform, Get get, Set set, int axis, float to, float duration) {
    // Capturing the reference with [=] would copy the Transform itself; the pointer keeps both
    // closures on the original.
    Transform* t = &transform;
    // Returns a reference, so one helper both reads the coordinate and overwrites it; 0 is x, 1 is
    // y and anything else is z.
    auto component = [axis](engine::Vector3& v) -> float& { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    return Make<float>(
        TargetOf(transform),
        [=] {
            engine::Vector3 v = (t->*get)();
            return component(v);
        },
        [=](float value) {
            // The point is read afresh for every write, so an x tween and a y tween on one
            // transform can run together without undoing each other.
            engine::Vector3 v = (t->*get)();
            component(v) = value;
            (t->*set)(v);
        },
        to, duration);
}

std::shared_ptr<ValueTween> WorldAxis(Transform& transform, int axis, float to, float duration) {
    return Axis(transform, &Transform::position, &Transform::setPosition, axis, to, duration);
}

std::shared_ptr<ValueTween> LocalAxis(Transform& transform, int axis, float to, float duration) {
    return Axis(transform, &Transform::localPosition, &Transform::setLocalPosition, axis, to, duration);
}

}  // namespace

// The system's list shares ownership while the handle holds only a weak pointer, so dropping the
// handle does not stop the tween.
Tween Tween::Launch(std::shared_ptr<ValueTween> tween) {
    TweenSystem::Current().Add(tween);
    return Tween(tween);
}

// Null stays null through the cast, so callers must test the result.
std::shared_ptr<ValueTween> Tween::Value() const {
    // Only the factories above make Tween handles, and each wraps a ValueTween.
    return std::static_pointer_cast<ValueTween>(Live());
}

// The lambdas hold a bare pointer; the lifeline in the target is what ends the tween when the
// object goes, through the TargetsAlive check made before each step.
Tween Tween::Move(Transform& target, engine::Vector3 to, float duration) {
    Transform* t = &target;
    return Launch(Make<engine::Vector3>(
        TargetOf(target), [t] { return t->position(); }, [t](engine::Vector3 v) { t->setPosition(v); }, to,
        duration));
}

Tween Tween::MoveX(Transform& target, float to, float duration) {
    return Launch(WorldAxis(target, 0, to, duration));
}
Tween Tween::MoveY(Transform& target, float to, float duration) {
    return Launch(WorldAxis(target, 1, to, duration));
}
Tween Tween::MoveZ(Transform& target, float to, float duration) {
    return Launch(WorldAxis(target, 2, to, duration));
}

Tween Tween::LocalMove(Transform& target, engine::Vector3 to, float duration) {
    Transform* t = &target;
    return Launch(Make<engine::Vector3>(
        TargetOf(target), [t] { return t->localPosition(); },
        [t](engine::Vector3 v) { t->setLocalPosition(v); }, to, duration));
}

Tween Tween::LocalMoveX(Transform& target, float to, float duration) {
    return Launch(LocalAxis(target, 0, to, duration));
}
Tween Tween::LocalMoveY(Transform& target, float to, float duration) {
    return Launch(LocalAxis(target, 1, to, duration));
}
Tween Tween::LocalMoveZ(Transform& target, float to, float duration) {
    return Launch(LocalAxis(target, 2, to, duration));
}

Tween Tween::Scale(Transform& target, engine::Vector3 to, float duration) {
    Transform* t = &target;
    return Launch(Make<engine::Vector3>(
        TargetOf(target), [t] { return t->localScale(); }, [t](engine::Vector3 v) { t->setLocalScale(v); },
        to, duration));
}

Tween Tween::Scale(Transform& target, float to, float duration) {
    return Scale(target, engine::Vector3{to, to, to}, duration);
}

// The angle is interpolated as a plain number, so no shorter way round is chosen: from 90 to 810
// the linear midpoint is 450.
Tween Tween::Rotate(Transform& target, float degrees, float duration) {
    Transform* t = &target;
    return Launch(Make<float>(
        TargetOf(target), [t] { return t->rotation(); }, [t](float d) { t->setRotation(d); }, degrees,
        duration));
}

Tween Tween::LocalRotate(Transform& target, float degrees, float duration) {
    Transform* t = &target;
    return Launch(Make<float>(
        TargetOf(target), [t] { return t->localRotation(); }, [t](float d) { t->setLocalRotation(d); },
        degrees, duration));
}

Tween Tween::Color(Object& target, std::function<engine::Color()> getter,
                   std::function<void(engine::Color)> setter, engine::Color to, float duration) {
    return Launch(Make<engine::Color>(TargetOf(target), std::move(getter), std::move(setter), to, duration));
}

Tween Tween::Fade(Object& target, std::function<engine::Color()> getter,
                  std::function<void(engine::Color)> setter, float alpha, float duration) {
    // The getter is copied into both closures, because the setter also needs the present colour to
    // put the new alpha on.
    return Launch(Make<float>(
        TargetOf(target), [getter] { return getter().a; },
        [getter, setter](float a) { setter(getter().WithAlpha(a)); }, alpha, duration));
}

Tween Tween::Float(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                   float duration) {
    return Launch(Make<float>(TargetOf(target), std::move(getter), std::move(setter), to, duration));
}

Tween Tween::Vector3(Object& target, std::function<engine::Vector3()> getter,
                     std::function<void(engine::Vector3)> setter, engine::Vector3 to, float duration) {
    return Launch(
        Make<engine::Vector3>(TargetOf(target), std::move(getter), std::move(setter), to, duration));
}

int Tween::Kill(const Object& target, bool complete) {
    return TweenSystem::Current().KillTarget(&target, complete);
}

// A separate overload, so that the pointer passed on is the Transform's own, as recorded by
// TargetOf.
int Tween::Kill(const Transform& target, bool complete) {
    return TweenSystem::Current().KillTarget(&target, complete);
}

Tween Tween::SetEase(Ease ease) const {
    if (auto tween = Value()) {
        tween->ease = ease;
        // Without this an earlier custom curve would stay in force; the last SetEase call decides,
        // whichever overload it was.
        tween->customEase = nullptr;
    }
    return *this;
}

Tween Tween::SetEase(std::function<float(float)> curve) const {
    if (auto tween = Value()) tween->customEase = std::move(curve);
    return *this;
}

// The curve is copied into the lambda, so the caller may pass a temporary.
Tween Tween::SetEase(const EaseCurve& curve) const {
    return SetEase([curve](float t) { return curve.Evaluate(t); });
}

Tween Tween::SetRelative(bool relative) const {
    if (auto tween = Value()) tween->relative = relative;
    return *this;
}

}  // namespace engine
