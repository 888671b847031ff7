/*
 * Checks the ear clipper from outside, using Area and IsPointInsidePolygon as references for what
 * Triangulate returns. The helpers and constants build outlines in either winding. One test
 * demands full coverage by clockwise triangles, one pins the exact index order, and the last
 * counts the triangles left from outlines that cannot be clipped completely. Returned indices
 * refer to the point list as passed in, whichever way it winds, so the tests look corners up in it
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "game/slicing/cleaver2d.hpp"

namespace game {
namespace {

using engine::Vector2;
using Points = std::vector<Vector2>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Takes the points by value, so the shared constants keep their own winding.
Points Reversed(Points points) {
    std::reverse(points.begin(), points.end());
    return points;
}

// As a circle collider becomes an outline: from the top, clockwise.
Points Circle32() {
    Points points;
    for (int k = 0; k < 32; ++k) {
        // The step is a 32nd of a full turn. With sine as x and cosine as y, k = 0 gives (0, 1)
        // and k = 8 gives (1, 0), which is clockwise.
        const float a = static_cast<float>(k) * 0.19634955f;
        points.emplace_back(std::sin(a), std::cos(a));
    }
    return points;
}

// Counter-clockwise, tips at radius 1 and notches at radius 0.4.
Points Star32() {
    Points points;
    for (int k = 0; k < 32; ++k) {
        // Even k are tips and odd k are notches, so the outline alternates 16 convex and 16 reflex
        // corners.
        const float radius = k % 2 == 0 ? 1.0f : 0.4f;
        const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 16.0f;
        points.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return points;
}

const Points kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Points kPentagon = {{0, 0}, {2, 0}, {3, 1}, {1, 3}, {-1, 1}};
const Points kLShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
const Points kCup = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
// A comb with three notches: several reflex corners in a row.
const Points kComb = {{0, 0}, {7, 0}, {7, 3}, {6, 3}, {6, 1}, {5, 1}, {5, 3}, {4, 3},
                      {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// Signed area, positive for counter-clockwise corners: (0,0), (1,0), (0,1) gives 0.5, and swapping
// the last two gives -0.5.
float TriangleArea(Vector2 a, Vector2 b, Vector2 c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

TEST(TriangulateTest, SimpleOutlinesAreCoveredByClockwiseTrianglesInside) {
    struct Case {
        const char* name;
        Points points;
    };
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}},
        {"counter-clockwise square", kSquare},
        {"clockwise square", Reversed(kSquare)},
        {"convex pentagon", kPentagon},
        {"32-point circle as a collider lists it (clockwise)", Circle32()},
        {"32-point circle counter-clockwise", Reversed(Circle32())},
        {"L", kLShape},
        {"L clockwise", Reversed(kLShape)},
        {"cup", kCup},
        {"cup clockwise", Reversed(kCup)},
        {"comb", kComb},
        {"32-point star", Star32()},
        {"32-point star clockwise", Reversed(Star32())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> indices = Cleaver2D::Triangulate(c.points);
        const int n = static_cast<int>(c.points.size());
        // Each ear removes one point and yields one triangle, so n points give n - 2: the 16-point
        // comb must return 14 triangles, or 42 indices. Fewer means the clipper stopped early.
        ASSERT_EQ(indices.size(), static_cast<size_t>(3 * (n - 2)));
        float covered = 0.0f;
        for (size_t t = 0; t < indices.size(); t += 3) {
            // These are assertions because the lookups below would read outside the points with a
            // bad index.
            for (size_t k = t; k < t + 3; ++k) {
                ASSERT_GE(indices[k], 0);
                ASSERT_LT(indices[k], n);
            }
            const Vector2 a = c.points[indices[t]];
            const Vector2 b = c.points[indices[t + 1]];
            const Vector2 d = c.points[indices[t + 2]];
            const float area = TriangleArea(a, b, d);
            EXPECT_LT(area, 0.0f) << "triangle " << t / 3 << " is not clockwise";
            // A triangle bridging a notch would have its centre outside the outline.
            EXPECT_TRUE(Cleaver2D::IsPointInsidePolygon((a + b + d) / 3.0f, c.points))
                << "triangle " << t / 3;
            // Clockwise areas are negative, so subtracting builds a positive total. The L must
            // reach 3, its 2 by 2 square less the missing unit; overlaps or gaps would shift the
            // sum.
            covered -= area;
        }
        EXPECT_NEAR(covered, std::fabs(Cleaver2D::Area(c.points)), 1e-4f);
    }
}

TEST(TriangulateTest, EarsComeBackInReverseOrderOfClipping) {
    // The first ear is at point 0 (3, 0, 1), the second closes the rest (1, 2, 3); reversing the
    // whole list makes both clockwise.
    EXPECT_EQ(Cleaver2D::Triangulate(kSquare), (std::vector<int>{3, 2, 1, 1, 0, 3}));
}

// Outlines that cross themselves stop the clipper early with the ears found so far; a NaN point
// makes the winding unknown and no corner with it an ear.
TEST(TriangulateTest, DegenerateOutlinesEndWithoutBadTriangles) {
    struct Case {
        const char* name;
        Points points;
        size_t triangles;
    };
    // The bow tie's area is 0, so its ring is reversed to 3, 2, 1, 0. Corner 3, 2, 1 is an ear;
    // the remaining 3, 1, 0 turns clockwise and is refused until the attempts run out, leaving one
    // triangle.
    const Case cases[] = {
        {"empty", {}, 0},
        {"one point", {{1, 1}}, 0},
        {"two points", {{0, 0}, {1, 1}}, 0},
        {"collinear triple", {{0, 0}, {1, 0}, {2, 0}}, 0},
        {"collinear run", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1.5f, 1.5f}}, 0},
        {"one point four times", {{2, 2}, {2, 2}, {2, 2}, {2, 2}}, 0},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 1},
        {"figure eight", {{0, 0}, {2, 2}, {4, 0}, {4, 2}, {2, 0}, {0, 2}}, 0},
        {"square with a NaN corner", {{0, 0}, {1, 0}, {kNaN, kNaN}, {0, 1}}, 0},
        {"all NaN", {{kNaN, 0}, {0, kNaN}, {kNaN, kNaN}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> indices = Cleaver2D::Triangulate(c.points);
        ASSERT_EQ(indices.size() % 3, 0u);
        EXPECT_EQ(indices.size() / 3, c.triangles);
        for (size_t t = 0; t < indices.size(); t += 3) {
            const Vector2 a = c.points[indices[t]];
            const Vector2 b = c.points[indices[t + 1]];
            const Vector2 d = c.points[indices[t + 2]];
            const float area = TriangleArea(a, b, d);
            // An area of minus infinity would pass the sign check below, so finiteness is tested
            // separately.
            EXPECT_TRUE(std::isfinite(area)) << "triangle " << t / 3;
            EXPECT_LT(area, 0.0f) << "triangle " << t / 3 << " is not clockwise";
        }
    }
}

}  // namespace
}  // namespace game
