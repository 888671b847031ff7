/*
 * Draws the state of the physics world as coloured lines. For each registered collider it draws
 * the Box2D fixtures, placed by their body, and then the outline, placed by the object's
 * transform, so any difference between the two becomes visible. Joints come last and lie on top.
 * It reads the physics system without creating one, and draws nothing when there is none.
 */
#include "engine/physics/physics_debug_view.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/math/circle.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/physics_system2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/render_context.hpp"

namespace engine {
namespace {

constexpr int kCircleSegments = 24;
constexpr Color kOutline{1.0f, 1.0f, 1.0f, 0.9f};
constexpr Color kStatic{0.5f, 0.9f, 0.5f, 0.9f};
constexpr Color kDynamic{0.9f, 0.7f, 0.7f, 0.9f};
constexpr Color kKinematic{0.5f, 0.5f, 0.9f, 0.9f};
constexpr Color kAsleep{0.6f, 0.6f, 0.6f, 0.9f};
constexpr Color kTrigger{1.0f, 0.9f, 0.2f, 0.9f};
constexpr Color kJoint{0.3f, 0.9f, 0.9f, 1.0f};

// The order of the tests decides the colour: a sensor is shown as a trigger whatever its body, and
// a static body keeps its colour whatever its awake flag says. A sleeping kinematic body is shown
// as asleep.
Color FixtureColour(const b2Fixture& fixture) {
    const b2Body& body = *fixture.GetBody();
    if (fixture.IsSensor()) return kTrigger;
    if (body.GetType() == b2_staticBody) return kStatic;
    if (!body.IsAwake()) return kAsleep;
    return body.GetType() == b2_kinematicBody ? kKinematic : kDynamic;
}

void DrawFixture(RenderContext& context, b2Fixture& fixture) {
    const b2Transform& xf = fixture.GetBody()->GetTransform();
    Color colour = FixtureColour(fixture);
    if (fixture.GetType() == b2Shape::e_circle) {
        const auto& circle = *static_cast<const b2CircleShape*>(fixture.GetShape());
        // Shapes are stored relative to the body; b2Mul rotates and then moves them into the
        // world.
        b2Vec2 c = b2Mul(xf, circle.m_p);
        context.DrawWorldPolyline(CirclePoints({c.x, c.y}, circle.m_radius, kCircleSegments), colour, true);
        // A circle looks the same at any angle, so a spoke shows its rotation. With radius 1 on a
        // body at (2, 0) turned by 90 degrees, it ends at (2, 1).
        b2Vec2 spoke = b2Mul(xf, circle.m_p + b2Vec2(circle.m_radius, 0.0f));
        context.DrawWorldLine({c.x, c.y}, {spoke.x, spoke.y}, colour);
        return;
    }
    // Other shape types, such as edges and chains, are not drawn.
    if (fixture.GetType() != b2Shape::e_polygon) return;
    const auto& polygon = *static_cast<const b2PolygonShape*>(fixture.GetShape());
    std::vector<Vector2> points;
    // Box2D polygons are convex, so a concave collider appears as several of these loops inside
    // one outline.
    for (int i = 0; i < polygon.m_count; ++i) {
        b2Vec2 p = b2Mul(xf, polygon.m_vertices[i]);
        points.push_back({p.x, p.y});
    }
    context.DrawWorldPolyline(points, colour, true);
}

// The shape as game code gave it, in world space.
void DrawOutline(RenderContext& context, const Collider2D& collider) {
    const Transform& t = collider.transform();
    std::vector<Vector2> local;
    if (const auto* polygon = dynamic_cast<const PolygonCollider2D*>(&collider)) {
        local = polygon->points();
    } else if (const auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
        // Corners lie half a size from the middle: 20 by 20 gives -10 to 10 on both axes.
        Vector2 h = box->size() * 0.5f;
        local = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    } else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
        local = CirclePoints({}, circle->radius(), kCircleSegments);
    }
    // A collider of another type leaves the list empty and gets no outline, though its fixtures
    // are still drawn.
    if (local.size() < 2) return;
    std::vector<Vector2> world;
    // The offset belongs to local space, so it is added before the transform is applied.
    for (Vector2 p : local) world.push_back(t.TransformPoint(p + collider.offset()));
    context.DrawWorldPolyline(world, kOutline, true, 2.0f);
}

void DrawJoint(RenderContext& context, const Joint2D& joint) {
    Vector2 anchor = joint.worldAnchor();
    Vector2 connected = joint.worldConnectedAnchor();
    Rigidbody2D* own = joint.attachedRigidbody();
    Rigidbody2D* other = joint.connectedBody();
    if (own) context.DrawWorldLine(own->worldCenterOfMass(), anchor, kJoint);
    if (other) context.DrawWorldLine(other->worldCenterOfMass(), connected, kJoint);
    // Has no length while the anchors coincide; a visible line shows how far they are apart.
    context.DrawWorldLine(anchor, connected, kJoint, 2.0f);
    // Four pixels in world units, so the ring keeps its size on screen at any zoom: at 100 pixels
    // per unit it is 0.04.
    float r = 4.0f / context.pixelsPerUnit();
    context.DrawWorldPolyline(CirclePoints(anchor, r, kCircleSegments), kJoint, true);
}

}  // namespace

void PhysicsDebugView::OnDrawOverlay(RenderContext& context) {
    PhysicsSystem2D* physics = PhysicsSystem2D::Find();
    if (!physics) return;
    for (const Collider2D* collider : physics->colliders()) {
        for (b2Fixture* fixture : collider->fixtures()) DrawFixture(context, *fixture);
        DrawOutline(context, *collider);
    }
    for (const Joint2D* joint : physics->joints()) DrawJoint(context, *joint);
}

void EnablePhysicsDebugDraw() {
    if (FindObjectOfType<PhysicsDebugView>()) return;
    GameObject* holder = GameObject::Create("PhysicsDebugView");
    holder->AddComponent<PhysicsDebugView>();
    // Without this the view would go away with the scene it was created in.
    DontDestroyOnLoad(holder);
}

}  // namespace engine
