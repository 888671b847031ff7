#pragma once

#include <cmath>

#include "engine/math/mathf.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// v turned counter-clockwise about the origin.
inline Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace engine
