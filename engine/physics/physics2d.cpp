/*
 * Keeps the collision settings of the current runtime and answers ray and point queries against
 * its Box2D world. Both queries first bring moved transforms into the world, then let a collector
 * reduce the reported fixtures to one entry per collider, and sort at the end because Box2D
 * promises no order. Without a physics system the queries return nothing, while the settings can
 * still be read and written. Changing an ignore rule also asks for refiltering, so contacts that
 * already exist follow the new rule.
 */
#include "engine/physics/physics2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_system2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {
namespace {

constexpr int kLayers = 32;
// Box2D needs an end point; no stage is anywhere near this long.
constexpr float kMaxRayDistance = 1.0e5f;

struct PhysicsSettings2D {
    Vector2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    // Bit b of row a: layers a and b do not collide. Kept symmetric.
    std::array<uint32_t, kLayers> ignoredLayers{};
};

PhysicsSettings2D& Settings() {
    return RuntimeLocal<PhysicsSettings2D>();
}

// Guards array indices and shift counts alike: shifting a 32-bit value by a negative amount or by
// 32 and more is undefined.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayers;
}

// With mask 1 << 5 (32), layer 5 gives 32 >> 5 = 1 and passes; layer 4 gives 32 >> 4 = 2, whose
// lowest bit is 0, and fails. A layer out of range fails every mask, AllLayers too.
bool InMask(const Collider2D& collider, int layerMask) {
    int layer = collider.gameObject().layer();
    return ValidLayer(layer) && (static_cast<uint32_t>(layerMask) >> layer & 1u);
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

struct RayHit {
    Collider2D* collider;
    float fraction;
    b2Vec2 point;
    b2Vec2 normal;
};

class RayCollector : public b2RayCastCallback {
public:
    explicit RayCollector(int layerMask) : layerMask_(layerMask) {}
    std::vector<RayHit> hits;

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* collider = ColliderOf(fixture);
        // Returning -1 makes Box2D carry on as if this fixture were not there.
        if (!collider || !InMask(*collider, layerMask_)) return -1.0f;
        Keep({collider, fraction, point, normal});
        // Go on to the end of the ray: every collider is wanted, not only the nearest.
        return 1.0f;
    }
    // A collider may own several fixtures, reported in any order, so only its smallest fraction is
    // kept: 0.42 followed by 0.35 leaves 0.35. A hit at the origin has fraction 0 and is never
    // replaced, since the comparison is strict.
    void Keep(const RayHit& hit) {
        auto it = std::find_if(hits.begin(), hits.end(),
                               [&](const RayHit& h) { return h.collider == hit.collider; });
        if (it == hits.end()) {
            hits.push_back(hit);
        } else if (hit.fraction < it->fraction) {
            *it = hit;
        }
    }

private:
    int layerMask_;
};

class PointCollector : public b2QueryCallback {
public:
    PointCollector(b2Vec2 point, int layerMask) : point_(point), layerMask_(layerMask) {}
    std::vector<Collider2D*> found;

    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* collider = ColliderOf(fixture);
        // The query only compares bounding boxes, so the exact shape is tested here. Returning
        // true keeps the query going; false would end it at the first match.
        if (!collider || !InMask(*collider, layerMask_) || !fixture->TestPoint(point_)) return true;
        if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
        return true;
    }

private:
    b2Vec2 point_;
    int layerMask_;
};

// The result is in the order of Box2D's tree, so callers sort it. Transforms must be synced before
// the call.
std::vector<Collider2D*> CollidersAt(PhysicsSystem2D& physics, Vector2 point, int layerMask) {
    b2Vec2 p(point.x, point.y);
    PointCollector collector(p, layerMask);
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    physics.world().QueryAABB(&collector, box);
    // A member of a local object is not moved on return by itself; without std::move the vector
    // would be copied.
    return std::move(collector.found);
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

Vector2 Physics2D::gravity() {
    return Settings().gravity;
}

// Only stores the value; the physics system hands it to the world at the start of its next step.
void Physics2D::SetGravity(Vector2 gravity) {
    Settings().gravity = gravity;
}

int Physics2D::velocityIterations() {
    return Settings().velocityIterations;
}

int Physics2D::positionIterations() {
    return Settings().positionIterations;
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("IgnoreLayerCollision: layers run from 0 to 31, got " + std::to_string(layer1) + " and " +
                   std::to_string(layer2));
        return;
    }
    // Both rows are written to keep the table symmetric: for layers 8 and 9, row 8 gets bit 9 and
    // row 9 gets bit 8. GetIgnoreLayerCollision can then read a single row.
    uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        Settings().ignoredLayers[layer1] |= bit2;
        Settings().ignoredLayers[layer2] |= bit1;
    } else {
        Settings().ignoredLayers[layer1] &= ~bit2;
        Settings().ignoredLayers[layer2] &= ~bit1;
    }
    if (PhysicsSystem2D* physics = PhysicsSystem2D::Find()) physics->RefilterAll();
}

void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (&a == &b) return;
    // Recorded on both sides, because the contact filter asks only one collider of the pair, and
    // which one depends on the fixture order.
    for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        // Erasing comes first even when adding, so repeated calls leave one entry and references
        // to destroyed colliders do not pile up.
        std::erase_if(self->ignored_, [other](const Ref<Collider2D>& c) { return !c || c.get() == other; });
        if (ignore) self->ignored_.emplace_back(other);
    }
    // Touching pairs are looked at again in the next step.
    a.Refilter();
    b.Refilter();
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return Settings().ignoredLayers[layer1] >> layer2 & 1u;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
    PhysicsSystem2D* physics = PhysicsSystem2D::Find();
    Vector2 dir = direction.normalized();
    // Written as a negation so that a NaN distance, for which every comparison is false, is
    // rejected along with negative ones.
    if (!physics || !Finite(origin) || dir == Vector2::zero() || !(distance >= 0.0f)) return {};
    distance = std::min(distance, kMaxRayDistance);
    physics->SyncTransforms();

    RayCollector collector(layerMask);
    // Box2D does not report a ray that starts inside a shape: those are hit where it starts.
    for (Collider2D* collider : CollidersAt(*physics, origin, layerMask)) {
        collector.Keep({collider, 0.0f, b2Vec2(origin.x, origin.y), b2Vec2(-dir.x, -dir.y)});
    }
    Vector2 end = origin + dir * distance;
    // Box2D needs a ray of some length. At distance 0 the colliders around the origin have already
    // been collected above.
    if (distance > 0.0f)
        physics->world().RayCast(&collector, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));

    // Equal fractions are common, as every collider around the origin has 0; the serial makes
    // their order repeatable.
    std::sort(collector.hits.begin(), collector.hits.end(), [](const RayHit& a, const RayHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : a.collider->serial() < b.collider->serial();
    });
    std::vector<RaycastHit2D> hits;
    hits.reserve(collector.hits.size());
    // Fractions refer to the clamped distance, so 0.15 of a 10 unit cast becomes a distance of
    // 1.5.
    for (const RayHit& h : collector.hits) {
        hits.push_back({h.collider,
                        h.collider->attachedRigidbody(),
                        &h.collider->transform(),
                        {h.point.x, h.point.y},
                        {h.normal.x, h.normal.y},
                        h.fraction * distance,
                        h.fraction});
    }
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
    // The list is sorted by serial, so overlapping colliders give the one with the lowest serial
    // each time.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    PhysicsSystem2D* physics = PhysicsSystem2D::Find();
    if (!physics || !Finite(point)) return {};
    physics->SyncTransforms();
    std::vector<Collider2D*> found = CollidersAt(*physics, point, layerMask);
    std::sort(found.begin(), found.end(),
              [](Collider2D* a, Collider2D* b) { return a->serial() < b->serial(); });
    return found;
}

}  // namespace engine
