#pragma once

#include <box2d/b2_shape.h>

class b2Body;

namespace engine {

// The body's fixtures given `mass` in proportion to their area. Worked out in double around
// each shape's own centroid: Box2D's float sums about the body origin lose the inertia of a
// small shape far from it, and then its positive-inertia assert aborts.
b2MassData ComputeBodyMass(const b2Body& body, float mass);

}  // namespace engine
