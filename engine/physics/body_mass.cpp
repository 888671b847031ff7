/*
 * Spreads a given mass over a body's polygon and circle fixtures by area. Each shape first yields
 * its area, centroid and inertia about that centroid; these are then combined about the common
 * centroid and returned as mass, centre and inertia about the body origin. Area counts per
 * fixture, so where two overlap the overlap counts twice.
 */
#include "engine/physics/body_mass.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

struct ShapeMass {
    double area = 0.0;
    double cx = 0.0, cy = 0.0;
    double inertia = 0.0;  // about the centroid, per unit density
};

ShapeMass PolygonMass(const b2PolygonShape& polygon) {
    ShapeMass m;
    const b2Vec2 origin = polygon.m_vertices[0];
    double sx = 0.0, sy = 0.0, inertia = 0.0;
    // Splits the polygon into triangles that share vertex 0; for four corners these are 0-1-2 and
    // 0-2-3. Working relative to that vertex keeps the numbers small when the shape is far from
    // the origin.
    for (int i = 1; i + 1 < polygon.m_count; ++i) {
        double e1x = polygon.m_vertices[i].x - origin.x, e1y = polygon.m_vertices[i].y - origin.y;
        double e2x = polygon.m_vertices[i + 1].x - origin.x, e2y = polygon.m_vertices[i + 1].y - origin.y;
        double d = e1x * e2y - e1y * e2x;
        double triangle = 0.5 * d;
        m.area += triangle;
        sx += triangle * (e1x + e2x) / 3.0;
        sy += triangle * (e1y + e2y) / 3.0;
        double intx2 = e1x * e1x + e2x * e1x + e2x * e2x;
        double inty2 = e1y * e1y + e2y * e1y + e2y * e2y;
        inertia += (0.25 / 3.0 * d) * (intx2 + inty2);
    }
    if (m.area <= 0.0) return {};
    double rx = sx / m.area, ry = sy / m.area;
    // Moves the inertia from vertex 0 to the centroid by the parallel axis theorem. For a unit
    // square: 2/3 - 1 · 0.5 = 1/6.
    m.inertia = inertia - m.area * (rx * rx + ry * ry);
    m.cx = origin.x + rx;
    m.cy = origin.y + ry;
    return m;
}

ShapeMass CircleMass(const b2CircleShape& circle) {
    double r = circle.m_radius;
    double area = std::numbers::pi * r * r;
    return {area, circle.m_p.x, circle.m_p.y, 0.5 * area * r * r};
}

}  // namespace

b2MassData ComputeBodyMass(const b2Body& body, float mass) {
    double area = 0.0, sx = 0.0, sy = 0.0;
    std::vector<ShapeMass> shapes;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        ShapeMass m;
        if (shape->GetType() == b2Shape::e_polygon) {
            m = PolygonMass(*static_cast<const b2PolygonShape*>(shape));
        } else if (shape->GetType() == b2Shape::e_circle) {
            m = CircleMass(*static_cast<const b2CircleShape*>(shape));
        }
        // Other shape types leave the area at 0 and so add no mass.
        if (m.area <= 0.0) continue;
        shapes.push_back(m);
        area += m.area;
        sx += m.area * m.cx;
        sy += m.area * m.cy;
    }
    b2MassData data;
    data.mass = mass;
    data.center.SetZero();
    data.I = 0.0f;
    // No area means no density: the result keeps the mass, with centre and inertia at zero.
    if (area <= 0.0) return data;
    double cx = sx / area, cy = sy / area;
    double inertia = 0.0;
    for (const ShapeMass& m : shapes) {
        double dx = m.cx - cx, dy = m.cy - cy;
        inertia += m.inertia + m.area * (dx * dx + dy * dy);
    }
    double density = mass / area;
    data.center.Set(static_cast<float>(cx), static_cast<float>(cy));
    // Box2D stores inertia about the origin and subtracts m·|c|² in float again: make sure
    // what it gets back is positive.
    float offset = data.mass * b2Dot(data.center, data.center);
    float centred = static_cast<float>(inertia * density);
    data.I = centred + offset;
    for (int i = 0; i < 64 && !(data.I - offset > 0.0f); ++i)
        data.I = std::nextafter(data.I + centred, INFINITY);
    // Zero inertia tells Box2D the body does not turn, which is safe where nothing else is.
    if (!(data.I - offset > 0.0f)) data.I = 0.0f;
    return data;
}

}  // namespace engine
