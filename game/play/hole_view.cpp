/*
 * Animates the object's local z from 0 to 1 and passes it on each frame as the radius of the
 * material and the iris overlay. OnEnable either starts that opening or, when the stored flag is
 * 1, jumps to the open state. Touches are released by a separate timer, not by the end of the
 * tween.
 */
#include "game/play/hole_view.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/iris_overlay.hpp"
#include "engine/ui/image.hpp"
#include "game/save/pref_keys.hpp"

namespace game {
namespace {

// Counted from the start of an opening and independent of `duration`, so a longer duration does
// not hold touches back longer.
constexpr float kTouchBlockSeconds = 1.0f;

}  // namespace

void HoleView::OnEnable() {
    if (ReadPref(pref_keys::kCamPosiData) == 1) {
        // A skip or the upside-down switch arrives in a stage already seen: no opening to wait for.
        transform().setLocalPosition({0, 0, 1});
        ReleaseTouches();
        return;
    }
    Open();
}

void HoleView::Update() {
    const float radius = transform().localPosition().z;
    material->SetFloat("_Radius", radius);
    if (auto* iris = gameObject().GetComponent<engine::IrisOverlay>()) iris->setRadius(radius);
}

void HoleView::Retry() {
    transform().setLocalPosition({0, 0, 0});
    // Ends a tween that may still be running, so that two of them do not drive the same z.
    tweener.Kill();
    Open();
}

void HoleView::Open() {
    tweener = engine::Tween::LocalMoveZ(transform(), 1.0f, duration).SetEase(customEasing);
    StartCoroutine(ReleaseTouchesLater());
}

engine::Routine HoleView::ReleaseTouchesLater() {
    co_await engine::WaitForSeconds{kTouchBlockSeconds};
    ReleaseTouches();
}

void HoleView::ReleaseTouches() {
    if (auto* image = gameObject().GetComponentInChildren<engine::Image>(true))
        image->setRaycastTarget(false);
}

}  // namespace game
