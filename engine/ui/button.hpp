#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Graphic;

// The tints a control lays over its target graphic in each state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Calls its onClick listeners when the element is pressed and released without a drag. While
// not interactable (itself or through a canvas group) it still takes the touch, so nothing
// behind it is clicked, but shows the disabled tint and calls nobody.
class Button : public Behaviour {
public:
    UiEvent<> onClick;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // Interactable, enabled, and not switched off by a canvas group above.
    bool IsInteractable() const;
    // The graphic that shows the button's state; the first graphic on the object when unset.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return colors_; }
    void setColors(const ColorBlock& colors) { colors_ = colors; }
    bool isPressed() const { return pressed_ && hovered_; }

    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
    bool HandlesPointerEvents() const override { return true; }

    void Describe(nlohmann::json& fields) const override;

private:
    void ShowState();

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace engine
