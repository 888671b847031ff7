/*
 * Produces the straight drags that a search over cuts can try. Sweep lines come from angles and
 * offsets around the box's centre, and chords come from pairs of points that SpreadAlong places on
 * each outline. Both kinds pass through the same filter, which clips them with ClipToBox and drops
 * the short ones. Nothing is random, so equal arguments give an equal list.
 */
#include "tools/solver/candidate_cuts.hpp"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

// How far a chord reaches beyond the outline at each end: more than the stage check's nudge, so
// that a chord the solver finds is one a hand can repeat.
constexpr float kChordOverreach = 0.8f;

float Length(engine::Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

struct OutlinePoint {
    engine::Vector2 at;
    // The outline's side it lies on.
    size_t side = 0;
};

// Points spread evenly by distance along a closed outline.
std::vector<OutlinePoint> SpreadAlong(const std::vector<engine::Vector2>& outline, int count) {
    std::vector<OutlinePoint> points;
    const size_t n = outline.size();
    // Fewer than three corners enclose no area, and fewer than two points make no chord.
    if (n < 3 || count < 2) return points;
    float perimeter = 0.0f;
    for (size_t i = 0; i < n; ++i) perimeter += Length(outline[(i + 1) % n] - outline[i]);
    if (perimeter <= 0.0f) return points;
    const float step = perimeter / static_cast<float>(count);
    // Start half a step in, so a box's points sit on its sides rather than on its corners.
    float next = step / 2.0f;
    float walked = 0.0f;
    for (size_t i = 0; i < n && static_cast<int>(points.size()) < count; ++i) {
        const engine::Vector2 a = outline[i];
        const engine::Vector2 b = outline[(i + 1) % n];
        const float edge = Length(b - a);
        // One long edge can take several points, and a short one none. With a perimeter of 14 and
        // 8 points the step is 1.75, so points fall at 0.875, 2.625 and so on; the count limit
        // guards against an extra one from rounding.
        while (edge > 0.0f && next <= walked + edge && static_cast<int>(points.size()) < count) {
            points.push_back({a + (b - a) * ((next - walked) / edge), i});
            next += step;
        }
        walked += edge;
    }
    return points;
}

// Even-odd rule: each edge crossed by a ray from p towards +x flips the answer, so concave
// outlines work too.
bool Inside(const std::vector<engine::Vector2>& polygon, engine::Vector2 p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const engine::Vector2 a = polygon[i];
        const engine::Vector2 b = polygon[j];
        // The first test skips horizontal edges, which also keeps the division from having a zero
        // divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace

bool ClipToBox(Segment& segment, const WorldBox& box) {
    // Liang-Barsky.
    const engine::Vector2 d = segment.to - segment.from;
    // The part still inside is the range t0 to t1 of the segment, 0 being its start and 1 its end.
    // Each side of the box can only narrow it.
    float t0 = 0.0f;
    float t1 = 1.0f;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {segment.from.x - box.left, box.right - segment.from.x, segment.from.y - box.bottom,
                        box.top - segment.from.y};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this side has no crossing with it; it is either wholly on the
        // inner side or misses the box.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    // The start is copied because the next line overwrites it while the end still has to be
    // measured from it.
    const engine::Vector2 from = segment.from;
    segment.from = from + d * t0;
    segment.to = from + d * t1;
    return true;
}

std::vector<Segment> CandidateSegments(const std::vector<std::vector<engine::Vector2>>& outlines,
                                       const WorldBox& box, float angleStep, float offsetStep,
                                       int pointsPerOutline) {
    std::vector<Segment> segments;
    const engine::Vector2 centre{(box.left + box.right) / 2.0f, (box.bottom + box.top) / 2.0f};
    // The box's diagonal, so a line reaching this far both ways from its middle spans the box at
    // every angle.
    const float reach = Length({box.right - box.left, box.top - box.bottom});
    const auto keep = [&](Segment segment) {
        if (ClipToBox(segment, box) && Length(segment.to - segment.from) >= 1.0f) segments.push_back(segment);
    };
    if (angleStep > 0.0f && offsetStep > 0.0f) {
        const int angles = static_cast<int>(std::round(180.0f / angleStep));
        // The default box has a diagonal of about 69.3, so an offset step of 10 gives 3 offsets to
        // each side and 7 lines per angle. Lines that miss the box are dropped by keep.
        const int offsets = static_cast<int>(reach / 2.0f / offsetStep);
        for (int a = 0; a < angles; ++a) {
            const double radians = a * static_cast<double>(angleStep) * M_PI / 180.0;
            const engine::Vector2 along{static_cast<float>(std::cos(radians)),
                                        static_cast<float>(std::sin(radians))};
            const engine::Vector2 across{-along.y, along.x};
            for (int o = -offsets; o <= offsets; ++o) {
                const engine::Vector2 middle = centre + across * (static_cast<float>(o) * offsetStep);
                keep({middle - along * reach, middle + along * reach});
            }
        }
    }
    for (const std::vector<engine::Vector2>& outline : outlines) {
        const std::vector<OutlinePoint> points = SpreadAlong(outline, pointsPerOutline);
        const size_t n = points.size();
        for (size_t i = 0; i < n; ++i) {
            // Neighbours along the outline make chords that only graze it.
            for (size_t j = i + 2; j < n; ++j) {
                // The first and last points are neighbours too, across the outline's closing edge.
                if (i == 0 && j == n - 1) continue;
                // A chord along a side, or outside a concave shape, cuts nothing.
                if (points[i].side == points[j].side) continue;
                const engine::Vector2 d = points[j].at - points[i].at;
                if (!Inside(outline, points[i].at + d * 0.5f)) continue;
                const float length = Length(d);
                if (length <= 0.0f) continue;
                const engine::Vector2 out = d * (kChordOverreach / length);
                keep({points[i].at - out, points[j].at + out});
            }
        }
    }
    return segments;
}

}  // namespace tools
