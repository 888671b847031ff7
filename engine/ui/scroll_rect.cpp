/*
 * Moves a content rectangle behind a view, from drags, leftover velocity or a requested normalized
 * position. Drag hooks place the content directly from the pointer; LateUpdate then measures
 * velocity while dragging, or glides and springs the content after release, and reports changes to
 * listeners. These paths rest on UpdateBounds, which expresses view and content in the view's
 * local space, and CalculateOffset, which finds the gap to close. The cached bounds go stale
 * whenever something moves, so they are refreshed before being used and after the content is
 * repositioned.
 */
#include "engine/ui/scroll_rect.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

// Lets one loop body serve both axes: 0 is x, anything else is y. This overload returns a
// reference so the component can be assigned.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far a drag past the edge shows: it grows ever more slowly, never beyond the view's size.
float RubberDelta(float overStretching, float viewSize) {
    // An empty view has no room to show a stretch, and dividing by its size would fail.
    if (viewSize <= 0.0f) return 0.0f;
    // For a view of 100, a pull of 20 shows as about 9.9 and a pull of 100 as about 35.5.
    float pull = 1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f);
    return pull * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards target that arrives in about smoothTime seconds without
// overshooting.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) with a polynomial. Starting at rest 100 units away, with smoothTime 0.1
    // and dt 0.02, x is 0.4 and decay about 0.67, so the first step covers about 6 units.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side; it then lands exactly
    // there and drops its speed, so it cannot swing back.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        speed = 0.0f;
    }
    return result;
}

Rect BoundsOf(const std::array<Vector3, 4>& points) {
    // Starts from a real point, not zero, so a box away from the origin does not grow to include
    // it.
    float xMin = points[0].x, xMax = xMin, yMin = points[0].y, yMax = yMin;
    for (Vector3 p : points) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

}  // namespace

RectTransform* ScrollRect::content() const {
    return content_.get();
}
void ScrollRect::setContent(RectTransform* content) {
    content_ = content;
}
RectTransform* ScrollRect::viewport() const {
    return viewport_.get();
}
void ScrollRect::setViewport(RectTransform* viewport) {
    viewport_ = viewport;
}

// Falling back to the object's own rectangle adds a RectTransform if it has none, so the result is
// never null.
RectTransform* ScrollRect::viewRect() const {
    if (viewport_) return viewport_.get();
    return &RectTransform::Of(gameObject());
}

void ScrollRect::UpdateBounds() {
    RectTransform& view = *viewRect();
    viewBounds_ = view.rect();
    if (!content_) {
        contentBounds_ = Rect{};
        return;
    }
    std::array<Vector3, 4> corners = content_->GetWorldCorners();
    // Going through world space makes the two rectangles comparable even when the content is
    // scaled, turned or nested deeper than the view.
    for (Vector3& corner : corners) corner = view.transform().InverseTransformPoint(corner);
    Rect bounds = BoundsOf(corners);
    // Content smaller than the view behaves as if it filled the view, resting on its pivot's side.
    Vector2 size = bounds.size();
    Vector2 centre = bounds.center();
    Vector2 pivot = content_->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(viewBounds_.size(), axis) - At(size, axis);
        if (excess > 0.0f) {
            // Keeps the edge on the pivot's side fixed while the size grows. In a view from -50 to
            // 50, content from 10 to 50 with pivot 1 has centre 30 and excess 60; the centre moves
            // to 0 and the bounds fill the view.
            At(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(viewBounds_.size(), axis);
        }
    }
    contentBounds_ = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

// An axis that is switched off yields 0. With a view from -50 to 50 and content from -60 to 80, a
// delta of 20 puts the left edge at -40, so the offset is -10. UpdateBounds has made the content
// at least as large as the view, so a gap opens on one side at a time.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min();
    Vector2 max = contentBounds_.max();
    if (horizontal_) {
        min.x += delta.x;
        max.x += delta.x;
        if (min.x > viewBounds_.xMin()) {
            offset.x = viewBounds_.xMin() - min.x;
        } else if (max.x < viewBounds_.xMax()) {
            offset.x = viewBounds_.xMax() - max.x;
        }
    }
    if (vertical_) {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < viewBounds_.yMax()) {
            offset.y = viewBounds_.yMax() - max.y;
        } else if (min.y > viewBounds_.yMin()) {
            offset.y = viewBounds_.yMin() - min.y;
        }
    }
    return offset;
}

// Needs content to be set. Movement on a switched-off axis is discarded, and the bounds are
// refreshed because callers read them afterwards.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    Vector2 current = content_->anchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position == current) return;
    content_->setAnchoredPosition(position);
    UpdateBounds();
}

// Returns false, leaving local untouched, when there is no root canvas to convert screen pixels.
bool ScrollRect::PointerInView(Vector2 screen, Vector2& local) const {
    Canvas* canvas = Canvas::RootOf(gameObject());
    if (!canvas) return false;
    Vector3 p = viewRect()->transform().InverseTransformPoint(canvas->ScreenToWorld(screen));
    local = {p.x, p.y};
    return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops a running glide before the drag starts.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!content_ || !PointerInView(event.position, pointerStart_)) return;
    UpdateBounds();
    // OnDrag measures from these two starting points instead of adding up movements, so
    // corrections at an edge do not accumulate and the content meets the pointer again on the way
    // back.
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    Vector2 local;
    if (!dragging_ || !content_ || !PointerInView(event.position, local)) return;
    UpdateBounds();
    Vector2 position = contentStart_ + (local - pointerStart_);
    // The bounds describe the content where it is now, so the wanted position is passed as a
    // difference from that.
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (At(offset, axis) != 0.0f) {
                // The offset has just put the content exactly on the edge; it points inwards, so
                // subtracting its damped size lets the content show slightly past the edge.
                At(position, axis) -= RubberDelta(At(offset, axis), At(viewBounds_.size(), axis));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity stays, for LateUpdate to continue as a glide.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::LateUpdate() {
    if (!content_) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    // A zero time step is skipped: nothing can move, and the velocity measurement below would
    // divide by it.
    if (!dragging_ && dt > 0.0f && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = content_->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = At(velocity_, axis);
            if (movementType_ == MovementType::Elastic && At(offset, axis) != 0.0f) {
                // The glide's speed is handed to the spring, so a fling past the edge slows and
                // returns without a jump.
                At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis),
                                                speed, elasticity_, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is about 367 after half a second, however many frames that took.
                speed *= std::pow(decelerationRate_, dt);
                // Exponential decay never reaches zero by itself, so slow speeds are cut off to
                // end the glide.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                At(position, axis) += speed * dt;
            } else {
                speed = 0.0f;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            position += CalculateOffset(position - content_->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        // previousPosition_ still holds the last recorded position here, so this must run before
        // it is updated below.
        Vector2 measured = (content_->anchoredPosition() - previousPosition_) / dt;
        // Blending smooths uneven pointer input: a 0.02 s frame takes 20% of the new measurement,
        // and 0.1 s or more takes all of it. Holding still before release lets the velocity fade.
        velocity_ = Vector2::Lerp(velocity_, measured, std::min(1.0f, dt * 10.0f));
    }
    Vector2 position = content_->anchoredPosition();
    if (!(viewBounds_ == previousViewBounds_) || !(contentBounds_ == previousContentBounds_) ||
        position != previousPosition_) {
        // Recorded before listeners run, so if one of them moves the content, the next LateUpdate
        // notices the difference.
        previousViewBounds_ = viewBounds_;
        previousContentBounds_ = contentBounds_;
        previousPosition_ = position;
        onValueChanged.Invoke(normalizedPosition());
    }
}

float ScrollRect::NormalizedOnAxis(int axis) {
    UpdateBounds();
    float contentSize = At(contentBounds_.size(), axis);
    float viewSize = At(viewBounds_.size(), axis);
    float viewMin = At(viewBounds_.min(), axis);
    float contentMin = At(contentBounds_.min(), axis);
    // Also avoids dividing by zero, since content that fits has been widened to exactly the view's
    // size.
    if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
    // A view starting at -50 with size 100 and content starting at -150 with size 300 give 100 /
    // 200 = 0.5.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    if (!content_) return;
    // Brings positions up to date with recent size changes before they are measured.
    if (Canvas* canvas = Canvas::RootOf(gameObject())) canvas->UpdateLayout();
    UpdateBounds();
    float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    // With the view starting at -50 and 200 units hidden, a value of 1 wants the content to start
    // at -250. The value is not limited to 0 to 1, and switched-off axes can be set too.
    float wantedMin = At(viewBounds_.min(), axis) - value * hidden;
    Vector2 position = content_->anchoredPosition();
    float moved = At(position, axis) + wantedMin - At(contentBounds_.min(), axis);
    // A negligible difference leaves the content and its velocity alone; a real jump stops the
    // glide on this axis only.
    if (std::fabs(At(position, axis) - moved) > 0.01f) {
        At(position, axis) = moved;
        content_->setAnchoredPosition(position);
        At(velocity_, axis) = 0.0f;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::setNormalizedPosition(Vector2 position) {
    SetNormalizedOnAxis(position.x, 0);
    SetNormalizedOnAxis(position.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() {
    return content_ ? NormalizedOnAxis(0) : 0.0f;
}
void ScrollRect::setHorizontalNormalizedPosition(float position) {
    SetNormalizedOnAxis(position, 0);
}
float ScrollRect::verticalNormalizedPosition() {
    return content_ ? NormalizedOnAxis(1) : 0.0f;
}
void ScrollRect::setVerticalNormalizedPosition(float position) {
    SetNormalizedOnAxis(position, 1);
}

void ScrollRect::Describe(nlohmann::json& fields) const {
    fields["horizontal"] = horizontal_;
    fields["vertical"] = vertical_;
    fields["velocity"] = {velocity_.x, velocity_.y};
}

}  // namespace engine
