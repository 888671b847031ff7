#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

// A motor axle: its body turns at a set speed whatever pushes on it.
class RodRotation : public engine::Behaviour {
public:
    // Degrees per second, positive counter-clockwise.
    float speed = 0.0f;

    void Describe(nlohmann::json& fields) const override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Rigidbody2D> rig2d_;
};

}  // namespace game
