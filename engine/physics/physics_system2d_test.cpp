/*
 * Runs small scenes through the runtime and checks which trigger and collision hooks are told, in
 * what order and with what data. Recorder components write their calls into one journal, which
 * PhysicsContacts empties before a test starts. Zone and Mover build a trigger pair, Frames
 * advances the world, and the journal is then compared with the expected lines, often with the
 * stays filtered out because their number depends on timing.
 */
#include "engine/physics/physics_system2d.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// One fixed step a frame, so each frame moves the world exactly once.
constexpr float kStep = 0.02f;

// Shared by all Recorders, so one list shows the order of calls across objects; a log kept per
// object could not show that the zone is told before the mover.
std::vector<std::string> journal;

// Hooks log first and act afterwards, so whatever a callback causes appears in the journal after
// the call that caused it.
class Recorder : public Behaviour {
public:
    std::function<void(const Collision2D&)> onCollision;
    std::function<void(Collider2D&)> onTriggerEnter;
    std::vector<Collision2D> collisions;

    void OnCollisionEnter2D(const Collision2D& collision) override {
        journal.push_back(gameObject().name() + ".CollisionEnter(" + collision.gameObject().name() + ")");
        collisions.push_back(collision);
        if (onCollision) onCollision(collision);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        journal.push_back(gameObject().name() + ".Enter(" + other.gameObject().name() + ")");
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay2D(Collider2D& other) override {
        journal.push_back(gameObject().name() + ".Stay(" + other.gameObject().name() + ")");
    }
    void OnTriggerExit2D(Collider2D& other) override {
        journal.push_back(gameObject().name() + ".Exit(" + other.gameObject().name() + ")");
    }
};

class PhysicsContacts : public RuntimeTest {
protected:
    void SetUp() override { journal.clear(); }
    // A static trigger square of side 2 at the origin.
    Recorder* Zone() {
        GameObject* zone = GameObject::Create("zone");
        zone->AddComponent<BoxCollider2D>()->setSize({2, 2});
        zone->GetComponent<BoxCollider2D>()->setIsTrigger(true);
        return zone->AddComponent<Recorder>();
    }
    // Gravity is off, so the mover keeps to a straight line: from x = -3 at 5 m/s it covers 0.1 m
    // a step and 6 m in 60 frames, which carries it right through the zone.
    Recorder* Mover(Vector2 at, Vector2 velocity) {
        GameObject* mover = GameObject::Create("mover");
        mover->transform().setPosition(at);
        auto* rb = mover->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0.0f);
        rb->setVelocity(velocity);
        mover->AddComponent<CircleCollider2D>()->setRadius(0.25f);
        return mover->AddComponent<Recorder>();
    }
    // Drops lines that contain the needle anywhere, object names included, and keeps the others in
    // order.
    static std::vector<std::string> Without(const std::string& needle) {
        std::vector<std::string> kept;
        for (const std::string& line : journal) {
            if (line.find(needle) == std::string::npos) kept.push_back(line);
        }
        return kept;
    }
};

TEST_F(PhysicsContacts, TriggerTellsEnterThenStayThenExitToBothObjects) {
    Zone();
    Mover({-3, 0}, {5, 0});
    Frames(60, kStep);
    EXPECT_EQ(Without("Stay"), (std::vector<std::string>{"zone.Enter(mover)", "mover.Enter(zone)",
                                                         "zone.Exit(mover)", "mover.Exit(zone)"}));
    // Stays come in pairs, one per step, between the enter and the exit.
    ASSERT_GE(journal.size(), 8u);
    EXPECT_EQ(journal[2], "zone.Stay(mover)");
    EXPECT_EQ(journal[3], "mover.Stay(zone)");
    // Two enters and two exits are not stays: 52 lines would leave 48, that is 24 pairs. The size
    // check above keeps the unsigned subtraction from wrapping.
    size_t stays = journal.size() - 4;
    EXPECT_EQ(stays % 2, 0u);
    // About 2.5 m of overlap at 5 m/s, 0.02 s a step.
    EXPECT_NEAR(static_cast<double>(stays / 2), 24.0, 2.0);
    EXPECT_EQ(journal[journal.size() - 2], "zone.Exit(mover)");
}

// One way for a pair to end without moving apart: leave runs while the mover rests inside the
// zone, and told lists the lines expected from then on, stays aside.
struct LeaveCase {
    std::string name;
    std::function<void(Recorder& zone, Recorder& mover)> leave;
    std::vector<std::string> told;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a case instead of the
// raw bytes of the struct.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerLeaving : public PhysicsContacts, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeaving, TellsExitWhenAColliderGoesAwayWhileInside) {
    Recorder* zone = Zone();
    Recorder* mover = Mover({0, 0}, {0, 0});
    Frames(3, kStep);
    // Discards the enters and first stays, so the comparison sees just what leaving caused. As it
    // is exact, a second enter or a repeated exit would fail too.
    journal.clear();
    GetParam().leave(*zone, *mover);
    Frames(3, kStep);
    EXPECT_EQ(Without("Stay"), GetParam().told);
}

// An object that is destroyed or deactivated is not told of the exit, just the one that remains;
// when only a collider or the body goes, both objects are still there and both are told. The names
// become test name suffixes, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerLeaving,
    ::testing::Values(
        LeaveCase{"mover_destroyed",
                  [](Recorder&, Recorder& m) { Destroy(&m.gameObject()); },
                  {"zone.Exit(mover)"}},
        LeaveCase{
            "zone_destroyed", [](Recorder& z, Recorder&) { Destroy(&z.gameObject()); }, {"mover.Exit(zone)"}},
        LeaveCase{"mover_deactivated",
                  [](Recorder&, Recorder& m) { m.gameObject().SetActive(false); },
                  {"zone.Exit(mover)"}},
        LeaveCase{
            "zone_collider_disabled",
            [](Recorder& z, Recorder&) { z.gameObject().GetComponent<Collider2D>()->setEnabled(false); },
            {"zone.Exit(mover)", "mover.Exit(zone)"}},
        LeaveCase{
            "mover_body_disabled",
            [](Recorder&, Recorder& m) { m.gameObject().GetComponent<Rigidbody2D>()->setEnabled(false); },
            {"zone.Exit(mover)", "mover.Exit(zone)"}},
        LeaveCase{"mover_collider_destroyed",
                  [](Recorder&, Recorder& m) { Destroy(m.gameObject().GetComponent<Collider2D>()); },
                  {"zone.Exit(mover)", "mover.Exit(zone)"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsContacts, CollisionEnterIsToldOnceToBothWithPointsNormalsAndRelativeVelocity) {
    GameObject* floor = GameObject::Create("floor");
    // Two convex pieces under one collider still make one enter.
    floor->AddComponent<PolygonCollider2D>()->setPoints(
        {{-3, -1}, {3, -1}, {3, 0}, {0.5f, 0}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0}, {-3, 0}});
    Recorder* floorHooks = floor->AddComponent<Recorder>();
    GameObject* box = GameObject::Create("box");
    // The box is 2 wide and lands across the 1 wide notch, touching the floor on both sides of it.
    // Its underside starts at 1.5, so the fall takes about 0.55 s of the 2 s simulated.
    box->transform().setPosition({0, 2});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>()->setSize({2, 1});
    Recorder* boxHooks = box->AddComponent<Recorder>();
    Frames(100, kStep);
    EXPECT_EQ(journal, (std::vector<std::string>{"floor.CollisionEnter(box)", "box.CollisionEnter(floor)"}));
    ASSERT_EQ(boxHooks->collisions.size(), 1u);
    const Collision2D& seenByBox = boxHooks->collisions[0];
    EXPECT_EQ(seenByBox.collider, floor->GetComponent<Collider2D>());
    EXPECT_EQ(seenByBox.otherCollider, box->GetComponent<Collider2D>());
    EXPECT_EQ(seenByBox.rigidbody, nullptr);
    EXPECT_EQ(seenByBox.otherRigidbody, box->GetComponent<Rigidbody2D>());
    ASSERT_GE(seenByBox.contactCount(), 1);
    EXPECT_NEAR(seenByBox.contacts[0].normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(seenByBox.contacts[0].point.y, 0.0f, 0.02f);
    // Fell 1.5 m: about 5.4 m/s, the floor coming up at the box.
    EXPECT_NEAR(seenByBox.relativeVelocity.y, 5.4f, 0.3f);
    // The same hit from the other side: normal and relative velocity change sign.
    const Collision2D& seenByFloor = floorHooks->collisions.at(0);
    EXPECT_NEAR(seenByFloor.contacts[0].normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, -5.4f, 0.3f);
}

TEST_F(PhysicsContacts, HooksMayDestroyAndCreateBodies) {
    GameObject* floor = GameObject::Create("floor");
    floor->AddComponent<BoxCollider2D>()->setSize({10, 1});
    Recorder* hooks = floor->AddComponent<Recorder>();
    int spawned = 0;
    // Destroys the body that hit and creates another from inside a contact hook, so the world
    // changes while other contacts may still be waiting to be told.
    hooks->onCollision = [&](const Collision2D& collision) {
        Destroy(&collision.gameObject());
        GameObject* piece = GameObject::Create("piece" + std::to_string(spawned++));
        piece->transform().setPosition(collision.transform().position() + Vector3(0, 3, 0));
        piece->AddComponent<Rigidbody2D>();
        piece->AddComponent<BoxCollider2D>()->setSize({0.5f, 0.5f});
        // A second body that a hook joins to the new one.
        piece->AddComponent<Recorder>();
    };
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        GameObject* box = GameObject::Create("box");
        box->transform().setPosition({x, 1.5f});
        box->AddComponent<Rigidbody2D>();
        box->AddComponent<BoxCollider2D>();
    }
    Frames(200, kStep);
    // Each box and then each piece hit the floor and was replaced by a new piece.
    EXPECT_GT(spawned, 6);
    EXPECT_EQ(GameObject::Find("box"), nullptr);
}

TEST_F(PhysicsContacts, TriggerHookMayDestroyTheOtherObject) {
    Recorder* zone = Zone();
    // The mover is destroyed from the zone's hook, yet is still told its own enter; after that
    // just the zone hears of the exit, and neither is told a stay.
    zone->onTriggerEnter = [](Collider2D& other) { Destroy(&other.gameObject()); };
    Mover({-3, 0}, {5, 0});
    Frames(60, kStep);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"zone.Enter(mover)", "mover.Enter(zone)", "zone.Exit(mover)"}));
    EXPECT_EQ(GameObject::Find("mover"), nullptr);
}

}  // namespace
}  // namespace engine
