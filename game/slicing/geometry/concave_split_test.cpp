/*
 * Checks the concave split on small outlines whose pieces can be worked out by hand, on a star
 * judged by area, and on degenerate input that only has to end cleanly. Most tests go through
 * Slice, which runs the split and copies the pieces out of the static result list, then compare
 * points, areas or counts. Some also read the static ring lists, which still hold the state of the
 * latest split, so those checks must come before another call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/slicing/geometry/cleaver2d_geometry.hpp"

namespace game {
namespace {

using engine::Vector2;
using Points = std::vector<Vector2>;
using G = Cleaver2DGeometry;

// Outlines run counter-clockwise, as the split expects. The expected pieces depend on the starting
// vertex too, since pieces are collected in ring order from the first one.
const Points kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Points kUShape = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
// A notch from above whose bottom only touches the line y = 1.
const Points kWShape = {{0, 0}, {4, 0}, {4, 2}, {3, 2}, {2, 1}, {1, 2}, {0, 2}};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Close to the largest float, so the difference between kHuge and -kHuge overflows to infinity.
constexpr float kHuge = 3e38f;

// The direction decides which side counts as left: above the line when it points towards positive
// x, below it otherwise. Running a case both ways swaps the sides and the sort order.
CleaverLine Horizontal(float y, bool towardsPositiveX) {
    return towardsPositiveX ? CleaverLine{{-10, y}, {10, y}} : CleaverLine{{10, y}, {-10, y}};
}

// Crossing points come from a line intersection in single precision, so they are only close.
void ExpectPiecesNear(const std::vector<Points>& actual, const std::vector<Points>& expected) {
    // The size checks must be fatal, because the loops index both lists with the same i and k.
    // They leave only this helper, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size())
            << "piece " << i << ": " << testing::PrintToString(actual[i]);
        for (size_t k = 0; k < actual[i].size(); ++k) {
            EXPECT_NEAR(actual[i][k].x, expected[i][k].x, 1e-5f) << "piece " << i << " point " << k;
            EXPECT_NEAR(actual[i][k].y, expected[i][k].y, 1e-5f) << "piece " << i << " point " << k;
        }
    }
}

std::vector<Points> Slice(const Points& outline, const CleaverLine& line) {
    G::SliceConcave(Polygon{outline}, line);
    std::vector<Points> pieces;
    // The points are copied because the next split clears the static list.
    for (const Polygon& p : G::s_ConcaveSlicePolygonResults) {
        pieces.push_back(p.points);
    }
    return pieces;
}

TEST(ConcaveSplitTest, CutsCounterClockwiseOutlinesIntoEveryPiece) {
    struct Case {
        const char* name;
        Points outline;
        CleaverLine line;
        // Counts outline vertices on the line as well as added crossings: the U cut along the
        // bottom of its notch has two of each.
        size_t onLine;
        std::vector<Points> pieces;
    };
    const std::vector<Points> squareHalves = {{{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}},
                                              {{1, 0.5f}, {1, 1}, {0, 1}, {0, 0.5f}}};
    const std::vector<Points> uAcrossArms = {{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
                                             {{3, 2}, {3, 3}, {2, 3}, {2, 2}},
                                             {{1, 2}, {1, 3}, {0, 3}, {0, 2}}};
    const std::vector<Points> uAlongNotch = {{{0, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}},
                                             {{3, 1}, {3, 3}, {2, 3}, {2, 1}},
                                             {{1, 1}, {1, 3}, {0, 3}, {0, 1}}};
    // The notch's tip at (2, 1) ends the bridge from (0, 1) and starts the one to (4, 1), so it
    // appears in all three pieces.
    const std::vector<Points> wTouching = {{{0, 0}, {4, 0}, {4, 1}, {2, 1}, {0, 1}},
                                           {{4, 1}, {4, 2}, {3, 2}, {2, 1}},
                                           {{2, 1}, {1, 2}, {0, 2}, {0, 1}}};
    const Case cases[] = {
        {"square across", kSquare, Horizontal(0.5f, true), 2, squareHalves},
        {"square across, line reversed", kSquare, Horizontal(0.5f, false), 2, squareHalves},
        {"square through opposite corners",
         kSquare,
         {{-1, -1}, {2, 2}},
         2,
         {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {0, 1}, {0, 0}}}},
        {"square along its bottom edge", kSquare, Horizontal(0, true), 2, {kSquare}},
        {"square along its bottom edge, line reversed", kSquare, Horizontal(0, false), 2, {kSquare}},
        {"square missed", kSquare, Horizontal(2, true), 0, {kSquare}},
        {"U across both arms", kUShape, Horizontal(2, true), 4, uAcrossArms},
        {"U across both arms, line reversed", kUShape, Horizontal(2, false), 4, uAcrossArms},
        {"U along the bottom of its notch", kUShape, Horizontal(1, true), 4, uAlongNotch},
        {"U along the tops of its arms", kUShape, Horizontal(3, true), 4, {kUShape}},
        {"U down the inner side of an arm",
         kUShape,
         {{1, -1}, {1, 4}},
         3,
         {{{0, 0}, {1, 0}, {1, 1}, {1, 3}, {0, 3}}, {{1, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}}}},
        {"notch touching the line", kWShape, Horizontal(1, true), 3, wTouching},
        {"notch touching the line, line reversed", kWShape, Horizontal(1, false), 3, wTouching},
        {"peak touching the line",
         {{0, 0}, {2, 0}, {1, 1}},
         Horizontal(1, true),
         1,
         {{{0, 0}, {2, 0}, {1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        ExpectPiecesNear(Slice(c.outline, c.line), c.pieces);
        // The split leaves this list filled, so it still describes the slice made just above.
        EXPECT_EQ(G::s_ConcavePolygonIntersectionPoints.size(), c.onLine);
        // Silence means that no listed vertex was off the line and no broken ring was found.
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(ConcaveSplitTest, PiecesOfTheUHaveTheAreasOfBaseAndArmTips) {
    for (bool forwards : {true, false}) {
        SCOPED_TRACE(forwards ? "forwards" : "reversed");
        const std::vector<Points> pieces = Slice(kUShape, Horizontal(2, forwards));
        ASSERT_EQ(pieces.size(), 3u);
        // Below y = 2 the U is 3 by 2 less a 1 by 1 bite of the notch, which gives 5. Each arm tip
        // above it is 1 by 1.
        EXPECT_NEAR(G::Area(pieces[0]), 5.0f, 1e-5f);
        EXPECT_NEAR(G::Area(pieces[1]), 1.0f, 1e-5f);
        EXPECT_NEAR(G::Area(pieces[2]), 1.0f, 1e-5f);
    }
}

TEST(ConcaveSplitTest, PiecesOfAStarCoverItExactlyOnce) {
    // Counter-clockwise, 16 tips at radius 1 and notches at radius 0.5.
    Points star;
    for (int k = 0; k < 32; ++k) {
        const float radius = k % 2 == 0 ? 1.0f : 0.5f;
        // The factor is a full turn divided by 32, so the last point stops one step short of the
        // first and no vertex is repeated.
        const float angle = static_cast<float>(k) * 0.19634955f;
        star.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    struct Case {
        const char* name;
        CleaverLine line;
        size_t pieces;
    };
    const Case cases[] = {
        {"through the middle", {{-2, -0.13f}, {2, 0.11f}}, 2},
        {"across the outer tips", {{-2, 0.81f}, {2, 0.87f}}, 4},
        {"through two opposite tips", {{-2, 0}, {2, 0}}, 2},
        {"missing it", {{-2, 3}, {2, 3}}, 1},
    };
    const float area = G::Area(star);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float covered = 0.0f;
        const std::vector<Points> pieces = Slice(star, c.line);
        for (const Points& piece : pieces) {
            // A matching sum alone could hide an inverted piece whose negative area cancels an
            // excess elsewhere, so each piece must be positive as well.
            EXPECT_GT(G::Area(piece), 0.0f);
            covered += G::Area(piece);
        }
        EXPECT_EQ(pieces.size(), c.pieces);
        EXPECT_NEAR(covered, area, 1e-5f);
    }
}

TEST(ConcaveSplitTest, ClockwiseOutlinesAreNotSplitCorrectly) {
    // The square only gains its two crossing points.
    const Points clockwiseSquare = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Clockwise, the crossing at x = 0 goes from right to left and cannot be a source. The one at
    // x = 1 can, but no destination follows it, so no bridge is made.
    ExpectPiecesNear(Slice(clockwiseSquare, Horizontal(0.5f, true)),
                     {{{0, 1}, {1, 1}, {1, 0.5f}, {1, 0}, {0, 0}, {0, 0.5f}}});
    // The U comes back as a piece covering more than its part and the notch's wrong side.
    const Points clockwiseU = {{0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}, {0, 0}};
    const std::vector<Points> pieces = Slice(clockwiseU, Horizontal(2, true));
    ASSERT_EQ(pieces.size(), 2u);
    // The areas add up to 9 although the U covers only 7. The bridge spans the notch from x = 1 to
    // x = 2, giving a 3 by 3 block less a 1 by 1 bite, and that bite as the second piece.
    EXPECT_NEAR(G::GetArea(pieces[0]), 8.0f, 1e-5f);
    EXPECT_NEAR(G::GetArea(pieces[1]), 1.0f, 1e-5f);
}

TEST(ConcaveSplitTest, EachSplitReplacesTheLastOne) {
    Slice(kUShape, Horizontal(2, true));
    const std::vector<Points> halves = Slice(kSquare, Horizontal(0.5f, true));
    EXPECT_EQ(halves.size(), 2u);
    // Four corners, two crossings and the two copies made by one bridge. Anything left over from
    // the U would raise the count.
    EXPECT_EQ(G::s_ConcavePolygonPoints.size(), 8u);
    for (const LinkedPolygonPoint& point : G::s_ConcavePolygonPoints) {
        EXPECT_TRUE(point.Visited);
    }
}

TEST(ConcaveSplitTest, DegenerateInputEndsWithEveryRingVertexInOnePiece) {
    struct Case {
        const char* name;
        Points outline;
        CleaverLine line;
    };
    const Case cases[] = {
        {"empty outline", {}, Horizontal(0.5f, true)},
        {"one point", {{0, 0}}, Horizontal(0, true)},
        {"two points across the line", {{0, 0}, {0, 1}}, Horizontal(0.5f, true)},
        {"repeated points", {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}}, Horizontal(0.5f, true)},
        {"repeated points on the line",
         {{0, 0}, {1, 0}, {1, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}},
         Horizontal(0.5f, true)},
        {"zero area", {{0, 0}, {1, 1}, {2, 2}, {1, 1}}, {{0, 2}, {2, 0}}},
        {"collinear run on the line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, Horizontal(0, true)},
        {"collinear run across the line", {{0, -1}, {0, 0}, {0, 1}, {0, 2}}, Horizontal(0.5f, false)},
        {"self-intersecting bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, Horizontal(0.25f, true)},
        {"zero-length line", kUShape, {{1, 1}, {1, 1}}},
        {"zero-length line inside", kUShape, {{0.5f, 0.5f}, {0.5f, 0.5f}}},
        {"NaN line", kUShape, {{kNaN, 0}, {1, kNaN}}},
        {"NaN outline point", {{0, 0}, {kNaN, 0}, {1, 1}, {0, kNaN}}, Horizontal(0.5f, true)},
        {"huge coordinates",
         {{-kHuge, -kHuge}, {kHuge, -kHuge}, {kHuge, kHuge}, {-kHuge, kHuge}},
         Horizontal(0.5f, true)},
        {"huge line", kUShape, {{-kHuge, 1.5f}, {kHuge, 2.5f}}},
        {"infinite coordinates",
         {{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {1, 1}},
         {{-1, 0.5f}, {std::numeric_limits<float>::infinity(), 0.5f}}},
    };
    // Errors may be logged for such input, and only the cycle message counts as a failure. The
    // checks in the loop are not fatal, so the output is switched back on even when one fails.
    engine::Log::SetStderrEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        size_t collected = 0;
        for (const Points& piece : Slice(c.outline, c.line)) {
            EXPECT_FALSE(piece.empty());
            collected += piece.size();
        }
        // The ring list includes crossings and bridge copies, so a vertex that was dropped or
        // collected twice makes the totals differ.
        EXPECT_EQ(collected, G::s_ConcavePolygonPoints.size());
        EXPECT_EQ(log.Count("Invalid polygon cycle detected"), 0);
    }
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace game
