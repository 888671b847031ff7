#include "game/slicing/fly.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace game {

namespace {

constexpr float kLiftPerMass = 2450.0f;

}  // namespace

void Fly::Start() {
    SetMass();
}

void Fly::SetMass() {
    rig2d = gameObject().GetComponent<engine::Rigidbody2D>();
    if (rig2d) {
        mass = rig2d->mass();
    }
}

void Fly::Update() {
    // Scaled by the frame's game time, so slow motion weakens the push per frame.
    if (rig2d) {
        rig2d->AddForce(engine::Vector2(0.0f, 1.0f) * mass * kLiftPerMass * engine::Time::deltaTime());
    }
}

void Fly::Describe(nlohmann::json& fields) const {
    fields["mass"] = mass;
}

}  // namespace game
