#pragma once

#include "engine/math/vector.hpp"

namespace game {

// Orders points by x alone; y plays no part, so points with equal x compare equal.
struct VectorComparer {
    int Compare(engine::Vector2 a, engine::Vector2 b) const {
        if (a.x > b.x) {
            return 1;
        }
        if (a.x < b.x) {
            return -1;
        }
        return 0;
    }
};

}  // namespace game
