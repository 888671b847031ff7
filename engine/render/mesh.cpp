/*
 * Empties a mesh and measures its flat extent; setting vertices leaves the bounds stale until
 * RecalculateBounds runs.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>

namespace engine {

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a vertex rather than the origin keeps (0, 0) out of the bounds.
    Vector2 lo = vertices_.front();
    Vector2 hi = lo;
    for (const Vector3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    bounds_ = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace engine
