#pragma once

#include "engine/math/vector.hpp"
#include "game/slicing/geometry/line_side.hpp"

namespace game {

// One vertex of the ring that the concave split rewires. The ring owns no vertex: they all live in
// the split's scratch list, which keeps them in place while links are changed.
struct LinkedPolygonPoint {
    LinkedPolygonPoint(engine::Vector2 position, LineSide sliceSide)
        : Position(position), SliceSide(sliceSide) {}

    engine::Vector2 Position;
    LineSide SliceSide;
    LinkedPolygonPoint* Next = nullptr;
    LinkedPolygonPoint* Prev = nullptr;
    // Only meaningful for vertices on the cutting line.
    float DistOnLine = 0.0f;
    bool Visited = false;
};

}  // namespace game
