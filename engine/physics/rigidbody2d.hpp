#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/physics_material2d.hpp"

class b2Body;

namespace engine {

enum class RigidbodyInterpolation2D { None, Interpolate };
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class ForceMode2D { Force, Impulse };
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Only rotation can be frozen: Box2D has no per-axis position lock.
enum class RigidbodyConstraints2D { None = 0, FreezeRotation = 4 };

// A body in the physics world. It follows its transform when game code moves the object and
// writes its pose back into the transform after every step. Angles are in degrees.
class Rigidbody2D : public Behaviour {
public:
    ~Rigidbody2D() override;

    // Set exactly, whatever the colliders' area; they share it in proportion to their area.
    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float angularDrag);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    // Static when the object is marked static, whatever isKinematic says.
    RigidbodyType2D bodyType() const;
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    RigidbodyConstraints2D constraints() const;
    void setConstraints(RigidbodyConstraints2D constraints);
    RigidbodyInterpolation2D interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation2D mode) { interpolation_ = mode; }
    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void setSleepMode(RigidbodySleepMode2D mode);
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void setCollisionDetectionMode(CollisionDetectionMode2D mode);
    // Used by attached colliders that have no material of their own.
    const SharedPhysicsMaterial2D& sharedMaterial() const { return material_; }
    void setSharedMaterial(SharedPhysicsMaterial2D material);

    Vector2 velocity() const;
    void setVelocity(Vector2 velocity);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    Vector2 position() const;
    float rotation() const;
    // The centre of mass in world space.
    Vector2 worldCenterOfMass() const;

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Reaches the pose during the next step: a kinematic body sweeps there (and pushes what is
    // in the way), any other body is placed there.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);
    void WakeUp();
    bool IsAwake() const;

    void Describe(nlohmann::json& fields) const override;

    // For the physics layer.
    b2Body* body() const { return body_; }
    void UpdateMass();
    // Teleports the body to its transform when game code moved the object.
    void SyncFromTransform();
    void BeforeStep(float dt);
    void AfterStep();
    void Interpolate(float alpha);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CreateBody();
    void ApplyType();
    void RebuildAttachedColliders();
    void WritePose(Vector2 position, float degrees);

    b2Body* body_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    SharedPhysicsMaterial2D material_;
    // Kept while no body exists yet, then handed to it.
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;

    // The pose last written into the transform, to tell game code's moves from our own.
    Vector2 writtenPosition_;
    float writtenRotation_ = 0.0f;
    bool written_ = false;
    // The poses before and after the last step, for interpolation.
    Vector2 previousPosition_;
    float previousRotation_ = 0.0f;
    Vector2 steppedPosition_;
    float steppedRotation_ = 0.0f;

    // A body that falls asleep during a step still moved in it.
    bool awakeBeforeStep_ = false;
    bool movePositionPending_ = false;
    bool moveRotationPending_ = false;
    Vector2 moveTarget_;
    float moveRotationTarget_ = 0.0f;
    bool restoreVelocity_ = false;
    Vector2 velocityBeforeMove_;
    float angularVelocityBeforeMove_ = 0.0f;
};

}  // namespace engine
