/*
 * Feeds a table of point lists to PrepareFixturePolygon and compares the problem and corner count
 * with the expected ones. Accepted polygons then go on to a real b2PolygonShape, which shows that
 * the checks are strict enough for Box2D.
 */
#include "engine/physics/fixture_polygon.hpp"

#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

struct PieceCase {
    std::string name;
    std::vector<Vector2> points;
    FixtureProblem problem;
    // Hull corners after welding and dropping collinear points, or 0 for a rejected list.
    int count;
};

void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << c.name;
}

const float nan = std::numeric_limits<float>::quiet_NaN();

std::vector<PieceCase> Cases() {
    // Nine points on the unit circle lie about 0.68 apart, so none weld and the list is one over
    // the limit.
    std::vector<Vector2> nine;
    for (int i = 0; i < 9; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / 9.0f;
        nine.push_back({std::cos(a), std::sin(a)});
    }
    // The near duplicate is about 0.0014 from its neighbour, so it welds. The sliver has an area
    // of 0.5 * 1 * 0.000001 = 5e-7, below kMinFixtureArea, though its three points are distinct
    // and not collinear.
    return {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, FixtureProblem::None, 4},
        {"square_clockwise", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, FixtureProblem::None, 4},
        {"near_duplicate_welded",
         {{0, 0}, {1, 0}, {1.001f, 0.001f}, {1, 1}, {0, 1}},
         FixtureProblem::None,
         4},
        {"collinear_point_dropped", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}}, FixtureProblem::None, 3},
        {"nine_points", nine, FixtureProblem::TooManyPoints, 0},
        {"all_within_weld_distance", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, FixtureProblem::TooFewPoints, 0},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, FixtureProblem::TooFewPoints, 0},
        {"sliver", {{0, 0}, {1, 0}, {0.5f, 0.000001f}}, FixtureProblem::Sliver, 0},
        {"nan", {{0, 0}, {1, 0}, {nan, 1}}, FixtureProblem::NotFinite, 0},
        {"far_away", {{0, 0}, {1, 0}, {0, 1e6f}}, FixtureProblem::TooFar, 0},
    };
}

class PhysicsFixturePolygon : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PhysicsFixturePolygon, AcceptsWhatBox2DTakesAndRejectsTheRest) {
    const PieceCase& c = GetParam();
    FixturePolygon polygon;
    EXPECT_EQ(PrepareFixturePolygon(c.points, polygon), c.problem);
    EXPECT_EQ(polygon.count, c.count);
    if (c.problem != FixtureProblem::None) return;
    // Box2D aborts the process on a shape it cannot take, so reaching the end is the check.
    b2PolygonShape shape;
    shape.Set(polygon.points, polygon.count);
    // Set welds and wraps the points again, so an equal count shows that it dropped none of them.
    EXPECT_EQ(shape.m_count, polygon.count);
}

INSTANTIATE_TEST_SUITE_P(Pieces, PhysicsFixturePolygon, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
