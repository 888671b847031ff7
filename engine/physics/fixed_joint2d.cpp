/*
 * Makes the Box2D weld joint from the bodies and local anchors handed in by Joint2D.
 */
#include "engine/physics/fixed_joint2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_world.h>

namespace engine {

b2Joint* FixedJoint2D::CreateJoint(b2World& world, b2Body* connected, b2Body* own, b2Vec2 connectedLocal,
                                   b2Vec2 ownLocal) {
    b2WeldJointDef def;
    def.bodyA = connected;
    def.bodyB = own;
    def.localAnchorA = connectedLocal;
    def.localAnchorB = ownLocal;
    // Taking the present angle difference as the rest angle keeps the weld from twisting the
    // bodies when it is made.
    def.referenceAngle = own->GetAngle() - connected->GetAngle();
    def.collideConnected = enableCollision();
    return world.CreateJoint(&def);
}

}  // namespace engine
