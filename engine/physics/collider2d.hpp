#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/bounds2d.hpp"
#include "engine/physics/physics_material2d.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

// One convex piece of a collider's shape, in the collider's local space (before scale).
struct ColliderShape {
    enum class Kind { Polygon, Circle };
    Kind kind = Kind::Polygon;
    std::vector<Vector2> points;
    Vector2 center;
    float radius = 0.0f;
};

// The base of every 2D collider. It lives on its object's Rigidbody2D (its own or the nearest
// parent's); without one it sits on a static body of its own. The object's scale applies.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    Vector2 offset() const { return offset_; }
    void setOffset(Vector2 offset);
    // Overrides the rigid body's material; empty means the body's, or the default.
    const SharedPhysicsMaterial2D& sharedMaterial() const { return material_; }
    void setSharedMaterial(SharedPhysicsMaterial2D material);
    Rigidbody2D* attachedRigidbody() const;

    // World-space box around every fixture; empty (zero size at the position) without fixtures.
    Bounds2D bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // Whether this collider passes through the other (see Physics2D::IgnoreCollision).
    bool Ignores(const Collider2D& other) const;
    int fixtureCount() const { return static_cast<int>(fixtures_.size()); }
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

    void Describe(nlohmann::json& fields) const override;

    // For the physics layer.
    uint64_t serial() const { return serial_; }
    // Builds the fixtures again, on whichever body the collider belongs to now.
    void Rebuild();
    void ApplyMaterial();
    void ForgetFixture(b2Fixture* fixture);
    // Follows game code's changes to the transforms: a new scale, or a child collider moved
    // on its body, rebuilds the fixtures; a collider without a body moves its static body.
    void SyncWithTransform();

protected:
    Collider2D();
    void OnEnable() override;
    void OnDisable() override;

    // The convex pieces in local space; offset and scale are applied by the base.
    virtual std::vector<ColliderShape> BuildShapes() const = 0;
    // Marks the shape changed; the fixtures are rebuilt at once when the collider is live.
    void ShapeChanged();

private:
    friend class Physics2D;
    void Refilter();
    void DestroyFixtures();
    void DestroyOwnBody();
    b2Body* TargetBody();
    const Transform& Owner() const;
    bool FrameChanged() const;
    void RecordFrame();

    // The local poses from this transform up to the body's object, and that object's scale,
    // as the fixtures were built.
    struct LocalPose {
        Vector3 position;
        float rotation;
        Vector3 scale;
        bool operator==(const LocalPose&) const = default;
    };

    bool isTrigger_ = false;
    std::vector<Ref<Collider2D>> ignored_;
    Vector2 offset_;
    SharedPhysicsMaterial2D material_;
    std::vector<b2Fixture*> fixtures_;
    b2Body* ownBody_ = nullptr;
    Vector3 ownBodyPosition_;
    float ownBodyRotation_ = 0.0f;
    Ref<Rigidbody2D> builtOn_;
    std::vector<LocalPose> builtChain_;
    Vector3 builtScale_;
    uint64_t serial_;
};

}  // namespace engine
