/*
 * Owns the Box2D world and drives it from the registered bodies, colliders and joints. A fixed
 * step brings game transforms in, builds joints, runs the world, lets bodies take up the result
 * and only then tells components about contacts. Box2D's callbacks merely record into a map of
 * collider pairs, because the world is locked during a step and hooks may create or destroy
 * things. Pairs are keyed by serial, lower first, so several fixture contacts between two
 * colliders count as one.
 */
#include "engine/physics/physics_system2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {
namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

Vector2 ToVector(b2Vec2 v) {
    return {v.x, v.y};
}

// Hooks go to the components that are running when the event is told; a hook may add or
// remove components, so the list is taken first and each entry checked again. An object
// going away is told nothing, whatever order its components are switched off in.
template <class F>
void TellObject(GameObject& object, F&& hook) {
    if (object.isBeingDestroyed() || !object.activeInHierarchy()) return;
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : object.GetComponents<Behaviour>()) targets.emplace_back(b);
    for (const Ref<Behaviour>& target : targets) {
        if (Behaviour* b = target.get(); b && b->isActiveAndEnabled()) hook(*b);
    }
}

// Keeps the order of the remaining items and does nothing when the item is absent.
template <class T>
void EraseFrom(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// The world calls back into this object in three roles: contact events, the decision whether two
// fixtures may collide, and notice of joints and fixtures destroyed along with a body.
PhysicsSystem2D::PhysicsSystem2D() : world_(b2Vec2(Physics2D::gravity().x, Physics2D::gravity().y)) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    world_.SetDestructionListener(this);
    // A default definition gives a static body at the origin; no fixture is added, so nothing can
    // touch it.
    b2BodyDef def;
    ground_ = world_.CreateBody(&def);
}

PhysicsSystem2D::~PhysicsSystem2D() {
    // Detached before the members go, so contact events and goodbyes cannot reach a half-destroyed
    // system.
    world_.SetContactListener(nullptr);
    world_.SetDestructionListener(nullptr);
}

// Creates the system on first use. Find never does, which lets queries and settings look for it
// without bringing a world into being.
PhysicsSystem2D& PhysicsSystem2D::Get() {
    return Runtime::Current().GetOrAddSystem<PhysicsSystem2D>();
}

PhysicsSystem2D* PhysicsSystem2D::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->GetSystem<PhysicsSystem2D>() : nullptr;
}

// The lists hold plain pointers and own nothing, so whatever is added must be removed before it is
// destroyed.
void PhysicsSystem2D::Add(Rigidbody2D& body) {
    bodies_.push_back(&body);
}
void PhysicsSystem2D::Remove(Rigidbody2D& body) {
    EraseFrom(bodies_, &body);
}
void PhysicsSystem2D::Add(Collider2D& collider) {
    colliders_.push_back(&collider);
}
void PhysicsSystem2D::Remove(Collider2D& collider) {
    EraseFrom(colliders_, &collider);
}
void PhysicsSystem2D::Add(Joint2D& joint) {
    joints_.push_back(&joint);
}
void PhysicsSystem2D::Remove(Joint2D& joint) {
    EraseFrom(joints_, &joint);
}

// Lets queries between steps see objects moved since the last one. It does not advance the
// simulation.
void PhysicsSystem2D::SyncTransforms() {
    for (Rigidbody2D* body : bodies_) body->SyncFromTransform();
    for (Collider2D* collider : colliders_) collider->SyncWithTransform();
}

void PhysicsSystem2D::BuildJoints() {
    // Copied into Refs, so that building may change the list of joints, and one destroyed
    // meanwhile is skipped as null.
    std::vector<Ref<Joint2D>> joints(joints_.begin(), joints_.end());
    for (const Ref<Joint2D>& joint : joints) {
        if (Joint2D* j = joint.get()) j->BuildIfNeeded();
    }
}

void PhysicsSystem2D::FixedStep(float dt) {
    // This loop and the others over bodies and colliders walk the live lists, so the methods they
    // call must not register or remove anything.
    for (Rigidbody2D* body : bodies_) body->BeforeStep(dt);
    for (Collider2D* collider : colliders_) collider->SyncWithTransform();
    BuildJoints();
    // Read again at each step, so a changed gravity takes effect without rebuilding the world.
    world_.SetGravity(b2Vec2(Physics2D::gravity().x, Physics2D::gravity().y));
    world_.Step(dt, Physics2D::velocityIterations(), Physics2D::positionIterations());
    for (Rigidbody2D* body : bodies_) body->AfterStep();
    // Comes last, when the world is unlocked and the bodies have handled the result of the step.
    DispatchContacts();
}

void PhysicsSystem2D::AfterLateUpdate() {
    // Also keeps the division below from dividing by zero.
    if (Time::fixedDeltaTime() <= 0.0f) return;
    // How far the frame is past the last fixed step: with steps of 0.02, a fixed time of 1.0 and a
    // time of 1.015, alpha is 0.75. Clamping prevents bodies from being placed beyond their latest
    // step.
    float alpha = Mathf::Clamp01((Time::time() - Time::fixedTime()) / Time::fixedDeltaTime());
    for (Rigidbody2D* body : bodies_) {
        if (body->interpolation() == RigidbodyInterpolation2D::Interpolate) body->Interpolate(alpha);
    }
}

void PhysicsSystem2D::DestroyBody(b2Body* body) {
    // Destroying a body also destroys its joints, and Box2D calls SayGoodbye for each from inside
    // this call. The field tells the joint's owner which body is going, and is null at other
    // times.
    destroyingBody_ = body;
    world_.DestroyBody(body);
    destroyingBody_ = nullptr;
}

void PhysicsSystem2D::RefilterAll() {
    // Refilter marks existing contacts for another look and makes Box2D search for new pairs, so
    // both forbidding and allowing a collision take effect in the next step.
    for (b2Body* body = world_.GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
}

void WakeBodiesTouching(b2Body& body) {
    // The contact list includes pairs whose bounding boxes overlap without touching, so a close
    // neighbour may be woken too.
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
}

// ---- contacts ----

void PhysicsSystem2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    // Box2D may give the fixtures in either order. Sorting by serial gives a pair one key, and the
    // fixtures are swapped along so that a and fa stay together.
    bool swapped = ca->serial() > cb->serial();
    if (swapped) {
        std::swap(ca, cb);
        std::swap(fa, fb);
    }
    auto [it, inserted] = pairs_.try_emplace(PairKey{ca->serial(), cb->serial()});
    Pair& pair = it->second;
    if (inserted) {
        pair.a = ca;
        pair.b = cb;
        // Numbers the pairs in the order they began, which later sets the order in which events
        // are told.
        pair.order = nextPairOrder_++;
        pair.trigger = fa->IsSensor() || fb->IsSensor();
    }
    // Only the first fixture contact counts as an enter: a second fixture touching raises the
    // count from 1 to 2 and stops here. A pair that has entered, then parts and meets again before
    // the next dispatch, stays quiet as well.
    if (pair.touching++ > 0 || pair.entered) return;
    pair.pendingEnter = true;
    if (pair.trigger) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Box2D's normal points from fixture A to fixture B; ours, seen from a, points towards a.
    b2Vec2 normal = swapped ? manifold.normal : -manifold.normal;
    // The pair may have begun, ended and begun again before being told; the points of the latest
    // start replace the old ones.
    pair.points.clear();
    // The world manifold has room for more points than are in use; those past pointCount hold
    // nothing meaningful.
    for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
        pair.points.push_back({ToVector(manifold.points[i]), ToVector(normal)});
    }
    // Taken now because solving the contact changes them: by the time hooks run, a body may have
    // stopped or bounced.
    pair.velocityA = ToVector(fa->GetBody()->GetLinearVelocity());
    pair.velocityB = ToVector(fb->GetBody()->GetLinearVelocity());
}

void PhysicsSystem2D::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    // Must build the same key as BeginContact, lower serial first.
    PairKey key{std::min(ca->serial(), cb->serial()), std::max(ca->serial(), cb->serial())};
    auto it = pairs_.find(key);
    // The pair may be gone already, as EndContactsOf removes it ahead of Box2D's own notice.
    // Otherwise only the count drops here; DispatchContacts erases the pair and tells the exit.
    if (it != pairs_.end() && it->second.touching > 0) --it->second.touching;
}

bool PhysicsSystem2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    Collider2D* ca = ColliderOf(fixtureA);
    Collider2D* cb = ColliderOf(fixtureB);
    // Fixtures without a collider are not filtered. This override replaces Box2D's default rule,
    // so category bits, mask bits and groups on fixtures play no part.
    if (!ca || !cb) return true;
    if (ca->Ignores(*cb)) return false;
    return !Physics2D::GetIgnoreLayerCollision(ca->gameObject().layer(), cb->gameObject().layer());
}

void PhysicsSystem2D::SayGoodbye(b2Joint* joint) {
    if (auto* owner = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer))
        owner->OnJointLost(destroyingBody_);
}

void PhysicsSystem2D::SayGoodbye(b2Fixture* fixture) {
    // Box2D frees the fixture after this call, so the collider must not keep its pointer.
    if (Collider2D* collider = ColliderOf(fixture)) collider->ForgetFixture(fixture);
}

void PhysicsSystem2D::DispatchContacts() {
    // Events are gathered with copies of their pairs before any is told, because hooks may change
    // the map and would break the loop over it.
    std::vector<Event> enters, stays, exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& pair = it->second;
        if (pair.pendingEnter) {
            pair.pendingEnter = false;
            pair.entered = true;
            enters.push_back(
                {pair.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, it->first, pair});
        } else if (pair.trigger && pair.touching > 0) {
            // A trigger pair gets its first stay in the step after its enter, never in the same
            // one. Solid pairs have no stay or exit event.
            stays.push_back({EventKind::TriggerStay, it->first, pair});
        }
        if (pair.touching == 0) {
            if (pair.trigger && pair.entered) exits.push_back({EventKind::TriggerExit, it->first, pair});
            // erase returns the next entry, so the iterator moves on by itself in this branch.
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    auto byOrder = [](const Event& x, const Event& y) { return x.pair.order < y.pair.order; };
    // Enters are told before stays and stays before exits; within each group the oldest pair comes
    // first.
    for (auto* events : {&enters, &stays, &exits}) {
        std::sort(events->begin(), events->end(), byOrder);
        for (const Event& event : *events) Dispatch(event);
    }
}

void PhysicsSystem2D::EndContactsOf(const Collider2D& collider) {
    std::vector<Event> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        // The collider may be on either side of the key, depending on its serial.
        if (it->first.first != collider.serial() && it->first.second != collider.serial()) {
            ++it;
            continue;
        }
        // An exit is told only if an enter was handed out before; a pair still waiting for its
        // enter vanishes silently.
        if (it->second.trigger && it->second.entered)
            exits.push_back({EventKind::TriggerExit, it->first, it->second});
        it = pairs_.erase(it);
    }
    std::sort(exits.begin(), exits.end(),
              [](const Event& x, const Event& y) { return x.pair.order < y.pair.order; });
    // Told only after the pairs are erased, so a hook that ends up here again finds none of them
    // left.
    for (const Event& event : exits) Dispatch(event);
}

void PhysicsSystem2D::Dispatch(const Event& event) {
    // An earlier hook may have ended the pair (a collider disabled); its exit was told then.
    if (event.kind != EventKind::TriggerExit && !pairs_.contains(event.key)) return;
    // The copied pair holds references that turn null when a collider is destroyed, perhaps by an
    // earlier hook; the event is then dropped for both sides.
    Collider2D* a = event.pair.a.get();
    Collider2D* b = event.pair.b.get();
    if (!a || !b) return;
    switch (event.kind) {
        case EventKind::TriggerEnter:
            TellObject(a->gameObject(), [&](Behaviour& c) { c.OnTriggerEnter2D(*b); });
            TellObject(b->gameObject(), [&](Behaviour& c) { c.OnTriggerEnter2D(*a); });
            break;
        case EventKind::TriggerStay:
            TellObject(a->gameObject(), [&](Behaviour& c) { c.OnTriggerStay2D(*b); });
            TellObject(b->gameObject(), [&](Behaviour& c) { c.OnTriggerStay2D(*a); });
            break;
        case EventKind::TriggerExit:
            TellObject(a->gameObject(), [&](Behaviour& c) { c.OnTriggerExit2D(*b); });
            TellObject(b->gameObject(), [&](Behaviour& c) { c.OnTriggerExit2D(*a); });
            break;
        case EventKind::CollisionEnter: {
            // Each side sees the other's velocity relative to its own: if a falls at (0, -3) onto
            // a resting b, a is given (0, 3) and b is given (0, -3).
            Collision2D seenByA{b,
                                a,
                                b->attachedRigidbody(),
                                a->attachedRigidbody(),
                                event.pair.points,
                                event.pair.velocityB - event.pair.velocityA};
            Collision2D seenByB{a,
                                b,
                                a->attachedRigidbody(),
                                b->attachedRigidbody(),
                                event.pair.points,
                                event.pair.velocityA - event.pair.velocityB};
            // The stored normals point towards a, so b needs them reversed. Its contacts are a
            // copy, which leaves those seen by a unchanged.
            for (ContactPoint2D& point : seenByB.contacts) point.normal = -point.normal;
            TellObject(a->gameObject(), [&](Behaviour& c) { c.OnCollisionEnter2D(seenByA); });
            TellObject(b->gameObject(), [&](Behaviour& c) { c.OnCollisionEnter2D(seenByB); });
            break;
        }
    }
}

}  // namespace engine
