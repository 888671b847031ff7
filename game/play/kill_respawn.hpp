#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector.hpp"

namespace game {

// A zone that sends whatever touches it back to one place.
class Kill_Respawn : public engine::Behaviour {
public:
    engine::Vector3 respawnPosition;

protected:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
