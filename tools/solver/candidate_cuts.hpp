#pragma once

#include <vector>

#include "engine/math/vector.hpp"

namespace tools {

// A straight drag, in world units.
struct Segment {
    engine::Vector2 from;
    engine::Vector2 to;
};

// The part of the world a player can drag in: inside the view's sides (where the no-cut limit
// lies) and clear of the button bars above and below.
struct WorldBox {
    float left = -19.0f;
    float right = 19.0f;
    float bottom = -30.0f;
    float top = 28.0f;

    bool Contains(engine::Vector2 point) const {
        return point.x >= left && point.x <= right && point.y >= bottom && point.y <= top;
    }
};

// The segments the solver tries:
// - lines across the whole box, every `angleStep` degrees from 0 (inclusive) to 180 (exclusive),
//   their offsets from the box's centre on a grid of `offsetStep` units;
// - for each cuttable outline (world points), chords between points spread evenly along it, each
//   drawn a little beyond the outline at both ends so that it crosses the shape completely and
//   nothing much else; chords that run along a side or outside the shape are left out.
// Segments are clipped to the box; those left shorter than a unit are dropped. The order is fixed:
// lines by angle then offset, then the chords outline by outline.
std::vector<Segment> CandidateSegments(const std::vector<std::vector<engine::Vector2>>& outlines,
                                       const WorldBox& box, float angleStep, float offsetStep,
                                       int pointsPerOutline);

// The segment clipped to the box; false when none of it lies inside.
bool ClipToBox(Segment& segment, const WorldBox& box);

}  // namespace tools
