/*
 * Cuts a counter-clockwise outline, concave or not, along an infinite line by rewiring one linked
 * ring of vertices into several. The ring gets a vertex at each crossing, the on-line vertices are
 * sorted along the line, and sources are paired with destinations and bridged. Each ring left at
 * the end is read out as one piece. The steps share static lists and depend on each other's
 * results, so their order is fixed and each call overwrites the last result.
 */
#include <algorithm>

#include "engine/core/log.hpp"
#include "game/slicing/geometry/cleaver2d_geometry.hpp"
#include "game/slicing/geometry/edge_comparer.hpp"

namespace game {
namespace {

using engine::Vector2;

// A vertex of the on-line list that is off the line means a broken ring: worth a line, not a stop.
void CheckOnLine(const LinkedPolygonPoint& point) {
    if (point.SliceSide != LineSide::On) {
        engine::Log::Error("Current side should be ON");
    }
}

// Where the outline runs from the left of the line to its right, the inside of the polygon starts
// along the line (for counter-clockwise outlines).
bool IsSource(const LinkedPolygonPoint& cur) {
    const LineSide prev = cur.Prev->SliceSide;
    const LineSide next = cur.Next->SliceSide;
    // The distance tests turn away an outline that runs forward along the line. With the bottom
    // edge of the unit square on a line towards positive x, (0, 0) has distance 0 and its
    // successor 1, so no cut starts there.
    return (prev == LineSide::Left && next == LineSide::Right) ||
           (prev == LineSide::Left && next == LineSide::On && cur.Next->DistOnLine < cur.DistOnLine) ||
           (prev == LineSide::On && next == LineSide::Right && cur.Prev->DistOnLine < cur.DistOnLine);
}

// Looser than IsSource: a vertex that only touches the line, with both neighbours on one side,
// also ends a bridge. No pair of sides passes both tests.
bool IsDestination(const LinkedPolygonPoint& cur) {
    const LineSide prev = cur.Prev->SliceSide;
    const LineSide next = cur.Next->SliceSide;
    return (prev == LineSide::Right && next == LineSide::Left) ||
           (prev == LineSide::On && next == LineSide::Left) ||
           (prev == LineSide::Right && next == LineSide::On) ||
           (prev == LineSide::Right && next == LineSide::Right) ||
           (prev == LineSide::Left && next == LineSide::Left);
}

}  // namespace

void Cleaver2DGeometry::SliceConcave(const Polygon& polygon, const CleaverLine& line) {
    SplitEdges(polygon, line);
    SortEdges(line);
    SplitPolygon();
    CollectPolys();
}

void Cleaver2DGeometry::SplitEdges(const Polygon& polygon, const CleaverLine& line) {
    s_ConcavePolygonPoints.clear();
    s_ConcavePolygonIntersectionPoints.clear();
    const std::vector<Vector2>& p = polygon.points;
    const size_t n = p.size();
    if (n == 0) {
        return;
    }
    LineSide sideA = GetSideOfLine(line, p[0]);
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = p[i];
        const Vector2 b = p[(i + 1) % n];
        const LineSide sideB = GetSideOfLine(line, b);
        LinkedPolygonPoint& vertex = s_ConcavePolygonPoints.emplace_back(a, sideA);
        // An edge gets a crossing only when both its ends are off the line. An end on the line is
        // listed at its own turn, so a crossing there would list the same place twice.
        if (sideA == LineSide::On) {
            s_ConcavePolygonIntersectionPoints.push_back(&vertex);
        } else if (sideA != sideB && sideB != LineSide::On) {
            LinkedPolygonPoint& crossing = s_ConcavePolygonPoints.emplace_back(
                LineIntersectionPoint(a, b, line.p1, line.p2), LineSide::On);
            s_ConcavePolygonIntersectionPoints.push_back(&crossing);
        }
        sideA = sideB;
    }
    // Adding count before subtracting one keeps the unsigned index from wrapping at i = 0. A lone
    // vertex links to itself.
    const size_t count = s_ConcavePolygonPoints.size();
    for (size_t i = 0; i < count; ++i) {
        s_ConcavePolygonPoints[i].Next = &s_ConcavePolygonPoints[(i + 1) % count];
        s_ConcavePolygonPoints[i].Prev = &s_ConcavePolygonPoints[(i + count - 1) % count];
    }
}

void Cleaver2DGeometry::SortEdges(const CleaverLine& line) {
    auto& onLine = s_ConcavePolygonIntersectionPoints;
    const EdgeComparer comparer{line};
    // Stable, so that a NaN projection cannot push the sort out of bounds and ties keep ring order
    // on every platform.
    std::stable_sort(onLine.begin(), onLine.end(),
                     [&comparer](const LinkedPolygonPoint* a, const LinkedPolygonPoint* b) {
                         return comparer.Compare(*a, *b) < 0;
                     });
    // The first vertex keeps its default distance of zero.
    for (size_t i = 1; i < onLine.size(); ++i) {
        onLine[i]->DistOnLine = Vector2::Distance(onLine[0]->Position, onLine[i]->Position);
    }
}

void Cleaver2DGeometry::SplitPolygon() {
    const auto& onLine = s_ConcavePolygonIntersectionPoints;
    const size_t count = onLine.size();
    LinkedPolygonPoint* carriedSource = nullptr;
    // Each round pairs a source with the next destination. The source loop steps past its find,
    // while the destination loop stays on its own and leaves that step to the for. On a U cut
    // across both arms at x = 0, 1, 2 and 3, the pairs are 0-1 and 2-3.
    for (size_t i = 0; i < count; ++i) {
        LinkedPolygonPoint* source = carriedSource;
        carriedSource = nullptr;
        while (source == nullptr && i < count) {
            LinkedPolygonPoint* cur = onLine[i++];
            CheckOnLine(*cur);
            if (IsSource(*cur)) {
                source = cur;
            }
        }
        LinkedPolygonPoint* destination = nullptr;
        while (destination == nullptr && i < count) {
            LinkedPolygonPoint* cur = onLine[i];
            CheckOnLine(*cur);
            if (IsDestination(*cur)) {
                destination = cur;
            } else {
                ++i;
            }
        }
        if (source != nullptr && destination != nullptr) {
            LinkPoints(source, destination);
            VerifyPolygons();
            // A vertex that only touches the line ends this bridge and must also start the next,
            // but the scan has passed it, so it is carried. If a notch touches at (2, 1) between
            // (0, 1) and (4, 1), the first bridge ends at (2, 1) and the carried copy is then
            // joined to (4, 1).
            if (source->Prev->Prev->SliceSide == LineSide::Left) {
                carriedSource = source->Prev;
            } else if (destination->Next->SliceSide == LineSide::Right) {
                carriedSource = destination;
            }
        }
    }
}

// Both ends are duplicated so that each side of the cut has its own. The source's old predecessor
// now leads through a to the destination, and the destination's through b to the source. The old
// Prev links must be copied into a and b before they are overwritten.
void Cleaver2DGeometry::LinkPoints(LinkedPolygonPoint* source, LinkedPolygonPoint* destination) {
    LinkedPolygonPoint* a = &s_ConcavePolygonPoints.emplace_back(source->Position, source->SliceSide);
    LinkedPolygonPoint* b =
        &s_ConcavePolygonPoints.emplace_back(destination->Position, destination->SliceSide);
    a->Next = destination;
    a->Prev = source->Prev;
    b->Next = source;
    b->Prev = destination->Prev;
    source->Prev->Next = a;
    source->Prev = b;
    destination->Prev->Next = b;
    destination->Prev = a;
}

void Cleaver2DGeometry::VerifyPolygons() {
    // When every vertex is its successor's predecessor, Next is one-to-one, so every walk comes back
    // and there is nothing to report. Checking that first keeps a split with many bridges linear
    // instead of walking every ring from every vertex after each bridge.
    const bool linksAgree =
        std::all_of(s_ConcavePolygonPoints.begin(), s_ConcavePolygonPoints.end(),
                    [](const LinkedPolygonPoint& point) { return point.Next->Prev == &point; });
    if (linksAgree) {
        return;
    }
    const size_t count = s_ConcavePolygonPoints.size();
    for (const LinkedPolygonPoint& start : s_ConcavePolygonPoints) {
        const LinkedPolygonPoint* cur = start.Next;
        for (size_t steps = 1; cur != &start; ++steps) {
            if (steps > count) {
                engine::Log::Error("Invalid polygon cycle detected");
                break;
            }
            cur = cur->Next;
        }
    }
}

// Starts follow list order, so the first piece begins at the outline's first vertex. A walk stops
// only on returning to its start, which needs Next to be one-to-one.
void Cleaver2DGeometry::CollectPolys() {
    s_ConcaveSlicePolygonResults.clear();
    for (LinkedPolygonPoint& start : s_ConcavePolygonPoints) {
        if (start.Visited) {
            continue;
        }
        Polygon& polygon = s_ConcaveSlicePolygonResults.emplace_back();
        LinkedPolygonPoint* cur = &start;
        do {
            cur->Visited = true;
            polygon.points.push_back(cur->Position);
            cur = cur->Next;
        } while (cur != &start);
    }
}

}  // namespace game
