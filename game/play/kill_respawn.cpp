#include "game/play/kill_respawn.hpp"

#include "engine/core/transform.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace game {

void Kill_Respawn::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // A collider may sit on a child of its body; the body is what must go back.
    engine::Transform& moved = collision.rigidbody ? collision.rigidbody->transform() : collision.transform();
    moved.setPosition(respawnPosition);
}

}  // namespace game
