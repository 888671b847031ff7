#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector.hpp"

namespace game {

// The card's handle. The card follows the pointer from a press on it until the release, and once
// it leaves its corner (anchored x above -30 or y below 100) it slides away and the drag ends
// there: on a desktop the pointer hovers, so only a press may start a drag, and the card must not
// be sent away again on every frame it is still under the pointer.
class ScShoBack : public engine::Behaviour {
public:
    // The corner the card stays open in, in UI units from its anchor.
    static constexpr float kMostX = -30.0f;
    static constexpr float kLeastY = 100.0f;
    // A press that moved the card further than this, in screen pixels, was a drag, not a tap.
    static constexpr float kTapSlop = 12.0f;

    engine::Vector2 v;
    bool onMouse = false;
    engine::Vector2 firstTouchPosiDif;

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& event) override;
    bool HandlesPointerEvents() const override { return true; }

    void ScShoButtonClicked();
    static bool InCorner(engine::Vector2 anchored);

protected:
    void Update() override;

private:
    // The drag that was under way when the card was sent away counts as no tap.
    bool closedByDrag_ = false;
    engine::Vector2 pressedAt_;
};

}  // namespace game
