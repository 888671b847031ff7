#pragma once

#include <vector>

#include "engine/math/vector.hpp"

namespace engine {
class Collider2D;
}

namespace game {

// The outline that cuts and shadows work on, in the collider's local frame before scale: a
// polygon collider's points as stored (its offset is not added), a box's four corners
// counter-clockwise from the lower left, a circle as a 32-gon clockwise from the top. False,
// with the outline emptied, for any other kind of collider.
bool ColliderOutline(const engine::Collider2D& collider, std::vector<engine::Vector2>& outline);

}  // namespace game
