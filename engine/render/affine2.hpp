#pragma once

#include "engine/core/transform.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// A 2D affine map, x' = a x + c y + tx, y' = b x + d y + ty. Renderers compose an object's
// local-to-world map with the camera's world-to-screen map once and then map every vertex.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map after `inner`.
    constexpr Affine2 operator*(const Affine2& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    // Local to world for a transform; built from three mapped points so it matches
    // Transform::TransformPoint exactly for any parent chain of rotations and scales.
    static Affine2 LocalToWorld(const Transform& transform) {
        Vector2 o = transform.TransformPoint({0, 0});
        Vector2 ex = Vector2(transform.TransformPoint({1, 0})) - o;
        Vector2 ey = Vector2(transform.TransformPoint({0, 1})) - o;
        return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
    }
};

}  // namespace engine
