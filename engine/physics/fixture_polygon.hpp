#pragma once

#include <box2d/b2_common.h>
#include <box2d/b2_math.h>

#include <span>

#include "engine/math/vector.hpp"

namespace engine {

enum class FixtureProblem { None, NotFinite, TooFar, TooFewPoints, TooManyPoints, Sliver };

// A convex polygon that b2PolygonShape::Set takes as it is. Debian's Box2D keeps its asserts,
// so a shape it would reject aborts the process instead of failing.
struct FixturePolygon {
    b2Vec2 points[b2_maxPolygonVertices];
    int count = 0;
};

// Farther than this from the body's origin, float inertia about the origin swamps the shape's
// own and Box2D's mass assert can fire.
inline constexpr float kMaxFixtureCoordinate = 1.0e4f;
// Box2D asserts on areas under b2_epsilon; keep a margin for its own rounding.
inline constexpr float kMinFixtureArea = 16.0f * b2_epsilon;
// A little wider than Box2D's own welding, so Set never drops a point this check kept.
inline constexpr float kFixtureWeldDistance = 0.75f * b2_linearSlop;

// Welds near points and takes their convex hull the way Box2D does, then checks the count
// and the area.
FixtureProblem PrepareFixturePolygon(std::span<const Vector2> points, FixturePolygon& out);

const char* DescribeFixtureProblem(FixtureProblem problem);

}  // namespace engine
