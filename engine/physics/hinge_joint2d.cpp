/*
 * Adds a motor and an angle reading to the base joint, using a Box2D revolute joint. Motor
 * settings live in this object in degrees; CreateJoint copies them into a new joint and ApplyMotor
 * pushes later changes into a live one, so changing the motor needs no rebuild.
 */
#include "engine/physics/hinge_joint2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <nlohmann/json.hpp>

#include "engine/math/mathf.hpp"

namespace engine {

void HingeJoint2D::setUseMotor(bool on) {
    useMotor_ = on;
    ApplyMotor();
}

void HingeJoint2D::setMotor(JointMotor2D motor) {
    motor_ = motor;
    ApplyMotor();
}

void HingeJoint2D::ApplyMotor() {
    auto* revolute = static_cast<b2RevoluteJoint*>(joint());
    // Before the joint exists the settings just stay in the members, and CreateJoint reads them
    // from there.
    if (!revolute) return;
    revolute->EnableMotor(useMotor_);
    revolute->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
    revolute->SetMaxMotorTorque(motor_.maxMotorTorque);
    // Box2D doesn't simulate sleeping bodies, so both are woken for the new setting to act.
    revolute->GetBodyA()->SetAwake(true);
    revolute->GetBodyB()->SetAwake(true);
}

float HingeJoint2D::jointAngle() const {
    auto* revolute = static_cast<b2RevoluteJoint*>(joint());
    // Box2D works in radians; without a joint the angle reads as 0.
    return revolute ? revolute->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

b2Joint* HingeJoint2D::CreateJoint(b2World& world, b2Body* connected, b2Body* own, b2Vec2 connectedLocal,
                                   b2Vec2 ownLocal) {
    b2RevoluteJointDef def;
    def.bodyA = connected;
    def.bodyB = own;
    def.localAnchorA = connectedLocal;
    def.localAnchorB = ownLocal;
    // Makes the present pose angle zero, so jointAngle starts from 0 whatever the bodies'
    // rotations.
    def.referenceAngle = own->GetAngle() - connected->GetAngle();
    def.collideConnected = enableCollision();
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = motor_.maxMotorTorque;
    return world.CreateJoint(&def);
}

void HingeJoint2D::Describe(nlohmann::json& fields) const {
    Joint2D::Describe(fields);
    fields["useMotor"] = useMotor_;
    fields["motorSpeed"] = motor_.motorSpeed;
    fields["maxMotorTorque"] = motor_.maxMotorTorque;
}

}  // namespace engine
