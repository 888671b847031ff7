/*
 * Runs hinges and welds in a live scene and checks where the bodies end up. Each test places
 * boxes, adds joints, steps frames of one physics step each and then reads transforms, joint
 * angles or the log. Since joints are built just before a step, settings made ahead of the first
 * Frames call act together. Besides motion, the tests cover a connected body that is destroyed,
 * collision between joined bodies and the rigidbody a joint adds for itself.
 */
#include "engine/physics/joint2d.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/fixed_joint2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// One fixed step a frame, so each frame moves the world exactly once.
constexpr float kStep = 0.02f;

class JointTest : public RuntimeTest {
protected:
    // Returns the rigidbody, from which tests reach the object and add joints to it.
    Rigidbody2D* Box(const std::string& name, Vector2 at, Vector2 size = {1, 1}) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(at);
        auto* rb = go->AddComponent<Rigidbody2D>();
        go->AddComponent<BoxCollider2D>()->setSize(size);
        return rb;
    }
    // A rod as the stages have it: an axle carries the joint, connected to the rod.
    Rigidbody2D* Axle(Vector2 at) {
        Rigidbody2D* axle = Box("axle", at, {0.2f, 0.2f});
        // Kinematic, so neither gravity nor the rod's pull moves the axle.
        axle->setIsKinematic(true);
        return axle;
    }
};

TEST_F(JointTest, AHingedBoxSwingsAboutItsAnchorAndAWeldedOneHolds) {
    for (bool hinge : {true, false}) {
        Rigidbody2D* box = Box(hinge ? "hinged" : "welded", {hinge ? 0.0f : 5.0f, 0});
        // The cast gives both branches of the conditional a common pointer type.
        Joint2D* joint = hinge ? static_cast<Joint2D*>(box->gameObject().AddComponent<HingeJoint2D>())
                               : box->gameObject().AddComponent<FixedJoint2D>();
        // The top left corner of a unit box. No connected body is set, so the joint holds that
        // corner to the world.
        joint->setAnchor({-0.5f, 0.5f});
    }
    // 50 steps of 0.02 make one second of simulated time.
    Frames(50, kStep);
    Transform& hinged = GameObject::Find("hinged")->transform();
    Transform& welded = GameObject::Find("welded")->transform();
    // The centre of mass lies to the right of the pinned corner, so gravity turns the box
    // clockwise, which is negative.
    EXPECT_LT(hinged.rotation(), -20.0f);
    // However far the box has swung, its pinned corner must still be where it began, at (-0.5,
    // 0.5).
    Vector2 corner = hinged.TransformPoint({-0.5f, 0.5f});
    EXPECT_NEAR(corner.x, -0.5f, 0.01f);
    EXPECT_NEAR(corner.y, 0.5f, 0.01f);
    EXPECT_NEAR(welded.rotation(), 0.0f, 0.05f);
    EXPECT_NEAR(welded.position().x, 5.0f, 0.01f);
    EXPECT_NEAR(welded.position().y, 0.0f, 0.01f);
}

TEST_F(JointTest, RodsOnAxlesSwingWhenHingedAndHoldWhenFixed) {
    for (bool hinge : {true, false}) {
        // The two setups stand ten units apart so that they don't touch.
        float x = hinge ? 0.0f : 10.0f;
        Rigidbody2D* axle = Axle({x, 0});
        Rigidbody2D* rod = Box(hinge ? "hinged" : "fixed", {x + 1.0f, 0}, {3, 0.2f});
        Joint2D* joint = hinge ? static_cast<Joint2D*>(axle->gameObject().AddComponent<HingeJoint2D>())
                               : axle->gameObject().AddComponent<FixedJoint2D>();
        // Auto-configuration runs inside this call, so the anchor can be checked before any frame
        // has passed.
        joint->setConnectedBody(rod);
        // The rod's point under the axle, fixed from now on.
        EXPECT_NEAR(joint->connectedAnchor().x, -1.0f, 1e-5f);
        // Freezes the anchor at (-1, 0). Left on, the build would work it out again after the move
        // below and the rod would stay where it was put.
        joint->setAutoConfigureConnectedAnchor(false);
        rod->transform().setPosition({x + 1.5f, 0});
        EXPECT_NEAR(joint->connectedAnchor().x, -1.0f, 1e-5f);
    }
    Frames(60, kStep);
    Transform& hinged = GameObject::Find("hinged")->transform();
    Transform& fixed = GameObject::Find("fixed")->transform();
    // Pinned 1.5 m from its centre, the hinged rod hangs down from the axle.
    EXPECT_LT(hinged.rotation(), -30.0f);
    // The rod's frozen anchor must have been pulled onto the axle at the origin.
    Vector2 pin = hinged.TransformPoint({-1.0f, 0});
    EXPECT_NEAR(pin.x, 0.0f, 0.02f);
    EXPECT_NEAR(pin.y, 0.0f, 0.02f);
    // Moved away after the anchor was fixed, the rod is drawn back until that point is on the axle.
    EXPECT_NEAR(fixed.rotation(), 0.0f, 0.1f);
    // The axle is at x = 10 and the rod's anchor is 1 left of its centre, so the centre settles at
    // 11, back from 11.5.
    EXPECT_NEAR(fixed.position().x, 11.0f, 0.02f);
}

TEST_F(JointTest, MotorsTurnWhatTheyCarry) {
    Rigidbody2D* driven = Box("driven", {0, 0});
    // Without gravity the motor alone turns the box.
    driven->setGravityScale(0.0f);
    auto* hinge = driven->gameObject().AddComponent<HingeJoint2D>();
    hinge->setUseMotor(true);
    hinge->setMotor({90.0f, 10000.0f});
    // A spinning axle turns a rod welded to it.
    Rigidbody2D* axle = Axle({10, 0});
    Rigidbody2D* rod = Box("rod", {11, 0}, {3, 0.2f});
    axle->gameObject().AddComponent<FixedJoint2D>()->setConnectedBody(rod);
    axle->setAngularVelocity(-90.0f);
    Frames(50, kStep);
    // 90 degrees per second for 50 steps of 0.02 gives 90 degrees. The box began unrotated and is
    // joined to the world, so the joint angle matches the rotation.
    EXPECT_NEAR(driven->transform().rotation(), 90.0f, 2.0f);
    EXPECT_NEAR(hinge->jointAngle(), 90.0f, 2.0f);
    EXPECT_NEAR(rod->transform().rotation(), -90.0f, 3.0f);
    // The rod's centre starts 1 to the right of the axle; a quarter turn clockwise carries it to 1
    // below.
    EXPECT_NEAR(rod->transform().position().y, -1.0f, 0.05f);
}

TEST_F(JointTest, AJointToADestroyedBodyGoesAwayWithALogLine) {
    for (const char* name : {"HingeJoint2D", "FixedJoint2D"}) {
        Rigidbody2D* axle = Axle({0, 0});
        Rigidbody2D* rod = Box("rod", {1, 0}, {3, 0.2f});
        Joint2D* joint = std::string(name) == "HingeJoint2D"
                             ? static_cast<Joint2D*>(axle->gameObject().AddComponent<HingeJoint2D>())
                             : axle->gameObject().AddComponent<FixedJoint2D>();
        joint->setConnectedBody(rod);
        // Lets the Box2D joint be made first, so the rod is lost from a live joint.
        Frames(5, kStep);
        // Opened before the rod is destroyed, so that the warning is caught whenever it comes.
        LogCapture log;
        Destroy(&rod->gameObject());
        Frames(5, kStep);
        EXPECT_TRUE(log.Contains(std::string(name) +
                                 " on axle: its connected body was destroyed; the joint is removed"))
            << name;
        // Asks for the base type, so either kind of joint would be found if it were still there.
        EXPECT_EQ(axle->gameObject().GetComponent<Joint2D>(), nullptr);
        // Clears the axle away before the next pass sets up its own at the same spot.
        Destroy(&axle->gameObject());
        Frames(1, kStep);
    }
}

TEST_F(JointTest, AConnectedBodyDestroyedBeforeTheJointIsMadeIsHandledToo) {
    Rigidbody2D* axle = Axle({0, 0});
    Rigidbody2D* rod = Box("rod", {1, 0});
    auto* joint = axle->gameObject().AddComponent<HingeJoint2D>();
    joint->setConnectedBody(rod);
    // No frame has run, so the loss must be noticed without any Box2D joint to report it.
    Destroy(&rod->gameObject());
    LogCapture log;
    Frames(3, kStep);
    // Three frames but one line: connected_ is cleared with the first warning.
    EXPECT_EQ(log.Count("HingeJoint2D on axle: its connected body was destroyed; the joint is removed"), 1);
}

TEST_F(JointTest, ConnectedBodiesCollideOnlyWhenAsked) {
    for (bool collide : {false, true}) {
        float x = collide ? 10.0f : 0.0f;
        Rigidbody2D* floor = Box(collide ? "floorB" : "floorA", {x, 0}, {4, 1});
        floor->setIsKinematic(true);
        // Overlapping the floor by half its height, held to it by a hinge at its own centre.
        Rigidbody2D* box = Box(collide ? "boxB" : "boxA", {x + 1, 0.5f});
        // With gravity off, contact with the floor is what can turn the box.
        box->setGravityScale(0.0f);
        auto* hinge = floor->gameObject().AddComponent<HingeJoint2D>();
        // The floor's local (1, 0.5) is the box's centre, so the hinge itself starts with nothing
        // to correct.
        hinge->setAnchor({1, 0.5f});
        hinge->setConnectedBody(box);
        hinge->setEnableCollision(collide);
    }
    Frames(30, kStep);
    // Without collision nothing pushes on the box, so it keeps its angle despite the overlap.
    EXPECT_NEAR(GameObject::Find("boxA")->transform().rotation(), 0.0f, 0.1f);
    // Pushed out of the floor, it can only turn about its pin.
    EXPECT_GT(std::fabs(GameObject::Find("boxB")->transform().rotation()), 1.0f);
}

TEST_F(JointTest, AddsTheRigidbodyItNeedsAndDescribesItself) {
    GameObject* go = GameObject::Create("bare");
    auto* hinge = go->AddComponent<HingeJoint2D>();
    // Checked with no frame in between: adding the joint must bring the rigidbody at once.
    EXPECT_NE(go->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(hinge->attachedRigidbody(), go->GetComponent<Rigidbody2D>());
    hinge->setMotor({30.0f, 500.0f});
    nlohmann::json fields;
    hinge->Describe(fields);
    // Joined to the world, the field is present and holds a JSON null.
    EXPECT_EQ(fields["connectedBody"], nullptr);
    EXPECT_EQ(fields["motorSpeed"], 30.0f);
    EXPECT_EQ(fields["autoConfigureConnectedAnchor"], true);
}

}  // namespace
}  // namespace engine
