#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/tween.hpp"

namespace game {

// Press feedback for controls a finger may rest on: the swell returns by itself a second after
// the pointer came, whether or not it left.
class PointerEnterScriptWithBack : public engine::Behaviour {
public:
    // The resting scale. Left at zero, the control's own scale when it was made.
    engine::Vector3 originalScale = engine::Vector3::zero();

    // Back to the resting scale.
    void back();

    void OnPointerEnter(engine::PointerEventData& event) override;
    void OnPointerExit(engine::PointerEventData& event) override;
    bool HandlesPointerEvents() const override { return true; }

protected:
    void Awake() override;

private:
    engine::Routine BackLater();
    void ScaleTo(engine::Vector3 scale);

    engine::Tween tween_;
    engine::RoutineHandle pendingBack_;
};

}  // namespace game
