/*
 * Reduces a list of points to a counter-clockwise convex hull for Box2D, or gives the reason it
 * can't. Points are checked and welded first, then wrapped into a hull, and the hull's area is
 * measured last; out is filled after the final check.
 */
#include "engine/physics/fixture_polygon.hpp"

#include <cmath>

namespace engine {

FixtureProblem PrepareFixturePolygon(std::span<const Vector2> points, FixturePolygon& out) {
    // Cleared first, so each early return leaves an empty polygon.
    out.count = 0;
    b2Vec2 welded[b2_maxPolygonVertices];
    int n = 0;
    for (Vector2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return FixtureProblem::NotFinite;
        if (std::fabs(p.x) > kMaxFixtureCoordinate || std::fabs(p.y) > kMaxFixtureCoordinate) {
            return FixtureProblem::TooFar;
        }
        b2Vec2 v(p.x, p.y);
        bool unique = true;
        for (int j = 0; j < n && unique; ++j) {
            // Compares squared distances to avoid a root. The first of a group of near points is
            // the one kept.
            unique = b2DistanceSquared(v, welded[j]) >= kFixtureWeldDistance * kFixtureWeldDistance;
        }
        if (!unique) continue;
        // Tested after welding, so a longer list passes if its near duplicates bring it down to
        // the limit.
        if (n == b2_maxPolygonVertices) return FixtureProblem::TooManyPoints;
        welded[n++] = v;
    }
    if (n < 3) return FixtureProblem::TooFewPoints;

    // Gift wrapping as in b2PolygonShape::Set, starting from the rightmost point.
    int i0 = 0;
    for (int i = 1; i < n; ++i) {
        if (welded[i].x > welded[i0].x || (welded[i].x == welded[i0].x && welded[i].y < welded[i0].y)) i0 = i;
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        // A hull can't have more corners than there are points, so a walk that hasn't closed by
        // now was led astray by rounding.
        if (m == n) return FixtureProblem::Sliver;
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // A point can't be its own successor, so the candidate moves on to j.
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = welded[ie] - welded[hull[m]];
            b2Vec2 v = welded[j] - welded[hull[m]];
            float c = b2Cross(r, v);
            // A negative cross product puts j to the right of the candidate edge, so j takes over.
            // On a tie the farther point wins, which drops points in the middle of a straight
            // side.
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    // Collinear points wrap out and back, which leaves two corners.
    if (m < 3) return FixtureProblem::TooFewPoints;

    float area = 0.0f;
    b2Vec2 s = welded[hull[0]];
    for (int i = 1; i + 1 < m; ++i) {
        area += 0.5f * b2Cross(welded[hull[i]] - s, welded[hull[i + 1]] - s);
    }
    // Written as a negated greater-than so that a NaN area is refused too.
    if (!(area > kMinFixtureArea)) return FixtureProblem::Sliver;
    for (int i = 0; i < m; ++i) out.points[i] = welded[hull[i]];
    out.count = m;
    return FixtureProblem::None;
}

const char* DescribeFixtureProblem(FixtureProblem problem) {
    switch (problem) {
        case FixtureProblem::None:
            return "none";
        case FixtureProblem::NotFinite:
            return "a point is not a finite number";
        case FixtureProblem::TooFar:
            return "a point is too far from the body";
        case FixtureProblem::TooFewPoints:
            return "fewer than 3 distinct points";
        case FixtureProblem::TooManyPoints:
            return "more than 8 points";
        case FixtureProblem::Sliver:
            return "the piece is a sliver";
    }
    return "unknown";
}

}  // namespace engine
