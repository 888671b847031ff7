/*
 * Reaches the object and transform through the other collider, so `collider` must be set before
 * either call.
 */
#include "engine/physics/collision2d.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider2d.hpp"

namespace engine {

GameObject& Collision2D::gameObject() const {
    return collider->gameObject();
}

Transform& Collision2D::transform() const {
    return collider->transform();
}

}  // namespace engine
