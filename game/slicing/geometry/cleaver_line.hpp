#pragma once

#include "engine/math/vector.hpp"

namespace game {

// Two points that fix an infinite line; the order gives it a direction for side tests.
struct CleaverLine {
    engine::Vector2 p1;
    engine::Vector2 p2;
};

}  // namespace game
