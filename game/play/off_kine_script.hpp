#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

class RodRotation;

// An editor stage object: its bodies are held while the player edits and let go for play.
class OffKineScript : public engine::Behaviour {
public:
    // Held kinematic while editing.
    std::vector<engine::Ref<engine::Rigidbody2D>> Rigs;
    // Its motor, if it has one.
    engine::Ref<RodRotation> rodRotation;
    // The body whose mass is the object's weight.
    engine::Ref<engine::Rigidbody2D> rigWeight;

    // Hands every body that still exists to physics.
    void OffKine();
    void Rotate(float speed);
    void Weight(float weight);
    // 0 without a motor.
    float RotationSpeed() const;
};

}  // namespace game
