#pragma once

#include "engine/math/vector.hpp"

namespace engine {

// An axis-aligned box in world space.
struct Bounds2D {
    Vector2 min;
    Vector2 max;

    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
};

}  // namespace engine
