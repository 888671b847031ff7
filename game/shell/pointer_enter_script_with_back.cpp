#include "game/shell/pointer_enter_script_with_back.hpp"

#include "engine/core/transform.hpp"

namespace game {
namespace {

constexpr float kScaleSeconds = 0.2f;
constexpr float kBackAfterSeconds = 1.0f;

}  // namespace

void PointerEnterScriptWithBack::Awake() {
    // A zero scale would make the control vanish the first time it is touched.
    if (originalScale == engine::Vector3::zero()) originalScale = transform().localScale();
}

void PointerEnterScriptWithBack::OnPointerEnter(engine::PointerEventData&) {
    ScaleTo({originalScale.x * 1.1f, originalScale.y * 1.1f, 1.0f});
    // A second from this touch, not from an earlier one.
    StopCoroutine(pendingBack_);
    pendingBack_ = StartCoroutine(BackLater());
}

void PointerEnterScriptWithBack::OnPointerExit(engine::PointerEventData&) {
    StopCoroutine(pendingBack_);
    back();
}

void PointerEnterScriptWithBack::back() {
    ScaleTo(originalScale);
}

engine::Routine PointerEnterScriptWithBack::BackLater() {
    co_await engine::WaitForSecondsRealtime{kBackAfterSeconds};
    back();
}

void PointerEnterScriptWithBack::ScaleTo(engine::Vector3 scale) {
    tween_.Kill();
    tween_ = engine::Tween::Scale(transform(), scale, kScaleSeconds).SetUpdate(true);
}

}  // namespace game
