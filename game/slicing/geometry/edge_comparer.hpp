#pragma once

#include "game/slicing/geometry/cleaver_line.hpp"
#include "game/slicing/geometry/linked_polygon_point.hpp"

namespace game {

// Orders vertices by how far along the line they lie, from p1 towards p2. Never answers "equal":
// ties count as "a after b", which sorting still reads as a consistent order.
struct EdgeComparer {
    CleaverLine line;

    int Compare(const LinkedPolygonPoint& a, const LinkedPolygonPoint& b) const {
        const engine::Vector2 direction = line.p2 - line.p1;
        const float projA = engine::Vector2::Dot(direction, a.Position - line.p1);
        const float projB = engine::Vector2::Dot(direction, b.Position - line.p1);
        return projB <= projA ? 1 : -1;
    }
};

}  // namespace game
