/*
 * Turns pointer events into a tint on the target graphic and into onClick calls. The pointer
 * handlers set the hovered_ and pressed_ flags, and ShowState derives one tint from them and from
 * IsInteractable, which walks the canvas groups above afresh on each call.
 */
#include "engine/ui/button.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

void Button::setInteractable(bool interactable) {
    interactable_ = interactable;
    ShowState();
}

bool Button::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Button::targetGraphic() const {
    if (targetGraphic_) return targetGraphic_.get();
    return gameObject().GetComponent<Graphic>();
}

void Button::setTargetGraphic(Graphic* graphic) {
    // targetGraphic() also finds the fallback graphic, so that one loses its tint too when another
    // takes over.
    if (Graphic* previous = targetGraphic()) previous->setTint(Color::white());
    targetGraphic_ = graphic;
    ShowState();
}

// The order of the tests is the priority: a button disabled in mid-press shows disabledColor, not
// pressedColor.
void Button::ShowState() {
    Graphic* target = targetGraphic();
    if (!target) return;
    if (!IsInteractable()) {
        target->setTint(colors_.disabledColor);
    } else if (isPressed()) {
        target->setTint(colors_.pressedColor);
    } else if (hovered_) {
        target->setTint(colors_.highlightedColor);
    } else {
        target->setTint(colors_.normalColor);
    }
}

// A canvas group above can change interactability without telling the button.
void Button::LateUpdate() {
    ShowState();
}

void Button::OnDisable() {
    hovered_ = pressed_ = false;
    if (Graphic* target = targetGraphic()) target->setTint(Color::white());
}

void Button::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ShowState();
}

void Button::OnPointerExit(PointerEventData&) {
    // pressed_ stays set, so sliding back on before release shows the pressed tint again.
    hovered_ = false;
    ShowState();
}

void Button::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
    ShowState();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ShowState();
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked again here because the button may have been disabled since the press.
    if (IsInteractable()) onClick.Invoke();
}

void Button::Describe(nlohmann::json& fields) const {
    fields["interactable"] = interactable_;
    fields["listeners"] = onClick.listenerCount();
}

}  // namespace engine
