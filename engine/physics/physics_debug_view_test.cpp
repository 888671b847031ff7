#include "engine/physics/physics_debug_view.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/memory_render_target.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

constexpr int kW = 120;
constexpr int kH = 120;

// Without a camera the context maps world units to screen pixels one to one.
class PhysicsDebugViewTest : public RuntimeTest {
protected:
    void SetUp() override { ASSERT_TRUE(target_.ok()) << SDL_GetError(); }
    // Any lit pixel within a pixel of the point: lines are drawn antialiased or rounded.
    bool LitNear(int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (target_.Lit(x + dx, y + dy)) return true;
            }
        }
        return false;
    }
    MemoryRenderTarget target_{kW, kH};
};

TEST_F(PhysicsDebugViewTest, DrawsOutlinesFixturesAndJoints) {
    GameObject* l = GameObject::Create("L");
    l->transform().setPosition({10, 10});
    l->AddComponent<PolygonCollider2D>()->setPoints({{0, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 60}, {0, 60}});
    GameObject* box = GameObject::Create("Box");
    box->transform().setPosition({90, 90});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>()->setSize({20, 20});
    box->AddComponent<HingeJoint2D>()->setAnchor({0, -10});
    EnablePhysicsDebugDraw();
    EnablePhysicsDebugDraw();
    ASSERT_EQ(FindObjectsOfType<PhysicsDebugView>().size(), 1u);
    FindObjectOfType<PhysicsDebugView>()->OnDrawOverlay(target_.context());
    EXPECT_TRUE(LitNear(10, 40));   // the L's outer edge
    EXPECT_TRUE(LitNear(30, 60));   // its inner corner
    EXPECT_FALSE(LitNear(15, 50));  // inside an arm
    EXPECT_TRUE(LitNear(80, 90));   // the box's left edge
    EXPECT_TRUE(LitNear(90, 85));   // the joint's line from the centre to its anchor
    EXPECT_FALSE(LitNear(60, 100));
}

}  // namespace
}  // namespace engine
