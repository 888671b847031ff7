/*
 * Stores an outline's vertices in ring order; the last joins the first.
 */
#pragma once

#include <vector>

#include "engine/math/vector.hpp"

namespace game {

struct Polygon {
    std::vector<engine::Vector2> points;
};

}  // namespace game
