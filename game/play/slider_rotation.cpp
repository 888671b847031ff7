/*
 * Writes one slider value, negated, to those of six motors that are set: 30 gives each a speed of
 * -30.
 */
#include "game/play/slider_rotation.hpp"

#include "game/slicing/rod_rotation.hpp"

namespace game {

void SliderRotation::ChageRotateSpeed(float value) {
    for (const engine::Ref<RodRotation>* motor :
         {&rodRotation, &rodRotation_Tire, &rodRotation_Walk, &rodRotation_Button, &rodRotation_Button_Tire,
          &rodRotation_Button_Walk}) {
        if (*motor) {
            (*motor)->speed = -value;
        }
    }
}

}  // namespace game
