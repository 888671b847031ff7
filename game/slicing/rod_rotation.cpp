/*
 * Keeps a body turning at a set rate. Starting looks the body up once and gives it a torque scaled
 * by the horizontal input axis; each update then overwrites its angular velocity with the current
 * speed.
 */
#include "game/slicing/rod_rotation.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace game {

namespace {

constexpr float kStartTorquePerAxis = 50000.0f;

}  // namespace

void RodRotation::Start() {
    rig2d_ = gameObject().GetComponent<engine::Rigidbody2D>();
    if (rig2d_) {
        rig2d_->AddTorque(engine::Input::GetAxis("Horizontal") * kStartTorquePerAxis);
    }
}

void RodRotation::Update() {
    if (rig2d_) {
        rig2d_->setAngularVelocity(speed);
    }
}

void RodRotation::Describe(nlohmann::json& fields) const {
    fields["speed"] = speed;
}

}  // namespace game
