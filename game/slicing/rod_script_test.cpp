/*
 * Checks how rods are held by axles, before and after a cut, and what shadow they cast. The
 * fixture builds axles, whole rods and cut pieces in a live runtime, lets frames pass so that
 * physics and the trigger callbacks run, and then reads the joints back from the axle's object.
 * Rods made by Rod get their axles directly, while those made by Piece must find theirs by
 * touching them. The parameterised suite joins the two halves of that story by cutting a pinned
 * rod with the real slicer.
 */
#include "game/slicing/rod_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/fixed_joint2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/slicing/cleaver2d.hpp"
#include "game/slicing/rod_rotation.hpp"
#include "game/slicing/rod_shadow.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;

class RodScriptTest : public engine::RuntimeTest {
protected:
    // A rod measures its search for axles by the frame it was made in, so one frame of kTestFrame
    // length runs before a test makes anything.
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        runtime.Frame(engine::kTestFrame);
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    // An axle: a body that does not move, with a small trigger that rod pieces find it by.
    engine::Rigidbody2D* Axle(Vector2 position, bool motor) {
        GameObject* axle = GameObject::Create(motor ? "Motor" : "Axle");
        axle->transform().setLocalPosition(position);
        auto* body = axle->AddComponent<engine::Rigidbody2D>();
        body->setIsKinematic(true);
        auto* trigger = axle->AddComponent<engine::CircleCollider2D>();
        trigger->setRadius(0.1f);
        trigger->setIsTrigger(true);
        if (motor) {
            axle->AddComponent<RodRotation>();
        }
        return body;
    }

    // A rod of 6 by 0.5 lying along x, pinned to the given axles.
    GameObject* Rod(Vector2 position, std::vector<engine::Ref<engine::Rigidbody2D>> axles,
                    bool withoutShadow = false) {
        // The build holds Awake back until EndBuild. Without it the rod would wake inside
        // AddComponent, before its axles and its shadow setting are filled in.
        runtime.BeginBuild();
        GameObject* rod = GameObject::Create("Rod");
        rod->transform().setLocalPosition(position);
        rod->AddComponent<engine::Rigidbody2D>();
        rod->AddComponent<engine::BoxCollider2D>()->setSize({6.0f, 0.5f});
        rod->AddComponent<engine::SpriteRenderer>()->setSortingOrder(4);
        auto* script = rod->AddComponent<RodScript>();
        script->AxisRigs = std::move(axles);
        script->WithoutShadow = withoutShadow;
        runtime.EndBuild();
        return rod;
    }

    // A piece as a cut leaves it: no axles of its own yet, the cut rod's as candidates.
    RodScript* Piece(Vector2 position, engine::Rigidbody2D* candidate) {
        GameObject* piece = GameObject::Create("Piece");
        piece->transform().setLocalPosition(position);
        // Without gravity the piece stays where the test puts it, so whether it touches an axle
        // depends on its position alone.
        piece->AddComponent<engine::Rigidbody2D>()->setGravityScale(0.0f);
        piece->AddComponent<engine::BoxCollider2D>()->setSize({1.0f, 0.5f});
        auto* script = piece->AddComponent<RodScript>();
        script->CandidateAxisRigs = {candidate};
        return script;
    }

    // Joints sit on the axle's object and name the rod as their connected body, so the search
    // starts at the axle. Comparing objects leaves out joints that hold other rods, and a joint
    // with no connected body is skipped.
    template <class Joint>
    static std::vector<Joint*> JointsTo(const engine::Rigidbody2D& axle, const GameObject& rod) {
        std::vector<Joint*> found;
        for (Joint* joint : axle.gameObject().GetComponents<Joint>()) {
            if (joint->connectedBody() && &joint->connectedBody()->gameObject() == &rod) {
                found.push_back(joint);
            }
        }
        return found;
    }
};

TEST_F(RodScriptTest, MakeJointHingesPlainAxlesWeldsMotorsAndSkipsEmptyEntries) {
    engine::Rigidbody2D* plain = Axle({-2, 0}, false);
    engine::Rigidbody2D* motor = Axle({2, 0}, true);
    // The reference outlives its axle: after Destroy and a frame it stays in the list as an empty
    // entry, which MakeJoint has to pass over.
    engine::Ref<engine::Rigidbody2D> gone = Axle({0, 0}, false);
    engine::Destroy(&gone->gameObject());
    Frames(1);

    GameObject* rod = Rod({0, 0}, {plain, gone, motor});
    Frames(30);

    // The rod lies unturned at the origin, so an axle's world position is also its anchor in the
    // rod's frame: (-2, 0) for the hinge and (2, 0) for the weld.
    const auto hinges = JointsTo<engine::HingeJoint2D>(*plain, *rod);
    ASSERT_EQ(hinges.size(), 1u);
    EXPECT_FALSE(hinges[0]->autoConfigureConnectedAnchor());
    EXPECT_EQ(hinges[0]->connectedAnchor(), Vector2(-2, 0));
    EXPECT_TRUE(JointsTo<engine::FixedJoint2D>(*plain, *rod).empty());
    const auto welds = JointsTo<engine::FixedJoint2D>(*motor, *rod);
    ASSERT_EQ(welds.size(), 1u);
    EXPECT_EQ(welds[0]->connectedAnchor(), Vector2(2, 0));
    EXPECT_TRUE(JointsTo<engine::HingeJoint2D>(*motor, *rod).empty());
    // Held at both ends, the rod has not sagged.
    EXPECT_NEAR(rod->transform().position().y, 0.0f, 0.01f);
}

// The pin is 2 units left of the rod's centre, so gravity turns the rod about it. The centre must
// sink while the rod's own point (-2, 0) stays at the axle.
TEST_F(RodScriptTest, HingedRodSwingsAboutItsAxleAndStaysPinned) {
    engine::Rigidbody2D* plain = Axle({-2, 0}, false);
    GameObject* rod = Rod({0, 0}, {plain});

    Frames(60);

    const Vector2 pin = rod->transform().TransformPoint({-2, 0});
    EXPECT_NEAR(pin.x, -2.0f, 0.02f);
    EXPECT_NEAR(pin.y, 0.0f, 0.02f);
    EXPECT_LT(rod->transform().position().y, -0.5f);
}

TEST_F(RodScriptTest, ShadowFollowsTheColliderOutlineJustBelowTheRod) {
    GameObject* rod = Rod({0, 0}, {});

    const auto* shadow = rod->GetComponent<RodShadow>();
    ASSERT_NE(shadow, nullptr);
    // Half of 6 by 0.5 is 3 by 0.25, with the corners running counter-clockwise from the lower
    // left. The shadow's order is the sprite's 4 less one.
    const std::vector<Vector2> box{{-3, -0.25f}, {3, -0.25f}, {3, 0.25f}, {-3, 0.25f}};
    EXPECT_EQ(shadow->outline(), box);
    EXPECT_EQ(shadow->sortingOrder(), 3);
    EXPECT_FALSE(shadow->bounds().width == 0.0f);

    // Joining again must not add a second shadow.
    rod->GetComponent<RodScript>()->MakeJoint();
    EXPECT_EQ(rod->GetComponents<RodShadow>().size(), 1u);
}

TEST_F(RodScriptTest, RodWithoutShadowCastsNone) {
    GameObject* rod = Rod({0, 0}, {}, true);

    EXPECT_EQ(rod->GetComponent<RodShadow>(), nullptr);
}

struct AxleCase {
    const char* name;
    bool motor;
};

class RodScriptCuts : public RodScriptTest, public ::testing::WithParamInterface<AxleCase> {};

// The cut runs along x = 0, so the left half spans -3 to 0 and still covers the axle at -2, while
// the right half has nothing to hold it. The left half has to find the axle through its trigger
// and get the same kind of joint the whole rod had.
TEST_P(RodScriptCuts, PieceCoveringTheAxleStaysOnItAndTheOtherFalls) {
    engine::Rigidbody2D* axle = Axle({-2, 0}, GetParam().motor);
    Rod({0, 0}, {axle});
    Frames(1);
    std::vector<Cleaver2DSliceInfo> records;
    // The capture starts just before the cut, so a physics warning about a joint whose body is
    // gone would show up as an extra line.
    engine::LogCapture log;

    Cleaver2D::SliceAllSprites({0, -3, 0}, {0, 3, 0}, true, records);
    Frames(60);

    // The cut rod takes its joint with it; no joint is left holding a body that is gone.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"currentCanFly = false"});
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].ChildObjects().size(), 2u);
    GameObject* pinned = records[0].ChildObjects()[0].get();
    GameObject* loose = records[0].ChildObjects()[1].get();
    // The order of the two pieces in the record is not relied on: after 60 frames the higher one
    // is taken to be the one that is held.
    if (pinned->transform().position().y < loose->transform().position().y) {
        std::swap(pinned, loose);
    }
    const size_t hinges = JointsTo<engine::HingeJoint2D>(*axle, *pinned).size();
    const size_t welds = JointsTo<engine::FixedJoint2D>(*axle, *pinned).size();
    EXPECT_EQ(hinges, GetParam().motor ? 0u : 1u);
    EXPECT_EQ(welds, GetParam().motor ? 1u : 0u);
    // Joined where it lay when it first touched the axle, after the two halves pushed apart.
    const Vector2 pin = pinned->transform().TransformPoint({-2, 0});
    EXPECT_NEAR(pin.x, -2.0f, 0.15f);
    EXPECT_NEAR(pin.y, 0.0f, 0.15f);
    EXPECT_TRUE(JointsTo<engine::HingeJoint2D>(*axle, *loose).empty());
    EXPECT_TRUE(JointsTo<engine::FixedJoint2D>(*axle, *loose).empty());
    EXPECT_LT(loose->transform().position().y, -1.0f);
}

// The last argument names the cases Plain and Motor instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Axles, RodScriptCuts,
                         ::testing::Values(AxleCase{"Plain", false}, AxleCase{"Motor", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Twelve frames use up the ten-frame search while the piece is 10 units away. Put on the axle
// afterwards, it overlaps the trigger for ten more frames and must still stay free.
TEST_F(RodScriptTest, PieceThatTouchesItsAxleOnlyAfterTenFramesIsNotJoined) {
    engine::Rigidbody2D* axle = Axle({0, 0}, false);
    RodScript* piece = Piece({10, 0}, axle);
    Frames(12);

    piece->transform().setLocalPosition({0, 0, 0});
    Frames(10);

    EXPECT_TRUE(piece->AxisRigs.empty());
    EXPECT_FALSE(piece->axisCheckEnable);
    EXPECT_TRUE(axle->gameObject().GetComponents<engine::Joint2D>().empty());
}

TEST_F(RodScriptTest, PieceTouchedByItsAxleInManyWaysIsJoinedOnce) {
    engine::Rigidbody2D* axle = Axle({0, 0}, false);
    // A second trigger on the same axle reports the same body again in every step.
    auto* second = axle->gameObject().AddComponent<engine::CircleCollider2D>();
    // The second circle spans x from 0.1 to 0.3, inside the piece's half width of 0.5, so both
    // triggers overlap the piece at once.
    second->setRadius(0.1f);
    second->setOffset({0.2f, 0});
    second->setIsTrigger(true);
    RodScript* piece = Piece({0, 0}, axle);

    Frames(10);

    ASSERT_EQ(piece->AxisRigs.size(), 1u);
    EXPECT_EQ(piece->AxisRigs[0].get(), axle);
    EXPECT_EQ(JointsTo<engine::HingeJoint2D>(*axle, piece->gameObject()).size(), 1u);
}

// The piece lies right on the stranger, while its only candidate is 5 units off and out of reach.
// Touching a body is not enough: it must also be on the list.
TEST_F(RodScriptTest, BodiesThatAreNotCandidatesAreNeverJoined) {
    engine::Rigidbody2D* candidate = Axle({5, 0}, false);
    engine::Rigidbody2D* stranger = Axle({0, 0}, false);
    RodScript* piece = Piece({0, 0}, candidate);

    Frames(10);

    EXPECT_TRUE(piece->AxisRigs.empty());
    EXPECT_TRUE(stranger->gameObject().GetComponents<engine::Joint2D>().empty());
}

}  // namespace
}  // namespace game
