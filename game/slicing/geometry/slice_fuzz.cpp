// Random outlines and lines through every geometry routine of a cut. Any input must end without a
// crash or a hang; a simple counter-clockwise outline on an integer grid must also come back as
// pieces whose areas add up to its own.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/log.hpp"
#include "game/slicing/geometry/cleaver2d_geometry.hpp"

namespace {

using engine::Vector2;
using game::Cleaver2DGeometry;
using game::CleaverLine;
using game::Polygon;

struct GridPoint {
    int64_t x;
    int64_t y;
};

// Grid coordinates are eighths, so every one is exact in a float and the simplicity test below can
// work in integers.
constexpr float kGridStep = 0.125f;

// Twice the signed area of the triangle, positive when c lies to the left of a towards b: (0, 0),
// (2, 0), (0, 2) gives 4. Coordinates come from single signed bytes, so the products stay far
// inside 64 bits.
int64_t Orient(GridPoint a, GridPoint b, GridPoint c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

int Sign(int64_t v) {
    return (v > 0) - (v < 0);
}

bool OnSegment(GridPoint a, GridPoint b, GridPoint p) {
    // Zero orientation only puts p on the infinite line; the box test then limits it to the
    // segment, ends included.
    return Orient(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
           std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

bool SegmentsTouch(GridPoint a, GridPoint b, GridPoint c, GridPoint d) {
    const int o1 = Sign(Orient(a, b, c));
    const int o2 = Sign(Orient(a, b, d));
    const int o3 = Sign(Orient(c, d, a));
    const int o4 = Sign(Orient(c, d, b));
    // A proper crossing needs each segment's ends strictly on opposite sides of the other. A zero
    // means that an end lies on the other's line, which the checks below settle.
    if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) {
        return true;
    }
    return OnSegment(a, b, c) || OnSegment(a, b, d) || OnSegment(c, d, a) || OnSegment(c, d, b);
}

bool IsSimple(const std::vector<GridPoint>& p) {
    const size_t n = p.size();
    if (n < 3) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        const GridPoint a = p[i];
        const GridPoint b = p[(i + 1) % n];
        if (a.x == b.x && a.y == b.y) {
            return false;
        }
        // Adjacent edges may only share their common vertex: no folding back along each other.
        const GridPoint c = p[(i + 2) % n];
        // For (0, 0), (2, 0), (1, 0) the dot product is -2, so the fold is rejected. A straight
        // run such as (0, 0), (1, 0), (2, 0) gives a positive one and passes.
        if (Orient(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0) {
            return false;
        }
        for (size_t j = i + 2; j < n; ++j) {
            // The first and last edges are neighbours too and share vertex 0, which would count as
            // touching.
            if (i == 0 && j == n - 1) {
                continue;
            }
            if (SegmentsTouch(a, b, p[j], p[(j + 1) % n])) {
                return false;
            }
        }
    }
    return true;
}

double TwiceArea(const std::vector<GridPoint>& p) {
    int64_t sum = 0;
    // Starting j at the last vertex brings in the closing edge. A counter-clockwise square of 8 by
    // 8 grid steps gives 128.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        sum += p[j].x * p[i].y - p[i].x * p[j].y;
    }
    return static_cast<double>(sum);
}

// Most results are thrown away, since the calls only have to return. The split runs last and
// leaves its pieces in the static list, which FuzzGrid reads afterwards.
void Exercise(const std::vector<Vector2>& outline, const CleaverLine& line) {
    Cleaver2DGeometry::IsPointInsidePolygon(line.p1, outline);
    Cleaver2DGeometry::IsPointInsidePolygon(line.p2, outline);
    Cleaver2DGeometry::IsConvex(outline);
    Cleaver2DGeometry::Area(outline);

    std::vector<Vector2> part1;
    std::vector<Vector2> part2;
    // An empty outline has no front or back to read, so the line's own points stand in.
    const Vector2 enter = outline.empty() ? line.p1 : outline.front();
    const Vector2 exit = outline.empty() ? line.p2 : outline.back();
    Cleaver2DGeometry::SplitConvex(outline, line.p1, line.p2, enter, exit, part1, part2);
    for (std::vector<Vector2>* part : {&part1, &part2}) {
        Cleaver2DGeometry::DropCornersAtCutEnds(*part);
        const std::vector<Vector2> arranged = Cleaver2DGeometry::ArrangeVertices(*part);
        // Arranging may reorder the points but not add or lose any. The size is compared after the
        // corners were dropped, so that step cannot trip the check.
        if (arranged.size() != part->size()) {
            std::fprintf(stderr, "ArrangeVertices changed the point count\n");
            std::abort();
        }
        Cleaver2DGeometry::AreVerticesAcceptable(arranged, Cleaver2DGeometry::GetArea(arranged), true);
    }

    Cleaver2DGeometry::SliceConcave(Polygon{outline}, line);
    size_t collected = 0;
    for (const Polygon& piece : Cleaver2DGeometry::s_ConcaveSlicePolygonResults) {
        collected += piece.points.size();
        Cleaver2DGeometry::AreVerticesAcceptable(piece.points, Cleaver2DGeometry::GetArea(piece.points),
                                                 false);
    }
    // Every ring vertex, bridge copies included, must end up in exactly one piece.
    if (collected != Cleaver2DGeometry::s_ConcavePolygonPoints.size()) {
        std::fprintf(stderr, "pieces lost ring vertices\n");
        std::abort();
    }
}

// Hands out the input bytes in order without checking bounds, so callers must test left() before
// each read.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t left() const { return size_ - at_; }
    int8_t Int8() { return static_cast<int8_t>(data_[at_++]); }
    float Float() {
        float f;
        // Copying the bytes avoids a misaligned read and lets any bit pattern through, NaN and
        // infinity included.
        std::memcpy(&f, data_ + at_, sizeof f);
        at_ += sizeof f;
        return f;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void FuzzGrid(Reader& in) {
    // Two line ends take two bytes each. Each further pair is an outline point, and an odd last
    // byte is ignored.
    if (in.left() < 4) {
        return;
    }
    GridPoint ends[2];
    for (GridPoint& end : ends) {
        end.x = in.Int8();
        end.y = in.Int8();
    }
    std::vector<GridPoint> grid;
    while (in.left() >= 2) {
        const int64_t x = in.Int8();
        const int64_t y = in.Int8();
        grid.push_back({x, y});
    }
    const auto toVector = [](GridPoint p) {
        return Vector2(static_cast<float>(p.x) * kGridStep, static_cast<float>(p.y) * kGridStep);
    };
    std::vector<Vector2> outline;
    for (const GridPoint& p : grid) {
        outline.push_back(toVector(p));
    }
    const CleaverLine line{toVector(ends[0]), toVector(ends[1])};
    // This runs before the filter below, so crossed, clockwise and empty outlines are exercised
    // too.
    Exercise(outline, line);

    if (!IsSimple(grid) || TwiceArea(grid) <= 0) {
        return;
    }
    // Halved and scaled back from grid units: 128 for the 8 by 8 square becomes an area of 1.
    const double area = TwiceArea(grid) * 0.5 * kGridStep * kGridStep;
    double pieces = 0;
    for (const Polygon& piece : Cleaver2DGeometry::s_ConcaveSlicePolygonResults) {
        pieces += Cleaver2DGeometry::GetArea(piece.points);
    }
    // The margin is relative because crossings are rounded to floats. The area is above zero here,
    // so the margin is too.
    if (std::fabs(pieces - area) > 1e-3 * area) {
        std::fprintf(stderr, "pieces cover %g of an outline of area %g\n", pieces, area);
        std::abort();
    }
}

void FuzzRaw(Reader& in) {
    if (in.left() < 16) {
        return;
    }
    CleaverLine line;
    line.p1 = {in.Float(), in.Float()};
    line.p2 = {in.Float(), in.Float()};
    std::vector<Vector2> outline;
    while (in.left() >= 8) {
        // Function arguments have no fixed evaluation order, so reading x and y inside the call
        // could swap them.
        const float x = in.Float();
        const float y = in.Float();
        outline.emplace_back(x, y);
    }
    Exercise(outline, line);
}

}  // namespace

// Odd outlines can log errors on many runs, so the output is turned off once before fuzzing
// starts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    Reader in(data + 1, size - 1);
    // The lowest bit of the first byte picks the mode, and the remaining bytes are that mode's
    // input.
    if (data[0] & 1) {
        FuzzRaw(in);
    } else {
        FuzzGrid(in);
    }
    return 0;
}
