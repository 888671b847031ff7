/*
 * Keeps a joint's settings and turns them into a Box2D joint when the physics layer calls
 * BuildIfNeeded. Setters store a value and mark the joint dirty; the build then drops the old
 * joint, works out both local anchors and calls the subclass's CreateJoint. OnJointLost covers the
 * case where Box2D has already freed the joint. The pointer joint_ is null whenever no Box2D joint
 * exists, and code that reads it must allow for that.
 */
#include "engine/physics/joint2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_system2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {

Joint2D::~Joint2D() = default;

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return gameObject().GetComponent<Rigidbody2D>();
}

void Joint2D::Awake() {
    if (!attachedRigidbody()) gameObject().AddComponent<Rigidbody2D>();
}

void Joint2D::OnEnable() {
    PhysicsSystem2D::Get().Add(*this);
    // Disabling destroyed the joint, so it has to be built again.
    MarkDirty();
}

void Joint2D::OnDisable() {
    DestroyJoint();
    PhysicsSystem2D::Get().Remove(*this);
}

void Joint2D::setConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    // Remembers that a body was set, since an empty reference alone can't tell a destroyed body
    // from the world.
    connected_ = body != nullptr;
    // Done here as well as at build time, so connectedAnchor reads correctly straight after the
    // call.
    ConfigureConnectedAnchor();
    MarkDirty();
}

void Joint2D::setAnchor(Vector2 anchor) {
    anchor_ = anchor;
    ConfigureConnectedAnchor();
    MarkDirty();
}

void Joint2D::setConnectedAnchor(Vector2 anchor) {
    connectedAnchor_ = anchor;
    // With auto-configuration on, the next build writes over this value.
    MarkDirty();
}

void Joint2D::setAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    ConfigureConnectedAnchor();
    MarkDirty();
}

void Joint2D::setEnableCollision(bool on) {
    enableCollision_ = on;
    MarkDirty();
}

void Joint2D::ConfigureConnectedAnchor() {
    if (!autoConfigure_) return;
    Vector2 world = transform().TransformPoint(anchor_);
    Rigidbody2D* connected = connectedBody_.get();
    // With this object at (0, 0), a zero anchor and an unrotated, unscaled body at (1, 0), the
    // result is (-1, 0). Without a connected body the anchor is kept in world space.
    connectedAnchor_ = connected ? Vector2(connected->transform().InverseTransformPoint(world)) : world;
}

void Joint2D::DestroyJoint() {
    if (!joint_) return;
    PhysicsSystem2D::Get().world().DestroyJoint(std::exchange(joint_, nullptr));
}

void Joint2D::BuildIfNeeded() {
    // Comes before the dirty test, because a body can vanish while the settings are unchanged.
    if (connected_ && !connectedBody_) {
        Log::Warning(TypeName() + " on " + gameObject().path() +
                     ": its connected body was destroyed; the joint is removed");
        DestroyJoint();
        connected_ = false;
        Destroy(this);
        return;
    }
    if (!dirty_ || !isActiveAndEnabled()) return;
    Rigidbody2D* own = attachedRigidbody();
    // Returns with dirty_ still set, so the build is tried again on the next call.
    if (!own || !own->body()) return;
    DestroyJoint();
    // Cleared before the own-body check below, so that warning is logged once and not at each
    // call.
    dirty_ = false;
    // The objects may have moved since the last setter ran.
    ConfigureConnectedAnchor();
    PhysicsSystem2D& physics = PhysicsSystem2D::Get();
    Rigidbody2D* connected = connectedBody_.get();
    b2Body* other = connected && connected->body() ? connected->body() : physics.ground();
    if (other == own->body()) {
        Log::Warning(TypeName() + " on " + gameObject().path() +
                     ": connected to its own body; no joint made");
        return;
    }
    // Both anchors go through the objects' transforms, which is where the bodies are now.
    Vector2 ownWorld = transform().TransformPoint(anchor_);
    Vector2 otherWorld =
        connected ? Vector2(connected->transform().TransformPoint(connectedAnchor_)) : connectedAnchor_;
    b2Vec2 ownLocal = own->body()->GetLocalPoint(b2Vec2(ownWorld.x, ownWorld.y));
    b2Vec2 otherLocal = other->GetLocalPoint(b2Vec2(otherWorld.x, otherWorld.y));
    joint_ = CreateJoint(physics.world(), other, own->body(), otherLocal, ownLocal);
    // Lets the physics layer get from a Box2D joint back to this component.
    if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

void Joint2D::OnJointLost(b2Body* destroyedBody) {
    // Box2D has freed the joint by now, so the pointer is just dropped; going through DestroyJoint
    // would free it twice.
    joint_ = nullptr;
    Rigidbody2D* connected = connectedBody_.get();
    bool lostConnected = connected_ && (!connected || connected->body() == destroyedBody);
    if (!lostConnected) {
        // Something other than the connected body went, so the joint stays and is rebuilt once
        // this object has a body.
        MarkDirty();
        return;
    }
    Log::Warning(TypeName() + " on " + gameObject().path() +
                 ": its connected body was destroyed; the joint is removed");
    // Keeps BuildIfNeeded from logging the same loss again.
    connected_ = false;
    Destroy(this);
}

Vector2 Joint2D::worldAnchor() const {
    // Anchor B belongs to this object, since CreateJoint takes it as bodyB.
    if (joint_) return {joint_->GetAnchorB().x, joint_->GetAnchorB().y};
    return transform().TransformPoint(anchor_);
}

Vector2 Joint2D::worldConnectedAnchor() const {
    if (joint_) return {joint_->GetAnchorA().x, joint_->GetAnchorA().y};
    Rigidbody2D* connected = connectedBody_.get();
    return connected ? Vector2(connected->transform().TransformPoint(connectedAnchor_)) : connectedAnchor_;
}

void Joint2D::Describe(nlohmann::json& fields) const {
    Rigidbody2D* connected = connectedBody_.get();
    fields["connectedBody"] =
        connected ? nlohmann::json(connected->gameObject().path()) : nlohmann::json(nullptr);
    fields["anchor"] = {anchor_.x, anchor_.y};
    fields["connectedAnchor"] = {connectedAnchor_.x, connectedAnchor_.y};
    fields["autoConfigureConnectedAnchor"] = autoConfigure_;
    fields["enableCollision"] = enableCollision_;
}

}  // namespace engine
