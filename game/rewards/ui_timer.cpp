/*
 * Runs an alert whose ring drains from full to empty and then hides it, and ties another object's
 * visibility to the scene name. Popup shows the alert, CountDownStart starts the drain without
 * showing anything, and CloseAlert ends both.
 */
#include "game/rewards/ui_timer.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/image.hpp"

namespace game {

void UITimer::StopDrain() {
    if (drain_.IsActive()) drain_.Kill();
    drain_ = {};
}

void UITimer::Fill(float amount) {
    if (countImage) countImage->setFillAmount(amount);
}

void UITimer::Popup() {
    StopDrain();
    Fill(1.0f);
    gameObject().SetActive(true);
}

void UITimer::CountDownStart() {
    StopDrain();
    Fill(1.0f);
    // Without a ring no tween starts, so the alert stays until CloseAlert is called.
    if (!countImage) return;
    // The callbacks hold Refs and test them, because the ring or the timer may be gone when the
    // tween calls back.
    engine::Ref<engine::Image> ring = countImage;
    engine::Ref<UITimer> self = this;
    drain_ = engine::Tween::Float(
                 *countImage, [ring] { return ring ? ring->fillAmount() : 0.0f; },
                 [ring](float amount) {
                     if (ring) ring->setFillAmount(amount);
                 },
                 0.0f, kCountDownSeconds)
                 .SetEase(engine::Ease::Linear)
                 .OnComplete([self] {
                     if (self) self->CloseAlert();
                 });
}

void UITimer::CloseAlert() {
    StopDrain();
    gameObject().SetActive(false);
}

// Decided once, at Start.
void HintVisible::Start() {
    gameObject().SetActive(engine::SceneManager::GetActiveScene().name() == levelname);
}

}  // namespace game
