#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace game {

class RodRotation;

// One slider driving six motors at once.
class SliderRotation : public engine::Behaviour {
public:
    engine::Ref<RodRotation> rodRotation;
    engine::Ref<RodRotation> rodRotation_Tire;
    engine::Ref<RodRotation> rodRotation_Walk;
    engine::Ref<RodRotation> rodRotation_Button;
    engine::Ref<RodRotation> rodRotation_Button_Tire;
    engine::Ref<RodRotation> rodRotation_Button_Walk;

    // The slider's value turns the motors clockwise; missing motors are passed over.
    void ChageRotateSpeed(float value);
};

}  // namespace game
