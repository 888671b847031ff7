/*
 * Runs DecomposeIntoConvexPieces on good, degenerate, self-crossing and very large outlines and
 * checks what comes back. Two parameterised suites draw on tables: one expects small convex pieces
 * whose areas add up to the outline's, the other a named problem and no pieces. Plain tests add a
 * tighter vertex limit, crossed outlines and large coordinates. The builders at the top make the
 * inputs, and the two geometric checks below them judge the pieces.
 */
#include "engine/physics/convex_decomposition.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/mathf.hpp"

namespace engine {
namespace {

// The angle grows with i, so the points run counter-clockwise from (radius, 0). Tests that need
// the other winding pass the result through Reversed.
std::vector<Vector2> RegularPolygon(int n, float radius) {
    std::vector<Vector2> points;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

// Alternates outer and inner points at steps of PI / spikes, giving spikes * 2 vertices. A
// negative inner radius throws those points to the far side of the centre, which makes the edges
// cross.
std::vector<Vector2> Star(int spikes, float outer, float inner) {
    std::vector<Vector2> points;
    for (int i = 0; i < spikes * 2; ++i) {
        float a = Mathf::PI * static_cast<float>(i) / static_cast<float>(spikes);
        float r = i % 2 == 0 ? outer : inner;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

std::vector<Vector2> Reversed(std::vector<Vector2> points) {
    return {points.rbegin(), points.rend()};
}

bool IsConvexCounterClockwise(const std::vector<Vector2>& piece) {
    for (size_t i = 0, n = piece.size(); i < n; ++i) {
        Vector2 a = piece[i], b = piece[(i + 1) % n], c = piece[(i + 2) % n];
        // The small negative tolerance lets collinear corners and float rounding through; a real
        // clockwise turn fails.
        if (Vector2::Cross(b - a, c - b) < -1e-6f) return false;
    }
    // The corner test alone would also accept a piece with no area, so the area must be positive
    // as well.
    return SignedArea(piece) > 0.0f;
}

// Even-odd test, independent of the code under test.
bool Inside(const std::vector<Vector2>& polygon, Vector2 p) {
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        Vector2 a = polygon[i], b = polygon[j];
        // Comparing both ends with the same strict test counts a vertex level with p once, not
        // twice. It also skips horizontal edges, so the division by b.y - a.y cannot be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

struct OutlineCase {
    std::string name;
    std::vector<Vector2> outline;
    // An upper bound on the piece count, so a better merge still passes.
    size_t maxPieces;
};

// GoogleTest finds this overload by argument lookup and prints the name in failures instead of the
// raw bytes.
void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<OutlineCase> Outlines() {
    std::vector<Vector2> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<Vector2> cup{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    // Cutting n vertices into k pieces adds two vertices for each of the k - 1 diagonals, so n +
    // 2(k - 1) must fit in 8k. For 32 points that gives k = 5 and for 64 points k = 11, so the
    // circle limits demand the fewest pieces possible.
    return {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"octagon", RegularPolygon(8, 1.0f), 1},
        {"L", l, 2},
        {"L_clockwise", Reversed(l), 2},
        {"cup", cup, 3},
        {"square_with_collinear_and_repeated_points", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"circle32", RegularPolygon(32, 0.5f), 5},
        {"circle64_clockwise", Reversed(RegularPolygon(64, 2.0f)), 11},
        {"star64", Star(32, 2.0f, 1.2f), 40},
        {"comb",
         {{0, 0},
          {5, 0},
          {5, 2},
          {4.5f, 2},
          {4.5f, 1},
          {3.5f, 1},
          {3.5f, 2},
          {3, 2},
          {3, 1},
          {2, 1},
          {2, 2},
          {1.5f, 2},
          {1.5f, 1},
          {0.5f, 1},
          {0.5f, 2},
          {0, 2}},
         8},
    };
}

class ConvexDecompositionOutlines : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(ConvexDecompositionOutlines, CoverTheOutlineWithSmallConvexPieces) {
    const OutlineCase& c = GetParam();
    ConvexPieces result = DecomposeIntoConvexPieces(c.outline);
    EXPECT_EQ(result.problem, OutlineProblem::None);
    // Stops here on an empty result, since the loops below would have nothing to check.
    ASSERT_FALSE(result.pieces.empty());
    EXPECT_LE(result.pieces.size(), c.maxPieces);
    float total = 0.0f;
    for (const auto& piece : result.pieces) {
        EXPECT_GE(piece.size(), 3u);
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(IsConvexCounterClockwise(piece));
        total += SignedArea(piece);
    }
    // Clockwise outlines have a negative area while the pieces are counter-clockwise, hence the
    // absolute value.
    float area = std::fabs(SignedArea(c.outline));
    // With the area matching, pieces that overlap would have to leave a gap elsewhere; the
    // tolerance scales with the outline.
    EXPECT_NEAR(total, area, area * 1e-4f);
    // Every piece lies inside the outline: its centroid does.
    for (const auto& piece : result.pieces) {
        Vector2 centroid;
        for (Vector2 p : piece) centroid += p;
        EXPECT_TRUE(Inside(c.outline, centroid / static_cast<float>(piece.size())));
    }
}

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, ConvexDecompositionOutlines, ::testing::ValuesIn(Outlines()),
                         [](const auto& info) { return info.param.name; });

TEST(ConvexDecomposition, HonoursASmallerVertexLimit) {
    ConvexPieces result = DecomposeIntoConvexPieces(RegularPolygon(32, 1.0f), 4);
    for (const auto& piece : result.pieces) EXPECT_LE(piece.size(), 4u);
    float total = 0.0f;
    for (const auto& piece : result.pieces) total += SignedArea(piece);
    EXPECT_NEAR(total, SignedArea(RegularPolygon(32, 1.0f)), 1e-4f);
}

struct BadOutline {
    std::string name;
    std::vector<Vector2> outline;
    OutlineProblem problem;
};

void PrintTo(const BadOutline& c, std::ostream* os) {
    *os << c.name;
}

class ConvexDecompositionBadOutlines : public ::testing::TestWithParam<BadOutline> {};

// A rejected outline must give an empty list, not a partial cover, so a caller can't build from
// half a shape.
TEST_P(ConvexDecompositionBadOutlines, ReportTheProblemAndGiveNoPieces) {
    ConvexPieces result = DecomposeIntoConvexPieces(GetParam().outline);
    EXPECT_EQ(result.problem, GetParam().problem);
    EXPECT_TRUE(result.pieces.empty());
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Inputs, ConvexDecompositionBadOutlines,
    ::testing::Values(
        BadOutline{"empty", {}, OutlineProblem::TooFewPoints},
        BadOutline{"two_points", {{0, 0}, {1, 0}}, OutlineProblem::TooFewPoints},
        BadOutline{"one_point_repeated", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, OutlineProblem::ZeroArea},
        BadOutline{"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, OutlineProblem::ZeroArea},
        BadOutline{"there_and_back", {{0, 0}, {1, 0}, {2, 0}, {1, 0}}, OutlineProblem::ZeroArea},
        BadOutline{"nan", {{0, 0}, {1, 0}, {nan, 1}}, OutlineProblem::NotFinite},
        BadOutline{"infinite", {{0, 0}, {inf, 0}, {0, 1}}, OutlineProblem::NotFinite}),
    [](const auto& info) { return info.param.name; });

// The value of problem is left open here. The first outline is a bow tie whose two lobes cancel to
// a signed area of 0, the second has a notch that reaches below its bottom edge, and the third
// winds several times round its centre.
TEST(ConvexDecomposition, SelfIntersectingOutlineStillGivesOnlyConvexPieces) {
    std::vector<std::vector<Vector2>> outlines{
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}},
        {{0, 0}, {4, 0}, {4, 4}, {1, -1}, {0, 4}},
        Star(5, 1.0f, -0.5f),
    };
    for (const auto& outline : outlines) {
        ConvexPieces result = DecomposeIntoConvexPieces(outline);
        for (const auto& piece : result.pieces) {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_TRUE(IsConvexCounterClockwise(piece));
        }
    }
}

TEST(ConvexDecomposition, HugeCoordinatesKeepTheirArea) {
    // The L shape scaled by a million: 2e6 * 1e6 plus 1e6 * 2e6 gives the 4e12 expected below.
    std::vector<Vector2> l{{0, 0}, {2e6f, 0}, {2e6f, 1e6f}, {1e6f, 1e6f}, {1e6f, 3e6f}, {0, 3e6f}};
    ConvexPieces result = DecomposeIntoConvexPieces(l);
    ASSERT_EQ(result.problem, OutlineProblem::None);
    // Summed in double so that adding the pieces brings in no float rounding of its own.
    double total = 0.0;
    for (const auto& piece : result.pieces) total += SignedArea(piece);
    EXPECT_NEAR(total, 4e12, 4e12 * 1e-4);
}

}  // namespace
}  // namespace engine
