#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Image;
class RectTransform;

// A horizontal slider over its element's rectangle: pressing or dragging sets the value from
// where the pointer lies between the left edge (minValue) and the right edge (maxValue). The
// fill image grows from the left to the value and the handle sits on it. With wholeNumbers the
// value moves in whole steps. Setting the value from code calls onValueChanged too, unless it is
// set without notifying.
class Slider : public Behaviour {
public:
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);
    float value() const { return value_; }
    void setValue(float value);
    // Shows a value without telling the listeners: the control follows a change made elsewhere.
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;

    // A Filled image, horizontal, showing the part up to the value.
    void setFill(Image* fill);
    // A child element moved along the rectangle to the value.
    void setHandle(RectTransform* handle);

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    UiEvent<float> onValueChanged;

    void OnPointerDown(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    bool HandlesPointerEvents() const override { return true; }
    bool HandlesDragEvents() const override { return true; }
    void Start() override;

    void Describe(nlohmann::json& fields) const override;

private:
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(Vector2 screenPoint);
    void ShowValue();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    bool interactable_ = true;
    Ref<Image> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace engine
