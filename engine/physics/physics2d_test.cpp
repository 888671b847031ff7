/*
 * Checks ray queries, point queries and the two ways of ignoring collisions, using real colliders
 * in a test runtime. The query tests run no frames: they place objects and ask at once, so they
 * also depend on the queries syncing transforms first. The two ignore tests let boxes fall for one
 * second of frames and judge by the final height whether a floor held them.
 */
#include "engine/physics/physics2d.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

class RaycastTest : public RuntimeTest {
protected:
    // The expected numbers rest on the default box being one unit wide: placed at x = 2, its near
    // face is at 1.5.
    Collider2D* Box(const std::string& name, Vector2 at, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(at);
        go->setLayer(layer);
        return go->AddComponent<BoxCollider2D>();
    }
    // Keeps the order of the hits, so one comparison checks which colliders were met and in what
    // sequence.
    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> names;
        for (const RaycastHit2D& h : hits) names.push_back(h.collider->gameObject().name());
        return names;
    }
};

TEST_F(RaycastTest, ReportsEveryColliderOnceNearestFirst) {
    Box("far", {6, 0});
    Box("near", {2, 0});
    // Starts at x = 19.5, past the end of the 10 unit ray.
    Box("beyond", {20, 0});
    // Spans y from 2.5 to 3.5, so a ray along y = 0 passes below it.
    Box("aside", {4, 3});
    auto* concave = GameObject::Create("concave")->AddComponent<PolygonCollider2D>();
    // A U: the ray crosses both arms, yet it is one collider.
    concave->setPoints(
        {{3.5f, -1}, {4.5f, -1}, {4.5f, 1}, {4.2f, 1}, {4.2f, -0.5f}, {3.8f, -0.5f}, {3.8f, 1}, {3.5f, 1}});
    std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 10.0f);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"near", "concave", "far"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 0.011f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hits[0].distance, 1.5f, 0.011f);
    // The tolerance is that of the distance divided by the ray length: 0.011 / 10 = 0.0011.
    EXPECT_NEAR(hits[0].fraction, 0.15f, 0.0011f);
    EXPECT_EQ(hits[0].transform, &hits[0].collider->transform());
    // The left arm starts at 3.5 and the right one at 4.2; the hit that is kept must be the
    // nearer.
    EXPECT_NEAR(hits[1].point.x, 3.5f, 0.011f);
}

TEST_F(RaycastTest, AColliderAroundTheOriginIsHitAtTheOrigin) {
    Box("around", {0, 0});
    auto* circle = GameObject::Create("circle")->AddComponent<CircleCollider2D>();
    circle->setRadius(1.0f);
    circle->transform().setPosition({0.3f, 0});
    Box("ahead", {3, 0});
    // The origin x = 0.1 lies in the box, which spans -0.5 to 0.5, and in the circle, which spans
    // -0.7 to 1.3. Both hits have fraction 0, so the order of creation decides between them.
    std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({0.1f, 0}, {1, 0}, 5.0f);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"around", "circle", "ahead"}));
    for (int i : {0, 1}) {
        EXPECT_EQ(hits[i].point, Vector2(0.1f, 0));
        EXPECT_EQ(hits[i].fraction, 0.0f);
        EXPECT_EQ(hits[i].normal, Vector2(-1, 0));
    }
    // A cast of length zero still finds what contains its origin.
    EXPECT_EQ(Physics2D::RaycastAll({0.1f, 0}, {0, 1}, 0.0f).size(), 2u);
}

TEST_F(RaycastTest, TriggersAreHitAndLayerMasksFilter) {
    Box("trigger", {2, 0})->setIsTrigger(true);
    Box("layer5", {4, 0}, 5);
    auto* rb = GameObject::Create("body")->AddComponent<Rigidbody2D>();
    rb->gameObject().AddComponent<BoxCollider2D>();
    // Moved after its collider was added and with no frame run, so the hit at 6 needs the body to
    // be synced by the query.
    rb->transform().setPosition({6, 0});
    std::vector<RaycastHit2D> all = Physics2D::RaycastAll({0, 0}, {1, 0}, 10.0f);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"trigger", "layer5", "body"}));
    EXPECT_EQ(all[2].rigidbody, rb);
    // A collider on an object without a body reports a null rigidbody, so callers must check it.
    EXPECT_EQ(all[0].rigidbody, nullptr);
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10.0f, 1 << 5)),
              (std::vector<std::string>{"layer5"}));
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10.0f, ~(1 << 5))),
              (std::vector<std::string>{"trigger", "body"}));
}

TEST_F(RaycastTest, SeesObjectsMovedSinceTheLastStep) {
    Collider2D* box = Box("moved", {2, 0});
    box->transform().setPosition({0, 5});
    // The ray runs from x = -3 to 7 along y = 0 and would cross the box at its old place.
    EXPECT_TRUE(Physics2D::RaycastAll({-3, 0}, {1, 0}, 10.0f).empty());
    // Leaves out the distance, which also covers the infinite default that is clamped to a finite
    // ray.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {0, 1}).size(), 1u);
}

TEST_F(RaycastTest, DegenerateRaysFindNothing) {
    // Lies in the path of an ordinary ray, so the empty results come from the argument checks: no
    // direction, a negative distance, and an origin that is not a number.
    Box("box", {2, 0});
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {0, 0}, 10.0f).empty());
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {1, 0}, -1.0f).empty());
    EXPECT_TRUE(Physics2D::RaycastAll({NAN, 0}, {1, 0}, 10.0f).empty());
}

TEST_F(RaycastTest, OverlapPointFindsEveryColliderThere) {
    Collider2D* a = Box("a", {0, 0});
    Collider2D* b = Box("b", {0.5f, 0});
    Box("c", {5, 0});
    auto* l = GameObject::Create("L")->AddComponent<PolygonCollider2D>();
    l->setPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    // The point is inside both boxes and the L, and each is listed once, in order of creation.
    EXPECT_EQ(Physics2D::OverlapPointAll({0.25f, 0.25f}), (std::vector<Collider2D*>{a, b, l}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.25f, 0.25f}), a);
    // In the notch of the L: within its bounds of 2 by 3, but outside the shape itself. A test of
    // bounding boxes alone would fail here.
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 2.0f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.25f, 0.25f}, 1 << 3), nullptr);
}

using PhysicsLayerMatrix = RuntimeTest;

TEST_F(PhysicsLayerMatrix, IgnoredLayersPassThroughEachOther) {
    Physics2D::IgnoreLayerCollision(8, 9, true);
    // Asked with the layers swapped, to show that the setting is symmetric.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
    float x = 0.0f;
    // Three separate columns, 5 units apart. Each floor is on layer 8 and only the layer of the
    // falling box differs, so only the middle one should fall through.
    for (int layer : {8, 9, 10}) {
        GameObject* floor = GameObject::Create("Floor" + std::to_string(layer));
        floor->setLayer(8);
        floor->transform().setPosition({x, 0});
        floor->AddComponent<BoxCollider2D>();
        GameObject* box = GameObject::Create("Box" + std::to_string(layer));
        box->setLayer(layer);
        box->transform().setPosition({x, 2});
        box->AddComponent<Rigidbody2D>();
        box->AddComponent<BoxCollider2D>();
        x += 5.0f;
    }
    // Fifty frames of 0.02 make one second, in which free fall covers nearly 5 units.
    Frames(50, 0.02f);
    // At rest the box centre is at 1.0: half a floor plus half a box.
    EXPECT_GT(GameObject::Find("Box8")->transform().position().y, 0.9f);
    // The floor ends at -0.5, so a centre below -1 means the whole box is beneath it.
    EXPECT_LT(GameObject::Find("Box9")->transform().position().y, -1.0f);
    EXPECT_GT(GameObject::Find("Box10")->transform().position().y, 0.9f);
    // Turned back on while overlapping: the floor pushes the box out again.
    Physics2D::IgnoreLayerCollision(8, 9, false);
    // At 0.5 the lower half of the box is inside the floor, whose top is also at 0.5.
    GameObject::Find("Box9")->transform().setPosition({5, 0.5f});
    Frames(50, 0.02f);
    EXPECT_GT(GameObject::Find("Box9")->transform().position().y, 0.9f);
}

using PhysicsPairIgnore = RuntimeTest;

TEST_F(PhysicsPairIgnore, TwoCollidersPassThroughEachOtherUntilToldToMeetAgain) {
    GameObject* floor = GameObject::Create("Floor");
    auto* floorCollider = floor->AddComponent<BoxCollider2D>();
    floorCollider->setSize({10, 1});
    GameObject* other = GameObject::Create("Other");
    // Spans x from 2.5 to 3.5, out of the way of the box falling at x = 0.
    other->transform().setPosition({3, 0});
    other->AddComponent<BoxCollider2D>();
    GameObject* box = GameObject::Create("Box");
    box->transform().setPosition({0, 2});
    box->AddComponent<Rigidbody2D>();
    auto* boxCollider = box->AddComponent<BoxCollider2D>();

    Physics2D::IgnoreCollision(*boxCollider, *floorCollider);
    // Asked from both sides, since the contact filter may start from either collider.
    EXPECT_TRUE(boxCollider->Ignores(*floorCollider));
    EXPECT_TRUE(floorCollider->Ignores(*boxCollider));
    Frames(50, 0.02f);
    EXPECT_LT(box->transform().position().y, -1.0f) << "fell through the ignored floor";

    Physics2D::IgnoreCollision(*boxCollider, *floorCollider, false);
    box->transform().setPosition({0, 0.5f});
    Frames(50, 0.02f);
    EXPECT_GT(box->transform().position().y, 0.9f) << "the floor holds it again";
    // A collider that was never named in a call must not be affected.
    EXPECT_FALSE(boxCollider->Ignores(*other->GetComponent<BoxCollider2D>()));
}

}  // namespace
}  // namespace engine
