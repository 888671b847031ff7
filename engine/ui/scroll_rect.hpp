#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class RectTransform;

// A view onto a larger content rectangle that the pointer drags about. The content moves by
// its anchoredPosition; after a release it keeps its velocity (inertia, slowing by
// decelerationRate per second), and past the content's edges it is held back (Clamped) or
// pulled back like a spring (Elastic). The canvas clips the viewport's subtree to it.
//
// It answers drag events only, so clicks inside reach the buttons in the content. Time is real
// time: scrolling stays smooth while the game is slowed or paused.
class ScrollRect : public Behaviour {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const;
    void setContent(RectTransform* content);
    // The visible area; the scroll view's own rectangle when unset.
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport);
    RectTransform* viewRect() const;
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool horizontal) { horizontal_ = horizontal; }
    bool vertical() const { return vertical_; }
    void setVertical(bool vertical) { vertical_ = vertical; }
    MovementType movementType() const { return movementType_; }
    void setMovementType(MovementType type) { movementType_ = type; }
    // Seconds the elastic pull takes, roughly, to bring the content back.
    float elasticity() const { return elasticity_; }
    void setElasticity(float seconds) { elasticity_ = seconds; }
    bool inertia() const { return inertia_; }
    void setInertia(bool inertia) { inertia_ = inertia; }
    // The fraction of its velocity the content keeps after one second.
    float decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(float rate) { decelerationRate_ = rate; }
    // UI units per second.
    Vector2 velocity() const { return velocity_; }
    void setVelocity(Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = Vector2::zero(); }

    // 0 with the content's left (bottom) edge at the viewport's, 1 with its right (top) edge at
    // the viewport's.
    Vector2 normalizedPosition();
    void setNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition();
    void setHorizontalNormalizedPosition(float position);
    float verticalNormalizedPosition();
    void setVerticalNormalizedPosition(float position);

    // Called with the normalized position whenever the content or the view moved.
    UiEvent<Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    bool HandlesDragEvents() const override { return true; }
    void LateUpdate() override;
    void OnDisable() override;

    void Describe(nlohmann::json& fields) const override;

private:
    void UpdateBounds();
    // How far the content must move so no gap shows, had it moved by delta first.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedOnAxis(int axis);
    void SetNormalizedOnAxis(float value, int axis);
    bool PointerInView(Vector2 screen, Vector2& local) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Vector2 velocity_;

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Rect viewBounds_;
    Rect contentBounds_;
    Rect previousViewBounds_;
    Rect previousContentBounds_;
    Vector2 previousPosition_;
};

}  // namespace engine
