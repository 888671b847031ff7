#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/tween.hpp"

namespace game {

// Press feedback: the control swells while the pointer is on it, dips when clicked and settles
// back when the pointer leaves.
class PointerEnterScript : public engine::Behaviour {
public:
    // The local scale the control was made with.
    engine::Vector3 scale_Original = engine::Vector3::one();

    void OnPointerEnter(engine::PointerEventData& event) override;
    void OnPointerExit(engine::PointerEventData& event) override;
    void OnPointerClick(engine::PointerEventData& event) override;
    bool HandlesPointerEvents() const override { return true; }

protected:
    void Awake() override;

private:
    void ScaleTo(engine::Vector3 scale, float seconds);

    engine::Tween tween_;
};

}  // namespace game
