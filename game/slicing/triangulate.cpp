#include <algorithm>
#include <limits>
#include <numeric>

#include "game/slicing/cleaver2d.hpp"

namespace game {

using engine::Vector2;

std::vector<int> Cleaver2D::Triangulate(std::span<const Vector2> points) {
    std::vector<int> indices;
    const int n = static_cast<int>(points.size());
    if (n < 3) {
        return indices;
    }
    // The ring runs counter-clockwise whatever the outline's winding, so every ear is a
    // counter-clockwise corner.
    std::vector<int> ring(n);
    if (Area(points) > 0.0f) {
        std::iota(ring.begin(), ring.end(), 0);
    } else {
        for (int i = 0; i < n; ++i) {
            ring[i] = n - 1 - i;
        }
    }
    indices.reserve(3 * (n - 2));

    int nv = n;
    // A simple polygon always has an ear within one lap of the ring; two laps without one means
    // the outline crosses itself.
    int attempts = 2 * nv;
    int v = nv - 1;
    while (nv > 2 && attempts > 0) {
        --attempts;
        int u = v;
        if (u >= nv) {
            u = 0;
        }
        v = u + 1;
        if (v >= nv) {
            v = 0;
        }
        int w = v + 1;
        if (w >= nv) {
            w = 0;
        }
        if (Snip(points, u, v, w, nv, ring)) {
            indices.insert(indices.end(), {ring[u], ring[v], ring[w]});
            ring.erase(ring.begin() + v);
            --nv;
            attempts = 2 * nv;
        }
    }
    // Reversing turns every counter-clockwise ear clockwise, also when the clipper left early, so
    // the winding of a partial mesh matches a complete one.
    std::reverse(indices.begin(), indices.end());
    return indices;
}

bool Cleaver2D::Snip(std::span<const Vector2> points, int u, int v, int w, int nv,
                     std::span<const int> ring) {
    const Vector2 A = points[ring[u]];
    const Vector2 B = points[ring[v]];
    const Vector2 C = points[ring[w]];
    const float cross = (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
    // Written as a negation so that a corner with a NaN point is never an ear either.
    if (!(cross >= std::numeric_limits<float>::denorm_min())) {
        return false;
    }
    for (int q = 0; q < nv; ++q) {
        if (q == u || q == v || q == w) {
            continue;
        }
        if (InsideTriangle(A, B, C, points[ring[q]])) {
            return false;
        }
    }
    return true;
}

bool Cleaver2D::InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P) {
    const float aCrossBP = (C.x - B.x) * (P.y - B.y) - (C.y - B.y) * (P.x - B.x);
    const float cCrossAP = (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x);
    const float bCrossCP = (A.x - C.x) * (P.y - C.y) - (A.y - C.y) * (P.x - C.x);
    return aCrossBP >= 0.0f && bCrossCP >= 0.0f && cCrossAP >= 0.0f;
}

}  // namespace game
