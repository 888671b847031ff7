// The concave split of a 64-point star against a general polygon clipper cutting the same outline
// into its two sides. Both sides start from and end in float outlines, so conversions count too.
#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/slicing/geometry/cleaver2d_geometry.hpp"

namespace {

using engine::Vector2;
using game::Cleaver2DGeometry;
using game::CleaverLine;
using game::Polygon;

// Counter-clockwise, tips at radius 1 and notches at radius 0.5.
std::vector<Vector2> Star64() {
    std::vector<Vector2> points;
    for (int k = 0; k < 64; ++k) {
        const float radius = k % 2 == 0 ? 1.0f : 0.5f;
        // A step of pi / 32 makes 64 points one full turn, with 32 tips at even k and 32 notches
        // at odd k.
        const float angle = static_cast<float>(k) * std::numbers::pi_v<float> / 32.0f;
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

// Through the middle, and across the outer tips where the line enters and leaves many times.
const CleaverLine kLines[] = {
    {{-2.0f, -0.13f}, {2.0f, 0.11f}},
    {{-2.0f, 0.81f}, {2.0f, 0.87f}},
};

// The slicer leaves its pieces in a static list, which is read after each call so the work cannot
// be optimised away. The count reported is what the last iteration left there, to be compared with
// the clipper's.
void BM_SliceConcave(benchmark::State& state) {
    const Polygon star{Star64()};
    const CleaverLine line = kLines[state.range(0)];
    for (auto _ : state) {
        Cleaver2DGeometry::SliceConcave(star, line);
        benchmark::DoNotOptimize(Cleaver2DGeometry::s_ConcaveSlicePolygonResults.data());
    }
    state.counters["pieces"] = static_cast<double>(Cleaver2DGeometry::s_ConcaveSlicePolygonResults.size());
}

// The clipper works on integers, so coordinates are scaled by 2^20 = 1048576: 0.5 becomes 524288,
// and rounding moves a point by less than a millionth.
constexpr double kClipperScale = 1 << 20;

// Stands in for an endless half plane with a rectangle about 200 long and 100 deep along the line,
// ample for a star of radius 1. With the line running along +x, side 1 gives the part above it and
// -1 the part below.
ClipperLib::Path HalfPlane(const CleaverLine& line, float side) {
    const Vector2 along = (line.p2 - line.p1).normalized() * 100.0f;
    const Vector2 across = Vector2(-along.y, along.x) * side;
    const Vector2 corners[] = {line.p1 - along, line.p1 + along, line.p1 + along + across,
                               line.p1 - along + across};
    ClipperLib::Path path;
    for (const Vector2& c : corners) {
        path.emplace_back(std::llround(c.x * kClipperScale), std::llround(c.y * kClipperScale));
    }
    return path;
}

// Cuts the star by intersecting it once with each side of the line.
void BM_ClipperSplit(benchmark::State& state) {
    const std::vector<Vector2> star = Star64();
    const CleaverLine line = kLines[state.range(0)];
    // Built before the timing, as the line is fixed; only the star's conversion is repeated below.
    const ClipperLib::Path sides[] = {HalfPlane(line, 1.0f), HalfPlane(line, -1.0f)};
    std::vector<std::vector<Vector2>> pieces;
    for (auto _ : state) {
        ClipperLib::Path subject;
        subject.reserve(star.size());
        for (const Vector2& p : star) {
            subject.emplace_back(std::llround(p.x * kClipperScale), std::llround(p.y * kClipperScale));
        }
        pieces.clear();
        for (const ClipperLib::Path& side : sides) {
            // A clipper keeps the paths it was given, so each side gets a new one.
            ClipperLib::Clipper clipper;
            clipper.AddPath(subject, ClipperLib::ptSubject, true);
            clipper.AddPath(side, ClipperLib::ptClip, true);
            ClipperLib::Paths solution;
            // The two rectangles wind in opposite directions, and the non-zero rule fills either.
            clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero);
            // One side can come back as several separate paths when the line crosses many tips;
            // each becomes a piece of its own.
            for (const ClipperLib::Path& path : solution) {
                std::vector<Vector2>& piece = pieces.emplace_back();
                for (const ClipperLib::IntPoint& q : path) {
                    piece.emplace_back(static_cast<float>(q.X / kClipperScale),
                                       static_cast<float>(q.Y / kClipperScale));
                }
            }
        }
        benchmark::DoNotOptimize(pieces.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
}

}  // namespace

// The argument is an index into kLines, so the range has to grow with that table.
BENCHMARK(BM_SliceConcave)->ArgName("line")->DenseRange(0, 1)->Repetitions(9)->DisplayAggregatesOnly(true);
BENCHMARK(BM_ClipperSplit)->ArgName("line")->DenseRange(0, 1)->Repetitions(9)->DisplayAggregatesOnly(true);

BENCHMARK_MAIN();
