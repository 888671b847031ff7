#pragma once

#include <cmath>
#include <vector>

#include "engine/math/mathf.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// count points evenly around a circle, counter-clockwise from its rightmost point: point i at the
// angle 2π·i/count. Every circle is made here, in this order of float operations, because some of
// them become physics outlines, and a stored solution replays only on the very same points.
inline std::vector<Vector2> CirclePoints(Vector2 centre, float radius, int count) {
    std::vector<Vector2> points;
    points.reserve(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) {
        const float t = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
        points.push_back(centre + Vector2(std::cos(t), std::sin(t)) * radius);
    }
    return points;
}

}  // namespace engine
