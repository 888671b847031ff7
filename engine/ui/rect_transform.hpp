#pragma once

#include <array>

#include "engine/core/behaviour.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class GameObject;

// The rectangle of a UI element, placed within its parent's rectangle. It sits beside the
// object's Transform and drives its local position: the pivot lies at anchoredPosition from
// the anchor reference point (the anchors' box in the parent, interpolated by the pivot).
// A local position written by other code (tweens, scripts moving the Transform) is taken back
// as the new anchoredPosition, so both views stay usable.
//
// Sizes are in the canvas's UI units. The rectangle's size is the anchors' box in the parent's
// rectangle plus sizeDelta; with both anchors equal, sizeDelta is simply the size.
class RectTransform : public Behaviour {
public:
    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 anchor);
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 pivot);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 sizeDelta);
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 position);
    // The lower-left and upper-right edges relative to anchorMin and anchorMax; setting one
    // keeps the opposite edge in place.
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 offset);
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 offset);
    // Anchors at the parent's corners and no offsets: the element covers its parent.
    void StretchToParent();

    // In the object's local space, relative to the pivot.
    Rect rect() const;
    // The rectangle's corners in world space: lower-left, lower-right, upper-right, upper-left.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Rewrites the local position from the anchors, after the parent's rectangle may have
    // changed. Canvases call it for every element, parents first, before hit tests and drawing.
    void ApplyLayout();

    void Describe(nlohmann::json& fields) const override;

private:
    RectTransform* parentRect() const;
    // Where anchoredPosition is measured from, in the parent's local space.
    Vector2 AnchorReference() const;
    // Takes a local position written by someone else back as the anchored position.
    void Sync() const;
    void WriteLocalPosition();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_;
    // The local position this component last wrote; a different one was written by others.
    mutable Vector2 writtenLocal_;
    mutable bool synced_ = false;
};

}  // namespace engine
