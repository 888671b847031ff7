/*
 * Keeps one value within a range and mirrors it on an optional fill image and handle. Pointer
 * presses and drags become a value in SetFromPointer and go on through setValue, so listeners hear
 * of them just as they hear of values set from code. Each change of the value ends in Set, which
 * limits it, stores it, redraws and then notifies if asked.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// A maximum below the minimum is raised to it, so a range of 5 to 2 becomes 5 to 5. The current
// value is pulled into the new range without telling the listeners.
void Slider::setRange(float minValue, float maxValue) {
    minValue_ = minValue;
    maxValue_ = std::max(minValue, maxValue);
    Set(value_, false);
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, false);
}

void Slider::setValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it reads as 0.
    if (maxValue_ <= minValue_) return 0.0f;
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::setFill(Image* fill) {
    fill_ = fill;
    if (fill) {
        fill->setType(Image::Type::Filled);
        fill->setFillMethod(ImageFill::Method::Horizontal);
        fill->setFillOrigin(ImageFill::Origin::Left);
    }
    ShowValue();
}

void Slider::setHandle(RectTransform* handle) {
    handle_ = handle;
    ShowValue();
}

float Slider::Clamped(float value) const {
    // NaN and both infinities fall back to the minimum, so even positive infinity does not end at
    // the maximum.
    if (!std::isfinite(value)) value = minValue_;
    value = std::clamp(value, minValue_, maxValue_);
    return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    const float clamped = Clamped(value);
    // Compared after limiting and rounding, so a drag that stays within one whole step tells the
    // listeners nothing.
    const bool changed = clamped != value_;
    value_ = clamped;
    // Redraws even when the value is the same, because a new range moves its place: 5 is halfway
    // in 0 to 10 but a quarter of the way in 0 to 20. Listeners run last and so find the new value
    // stored and shown.
    ShowValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::ShowValue() {
    const float t = normalizedValue();
    if (fill_) fill_->setFillAmount(t);
    if (handle_) {
        // Both anchors sit at the value's fraction with no offset, so the handle keeps its place
        // when the rectangle changes size.
        handle_->setAnchorMin({t, 0.5f});
        handle_->setAnchorMax({t, 0.5f});
        handle_->setAnchoredPosition({0.0f, 0.0f});
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    if (!interactable_ || !CanvasGroup::AllowsInteraction(gameObject())) return;
    Graphic* graphic = gameObject().GetComponent<Graphic>();
    Canvas* canvas = graphic ? graphic->canvas() : nullptr;
    if (!canvas) return;
    const Rect bounds = ScreenQuad::Of(*canvas, RectTransform::Of(gameObject())).bounds;
    if (bounds.width <= 0.0f) return;
    // Measured in screen units: over bounds from 70 to 470, a pointer at 270 gives 0.5. A pointer
    // beyond either end counts as that end.
    const float t = std::clamp((screenPoint.x - bounds.x) / bounds.width, 0.0f, 1.0f);
    setValue(minValue_ + t * (maxValue_ - minValue_));
}

void Slider::Start() {
    ShowValue();
}

void Slider::OnPointerDown(PointerEventData& event) {
    SetFromPointer(event.position);
}

// The handle follows the finger from the first movement, not after the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& event) {
    event.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& event) {
    SetFromPointer(event.position);
}

void Slider::Describe(nlohmann::json& fields) const {
    fields["value"] = value_;
    fields["minValue"] = minValue_;
    fields["maxValue"] = maxValue_;
    fields["wholeNumbers"] = wholeNumbers_;
}

}  // namespace engine
