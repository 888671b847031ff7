/*
 * Runs rigid bodies in a real runtime and checks the results on the component, its transform and
 * the Box2D body behind it. Tests usually build a body with the shared Box helper, set its
 * properties, advance whole steps through Frames and then read the pose back. The mass and falling
 * tests take their inputs from tables of named cases, while the others stage one situation each.
 * Expected values come from simple mechanics over a step of 0.02 s, so 50 frames stand for one
 * second.
 */
#include "engine/physics/rigidbody2d.hpp"

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// One fixed step a frame, so each frame moves the world exactly once.
constexpr float kStep = 0.02f;

class RigidbodyTest : public RuntimeTest {
protected:
    // The object is placed before the body is added, so the body starts at that pose. The default
    // size gives an area of 1 and the mass stays at its default of 1, which the worked numbers in
    // the tests rely on.
    Rigidbody2D* Box(Vector2 at, Vector2 size = {1, 1}) {
        GameObject* go = GameObject::Create("Box");
        go->transform().setPosition(at);
        auto* rb = go->AddComponent<Rigidbody2D>();
        go->AddComponent<BoxCollider2D>()->setSize(size);
        return rb;
    }
};

// A plain function pointer holds the shape builder, so the lambdas in the table must not capture
// anything.
struct MassCase {
    std::string name;
    float mass;
    void (*build)(GameObject&);
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const MassCase& c, std::ostream* os) {
    *os << c.name;
}

class RigidbodyMass : public RigidbodyTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(RigidbodyMass, IsExactlyWhatWasSetWhateverTheArea) {
    GameObject* go = GameObject::Create("Body");
    auto* rb = go->AddComponent<Rigidbody2D>();
    // Colliders are added after the body and before the mass is set, so setMass has to spread the
    // value over shapes that are already attached.
    GetParam().build(*go);
    rb->setMass(GetParam().mass);
    EXPECT_FLOAT_EQ(rb->body()->GetMass(), GetParam().mass);
    // Changing the shape keeps the mass.
    go->transform().setLocalScale({3, 3, 1});
    // The scale makes each area nine times larger and the offset moves each shape off the origin.
    // A mass derived from a fixed density would change here.
    for (Collider2D* c : go->GetComponents<Collider2D>()) c->setOffset({0.5f, 0});
    EXPECT_FLOAT_EQ(rb->body()->GetMass(), GetParam().mass);
    // Box2D will not turn a body with zero rotational inertia under torque, so a correct mass
    // alone is not enough.
    EXPECT_GT(rb->body()->GetInertia(), 0.0f);
}

// The last argument turns each case name into part of the test name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RigidbodyMass,
    ::testing::Values(MassCase{"unit_box", 3.0f, [](GameObject& go) { go.AddComponent<BoxCollider2D>(); }},
                      MassCase{"wide_box", 3.0f,
                               [](GameObject& go) {
                                   go.AddComponent<BoxCollider2D>()->setSize({8, 2});
                               }},
                      MassCase{"small_circle", 0.25f,
                               [](GameObject& go) { go.AddComponent<CircleCollider2D>()->setRadius(0.05f); }},
                      MassCase{"concave_polygon", 7.0f,
                               [](GameObject& go) {
                                   // An L of area 2 x 1 + 1 x 2 = 4. Box2D polygons are convex, so
                                   // this outline cannot be a single polygon shape.
                                   go.AddComponent<PolygonCollider2D>()->setPoints(
                                       {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
                               }},
                      MassCase{"box_and_circle", 2.0f,
                               [](GameObject& go) {
                                   go.AddComponent<BoxCollider2D>();
                                   go.AddComponent<CircleCollider2D>()->setOffset({2, 0});
                               }}),
    [](const auto& info) { return info.param.name; });

// With a total mass of 1 the boxes weigh 0.1 and 0.9, so the centre lies at 0.1 x 0 + 0.9 x 4 =
// 3.6.
TEST_F(RigidbodyTest, MassIsSharedByAreaSoTheCentreFollowsTheBiggerShape) {
    Rigidbody2D* rb = Box({0, 0}, {1, 1});
    auto* big = rb->gameObject().AddComponent<BoxCollider2D>();
    big->setSize({3, 3});
    big->setOffset({4, 0});
    // Areas 1 and 9: the centre sits 9/10 of the way to the big box.
    EXPECT_NEAR(rb->body()->GetLocalCenter().x, 3.6f, 1e-4f);
}

struct FallCase {
    std::string name;
    bool kinematic;
    bool isStatic;
    float gravityScale;
    bool falls;
};

void PrintTo(const FallCase& c, std::ostream* os) {
    *os << c.name;
}

class RigidbodyFalling : public RigidbodyTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(RigidbodyFalling, OnlyDynamicBodiesWithGravityFall) {
    Rigidbody2D* rb = Box({0, 10});
    // The static flag belongs to the game object, not the body, and is set after the body exists,
    // so the body has to pick up the change.
    rb->gameObject().setStatic(GetParam().isStatic);
    rb->setIsKinematic(GetParam().kinematic);
    rb->setGravityScale(GetParam().gravityScale);
    Frames(50, kStep);
    float y = rb->transform().position().y;
    // Box2D updates velocity before position, so 50 steps at full gravity fall 9.81 x 0.02² x (50
    // x 51 / 2) = 5.00 rather than the ideal 4.905. The tolerance of 0.15 covers that gap.
    if (GetParam().falls) {
        // One second of free fall under 9.81 m/s², give or take the integrator.
        EXPECT_NEAR(y, 10.0f - 0.5f * 9.81f * GetParam().gravityScale, 0.15f);
    } else {
        EXPECT_FLOAT_EQ(y, 10.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RigidbodyFalling,
                         ::testing::Values(FallCase{"dynamic", false, false, 1.0f, true},
                                           FallCase{"half_gravity", false, false, 0.5f, true},
                                           FallCase{"no_gravity", false, false, 0.0f, false},
                                           FallCase{"kinematic", true, false, 1.0f, false},
                                           FallCase{"static_object", false, true, 1.0f, false}),
                         [](const auto& info) { return info.param.name; });

// The centres start 1.5 apart and unit boxes touch at 1.0, so contact comes after 0.5 of travel.
// With the pusher at 2 the other box must be near 3; the bound of 2.9 leaves room for slight
// overlap in the solver.
TEST_F(RigidbodyTest, KinematicBodyKeepsItsVelocityAndPushesADynamicOne) {
    Rigidbody2D* pusher = Box({0, 0});
    pusher->setIsKinematic(true);
    pusher->setVelocity({2, 0});
    Rigidbody2D* pushed = Box({1.5f, 0});
    pushed->setGravityScale(0.0f);
    Frames(50, kStep);
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-3f);
    EXPECT_GT(pushed->transform().position().x, 2.9f);
}

TEST_F(RigidbodyTest, FollowsItsTransformWhenGameCodeMovesIt) {
    Rigidbody2D* rb = Box({0, 0});
    rb->setGravityScale(0.0f);
    // A first frame lets the body write its own pose into the transform, so the move below is told
    // apart from that written pose.
    Frames(1, kStep);
    rb->transform().setPosition({5, 6});
    rb->transform().setRotation(30.0f);
    Frames(1, kStep);
    EXPECT_NEAR(rb->body()->GetPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(rb->body()->GetPosition().y, 6.0f, 1e-5f);
    EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);
}

TEST_F(RigidbodyTest, WritesItsPoseIntoTheTransformUnderAParent) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().setPosition({10, 0});
    holder->transform().setRotation(90.0f);
    Rigidbody2D* rb = Box({10, 5});
    // The expected end point needs the world position (10, 5) to survive the new parent. Under the
    // 90 degree turn, motion along world x is motion along the parent's y axis, so writing world
    // values as local ones would fail.
    rb->transform().SetParent(&holder->transform());
    rb->setVelocity({1, 0});
    rb->setGravityScale(0.0f);
    Frames(50, kStep);
    Vector3 p = rb->transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-3f);
    EXPECT_NEAR(p.y, 5.0f, 1e-3f);
}

TEST_F(RigidbodyTest, FrozenRotationKeepsAnOffCentreHitFromTurningIt) {
    // The unfrozen pass is the control: it proves that the same hit does turn the box.
    for (bool freeze : {false, true}) {
        Rigidbody2D* rb = Box({0, 0}, {2, 1});
        rb->setGravityScale(0.0f);
        rb->setFreezeRotation(freeze);
        // The point is on the right edge, one unit from the centre, so the upward impulse of 5
        // gives a positive turn. With inertia (2² + 1²) / 12 = 0.417 that is about 12 radians per
        // second.
        rb->AddForceAtPosition({0, 5}, {1, 0}, ForceMode2D::Impulse);
        Frames(10, kStep);
        if (freeze) {
            EXPECT_FLOAT_EQ(rb->rotation(), 0.0f);
            EXPECT_FLOAT_EQ(rb->body()->GetMass(), 1.0f);
        } else {
            EXPECT_GT(rb->rotation(), 1.0f);
        }
        // Both passes use the same spot, so the first box must be gone before the second one
        // appears or the two would collide.
        Destroy(&rb->gameObject());
        Frames(1, kStep);
    }
}

TEST_F(RigidbodyTest, AngularVelocityIsInDegreesPerSecond) {
    Rigidbody2D* rb = Box({0, 0});
    rb->setGravityScale(0.0f);
    // The default angular drag of 0.05 would cost about two degrees over the second, more than the
    // tolerance allows.
    rb->setAngularDrag(0.0f);
    rb->setAngularVelocity(90.0f);
    Frames(50, kStep);
    EXPECT_NEAR(rb->transform().rotation(), 90.0f, 0.5f);
}

TEST_F(RigidbodyTest, DragSlowsTheBody) {
    Rigidbody2D* free = Box({0, 0});
    Rigidbody2D* damped = Box({0, 5});
    for (Rigidbody2D* rb : {free, damped}) {
        rb->setGravityScale(0.0f);
        rb->setVelocity({4, 0});
    }
    // Box2D scales velocity by 1 / (1 + 0.02 x 2) in each step, so after 25 steps 4 has dropped to
    // about 1.5. The free body has no drag and must keep its speed.
    damped->setDrag(2.0f);
    Frames(25, kStep);
    EXPECT_FLOAT_EQ(free->velocity().x, 4.0f);
    EXPECT_LT(damped->velocity().x, 2.0f);
}

TEST_F(RigidbodyTest, ForceAndImpulseFollowNewtonsLaw) {
    Rigidbody2D* pushed = Box({0, 0});
    Rigidbody2D* kicked = Box({0, 5});
    for (Rigidbody2D* rb : {pushed, kicked}) {
        rb->setGravityScale(0.0f);
        rb->setMass(2.0f);
    }
    // A force acts for the length of the step: 10 / 2 x 0.02 = 0.1. The impulse ignores the step
    // length and gives 10 / 2 = 5 at once.
    pushed->AddForce({10, 0});
    kicked->AddForce({10, 0}, ForceMode2D::Impulse);
    Frames(1, kStep);
    EXPECT_NEAR(pushed->velocity().x, 10.0f / 2.0f * kStep, 1e-5f);
    EXPECT_NEAR(kicked->velocity().x, 5.0f, 1e-5f);
}

TEST_F(RigidbodyTest, MovePositionOfAKinematicBodyArrivesInOneStepWithoutKeepingSpeed) {
    Rigidbody2D* rb = Box({0, 0});
    rb->setIsKinematic(true);
    // The distance is about 1.8, below Box2D's limit of 2 units a step, and 45 degrees is below
    // its limit of a quarter turn, so this move can be a sweep.
    rb->MovePosition({1, 1.5f});
    rb->MoveRotation(45.0f);
    Frames(1, kStep);
    EXPECT_NEAR(rb->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->transform().position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(rb->transform().rotation(), 45.0f, 1e-2f);
    // Sweeping 1 by 1.5 units in 0.02 s takes a velocity of (50, 75). It must be put back to zero
    // afterwards, or the next five steps would carry the body past its target.
    EXPECT_EQ(rb->velocity(), Vector2::zero());
    Frames(5, kStep);
    EXPECT_NEAR(rb->transform().position().x, 1.0f, 1e-4f);
    // Farther than Box2D lets a body travel in one step: placed there instead.
    rb->MovePosition({10, 0});
    Frames(1, kStep);
    EXPECT_NEAR(rb->transform().position().x, 10.0f, 1e-4f);
}

TEST_F(RigidbodyTest, SleepModesDecideWhetherTheBodyStartsAwakeAndMayRest) {
    GameObject* asleep = GameObject::Create("Asleep");
    auto* rb = asleep->AddComponent<Rigidbody2D>();
    EXPECT_TRUE(rb->IsAwake());
    GameObject* later = GameObject::Create("Later");
    // The object is inactive while the sleep mode is set, so StartAsleep is already in place when
    // activation brings the body into play.
    later->SetActive(false);
    auto* lazy = later->AddComponent<Rigidbody2D>();
    lazy->setSleepMode(RigidbodySleepMode2D::StartAsleep);
    later->SetActive(true);
    EXPECT_FALSE(lazy->IsAwake());
    lazy->WakeUp();
    EXPECT_TRUE(lazy->IsAwake());
    rb->setSleepMode(RigidbodySleepMode2D::NeverSleep);
    rb->setGravityScale(0.0f);
    // Two seconds is well past the half second of stillness after which Box2D lets a body sleep.
    Frames(100, kStep);
    EXPECT_TRUE(rb->IsAwake());
}

TEST_F(RigidbodyTest, InterpolationDrawsBetweenSteps) {
    Rigidbody2D* rb = Box({0, 0});
    rb->setGravityScale(0.0f);
    rb->setVelocity({1, 0});
    rb->setInterpolation(RigidbodyInterpolation2D::Interpolate);
    Frames(2, kStep);
    // The drawn pose trails the last step by up to one step, moving smoothly in between.
    runtime.Frame(kStep * 0.5f);
    // Two steps have moved the body from 0.02 to 0.04. Half a step of time is left over, so the
    // drawn pose is halfway between them.
    EXPECT_NEAR(rb->transform().position().x, 0.03f, 1e-4f);
    runtime.Frame(kStep * 0.5f);
    // The second half completes a step to 0.06 with no time left over, so drawing starts again
    // from the previous pose, 0.04.
    EXPECT_NEAR(rb->transform().position().x, 0.04f, 1e-4f);
    runtime.Frame(kStep * 0.5f);
    EXPECT_NEAR(rb->transform().position().x, 0.05f, 1e-4f);
    // The body itself reports the stepped position, not the drawn one.
    EXPECT_NEAR(rb->position().x, 0.06f, 1e-4f);
}

TEST_F(RigidbodyTest, NonPositiveMassIsRefusedWithALogLine) {
    Rigidbody2D* rb = Box({0, 0});
    // Capture starts after the box is built, so the single line counted below comes from the
    // refused mass.
    LogCapture log;
    rb->setMass(0.0f);
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(RigidbodyTest, NonFinitePosesNeverReachBox2D) {
    GameObject* lost = GameObject::Create("Lost");
    // The bad position is set before the body is added, so it tests creation. The second half
    // tests a body that already has a good pose.
    lost->transform().setPosition({NAN, 0});
    LogCapture log;
    auto* rb = lost->AddComponent<Rigidbody2D>();
    lost->AddComponent<BoxCollider2D>();
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(rb->position(), Vector2::zero());
    Rigidbody2D* moved = Box({3, 4});
    Frames(1, kStep);
    moved->transform().setPosition({INFINITY, 0});
    Frames(1, kStep);
    // The body keeps its last good x and writes it back over the infinity. Gravity has been
    // lowering y, so only x is compared.
    EXPECT_NEAR(moved->transform().position().x, 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, RemovingTheBodyLeavesItsCollidersStatic) {
    Rigidbody2D* rb = Box({0, 5});
    Collider2D* box = rb->gameObject().GetComponent<Collider2D>();
    // This destroys the component and leaves the object and its collider alive.
    Destroy(rb);
    Frames(1, kStep);
    // The height is read after the removal frame because the box may still have fallen a little
    // during it.
    float y = box->transform().position().y;
    Frames(50, kStep);
    EXPECT_FLOAT_EQ(box->transform().position().y, y);
    EXPECT_EQ(box->fixtureCount(), 1);
    EXPECT_TRUE(box->OverlapPoint({0, y}));
}

TEST_F(RigidbodyTest, DescribesItsStateForSceneDumps) {
    Rigidbody2D* rb = Box({0, 0});
    rb->setMass(2.5f);
    rb->setVelocity({1, -2});
    nlohmann::json fields;
    rb->Describe(fields);
    // 2.5, 1 and -2 are exact in binary, so they compare equal as JSON numbers. No frame has run,
    // so gravity has not touched the velocity.
    EXPECT_EQ(fields["mass"], 2.5f);
    EXPECT_EQ(fields["kinematic"], false);
    EXPECT_EQ(fields["velocity"], nlohmann::json({1.0f, -2.0f}));
    for (const char* key : {"angularVelocity", "gravityScale", "drag", "angularDrag"})
        EXPECT_TRUE(fields.contains(key));
}

}  // namespace
}  // namespace engine
