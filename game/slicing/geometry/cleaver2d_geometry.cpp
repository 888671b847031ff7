/*
 * Measures, tests, orders and splits polygons given as lists of points. For a convex cut,
 * SplitConvex shares the outline between two parts, DropCornersAtCutEnds removes corners that
 * nearly repeat the entry or exit point, ArrangeVertices turns a part into a ring, and
 * AreVerticesAcceptable judges the result. Dropping must come before arranging, because it takes a
 * part's first two points for the entry and exit, and sorting moves them.
 */
#include "game/slicing/geometry/cleaver2d_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.hpp"

namespace game {

using engine::Vector2;

float Cleaver2DGeometry::Area(std::span<const Vector2> points) {
    const size_t n = points.size();
    if (n < 1) {
        return 0.0f;
    }
    float sum = 0.0f;
    // j trails i by one and starts at the last point, so the closing edge is counted too. The
    // counter-clockwise unit square sums to 2 and gives 1.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        sum += points[j].x * points[i].y - points[i].x * points[j].y;
    }
    return sum * 0.5f;
}

float Cleaver2DGeometry::GetArea(std::span<const Vector2> vertices) {
    const size_t n = vertices.size();
    if (n < 3) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        const Vector2& before = vertices[(k + n - 1) % n];
        const Vector2& after = vertices[(k + 1) % n];
        // Adds up in a different order from Area, so the two can differ in the last bits; swapping
        // one for the other could change a result close to a limit.
        sum += vertices[k].y * (before.x - after.x);
    }
    return std::fabs(0.5f * sum);
}

bool Cleaver2DGeometry::IsPointInsidePolygon(Vector2 point, std::span<const Vector2> polygon) {
    const size_t n = polygon.size();
    int winding = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % n];
        const float cross = (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y);
        // An edge counts only if it starts at or below the point's height and ends above it, or
        // the reverse. This half-open rule counts a corner at exactly that height once and skips
        // level edges. For (0.5, 0.5) in the unit square only the right edge counts, giving 1.
        if (a.y <= point.y) {
            if (b.y > point.y && cross > 0.0f) {
                ++winding;
            }
        } else if (b.y <= point.y && cross < 0.0f) {
            --winding;
        }
    }
    return winding != 0;
}

float Cleaver2DGeometry::CalculateDeterminant2x3(Vector2 start, Vector2 end, Vector2 point) {
    // Twice the signed area of the triangle. Regrouping the terms would round differently and
    // could move a point near the line to the other side.
    return start.x * end.y + end.x * point.y + start.y * point.x - start.y * end.x - end.y * point.x -
           start.x * point.y;
}

float Cleaver2DGeometry::CalculateDeterminant2x2(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

LineSide Cleaver2DGeometry::GetSideOfLine(const CleaverLine& line, Vector2 point) {
    // The threshold is the smallest positive float: only zero, that float itself and NaN are on the line.
    constexpr float epsilon = std::numeric_limits<float>::denorm_min();
    // The sign is opposite to CalculateDeterminant2x3: for the line (0, 0) to (1, 0) and the point
    // (0, 1) this gives -1, which is Left.
    const float v =
        (line.p2.y - line.p1.y) * (point.x - line.p1.x) - (line.p2.x - line.p1.x) * (point.y - line.p1.y);
    if (v > epsilon) {
        return LineSide::Right;
    }
    if (v < -epsilon) {
        return LineSide::Left;
    }
    return LineSide::On;
}

bool Cleaver2DGeometry::IsConvex(std::span<const Vector2> points) {
    const size_t n = points.size();
    // Fewer than two points have no turn to test (two points only ever turn back on themselves).
    if (n < 2) {
        return true;
    }
    // The turn at the first point sets the sign that the others are compared with, so both
    // windings can pass.
    const float reference = CalculateDeterminant2x2(points[0] - points[n - 1], points[1] - points[0]);
    for (size_t i = 1; i + 1 < n; ++i) {
        const Vector2 prev = points[i] - points[i - 1];
        const Vector2 cur = points[i + 1] - points[i];
        if (reference * CalculateDeterminant2x2(prev, cur) < 0.0f) {
            return false;
        }
    }
    // The turn at the last point wraps round to the first, which the loop does not reach.
    const Vector2 prev = points[n - 1] - points[n - 2];
    const Vector2 cur = points[0] - points[n - 1];
    return reference * CalculateDeterminant2x2(prev, cur) >= 0.0f;
}

std::vector<Vector2> Cleaver2DGeometry::ArrangeVertices(std::vector<Vector2>& vertices) {
    // A stable sort: it stays in bounds even when NaN coordinates make the order inconsistent, and
    // points with equal x keep their given order on every platform.
    std::stable_sort(vertices.begin(), vertices.end(),
                     [](Vector2 a, Vector2 b) { return s_VectorComparer.Compare(a, b) < 0; });
    const size_t n = vertices.size();
    // Without two ends there is no chord to sort against.
    if (n < 2) {
        return vertices;
    }
    const Vector2 left = vertices.front();
    const Vector2 right = vertices.back();
    std::vector<Vector2> result(n);
    result[0] = left;
    size_t front = 1;
    size_t back = n - 1;
    // Points below the chord fill the result from the front in rising x, the others from the back,
    // so that they read in falling x. This restores the ring of a convex set only; a concave
    // outline would change shape.
    for (size_t i = 1; i + 1 < n; ++i) {
        if (CalculateDeterminant2x3(left, right, vertices[i]) >= 0.0f) {
            result[back--] = vertices[i];
        } else {
            result[front++] = vertices[i];
        }
    }
    // The loop has placed all but the two ends, so front and back now meet at the one free slot.
    result[front] = right;
    return result;
}

bool Cleaver2DGeometry::AreVerticesAcceptable(std::span<const Vector2> vertices, float area,
                                              bool failOnConcave) {
    if (vertices.size() < 3) {
        if (s_DebugLoggingEnabled) {
            engine::Log::Warning("Vertices rejected - insufficient vertices");
        }
        return false;
    }
    // The area is used as the caller gives it and must be unsigned: the negative Area of a
    // clockwise ring would be refused here.
    if (area < 0.0001f) {
        if (s_DebugLoggingEnabled) {
            engine::Log::Warning("Vertices rejected - below minimum area");
        }
        return false;
    }
    if (failOnConcave && !IsConvex(vertices)) {
        if (s_DebugLoggingEnabled) {
            engine::Log::Warning("Vertices rejected - shape is not convex");
        }
        return false;
    }
    return true;
}

void Cleaver2DGeometry::SplitConvex(std::span<const Vector2> outline, Vector2 start, Vector2 end,
                                    Vector2 enter, Vector2 exit, std::vector<Vector2>& part1,
                                    std::vector<Vector2>& part2) {
    // Both parts are overwritten first, so outline must not be a view of either of them.
    part1.assign({enter, exit});
    part2.assign({enter, exit});
    for (const Vector2& p : outline) {
        if (CalculateDeterminant2x3(start, end, p) > 0.0f) {
            part1.push_back(p);
        } else {
            part2.push_back(p);
        }
    }
}

void Cleaver2DGeometry::DropCornersAtCutEnds(std::vector<Vector2>& part) {
    if (part.size() < 2) {
        return;
    }
    const Vector2 enter = part[0];
    const Vector2 exit = part[1];
    // Squared, because it is compared with squared distances.
    constexpr float weld = kCutEndWeld * kCutEndWeld;
    const auto atCutEnd = [&](Vector2 p) {
        return (p - enter).sqrMagnitude() <= weld || (p - exit).sqrMagnitude() <= weld;
    };
    part.erase(std::remove_if(part.begin() + 2, part.end(), atCutEnd), part.end());
}

Vector2 Cleaver2DGeometry::LineIntersectionPoint(Vector2 ps1, Vector2 pe1, Vector2 ps2, Vector2 pe2) {
    // Each line is written as a * x + b * y = c and the pair solved by determinants. The lines are
    // endless, so the point may lie outside both segments.
    const float a1 = pe1.y - ps1.y;
    const float b1 = ps1.x - pe1.x;
    const float c1 = a1 * ps1.x + b1 * ps1.y;
    const float a2 = pe2.y - ps2.y;
    const float b2 = ps2.x - pe2.x;
    const float c2 = a2 * ps2.x + b2 * ps2.y;
    const float det = a1 * b2 - a2 * b1;
    if (det == 0.0f) {
        engine::Log::Error("Lines are parallel!");
        return ps1;
    }
    const float invDet = 1.0f / det;
    return {(b2 * c1 - b1 * c2) * invDet, (a1 * c2 - a2 * c1) * invDet};
}

}  // namespace game
