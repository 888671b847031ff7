#pragma once

#include <deque>
#include <span>
#include <vector>

#include "engine/math/vector.hpp"
#include "game/slicing/geometry/cleaver_line.hpp"
#include "game/slicing/geometry/line_side.hpp"
#include "game/slicing/geometry/linked_polygon_point.hpp"
#include "game/slicing/geometry/polygon.hpp"
#include "game/slicing/geometry/vector_comparer.hpp"

namespace game {

// The polygon routines behind cutting, in single precision and in a fixed order of operations:
// stored solutions replay only if every build splits an outline into exactly the same pieces.
// All points are in the cut object's local frame. No engine object is touched, so the slicing
// engine derives from this and everything here can be tested on its own.
class Cleaver2DGeometry {
public:
    // Signed: positive for counter-clockwise order.
    static float Area(std::span<const engine::Vector2> points);
    static float GetArea(std::span<const engine::Vector2> vertices);
    static bool IsPointInsidePolygon(engine::Vector2 point, std::span<const engine::Vector2> polygon);
    // Positive when point lies to the left of the directed line start -> end.
    static float CalculateDeterminant2x3(engine::Vector2 start, engine::Vector2 end, engine::Vector2 point);
    static float CalculateDeterminant2x2(engine::Vector2 a, engine::Vector2 b);
    static LineSide GetSideOfLine(const CleaverLine& line, engine::Vector2 point);
    // Collinear turns never count against convexity, including a collinear turn at the first point,
    // which makes every later turn pass.
    static bool IsConvex(std::span<const engine::Vector2> points);
    // Sorts vertices by x in place and returns them counter-clockwise: leftmost, the points below
    // the leftmost-rightmost chord, rightmost, the points on or above it.
    static std::vector<engine::Vector2> ArrangeVertices(std::vector<engine::Vector2>& vertices);
    static bool AreVerticesAcceptable(std::span<const engine::Vector2> vertices, float area,
                                      bool failOnConcave);
    // Each part starts with enter and exit, then the outline points on its side; points exactly on
    // the segment's line go to part2.
    static void SplitConvex(std::span<const engine::Vector2> outline, engine::Vector2 start,
                            engine::Vector2 end, engine::Vector2 enter, engine::Vector2 exit,
                            std::vector<engine::Vector2>& part1, std::vector<engine::Vector2>& part2);
    // A corner that the cut passes through lands in a part beside the entry or exit point that
    // stands for it, a rounding error apart; so short an edge turns whichever way the rounding went
    // and can make the part look concave. Removes the outline points of a part (all but its first
    // two, the entry and exit points) that lie within kCutEndWeld of either of those.
    static void DropCornersAtCutEnds(std::vector<engine::Vector2>& part);
    static constexpr float kCutEndWeld = 1.0e-4f;
    // Cuts a simple counter-clockwise polygon by the infinite line into every piece the line
    // separates; the pieces land in s_ConcaveSlicePolygonResults, valid until the next call.
    static void SliceConcave(const Polygon& polygon, const CleaverLine& line);
    // For parallel lines, logs and answers the first line's start so that no infinite or NaN point
    // can end up in a collider.
    static engine::Vector2 LineIntersectionPoint(engine::Vector2 ps1, engine::Vector2 pe1,
                                                 engine::Vector2 ps2, engine::Vector2 pe2);

    // The slicing engine's switch for explaining rejected parts (this thread's); it lives here
    // because the acceptance test is what writes the explanations.
    static inline thread_local bool s_DebugLoggingEnabled = false;

    // Scratch state of the concave split, kept so a cut reuses it; one per thread, since the
    // geometry runs with or without a world and holds nothing from one split to the next. A deque,
    // not a vector: the ring links point into it and must survive the bridge copies appended
    // mid-split.
    static inline thread_local std::deque<LinkedPolygonPoint> s_ConcavePolygonPoints;
    static inline thread_local std::vector<LinkedPolygonPoint*> s_ConcavePolygonIntersectionPoints;
    static inline thread_local std::vector<Polygon> s_ConcaveSlicePolygonResults;
    static inline thread_local VectorComparer s_VectorComparer;

private:
    static void SplitEdges(const Polygon& polygon, const CleaverLine& line);
    static void SortEdges(const CleaverLine& line);
    static void SplitPolygon();
    static void LinkPoints(LinkedPolygonPoint* source, LinkedPolygonPoint* destination);
    static void VerifyPolygons();
    static void CollectPolys();
};

}  // namespace game
