/*
 * Runs the collider components against a live Box2D world and checks fixtures, bounds, point
 * queries and the motion of bodies. Each test builds game objects and colliders, then reads
 * results at once or steps the world with Frames. Reading without a frame in between checks that a
 * setter takes effect immediately, while stepping checks contacts and the pickup of transform
 * changes. Expected positions follow from unit-sized default shapes, so a default box resting on a
 * 1-unit-high floor at the origin has its centre at y = 1.
 */
#include "engine/physics/collider2d.hpp"

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// One fixed step a frame, so each frame moves the world exactly once.
constexpr float kStep = 0.02f;
// Counter-clockwise L with its only reflex corner at (1, 1). It is 2 wide and 3 high, and the
// tests below expect it to split into exactly two convex fixtures.
const std::vector<Vector2> kL{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

using ColliderTest = RuntimeTest;

// The 64 points go once around the circle, since i / 32 of PI reaches two PI at i = 64.
// Alternating radii 2.0 and 1.3 make each inner point a reflex corner, so no single convex fixture
// could cover the shape.
TEST_F(ColliderTest, PolygonKeepsItsPointsAndBuildsSmallConvexFixtures) {
    std::vector<Vector2> star;
    for (int i = 0; i < 64; ++i) {
        float a = Mathf::PI * static_cast<float>(i) / 32.0f;
        float r = i % 2 == 0 ? 2.0f : 1.3f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    auto* polygon = GameObject::Create("Star")->AddComponent<PolygonCollider2D>();
    polygon->SetPath(0, star);
    // The stored path has to equal the input exactly, so cleaning and splitting for the fixtures
    // must work on a copy.
    EXPECT_EQ(polygon->GetPath(0), star);
    EXPECT_EQ(polygon->points(), star);
    EXPECT_GT(polygon->fixtureCount(), 1);
    for (b2Fixture* f : polygon->fixtures()) {
        // Box2D polygons hold at most 8 vertices by default, so merged pieces must stay within
        // that count.
        EXPECT_LE(static_cast<const b2PolygonShape*>(f->GetShape())->m_count, 8);
    }
}

TEST_F(ColliderTest, ConcaveOutlineMissesItsNotch) {
    auto* polygon = GameObject::Create("L")->AddComponent<PolygonCollider2D>();
    polygon->setPoints(kL);
    EXPECT_TRUE(polygon->OverlapPoint({0.5f, 2.5f}));
    EXPECT_TRUE(polygon->OverlapPoint({1.5f, 0.5f}));
    // This point is inside the 2 by 3 bounding box but in the cut-away corner where x > 1 and y >
    // 1, so a test against the box alone would wrongly hit.
    EXPECT_FALSE(polygon->OverlapPoint({1.5f, 2.0f}));
}

struct BadOutline {
    std::string name;
    std::vector<Vector2> points;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const BadOutline& c, std::ostream* os) {
    *os << c.name;
}

class ColliderBadOutlines : public ColliderTest, public ::testing::WithParamInterface<BadOutline> {};

// A bad outline must be reported and still be kept in points(), so the data survives for
// inspection. The rigid body and the five frames make the world step with whatever fixtures were
// or were not built.
TEST_P(ColliderBadOutlines, AreLoggedAndSkippedWithoutStoppingTheWorld) {
    LogCapture log;
    GameObject* go = GameObject::Create("Bad");
    go->AddComponent<Rigidbody2D>();
    auto* polygon = go->AddComponent<PolygonCollider2D>();
    polygon->setPoints(GetParam().points);
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(polygon->points().size(), GetParam().points.size());
    Frames(5, kStep);
}

const float nan = std::numeric_limits<float>::quiet_NaN();

// Several of these fail at different stages of DecomposeIntoConvexPieces. The sliver turns by a
// sine of about 1e-7, under the 1e-6 limit for a straight corner, so it loses that corner and has
// two points left. The bow tie's lobes cancel to a signed area of 0. The huge and microscopic
// squares pass the decomposition, so they exercise limits outside it. Case names become test name
// suffixes, which allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outlines, ColliderBadOutlines,
    ::testing::Values(BadOutline{"empty", {}}, BadOutline{"repeated", {{1, 1}, {1, 1}, {1, 1}}},
                      BadOutline{"zero_area", {{0, 0}, {1, 0}, {2, 0}, {1, 0}}},
                      BadOutline{"collinear", {{0, 0}, {1, 1}, {2, 2}}},
                      BadOutline{"nan", {{0, 0}, {1, 0}, {nan, 1}}},
                      BadOutline{"huge", {{0, 0}, {1e9f, 0}, {1e9f, 1e9f}, {0, 1e9f}}},
                      BadOutline{"microscopic", {{0, 0}, {1e-4f, 0}, {1e-4f, 1e-4f}, {0, 1e-4f}}},
                      BadOutline{"sliver", {{0, 0}, {1, 0}, {2, 1e-7f}}},
                      BadOutline{"bow_tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}}),
    [](const auto& info) { return info.param.name; });

// The prediction must match what a collider on a body of that scale really builds.
TEST_F(ColliderTest, MakesFixtureForetellsWhetherAPolygonGetsAFixture) {
    // Paired with the call at the end of the test. The loop uses EXPECT, not ASSERT, so that a
    // failing case can't return before output is turned back on.
    Log::SetStderrEnabled(false);
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        Vector2 scale;
        bool makesFixture;
    };
    const auto strip = [](float height) {
        return std::vector<Vector2>{{0, 0}, {2, 0}, {2, height}, {0, height}};
    };
    // Thickness counts after scaling: 0.005 at scale 0.5 gives 0.0025 and no fixture, while 0.002
    // at scale 4 gives 0.008 and one. The mirrored square has its winding reversed by the negative
    // scale and must still build.
    const Case cases[] = {
        {"square", strip(2), {1, 1}, true},
        {"L", kL, {1, 1}, true},
        {"strip thinner than the weld", strip(0.002f), {1, 1}, false},
        {"strip thick enough", strip(0.01f), {1, 1}, true},
        {"strip thinned by the scale", strip(0.005f), {1, 0.5f}, false},
        {"strip thickened by the scale", strip(0.002f), {1, 4}, true},
        {"mirrored square", strip(2), {-1, 1}, true},
        {"too few points", {{0, 0}, {1, 0}}, {1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = GameObject::Create(c.name);
        object->transform().setLocalScale({c.scale.x, c.scale.y, 1});
        object->AddComponent<Rigidbody2D>();
        auto* polygon = object->AddComponent<PolygonCollider2D>();
        polygon->setPoints(c.points);
        EXPECT_EQ(PolygonCollider2D::MakesFixture(c.points, c.scale), c.makesFixture);
        // Both the prediction and the real fixture count are compared with the table, so the two
        // can't drift together unnoticed.
        EXPECT_EQ(polygon->fixtureCount() > 0, c.makesFixture);
    }
    Log::SetStderrEnabled(true);
}

// The expected boxes are relative to the position (10, 20) under scale (2, 3). The unit box
// becomes 2 by 3, the L becomes 4 by 9, and the circle stays round by taking the larger factor:
// 0.5 * 3 = 1.5.
TEST_F(ColliderTest, ScaleAndOffsetApplyToEveryKind) {
    struct Case {
        std::string name;
        // A plain function pointer, so the lambdas must capture nothing and spell out Collider2D*
        // as their return type to convert to it.
        Collider2D* (*make)(GameObject&);
        Vector2 min, max;
    };
    std::vector<Case> cases{
        {"box",
         [](GameObject& go) -> Collider2D* { return go.AddComponent<BoxCollider2D>(); },
         {-1, -1.5f},
         {1, 1.5f}},
        {"circle",
         [](GameObject& go) -> Collider2D* { return go.AddComponent<CircleCollider2D>(); },
         {-1.5f, -1.5f},
         {1.5f, 1.5f}},
        {"polygon",
         [](GameObject& go) -> Collider2D* {
             auto* p = go.AddComponent<PolygonCollider2D>();
             p->setPoints(kL);
             return p;
         },
         {0, 0},
         {4, 9}},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        go->transform().setPosition({10, 20});
        go->transform().setLocalScale({2, 3, 1});
        Collider2D* collider = c.make(*go);
        Bounds2D b = collider->bounds();
        // Box2D pads polygons with a skin of b2_polygonRadius.
        EXPECT_NEAR(b.min.x, 10 + c.min.x, 0.011f) << c.name;
        EXPECT_NEAR(b.min.y, 20 + c.min.y, 0.011f) << c.name;
        EXPECT_NEAR(b.max.x, 10 + c.max.x, 0.011f) << c.name;
        EXPECT_NEAR(b.max.y, 20 + c.max.y, 0.011f) << c.name;
        collider->setOffset({1, 0});
        // The offset is scaled as well: 1 in local space becomes 2 in the world, moving the left
        // edge from 10 to 12.
        EXPECT_NEAR(collider->bounds().min.x, 12 + c.min.x, 0.011f) << c.name;
    }
}

// The new bounds and fixture count are read before any frame runs, so the setters themselves must
// rebuild. The frame afterwards checks that the world can step with the replaced fixtures.
TEST_F(ColliderTest, ChangingTheShapeAtRunTimeRebuildsTheFixtures) {
    GameObject* go = GameObject::Create("Box");
    go->AddComponent<Rigidbody2D>()->setGravityScale(0.0f);
    auto* box = go->AddComponent<BoxCollider2D>();
    auto* polygon = go->AddComponent<PolygonCollider2D>();
    polygon->setPoints(kL);
    int lPieces = polygon->fixtureCount();
    box->setSize({4, 4});
    // The tolerance leaves room for the polygon skin on both sides, which makes the box measure
    // slightly over 4.
    EXPECT_NEAR(box->bounds().size().x, 4.0f, 0.03f);
    polygon->setPoints({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(lPieces, 2);
    EXPECT_EQ(polygon->fixtureCount(), 1);
    Frames(1, kStep);
    EXPECT_TRUE(polygon->OverlapPoint({0.2f, 0.2f}));
}

// Covers both sides of the change check: motion by the simulation must keep the fixtures, while a
// new scale or a child's new local position must replace them.
TEST_F(ColliderTest, FollowsScaleAndChildMovesMadeByGameCode) {
    GameObject* parent = GameObject::Create("Parent");
    auto* rb = parent->AddComponent<Rigidbody2D>();
    rb->setGravityScale(0.0f);
    rb->setVelocity({1, 0});
    rb->setAngularVelocity(30.0f);
    auto* own = parent->AddComponent<BoxCollider2D>();
    GameObject* child = GameObject::Create("Child", &parent->transform());
    child->transform().setLocalPosition({3, 0});
    auto* childBox = child->AddComponent<BoxCollider2D>();
    Frames(5, kStep);
    // A moving body alone rebuilds nothing.
    b2Fixture* before = childBox->fixtures().front();
    Frames(5, kStep);
    EXPECT_EQ(childBox->fixtures().front(), before);

    parent->transform().setLocalScale({2, 2, 1});
    child->transform().setLocalPosition({0, 3});
    Frames(1, kStep);
    // TransformPoint includes the parent's scale, so the child's centre is 6 units from the
    // parent, not 3, and turns with the body.
    Vector2 centre = parent->transform().TransformPoint({0, 3});
    EXPECT_NEAR(childBox->bounds().center().x, centre.x, 0.02f);
    EXPECT_NEAR(childBox->bounds().center().y, centre.y, 0.02f);
    EXPECT_NEAR(own->bounds().size().x, childBox->bounds().size().x, 0.02f);
    // An unscaled unit box turned by 45 degrees spans only about 1.41, so a width over 2 proves
    // that the scale was applied.
    EXPECT_GT(own->bounds().size().x, 2.0f);
    // A static collider follows its scale too.
    auto* floor = GameObject::Create("Floor")->AddComponent<BoxCollider2D>();
    floor->transform().setLocalScale({4, 1, 1});
    // The scaled floor reaches x = 2, an unscaled one only 0.5. No frame runs between the scale
    // change and this query, so the query itself must see the new scale.
    EXPECT_EQ(Physics2D::OverlapPoint({1.8f, 0}), floor);
}

TEST_F(ColliderTest, AttachesToTheNearestRigidbodyUpTheHierarchy) {
    GameObject* parent = GameObject::Create("Parent");
    auto* rb = parent->AddComponent<Rigidbody2D>();
    GameObject* child = GameObject::Create("Child", &parent->transform());
    child->transform().setLocalPosition({3, 0});
    auto* childBox = child->AddComponent<BoxCollider2D>();
    auto* loose = GameObject::Create("Loose")->AddComponent<BoxCollider2D>();
    EXPECT_EQ(childBox->attachedRigidbody(), rb);
    EXPECT_EQ(loose->attachedRigidbody(), nullptr);
    EXPECT_EQ(childBox->fixtures().front()->GetBody(), rb->body());
    // The child's box falls with the parent's body.
    Frames(25, kStep);
    EXPECT_LT(childBox->bounds().center().y, -0.5f);
    // The child's box is the body's only fixture, so the centre of mass lies at x = 3 and gravity
    // gives no turn that would shift it sideways.
    EXPECT_NEAR(childBox->bounds().center().x, 3.0f, 1e-3f);
}

TEST_F(ColliderTest, AColliderWithoutABodyIsAStaticFloor) {
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider2D>()->setSize({10, 1});
    GameObject* box = GameObject::Create("Box");
    box->transform().setPosition({0, 3});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>();
    Frames(150, kStep);
    // The floor's top is at 0.5 and the box's half height is 0.5, so it rests at 1.0. Three
    // seconds leave ample time to fall and settle.
    EXPECT_NEAR(box->transform().position().y, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(floor->transform().position().y, 0.0f);
    // Moving the floor moves its collider.
    floor->transform().setPosition({0, -5});
    Frames(100, kStep);
    EXPECT_NEAR(box->transform().position().y, -4.0f, 0.05f);
}

// Two seconds of free fall carry the box far below -5, whereas a solid floor would hold it at y =
// 1.
TEST_F(ColliderTest, TriggersLetBodiesThrough) {
    auto* floor = GameObject::Create("Floor")->AddComponent<BoxCollider2D>();
    floor->setSize({10, 1});
    floor->setIsTrigger(true);
    GameObject* box = GameObject::Create("Box");
    box->transform().setPosition({0, 3});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>();
    Frames(100, kStep);
    EXPECT_LT(box->transform().position().y, -5.0f);
}

// The last case gives the body a bounciness of 1 and the collider 0, and expects no bounce, which
// shows that the collider's material replaces the body's and is not combined with it.
TEST_F(ColliderTest, BouncinessComesFromTheColliderOrElseTheBody) {
    struct Case {
        std::string name;
        float colliderBounce;  // < 0: no collider material
        float bodyBounce;      // < 0: no body material
        bool bounces;
    };
    std::vector<Case> cases{{"none", -1, -1, false},
                            {"body", -1, 1, true},
                            {"collider", 1, -1, true},
                            {"collider_over_body", 0, 1, false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform().setPosition({x, 0});
        floor->AddComponent<BoxCollider2D>();
        GameObject* ball = GameObject::Create(c.name);
        ball->transform().setPosition({x, 3});
        auto* rb = ball->AddComponent<Rigidbody2D>();
        auto* circle = ball->AddComponent<CircleCollider2D>();
        // Materials are set after the collider exists, so they must reach fixtures that are
        // already built.
        if (c.bodyBounce >= 0) rb->setSharedMaterial(std::make_shared<PhysicsMaterial2D>(0.4f, c.bodyBounce));
        if (c.colliderBounce >= 0) {
            circle->setSharedMaterial(std::make_shared<PhysicsMaterial2D>(0.4f, c.colliderBounce));
        }
        // Five units between the pairs keep each ball over its own 1-unit-wide floor and away from
        // the others.
        x += 5.0f;
    }
    // Falling 2 m takes about 0.64 s; look at 0.3 s after the impact.
    Frames(47, kStep);
    for (const Case& c : cases) {
        // Balls are found by their case name, which must therefore be unique; the floors share one
        // name and are not looked up.
        float y = GameObject::Find(c.name)->transform().position().y;
        if (c.bounces) {
            EXPECT_GT(y, 1.5f) << c.name;
        } else {
            EXPECT_LT(y, 1.1f) << c.name;
        }
    }
}

TEST_F(ColliderTest, DescribesItsShapeForSceneDumps) {
    GameObject* go = GameObject::Create("Shapes");
    auto* polygon = go->AddComponent<PolygonCollider2D>();
    polygon->setPoints(kL);
    polygon->setIsTrigger(true);
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->setRadius(2.0f);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->setSize({3, 4});
    box->setOffset({1, 2});
    nlohmann::json p, c, b;
    polygon->Describe(p);
    circle->Describe(c);
    box->Describe(b);
    EXPECT_EQ(p["isTrigger"], true);
    EXPECT_EQ(p["points"].size(), 6u);
    // Braces around two numbers make a JSON array. The values used here are exact in binary, so
    // equality needs no tolerance.
    EXPECT_EQ(p["points"][2], nlohmann::json({2.0f, 1.0f}));
    EXPECT_EQ(p["fixtures"], 2);
    EXPECT_EQ(c["radius"], 2.0f);
    EXPECT_EQ(b["size"], nlohmann::json({3.0f, 4.0f}));
    EXPECT_EQ(b["offset"], nlohmann::json({1.0f, 2.0f}));
}

}  // namespace
}  // namespace engine
