/*
 * Checks the polygon routines on small outlines whose results can be worked out by hand, along
 * with empty, collinear, clockwise and NaN input. The split tests pass their parts on through
 * ArrangeVertices, GetArea and AreVerticesAcceptable, since a part is not yet a ring when it
 * leaves the split. The debug switch outlives a single test, so the test that turns it on also
 * turns it off.
 */
#include "game/slicing/geometry/cleaver2d_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace game {
namespace {

using engine::Vector2;
using Points = std::vector<Vector2>;
using G = Cleaver2DGeometry;

const Points kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Points kSquareClockwise = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
// A 2 by 2 square without its upper right quarter: area 3, with one inward corner at (1, 1).
const Points kLShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
// A 3 by 3 square with a notch 1 wide and 2 deep in its top: area 9 - 2 = 7.
const Points kUShape = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Quiet standard error while a test provokes log lines, and keep them for assertions.
struct QuietLog {
    QuietLog() { engine::Log::SetStderrEnabled(false); }
    // Turns standard error on whatever its state was before, so with two nested objects the end of
    // the inner one would already let output through.
    ~QuietLog() { engine::Log::SetStderrEnabled(true); }
    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so it captures for the whole life of the object.
    engine::LogCapture capture;
};

TEST(Cleaver2DGeometryTest, AreaIsSignedAndGetAreaIsNot) {
    struct Case {
        const char* name;
        Points points;
        float area;
        float getArea;
    };
    // The clockwise square tells the two functions apart, -1 against 1. With one or two points
    // Area runs its loop and the terms cancel to 0, while GetArea returns early.
    const Case cases[] = {
        {"counter-clockwise square", kSquare, 1.0f, 1.0f},
        {"clockwise square", kSquareClockwise, -1.0f, 1.0f},
        {"L shape", kLShape, 3.0f, 3.0f},
        {"U shape", kUShape, 7.0f, 7.0f},
        {"empty", {}, 0.0f, 0.0f},
        {"one point", {{3, 4}}, 0.0f, 0.0f},
        {"two points", {{0, 0}, {1, 1}}, 0.0f, 0.0f},
        {"collinear run", {{0, 0}, {1, 0}, {2, 0}}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(G::Area(c.points), c.area);
        EXPECT_FLOAT_EQ(G::GetArea(c.points), c.getArea);
    }
}

TEST(Cleaver2DGeometryTest, IsPointInsidePolygonUsesTheWindingNumber) {
    struct Case {
        const char* name;
        Vector2 point;
        Points polygon;
        bool inside;
    };
    // In the arm of the U, the upward edges at x = 3 and x = 1 add 2 and the downward edge at x =
    // 2 takes 1 away, leaving 1. In the notch only the edges at x = 3 and x = 2 count, and they
    // cancel to 0. The clockwise square gives -1, which still means inside, and NaN fails every
    // height comparison, so nothing is counted.
    const Case cases[] = {
        {"centre of square", {0.5f, 0.5f}, kSquare, true},
        {"right of square", {2.0f, 0.5f}, kSquare, false},
        {"empty polygon", {0.5f, 0.5f}, {}, false},
        {"clockwise square still contains its centre", {0.5f, 0.5f}, kSquareClockwise, true},
        {"arm of the U", {0.5f, 2.0f}, kUShape, true},
        {"notch of the U", {1.5f, 2.0f}, kUShape, false},
        {"NaN point", {kNaN, kNaN}, kSquare, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(G::IsPointInsidePolygon(c.point, c.polygon), c.inside);
    }
}

TEST(Cleaver2DGeometryTest, DeterminantsArePositiveToTheLeft) {
    EXPECT_FLOAT_EQ(G::CalculateDeterminant2x3({0, 0}, {1, 0}, {0, 1}), 1.0f);
    EXPECT_FLOAT_EQ(G::CalculateDeterminant2x3({0, 0}, {1, 0}, {0, -2}), -2.0f);
    // The point lies beyond the segment's end and still gives 0, because the whole line is meant.
    EXPECT_FLOAT_EQ(G::CalculateDeterminant2x3({0, 0}, {1, 0}, {7, 0}), 0.0f);
    EXPECT_FLOAT_EQ(G::CalculateDeterminant2x2({1, 0}, {0, 1}), 1.0f);
    EXPECT_FLOAT_EQ(G::CalculateDeterminant2x2({0, 1}, {1, 0}), -1.0f);
}

TEST(Cleaver2DGeometryTest, GetSideOfLineOnlyCallsExactZeroOn) {
    const CleaverLine line{{0, 0}, {1, 0}};
    struct Case {
        Vector2 point;
        LineSide side;
    };
    // For this line the tested value is minus the point's y, so one tiny step only equals the
    // threshold and stays On, while two steps pass it. This relies on subnormal floats being kept;
    // arithmetic that flushes them to zero would report On for two steps as well.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const Case cases[] = {
        {{0, 1}, LineSide::Left},   {{0, -1}, LineSide::Right},        {{5, 0}, LineSide::On},
        {{0, -tiny}, LineSide::On}, {{0, -2 * tiny}, LineSide::Right}, {{0, 2 * tiny}, LineSide::Left},
        {{kNaN, 0}, LineSide::On},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point);
        EXPECT_EQ(G::GetSideOfLine(line, c.point), c.side);
    }
}

TEST(Cleaver2DGeometryTest, IsConvexIgnoresCollinearTurns) {
    struct Case {
        const char* name;
        Points points;
        bool convex;
    };
    // From its first corner the L shape has a reference of 4 and a turn of -1 at (1, 1), so it
    // fails. The reflex turn at the last point is found only by the check after the loop: the
    // turns before it are 4 and 2, and the last is -1.
    const Case cases[] = {
        {"square", kSquare, true},
        {"clockwise square", kSquareClockwise, true},
        {"L shape", kLShape, false},
        // The first turn is collinear, so the reference sign is zero and every turn passes.
        {"L shape from the middle of its bottom edge",
         {{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}},
         true},
        {"U shape", kUShape, false},
        {"square with a collinear point on its top", {{0, 0}, {1, 0}, {1, 1}, {0.5f, 1}, {0, 1}}, true},
        {"reflex turn at the last point", {{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}}, false},
        {"duplicated points", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}}, true},
        {"two points", {{0, 0}, {1, 1}}, true},
        {"one point", {{0, 0}}, true},
        {"empty", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(G::IsConvex(c.points), c.convex);
    }
}

TEST(Cleaver2DGeometryTest, ArrangeVerticesGoesCounterClockwiseFromTheLeftmostPoint) {
    // The points are neither sorted nor in ring order, and two pairs share an x, so the result
    // depends on ties keeping their order.
    Points points = {{1, 1}, {0, 0}, {1, 0}, {0, 1}, {0.5f, -0.2f}};
    const Points arranged = G::ArrangeVertices(points);
    // Points with equal x keep the order they were given in, so the result is fixed.
    const Points expected = {{0, 0}, {0.5f, -0.2f}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(arranged, expected);
    EXPECT_GT(G::Area(arranged), 0.0f);
    // The argument is left sorted by x. (1, 1) was given before (1, 0), so (1, 0) ends up last and
    // the chord is the bottom edge: only (0.5, -0.2) lies below it, and the other two go in from
    // the back.
    const Points sortedByX = {{0, 0}, {0, 1}, {0.5f, -0.2f}, {1, 1}, {1, 0}};
    EXPECT_EQ(points, sortedByX);
}

TEST(Cleaver2DGeometryTest, ArrangeVerticesCopesWithTooFewOrBadPoints) {
    struct Case {
        const char* name;
        Points points;
        size_t size;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"one point", {{1, 2}}, 1},
        {"two points", {{1, 2}, {0, 0}}, 2},
        {"NaN coordinates", {{kNaN, 0}, {1, kNaN}, {2, 2}, {kNaN, kNaN}, {0, 1}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Points points = c.points;
        // With NaN no order is meaningful, so only the number of points is checked: none may be
        // lost or added.
        EXPECT_EQ(G::ArrangeVertices(points).size(), c.size);
    }
}

TEST(Cleaver2DGeometryTest, AreVerticesAcceptableChecksCountThenAreaThenConvexity) {
    struct Case {
        const char* name;
        Points points;
        float area;
        bool failOnConcave;
        bool accepted;
        const char* warning;
    };
    // The areas are set by hand and need not fit the points, so each limit is tested on its own.
    // An area of exactly 0.0001 passes, because only smaller ones are refused.
    const Case cases[] = {
        {"two vertices", {{0, 0}, {1, 0}}, 1.0f, true, false, "Vertices rejected - insufficient vertices"},
        {"too few vertices wins over area",
         {{0, 0}},
         0.0f,
         true,
         false,
         "Vertices rejected - insufficient vertices"},
        {"below minimum area", kSquare, 0.0000999f, true, false, "Vertices rejected - below minimum area"},
        {"exactly the minimum area", kSquare, 0.0001f, true, true, nullptr},
        {"concave refused", kLShape, 3.0f, true, false, "Vertices rejected - shape is not convex"},
        {"concave allowed", kLShape, 3.0f, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The verdict must be the same with logging on or off; only the captured lines may differ.
        for (bool logging : {false, true}) {
            QuietLog log;
            G::s_DebugLoggingEnabled = logging;
            EXPECT_EQ(G::AreVerticesAcceptable(c.points, c.area, c.failOnConcave), c.accepted);
            // Switched off before the assertions that follow, so a failure there cannot leave it
            // on for later tests.
            G::s_DebugLoggingEnabled = false;
            const std::vector<std::string> expected =
                logging && c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{};
            EXPECT_EQ(log.capture.lines(), expected) << "logging " << logging;
        }
    }
}

TEST(Cleaver2DGeometryTest, SplitConvexSendsPointsLeftOfTheSegmentToPartOne) {
    const Vector2 enter{0, 0.5f};
    const Vector2 exit{1, 0.5f};
    Points part1;
    Points part2;
    G::SplitConvex(kSquare, {-1, 0.5f}, {2, 0.5f}, enter, exit, part1, part2);
    // The cut runs from left to right, so its left side is the top half. After the entry and exit
    // points, the corners keep the order of the outline.
    EXPECT_EQ(part1, (Points{enter, exit, {1, 1}, {0, 1}}));
    EXPECT_EQ(part2, (Points{enter, exit, {0, 0}, {1, 0}}));
    for (Points* part : {&part1, &part2}) {
        // As listed, the lower part crosses itself, from (1, 0.5) to (0, 0) and from (1, 0) back
        // to (0, 0.5), so its area means nothing until it is arranged.
        const Points arranged = G::ArrangeVertices(*part);
        EXPECT_FLOAT_EQ(G::GetArea(arranged), 0.5f);
        EXPECT_GT(G::Area(arranged), 0.0f);
        EXPECT_TRUE(G::AreVerticesAcceptable(arranged, G::GetArea(arranged), true));
    }
}

TEST(Cleaver2DGeometryTest, SplitConvexThroughCornersKeepsTheDuplicatesConvex) {
    const Vector2 enter{0, 0};
    const Vector2 exit{1, 1};
    Points part1;
    Points part2;
    G::SplitConvex(kSquare, {-1, -1}, {2, 2}, enter, exit, part1, part2);
    EXPECT_EQ(part1, (Points{enter, exit, {0, 1}}));
    // Corners exactly on the line have determinant 0 and go to part2, which therefore holds the
    // entry and exit twice. Arranged, it starts and ends with (0, 0), so the reference turn is 0
    // and IsConvex lets every turn pass.
    EXPECT_EQ(part2, (Points{enter, exit, {0, 0}, {1, 0}, {1, 1}}));
    for (Points* part : {&part1, &part2}) {
        const Points arranged = G::ArrangeVertices(*part);
        EXPECT_FLOAT_EQ(G::GetArea(arranged), 0.5f);
        EXPECT_TRUE(G::AreVerticesAcceptable(arranged, G::GetArea(arranged), true));
    }
}

// One way in which rounding can move the entry and exit points off the corners they stand for.
struct CornerOffsetCase {
    const char* name;
    // How far off the corners (0, 0) and (1, 1) the entry and exit points were rounded.
    Vector2 enterOffset;
    Vector2 exitOffset;
};

class DropCornersAtCutEnds : public ::testing::TestWithParam<CornerOffsetCase> {};

TEST_P(DropCornersAtCutEnds, RoundedCornerCutGivesTwoConvexHalves) {
    const Vector2 enter = Vector2{0, 0} + GetParam().enterOffset;
    const Vector2 exit = Vector2{1, 1} + GetParam().exitOffset;
    Points part1;
    Points part2;
    // The segment is extended by its own length at both ends, so the dividing line runs through
    // the rounded points, not the true diagonal. The corners (0, 0) and (1, 1) may then fall on
    // either side.
    G::SplitConvex(kSquare, enter - (exit - enter), exit + (exit - enter), enter, exit, part1, part2);
    for (Points* part : {&part1, &part2}) {
        G::DropCornersAtCutEnds(*part);
        // Whichever part the two cut corners landed in, they are dropped, leaving the entry, the
        // exit and one untouched corner.
        EXPECT_EQ(part->size(), 3u);
        const Points arranged = G::ArrangeVertices(*part);
        // The tolerance covers the largest offset: AtTheWeld makes the lower half about 0.00007
        // smaller than 0.5.
        EXPECT_NEAR(G::GetArea(arranged), 0.5f, 1e-4f);
        EXPECT_TRUE(G::AreVerticesAcceptable(arranged, G::GetArea(arranged), true));
    }
}

// AtTheWeld stays at 0.7 of the limit, so its corners must still be dropped. The case names become
// part of the test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Offsets, DropCornersAtCutEnds,
    ::testing::Values(CornerOffsetCase{"Exact", {0, 0}, {0, 0}},
                      CornerOffsetCase{"InsideBoth", {3e-7f, 1e-7f}, {-2e-7f, -4e-7f}},
                      CornerOffsetCase{"OutsideBoth", {-3e-7f, -1e-7f}, {2e-7f, 4e-7f}},
                      CornerOffsetCase{"AcrossTheLine", {2e-7f, -3e-7f}, {-1e-6f, 5e-7f}},
                      CornerOffsetCase{"AtTheWeld", {G::kCutEndWeld * 0.7f, 0}, {0, -G::kCutEndWeld * 0.7f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cleaver2DGeometryTest, DropCornersAtCutEndsKeepsPointsBeyondTheWeld) {
    // The first two points are the cut's ends. The third lies two weld lengths from the first and
    // stays; the last lies half a weld length from the second and goes.
    Points part{{0, 0}, {1, 0}, {2 * G::kCutEndWeld, 0}, {1, 1}, {1, G::kCutEndWeld / 2}};
    G::DropCornersAtCutEnds(part);
    EXPECT_EQ(part, (Points{{0, 0}, {1, 0}, {2 * G::kCutEndWeld, 0}, {1, 1}}));
}

TEST(Cleaver2DGeometryTest, SplitConvexThatShavesASliverIsRejected) {
    Points part1;
    Points part2;
    // The strip above the cut is 1 wide and about 0.00001 high, so its area is a tenth of the
    // 0.0001 that is required.
    G::SplitConvex(kSquare, {-1, 0.99999f}, {2, 0.99999f}, {0, 0.99999f}, {1, 0.99999f}, part1, part2);
    const Points sliver = G::ArrangeVertices(part1);
    EXPECT_FALSE(G::AreVerticesAcceptable(sliver, G::GetArea(sliver), true));
}

TEST(Cleaver2DGeometryTest, LineIntersectionPointOfCrossingLines) {
    QuietLog log;
    // The determinant is -2, whose inverse is exact in binary, so the result can be compared
    // without a tolerance.
    EXPECT_EQ(G::LineIntersectionPoint({0, 0}, {1, 1}, {0, 1}, {1, 0}), Vector2(0.5f, 0.5f));
    EXPECT_EQ(G::LineIntersectionPoint({1, 0}, {1, 5}, {-3, 2}, {4, 2}), Vector2(1, 2));
    EXPECT_TRUE(log.capture.lines().empty());
}

TEST(Cleaver2DGeometryTest, ParallelLinesLogAndAnswerTheFirstStart) {
    struct Case {
        const char* name;
        Vector2 ps1, pe1, ps2, pe2;
    };
    // The determinant is exactly 0 in each case: the first two pairs have no height difference at
    // all, and a segment of zero length has no direction.
    const Case cases[] = {
        {"parallel", {2, 3}, {4, 3}, {0, 0}, {1, 0}},
        {"the same line", {2, 3}, {4, 3}, {0, 3}, {1, 3}},
        {"zero-length first segment", {2, 3}, {2, 3}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the capture holds just the one line that this call logs.
        QuietLog log;
        const Vector2 p = G::LineIntersectionPoint(c.ps1, c.pe1, c.ps2, c.pe2);
        EXPECT_EQ(p, c.ps1);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_EQ(log.capture.lines(), std::vector<std::string>{"Lines are parallel!"});
    }
}

}  // namespace
}  // namespace game
