#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

// Pushes its object up against gravity with a force in proportion to its mass.
class Fly : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody2D> rig2d;
    // The body's mass as last taken by SetMass.
    float mass = 1.0f;

    // Takes the rigid body and its current mass; the editor calls it again after changing the weight.
    void SetMass();

    void Describe(nlohmann::json& fields) const override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
