/*
 * Hands control of a set of bodies to physics and adjusts a rod's speed and a body's mass,
 * skipping references that are not set; RotationSpeed then reports 0.
 */
#include "game/play/off_kine_script.hpp"

#include "engine/physics/rigidbody2d.hpp"
#include "game/slicing/rod_rotation.hpp"

namespace game {

void OffKineScript::OffKine() {
    for (const engine::Ref<engine::Rigidbody2D>& rig : Rigs) {
        if (rig) {
            rig->setIsKinematic(false);
        }
    }
}

void OffKineScript::Rotate(float speed) {
    if (rodRotation) {
        rodRotation->speed = speed;
    }
}

void OffKineScript::Weight(float weight) {
    if (rigWeight) {
        rigWeight->setMass(weight);
    }
}

float OffKineScript::RotationSpeed() const {
    return rodRotation ? rodRotation->speed : 0.0f;
}

}  // namespace game
