#pragma once

#include "engine/physics/joint2d.hpp"

namespace engine {

struct JointMotor2D {
    // Degrees per second; positive turns this object counter-clockwise relative to the
    // connected body.
    float motorSpeed = 0.0f;
    float maxMotorTorque = 10000.0f;
};

// Lets the two bodies turn about the anchor; the motor drives the turn when useMotor is on.
class HingeJoint2D : public Joint2D {
public:
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    JointMotor2D motor() const { return motor_; }
    void setMotor(JointMotor2D motor);
    // This object's turn relative to the connected body since the joint was made, degrees.
    float jointAngle() const;

    void Describe(nlohmann::json& fields) const override;

protected:
    b2Joint* CreateJoint(b2World& world, b2Body* connected, b2Body* own, b2Vec2 connectedLocal,
                         b2Vec2 ownLocal) override;

private:
    void ApplyMotor();

    bool useMotor_ = false;
    JointMotor2D motor_;
};

}  // namespace engine
