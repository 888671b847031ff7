/*
 * Ties a game object's transform to a Box2D body and keeps the two in agreement. BeforeStep takes
 * a moved transform and any pending MovePosition or MoveRotation into the body, AfterStep reads
 * the new pose out, and Interpolate shows a blend of the last two poses between steps. All three
 * rely on the written pose: a transform that differs from it was moved by game code. Property
 * setters store their value and pass it on if a body exists, so they also work before Awake.
 * Angles are degrees here and radians inside Box2D.
 */
#include "engine/physics/rigidbody2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/body_mass.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_system2d.hpp"

namespace engine {
namespace {

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// The colliders that have fixtures on the body, each once.
std::vector<Ref<Collider2D>> CollidersOn(b2Body* body) {
    // Refs rather than bare pointers, because callers end contacts or rebuild in their loops,
    // which can run hooks that destroy a collider further down the list; they test each Ref before
    // use.
    std::vector<Ref<Collider2D>> found;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        auto* collider = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (collider && std::find(found.begin(), found.end(), Ref<Collider2D>(collider)) == found.end()) {
            found.emplace_back(collider);
        }
    }
    return found;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::Awake() {
    CreateBody();
}

void Rigidbody2D::CreateBody() {
    PhysicsSystem2D& physics = PhysicsSystem2D::Get();
    Vector3 p = transform().position();
    float r = transform().rotation();
    b2BodyDef def;
    def.type = ToBox2D(bodyType());
    def.position.Set(p.x, p.y);
    def.angle = r * Mathf::Deg2Rad;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = angularVelocity_ * Mathf::Deg2Rad;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.bullet = collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.allowSleep = sleepMode_ != RigidbodySleepMode2D::NeverSleep;
    def.awake = sleepMode_ != RigidbodySleepMode2D::StartAsleep;
    // Stays out of the simulation until OnEnable has synced the pose and switches it on.
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Box2D asserts on these, and Debian's build keeps its asserts.
    if (!def.position.IsValid() || !std::isfinite(def.angle)) {
        Log::Warning(gameObject().path() +
                     ": Rigidbody2D on an object at a non-finite pose, placed at the origin");
        def.position.SetZero();
        def.angle = 0.0f;
    }
    if (!def.linearVelocity.IsValid() || !std::isfinite(def.angularVelocity)) {
        def.linearVelocity.SetZero();
        def.angularVelocity = 0.0f;
    }
    // Replaces the raw values set above: a negative drag becomes 0, as does NaN or infinity.
    def.linearDamping = std::isfinite(drag_) ? std::max(drag_, 0.0f) : 0.0f;
    def.angularDamping = std::isfinite(angularDrag_) ? std::max(angularDrag_, 0.0f) : 0.0f;
    if (!std::isfinite(def.gravityScale)) def.gravityScale = 1.0f;
    body_ = physics.world().CreateBody(&def);
    physics.Add(*this);
    // All poses start equal, so Interpolate has nothing to blend and the next sync sees no move.
    writtenPosition_ = previousPosition_ = steppedPosition_ = p;
    writtenRotation_ = previousRotation_ = steppedRotation_ = r;
    written_ = true;
}

void Rigidbody2D::OnEnable() {
    if (!body_) CreateBody();
    // Order matters: moves made while disabled are taken up before the body joins the simulation,
    // and mass comes last because rebuilding the colliders changes the fixtures it is computed
    // from.
    SyncFromTransform();
    body_->SetEnabled(true);
    RebuildAttachedColliders();
    UpdateMass();
}

void Rigidbody2D::OnDisable() {
    if (!body_) return;
    PhysicsSystem2D& physics = PhysicsSystem2D::Get();
    for (const Ref<Collider2D>& collider : CollidersOn(body_)) {
        // Told before the body is switched off, as Box2D drops its contacts then. The body itself
        // is kept, with its pose and velocity, for the next OnEnable.
        if (collider) physics.EndContactsOf(*collider);
    }
    body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    if (!body_) return;
    PhysicsSystem2D& physics = PhysicsSystem2D::Get();
    // Collected up front, since the fixture list dies with the body. body_ is null before the
    // rebuilds below, so nothing called from there reaches the destroyed body through it.
    std::vector<Ref<Collider2D>> colliders = CollidersOn(body_);
    for (const Ref<Collider2D>& collider : colliders) {
        if (collider) physics.EndContactsOf(*collider);
    }
    physics.Remove(*this);
    physics.DestroyBody(body_);
    body_ = nullptr;
    // Colliders that stay behind become static, as a collider without a body is.
    for (const Ref<Collider2D>& collider : colliders) {
        if (collider) collider->Rebuild();
    }
}

void Rigidbody2D::RebuildAttachedColliders() {
    std::vector<Ref<Collider2D>> colliders;
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>()) {
        // A child can carry a rigidbody of its own; colliders attached to that one are left alone.
        if (c->attachedRigidbody() == this) colliders.emplace_back(c);
    }
    for (const Ref<Collider2D>& collider : colliders) {
        if (collider) collider->Rebuild();
    }
}

RigidbodyType2D Rigidbody2D::bodyType() const {
    // A static object wins over the kinematic flag, which is kept and counts again once the object
    // is no longer static.
    if (gameObject().isStatic()) return RigidbodyType2D::Static;
    return isKinematic_ ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
}

void Rigidbody2D::ApplyType() {
    if (!body_) return;
    b2BodyType type = ToBox2D(bodyType());
    if (body_->GetType() == type) return;
    body_->SetType(type);
    // SetType makes Box2D recompute the mass from the fixtures, so mass_ has to be put back.
    UpdateMass();
}

void Rigidbody2D::UpdateMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    b2MassData data = ComputeBodyMass(*body_, mass_);
    body_->SetMassData(&data);
}

void Rigidbody2D::setMass(float mass) {
    // Written as a negated comparison so that NaN is refused along with 0 and negative values.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning(gameObject().name() + ": Rigidbody2D mass must be positive, kept " +
                     std::to_string(mass_));
        return;
    }
    mass_ = mass;
    UpdateMass();
}

void Rigidbody2D::setDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float angularDrag) {
    angularDrag_ = angularDrag;
    if (body_) body_->SetAngularDamping(angularDrag);
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // A sleeping body is not integrated, so it would hang where it is despite the new gravity.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::setIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    ApplyType();
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    // SetFixedRotation resets the mass data too.
    UpdateMass();
}

RigidbodyConstraints2D Rigidbody2D::constraints() const {
    return freezeRotation_ ? RigidbodyConstraints2D::FreezeRotation : RigidbodyConstraints2D::None;
}

void Rigidbody2D::setConstraints(RigidbodyConstraints2D constraints) {
    setFreezeRotation(constraints == RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::setSleepMode(RigidbodySleepMode2D mode) {
    sleepMode_ = mode;
    // StartAsleep counts only when the body is created; set later, it merely allows sleep.
    if (body_) body_->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::setSharedMaterial(SharedPhysicsMaterial2D material) {
    material_ = std::move(material);
    if (!body_) return;
    for (const Ref<Collider2D>& collider : CollidersOn(body_)) {
        if (collider) collider->ApplyMaterial();
    }
}

Vector2 Rigidbody2D::velocity() const {
    // velocity_ holds the last value set, not a simulated one, and serves until there is a body.
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vector2 velocity) {
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

// The simulated pose, which can differ from the transform while Interpolate shows a blend.
Vector2 Rigidbody2D::position() const {
    if (!body_) return transform().position();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform().rotation();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_) return transform().position();
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

// An impulse changes velocity at once, a force acts over the next step: with mass 2 and a step of
// 0.02 s, 10 gives 5 m/s as an impulse and 0.1 m/s as a force.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    } else {
        body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!body_) return;
    b2Vec2 f(force.x, force.y), p(worldPoint.x, worldPoint.y);
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulse(f, p, true);
    } else {
        body_->ApplyForce(f, p, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(torque, true);
    } else {
        body_->ApplyTorque(torque, true);
    }
}

// Only noted here; BeforeStep carries it out. A later call before then replaces the target, and a
// disabled body keeps it pending.
void Rigidbody2D::MovePosition(Vector2 position) {
    moveTarget_ = position;
    movePositionPending_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveRotationTarget_ = degrees;
    moveRotationPending_ = true;
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::SyncFromTransform() {
    if (!body_) return;
    // Ahead of the early return, so a changed static flag is noticed even when the object has not
    // moved.
    ApplyType();
    Vector3 p = transform().position();
    float r = transform().rotation();
    // Exact comparison works because WritePose stores what the transform reads back. Without this
    // return a resting body would be woken by every sync.
    if (written_ && p.x == writtenPosition_.x && p.y == writtenPosition_.y && r == writtenRotation_) return;
    // A non-finite pose would poison the broad phase; the body keeps its own and writes it back.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r)) {
        b2Vec2 own = body_->GetPosition();
        WritePose({own.x, own.y}, body_->GetAngle() * Mathf::Rad2Deg);
        return;
    }
    body_->SetTransform(b2Vec2(p.x, p.y), r * Mathf::Deg2Rad);
    body_->SetAwake(true);
    WakeBodiesTouching(*body_);
    // Previous and stepped are set as well, or Interpolate would slide the object from its old
    // place to the new one.
    writtenPosition_ = previousPosition_ = steppedPosition_ = p;
    writtenRotation_ = previousRotation_ = steppedRotation_ = r;
    written_ = true;
}

void Rigidbody2D::BeforeStep(float dt) {
    SyncFromTransform();
    // Taken after the sync, which may wake the body; AfterStep needs it to write the final pose of
    // a body that falls asleep during the step.
    awakeBeforeStep_ = body_ && body_->IsAwake();
    if (!body_ || !body_->IsEnabled() || !(movePositionPending_ || moveRotationPending_)) return;
    b2Vec2 p = body_->GetPosition();
    float angle = body_->GetAngle();
    b2Vec2 target = movePositionPending_ ? b2Vec2(moveTarget_.x, moveTarget_.y) : p;
    float targetAngle = moveRotationPending_ ? moveRotationTarget_ * Mathf::Deg2Rad : angle;
    movePositionPending_ = moveRotationPending_ = false;
    // Box2D caps how far a body travels in a step; a longer move is a placement.
    bool sweepable = (target - p).Length() < 0.99f * b2_maxTranslation &&
                     std::fabs(targetAngle - angle) < 0.99f * b2_maxRotation;
    // Dynamic bodies are placed whatever the distance. With Box2D's usual limits of 2 m and 90
    // degrees a step, a kinematic one is swept below 1.98 m and about 89 degrees.
    if (body_->GetType() == b2_kinematicBody && sweepable) {
        // Swept by velocity so it pushes what it meets; the velocity is given back after.
        b2Vec2 v = body_->GetLinearVelocity();
        velocityBeforeMove_ = {v.x, v.y};
        angularVelocityBeforeMove_ = body_->GetAngularVelocity();
        restoreVelocity_ = true;
        // The velocity that covers the gap in exactly this step: 0.1 m in 0.02 s is 5 m/s.
        body_->SetLinearVelocity((1.0f / dt) * (target - p));
        body_->SetAngularVelocity((targetAngle - angle) / dt);
    } else {
        body_->SetTransform(target, targetAngle);
        body_->SetAwake(true);
        WakeBodiesTouching(*body_);
    }
}

void Rigidbody2D::AfterStep() {
    if (!body_ || !body_->IsEnabled()) return;
    if (restoreVelocity_) {
        restoreVelocity_ = false;
        body_->SetLinearVelocity(b2Vec2(velocityBeforeMove_.x, velocityBeforeMove_.y));
        body_->SetAngularVelocity(angularVelocityBeforeMove_);
    }
    // Moved up even for a sleeping body: after poses A and then B, the first step at rest makes
    // both B, so Interpolate stops blending and the object settles.
    previousPosition_ = steppedPosition_;
    previousRotation_ = steppedRotation_;
    if (body_->GetType() == b2_staticBody || !(body_->IsAwake() || awakeBeforeStep_)) return;
    b2Vec2 p = body_->GetPosition();
    steppedPosition_ = {p.x, p.y};
    steppedRotation_ = body_->GetAngle() * Mathf::Rad2Deg;
    WritePose(steppedPosition_, steppedRotation_);
}

void Rigidbody2D::Interpolate(float alpha) {
    if (!body_ || !body_->IsEnabled() || body_->GetType() == b2_staticBody) return;
    Vector3 p = transform().position();
    // Game code moved the object since: that move wins, and the next step takes it up.
    if (p.x != writtenPosition_.x || p.y != writtenPosition_.y || transform().rotation() != writtenRotation_)
        return;
    // Between x = 1.0 and 1.1 an alpha of 0.5 shows 1.05. WritePose records the blend as written,
    // so the next sync does not mistake it for a move and push it into the body.
    WritePose(Vector2::Lerp(previousPosition_, steppedPosition_, alpha),
              Mathf::LerpUnclamped(previousRotation_, steppedRotation_, alpha));
}

void Rigidbody2D::WritePose(Vector2 position, float degrees) {
    Transform& t = transform();
    t.setPosition({position.x, position.y, t.position().z});
    t.setRotation(degrees);
    // Read back: under a parent the local values round, and the next comparison must match.
    Vector3 p = t.position();
    writtenPosition_ = {p.x, p.y};
    writtenRotation_ = t.rotation();
}

void Rigidbody2D::Describe(nlohmann::json& fields) const {
    Vector2 v = velocity();
    fields["mass"] = mass_;
    fields["kinematic"] = isKinematic_;
    // The effective type, so a static object reads static even when the kinematic field is true.
    fields["bodyType"] = bodyType() == RigidbodyType2D::Static      ? "static"
                         : bodyType() == RigidbodyType2D::Kinematic ? "kinematic"
                                                                    : "dynamic";
    fields["velocity"] = {v.x, v.y};
    fields["angularVelocity"] = angularVelocity();
    fields["gravityScale"] = gravityScale_;
    fields["drag"] = drag_;
    fields["angularDrag"] = angularDrag_;
    fields["freezeRotation"] = freezeRotation_;
    fields["awake"] = IsAwake();
}

}  // namespace engine
