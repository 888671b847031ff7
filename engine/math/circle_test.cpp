/*
 * Checks that CirclePoints starts at the rightmost point, stays on the circle, turns
 * counter-clockwise and gives nothing for a count of zero or less, and that Rotate turns by
 * degrees in the same sense.
 */
#include "engine/math/circle.hpp"

#include <gtest/gtest.h>

#include "engine/math/rotate.hpp"

namespace engine {
namespace {

TEST(CirclePointsTest, RunCounterClockwiseFromTheRightmostPointOnTheCircle) {
    const Vector2 centre{3, -2};
    const std::vector<Vector2> points = CirclePoints(centre, 2.0f, 8);
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[0], Vector2(5, -2));
    EXPECT_NEAR(points[2].x, 3.0f, 1e-6f);
    EXPECT_NEAR(points[2].y, 0.0f, 1e-6f);
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Vector2::Distance(points[i], centre), 2.0f, 1e-5f);
        // The modulo joins the last point to the first, so with 8 points the step from 7 back to 0
        // is checked as well.
        const Vector2 next = points[(i + 1) % points.size()];
        EXPECT_GT(Vector2::Cross(points[i] - centre, next - centre), 0.0f);
    }
}

TEST(CirclePointsTest, NoPointsForNoCount) {
    EXPECT_TRUE(CirclePoints({0, 0}, 1.0f, 0).empty());
    EXPECT_TRUE(CirclePoints({0, 0}, 1.0f, -3).empty());
}

TEST(RotateTest, TurnsCounterClockwiseByDegrees) {
    struct Case {
        float degrees;
        Vector2 expected;
    };
    // 450 is a full turn plus 90, so it lands where 90 does.
    const Case cases[] = {{0, {2, 1}}, {90, {-1, 2}}, {180, {-2, -1}}, {-90, {1, -2}}, {450, {-1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Vector2 turned = Rotate({2, 1}, c.degrees);
        EXPECT_NEAR(turned.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(turned.y, c.expected.y, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
