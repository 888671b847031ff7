/*
 * Turns a collider's shapes into Box2D fixtures and keeps them in step with the scene. Rebuild is
 * the centre: it destroys the old fixtures, picks the body, maps the pieces from BuildShapes into
 * that body's frame, creates fixtures, then sets material and mass. The body is that of a
 * Rigidbody2D on the object or a parent, or else a static one the collider owns. RecordFrame
 * stores the transforms the fixtures were built from, and SyncWithTransform compares against them
 * to decide between rebuilding, moving the static body and doing nothing.
 */
#include "engine/physics/collider2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/rotate.hpp"
#include "engine/physics/fixture_polygon.hpp"
#include "engine/physics/physics_system2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {
namespace {

// Colliders are numbered in the order their runtime made them, so pairs sort alike on every
// replay whatever other runtimes are doing.
struct ColliderSerials {
    uint64_t next = 1;
};

uint64_t NextSerial() {
    return RuntimeLocal<ColliderSerials>().next++;
}

const PhysicsMaterial2D defaultMaterial;

// Maps the collider's local points into the frame of the body's object: the body sits at that
// object's transform, which is where the body will be when it next steps.
class BodyFrame {
public:
    BodyFrame(const Transform& collider, const Transform& owner)
        : collider_(collider), owner_(owner), same_(&collider == &owner), scale_(collider.lossyScale()) {
        if (!same_) {
            ownerPosition_ = owner.position();
            ownerRotation_ = owner.rotation();
        }
    }
    Vector2 operator()(Vector2 local) const {
        // The body's own object needs only its scale, and stays free of rotation rounding.
        if (same_) return Vector2::Scale(local, {scale_.x, scale_.y});
        Vector2 world = collider_.TransformPoint(local);
        // Undoes the owner's position, then its rotation: with the owner at {10, 0} turned by 90,
        // the world point {10, 1} becomes {1, 0}.
        return Rotate(world - ownerPosition_, -ownerRotation_);
    }
    // A Box2D circle cannot be stretched, so the larger factor wins and its sign is dropped: scale
    // {2, -3} makes 0.5 into 1.5.
    float Radius(float radius) const { return radius * std::max(std::fabs(scale_.x), std::fabs(scale_.y)); }

private:
    const Transform& collider_;
    const Transform& owner_;
    bool same_;
    Vector3 scale_;
    Vector2 ownerPosition_;
    float ownerRotation_ = 0.0f;
};

}  // namespace

Collider2D::Collider2D() : serial_(NextSerial()) {}

Collider2D::~Collider2D() = default;

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody2D>();
}

void Collider2D::OnEnable() {
    PhysicsSystem2D::Get().Add(*this);
    Rebuild();
}

void Collider2D::OnDisable() {
    PhysicsSystem2D& physics = PhysicsSystem2D::Get();
    physics.EndContactsOf(*this);
    // Noted before the fixtures go, since they are the way to find the body. Afterwards the
    // pointer is just compared, because DestroyOwnBody may have ended that body.
    b2Body* body = fixtures_.empty() ? nullptr : fixtures_.front()->GetBody();
    DestroyFixtures();
    DestroyOwnBody();
    physics.Remove(*this);
    Rigidbody2D* rb = attachedRigidbody();
    if (rb && body && body == rb->body()) rb->UpdateMass();
}

b2Body* Collider2D::TargetBody() {
    Rigidbody2D* rb = attachedRigidbody();
    // A rigidbody without a body counts as none, and the collider falls back to a static body of
    // its own.
    if (rb && rb->body()) {
        DestroyOwnBody();
        return rb->body();
    }
    if (!ownBody_) {
        Vector3 p = transform().position();
        float r = transform().rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = r * Mathf::Deg2Rad;
        ownBody_ = PhysicsSystem2D::Get().world().CreateBody(&def);
        ownBodyPosition_ = p;
        ownBodyRotation_ = r;
    }
    return ownBody_;
}

void Collider2D::Rebuild() {
    if (!isActiveAndEnabled()) return;
    // Has to come before TargetBody, which may destroy the own body: Box2D frees a body's fixtures
    // with it, and the pointers in fixtures_ would dangle.
    DestroyFixtures();
    b2Body* body = TargetBody();
    Rigidbody2D* rb = attachedRigidbody();
    // Set before RecordFrame and BodyFrame, as both depend on Owner(), which reads it.
    builtOn_ = body == ownBody_ ? nullptr : rb;
    RecordFrame();
    BodyFrame frame(transform(), Owner());

    b2FixtureDef def;
    // Zero density keeps Box2D from working the mass out itself; the body sets it exactly.
    def.density = 0.0f;
    def.isSensor = isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    int skipped = 0;
    std::string reasons;
    for (const ColliderShape& piece : BuildShapes()) {
        if (piece.kind == ColliderShape::Kind::Circle) {
            b2CircleShape circle;
            Vector2 c = frame(piece.center + offset_);
            circle.m_p.Set(c.x, c.y);
            circle.m_radius = frame.Radius(piece.radius);
            bool inRange = std::fabs(c.x) <= kMaxFixtureCoordinate && std::fabs(c.y) <= kMaxFixtureCoordinate;
            // The comparisons are written so that NaN fails them: a NaN centre is not in range,
            // and a NaN radius is not at least the minimum.
            if (!inRange || !(circle.m_radius >= kFixtureWeldDistance) || !std::isfinite(circle.m_radius)) {
                ++skipped;
                reasons += reasons.empty() ? "bad circle" : ", bad circle";
                continue;
            }
            def.shape = &circle;
            fixtures_.push_back(body->CreateFixture(&def));
            continue;
        }
        std::vector<Vector2> points;
        // The offset is added in local space, so the object's scale and rotation act on it too.
        for (Vector2 p : piece.points) points.push_back(frame(p + offset_));
        FixturePolygon polygon;
        FixtureProblem problem = PrepareFixturePolygon(points, polygon);
        if (problem != FixtureProblem::None) {
            ++skipped;
            if (!reasons.empty()) reasons += ", ";
            reasons += DescribeFixtureProblem(problem);
            continue;
        }
        b2PolygonShape shape;
        shape.Set(polygon.points, polygon.count);
        def.shape = &shape;
        fixtures_.push_back(body->CreateFixture(&def));
    }
    if (skipped > 0) {
        Log::Warning(TypeName() + " on " + gameObject().path() + ": skipped " + std::to_string(skipped) +
                     " fixture(s) (" + reasons + ")");
    }
    ApplyMaterial();
    // Last, when the new fixtures are in place, since the mass is shared out over them.
    if (rb && body == rb->body()) rb->UpdateMass();
}

void Collider2D::DestroyFixtures() {
    for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
}

void Collider2D::DestroyOwnBody() {
    if (!ownBody_) return;
    b2Body* body = std::exchange(ownBody_, nullptr);
    PhysicsSystem2D::Get().DestroyBody(body);
}

// Drops the pointer without destroying the fixture, so DestroyFixtures will not touch it later.
void Collider2D::ForgetFixture(b2Fixture* fixture) {
    std::erase(fixtures_, fixture);
}

const Transform& Collider2D::Owner() const {
    return builtOn_ ? builtOn_->transform() : transform();
}

// Records the local poses from the collider up to the owner, without the owner itself: its
// movement carries the fixtures along, but its scale is baked into them and so is kept apart. A
// collider on the owner's own object leaves the chain empty.
void Collider2D::RecordFrame() {
    const Transform& owner = Owner();
    builtChain_.clear();
    for (const Transform* t = &transform(); t && t != &owner; t = t->parent()) {
        builtChain_.push_back({t->localPosition(), t->localRotation(), t->localScale()});
    }
    builtScale_ = owner.lossyScale();
}

// Compares local values, which only change when game code sets them; world values would
// differ by rounding after every step of a moving parent.
bool Collider2D::FrameChanged() const {
    const Transform& owner = Owner();
    size_t i = 0;
    for (const Transform* t = &transform(); t && t != &owner; t = t->parent(), ++i) {
        // Running past the recorded end means a parent was added in between; the check after the
        // loop catches a chain that got shorter.
        if (i == builtChain_.size() ||
            !(builtChain_[i] == LocalPose{t->localPosition(), t->localRotation(), t->localScale()})) {
            return true;
        }
    }
    return i != builtChain_.size() || !(owner.lossyScale() == builtScale_);
}

void Collider2D::SyncWithTransform() {
    // Comes first, since a rebuild can create, or give up, the static body that the lines below
    // move.
    if (FrameChanged()) Rebuild();
    if (!ownBody_) return;
    Vector3 p = transform().position();
    float r = transform().rotation();
    if (p == ownBodyPosition_ && r == ownBodyRotation_) return;
    ownBody_->SetTransform(b2Vec2(p.x, p.y), r * Mathf::Deg2Rad);
    // SetTransform does not wake sleeping bodies, so one resting on this collider would hang in
    // place after it moved away.
    WakeBodiesTouching(*ownBody_);
    ownBodyPosition_ = p;
    ownBodyRotation_ = r;
}

void Collider2D::ApplyMaterial() {
    const PhysicsMaterial2D* material = material_.get();
    // The collider's own material wins, then the rigidbody's, then the default.
    if (!material) {
        Rigidbody2D* rb = attachedRigidbody();
        material = rb && rb->sharedMaterial() ? rb->sharedMaterial().get() : &defaultMaterial;
    }
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(material->friction);
        f->SetRestitution(material->bounciness);
    }
}

bool Collider2D::Ignores(const Collider2D& other) const {
    for (const Ref<Collider2D>& ignored : ignored_) {
        if (ignored.get() == &other) return true;
    }
    return false;
}

void Collider2D::Refilter() {
    // Box2D decides whether a pair may touch when the contact is made; Refilter has it decide
    // again for existing contacts.
    for (b2Fixture* fixture : fixtures_) fixture->Refilter();
}

void Collider2D::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Pairs keep the kind they began with, so end them before the fixtures change kind.
    if (isActiveAndEnabled()) PhysicsSystem2D::Get().EndContactsOf(*this);
    ShapeChanged();
}

void Collider2D::setOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::setSharedMaterial(SharedPhysicsMaterial2D material) {
    material_ = std::move(material);
    ApplyMaterial();
}

void Collider2D::ShapeChanged() {
    if (isActiveAndEnabled()) Rebuild();
}

Bounds2D Collider2D::bounds() const {
    if (fixtures_.empty()) {
        Vector2 p = transform().position();
        return {p, p};
    }
    // Starts inside out, so the first piece replaces both corners.
    b2AABB box{b2Vec2(INFINITY, INFINITY), b2Vec2(-INFINITY, -INFINITY)};
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB piece;
            shape->ComputeAABB(&piece, f->GetBody()->GetTransform(), child);
            box.Combine(piece);
        }
    }
    return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    b2Vec2 p(worldPoint.x, worldPoint.y);
    // Tests the fixtures themselves, not their boxes, and is false when there are none.
    return std::any_of(fixtures_.begin(), fixtures_.end(),
                       [&](const b2Fixture* f) { return f->TestPoint(p); });
}

void Collider2D::Describe(nlohmann::json& fields) const {
    fields["isTrigger"] = isTrigger_;
    fields["offset"] = {offset_.x, offset_.y};
    fields["fixtures"] = fixtures_.size();
}

}  // namespace engine
