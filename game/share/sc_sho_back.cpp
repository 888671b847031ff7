/*
 * Lets a card be dragged with the pointer and tapped to share. OnPointerDown notes where the card
 * was gripped, Update moves it while the press lasts and closes it once it leaves its corner, and
 * OnPointerClick shares only after a press that hardly moved and did not close the card.
 */
#include "game/share/sc_sho_back.hpp"

#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/share/canvas_screen_shot.hpp"
#include "game/share/share_controller.hpp"

namespace game {

// Both limits count as inside: (-30, 100) is in the corner, (-29, 100) and (-30, 99) are not.
bool ScShoBack::InCorner(engine::Vector2 anchored) {
    return anchored.x <= kMostX && anchored.y >= kLeastY;
}

void ScShoBack::OnPointerDown(engine::PointerEventData& event) {
    const CanvasScreenShot* card = CanvasScreenShot::Instance.get();
    if (!card || !card->IsOpen() || card->IsClosing) return;
    onMouse = true;
    closedByDrag_ = false;
    v = event.position;
    pressedAt_ = event.position;
    const engine::Vector3 at = transform().position();
    // Added back in Update so the card does not jump to the pointer: a card at (600, 300) pressed
    // at (590, 280) keeps an offset of (10, 20).
    firstTouchPosiDif = {at.x - v.x, at.y - v.y};
}

void ScShoBack::OnPointerUp(engine::PointerEventData&) {
    onMouse = false;
}

void ScShoBack::OnPointerClick(engine::PointerEventData& event) {
    if (closedByDrag_ || (event.position - pressedAt_).magnitude() > kTapSlop) return;
    ScShoButtonClicked();
}

void ScShoBack::Update() {
    if (!onMouse) return;
    // The button is polled too, so the drag also ends when no OnPointerUp has reached this object.
    if (!engine::Input::GetMouseButton(0)) {
        onMouse = false;
        return;
    }
    const engine::Vector3 pointer = engine::Input::mousePosition();
    v = {pointer.x, pointer.y};
    transform().setPosition({v.x + firstTouchPosiDif.x, v.y + firstTouchPosiDif.y, 0.0f});
    if (InCorner(engine::RectTransform::Of(gameObject()).anchoredPosition())) return;
    onMouse = false;
    closedByDrag_ = true;
    if (CanvasScreenShot* card = CanvasScreenShot::Instance.get()) card->Close();
}

void ScShoBack::ScShoButtonClicked() {
    const CanvasScreenShot* card = CanvasScreenShot::Instance.get();
    if (card && card->IsClosing) return;
    if (ShareController* share = ShareController::Instance.get()) share->_shareForCleared();
}

}  // namespace game
