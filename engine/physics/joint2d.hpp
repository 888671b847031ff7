#pragma once

#include <box2d/b2_math.h>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector.hpp"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Rigidbody2D;

// The base of the joints. A joint sits on an object with a Rigidbody2D (one is added if
// missing) and holds it to `connectedBody`, or to the world when that is empty. Anchors are
// in each object's local space. The Box2D joint is made before the next step, so every
// setting made in the same frame applies.
class Joint2D : public Behaviour {
public:
    ~Joint2D() override;

    Rigidbody2D* attachedRigidbody() const;
    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody2D* body);
    Vector2 anchor() const { return anchor_; }
    void setAnchor(Vector2 anchor);
    // With autoConfigureConnectedAnchor on, the connected body's point that lies under the
    // anchor when the joint is made; turning it off keeps the last value.
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vector2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool on);
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    void Describe(nlohmann::json& fields) const override;

    // For the physics layer.
    b2Joint* joint() const { return joint_; }
    void BuildIfNeeded();
    // Box2D destroyed the joint along with one of its bodies.
    void OnJointLost(b2Body* destroyedBody);
    // The anchors in world space, as the joint holds them now.
    Vector2 worldAnchor() const;
    Vector2 worldConnectedAnchor() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // bodyA is the connected body (or the world's ground), bodyB this object's body.
    virtual b2Joint* CreateJoint(b2World& world, b2Body* connected, b2Body* own, b2Vec2 connectedLocal,
                                 b2Vec2 ownLocal) = 0;
    // Rebuild before the next step.
    void MarkDirty() { dirty_ = true; }

private:
    void DestroyJoint();
    void ConfigureConnectedAnchor();

    Ref<Rigidbody2D> connectedBody_;
    bool connected_ = false;  // a body was set, so an empty Ref means it was destroyed
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    b2Joint* joint_ = nullptr;
    bool dirty_ = true;
};

}  // namespace engine
