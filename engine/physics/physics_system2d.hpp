#pragma once

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/runtime_system.hpp"
#include "engine/physics/collision2d.hpp"

namespace engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

// Owns the Box2D world of the current runtime and runs it: moved transforms are pushed into
// their bodies, the world steps, poses go back into transforms, and the contacts Box2D
// reported during the step are handed to components once it is over, when the world may be
// changed again.
class PhysicsSystem2D : public RuntimeSystem, b2ContactListener, b2ContactFilter, b2DestructionListener {
public:
    PhysicsSystem2D();
    ~PhysicsSystem2D() override;
    PhysicsSystem2D(const PhysicsSystem2D&) = delete;
    PhysicsSystem2D& operator=(const PhysicsSystem2D&) = delete;

    // The current runtime's, created on first use.
    static PhysicsSystem2D& Get();
    // Null when none exists yet (or no runtime does).
    static PhysicsSystem2D* Find();

    b2World& world() { return world_; }
    // The static body that world-anchored joints hold on to.
    b2Body* ground() const { return ground_; }

    void FixedStep(float dt) override;
    void AfterLateUpdate() override;
    // Pushes transforms that game code moved into their bodies.
    void SyncTransforms();

    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(Joint2D& joint);
    void Remove(Joint2D& joint);
    const std::vector<Collider2D*>& colliders() const { return colliders_; }
    const std::vector<Joint2D*>& joints() const { return joints_; }

    // Destroys a body through the world, telling the joints it takes along.
    void DestroyBody(b2Body* body);
    // Ends every contact of a collider that is going away, telling both sides of each
    // trigger pair now, while the collider still exists.
    void EndContactsOf(const Collider2D& collider);
    // Layer rules changed: contacts are filtered again.
    void RefilterAll();

private:
    struct PairKey {
        uint64_t first;
        uint64_t second;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        uint64_t order = 0;
        int touching = 0;  // fixture contacts between the two
        bool trigger = false;
        bool entered = false;  // Enter was told
        bool pendingEnter = false;
        std::vector<ContactPoint2D> points;  // seen from a: normals point from b towards a
        Vector2 velocityA;
        Vector2 velocityB;
    };
    enum class EventKind { TriggerEnter, CollisionEnter, TriggerStay, TriggerExit };
    struct Event {
        EventKind kind;
        PairKey key;
        Pair pair;
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    void BuildJoints();
    void DispatchContacts();
    void Dispatch(const Event& event);

    b2World world_;
    b2Body* ground_ = nullptr;
    b2Body* destroyingBody_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::map<PairKey, Pair> pairs_;
    uint64_t nextPairOrder_ = 0;
};

// A body placed somewhere new leaves resting neighbours without support; Box2D only wakes
// them for bodies that move by velocity.
void WakeBodiesTouching(b2Body& body);

}  // namespace engine
