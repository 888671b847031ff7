/*
 * Checks the point lists for the three supported shapes, with an offset set on each. The polygon
 * must ignore that offset, while the box and circle must be shifted by it. The order of the points
 * matters as much as their positions, since whole lists or matching indices are compared.
 */
#include "game/slicing/collider_outline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;

using ColliderOutlineTest = engine::RuntimeTest;

TEST_F(ColliderOutlineTest, PolygonGivesItsPointsAsStoredWithoutTheOffset) {
    auto* polygon = GameObject::Create("Polygon")->AddComponent<engine::PolygonCollider2D>();
    const std::vector<Vector2> points{{0, 0}, {2, 0}, {1, 1}};
    polygon->setPoints(points);
    polygon->setOffset({5, 5});
    // Starts with a stale point, so the test fails if the new points are appended instead of
    // replacing what was there.
    std::vector<Vector2> outline{{9, 9}};
    ASSERT_TRUE(ColliderOutline(*polygon, outline));
    EXPECT_EQ(outline, points);
}

TEST_F(ColliderOutlineTest, BoxGivesItsCornersCounterClockwiseFromTheLowerLeft) {
    auto* box = GameObject::Create("Box")->AddComponent<engine::BoxCollider2D>();
    box->setSize({2, 4});
    box->setOffset({1, 0});
    std::vector<Vector2> outline;
    ASSERT_TRUE(ColliderOutline(*box, outline));
    EXPECT_EQ(outline, (std::vector<Vector2>{{0, -2}, {2, -2}, {2, 2}, {0, 2}}));
}

// Stored solutions cut circles into exactly these points: 32 steps of pi/16 in single precision,
// clockwise from the top.
TEST_F(ColliderOutlineTest, CircleIsThe32GonThatStoredSolutionsWereRecordedOn) {
    auto* circle = GameObject::Create("Circle")->AddComponent<engine::CircleCollider2D>();
    // 0.3 and 0.97 have no exact binary form, unlike 0.5 and 1.0, so the products also get
    // rounded.
    for (const float radius : {0.3f, 0.5f, 0.97f, 1.0f}) {
        SCOPED_TRACE(radius);
        circle->setRadius(radius);
        circle->setOffset({0.25f, -0.5f});
        std::vector<Vector2> outline;
        ASSERT_TRUE(ColliderOutline(*circle, outline));
        ASSERT_EQ(outline.size(), 32u);
        for (int k = 0; k < 32; ++k) {
            const float a = static_cast<float>(k) * 0.19634955f;
            // Sine in x and cosine in y put k = 0 at the top and k = 8, a quarter turn, at the
            // right.
            EXPECT_EQ(outline[k], Vector2(0.25f, -0.5f) + Vector2(std::sin(a), std::cos(a)) * radius) << k;
        }
    }
}

}  // namespace
}  // namespace game
